#pragma once

// "Extravio": the loss of forms at a stock point of the user's sectors, numbers in transit
// included; the tickets issued on them gain the loss in their history.

#include "uBaseBaixaEstoque.h"

class TFBaixaExtravio : public TFBaseBaixaEstoque {
    Q_OBJECT
public:
    explicit TFBaixaExtravio(QWidget* AOwner = nullptr);

protected:
    void FormCreate() override;
};

TFBaixaExtravio* ExibirBaixaExtravio();
