#pragma once

// What the ticket sales subsystem gives the others: the ticket confirmation screen in each of its
// kinds, the main menu's contingency sale among them, and the voucher screens. The program's entry
// calls it once, with every other subsystem's.

#include "GravacaoConfirmacao.h"
#include "uRegistros.h"

#include <QString>

// The values the confirmation screen is opened with.
struct TAberturaConfirmarPassagem {
    TConfirmarTipo ConfirmarTipo = ctConfirmacao;
    TTipoAtendimento TipoAtendimento = ctNormal;
    int AlpPassagem_Id = 0; // the voucher line; 0 for none
    QString AgenciaEmitente;
    TConsultaDeHorario ConsultaHorario; // the chosen departure; empty for none
};

// The confirmation screen for the screens of other subsystems (the voucher and reservation
// flows), registered under the name "AbrirConfirmarPassagem".
class IConfirmarPassagem {
public:
    virtual ~IConfirmarPassagem() = default;
    virtual void AbrirConfirmarPassagem(const TAberturaConfirmarPassagem& Abertura) = 0;
};

// A voucher's screen by its id as text (empty: a new, empty screen), registered under the names
// "AbrirAlp" (the agency screen) and "AbrirTelevenda" (the tele-sale screen).
class IAbrirAlp {
public:
    virtual ~IAbrirAlp() = default;
    virtual void AbrirAlp(const QString& Alp_Id) = 0;
};

void RegistrarBilhetes();
