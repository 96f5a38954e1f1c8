#pragma once

// Seat holds while a sale is prepared: Marcar holds a seat of a departure for a stretch and keeps
// the hold's id (Semaforo_Id), which the sale screens pass back when the ticket is verified and
// written; Desmarcar releases the seller's holds of the seat. Both run in a transaction of their
// own only when the connection has none open, started over after a deadlock or a lock wait
// (KyRetryOnDeadlock); a refusal is raised with the database's message.

#include "DateTime.h"
#include "Params.h"

#include <QString>

class SqlConnection;

class TKyMarcacaoPoltrona {
public:
    SqlConnection* Connection = nullptr;
    QString Agencia;
    // The seller's code in the legacy sales terminal.
    QString Agente;
    QString Linha;
    TDateTime DataSaida;
    TDateTime HoraSaida;
    QString Sentido;
    QString Origem;
    QString Destino;
    QString Embarque;
    QString Desembarque;
    int Poltrona = 0;
    bool PodeSobreporReserva = false;
    // 0: a new sale (sent as NULL).
    int Passagem_Id = 0;
    TDateTime DataViagem;
    TDateTime HoraViagem;

    // The hold of the last successful Marcar.
    int Semaforo_Id() const { return FSemaforo_Id; }

    void Marcar();
    void Desmarcar();

private:
    int FSemaforo_Id = 0;
};

// The departure, stretch and seat of a hold, a release or a check, bound by the names the
// routines take (the seat classes name them alike).
template <typename T> SqlBinds KyPartidaPoltrona(const T& x)
{
    return {{"Agencia", x.Agencia},
            {"Agente", x.Agente},
            {"Linha", x.Linha},
            {"DataSaida", x.DataSaida, ftDate},
            {"HoraSaida", x.HoraSaida.timePart(), ftTime},
            {"Sentido", x.Sentido},
            {"Embarque", x.Embarque},
            {"Desembarque", x.Desembarque},
            {"Poltrona", x.Poltrona}};
}
