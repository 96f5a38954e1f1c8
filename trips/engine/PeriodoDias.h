#pragma once

// A schedule's validity periods read once and applied day by day, as trip generation and the fill
// of new trips both do: whole days, both ends included, an open end reaching as far as it must.

#include "DateTime.h"

#include <QString>

#include <limits>
#include <utility>
#include <vector>

class Field;
class SqlConnection;

struct TPeriodoDias {
    qint64 Inicio = std::numeric_limits<qint64>::min();
    qint64 Fim = std::numeric_limits<qint64>::max();
    bool Contem(qint64 Dia) const { return Inicio <= Dia && Dia <= Fim; }
};

// The day of a date: its whole part.
qint64 DiaDe(TDateTime Data);
// The period between two date fields; a null one leaves its end open.
TPeriodoDias PeriodoDe(const Field& Inicio, const Field& Fim);

// The condition that the validity of that alias is not cancelled.
QString VigenciaNaoCancelada(const char* Vigencia);

// The periods of the schedule's stop details that are not cancelled, each with its stop
// (HorarioItem.Id): a day on which more than one holds has a trip to run.
std::vector<std::pair<int, TPeriodoDias>> PeriodosParadas(SqlConnection& Conexao, int Horario_Id);
