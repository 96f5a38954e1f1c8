#pragma once

// The modules of each system, which release notes are written about.

#include "uBaseAssDBGrid.h"

class TFCadModulo : public TFBaseAssDBGrid {
    Q_OBJECT
public:
    explicit TFCadModulo(QWidget* AOwner = nullptr);

    void Preparar() override;
    void GridEditButtonClick();

protected:
    void FormCreate() override;
};

TFCadModulo* ExibirCadModulo();
