#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

// The window of the wait and progress dialogs: shown without a modal loop, it closes only with
// the modal result OK or Cancel (the window manager's close does nothing), and while it shows the
// program's other windows are disabled: they take no mouse, key or close from the user. They are
// not greyed: greying repaints every control of every window twice a use, which cost more than
// the work a short wait covers.
class KyDlgForm : public QWidget {
public:
    KyDlgForm();
    ~KyDlgForm() override;

    int modalResult() const { return m_modalResult; }
    // Closes the window with the result (OK: finished; Cancel: the user gave up).
    void closeWith(int modalResult);
    // Shows the window, first disabling every other visible window of the program.
    void showDisablingOthers();
    // Where the dialogs centre themselves: the primary screen, 800 x 600 without one.
    static QRect screenRect();
    // Whether a showing wait or progress window refuses the window's input.
    static bool InputRefused(const QWidget* window);

    // True when the key was handled.
    std::function<bool(QKeyEvent*)> onKeyDown;
    std::function<void(int modalResult)> onClosed;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void enableOthers();
    bool disables(const QObject* receiver) const;

    int m_modalResult = 0;
    QList<QPointer<QWidget>> m_disabled;
    // The program's active form before this window took its place.
    QPointer<QWidget> m_formAnterior;
};
