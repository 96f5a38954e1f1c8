#pragma once

// The parcel tariff periods: each period with its distance bands (the upper kilometre limit and
// its fare) and its promotional fares between two agencies. The tariff takes the bands and
// promotional fares of every period.

#include "uBaseAssDBMap.h"

class TKyDBGrid;

class TFCadEncomendaTarifa : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadEncomendaTarifa(QWidget* AOwner = nullptr);

    void Preparar() override;

    WizardPage* pagTarifa = nullptr;
    TKyZDataSet* dsTarifa = nullptr;
    TKyDataSource* dtsTarifa = nullptr;
    TKyDBGrid* grdTarifa = nullptr;
    WizardPage* pagPromocional = nullptr;
    TKyZDataSet* dsPromocional = nullptr;
    TKyDataSource* dtsPromocional = nullptr;
    TKyDBGrid* grdPromocional = nullptr;

    void navMestreLocalizarClick();
    void grdPromocionalEditButtonClick();

protected:
    void FormCreate() override;
};

TFCadEncomendaTarifa* ExibirCadEncomendaTarifa();
