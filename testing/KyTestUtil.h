#pragma once

#include "Exception.h"

#include <QString>

#include <functional>

// A UTF-8 literal as a QString (tests compare with texts written in the source).
inline QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// The message of the Exception that `f` throws; empty when it throws none.
inline QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.message();
    }
    return QString();
}
