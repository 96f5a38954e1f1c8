/*
 * Builds SQL text only; the inner columns must be selected under the alias that the outer
 * expressions receive as Tabela.
 */
#include "ValorDevidoSql.h"

QString ValorDevidoColunas(const QString& Titulo, const QString& Classe, const QString& Referencia)
{
    // With the due date 10 March, 5 grace days and receipt on 18 March, Atraso is 3.
    return QStringLiteral(R"(IFNULL(%2.CarenciaDias, 0) AS Carencia,
    GREATEST(DATEDIFF(IFNULL(%1.DataRecebimento, %3),
      DATE_ADD(%1.DataVencimento, INTERVAL IFNULL(%2.CarenciaDias, 0) DAY)), 0) AS Atraso,
    IFNULL((SELECT SUM(ContaReceberDiferenca.Valor) FROM ContaReceberDiferenca
      WHERE ContaReceberDiferenca.ContaReceber_Id = %1.Id), 0) AS Diferenca,
    %1.Valor AS ValorFace,
    IFNULL(%2.JurosMensal, 0) AS TaxaJuro)")
        .arg(Titulo, Classe, Referencia);
}

QString ValorDevidoTitulo(const QString& Tabela)
{
    return QStringLiteral("(%1.ValorFace + %1.Diferenca)").arg(Tabela);
}

QString ValorDevidoJuro(const QString& Tabela)
{
    // A title of 1000.00 at 3 percent, 10 days late, gives 10.00.
    return QStringLiteral("ROUND(%1 * %2.TaxaJuro * %2.Atraso / 30 / 100, 2)").arg(ValorDevidoTitulo(Tabela), Tabela);
}

QString ValorDevidoTotal(const QString& Tabela)
{
    return QStringLiteral("(%1 + %2)").arg(ValorDevidoTitulo(Tabela), ValorDevidoJuro(Tabela));
}
