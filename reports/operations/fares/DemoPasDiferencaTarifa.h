#pragma once

// "Demonstrativo de passagens com diferença entre tarifa prevista e realizada", widget-free: the
// national tickets sold in a period per line and direction, with the fare they should have had (the
// stored real fare, else the fare computed again, never less than the ticket's own), the fare they
// were sold for less their discounts, and the difference; line totals and, for more than one line,
// the grand total.

#include "VendaPorLinha.h"

class SqlConnection;
class TKyClientDataSet;

struct TParametrosDiferencaTarifa : TParametrosVendaLinha {
    // The id of Brazil in Pais ("CodigoPaisBrasil"): both stops must lie in its states.
    QString CodigoPaisBrasil;
};

void PrepararDemoPasDiferencaTarifa(TKyClientDataSet& Horario, TKyClientDataSet& Viagem);

// Rebuilds both lists: Viagem the rows per line and direction as the statement gives them,
// Horario those rows with the line totals and the grand total. "Nenhum registro encontrado." when
// no ticket qualifies.
void ProcessarDemoPasDiferencaTarifa(TKyClientDataSet& Horario, TKyClientDataSet& Viagem, SqlConnection& Conexao,
                                     const TParametrosDiferencaTarifa& P);
