/*
 * Gives the program two ways to tell the user something: the Raise functions throw an exception,
 * some after moving the focus to the control at fault, and the box functions fill a KyMessage and
 * hand it to KyShowMessage. The variants with a format string build the text first and forward it
 * or do the same work. A list shared by the whole program links dataset fields to their widgets;
 * registration fills it and FocusFieldControl searches it when a field error is raised.
 */
#include "KyMessages.h"

#include "Field.h"
#include "Formats.h"
#include "KyMessageForm.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

// The field pointer is only compared here, not followed. The QPointer turns null when the widget
// is destroyed, which marks the entry for removal.
struct FieldControl {
    Field* field;
    QPointer<QWidget> control;
    std::function<void()> focus;
};

// Created on first use, so registration works at any moment of startup. It has no lock: use it
// from the GUI thread, as widgets demand anyway.
std::vector<FieldControl>& fieldControls()
{
    static std::vector<FieldControl> list;
    return list;
}

bool canFocus(const QWidget* w)
{
    // Both tests take the parents into account: an enabled edit on a hidden page or in a disabled
    // group is refused.
    return w && w->isVisible() && w->isEnabled();
}

// Spin boxes need their own branch because they are not line edits themselves. Other kinds of
// control, and null, are left alone.
void selectAllText(QWidget* control)
{
    if (auto* line = qobject_cast<QLineEdit*>(control))
        line->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
        spin->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        plain->selectAll();
    else if (auto* rich = qobject_cast<QTextEdit*>(control))
        rich->selectAll();
}

int showBox(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons, bool beep)
{
    KyMessage m;
    m.type = type;
    m.caption = MsgDlgCaption(type);
    m.text = msg;
    m.buttons = buttons;
    // The default button follows from the set; callers who want to choose it use MessageDlgDef or
    // MessageDlgPos.
    m.defaultButton = MsgDlgPlatformDefault(buttons);
    m.beep = beep;
    return KyShowMessage(m);
}

} // namespace

void RaiseError(const QString& msg)
{
    throw Exception(msg);
}

void RaiseErrorFmt(const QString& fmt, std::initializer_list<Variant> args)
{
    throw Exception(Format(fmt, args));
}

void RaiseInfo(const QString& msg)
{
    throw EInformation(msg);
}

void RaiseFieldError(Field* field, const QString& msg)
{
    if (field) {
        // Moving the focus may post another control's text into this very field; its validation
        // must not raise again while the error is being reported.
        FieldNotifyEvent validate = std::move(field->OnValidate);
        // Moving from the handler need not leave it empty, so it is cleared explicitly.
        field->OnValidate = nullptr;
        // Restores the handler when the block ends, also when focusing throws. That is before the
        // throw below, so the handler is back in place by the time the message travels up.
        const auto restore = qScopeGuard([&] { field->OnValidate = std::move(validate); });
        FocusFieldControl(field);
    }
    throw Exception(msg);
}

void RaiseFieldErrorFmt(Field* field, const QString& fmt, std::initializer_list<Variant> args)
{
    RaiseFieldError(field, Format(fmt, args));
}

void RaiseControlError(QWidget* control, const QString& msg)
{
    // The try covers just the focusing. The final throw must stay outside it, or the catch-all
    // would swallow the message too.
    try {
        if (canFocus(control)) {
            control->setFocus(Qt::OtherFocusReason);
            selectAllText(control);
        }
    } catch (...) {
        // The message is what matters; a control that cannot take the focus does not hide it.
    }
    throw Exception(msg);
}

void RaiseControlErrorFmt(QWidget* control, const QString& fmt, std::initializer_list<Variant> args)
{
    RaiseControlError(control, Format(fmt, args));
}

void RaiseRemoteError(const QString& msg)
{
    // Only the first six characters are tested but fourteen are cut: a 20-character text keeps its
    // last 6, and one of 14 or fewer becomes empty.
    if (msg.startsWith(QLatin1String("Remote")))
        throw Exception(msg.mid(14));
    throw Exception(msg);
}

void RegisterFieldControl(Field* field, QWidget* control, std::function<void()> focus)
{
    if (!field || !control)
        return;
    // Nothing is checked for duplicates, so a pair registered twice has two entries, and
    // unregistering it once removes both. Order matters: the earliest usable entry of a field gets
    // the focus.
    fieldControls().push_back({field, control, std::move(focus)});
}

void UnregisterFieldControl(Field* field, QWidget* control)
{
    auto& list = fieldControls();
    // Entries of destroyed widgets are swept out on the same pass, whichever field they belong to.
    std::erase_if(
        list, [&](const FieldControl& c) { return (c.field == field && c.control == control) || c.control.isNull(); });
}

