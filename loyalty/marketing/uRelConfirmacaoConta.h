#pragma once

// "Relatório de confirmação de contas e reenvio de email": the sign-up e-mails sent at least twice
// in a period with the name and promotional code given at sign-up and whether the account exists;
// opening it writes one personal-data access-log row.

#include "uBaseDemonstrativo.h"

class TKyClientDataSet;
class TKyDataSource;
class TKyDBGrid;
class TKyDBGridFooter;
class TKyGridComandos;
class TKywwDBDateTimePicker;

class TFRelConfirmacaoConta : public TFBaseDemonstrativo {
    Q_OBJECT
public:
    explicit TFRelConfirmacaoConta(QWidget* AOwner = nullptr);

    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;
    WizardPage* pagResultado = nullptr;
    TKyClientDataSet* cdsDados = nullptr;
    TKyDBGrid* cxGridDados = nullptr;
    TKyDBGridFooter* cxGridDadosRodape = nullptr;
    TKyGridComandos* popDados = nullptr;

protected:
    void EntrarResultado(WizardPage* Pagina) override;

private:
    TKyDataSource* dtsDados = nullptr;
};

TFRelConfirmacaoConta* ExibirRelConfirmacaoConta();
