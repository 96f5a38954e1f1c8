#pragma once

// "Cancelamento": the cancellation of ticket forms, which cancels in the same transaction the
// tickets issued on them (the legacy record, the requisitioned tickets, the cancellation log)
// and the tickets linked to them. Ranges only with the right, never reversed, and refused at an
// agency that sells through the card product.

#include "uBaseBaixaEstoque.h"

class TFBaixaCancelamento : public TFBaseBaixaEstoque {
    Q_OBJECT
public:
    explicit TFBaixaCancelamento(QWidget* AOwner = nullptr);

protected:
    void FormCreate() override;
    void FormShow() override;
};

TFBaixaCancelamento* ExibirBaixaCancelamento();
