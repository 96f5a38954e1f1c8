#pragma once

// The openers of the program's forms by name ("ExibirCadPessoa", ...): each subsystem registers
// the openers of its screens when they are built, and the screens of other subsystems (a search's
// "&Cadastrar" button, a menu item) call them by name without depending on that subsystem.

#include <QString>

#include <functional>

using TAbridor = std::function<void()>;

// Registers (or replaces) the opener of that name; an empty one removes it.
void RegistrarAbridor(const QString& Nome, TAbridor Abridor);
// The opener of that name; empty while its screen is not in the program.
TAbridor Abridor(const QString& Nome);
