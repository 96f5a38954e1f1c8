#include "KyPasswordDlg.h"

#include "KyInputDlgForm.h"
#include "KyMessageBox.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"

#include <QLabel>
#include <QPushButton>

TKyPasswordDlg::TKyPasswordDlg(QObject* owner) : QObject(owner) {}

TKyPasswordDlg::~TKyPasswordDlg() = default;

namespace {

// A masked box 200 pixels wide with its label 3 pixels above it, the label's top at `labelTop`.
TKyPassEdit* passwordBox(QWidget* parent, const QString& caption, int labelTop, int maxLength)
{
    auto* edit = new TKyPassEdit(parent);
    edit->setPasswordChar(QLatin1Char('*'));
    edit->setMaxLength(maxLength);
    edit->setLabelPos(poTopLeft);
    edit->setLabelSpace(3);
    edit->setLabelCaption(caption);
    const int labelHeight = edit->Label() ? edit->Label()->sizeHint().height() : 0;
    edit->setGeometry(15, labelTop + labelHeight + 3, 200, edit->sizeHint().height());
    edit->AdjustLabel();
    return edit;
}

} // namespace

bool TKyPasswordDlg::Execute()
{
    KyInputDlgForm form;
    form.setNoBorderIcons();
    form.setWindowTitle(QStringLiteral("Senha"));

    TKyPassEdit* password = passwordBox(&form, QStringLiteral("Digite a senha"), 15, FMaxLength);
    TKyPassEdit* repeat =
        passwordBox(&form, QStringLiteral("Repita a senha"), password->y() + password->height() + 15, FMaxLength);

    QPushButton* ok = form.addOkButton();
    QPushButton* cancel = form.addCancelButton();
    const int boxRight = repeat->x() + repeat->width();
    const int buttonTop = repeat->y() + repeat->height() + 15;
    ok->setGeometry(boxRight - 155, buttonTop, 75, ok->height());
    cancel->setGeometry(ok->x() + 75 + 5, buttonTop, 75, cancel->height());
    form.setClientSize(repeat->width() + 30, buttonTop + ok->height() + 15);
    form.setTabOrder(password, repeat);
    form.setTabOrder(repeat, ok);
    form.setTabOrder(ok, cancel);
    form.onShow = [password] { password->setFocus(Qt::OtherFocusReason); };
    form.onCloseQuery = [this] { closeQuery(); };

    FForm = &form;
    FEdtPassword = password;
    FEdtRepeat = repeat;
    FBtnOk = ok;
    FBtnCancel = cancel;
    struct Clear {
        TKyPasswordDlg* dlg;
        ~Clear()
        {
            dlg->FForm = nullptr;
            dlg->FEdtPassword = dlg->FEdtRepeat = nullptr;
            dlg->FBtnOk = dlg->FBtnCancel = nullptr;
        }
    } clear{this};

    return form.execute() == mrOk;
}

void TKyPasswordDlg::closeQuery()
{
    const QString password = FEdtPassword->Text();
    if (password.isEmpty()) {
        FEdtPassword->setFocus(Qt::OtherFocusReason);
        RaiseError(QStringLiteral("Senha inválida."));
    }
    if (FEdtRepeat->Text() != password) {
        FEdtRepeat->setFocus(Qt::OtherFocusReason);
        RaiseError(QStringLiteral("A senha repetida não confere."));
    }
    FPassword = password;
}

bool TKyPasswordDlg::ClassExecute(QString& Password, int MaxLength)
{
    TKyPasswordDlg dlg;
    dlg.setMaxLength(MaxLength);
    if (!dlg.Execute())
        return false;
    Password = dlg.Password();
    return true;
}
