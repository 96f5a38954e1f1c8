#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs `act` from the event loop as soon as a modal window is up (other than `except`), so a test
// can answer a real box that exec() is holding, without sleeping.
inline void whenModal(std::function<void(QWidget*)> act, QWidget* except = nullptr)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act = std::move(act), except] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w == except || !w->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(w);
    });
    timer->start();
}

// Ends a modal loop that the keys or clicks under test failed to end, so that the test fails
// instead of hanging.
inline void closeIfOpen(QDialog& dialog)
{
    if (dialog.isVisible())
        dialog.done(-1);
}
