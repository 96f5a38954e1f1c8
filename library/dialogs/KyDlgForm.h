#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

// The window of the wait and progress dialogs: shown without a modal loop, it closes only with
// the modal result OK or Cancel (the window manager's close does nothing), and while it shows the
// program's other windows are disabled.
class KyDlgForm : public QWidget {
public:
    KyDlgForm();

    int modalResult() const { return m_modalResult; }
    // Closes the window with the result (OK: finished; Cancel: the user gave up).
    void closeWith(int modalResult);
    // Shows the window, first disabling every other visible and enabled window of the program.
    void showDisablingOthers();
    // Where the dialogs centre themselves: the primary screen, 800 x 600 without one.
    static QRect screenRect();

    // True when the key was handled.
    std::function<bool(QKeyEvent*)> onKeyDown;
    std::function<void(int modalResult)> onClosed;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void enableOthers();

    int m_modalResult = 0;
    QList<QPointer<QWidget>> m_disabled;
};
