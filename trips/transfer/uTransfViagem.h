#pragma once

// "Transferência de viagens": the tickets of one departure moved to another over a range of
// dates, or re-seated on the same departure. Page "Viagem(ns)" takes both departures, "Passagens"
// the tickets to move (skipped when both departures are the same), "Confirmação" the new seats and
// stops, their verification and the commit. The work is TTransferenciaViagem's.

#include "uBaseTransfViagem.h"

class TTransfViagem : public TFBaseTransfViagem {
    Q_OBJECT
public:
    explicit TTransfViagem(QWidget* AOwner = nullptr);
};

// The single modeless form, created when none is open.
TTransfViagem* ExibirTransfViagem();
// Its opener by name (the operations menu's "Transferência de viagem").
void RegistrarTransfViagem();
void RemoverTransfViagem();
