#pragma once

// The seat check just before a ticket is saved: may the seat of the departure still be sold for
// the stretch? A refusal is raised with the database's own message.

#include "DateTime.h"

#include <QString>

class SqlConnection;

class TKyVerificaPoltrona {
public:
    SqlConnection* Connection = nullptr;
    QString Agencia;
    QString Agente;
    QString Linha;
    // The trip's departure: date part and time part.
    TDateTime DataSaida;
    TDateTime HoraSaida;
    QString Sentido;
    QString Embarque;
    QString Desembarque;
    int Poltrona = 0;
    bool PodeSobreporReserva = false;
    // 0: a new sale (sent as NULL); else the ticket being edited.
    int Passagem_Id = 0;
    // 0: no hold (sent as NULL); else the hold of this sale.
    int Semaforo_Id = 0;

    // No transaction of its own; raises the refusal when the seat may not be sold.
    void Verificar();
};
