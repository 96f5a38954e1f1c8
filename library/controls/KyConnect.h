#pragma once

// What the user started, run so that its error reaches the user the way every control's does (the
// application's exception event, HandleControlException): an exception cannot travel through Qt's
// event loop. A handler of a Qt signal is connected through KyConnect:
//   KyConnect(btnGravar, &QPushButton::clicked, this, [this] { Gravar(); });
//   KyConnect(grdViagem, &TKyDBGrid::doubleClicked, this, &TFConsViagemDlg::btnDetalhesClick);
//   KyConnect(edtBusca, &QLineEdit::textEdited, this, [this](const QString& Texto) { Buscar(Texto); });
// The handler takes as many of the signal's leading arguments as it wants; a member function is
// called on the receiver, which is also the connection's context.

#include "KyControls.h"

#include <QObject>

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

// Runs f; an error goes to the application's exception event. False when f failed.
template <typename F> bool KyGuarded(F&& f)
{
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        HandleControlException();
        return false;
    }
}

namespace kyConnectDetail {

template <class... T> struct Types {
};

template <std::size_t N, class Taken, class... Rest> struct Leading {
    using type = Taken;
};
template <std::size_t N, class... Taken, class First, class... Rest>
requires(N > 0) struct Leading<N, Types<Taken...>, First, Rest...> {
    using type = typename Leading<N - 1, Types<Taken..., First>, Rest...>::type;
};

template <class F, class Args> struct TakesAll;
template <class F, class... A> struct TakesAll<F, Types<A...>> : std::is_invocable<F&, A&...> {
};

// How many of the signal's leading arguments the handler takes: the most it accepts. The
// signal's private tag, which Qt never passes, is never one of them.
template <class F, std::size_t N, class... A> constexpr std::size_t takenCount()
{
    if constexpr (TakesAll<F, typename Leading<N, Types<>, A...>::type>::value)
        return N;
    else {
        static_assert(N > 0, "the handler takes none of the signal's leading arguments");
        if constexpr (N > 0)
            return takenCount<F, N - 1, A...>();
        else
            return 0;
    }
}

// The slot Qt calls: exactly the arguments the handler takes, its error reported.
template <class F, class... B> auto guardedSlot(F call, Types<B...>)
{
    return [call = std::move(call)](B... b) mutable { KyGuarded([&] { std::invoke(call, b...); }); };
}

template <class R, class C, class... A, class Receiver> auto bind(R (C::*member)(A...), Receiver* receiver)
{
    return [receiver, member](A... a) { return (receiver->*member)(std::forward<A>(a)...); };
}
template <class R, class C, class... A, class Receiver> auto bind(R (C::*member)(A...) const, Receiver* receiver)
{
    return [receiver, member](A... a) { return (receiver->*member)(std::forward<A>(a)...); };
}
template <class F, class Receiver>
requires(!std::is_member_function_pointer_v<std::decay_t<F>>) auto bind(F&& f, Receiver*)
{
    return std::decay_t<F>(std::forward<F>(f));
}

} // namespace kyConnectDetail

template <class Sender, class Owner, class... A, class Receiver, class F>
QMetaObject::Connection KyConnect(const Sender* sender, void (Owner::*signal)(A...), Receiver* receiver, F&& handler,
                                  Qt::ConnectionType type = Qt::AutoConnection)
{
    static_assert(std::is_base_of_v<QObject, std::remove_const_t<Receiver>>,
                  "the receiver is the connection's context");
    auto call = kyConnectDetail::bind(std::forward<F>(handler), receiver);
    using Call = decltype(call);
    using Taken = typename kyConnectDetail::Leading<kyConnectDetail::takenCount<Call, sizeof...(A), A...>(),
                                                    kyConnectDetail::Types<>, A...>::type;
    return QObject::connect(sender, signal, receiver, kyConnectDetail::guardedSlot(std::move(call), Taken{}), type);
}
