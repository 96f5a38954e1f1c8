#pragma once

// "Demonstrativo da venda de passagens com exceções de parcelamento": the agency (the user's
// sector to start with), the sale period and the least instalments; the credit-card sales made
// under the agency's instalment exceptions, their count, the copy and count menu and "Exportar".

#include "DemoVendaPasExcecaoParc.h"
#include "uBaseAssMap.h"

class TKyButton;
class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyDBGridFooter;
class TKyEdit;
class TKyGridComandos;
class TKyLabel;

class TFDemoVendaPasExcecaoParc : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFDemoVendaPasExcecaoParc(QWidget* AOwner = nullptr);
    ~TFDemoVendaPasExcecaoParc() override;

    TKyComboEdit* edtAgencia_Codigo = nullptr;
    TKyEdit* edtAgencia_Nome = nullptr;
    TKyEdit* edtDataInicial = nullptr;
    TKyEdit* edtDataFinal = nullptr;
    TKyEdit* edtQtdParcela = nullptr;

    WizardPage* pagDemo = nullptr;
    TKyClientDataSet* cdsDemo = nullptr;
    TKyButton* btExportar = nullptr;
    TKyDBGrid* cxGrid1 = nullptr;
    TKyDBGridFooter* cxGrid1Rodape = nullptr;
    TKyGridComandos* popDemo = nullptr;
    TKyLabel* pnlTotaRegistros = nullptr;

    void FormCreate() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void btExportarClick();

    TParametrosExcecaoParc Parametros() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void carregar();
    TKyDataSource* dtsDemo = nullptr;
};

TFDemoVendaPasExcecaoParc* ExibirDemoVendaPasExcecaoParc();
