#pragma once

// What the form tests share: the suite's data module on a database of the tests' own, keys
// sent as the user types them, a closer for modal windows a test does not expect, freeing the
// forms a test left open, and the order in which Tab goes through named controls.

#include "DataModule.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyTestDb.h"
#include "uBase.h"

#include "suite_dm_support.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

// The suite's data module, its write connection on the test server.
inline TDM& FormsDM()
{
    return DmDaSuite([](TDM& d) {
        SqlConnectionParams p = KyTestDb::instance().params();
        p.characterSet = QStringLiteral("utf8mb4");
        d.Connection.setParams(p);
        d.Connection.Connect();
    });
}

// A key pressed and released on the widget.
inline void typeKey(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(w, &release);
}

// While it lives, every modal window that comes up is recorded (its title) and closed.
class ModalCloser {
public:
    ModalCloser()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible())
                return;
            titles << w->windowTitle();
            if (auto* d = qobject_cast<QDialog*>(w))
                d->done(-1);
            else
                w->close();
        });
        m_timer.start();
    }
    QStringList titles;

private:
    QTimer m_timer;
};

// Frees every form a test left (open or hidden) and what waited to be freed.
inline void FreeForms()
{
    kyforms::LiberarForms();
}

// Runs posted events (the deferred closing of a modal form, errors on their way to the handler,
// forms being freed).
inline void ProcessPending()
{
    kyforms::Processar();
}

// The named controls Tab reaches, in the order it reaches them, among `names`.
inline QStringList tabOrderOf(QWidget* form, const QStringList& names)
{
    QStringList order;
    QWidget* w = form;
    do {
        w = w->nextInFocusChain();
        // As Tab goes: a control that hands its focus to an editor is passed over for the editor.
        if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
            continue;
        QWidget* named = w;
        while (named && !names.contains(named->objectName()))
            named = named->parentWidget();
        if (named && (order.isEmpty() || order.last() != named->objectName()))
            order << named->objectName();
    } while (w != form);
    return order;
}
