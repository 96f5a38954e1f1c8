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

#include "OperacoesRemessa.h"

#include <QDate>
#include <optional>

class TOperacoesRemessa : public TBaseOperacoesRemessa {
public:
    explicit TOperacoesRemessa(SqlConnection& Conexao);

    // The header's check before it is posted, in its order: origin and destination apart, a depot
    // only with the right, with a batch number and from an administrative origin. Labels are the
    // fields' captions for the first message.
    std::optional<TFalhaCampo> VerificarCabecalho(const QString& Origem_Codigo, const QString& Destino_Codigo,
                                                  const QString& Lote, bool PodeEnviarDeposito);
    // Every item with its count of used numbers at the origin when any item holds one; empty when
    // none does or the destination is an administrative garage or department.
    TItensRemessa ComUtilizados(int RemessaEstoque_Id);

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

protected:
    QString sqlDisponivel() const override;
    std::int64_t transitarFaixa(const DataSet& Faixa, const TCabecalhoRemessa& c) override;
    void liberarFaixa(const DataSet& Faixa, const TCabecalhoRemessa& c) override;
    // The origin's ledger: its numbers out on the confirmation, back in on the reversal.
    void aposConfirmar(int Id, const TCabecalhoRemessa& c) override;
    void aposEstornar(int Id, const TCabecalhoRemessa& c) override;

private:
    void inventariar(int RemessaEstoque_Id, const QString& Tipo, const TCabecalhoRemessa& c);
};
