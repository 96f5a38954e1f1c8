#pragma once

// "Totalização" of the booked-ticket report: the tickets the common filter selects counted in its
// twelve classes (overlapping as they are defined: a type "16" ticket is normal and a pass) per
// break value, on the one totals engine of the ticket reports. Widget-free.

#include "PassagemMarcada.h"
#include "TotalizacaoClasses.h"

class SqlConnection;
class TKyClientDataSet;

// The twelve classes: six with revenue, six without.
const std::vector<TClasseTotal>& ClassesPassagemMarcada();

// The per-break sums statement with its values.
TConsultaRel SqlTotalPassagemMarcada(const TParametrosPassagemMarcada& P);

// The totals into the list, "TOTAL GERAL" last; none raises "Nenhum registro encontrado.".
void TotalizarPassagemMarcada(SqlConnection& Conexao, const TParametrosPassagemMarcada& P, TKyClientDataSet& Total);
