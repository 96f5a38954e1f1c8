#pragma once

// The receipt of a stock shipment, without widgets: the ranges of a shipment split by the lost
// state of their numbers, the checks before the receipt and the receipt's transaction. Each kind
// of shipment derives and supplies its items' statement and the steps that write its receipt;
// the receipt screens show the runs and call Receber.
//
//     TRecebimentoRemessaEstoque r(DM->Connection, "0010");
//     const TFaixasRecebimento mostradas = r.CarregarItens(id);
//     r.VerificarSelecao(id, mostradas);
//     r.Receber(id, mostradas);      // one transaction, under the shipment's lock
//
// Receber refuses, with nothing written, a shipment that can no longer be received and ranges
// whose lost state changed since they were shown.

#include <QDate>
#include <QString>

#include <vector>

class SqlConnection;

// A run of numbers of one item of equal lost state.
struct TFaixaRecebimento {
    int Id = 0;
    int Produto_Id = 0;
    QString Codigo;
    QString Descricao;
    QString Empresa;
    QString Modelo;
    QString Serie;
    long long NumeroInicial = 0;
    long long NumeroFinal = 0;
    QDate DataValidade;
    bool Extraviado = false;
    bool operator==(const TFaixaRecebimento&) const = default;
};
using TFaixasRecebimento = std::vector<TFaixaRecebimento>;

class TBaseRecebimentoRemessa {
public:
    // The receiving stock point's code; Tabela the shipments' header table, whose items, receipt
    // copy and reversal the default slots below name after it (see OperacoesRemessa.h).
    TBaseRecebimentoRemessa(SqlConnection& Conexao, const QString& SeccDestino_Codigo, const char* Tabela);
    virtual ~TBaseRecebimentoRemessa() = default;

    // The items of one shipment (":Remessa_Id"), one row each with Id, Produto_Id, Codigo,
    // Descricao, Empresa, Modelo, Serie, NumeroInicial, NumeroFinal and optionally DataValidade;
    // by default the items' list columns in item order.
    virtual QString SqlItens() const;

    // The ranges of the shipment split into runs of equal lost state, item by item: one query per
    // item, whose rows are the numbers where the state changes, never number by number.
    TFaixasRecebimento CarregarItens(int Remessa_Id);
    // "Nenhum registro encontrado." without runs, "Nenhum registro disponível para esta
    // operação." when every run is lost, then VerificarRemessa.
    void VerificarSelecao(int Remessa_Id, const TFaixasRecebimento& Mostradas);
    // The receipt: the checks again inside the transaction with the shipment locked, the runs
    // compared with those shown ("Os dados foram alterados no servidor."), then the three writing
    // steps in their order.
    void Receber(int Remessa_Id, const TFaixasRecebimento& Mostradas);

    // The slots of each kind of shipment. VerificarRemessa runs inside the receipt's transaction
    // too and locks the header there; by default "Nenhum registro encontrado.", "Este registro
    // não foi confirmado.", "Esta remessa já foi recebida." or "Este registro já foi estornado.".
    virtual void VerificarRemessa(int Remessa_Id);
    virtual bool PossuiNumeracaoSuperior(int) { return false; }
    // By default the items' ranges copied into the receipt copy.
    virtual void GravarItensRecebidos(int Remessa_Id);
    virtual void MovimentarNumeros(int Remessa_Id) = 0;
    // By default the header stamped at the server's moment with the session's user.
    virtual void RegistrarRecebimento(int Remessa_Id);

    const QString& SeccDestino_Codigo() const { return FSeccDestino_Codigo; }

protected:
    SqlConnection& FConexao;
    QString FSeccDestino_Codigo;
    const char* FTabela;
};

// The receipt of a shipment between two stock points.
class TRecebimentoRemessaEstoque : public TBaseRecebimentoRemessa {
public:
    TRecebimentoRemessaEstoque(SqlConnection& Conexao, const QString& SeccDestino_Codigo)
        : TBaseRecebimentoRemessa(Conexao, SeccDestino_Codigo, "RemessaEstoque")
    {
    }

    // The items with their validity.
    QString SqlItens() const override;
    // Every number of the ranges, lost ones included, at the destination and out of transit;
    // a number no longer in transit refuses the receipt.
    void MovimentarNumeros(int Remessa_Id) override;
    // The header stamped, and the destination's ledger.
    void RegistrarRecebimento(int Remessa_Id) override;
};
