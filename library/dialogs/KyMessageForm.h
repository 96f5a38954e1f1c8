#pragma once

#include "KyMessageBox.h"

#include <QDialog>

class QPushButton;

// The message box window: icon, text and the buttons of the set, each push button named after its
// button. exec() returns the modal result; Esc presses the cancel button, closing the window gives
// mrCancel.
class KyMessageForm : public QDialog {
public:
    explicit KyMessageForm(const KyMessage& message, QWidget* parent = nullptr);

    QPushButton* button(TMsgDlgBtn b) const;

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Placed when shown, once the box has its final size.
    void place();
    static void helpRequested();

    QPushButton* m_buttons[mbClose + 1] = {};
    int m_escapeResult = mrNone;
    bool m_positioned = false;
    int m_horzPlace = 1;
    int m_vertPlace = 1;
    int m_margin = 0;
};
