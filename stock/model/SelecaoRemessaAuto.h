#pragma once

// The numbers a shipment's origin can send, chosen by the automatic filling of a shipment: those
// used or cancelled in a period (used by a legacy ticket sold in it, or cancelled by a confirmed,
// not reversed cancellation write-off of it), all used or cancelled ones, or all of them; each
// option one statement on the stock point's index, the ranges of consecutive numbers built in one
// pass over its ordered rows. No widget: the dialog shows the ranges and the held ones.

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

class SqlConnection;

// Livres: neither used nor cancelled, what an agent passes on to another.
enum class TOpcaoImpressos { UtilizadosCanceladosPorData, TodosUtilizadosCancelados, TodosDoSeccionamento, Livres };

struct TParametrosRemessaAuto {
    QString Origem_Codigo;
    // Empty: any company, any product.
    QString Empresa_Codigo;
    QString Produto_Codigo;
    TOpcaoImpressos Opcao = TOpcaoImpressos::UtilizadosCanceladosPorData;
    QDate DataInicial;
    QDate DataFinal;
    // An agent's numbers at the stock point instead of the stock point's own (0).
    int Agente_Id = 0;
};

// A range of consecutive numbers of one product (and one holder, for the held ones).
struct TFaixaRemessaAuto {
    int Produto_Id = 0;
    QString Codigo;
    QString Descricao;
    QString Empresa;
    QString Modelo;
    QString Serie;
    QString Funcionario_Nome;
    long long NumeroInicial = 0;
    long long NumeroFinal = 0;
    long long Quantidade() const { return NumeroFinal - NumeroInicial + 1; }
};
using TFaixasRemessaAuto = std::vector<TFaixaRemessaAuto>;

namespace estoque {
inline const QString SEmPoderDeFuncionarios =
    QStringLiteral("Os itens abaixo estão em poder de funcionários. A operação solicitada não poderá ser executada "
                   "até que estes itens sejam devolvidos para o seccionamento.");
} // namespace estoque

class TSelecaoRemessaAuto {
public:
    explicit TSelecaoRemessaAuto(SqlConnection& Conexao);

    // The selection's numbers that an agent or collector holds (in transit or not), as ranges of
    // one product and one holder, ordered by the holder's name. Passo runs every so many rows and
    // may raise (a Cancel).
    TFaixasRemessaAuto EmPoderDeFuncionarios(const TParametrosRemessaAuto& P, const std::function<void()>& Passo = {});
    // The selection's numbers the stock point itself holds, not in transit, as ranges by product
    // code and number.
    TFaixasRemessaAuto Selecionar(const TParametrosRemessaAuto& P, const std::function<void()>& Passo = {});

    // The statement of one option, its values bound as ":Origem" (the stock point's id),
    // ":Empresa", ":Produto" and, by date, ":DataInicial" and ":DataFinal"; Held picks the held
    // numbers instead of the free ones, PorAgente those of the agent bound as ":Agente".
    static QString Sql(TOpcaoImpressos Opcao, bool Held, bool PorAgente = false);

private:
    TFaixasRemessaAuto faixas(const TParametrosRemessaAuto& P, bool Held, const std::function<void()>& Passo);
    SqlConnection& FConexao;
};
