#pragma once

// "Relatório de viagens especiais cortesia", widget-free: the named parameters of stored report
// 171 for a contract situation, an issuing agency and a period, each passed only when given.

#include "DateTime.h"

#include <QString>

class TRSClientZeos;

struct TParametrosViagemEspecialCortesia {
    // 0 "Aprovados", 1 "Cancelados", 2 "Finalizados", 3 "Pendentes", 4 "Todos".
    int Situacao = 0;
    // Zero: the picker left empty.
    TDateTime DataInicial = {};
    TDateTime DataFinal = {};
    // The agency's code as typed and zero-filled; empty: any.
    QString Agencia = {};
};

constexpr int RelatorioViagemEspecialCortesia = 171;

// False when the final date lies before the initial one, an empty date counting as day zero.
bool PeriodoViagemEspecialCortesiaValido(const TParametrosViagemEspecialCortesia& P);

// Report 171 with Situacao ("Aprovado", "Cancelado", "Finalizado", "Pendente"; none for "Todos"),
// DataIni and DataFim ("yyyy-mm-dd") and Agencia, each set only when given.
void DefinirRelViagemEspecialCortesia(TRSClientZeos& Rs, const TParametrosViagemEspecialCortesia& P);
