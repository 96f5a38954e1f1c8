#pragma once

// The screens of higher subsystems that the departure lookup opens, one interface per screen,
// each registered by the subsystem that owns it (TServico<...>::Registrar at program start).

#include "uServicos.h"

#include <QString>

// The effective discount rules registry, modal, its master rows filtered by the condition; it
// shows only when the filter yields a row.
class TExibirRegraDesconto {
public:
    static constexpr const char* NaoRegistrado = "O cadastro de regras de desconto não está disponível.";

    virtual ~TExibirRegraDesconto() = default;
    virtual void Exibir(const QString& Filtro) = 0;
};
