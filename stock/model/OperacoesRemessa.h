#pragma once

// What every stock shipment's engine shares, without widgets: the header read (under its lock
// inside a transaction) with the states of its life cycle, the item's range check, the lists the
// confirmation's checks find, the confirmation's write with its audit rows, the reversal's row and
// the receipt's stamp. A kind of shipment derives, names its header table and says, in small
// virtuals, how its numbers travel:
//
//     class TOperacoesRemessaX : public TBaseOperacoesRemessa {
//         TOperacoesRemessaX(SqlConnection& c) : TBaseOperacoesRemessa(c, "RemessaX", "Seccionamento_Id_Origem") {}
//         std::int64_t transitarFaixa(const DataSet& Faixa, const TCabecalhoRemessa& c) override;
//         void liberarFaixa(const DataSet& Faixa, const TCabecalhoRemessa& c) override;
//     };
//
// The tables follow the header's name: items in <Tabela>Item keyed by <Tabela>_Id, the receipt
// copy in <Tabela>ItemRec keyed by <Tabela>Item_Id, the reversal in Estorno<Tabela>. Every write
// of one operation is one transaction (the caller's when one is open) with the header locked and
// read again inside it, so that two workstations never both confirm, reverse or receive one
// shipment.

#include "Params.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class DataSet;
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

// Each range of a shipment's items (the rows of Sql, ":Id" the shipment, with Produto_Id,
// NumeroInicial and NumeroFinal) through Escrever, in the statement's order; the count of ranges.
// With Falha given, a range whose write counts fewer or more numbers than it holds raises it.
int PorFaixa(SqlConnection& Conexao, const QString& Sql, int Id,
             const std::function<std::int64_t(const DataSet& Faixa)>& Escrever, const QString& Falha = {});
// The range's product, first and last number as :Produto, :Inicial and :Final.
SqlBinds BindsFaixa(const DataSet& Faixa);

// The columns of the items of the shipments of that header table as their lists show them (Id,
// Produto_Id, Codigo, Descricao, Empresa, Modelo, Serie, NumeroInicial, NumeroFinal, QtdRemessa)
// and their joins from the item table, with the header.
QString SqlColunasItem(const QString& Tabela);
QString SqlJuncoesItem(const QString& Tabela);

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

// A shipment's header as its operations read it: the states of its life cycle and the kind's own
// columns, by name.
struct TCabecalhoRemessa {
    bool Existe = false;
    bool Confirmada = false;
    bool Recebida = false;
    bool Estornada = false;
    std::vector<std::pair<QString, Variant>> Colunas;
    // The kind's column of that name (NULL when not read).
    Variant Coluna(const char* Nome) const;
};

class TBaseOperacoesRemessa {
public:
    // Tabela is the header table, one of the program's own; Colunas the further header columns
    // (comma-separated) the kind's steps read under the lock.
    TBaseOperacoesRemessa(SqlConnection& Conexao, const char* Tabela, const char* Colunas = "");
    virtual ~TBaseOperacoesRemessa() = default;

    // "Este registro já foi confirmado." once the shipment is confirmed (its items are locked too).
    void VerificarNaoConfirmada(int Id);
    // The item's check before it is posted: a range the right way round and not overlapping
    // another item of the same product of the shipment (Item_Id 0 for a new item).
    void VerificarItem(int Id, int Item_Id, int Produto_Id, long long Inicial, long long Final);

    // "Nenhum registro encontrado.", "Este registro já foi confirmado.", the kind's own refusal
    // (verificarAntesDosItens) or "Este registro não possui itens.".
    void VerificarConfirmacao(int Id);
    // The items of a product whose package (of two or more, not divisible) the range does not
    // cover whole, in item order.
    TItensRemessa ForaDePacotesInteiros(int Id);
    // The items whose range the origin cannot send whole, with both counts (the kind's
    // availability function, sqlDisponivel).
    TItensRemessa Indisponiveis(int Id);
    // The numbers in transit (transitar), the header stamped at the server's moment with the
    // audit rows of its confirmation, then aposConfirmar. Raises the precheck's refusals, read
    // again under the lock, and the kind's refusal of numbers no longer free, with nothing written.
    void Confirmar(int Id);

    // "Nenhum registro encontrado.", "Este registro não foi confirmado.", "Esta remessa já foi
    // recebida." or "Este registro já foi estornado."; inside a transaction under the lock.
    void VerificarEmTransito(int Id);
    void VerificarEstorno(int Id) { VerificarEmTransito(Id); }
    // The reversal row with the session's user and the reason (its first 50 characters), the
    // numbers out of transit (liberar) and aposEstornar, after the checks read again under the lock.
    void Estornar(int Id, const QString& Motivo);
    // The header stamped received at the server's moment with the session's user, only while not
    // yet received ("Os dados foram alterados no servidor." otherwise).
    void RegistrarRecebimento(int Id);

protected:
    TCabecalhoRemessa lerCabecalho(int Id, bool Travar);
    // The states' refusals: of a shipment still to confirm, and of one in transit.
    static void verificarPendente(const TCabecalhoRemessa& c);
    static void verificarEmTransito(const TCabecalhoRemessa& c);
    TItensRemessa lerItens(const QString& Sql, int Id);

    // The slots of each kind.
    // A refusal of the kind before the items are looked at, in the precheck and under the lock.
    virtual void verificarAntesDosItens(int) {}
    // The Func_QtdProdutoDisponivel_* call of the kind over the item's and header's columns.
    virtual QString sqlDisponivel() const { return {}; }
    // The ranges the writes walk (see estoque::PorFaixa), with the header's columns they need.
    virtual QString sqlFaixas() const;
    // All numbers of the shipment in transit: by default range by range through transitarFaixa,
    // "Este registro não possui itens." without ranges and "Intervalo não disponível para esta
    // operação." when a range's count falls short.
    virtual void transitar(int Id, const TCabecalhoRemessa& c);
    virtual std::int64_t transitarFaixa(const DataSet&, const TCabecalhoRemessa&) { return 0; }
    // All numbers out of transit: by default range by range through liberarFaixa.
    virtual void liberar(int Id, const TCabecalhoRemessa& c);
    virtual void liberarFaixa(const DataSet&, const TCabecalhoRemessa&) {}
    virtual void aposConfirmar(int, const TCabecalhoRemessa&) {}
    virtual void aposEstornar(int, const TCabecalhoRemessa&) {}

    QString sqlColunasItem() const { return estoque::SqlColunasItem(FTabela); }
    QString sqlJuncoesItem() const { return estoque::SqlJuncoesItem(FTabela); }

    SqlConnection& FConexao;
    const QString FTabela;
    const QString FItem;
    const QString FChave;
    const QString FColunas;
};
