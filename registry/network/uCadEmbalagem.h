#pragma once

// Packaging units of the printed forms (block, box): how many units of the form one package holds
// and whether a package may be split. The stock of printed forms counts in them.

#include "uBaseAssDBGrid.h"

class TFCadEmbalagem : public TFBaseAssDBGrid {
    Q_OBJECT
public:
    explicit TFCadEmbalagem(QWidget* AOwner = nullptr);

    void Preparar() override;
    // A package holds at least one unit.
    void dsMestreBeforePost();

protected:
    void FormCreate() override;
};

TFCadEmbalagem* ExibirCadEmbalagem();
