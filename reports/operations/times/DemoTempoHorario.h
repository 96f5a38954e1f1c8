#pragma once

// "Demonstrativo de desempenho e efetividade", widget-free: the per-trip stretch times of the
// period on the per-schedule engine, each trip with its planned and realised running and stop
// minutes, its delay and three effectiveness percentages (and a flag where one has no divisor),
// summed per schedule, line and overall with the percentages taken from the sums.

#include "DemoPorHorario.h"
#include "TrechosViagem.h"

struct TParametrosTempoHorario : TOpcoesTrechos {
    // "  Considerar filtros  ": 0 "Efetividade", 1 "Compensação", 2 "Inconformidade".
    int FiltroAtrasadas = 0;
};

// Planned over realised (or planned total over planned plus delay) in percent, and whether the
// divisor was not above 0 (the percentage then 0).
struct TEfetividade {
    double Valor = 0;
    bool Erro = false;
};
TEfetividade Efetividade(int Numerador, int Divisor);

std::vector<TMedidaHorario> MedidasTempoHorario();
void PrepararTempoHorario(TDemoPorHorario& Demo);
// The options that compute nothing yet raise their messages before any query runs.
void ProcessarTempoHorario(TDemoPorHorario& Demo, SqlConnection& Conexao, const TParametrosTempoHorario& P);
