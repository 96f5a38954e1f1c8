#pragma once

// The packaging models of express parcels with their percentages, active or not, in one grid.

#include "uBaseAssDBGrid.h"

class TformCadEncomendaEmbalagem : public TFBaseAssDBGrid {
    Q_OBJECT
public:
    explicit TformCadEncomendaEmbalagem(QWidget* AOwner = nullptr);

    void Preparar() override;

protected:
    void FormCreate() override;
};

TformCadEncomendaEmbalagem* ExibirFormCadEncomendaEmbalagem();
