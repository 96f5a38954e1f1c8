#pragma once

// The market-expansion cells (CEEM), each in a region, all in one grid; the region typed as its
// id or picked from its search on the column's button.

#include "uBaseAssDBGrid.h"

class TFCadCEEM : public TFBaseAssDBGrid {
    Q_OBJECT
public:
    explicit TFCadCEEM(QWidget* AOwner = nullptr);

    void Preparar() override;
    void GridEditButtonClick();

protected:
    void FormCreate() override;
};

TFCadCEEM* ExibirCadCEEM();
