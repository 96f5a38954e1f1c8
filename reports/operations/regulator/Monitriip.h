#pragma once

// What the regulator's trip monitoring receives, widget-free: the trips sent of a period, one row
// per trip and vehicle category of its seat map, and the schedules marked for it.

#include "DateTime.h"
#include "KyZQuery.h"

#include <memory>

class SqlConnection;

// Linha_Codigo, numero_servico_antigo, numero_servico_novo, CategoriaZVD, Descricao, Categoria,
// data, hora_saida, status, Horario_Id, Viagem_Id (with tipo_viagem), with their captions: the
// confirmed trips departing in the period of schedules marked for the monitoring, of lines of
// operating companies, by date, situation and schedule.
std::unique_ptr<TKyZReadOnlyQuery> AbrirEnvioViagens(SqlConnection& Conexao, TDateTime Inicial, TDateTime Final);
// The 39 columns of the tickets sold in the period for the trips sent to the monitoring, with
// their captions: the database routine fills its session's table, then the table is read, both on
// the connection given (another session sees only its own rows).
std::unique_ptr<TKyZReadOnlyQuery> AbrirEnvioVendas(SqlConnection& Conexao, TDateTime Inicial, TDateTime Final);
// Linha_Codigo, Horario_Id, Horario_Saida, Horario_Sentido: the confirmed schedules marked for
// the monitoring, by line.
std::unique_ptr<TKyZReadOnlyQuery> AbrirHorariosIntegrados(SqlConnection& Conexao);
