#pragma once

// The shipment of printed forms between two stock points, without widgets: the header's checks,
// the lists the confirmation's checks find, the confirmation, the reversal and the replacement of
// the items by the automatic filling. The shipment screen asks its questions and shows the lists;
// the tests and the benchmark call the same steps directly.
//
//     TOperacoesRemessa r(DM->Connection);
//     r.VerificarConfirmacao(id);                    // raises the precheck's message
//     if (!r.ForaDePacotesInteiros(id).empty()) ...  // each check's list, empty when it passes
//     r.Confirmar(id);                               // one transaction, under the header's lock
//
// Every write of one operation is one transaction (the caller's when one is open) with the
// header locked and read again inside it, so that two workstations never both confirm, reverse
// or receive one shipment.

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class SqlConnection;

namespace estoque {

inline const QString SNaoConfirmado = QStringLiteral("Este registro não foi confirmado.");
inline const QString SJaRecebida = QStringLiteral("Esta remessa já foi recebida.");
inline const QString SJaEstornado = QStringLiteral("Este registro já foi estornado.");
inline const QString SIntervaloIndisponivel = QStringLiteral("Intervalo não disponível para esta operação.");
inline const QString SUtilizadosOutraAgencia =
    QStringLiteral("Intervalo não disponível para esta operação.\rImpressos utilizados não podem ser enviados para "
                   "outra agência!");
inline const QString SForaDaEmbalagem =
    QStringLiteral("O intervalo informado não corresponde a embalagem ou bloco completo.");
inline const QString SIntervaloDuplicado = QStringLiteral("O intervalo informado está duplicado.");
inline const QString SAlteradosNoServidor =
    QStringLiteral("Os dados foram alterados no servidor.\rClique em Atualizar e tente novamente.");
inline const QString SNenhumDisponivel = QStringLiteral("Nenhum registro disponível para esta operação.");

} // namespace estoque

// An item of a shipment as a check lists it: the product, the range and, for the availability
// and used-number checks, the two counts.
struct TItemRemessa {
    int Id = 0;
    int Produto_Id = 0;
    QString Codigo;
    QString Descricao;
    QString Empresa;
    QString Modelo;
    QString Serie;
    long long NumeroInicial = 0;
    long long NumeroFinal = 0;
    long long QtdRemessa = 0;
    // Available (availability check) or used (used-number check).
    long long QtdOutra = 0;
};
using TItensRemessa = std::vector<TItemRemessa>;

// The refusal of the header's check: the message and the field to focus.
struct TFalhaCampo {
    QString Campo;
    QString Mensagem;
};

class TOperacoesRemessa {
public:
    explicit TOperacoesRemessa(SqlConnection& Conexao);

    // The header's check before it is posted, in its order: origin and destination apart, a depot
    // only with the right, with a batch number and from an administrative origin. Labels are the
    // fields' captions for the first message.
    std::optional<TFalhaCampo> VerificarCabecalho(const QString& Origem_Codigo, const QString& Destino_Codigo,
                                                  const QString& Lote, bool PodeEnviarDeposito);
    // The item's check before it is posted: a range the right way round and not overlapping
    // another item of the same product of the shipment (Item_Id 0 for a new item).
    void VerificarItem(int RemessaEstoque_Id, int Item_Id, int Produto_Id, long long Inicial, long long Final);
    // "Este registro já foi confirmado." once the shipment is confirmed (its items are locked too).
    void VerificarNaoConfirmada(int RemessaEstoque_Id);

    // "Nenhum registro encontrado.", "Este registro já foi confirmado." or "Este registro não
    // possui itens.".
    void VerificarConfirmacao(int RemessaEstoque_Id);
    // The items of a product whose package (of two or more, not divisible) the range does not
    // cover whole, in item order.
    TItensRemessa ForaDePacotesInteiros(int RemessaEstoque_Id);
    // The items whose range the origin cannot send whole, with both counts.
    TItensRemessa Indisponiveis(int RemessaEstoque_Id);
    // Every item with its count of used numbers at the origin when any item holds one; empty when
    // none does or the destination is an administrative garage or department.
    TItensRemessa ComUtilizados(int RemessaEstoque_Id);

    // The numbers in transit, the header stamped at the server's moment with the audit row of its
    // confirmation, and the origin's ledger. Raises the precheck's refusals (read again under the
    // lock) and "Intervalo não disponível para esta operação." when a number left the origin's
    // stock after the checks, with nothing written.
    void Confirmar(int RemessaEstoque_Id);

    // "Este registro não foi confirmado.", "Esta remessa já foi recebida." or "Este registro já
    // foi estornado.".
    void VerificarEstorno(int RemessaEstoque_Id);
    // The reversal row with the session's user and the reason, the numbers out of transit and the
    // origin's ledger, after the checks read again under the lock.
    void Estornar(int RemessaEstoque_Id, const QString& Motivo);

    // The destination is not computerised: its receipt is offered at once.
    bool DestinoNaoInformatizado(int RemessaEstoque_Id);

    // The items replaced by these ranges (product, first and last number) in one transaction: the
    // shipment still pending, every range through the item's check. Passo runs before each range
    // and may raise (a Cancel): any error leaves the items as they were.
    struct TFaixa {
        int Produto_Id = 0;
        long long NumeroInicial = 0;
        long long NumeroFinal = 0;
    };
    void SubstituirItens(int RemessaEstoque_Id, const std::vector<TFaixa>& Faixas,
                         const std::function<void()>& Passo = {});

    // The stock point keeps the inventory ledger ("SeccGeraInventarioEstoque" of the session's
    // section holds its code).
    bool GeraInventario(const QString& Seccionamento_Codigo);
    // One ledger movement per numbered item of the shipment, at that stock point.
    void GerarInventario(int RemessaEstoque_Id, const QString& Tipo, int Seccionamento_Id);

private:
    struct TCabecalho {
        bool Existe = false;
        bool Confirmada = false;
        bool Recebida = false;
        bool Estornada = false;
        int Origem_Id = 0;
        int Destino_Id = 0;
        QString Origem_Codigo;
        QString Destino_Codigo;
    };
    TCabecalho lerCabecalho(int RemessaEstoque_Id, bool Travar);
    TItensRemessa lerItens(const QString& Sql, int RemessaEstoque_Id);

    SqlConnection& FConexao;
};
