/*
 * Moves a sale period into another year and gives the percent change between two values.
 */
#include "ComparacaoVendas.h"

#include "KyNumberFormats.h"

#include <QDate>

TDateTime MesmoDiaNoAno(TDateTime Data, int Ano)
{
    const QDate d = Data.toQDate();
    // Measured from the 1st, which exists in every month, so the length is known before the day is
    // placed: min(29, 28) gives 28.
    const int dia = qMin(d.day(), QDate(Ano, d.month(), 1).daysInMonth());
    return TDateTime::fromDate(Ano, d.month(), dia);
}

TPeriodoVenda PeriodoComparado(const TPeriodoVenda& Periodo, int Ano)
{
    return {MesmoDiaNoAno(Periodo.Inicial, Ano), MesmoDiaNoAno(Periodo.Final, Ano)};
}

double PercentualDiferenca(Currency Anterior, Currency Atual)
{
    const std::optional<Currency> p = PercentChange(Anterior, Atual);
    return p ? p->toDouble() : 0.0;
}

double PercentualDiferenca(double Anterior, double Atual)
{
    return double(PercentChange(Anterior, Atual));
}
