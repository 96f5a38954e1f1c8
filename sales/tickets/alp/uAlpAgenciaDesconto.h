#pragma once

// "ALP": the discounts of one voucher line, read-only.

#include "uBaseAssDBGrid.h"

class TFAlpAgenciaDesconto : public TFBaseAssDBGrid {
    Q_OBJECT
public:
    explicit TFAlpAgenciaDesconto(QWidget* AOwner = nullptr);

    // The line whose discounts are shown; set before Preparar.
    int Passagem_Id = 0;

    // The line's discount rows described and opened.
    void Preparar() override;
};

void ExibirAlpAgenciaDesconto(int AlpPassagem_Id);
