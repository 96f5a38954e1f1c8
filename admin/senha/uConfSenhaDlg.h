#pragma once

// The password re-check before a sensitive operation: the logged-in user's login (read-only) and
// the password typed again. OK closes only with the right password ("Senha inválida." otherwise);
// Cancel closes without a check. Only the password is verified: the login's checks do not run
// again, and nothing is counted or logged.

#include "uBaseDlg.h"

class TKyEdit;
class TKyPassEdit;

class TFConfSenhaDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFConfSenhaDlg(QWidget* AOwner = nullptr);

    TKyEdit* edtUsuario = nullptr;
    TKyPassEdit* edtSenha = nullptr;

    // The login from the session, after the base form's own creation.
    void FormCreate() override;
    void FormCloseQuery(bool& CanClose) override;
};

// True when the user typed the right password and confirmed; a non-empty Texto replaces the
// subtitle "Para esta operação é necessário confirmar sua senha.".
bool ExecutarConfSenhaDlg(const QString& Texto = QString());
