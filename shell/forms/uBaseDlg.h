#pragma once

// The base of most small dialogs: a wizard form with the dialog border whose first page shows
// "&Ok" (Finish, modal result OK) and "&Cancelar" (modal result Cancel). A routine runs one so:
//   std::unique_ptr<TFXDlg> dlg(CreateForm<TFXDlg>());
//   if (dlg->ShowModal() == mrOk) ...

#include "uBaseAss.h"

class TFBaseDlg : public TFBaseAss {
    Q_OBJECT
public:
    explicit TFBaseDlg(QWidget* AOwner = nullptr);
};
