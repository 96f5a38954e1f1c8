#pragma once

// The dialogs of higher subsystems that the ticket sales call: the ticket-management subsystem
// registers the student registration, the ticket transfer and the reservation cancel, the stock
// subsystem the printed-form picker (TServico, see uServicos.h). While one is not registered, the
// ticket screens do not offer the branch that needs it.

#include "ChavePassagem.h"
#include "uRegistros.h"

// The student registration dialog, modal.
class IPessoaEstudante {
public:
    virtual ~IPessoaEstudante() = default;
    // True when it closed with OK (the registration was saved); it gives no person id.
    virtual bool ExecutarPessoaEstudanteDlg() = 0;
};

// The printed-form picker "Impresso", modal.
class ISelecionarImpresso {
public:
    virtual ~ISelecionarImpresso() = default;
    // With a company preset in Impresso the company is read-only; true on OK with the chosen
    // form copied into Impresso.
    virtual bool SelecionarImpresso(TImpresso& Impresso) = 0;
};

// The ticket-transfer wizard "Transferir passagens", modal: its parameters cleared, the company
// code (not validated on entry), model, series and first ticket number filled in from the key.
class ITransferenciaPassagem {
public:
    static constexpr const char* NaoRegistrado = "A transferência de passagens não está disponível.";
    virtual ~ITransferenciaPassagem() = default;
    virtual void AbrirTransferenciaPassagem(const TChavePassagem& Passagem) = 0;
};

// The reservation-cancel dialog "Cancelar reserva", modal: its parameters cleared, on its first
// page with the key filled in, then moved on with the first page disabled. True on OK: the
// reservation's ticket was cancelled (situation "C").
class ICancelarReserva {
public:
    static constexpr const char* NaoRegistrado = "O cancelamento de reservas não está disponível.";
    virtual ~ICancelarReserva() = default;
    virtual bool CancelarReserva(const TChavePassagem& Reserva) = 0;
};
