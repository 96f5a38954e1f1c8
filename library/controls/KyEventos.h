#pragma once

// The events a screen hooks, let go when the screen goes. Declared as the form's last member, it
// goes first: before the members its handlers use, and long before the base form's datasets and
// the child widgets, which may still fire while they go.
//   TKyEventos FEventos; // last member
//   FEventos.Ligar(dsMestre->BeforePost, [this](DataSet&) { VerificarGravacao(); });
//   FEventos.Ligar(FConsulta, &DataSet::AfterScroll, [this](DataSet&) { Atualizar(); });
//   FEventos.Conectar(dtsMestre, &DataSource::dataChange, this, [this](Field*) { Atualizar(); });
// An event named by itself must belong to something that outlives the owner (the form's objects,
// its base's, a singleton); one of a QObject that may go first is named with its object, and its
// entry goes when that object is destroyed. An event someone else has set since is left alone.
// Conectar is KyConnect, its connection cut when the owner goes.

#include "KyConnect.h"

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

class TKyEventos {
public:
    TKyEventos();
    ~TKyEventos();
    TKyEventos(const TKyEventos&) = delete;
    TKyEventos& operator=(const TKyEventos&) = delete;

    template <class R, class... A, class F> void Ligar(std::function<R(A...)>& Evento, F&& Tratador)
    {
        guardar(nullptr, Evento, std::forward<F>(Tratador));
    }

    template <class O, class C, class R, class... A, class F>
    void Ligar(O* Objeto, std::function<R(A...)> C::*Evento, F&& Tratador)
    {
        static_assert(std::is_base_of_v<QObject, O>, "the object that may go first is a QObject");
        static_assert(std::is_base_of_v<C, O>, "the event is a member of the object");
        vigiar(Objeto);
        guardar(Objeto, Objeto->*Evento, std::forward<F>(Tratador));
    }

    template <class Sender, class Signal, class Receiver, class F>
    QMetaObject::Connection Conectar(const Sender* Emissor, Signal Sinal, Receiver* Receptor, F&& Tratador,
                                     Qt::ConnectionType Tipo = Qt::AutoConnection)
    {
        QMetaObject::Connection c = KyConnect(Emissor, Sinal, Receptor, std::forward<F>(Tratador), Tipo);
        FConexoes.push_back(c);
        return c;
    }

    // Lets go of everything now, the last hooked first.
    void Soltar();

private:
    // What this owner put into an event, so that it knows its own.
    template <class F> struct Gancho {
        F Tratador;
        const TKyEventos* Dono;
        template <class... X> decltype(auto) operator()(X&&... x) { return Tratador(std::forward<X>(x)...); }
    };

    template <class R, class... A, class F>
    void guardar(const QObject* Objeto, std::function<R(A...)>& Evento, F&& Tratador)
    {
        using G = Gancho<std::decay_t<F>>;
        Evento = G{std::forward<F>(Tratador), this};
        FEventos.push_back({Objeto, [this, &Evento] {
                                const G* g = Evento.template target<G>();
                                if (g && g->Dono == this)
                                    Evento = nullptr;
                            }});
    }
    void vigiar(const QObject* Objeto);
    void esquecer(const QObject* Objeto);

    struct Entrada {
        const QObject* Objeto; // null: outlives the owner
        std::function<void()> Soltar;
    };
    std::vector<Entrada> FEventos;
    std::vector<QMetaObject::Connection> FConexoes;
    std::unique_ptr<QObject> FVigia; // the context of the watch on the objects that may go first
};
