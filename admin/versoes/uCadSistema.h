#pragma once

// The programs whose versions are published here (this one is system 1).

#include "uBaseAssDBGrid.h"

class TFCadSistema : public TFBaseAssDBGrid {
    Q_OBJECT
public:
    explicit TFCadSistema(QWidget* AOwner = nullptr);

    void Preparar() override;

protected:
    void FormCreate() override;
};

TFCadSistema* ExibirCadSistema();
