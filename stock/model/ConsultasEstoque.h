#pragma once

// The stock queries without widgets: the runs of numbers a stock point or holder holds (by
// product or by agency), their used and unused stretches and the prints made of them, the stock
// of one AIDF, the inventory ledger of a stock point and the parameters of the ticket books
// report. The screens show what these give.

#include "DateTime.h"
#include "Params.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class SqlConnection;
class TKyZReadOnlyQuery;

namespace estoque {

inline const QString SParametrosInsuficientes = QStringLiteral("Parâmetros insuficientes para esta operação.");
inline const QString SProdutoIndisponivelSecc = QStringLiteral("Produto indisponível nesse seccionamento.");
inline const QString SInventarioIndisponivel =
    QStringLiteral("Inventário de impressos numerados não disponível para este seccionamento.");
inline const QString SPeriodoInvalido = QStringLiteral("Período inválido.");

// "Sim" 1, "Não" 0, anything else no filter.
std::optional<bool> SimNao(const QString& Texto);

// ---- Runs of numbers (Proc_EstoqueIntervalo).

struct TFiltroIntervalo {
    QString Seccionamento_Codigo;
    QString Funcionario_Codigo;
    QString Produto_Codigo;
    std::optional<bool> Utilizado, Cancelado, Destruido, EmTransito, Extraviado;
};

// One run with its product, stock point, quantity and AIDF validity ("  /  /    " without one).
struct TIntervaloEstoque {
    int Produto_Id = 0;
    QString Produto_Codigo, Produto_Descricao, Empresa_Codigo, Modelo_Codigo, Serie_Codigo;
    long long NumeroInicial = 0;
    long long NumeroFinal = 0;
    int Agencia_Id = 0;
    QString Agencia_Codigo, Agencia_Nome;
    long long Quantidade = 0;
    QString Validade;
};

// The routine's runs for the filter (blank texts as NULL), in the routine's order or, by agency,
// by the agency's name.
std::vector<TIntervaloEstoque> EstoqueIntervalo(SqlConnection& Conexao, const TFiltroIntervalo& Filtro,
                                                bool PorAgencia);
// A group of consecutive runs of one key (the product, or the agency by agency) and its runs.
struct TGrupoIntervalo {
    TIntervaloEstoque Cabeca;
    std::vector<TIntervaloEstoque> Intervalos;
    long long Total = 0;
};
std::vector<TGrupoIntervalo> AgruparIntervalos(const std::vector<TIntervaloEstoque>& Intervalos, bool PorAgencia);
// The by-agency print's rows: per stock point and product, the runs' total, by the agency's name.
std::unique_ptr<TKyZReadOnlyQuery> RelatorioEstoqueAgencia(SqlConnection& Conexao, const TFiltroIntervalo& Filtro,
                                                           const QString& Funcionario,
                                                           const std::vector<QString>& Marcas);

// ---- Used and unused stretches of a run.

struct TTrecho {
    long long NumeroInicial = 0;
    long long NumeroFinal = 0;
    bool Utilizado = false;
    long long Quantidade() const { return NumeroFinal - NumeroInicial + 1; }
    // "first-last".
    QString Intervalo() const;
    // "Usado" or "Não usado".
    QString Tipo() const;
};

// The numbers of the product from Inicial up to Limite that are not cancelled, destroyed, in
// transit or lost, as stretches of consecutive rows of the same use, in one statement.
std::vector<TTrecho> Trechos(SqlConnection& Conexao, const QString& Produto_Codigo, long long Inicial,
                             long long Limite);
// The highest used number of those rows within the run, none when no number is used.
std::optional<long long> MaiorUtilizado(SqlConnection& Conexao, const QString& Produto_Codigo, long long Inicial,
                                        long long Final);

enum class TImpressaoTrechos { Intervalo, Usados, ForaDeSequencia };
struct TLinhaTrecho {
    QString Seccionamento, Produto, Estoque, Intervalo, Tipo, Quantidade;
};
// The print's rows over the runs in their order (each run with its product's code and
// description); empty when none is written.
std::vector<TLinhaTrecho> RelatorioTrechos(SqlConnection& Conexao, const QString& Seccionamento,
                                           const std::vector<TIntervaloEstoque>& Intervalos, TImpressaoTrechos Tipo);

// ---- Stock of one AIDF.

struct TFiltroAIDF {
    QString Seccionamento_Codigo;
    QString Produto_Codigo;
    QString NumeroAIDF;
    std::optional<bool> Utilizado, Cancelado, Destruido, EmTransito, Extraviado;
};
struct TSeccionamentoAIDF {
    QString Seccionamento_Codigo, Seccionamento;
    int Produto_Id = 0;
    QString Produto_Codigo, Produto_Descricao, Empresa_Codigo, Modelo_Codigo, Serie_Codigo;
};
// One row per stock point holding numbers entered under the AIDF (each filter only when given).
std::vector<TSeccionamentoAIDF> SeccionamentosAIDF(SqlConnection& Conexao, const TFiltroAIDF& Filtro);
// The runs of that stock point (Proc_EstoqueIntervaloAIDF) of the row's product, by first number.
std::vector<TIntervaloEstoque> IntervalosAIDF(SqlConnection& Conexao, const TFiltroAIDF& Filtro,
                                              const TSeccionamentoAIDF& Linha);

// ---- Inventory ledger.

struct TLinhaInventario {
    TDateTime DataHoraRegistro;
    QString Tipo;
    std::optional<long long> Quantidade;
    long long SaldoQtd = 0;
    // The movement's value with " C" (an entry) or " D"; empty on the balance row.
    QString Valor;
    Currency SaldoValor;
};
// The stock point keeps the ledger: its code occurs in the parameter's text.
bool GeraInventario(SqlConnection& Conexao, const QString& Seccionamento_Codigo);
// The balance before the period (when there is one) and the period's rows; "Nenhum registro
// encontrado." when the period has no movement.
std::vector<TLinhaInventario> Inventario(SqlConnection& Conexao, const QString& Seccionamento_Codigo, TDateTime Inicial,
                                         TDateTime Final);

// ---- Ticket books sold (report 109).

struct TFiltroTaloes {
    QString Empresa, Agencia, Modelo, Serie;
    TDateTime VendaInicial, VendaFinal;
};
// Each parameter only when its field is filled; model and series padded as the ticket keys.
Params ParametrosTaloesVendidos(const TFiltroTaloes& Filtro);

} // namespace estoque
