#pragma once

// What the program sets up before its own start-up: the Brazilian number, money and date formats
// of the whole process, whatever the workstation's regional settings, and the active-form
// watcher; and what is torn down at the end.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// The first call of main, before the application object exists (calling it later works too; a
// second call does nothing). Fixes the process formats to the Brazilian ones, makes Qt's default
// locale Portuguese (Brazil) so that widgets agree with them, keeps the C library's number, money
// and time conversions on the neutral "C" locale, and creates the active-form watcher as soon as
// the application object exists. The watcher is freed when the application object is destroyed.
void KyAppInit();

// The form the program considers active: a modal form while one is showing; otherwise the last
// form activated through BringFormToFront (or SetActiveForm) or that received the keyboard focus.
// Popups, tool tips and the like never count. Null when none is left.
QWidget* ActiveForm();
void SetActiveForm(QWidget* form);

// Every second, gives the window-system activation back to the program's active form when another
// form of the program has taken it. A window of another process being active (no active window of
// ours), or no active form, leaves everything unchanged.
class TKyCheckActiveForm : public QObject {
    Q_OBJECT
public:
    explicit TKyCheckActiveForm(QObject* parent = nullptr);
    ~TKyCheckActiveForm() override;

    QTimer* Timer() const { return m_timer; }
    // One round of the check (what the timer runs).
    void Check();

private:
    QTimer* m_timer;
};

// The process's watcher; null until the application object exists (or after it is gone).
TKyCheckActiveForm* CheckActiveForm();
