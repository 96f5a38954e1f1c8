#pragma once

// The transported revenue of the passengers per schedule statement, widget-free: ticket by ticket
// of the statement's period and lists, the operating and the selling (or voucher) company, the
// issuing agency with its CEEM and state, the values paid and, for a ticket issued from an agency
// voucher, the voucher it came from.

#include "LeituraPassagens.h"

class TKyClientDataSet;

// cdsReceitaTransportada with its fields, labels, widths and formats.
void PrepararReceitaTransportada(TKyClientDataSet& Lista);
// The tickets into the list (emptied first), ordered by id; the number listed.
int CarregarReceitaTransportada(SqlConnection& Conexao, const TParametrosPassagens& P, TKyClientDataSet& Lista);
// The money fields summed under the grid.
const std::vector<const char*>& CamposSomaReceitaTransportada();
