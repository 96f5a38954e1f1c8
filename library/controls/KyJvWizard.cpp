/*
 * Picks the wizard button that has the focus, answers Enter or answers Esc, and passes errors from
 * the wizard to the program's common handler. Choosing a button visits each kind, so the previous
 * choice is cleared in the same pass.
 */
#include "KyJvWizard.h"

#include "KyControls.h"
#include "KyMessageBox.h"

static_assert(WizardModalResultOk == mrOk && WizardModalResultCancel == mrCancel,
              "Finish and Cancel close a dialog with the program's own modal results");

TKyJvWizard::TKyJvWizard(QWidget* parent) : Wizard(parent) {}

void TKyJvWizard::SetFocusButton(TKyJvWizardButtonKind kind)
{
    button(kind)->setFocus(Qt::OtherFocusReason);
}

void TKyJvWizard::SetDefaultButton(TKyJvWizardButtonKind kind)
{
    // The comparison gives true for one kind and false for the rest, so two defaults cannot
    // remain.
    for (int k = 0; k < WizardButtonKindCount; ++k)
        button(WizardButtonKind(k))->setDefaultButton(WizardButtonKind(k) == kind);
}

void TKyJvWizard::SetCancelButton(TKyJvWizardButtonKind kind)
{
    for (int k = 0; k < WizardButtonKindCount; ++k)
        button(WizardButtonKind(k))->setCancelButton(WizardButtonKind(k) == kind);
}

void TKyJvWizard::ClearDefaultButton()
{
    for (int k = 0; k < WizardButtonKindCount; ++k)
        button(WizardButtonKind(k))->setDefaultButton(false);
}

void TKyJvWizard::ClearCancelButton()
{
    for (int k = 0; k < WizardButtonKindCount; ++k)
        button(WizardButtonKind(k))->setCancelButton(false);
}

void TKyJvWizard::eventError(std::exception_ptr error)
{
    // Rethrown so that HandleControlException, which takes no argument, runs while the exception
    // is current.
    try {
        std::rethrow_exception(error);
    } catch (...) {
        HandleControlException();
    }
}
