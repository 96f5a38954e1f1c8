#pragma once

// How a lower subsystem reaches a screen or a service of a higher one, which it may not link. The
// lower one declares the interface it calls: its operations, each taking a record of values; the
// higher one registers its implementation at start (app/main.cpp registers every subsystem's),
// and the caller asks whether there is one before it offers the command:
//   TServico<IConsultaViagens>::Registrar(std::make_unique<TConsultaViagens>());   // higher
//   if (TServico<IConsultaViagens>::Registrado())                                   // lower
//       TServico<IConsultaViagens>::Obter().AbrirConsulta({.Linha_Codigo = c, .Data = d});
// An interface may also have several implementations told apart by a name (the openers of
// uAbridores.h are the implementations of one interface, one per screen).
//
// A menu item, button or popup item whose target is not registered is hidden and disabled:
//   VincularServico<IConsultaViagens>(btnViagens);

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <typeindex>

class QAction;
class QAbstractButton;

namespace ServicosRegistro {
// The registrations of every interface by type and name; the typed face is TServico.
void Registrar(std::type_index Tipo, const QString& Nome, std::shared_ptr<void> Implementacao);
std::shared_ptr<void> Implementacao(std::type_index Tipo, const QString& Nome);
// The names the implementations of that type are registered under, in order.
QStringList Nomes(std::type_index Tipo);
[[noreturn]] void Recusar(const QString& Mensagem);
} // namespace ServicosRegistro

// The refusal when the implementation asked for is missing: the interface's own text, when it
// declares one (static constexpr const char* NaoRegistrado, in UTF-8).
template <class I> QString RecusaServico()
{
    if constexpr (requires { I::NaoRegistrado; })
        return QString::fromUtf8(I::NaoRegistrado);
    else
        return QStringLiteral("O serviço chamado não foi registrado.");
}

template <class I> class TServico {
public:
    // Replaces the implementation (under that name); an empty one removes it.
    static void Registrar(std::unique_ptr<I> Implementacao) { Registrar(QString(), std::move(Implementacao)); }
    static void Registrar(const QString& Nome, std::unique_ptr<I> Implementacao)
    {
        ServicosRegistro::Registrar(typeid(I), Nome, std::shared_ptr<I>(std::move(Implementacao)));
    }
    static void Remover(const QString& Nome = QString()) { Registrar(Nome, nullptr); }

    static bool Registrado(const QString& Nome = QString()) { return bool(Implementacao(Nome)); }

    // The implementation; raises the interface's refusal when none is registered.
    static I& Obter(const QString& Nome = QString())
    {
        if (I* i = Implementacao(Nome).get())
            return *i;
        ServicosRegistro::Recusar(RecusaServico<I>());
    }

    // Empty when none is registered; held, it outlives a replacement made while it runs.
    static std::shared_ptr<I> Implementacao(const QString& Nome = QString())
    {
        return std::static_pointer_cast<I>(ServicosRegistro::Implementacao(typeid(I), Nome));
    }
};

// Binds a control to a condition on the registrations, looked at now and after every later
// registration: while it is false the control is hidden and disabled; once it holds again the
// control gets back the state it had when it was taken away (so a menu item its rights hid
// stays hidden). Binding the same control again replaces the condition.
void VincularDisponibilidade(QAction* Item, std::function<bool()> Disponivel);
void VincularDisponibilidade(QAbstractButton* Botao, std::function<bool()> Disponivel);

// The control is offered while an implementation of I (under that name) is registered.
template <class I, class Controle> void VincularServico(Controle* C, const QString& Nome = QString())
{
    VincularDisponibilidade(C, [Nome] { return TServico<I>::Registrado(Nome); });
}
