#pragma once

// The stretch times of the trips of a period, widget-free: per active stop of each trip the planned
// and realised running time to the next stop and stop time at the stop, with the delays that
// follow (the per-stop query), and their sums per trip (the per-trip query), shaped by the options
// of the performance statement. The neighbouring stops and the trip's first and last regular and
// typed stops come from window functions over the stops read once.

#include "DemoPorHorario.h"

#include <QString>

struct TOpcoesTrechos : TParametrosDemoHorario {
    // The situations let in: "Cancelada", "Bloqueada", "Concluída".
    bool Cancelada = false, Bloqueada = false, Concluida = false;
    // "Considerar partidas e chegadas": the stops before the first and after the last regular stop.
    bool PartidasChegadas = true;
    // "  Considerar viagens  ": 0 "Adiantadas", 1 "Atrasadas".
    int FiltroViagem = 1;
    // "Considerar efetividade de agências".
    bool EfetividadeAgencia = false;
    // "Considerar compensação de seccionamentos inativos".
    bool CompensacaoSeccInativos = true;
    // 0 any fleet, 1 "Próprios", 2 "Terceiros".
    int Operacao = 0;
};

// The per-stop query: one row per active stop of each trip of the period (of the trip alone when
// Viagem_Id is above 0), its values bound into Binds. Column names as the statement reads them
// (P_M_Percurso, R_M_Parada, D_A_M_Agencia, TempoAtrasoSeccinamentoNaoAtivos, ...).
QString MontarSQLTrechos(const TOpcoesTrechos& O, int Viagem_Id, SqlBinds& Binds);
// The per-trip query over the per-stop one: P_Percurso, P_Parada, R_Percurso, R_Parada, Desvio,
// DesvioReal and TempoTotal per trip, in line, direction, date and time order.
QString MontarSQLViagensTrechos(const TOpcoesTrechos& O, SqlBinds& Binds);
