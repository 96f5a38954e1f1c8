/*
 * Turns the wizard form into a dialog whose first page offers just Finish and Cancel, relabelled
 * for the user.
 */
#include "uBaseDlg.h"

TFBaseDlg::TFBaseDlg(QWidget* AOwner) : TFBaseAss(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setBorderStyle(bsDialog);
    Assistente->button(K::Finish)->setText(QStringLiteral("&Ok"));
    Assistente->button(K::Cancel)->setText(QStringLiteral("&Cancelar"));
    pagMestre->setVisibleButtons({K::Finish, K::Cancel});
    pagMestre->setEnabledButtons({K::Finish, K::Cancel});
}
