#pragma once

// "Consumo": the consumption of forms at a stock point of the user's sectors: consumable numbers only, whole
// packages; the reversal clears their use.

#include "uBaseBaixaEstoque.h"

class TFBaixaConsumo : public TFBaseBaixaEstoque {
    Q_OBJECT
public:
    explicit TFBaixaConsumo(QWidget* AOwner = nullptr);

protected:
    void FormCreate() override;
};

TFBaixaConsumo* ExibirBaixaConsumo();
