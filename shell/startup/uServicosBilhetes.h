#pragma once

// The dialogs of higher subsystems that the ticket sales call: the ticket-management subsystem
// registers the student registration, the stock subsystem the printed-form picker (TServico, see
// uServicos.h). While one is not registered, the ticket screens do not offer the branch that
// needs it.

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
