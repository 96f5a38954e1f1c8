#pragma once

#include <QDialog>
#include <QDialogButtonBox>

#include <functional>

class QPushButton;

// The window's border, its icons and whether it stays on top of the others.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
using TBorderIcons = int; // TBorderIcon values or-ed together
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };

// The window of the value input dialogs: built by each Execute and freed afterwards, centred on
// the screen, with the fixed dialog border unless made resizable. Closing with OK first runs
// onCloseQuery; an error it raises is shown as the error box and the window stays open (the
// silent abort keeps it open without a box). Cancel, Esc and the window's close never validate.
class KyInputDlgForm : public QDialog {
public:
    explicit KyInputDlgForm(QWidget* parent = nullptr);

    // Resizable windows keep the sizing border; the others get the fixed dialog border once shown.
    void setResizable(bool resizable) { m_resizable = resizable; }
    // Only the caption, no border icons (no close box).
    void setNoBorderIcons();
    // Border, icons and stacking as the caller sets them (before execute).
    void setWindowStyle(TFormBorderStyle borderStyle, TBorderIcons borderIcons, TFormStyle formStyle);

    // Sets the size of the client area (the fixed size for a fixed border).
    void setClientSize(int width, int height);
    // The client width that shows the whole title in the title bar, beside the window's icon and
    // close box (a title bar's font is often bold).
    int TitleWidth() const;

    // The OK button: the default button (Enter); its click closes with OK.
    QPushButton* addOkButton();
    // The Cancel button: Esc presses it; its click closes with Cancel.
    QPushButton* addCancelButton();

    // Shows modally (centred on the screen) and returns mrOk or mrCancel.
    int execute();

    void done(int result) override;
    void reject() override;

    // Runs once, when the window is being shown, before it takes the input.
    std::function<void()> onShow;
    // Runs while the window closes with OK; raising keeps it open.
    std::function<void()> onCloseQuery;
    // Runs after every change of size (anchoring the controls).
    std::function<void()> onResize;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool m_resizable = false;
    bool m_shown = false;
};

// Runs `left` whenever the focus leaves the widget for another control of the program (not when
// its window only loses the activation, to a message box say), however the focus came in.
void KyOnFocusLeave(QWidget* widget, std::function<void()> left);

// A push button of one of the platform's standard kinds (OK, Cancel ...): the platform's own text
// for that kind (its translations included) and the style's picture, 75 x 25 pixels.
QPushButton* KyStandardButton(QDialogButtonBox::StandardButton kind, QWidget* parent);
