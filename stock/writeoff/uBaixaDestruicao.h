#pragma once

// "Destruição": the destruction of forms at a depot (any sector, no card-link check); a user whose
// section is no depot starts each new write-off with the depot to choose.

#include "uBaseBaixaEstoque.h"

class TFBaixaDestruicao : public TFBaseBaixaEstoque {
    Q_OBJECT
public:
    explicit TFBaixaDestruicao(QWidget* AOwner = nullptr);

    void Seccionamento_CodigoSetText(Field& Sender, const QString& Text) override;

protected:
    void FormCreate() override;
};

TFBaixaDestruicao* ExibirBaixaDestruicao();
