#pragma once

// "Manutenção do número AIDF": the AIDF number and validity of an entry's items, which change also
// after the entry is confirmed; everything else of the items is shown read-only. Closing with the
// finish button keeps a pending change, closing otherwise drops it.

#include "uBaseAssDBGrid.h"

class TFCadAIDF : public TFBaseAssDBGrid {
    Q_OBJECT
public:
    explicit TFCadAIDF(QWidget* AOwner = nullptr);

    // The entry whose items are shown; set before Preparar.
    int EntradaEstoque_Id = 0;

    void Preparar() override;
    void FormCloseQuery(bool& CanClose) override;
};

void ExecutarCadAIDF(int EntradaEstoque_Id);
