#pragma once

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

// The answers armed by whenModal and not given yet. The test main disarms them at the end of the
// test that armed them and fails it, so an answer no window took cannot fire in a later test.
inline QList<QPointer<QTimer>>& armedModalAnswers()
{
    static QList<QPointer<QTimer>> armed;
    return armed;
}

// Stops and frees the answers still armed; returns how many there were.
inline int disarmModalAnswers()
{
    int armed = 0;
    for (const QPointer<QTimer>& timer : std::exchange(armedModalAnswers(), {}))
        if (timer && timer->isActive()) {
            ++armed;
            timer->stop();
            delete timer.data();
        }
    return armed;
}

// Runs `act` from the event loop as soon as a modal window is up other than those of `except`, so a
// test can answer a real box that exec() is holding, without sleeping.
inline void whenModal(std::function<void(QWidget*)> act, QList<QPointer<QWidget>> except)
{
    auto* timer = new QTimer;
    armedModalAnswers().append(QPointer<QTimer>(timer));
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act = std::move(act), except = std::move(except)] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || except.contains(w) || !w->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(w);
    });
    timer->start();
}

inline void whenModal(std::function<void(QWidget*)> act, QWidget* except = nullptr)
{
    whenModal(std::move(act), QList<QPointer<QWidget>>{QPointer<QWidget>(except)});
}

// Ends a modal loop that the keys or clicks under test failed to end, so that the test fails
// instead of hanging.
inline void closeIfOpen(QDialog& dialog)
{
    if (dialog.isVisible())
        dialog.done(-1);
}

// A key pressed and released on the widget, delivered at once.
inline void sendKey(QWidget* w, int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

// The text typed on the widget key by key (letters with their upper-case key code).
inline void typeText(QWidget* w, const QString& text)
{
    for (QChar c : text)
        sendKey(w, c.isLetter() ? c.toUpper().unicode() : c.unicode(), QString(c));
}

// Answers the name box about to come up (other than `except`): `check` looks at it first, the name
// goes into its line edit and its "BtnOk" is pressed; with a `folder`, the folder browser it opens
// next is given that folder.
inline void answerNameAndFolder(const QString& name, const QString& folder, QWidget* except = nullptr,
                                std::function<void(QWidget*)> check = {})
{
    whenModal(
        [name, folder, check = std::move(check), except = QPointer<QWidget>(except)](QWidget* box) {
            if (check)
                check(box);
            if (auto* edit = box->findChild<QLineEdit*>())
                edit->setText(name);
            if (!folder.isEmpty())
                whenModal(
                    [folder](QWidget* w) {
                        if (auto* chooser = qobject_cast<QFileDialog*>(w)) {
                            chooser->selectFile(folder);
                            QMetaObject::invokeMethod(chooser, "accept");
                        }
                        if (auto* dialog = qobject_cast<QDialog*>(w))
                            closeIfOpen(*dialog);
                    },
                    // The caller's window shows through between the box and the browser.
                    QList<QPointer<QWidget>>{QPointer<QWidget>(box), except});
            if (auto* ok = box->findChild<QPushButton*>(QStringLiteral("BtnOk")))
                ok->click();
        },
        except);
}
