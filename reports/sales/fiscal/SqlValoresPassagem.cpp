/*
 * Returns the whole expression in one pair of outer parentheses, so a caller can subtract or
 * multiply it as a unit.
 */
#include "SqlValoresPassagem.h"

#include "KitDemonstrativo.h"

QString SqlValorPassagem(const QString& Alias, const QString& Descontos)
{
    return QStringLiteral("(IFNULL(%1.Tarifa, 0) + IFNULL(%1.Seguro, 0) + IFNULL(%1.Pedagio, 0) + IFNULL(%1.Balsa, 0)"
                          " + IFNULL(%1.TaxaEmb, 0) - ")
               .arg(Alias)
           + SqlDescontosPassagem(Alias, Descontos) + QLatin1Char(')');
}
