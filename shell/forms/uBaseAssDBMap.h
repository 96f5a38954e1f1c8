#pragma once

// The registry with the route map of its pages at the left.

#include "uBaseAssDB.h"
#include "uBaseAssMap.h"

class TFBaseAssDBMap : public TFBaseAssDB {
    Q_OBJECT
public:
    explicit TFBaseAssDBMap(QWidget* AOwner = nullptr);

    TKyJvWizardRouteMapNodes* Vizo = nullptr;
};
