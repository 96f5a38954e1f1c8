#pragma once

// "Lançar pagamento do boleto": the payments entered against one closing's boleto, each post with
// its history row, and "Confirmar" once the total has been checked against the boleto.

#include "KyEventos.h"
#include "uBaseDlg.h"

class TKyDataSource;
class TKyDBGrid;
class TKywwDBNavigator;
class TPagamentosBoleto;

class TFLancarPagamentoBoleto : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFLancarPagamentoBoleto(QWidget* AOwner = nullptr);

    int MovimentoFinanceiroGlobus_Id = 0;
    TPagamentosBoleto* FPagamentos = nullptr;
    TKyDataSource* dtsCabecalho = nullptr;
    TKyDataSource* dtsPagamento = nullptr;
    TKywwDBNavigator* navPagamento = nullptr;
    TKyDBGrid* grdPagamento = nullptr;
    bool FLancouPag = false;

    // The closing's header and payments, the registration time taken now.
    void Abrir(int FechamentoParceiro_Id);
    // Posts what is being typed, asks the question and, on Yes, closes as confirmed.
    void ConfirmarOperacao();

private:
    TKyEventos FEventos;
};

// True when the user confirmed the closing's payments.
bool LancarPagamentoBoleto(int FechamentoParceiro_Id);
