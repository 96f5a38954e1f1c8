#pragma once

// "Demonstrativo de aproveitamento de poltronas promocionais", widget-free: the tickets sold in a
// period under discount rules that name promotional seats, per trip (line, direction, departure
// date and time): the seats the rules offer, the tickets, their revenue less their discounts and
// the usage in percent; the trips gathered per schedule (line, direction, time) with the line
// totals and, for more than one line, the grand total, each usage taken from its own sums.
// A trip sold under several such rules sums its tickets, revenue and offers over all of them.

#include "VendaPorLinha.h"

#include "Variant.h"

class SqlConnection;
class TKyClientDataSet;

void PrepararDemoAproveitamentoPoltronas(TKyClientDataSet& Horario, TKyClientDataSet& Viagem);

// Rebuilds both lists, the trips following the first schedule row. "Nenhum registro encontrado."
// when no ticket qualifies.
void ProcessarDemoAproveitamentoPoltronas(TKyClientDataSet& Horario, TKyClientDataSet& Viagem, SqlConnection& Conexao,
                                          const TParametrosVendaLinha& P);

// The trips of the current schedule row; a total row shows none.
void FiltrarViagensAproveitamento(TKyClientDataSet& Horario, TKyClientDataSet& Viagem);

// Tickets over offers in percent, two decimals rounded half away from zero; none without offers.
Variant AproveitamentoPoltronas(int Poltronas, int Ofertas);
