#pragma once

// What the form tests share: the process's data module on a database of the tests' own, keys
// sent as the user types them, a closer for modal windows a test does not expect, and freeing
// the forms a test left open.

#include "DataModule.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyTestDb.h"
#include "uBase.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include <functional>

// The data module of the test process (one per process), its write connection on the test server.
inline TDM& FormsDM()
{
    static TDM* dm = [] {
        auto* d = new TDM;
        SqlConnectionParams p = KyTestDb::instance().params();
        p.characterSet = QStringLiteral("utf8mb4");
        d->Connection.setParams(p);
        d->Connection.Connect();
        return d;
    }();
    return *dm;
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
