#pragma once

// "Transferência de horário": the sold tickets of one departure (line, direction, date and time)
// moved to another departure, or re-seated inside one. Page "Horários" takes both departures,
// "Passagens" the tickets to move (skipped when both are the same), "Confirmação" the new seats and
// stops, their verification and the commit. Both departures must be blocked for sale. The work is
// the trip transfer's engine with one date per departure, the category sold kept and the pending
// BP-e emissions dropped.

#include "uBaseTransfViagem.h"

class TFTransfHorario : public TFBaseTransfViagem {
    Q_OBJECT
public:
    explicit TFTransfHorario(QWidget* AOwner = nullptr);

    void FormCloseQuery(bool& CanClose) override;
    // A verification that fails leaves "Confirmar" off, whatever an earlier one found.
    void navPasDestinoVerificarClick() override;
};

// The single modeless form, created when none is open.
TFTransfHorario* ExibirTransfHorario();