bool FocusFieldControl(Field* field)
{
    if (!field)
        return false;
    auto& list = fieldControls();
    std::erase_if(list, [](const FieldControl& c) { return c.control.isNull(); });
    // Hidden or disabled controls are passed over, so a field shown on two pages gets the focus on
    // the visible one.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].field != field || !canFocus(list[i].control))
            continue;
        // Copied: focusing may run handlers that register or unregister controls.
        const std::function<void()> focus = list[i].focus;
        const QPointer<QWidget> control = list[i].control;
        if (focus)
            focus();
        else
            control->setFocus(Qt::OtherFocusReason);
        // Leaves at once, since the handlers may have changed the list under the loop. True means
        // a control was asked to take the focus; whether it did is not checked.
        return true;
    }
    return false;
}

void ErrorMsg(const QString& msg)
{
    showBox(msg, mtError, {mbOK}, true);
}

int WarningMsg(const QString& msg)
{
    return showBox(msg, mtWarning, {mbOK}, true);
}

void WarningMsgFmt(const QString& fmt, std::initializer_list<Variant> args)
{
    showBox(Format(fmt, args), mtWarning, {mbOK}, true);
}

int InfoMsg(const QString& msg)
{
    return showBox(msg, mtInformation, {mbOK}, false);
}

void InfoMsgFmt(const QString& fmt, std::initializer_list<Variant> args)
{
    showBox(Format(fmt, args), mtInformation, {mbOK}, false);
}

bool ConfirmMsg(const QString& msg)
{
    return showBox(msg, mtConfirmation, {mbYes, mbNo}, false) == mrYes;
}

bool ConfirmMsgFmt(const QString& fmt, std::initializer_list<Variant> args)
{
    return ConfirmMsg(Format(fmt, args));
}

bool WarningConfirmMsg(const QString& msg)
{
    // Differs from ConfirmMsg in the type alone, which decides the caption and icon; unlike
    // WarningMsg it does not beep.
    return showBox(msg, mtWarning, {mbYes, mbNo}, false) == mrYes;
}

bool WarningConfirmMsgFmt(const QString& fmt, std::initializer_list<Variant> args)
{
    return WarningConfirmMsg(Format(fmt, args));
}

int MessageDlgDef(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton)
{
    // Position 1 is neither 0 nor 2 and therefore means centred in both directions, where the
    // margin of 0 plays no part.
    return MessageDlgPos(msg, type, buttons, defaultButton, 1, 1, 0);
}

int MessageDlgPos(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton, int horzPlace,
                  int vertPlace, int margin)
{
    KyMessage m;
    m.type = type;
    m.caption = MsgDlgCaption(type);
    m.text = msg;
    m.buttons = buttons;
    // A default that is not among the buttons leaves the box's own.
    m.defaultButton = buttons.contains(defaultButton) ? std::optional(defaultButton) : MsgDlgPlatformDefault(buttons);
    // Without this flag KyMessageForm centres the box on the primary screen and ignores the three
    // values below.
    m.positioned = true;
    m.horzPlace = horzPlace;
    m.vertPlace = vertPlace;
    m.margin = margin;
    return KyShowMessage(m);
}

bool ExecutePrintDialog(int& copies)
{
    KyMessage m;
    m.box = KyBoxKind::Print;
    m.buttons = {mbOK, mbCancel};
    m.defaultButton = mbOK;
    if (KyShowMessage(m) != mrOk)
        return false;
    // Read back from the message after OK. The caller's own value is not passed in as the starting
    // count.
    copies = m.copies;
    return true;
}

bool ExecutePrintDialog()
{
    int copies = 1;
    return ExecutePrintDialog(copies);
}

TKyTimerMsgDlg::TKyTimerMsgDlg(QObject* owner) : QObject(owner) {}

TKyTimerMsgDlg::~TKyTimerMsgDlg() = default;

// Takes a copy of the properties for this run, so changing them while the box is open has no
// effect on it. The default interval of 5000 is five seconds.
int TKyTimerMsgDlg::Execute()
{
    KyMessage m;
    m.box = KyBoxKind::Timed;
    m.type = m_dlgType;
    m.caption = MsgDlgCaption(m_dlgType);
    m.text = m_msg;
    m.buttons = m_buttons;
    m.defaultButton = MsgDlgPlatformDefault(m_buttons);
    m.interval = m_interval;

    return KyShowMessage(m, &m_form);
}

int TKyTimerMsgDlg::ClassExecute(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx,
                                 int interval)
{
    // A temporary dialog without owner serves the single call and is gone when the result is
    // returned.
    TKyTimerMsgDlg dlg;
    dlg.setMsg(msg);
    dlg.setDlgType(type);
    dlg.setButtons(buttons);
    dlg.setHelpCtx(helpCtx);
    dlg.setInterval(interval);
    return dlg.Execute();
}
