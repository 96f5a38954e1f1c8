#pragma once

// The wizard control that carries the pages of every form, with the helpers the forms use to
// choose which button Enter and Esc press and which one has the focus.

#include "Wizard.h"
#include "WizardRouteMap.h"

// Button kinds, in this order: start, last, back, next, finish, cancel, help.
using TKyJvWizardButtonKind = WizardButtonKind;

class TKyJvWizard : public Wizard {
    Q_OBJECT
public:
    explicit TKyJvWizard(QWidget* parent = nullptr);

    // Focuses the button of that kind.
    void SetFocusButton(TKyJvWizardButtonKind kind);
    // That button becomes the default button (Enter); the six others stop being default.
    void SetDefaultButton(TKyJvWizardButtonKind kind);
    // That button becomes the cancel button (Esc); the others stop being it.
    void SetCancelButton(TKyJvWizardButtonKind kind);
    // No button is default.
    void ClearDefaultButton();
    // No button reacts to Esc.
    void ClearCancelButton();

protected:
    // Errors under the wizard's buttons and route map take the route of every control's error.
    void eventError(std::exception_ptr error) override;
};

// The route map of the pages, standing at the wizard's left (see WizardRouteMap).
using TKyJvWizardRouteMapNodes = WizardRouteMap;
