#pragma once

// Wizard forms with the route map of their pages at the left (the panel Vizo).

#include "uBaseAss.h"

// Attaches the forms' route map to the wizard: 135 wide, green-blue with white text, the active
// page in amber, grey lines, and a picture at the bottom.
TKyJvWizardRouteMapNodes* CriarMapaRota(TKyJvWizard* wizard);

class TFBaseAssMap : public TFBaseAss {
    Q_OBJECT
public:
    explicit TFBaseAssMap(QWidget* AOwner = nullptr);

    TKyJvWizardRouteMapNodes* Vizo = nullptr;
};
