#pragma once

// "Demonstrativo de quilometragem por horário", widget-free: its parameters beside the common
// ones, its trip query on the per-schedule engine, its measures (trips and kilometres, planned,
// realised or both with the difference) and its period check.

#include "DemoPorHorario.h"

struct TParametrosKmHorario : TParametrosDemoHorario {
    // 0 commercial, 1 operational.
    int Km_Tipo = 0;
    // 0 planned and realised compared, 1 "Previstas", 2 "Realizadas".
    int TipoRelatorio = 0;
    // 0 any, 1 "Própria", 2 "Terceiros"; not read while a driver is given.
    int TipoFrota = 0;
    // The driver's person id, 0 for none.
    int Motorista_Id = 0;
    QList<int> Veiculos;
};

// The period check of the statement: the final date before today only when realised trips are
// read (the empty type and "Realizadas").
TFalhaPeriodo VerificarPeriodoKmHorario(const TParametrosKmHorario& P, TDateTime Hoje);

TConsultaViagens SqlKmHorario(const TParametrosKmHorario& P);

// The lists' fields and, after the query, their rows; "Nenhum registro encontrado." when no trip
// has kilometres.
void PrepararKmHorario(TDemoPorHorario& Demo);
void ProcessarKmHorario(TDemoPorHorario& Demo, SqlConnection& Conexao, const TParametrosKmHorario& P);
// The measure columns of the type: "Viagens previstas" ... or one pair.
std::vector<TMedidaHorario> MedidasKmHorario(int TipoRelatorio);
