#pragma once

// The express price tables between cities: a table by its validity date and, for each pair of
// cities, a whole price.

#include "uBaseAssDBMap.h"

class TKyDBGrid;

class TFTabelaExpress : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFTabelaExpress(QWidget* AOwner = nullptr);

    void Preparar() override;

    WizardPage* pagItinerarios = nullptr;
    TKyZDataSet* dsValores = nullptr;
    TKyDataSource* dtsValores = nullptr;
    TKyDBGrid* grdValores = nullptr;

    void navMestreLocalizarClick();
    // The city search of the origin or destination column.
    void grdValoresEditButtonClick();

protected:
    void FormCreate() override;
};

TFTabelaExpress* ExibirTabelaExpress();
