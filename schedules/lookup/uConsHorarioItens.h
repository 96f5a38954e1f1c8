#pragma once

// The rules the departure lookup's menus and the connection legs' menus share: a main-menu item
// or a catalogue action read as a right, a target screen's service registered or not, and an item
// shown and enabled by them.

#include "DataModule.h"
#include "Principal.h"
#include "uServicos.h"

#include <QAction>
#include <QString>

namespace itensConsulta {

inline const QAction* ItemPrincipal(const char* nome)
{
    return FPrincipal ? FPrincipal->ItemMenu(QLatin1String(nome)) : nullptr;
}

inline bool PrincipalVisivel(const char* nome)
{
    const QAction* a = ItemPrincipal(nome);
    return a && a->isVisible();
}

inline bool PrincipalHabilitado(const char* nome)
{
    const QAction* a = ItemPrincipal(nome);
    return a && a->isEnabled();
}

// A main-menu item counts as a right while it is visible and enabled.
inline bool Direito(const char* nome)
{
    return PrincipalVisivel(nome) && PrincipalHabilitado(nome);
}

template <class I> bool Registrado(const QString& nome = QString())
{
    return TServico<I>::Registrado(nome);
}

// An item whose target is missing is hidden and disabled whatever its rules say.
inline void Ajustar(QAction* item, bool alvo, bool visivel, bool habilitado)
{
    item->setVisible(alvo && visivel);
    item->setEnabled(alvo && visivel && habilitado);
}

} // namespace itensConsulta
