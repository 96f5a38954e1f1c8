#pragma once

#include "Exception.h"
#include "KyMessageBox.h"
#include "Variant.h"

#include <QObject>
#include <QString>

#include <functional>
#include <initializer_list>

class Field;
class QDialog;
class QWidget;

// Raising the user's message. Each throws Exception (never returns); the global error handler
// shows it. EAbort (Exception.h) is the silent abort: it ends an operation without any message.
[[noreturn]] void RaiseError(const QString& msg);
[[noreturn]] void RaiseErrorFmt(const QString& fmt, std::initializer_list<Variant> args);
// First puts the focus on the control bound to the field (the field's OnValidate is off meanwhile);
// a failure of that focusing propagates instead of the message. No field: the message alone.
[[noreturn]] void RaiseFieldError(Field* field, const QString& msg);
[[noreturn]] void RaiseFieldErrorFmt(Field* field, const QString& fmt, std::initializer_list<Variant> args);
// First focuses the control when it is showing and enabled, and selects all of an edit's text;
// nothing of that may hide the message.
[[noreturn]] void RaiseControlError(QWidget* control, const QString& msg);
[[noreturn]] void RaiseControlErrorFmt(QWidget* control, const QString& fmt, std::initializer_list<Variant> args);
// The message as information (EInformation): the operation ends as by RaiseError, and the box
// is the information box (an empty result where nothing was wrong).
[[noreturn]] void RaiseInfo(const QString& msg);
// Messages relayed from the server start with a 14-character "Remote..." prefix, which is dropped.
[[noreturn]] void RaiseRemoteError(const QString& msg);

// The controls bound to dataset fields. A data-aware control registers itself while it shows a
// field (and unregisters when it lets go; a destroyed widget drops out by itself). RaiseFieldError
// focuses the first registered control of the field that is showing and enabled, through `focus`
// when the control gave one (a grid selecting the field's column), else by setFocus.
void RegisterFieldControl(Field* field, QWidget* control, std::function<void()> focus = {});
void UnregisterFieldControl(Field* field, QWidget* control);
// Focuses the field's control as RaiseFieldError does; False when no registered control could.
bool FocusFieldControl(Field* field);

// Boxes, shown modally through KyShowMessage. Those that beep play the exclamation sound first.
void ErrorMsg(const QString& msg);                                           // beeps
int WarningMsg(const QString& msg);                                          // beeps
void WarningMsgFmt(const QString& fmt, std::initializer_list<Variant> args); // beeps
int InfoMsg(const QString& msg);
void InfoMsgFmt(const QString& fmt, std::initializer_list<Variant> args);
// True only when Yes was pressed (No, Esc and closing the box are all refusals).
bool ConfirmMsg(const QString& msg);
bool ConfirmMsgFmt(const QString& fmt, std::initializer_list<Variant> args);
bool WarningConfirmMsg(const QString& msg);
bool WarningConfirmMsgFmt(const QString& fmt, std::initializer_list<Variant> args);
// A box centred in the desktop work area with the caller's default button.
int MessageDlgDef(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton);
// A box placed in the desktop work area: horzPlace 0 left, 2 right; vertPlace 0 top, 2 bottom;
// any other value centred; `margin` pixels inside the work area's edges.
int MessageDlgPos(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton, int horzPlace,
                  int vertPlace, int margin);
// The print dialog without options; True when confirmed, and only then `copies` is written.
bool ExecutePrintDialog(int& copies);
bool ExecutePrintDialog();

// A message box that closes itself after Interval milliseconds (result mrCancel then).
class TKyTimerMsgDlg : public QObject {
public:
    explicit TKyTimerMsgDlg(QObject* owner = nullptr);
    ~TKyTimerMsgDlg() override;

    QString Msg() const { return m_msg; }
    void setMsg(const QString& msg) { m_msg = msg; }
    TMsgDlgType DlgType() const { return m_dlgType; }
    void setDlgType(TMsgDlgType type) { m_dlgType = type; }
    TMsgDlgButtons Buttons() const { return m_buttons; }
    void setButtons(TMsgDlgButtons buttons) { m_buttons = buttons; }
    int HelpCtx() const { return m_helpCtx; }
    void setHelpCtx(int ctx) { m_helpCtx = ctx; }
    int Interval() const { return m_interval; }
    void setInterval(int ms) { m_interval = ms; }

    int Execute();
    static int ClassExecute(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx, int interval);

private:
    QString m_msg;
    TMsgDlgType m_dlgType = mtInformation;
    TMsgDlgButtons m_buttons = {mbOK};
    int m_helpCtx = 0;
    int m_interval = 5000;
    QDialog* m_form = nullptr; // the box, only while Execute runs
};
