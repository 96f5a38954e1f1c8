#pragma once

// Toll plazas and their values per axle each way from a date on. The registry opens empty and
// finds plazas through Localizar (inactive ones too); the value page shows the values of the
// plaza chosen on the first page, which the form posts and loads itself as the user moves
// between the pages.

#include "uBaseAssDBMap.h"

class TKyDBGrid;

class TFCadPracaPedagio : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadPracaPedagio(QWidget* AOwner = nullptr);

    void Preparar() override;

    WizardPage* pagPracaPedagio = nullptr;
    TKyZDataSet* dsPedagio = nullptr;
    TKyDataSource* dtsPedagio = nullptr;
    TKywwDBNavigator* navPedagio = nullptr;
    TKyDBGrid* grdPedagio = nullptr;

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void navMestreLocalizarClick();

protected:
    void FormCreate() override;
};

TFCadPracaPedagio* ExibirCadPracaPedagio();

// The openers of the toll plaza registry and of the two toll queries, by name (the main menu's
// items).
void RegistrarPedagios();
