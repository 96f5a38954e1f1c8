/*
 * Asks for a password in two masked boxes and accepts it when both hold the same text. Execute
 * runs a window on the stack; the window's close query calls checkedPassword, which either returns
 * the text to be kept or raises an error. run() hands the kept text back after OK, and only then
 * is FPassword replaced.
 */
#include "KyPasswordDlg.h"

#include "KyInputDlgForm.h"
#include "KyMessageBox.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"

#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>

#include <optional>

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
    // Without a label the height counts as 0. A 16 pixel label starting at 15 puts the box at 15 +
    // 16 + 3 = 34.
    const int labelHeight = edit->Label() ? edit->Label()->sizeHint().height() : 0;
    edit->setGeometry(15, labelTop + labelHeight + 3, 200, edit->sizeHint().height());
    // Called after setGeometry so that the label is adjusted to the final place of the box.
    edit->AdjustLabel();
    return edit;
}

} // namespace

// The window of one Execute, owning the two boxes and the buttons; OK hands back the password.
class TKyPasswordDlg::Window : public KyInputDlgForm {
public:
    explicit Window(const TKyPasswordDlg& dlg);

    // The password typed twice, when the window closed with OK.
    std::optional<QString> run();

    TKyPassEdit* password = nullptr;
    TKyPassEdit* repeat = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;

private:
    // Can be const because it moves the focus of the boxes but changes no member of the window.
    QString checkedPassword() const;

    // Written by the close query and read by run(), so the result does not depend on reading the
    // boxes again later.
    QString m_password;
};

TKyPasswordDlg::Window::Window(const TKyPasswordDlg& dlg)
{
    setNoBorderIcons();
    setWindowTitle(QStringLiteral("Senha"));

    password = passwordBox(this, QStringLiteral("Digite a senha"), 15, dlg.FMaxLength);
    repeat =
        passwordBox(this, QStringLiteral("Repita a senha"), password->y() + password->height() + 15, dlg.FMaxLength);

    ok = addOkButton();
    cancel = addCancelButton();
    const int boxRight = repeat->x() + repeat->width();
    const int buttonTop = repeat->y() + repeat->height() + 15;
    // Two buttons of 75 and a gap of 5 make 155, so the pair ends flush with the boxes: the right
    // edge is 15 + 200 = 215, OK starts at 60 and Cancel at 140.
    ok->setGeometry(boxRight - 155, buttonTop, 75, ok->height());
    cancel->setGeometry(ok->x() + 75 + 5, buttonTop, 75, cancel->height());
    setClientSize(repeat->width() + 30, buttonTop + ok->height() + 15);
    // Each call links one pair, so the chain is built from front to back.
    setTabOrder(password, repeat);
    setTabOrder(repeat, ok);
    setTabOrder(ok, cancel);
    onShow = [this] { password->setFocus(Qt::OtherFocusReason); };
    // When the check raises an error the assignment does not happen, and m_password keeps its
    // earlier value.
    onCloseQuery = [this] { m_password = checkedPassword(); };
}

std::optional<QString> TKyPasswordDlg::Window::run()
{
    if (execute() != mrOk)
        return std::nullopt;
    return m_password;
}

QString TKyPasswordDlg::Window::checkedPassword() const
{
    const QString typed = password->Text();
    // This test must come first: two empty boxes are equal and would pass the comparison below.
    if (typed.isEmpty()) {
        // The focus moves before the error is raised, because RaiseError does not return.
        password->setFocus(Qt::OtherFocusReason);
        RaiseError(QStringLiteral("Senha inválida."));
    }
    // An exact comparison: upper and lower case differ, and blanks count because nothing is
    // trimmed.
    if (repeat->Text() != typed) {
        repeat->setFocus(Qt::OtherFocusReason);
        RaiseError(QStringLiteral("A senha repetida não confere."));
    }
    return typed;
}

KyInputDlgForm* TKyPasswordDlg::Form() const
{
    return FWindow;
}

TKyPassEdit* TKyPasswordDlg::PasswordEdit() const
{
    return FWindow ? FWindow->password : nullptr;
}

TKyPassEdit* TKyPasswordDlg::RepeatEdit() const
{
    return FWindow ? FWindow->repeat : nullptr;
}

QPushButton* TKyPasswordDlg::OkButton() const
{
    return FWindow ? FWindow->ok : nullptr;
}

QPushButton* TKyPasswordDlg::CancelButton() const
{
    return FWindow ? FWindow->cancel : nullptr;
}

bool TKyPasswordDlg::Execute()
{
    Window window(*this);
    // Makes the accessors work during run() and sets FWindow back before the window is destroyed,
    // also when an exception passes through.
    const QScopedValueRollback running(FWindow, &window);
    const std::optional<QString> password = window.run();
    if (!password)
        return false;
    // Reached after OK only; a cancelled run keeps the password of an earlier one.
    FPassword = *password;
    return true;
}

bool TKyPasswordDlg::ClassExecute(QString& Password, int MaxLength)
{
    TKyPasswordDlg dlg;
    dlg.setMaxLength(MaxLength);
    if (!dlg.Execute())
        return false;
    // Copied out before the temporary dialog goes away. On cancel the caller's string is not
    // touched.
    Password = dlg.Password();
    return true;
}
