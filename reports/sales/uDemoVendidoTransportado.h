#pragma once

// "Demonstrativo de passagens vendidas e transportadas": the totals to show and the period; the
// totals with the difference row, "Gravar espelho" for the user with the right, and every saved
// snapshot compared item by item with this run (VendidoTransportado.h). Every call of the opener
// makes a new window.

#include "VendidoTransportado.h"
#include "uBaseAssMap.h"

#include <array>

class TKyCheckBox;
class TKyClientDataSet;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyLabel;
class TKywwDBNavigator;
class TKywwNavButton;
class QTabWidget;

class TFDemoVendidoTransportado : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFDemoVendidoTransportado(QWidget* AOwner = nullptr);
    ~TFDemoVendidoTransportado() override;

    // In the order of ItensVendidoTransportado.
    std::array<TKyCheckBox*, QtdItensVendidoTransportado> Itens = {};
    TKyEdit* edtDataInicial = nullptr;
    TKyEdit* edtDataFinal = nullptr;
    WizardPage* pagDemo = nullptr;
    QTabWidget* pgcDemo = nullptr;
    TKyClientDataSet* cdsDemo = nullptr;
    TKyClientDataSet* cdsEspelho = nullptr;
    TKyClientDataSet* cdsEspelhoItem = nullptr;
    TKyDBGrid* grdItem = nullptr;
    TKyDBGrid* grdEspelho = nullptr;
    TKyDBGrid* grdEspelhoItem = nullptr;
    TKywwDBNavigator* navItem = nullptr;
    TKywwNavButton* btnGravarEspelho = nullptr;

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void btnGravarEspelhoClick();
    const TTotaisVendidoTransportado& Totais() const { return FTotais; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void carregar();
    TTotaisVendidoTransportado FTotais;
    TKyDataSource* dtsDemo = nullptr;
    TKyDataSource* dtsEspelho = nullptr;
    TKyDataSource* dtsEspelhoItem = nullptr;
};

TFDemoVendidoTransportado* ExibirDemoVendidoTransportado();
void RegistrarDemoVendidoTransportado();
