#pragma once

// What the pending vehicle-in-transit window reads besides the main window's query: the stops of a
// trip that require the entry, with their planned local times and offsets beside what was typed.

#include "KyZQuery.h"

#include <memory>

class SqlConnection;

// Columns Codigo, Nome, TempoTotal, ChegadaLocal, TempoParada, SaidaLocal, DataHoraChegada,
// DataHoraSaida, TempoParadaCarro ("Sim"/"Não": the stop's minutes typed), FusoChegada and
// FusoSaida (hidden), captioned and formatted for the read-only list, in the line's km order.
std::unique_ptr<TKyZReadOnlyQuery> AbrirTrechosObrigados(SqlConnection& Conexao, int Viagem_Id);
