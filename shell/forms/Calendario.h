#pragma once

// The calendar window of the main window's date panel: a month calendar on today's date, opened
// modelessly (ShowForm<TFCalendario>()); Enter or Esc closes it and closing frees it.

#include <QWidget>

class QCalendarWidget;
class QCloseEvent;

class TFCalendario : public QWidget {
    Q_OBJECT
public:
    explicit TFCalendario(QWidget* AOwner = nullptr);

    QCalendarWidget* Calendario = nullptr;

    // The calendar on today's date.
    void FormCreate();
    // Enter and Esc close the window; Key is set to 0 when the key was taken.
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};
