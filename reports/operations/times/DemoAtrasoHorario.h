#pragma once

// "Demonstrativo de atrasos por horário [ Ranking ]", widget-free: the late trips of the period
// (realised running time between the first and last stops that require the entry above the
// planned one), per schedule their number, minutes and the mean cut to two decimals, with no
// totals; ranked by the mean or by the number of late trips.

#include "CarroTransitoGeral.h"
#include "DemoPorHorario.h"

struct TParametrosAtrasoHorario : TParametrosDemoHorario {
    bool Concluida = true, Bloqueada = true, Cancelada = true, Suprimida = true;
    bool ConsiderarGaragem = true;
};

// The trip query: the running-time statement's, with the common filter of the per-schedule forms.
TConsultaViagens SqlAtrasoHorario(const TParametrosAtrasoHorario& P);
std::vector<TMedidaHorario> MedidasAtrasoHorario();
void PrepararAtrasoHorario(TDemoPorHorario& Demo);
// "Nenhum registro encontrado." when no trip was late. The schedule list then carries the indexes
// OrdenaPelaMedia and OrdenaPelaQtdViagemMedia; the one given is current.
void ProcessarAtrasoHorario(TDemoPorHorario& Demo, TKyClientDataSet& Horario, SqlConnection& Conexao,
                            const TParametrosAtrasoHorario& P, bool PelaQuantidade);
