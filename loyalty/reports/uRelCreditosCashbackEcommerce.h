#pragma once

// "Relatório de créditos de cashback": per customer, the payments of a period made with cashback
// credits, their tickets and value, and the customer's active credit, read on the read connection,
// with the grid's commands and its export in five formats.

#include "uBaseAssMap.h"

class TKyClientDataSet;
class TKyDataSource;
class TKyDBGrid;
class TKyDBGridFooter;
class TKyGridComandos;
class TKywwDBDateTimePicker;

class TFRelCreditosCashbackEcommerce : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRelCreditosCashbackEcommerce(QWidget* AOwner = nullptr);

    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;
    WizardPage* pagResultado = nullptr;
    TKyClientDataSet* cdsDados = nullptr;
    TKyDBGrid* cxGridDados = nullptr;
    TKyDBGridFooter* cxGridDadosRodape = nullptr;
    TKyGridComandos* popDados = nullptr;

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void ValidarParametros();
    void CarregarDados();

private:
    TKyDataSource* dtsDados = nullptr;
};

TFRelCreditosCashbackEcommerce* ExibirRelCreditosCashbackEcommerce();
