#pragma once

// The registry of the foreign-key message table: for each constraint, the names of its master and
// detail tables that the error box shows when the constraint is violated.

#include "uBaseAssDBGrid.h"

class TFCadTraducaoFK : public TFBaseAssDBGrid {
    Q_OBJECT
public:
    explicit TFCadTraducaoFK(QWidget* AOwner = nullptr);

    void Preparar() override;

protected:
    void FormCreate() override;
};

// The registry brought to the front (or opened), without owner.
TFCadTraducaoFK* ExibirCadTraducaoFK();
// The registry with a new row for the constraint, as the error box's F5 opens it.
TFCadTraducaoFK* ExibirCadTraducaoFK(const QString& Chave);
