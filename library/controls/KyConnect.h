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
#include <tuple>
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

template <class F, class Args, class Indices> struct InvocableWithLeading;
template <class F, class Args, std::size_t... I> struct InvocableWithLeading<F, Args, std::index_sequence<I...>>
    : std::is_invocable<F&, std::tuple_element_t<I, Args>&...> {
};

// Calls f with the most of the leading arguments it accepts.
template <std::size_t N, class F, class Args> void callLeading(F& f, Args& args)
{
    if constexpr (InvocableWithLeading<F, Args, std::make_index_sequence<N>>::value) {
        [&]<std::size_t... I>(std::index_sequence<I...>)
        {
            std::invoke(f, std::get<I>(args)...);
        }
        (std::make_index_sequence<N>{});
    } else {
        static_assert(N > 0, "the handler takes none of the signal's leading arguments");
        if constexpr (N > 0)
            callLeading<N - 1>(f, args);
    }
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
auto bind(F&& f, Receiver*) requires(!std::is_member_function_pointer_v<std::decay_t<F>>)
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
    return QObject::connect(
        sender, signal, receiver,
        [call = kyConnectDetail::bind(std::forward<F>(handler), receiver)](A... a) mutable {
            auto args = std::forward_as_tuple(a...);
            KyGuarded([&] { kyConnectDetail::callLeading<sizeof...(A)>(call, args); });
        },
        type);
}
