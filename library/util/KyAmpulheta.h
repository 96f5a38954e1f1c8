#pragma once

#include <QCursor>
#include <QGuiApplication>

// The wait cursor while in scope, also when what it covers raises.
class TAmpulheta {
public:
    TAmpulheta() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TAmpulheta() { QGuiApplication::restoreOverrideCursor(); }
    TAmpulheta(const TAmpulheta&) = delete;
    TAmpulheta& operator=(const TAmpulheta&) = delete;
};
