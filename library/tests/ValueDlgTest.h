#pragma once

// What the value dialog tests share: running a dialog while a step answers its real modal
// window, typing, and reading what the error boxes said.

#include "DateTime.h"
#include "KyGuiTest.h"
#include "KyMessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace valuedlg {

// Runs `execute` (a dialog's Execute or ClassExecute); `act` gets the dialog's window as soon as
// it is up. A window that `act` left open is cancelled, so a failed step cannot hang the test.
inline bool run(const std::function<bool()>& execute, const std::function<void(QDialog*)>& act)
{
    whenModal([act](QWidget* w) {
        auto* dialog = qobject_cast<QDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        // Typing and focus moves need the window active, as the user's would be.
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        act(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    return execute();
}

// Lets the error of a refused OK reach its box (errors of events are reported after the event).
inline void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Replaces the text of an editor by typing it, key by key, as the user would.
inline void typeInto(QWidget* editor, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->clear();
    QTest::keyClicks(editor, text);
}

// Presses OK and lets a refusal's box come up; true when the window closed.
inline bool pressOk(QDialog* dialog, QPushButton* ok)
{
    ok->click();
    settle();
    return !dialog->isVisible();
}

// The text of the last box answered, or empty.
inline QString lastBox(const KyMessageResponder& responder)
{
    return responder.shown().isEmpty() ? QString() : responder.shown().last().text;
}

inline TDateTime date(int y, int m, int d)
{
    return TDateTime::fromDate(y, m, d);
}

} // namespace valuedlg
