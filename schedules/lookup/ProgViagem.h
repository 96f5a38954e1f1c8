#pragma once

// The trip programme read set-based: the confirmed schedules that run on some date of a period
// and the trip rows of each (one per "Normal" trip on a running date, or one "Não existe" when the
// schedule runs without a trip), each in one statement over a calendar of the period. A schedule
// runs on a date with a dated run, or with any valid uncancelled frequency whose weekday flag is
// set or whose holiday rule includes the date's holiday, unless that rule excludes it; holidays
// count when national or of the state of the line's granting authority.

#include "DateTime.h"
#include "Variant.h"

#include <QList>
#include <QString>

#include <memory>

class SqlConnection;
class TKyZReadOnlyQuery;

struct TParametrosProgViagem {
    QString Linha_Codigo; // empty: every line
    TDateTime DataInicial;
    TDateTime DataFinal;
    bool IncluirParalisado = false;
    bool IncluirBloqueado = false;
    bool IncluirCancelado = false;
};

namespace progviagem {

// The running dates' rows of one schedule, or with 0 of every schedule kept on at least one date:
// Linha_Codigo, Linha_Descricao, Horario_Id, Horario_HoraSaida, Horario_Sentido, Viagem_DataSaida,
// Viagem_Id (null: no trip), Viagem_Confirmada, Viagem_Situacao ("Não existe" without trip);
// ordered by line, direction, departure time and schedule, then date and trip, so that the
// schedules come in the order they are listed, each with its rows together.
std::unique_ptr<TKyZReadOnlyQuery> AbrirViagens(SqlConnection& Conexao, const TParametrosProgViagem& P,
                                                int Horario_Id = 0);

// Id, Confirmado and newest situation of the trips, in one read.
std::unique_ptr<TKyZReadOnlyQuery> AbrirViagensPorId(SqlConnection& Conexao, const QList<int>& Viagens);

// A trip row asks for attention when its situation is not "Normal" or, being "Normal", the trip
// is not confirmed.
bool Pendente(const QString& Situacao, bool Confirmada);

} // namespace progviagem
