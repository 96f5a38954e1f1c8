#pragma once

// What the sales statements comparing a period with an earlier year share, widget-free: the same
// days of the comparison year and the year-on-year change of a count or an amount.

#include "Currency.h"
#include "DateTime.h"

struct TPeriodoVenda {
    TDateTime Inicial, Final;
};

// The same day and month in Ano; 29 February becomes 28 February in a year without it, so the
// comparison period is always formed.
TDateTime MesmoDiaNoAno(TDateTime Data, int Ano);
TPeriodoVenda PeriodoComparado(const TPeriodoVenda& Periodo, int Ano);

// The change from Anterior to Atual in percent, 0 when there is nothing to compare with (no sale
// in the earlier period); money worked exactly, counts as numbers.
double PercentualDiferenca(Currency Anterior, Currency Atual);
double PercentualDiferenca(double Anterior, double Atual);
