#include "KyEventos.h"

#include <algorithm>

TKyEventos::TKyEventos() = default;

TKyEventos::~TKyEventos()
{
    Soltar();
}

void TKyEventos::Soltar()
{
    for (const QMetaObject::Connection& c : FConexoes)
        QObject::disconnect(c);
    FConexoes.clear();
    // One at a time from the back: letting go of a handler may destroy an object whose entries
    // then leave the list.
    while (!FEventos.empty()) {
        Entrada e = std::move(FEventos.back());
        FEventos.pop_back();
        e.Soltar();
    }
    FVigia.reset();
}

void TKyEventos::vigiar(const QObject* Objeto)
{
    if (std::any_of(FEventos.begin(), FEventos.end(), [Objeto](const Entrada& e) { return e.Objeto == Objeto; }))
        return;
    if (!FVigia)
        FVigia = std::make_unique<QObject>();
    QObject::connect(Objeto, &QObject::destroyed, FVigia.get(), [this, Objeto] { esquecer(Objeto); });
}

void TKyEventos::esquecer(const QObject* Objeto)
{
    std::erase_if(FEventos, [Objeto](const Entrada& e) { return e.Objeto == Objeto; });
}
