#pragma once

// "Demonstrativo de comissão por motorista.": the sales period, an agency and a driver, then the
// summary per driver and the tickets of the driver chosen in it (DemoComissaoMotorista.h), each
// printed in text mode.

#include "DemoComissaoMotorista.h"
#include "TextPrint.h"
#include "uBaseAssMap.h"

class QTabWidget;
class QWidget;
class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKywwDBNavigator;
class TKywwNavButton;

class TDemoComissaoPorMotorista : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TDemoComissaoPorMotorista(QWidget* AOwner = nullptr);

    TKyEdit* edtDataInicial = nullptr;
    TKyEdit* edtDataFinal = nullptr;
    TKyComboEdit* edtAgencia_Codigo = nullptr;
    TKyEdit* edtAgencia_Nome = nullptr;
    TKyComboEdit* edtMotorista_CodigoZVD = nullptr;
    TKyEdit* edtMotorista_NomeUsual = nullptr;
    WizardPage* pagResultado = nullptr;
    QTabWidget* pgMestre = nullptr;
    QWidget* tbSintetico = nullptr;
    QWidget* tbAnalitico = nullptr;
    TKyDBGrid* GridSintetico = nullptr;
    TKyDBGrid* GridAnalitico = nullptr;
    TKywwDBNavigator* navSintetico = nullptr;
    TKywwDBNavigator* navAnalitico = nullptr;
    TKywwNavButton* navSinteticoImprimir = nullptr;
    TKywwNavButton* navAnaliticoImprimir = nullptr;
    TKyClientDataSet* cdsSintetico = nullptr;
    TKyClientDataSet* cdsAnalitico = nullptr;
    // The print job of both tabs; true while the summary prints.
    TextJob RD;
    bool FSintetico = false;

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void tbAnaliticoShow();
    // Builds the tab's print job; the buttons then show its preview.
    void Imprimir(bool Sintetico);

private:
    TParametrosComissaoMotorista parametros() const;
    TKyDataSource* dtsSintetico = nullptr;
    TKyDataSource* dtsAnalitico = nullptr;
};

TDemoComissaoPorMotorista* ExibirDemoComissaoPorMotorista();
void RegistrarDemoComissaoPorMotorista();
