#include "SqlValoresPassagem.h"

QString SqlDescontosPassagem(const QString& Alias)
{
    return QStringLiteral("IFNULL((SELECT SUM(DescontoItem.ValorDesconto) FROM RoDaz.DescontoItem"
                          " WHERE DescontoItem.Empresa = %1.Codigo AND DescontoItem.Modelo = TRIM(%1.Modelo)"
                          " AND DescontoItem.Serie = TRIM(%1.Serie) AND DescontoItem.Bilhete = %1.Bilhete), 0)")
        .arg(Alias);
}

QString SqlValorPassagem(const QString& Alias)
{
    return QStringLiteral("(IFNULL(%1.Tarifa, 0) + IFNULL(%1.Seguro, 0) + IFNULL(%1.Pedagio, 0) + IFNULL(%1.Balsa, 0)"
                          " + IFNULL(%1.TaxaEmb, 0) - ")
               .arg(Alias)
           + SqlDescontosPassagem(Alias) + QLatin1Char(')');
}
