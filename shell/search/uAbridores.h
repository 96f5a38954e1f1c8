#pragma once

// The openers of the program's forms by name ("ExibirCadPessoa", ...): each subsystem registers
// the openers of its screens at start, and the screens of other subsystems (a search's
// "&Cadastrar" button, a menu item) call them by name without depending on that subsystem. An
// opener takes no values; it is the named use of the one registration of uServicos.h, whose
// interfaces carry the calls that take values.

#include "uServicos.h"

#include <QString>

#include <functional>

class QAction;
class QMenu;

using TAbridor = std::function<void()>;

// Registers (or replaces) the opener of that name; an empty one removes it.
void RegistrarAbridor(const QString& Nome, TAbridor Abridor);
// The opener of that name; empty while its screen is not in the program.
TAbridor Abridor(const QString& Nome);
// The names of every opener registered, in order.
QStringList AbridoresRegistrados();

// The control is offered while the opener of that name is registered.
template <class Controle> void VincularAbridor(Controle* C, const QString& Nome)
{
    VincularServico<TAbridor>(C, Nome);
}

// A menu item (named Item, showing Texto) inserted before Antes, or appended without it, that runs
// the opener of that name; an error of the opener goes to the application's error handler. The
// item is offered while the opener is registered.
QAction* InserirItemAbridor(QMenu* Menu, QAction* Antes, const char* Item, const QString& Texto, const QString& Nome);

// One item of a screen's menu that opens another screen by its opener's name.
struct TAbridorMenu {
    const char* Item;    // the item's object name
    const char* Abridor; // the opener's name
    const char* Texto;   // the caption, UTF-8
};
