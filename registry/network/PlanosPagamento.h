#pragma once

// What the payment-plan registry writes apart from its screen: the even split of a plan into its
// instalments and the regeneration of a plan's instalment rows, set-based with the audit rows a
// post would write, inside the caller's transaction (the plan's own post) or one of its own.

#include "Currency.h"

#include <vector>

class SqlConnection;

// A plan has from 1 to this many instalments.
inline constexpr int MaxParcelasPlano = 50;

// The shares of the instalments in percent: 100 / n rounded to two decimals (halves away from
// zero) for each but the last, which takes what is left, so that they total exactly 100.00.
// n from 1 to MaxParcelasPlano.
std::vector<Currency> DividirParcelas(int NParcelas);

// The number of stored instalments of the plan.
int ContarParcelasPlano(SqlConnection& Conexao, int PlanoPagto_Id);
// Deletes the plan's instalments and writes NParcelas new ones (terms 0, the shares of
// DividirParcelas), audited, all or nothing.
void GerarParcelasPlano(SqlConnection& Conexao, int PlanoPagto_Id, int NParcelas);
// Deletes the plan's instalments, audited.
void ExcluirParcelasPlano(SqlConnection& Conexao, int PlanoPagto_Id);
