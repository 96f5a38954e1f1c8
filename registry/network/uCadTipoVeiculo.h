#pragma once

// Vehicle types: the category code by which sales, fares and the legacy ticket record name a type,
// the operator's, the authority's and the short names, and the service types the BP-e and the
// regulator report it with (typed as their codes, or chosen from their searches).

#include "uBaseAssDBGrid.h"

class TFCadTipoVeiculo : public TFBaseAssDBGrid {
    Q_OBJECT
public:
    explicit TFCadTipoVeiculo(QWidget* AOwner = nullptr);

    void Preparar() override;
    // The ellipsis of the BP-e and regulator columns: their service-type searches.
    void GridEditButtonClick();
    void dsMestreAfterOpen();

protected:
    void FormCreate() override;
};

TFCadTipoVeiculo* ExibirCadTipoVeiculo();
