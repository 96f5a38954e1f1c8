#pragma once

// The tickets sold for one departure of a line (line, departure time and direction) over a range of
// departure dates, read day by day, with the passenger and the names of the ticket's agency and
// stops. Widget-free: the screen shows the list and the wait window; the load asks after every row
// read whether to go on.

#include "DateTime.h"

#include <QString>

#include <functional>

class SqlConnection;
class TKyClientDataSet;

struct TParametrosPasHorario {
    QString Linha_Codigo;
    TDateTime HoraSaida;
    // "Ida" (ignoring case) or the return.
    QString Sentido;
    TDateTime DataInicial;
    TDateTime DataFinal;
    bool SoNormal = true;
    bool MostrarReservas = true;
};

// The label of a ticket type in the list: the registry-free label, the free or partial one of the
// young and elderly types by the fare.
QString RotuloTipoPasHorario(const QString& TipoBilh, double Tarifa);

// The list's fields, kept in departure date and seat order.
void PrepararPassagensHorario(TKyClientDataSet& Passagens);
// Fills Passagens afresh with the tickets of every day of the range, from the first day; Continuar is
// asked after every ticket read (listed or not), and a false answer stops the load there (the list
// holding the tickets read so far), returning false.
// Each section name is read once per load.
bool CarregarPassagensHorario(SqlConnection& Conexao, const TParametrosPasHorario& Parametros,
                              TKyClientDataSet& Passagens, const std::function<bool()>& Continuar = {});
