#pragma once

// The student entities that issue student identity cards.

#include "uBaseAssDBGrid.h"

class TFCadEntidadeEstudantil : public TFBaseAssDBGrid {
    Q_OBJECT
public:
    explicit TFCadEntidadeEstudantil(QWidget* AOwner = nullptr);

    void Preparar() override;

protected:
    void FormCreate() override;
};

TFCadEntidadeEstudantil* ExibirCadEntidadeEstudantil();
