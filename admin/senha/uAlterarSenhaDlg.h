#pragma once

// The logged-in user's change of password: the current password, the new one twice. The new
// password must hold letters and digits (checked when the focus leaves it), differ from the
// current one, have at least 6 characters and differ from the previous one in the history. OK
// stores it, appends the history row and queues the terminal-server account in one transaction;
// every refusal keeps the dialog open with the texts trimmed.

#include "uBaseDlg.h"

class QLabel;
class TKyPassEdit;

class TFAlterarSenhaDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFAlterarSenhaDlg(QWidget* AOwner = nullptr);

    TKyPassEdit* edtSenhaAtual = nullptr;
    TKyPassEdit* edtNovaSenha = nullptr;
    TKyPassEdit* edtConfNovaSenha = nullptr;
    QLabel* lblAtencao = nullptr;
    QLabel* lblSenhaAnterior = nullptr;
    QLabel* lblTamanho = nullptr;

    // Letters and digits, when the focus leaves the new password.
    void edtNovaSenhaExit();
    void FormCloseQuery(bool& CanClose) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void gravar(const QString& nova);
};

// Runs the dialog; true when the password was changed.
bool ExecutarAlterarSenhaDlg();
