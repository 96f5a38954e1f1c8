#pragma once

// The checks every ticket writer runs on a seat right before it writes it, inside its own
// transaction: the departure's sale checks (schedule and trip in force, the stretch, the sale
// restriction of the seat) and the seat check of the sale engines, which keeps the departure
// locked until the transaction ends so that no other workstation writes the seat meanwhile. The
// confirmation's write-out and the reservation's save use the same ones.
//
//     TVerificacaoVenda v(servidor.datePart(), agencia, agente, podeSobrepor);
//     for (...) { v.VerificarHorario(assento); v.VerificarPoltrona(assento); /* write */ }

#include "AssentoVenda.h"
#include "DateTime.h"
#include "KyHorarioTS.h"

#include <QSet>
#include <QString>

class TVerificacaoVenda {
public:
    // Both run on the data module's write connection, where the writers write. DataRef: the
    // server's date, at which the situations of schedule and trip are read. Agencia is the
    // lookup's agency and Agente the session's legacy code, who hold the seats.
    TVerificacaoVenda(TDateTime DataRef, const QString& Agencia, const QString& Agente, bool PodeSobreporReserva);

    // The sale checks by departure date and time; raises their first refusal. Another seat of a
    // departure and stretch already checked is not checked again.
    void VerificarHorario(const TAssentoVenda& Assento);
    // The seat check with the seat's own hold; raises the routine's refusal.
    void VerificarPoltrona(const TAssentoVenda& Assento) const;

private:
    TDateTime FDataRef;
    QString FAgencia;
    QString FAgente;
    bool FPodeSobreporReserva = false;
    QSet<QString> FHorarios;
};
