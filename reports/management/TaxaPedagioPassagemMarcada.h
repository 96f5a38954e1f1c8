#pragma once

// "Taxa Embarque" and "Pedágio" of the booked-ticket report: the boarding fee and the toll of the
// normal tickets the common filter selects, summed per issuing agency, with their grand totals.
// Widget-free.

#include "PassagemMarcada.h"

#include "Currency.h"

class SqlConnection;
class TKyClientDataSet;

// AgenciaEmitente_Codigo "Código", OrigemCodigo, OrigemNome (hidden), AgenciaEmitente_Nome
// "Agência Emitente", Linha_Tipo (hidden), TaxaEmb "Total", QtdTotal "Qtd. Embarques"; ordered by
// the origin code. Returns the sum of the fees.
Currency CarregarTaxaEmbarque(SqlConnection& Conexao, const TParametrosPassagemMarcada& P, TKyClientDataSet& Lista);

// Quebra (hidden), CodAgExt "Código", AgenciaEmitente_Nome "Agência Emitente", Linha_Tipo
// (hidden), Pedagio "Total" (each ticket's integrated toll, else its own). Returns the sum.
Currency CarregarPedagio(SqlConnection& Conexao, const TParametrosPassagemMarcada& P, TKyClientDataSet& Lista);
