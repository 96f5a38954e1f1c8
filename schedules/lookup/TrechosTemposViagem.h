#pragma once

// Every stop of a trip with its time from the schedule's reference section, its arrival and
// departure in the stop's own local time and their time-zone offsets: the trip's departure is
// taken to the standard clock at the reference section, each stop's moments are worked there and
// shown at the stop. Ordered by the line's kilometres in the schedule's direction.

#include "KyQuery.h"

#include <QString>

#include <memory>

class SqlConnection;

// Columns Codigo, Nome, TempoTotal, FusoChegada, Chegada, Parada, FusoSaida, Saida, with their
// captions, widths and formats set for a read-only list.
std::unique_ptr<TKyZReadOnlyQuery> AbrirTrechosTemposViagem(SqlConnection& Connection, int Viagem_Id);

// The same rows as a derived table, bound by :Viagem_Id, unordered, with the columns above (Chegada
// and Saida) and Ordem, ItemId (the trip item), Secc_Id and Ativa, for queries that add to a stop.
QString TrechosTemposViagemSql();
