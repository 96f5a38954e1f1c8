#pragma once

// What the RMD tests share: the data module's write connection, a statement run on it, a money
// value from its text and the message an action raised.

#include "Exception.h"
#include "KyDmTeste.h"

#include <functional>

namespace rmdApoio {

using kyforms::Contar;
using kyforms::Lista;
using kyforms::Texto;

inline SqlConnection& C()
{
    return kyforms::DmDeTeste().Connection;
}

inline void Exec(const QString& sql, const SqlBinds& binds = {})
{
    KyExecSQL(C(), sql, binds);
}

inline Currency Dinheiro(const char* t)
{
    return *Currency::parse(std::string_view(t));
}

// The message the action raised; empty when it ran through.
inline QString ErroDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.message();
    }
    return {};
}

} // namespace rmdApoio
