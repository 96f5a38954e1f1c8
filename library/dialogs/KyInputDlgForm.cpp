/*
 * Supplies the base of the input dialogs and two helpers for their controls: standard buttons and
 * a handler for leaving a box. A form chooses its window style, sets its size, adds its buttons
 * and runs execute, which returns only mrOk or mrCancel. Both buttons and reject end in done, the
 * one place where onCloseQuery can keep the window open. Exceptions from that handler, from onShow
 * and from the focus handler go to HandleControlException instead of passing through Qt's event
 * handling.
 */
#include "KyInputDlgForm.h"

#include "KyControls.h"
#include "KyMessageBox.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>

namespace {

QStyle::StandardPixmap pixmapOf(QDialogButtonBox::StandardButton kind)
{
    switch (kind) {
    case QDialogButtonBox::Ok: return QStyle::SP_DialogOkButton;
    case QDialogButtonBox::Cancel: return QStyle::SP_DialogCancelButton;
    case QDialogButtonBox::Yes: return QStyle::SP_DialogYesButton;
    case QDialogButtonBox::No: return QStyle::SP_DialogNoButton;
    case QDialogButtonBox::Help: return QStyle::SP_DialogHelpButton;
    case QDialogButtonBox::Close: return QStyle::SP_DialogCloseButton;
    // Stands for "no icon"; KyStandardButton compares against it.
    default: return QStyle::SP_CustomBase;
    }
}

class FocusLeaveFilter : public QObject {
public:
    FocusLeaveFilter(QObject* parent, std::function<void()> left) : QObject(parent), m_left(std::move(left)) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // A hidden window's boxes lose the focus only as the window goes (or is destroyed,
            // when the handler's control may already be half gone): the user left nothing.
            const auto* w = qobject_cast<QWidget*>(watched);
            // Switching to another window, opening a popup or using the menu bar takes the focus
            // only for a while, so it does not count as leaving the box.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
                && reason != Qt::MenuBarFocusReason && w && w->window()->isVisible()) {
                try {
                    m_left();
                } catch (...) {
                    HandleControlException();
                }
            }
        }
        // The event is passed on, so the widget still handles its loss of focus.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_left;
};

} // namespace

// The filter is a child of the widget and is destroyed with it. A second call adds another filter
// beside the first, and both handlers run.
void KyOnFocusLeave(QWidget* widget, std::function<void()> left)
{
    if (widget && left)
        widget->installEventFilter(new FocusLeaveFilter(widget, std::move(left)));
}

QPushButton* KyStandardButton(QDialogButtonBox::StandardButton kind, QWidget* parent)
{
    // The platform names its standard buttons through the theme (and the program's translator);
    // a button box asked for one gives that text.
    QString text;
    {
        // The box owns the button it creates, so the text is copied before this block ends and
        // both are gone.
        QDialogButtonBox box;
        if (QPushButton* b = box.addButton(kind))
            text = b->text();
    }
    auto* button = new QPushButton(text, parent);
    const QStyle::StandardPixmap pixmap = pixmapOf(kind);
    if (pixmap != QStyle::SP_CustomBase)
        button->setIcon(button->style()->standardIcon(pixmap, nullptr, button));
    button->resize(75, 25);
    return button;
}

KyInputDlgForm::KyInputDlgForm(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
}

// Replaces all the flags, which takes away the system menu and the close button the constructor
// gave.
void KyInputDlgForm::setNoBorderIcons()
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

// Call this before setClientSize and execute, as both depend on the m_resizable value set at its
// end. Qt hides a visible window when its flags change, so it belongs before showing.
void KyInputDlgForm::setWindowStyle(TFormBorderStyle borderStyle, TBorderIcons borderIcons, TFormStyle formStyle)
{
    Qt::WindowFlags flags = borderStyle == bsToolWindow || borderStyle == bsSizeToolWin ? Qt::Tool : Qt::Dialog;
    if (borderStyle == bsNone) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (borderIcons & biSystemMenu)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        // A dialog border has no minimise or maximise box.
        const bool dialog = borderStyle == bsDialog || borderStyle == bsToolWindow || borderStyle == bsSizeToolWin;
        if (!dialog && (borderIcons & biMinimize))
            flags |= Qt::WindowMinimizeButtonHint;
        if (!dialog && (borderIcons & biMaximize))
            flags |= Qt::WindowMaximizeButtonHint;
        if (borderIcons & biHelp)
            flags |= Qt::WindowContextHelpButtonHint;
    }
    if (formStyle == fsStayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    m_resizable = borderStyle == bsSizeable || borderStyle == bsSizeToolWin;
}

void KyInputDlgForm::setClientSize(int width, int height)
{
    if (m_resizable)
        resize(width, height);
    else
        setFixedSize(width, height);
}

int KyInputDlgForm::TitleWidth() const
{
    QFont negrito = font();
    negrito.setBold(true);
    // Measured in bold, with 96 pixels added: a title 100 pixels wide gives 196.
    return QFontMetrics(negrito).horizontalAdvance(windowTitle()) + 96;
}

QPushButton* KyInputDlgForm::addOkButton()
{
    QPushButton* ok = KyStandardButton(QDialogButtonBox::Ok, this);
    ok->setObjectName(QStringLiteral("BtnOk"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { done(mrOk); });
    return ok;
}

QPushButton* KyInputDlgForm::addCancelButton()
{
    QPushButton* cancel = KyStandardButton(QDialogButtonBox::Cancel, this);
    cancel->setObjectName(QStringLiteral("BtnCancel"));
    // Otherwise the button would become the default one on taking the focus, and Enter would
    // cancel instead of confirming.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    return cancel;
}

int KyInputDlgForm::execute()
{
    // Set before exec, because changing a flag on a visible window hides it.
    if (!m_resizable)
        setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);
    setModal(true);
    const int result = exec();
    // Any result other than mrOk counts as a cancel.
    return result == mrOk ? mrOk : mrCancel;
}

// Only mrOk consults onCloseQuery, which refuses by throwing; a cancel always goes through.
void KyInputDlgForm::done(int result)
{
    if (result == mrOk && onCloseQuery) {
        try {
            onCloseQuery();
        } catch (...) {
            // The refusal reaches the user as every error of an event does; the window stays.
            HandleControlException();
            return;
        }
    }
    QDialog::done(result);
}

// Qt calls this for Esc and for the window's close button, so both give the same result as the
// Cancel button.
void KyInputDlgForm::reject()
{
    done(mrCancel);
}

void KyInputDlgForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (onResize)
        onResize();
}

void KyInputDlgForm::showEvent(QShowEvent* event)
{
    // Runs once per form: spontaneous events come from the window system, such as a restore after
    // minimising, and must not move the window back to the centre.
    if (!m_shown && !event->spontaneous()) {
        m_shown = true;
        if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
            // Uses the frame, title bar included: a 400 by 300 frame on a free area of 1920 by
            // 1040 goes to 760, 370.
            QRect r = frameGeometry();
            r.moveCenter(s->availableGeometry().center());
            move(r.topLeft());
        }
        // Runs after the centring, so a position set by the handler stands. If it throws, the
        // window still appears.
        if (onShow) {
            try {
                onShow();
            } catch (...) {
                HandleControlException();
            }
        }
    }
    QDialog::showEvent(event);
}
