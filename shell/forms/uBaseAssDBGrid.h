#pragma once

// The registry of a small code table: the master dataset in a grid below the navigator, which
// keeps only the buttons that change records.

#include "KyDBGrid.h"
#include "KyEventos.h"
#include "uBaseAssDB.h"

class TFBaseAssDBGrid : public TFBaseAssDB {
    Q_OBJECT
public:
    explicit TFBaseAssDBGrid(QWidget* AOwner = nullptr);

    TKyDBGrid* Grid = nullptr;

    // The focus goes to the first field of dsMestre that is visible, writable and neither
    // calculated nor a look-up field (its control, or its column in the grid).
    virtual void dsMestreAfterInsert();

private:
    TKyEventos FEventos;
};
