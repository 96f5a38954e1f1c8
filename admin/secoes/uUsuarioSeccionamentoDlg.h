#pragma once

// The home section of a user (or of a profile's row), taken by the user from the next login on;
// the running session keeps its own.

#include "uBaseDlg.h"

class TKyComboEdit;
class TKyEdit;

class TFUsuarioSeccionamentoDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFUsuarioSeccionamentoDlg(QWidget* AOwner = nullptr);

    TKyComboEdit* edtLogin = nullptr;
    TKyEdit* edtNome = nullptr;
    TKyComboEdit* edtSetor = nullptr;
    TKyEdit* edtSetorNome = nullptr;

    void FormCloseQuery(bool& CanClose) override;
    void edtLoginButtonClick();
    void edtSetorButtonClick();
    void edtLoginValidate();
    void edtSetorValidate();
};

void ExecutarUsuarioSeccionamentoDlg();
