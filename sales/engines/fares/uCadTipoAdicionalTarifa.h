#pragma once

// The kinds of fare add-on that lines and fares refer to, and whether a kind is insurance.

#include "uBaseAssDBGrid.h"

class TFCadTipoAdicionalTarifa : public TFBaseAssDBGrid {
    Q_OBJECT
public:
    explicit TFCadTipoAdicionalTarifa(QWidget* AOwner = nullptr);

    void Preparar() override;

protected:
    void FormCreate() override;
};

TFCadTipoAdicionalTarifa* ExibirCadTipoAdicionalTarifa();
