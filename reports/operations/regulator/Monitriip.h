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
// Linha_Codigo, Horario_Id, Horario_Saida, Horario_Sentido: the confirmed schedules marked for
// the monitoring, by line.
std::unique_ptr<TKyZReadOnlyQuery> AbrirHorariosIntegrados(SqlConnection& Conexao);
