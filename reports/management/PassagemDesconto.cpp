/*
 * Builds and opens the query of tickets sold with a discount. Two sums over the ticket's discount
 * items feed it: items of type RECURSO lower the normal fare, the others make up the discount. An
 * inner select X works out these values so that the outer one can calculate with them and filter
 * on them. The caller receives the open query and owns it.
 */
#include "PassagemDesconto.h"

#include "KyQuery.h"

std::unique_ptr<TKyZReadOnlyQuery> AbrirPassagemDesconto(SqlConnection& Conexao, const TParametrosDesconto& P)
{
    // The ticket's discount items: those of type "RECURSO", and all the others.
    const auto itens = [](const char* condicao) {
        // The text is left open after the last AND, and the condition and closing brackets
        // complete it, so a condition must always be given. Without matching items the sum is 0,
        // not NULL, which the subtractions depend on.
        return QStringLiteral("IFNULL((SELECT SUM(DescontoItem.ValorDesconto) FROM RoDaz.DescontoItem"
                              " WHERE DescontoItem.Empresa = P.Codigo AND DescontoItem.Modelo = TRIM(P.Modelo)"
                              " AND DescontoItem.Serie = TRIM(P.Serie) AND DescontoItem.Bilhete = P.Bilhete AND ")
               + QLatin1String(condicao) + QStringLiteral("), 0)");
    };
    // A fare of 100 with 10 in RECURSO items and 18 in others gives TarifaNormal 90, ValorDesconto
    // 18, TarifaFinal 72 and Diferenca 72 / 90 * 100 - 100 = -20. A normal fare of 0 yields a
    // difference of 0 rather than a division by zero. Agency and agent are left-joined, so a
    // ticket whose codes match no record is still listed, with the code from the ticket and an
    // empty name.
    const QString sql = QStringLiteral(R"(
        SELECT X.*, X.TarifaNormal - X.ValorDesconto AS TarifaFinal,
               IF(X.TarifaNormal = 0, 0, (X.TarifaNormal - X.ValorDesconto) / X.TarifaNormal * 100 - 100) AS Diferenca
          FROM (SELECT CONCAT(DATE_FORMAT(:DataInicial, '%d/%m/%Y'), ' ATÉ ', DATE_FORMAT(:DataFinal, '%d/%m/%Y'))
                           AS Periodo,
                       P.Venda, P.TipoBilh, P.SitBilh, P.CodOrig, P.CodDes, P.CodEmb, P.Desemb, P.Categ, P.CodLin,
                       P.Codigo, TRIM(P.Modelo) AS Modelo, TRIM(P.Serie) AS Serie, P.Bilhete,
                       IFNULL(P.Tarifa, 0) - )")
                        + itens("DescontoItem.Tipo = 'RECURSO'") + QStringLiteral(" AS TarifaNormal, ")
                        + itens("DescontoItem.Tipo <> 'RECURSO'") + QStringLiteral(R"( AS ValorDesconto,
                       CONCAT(IFNULL(Emitente.Codigo, P.CodAgExt), ' - ', UPPER(IFNULL(Emitente.Nome, '')))
                           AS AgenciaEmitente,
                       CONCAT(IFNULL(PessoaFuncionario.CodigoZVD, IFNULL(P.Operador, '')), ' ',
                              UPPER(IFNULL(Pessoa.Nome, ''))) AS AgenteEmitente,
                       (SELECT MIN(DescontoItem.Desconto_Id) FROM RoDaz.DescontoItem
                         WHERE DescontoItem.Empresa = P.Codigo AND DescontoItem.Modelo = TRIM(P.Modelo)
                           AND DescontoItem.Serie = TRIM(P.Serie) AND DescontoItem.Bilhete = P.Bilhete) AS NumeroRecibo
                  FROM RoDaz.MVDQA50 AS P FORCE INDEX (Venda)
                  LEFT JOIN Seccionamento AS Emitente ON Emitente.Codigo = P.CodAgExt
                  LEFT JOIN PessoaFuncionario ON PessoaFuncionario.CodigoZVD = P.Operador
                  LEFT JOIN Pessoa ON Pessoa.Id = PessoaFuncionario.Pessoa_Id
                 WHERE P.Venda >= :DataInicial AND P.Venda <= :DataFinal
                   AND (:Agencia_Codigo IS NULL OR P.CodAgExt = :Agencia_Codigo)
                   AND (:Funcionario_CodigoZVD IS NULL OR P.Operador = :Funcionario_CodigoZVD)
                   AND P.TipoBilh IN ('01', '03', '07', '11', '12') AND P.SitBilh <> 'C') AS X
         WHERE X.ValorDesconto > 0
        )") + (P.PorVenda ? QStringLiteral("ORDER BY Venda") : QStringLiteral("ORDER BY AgenteEmitente"));
    // A blank code becomes null, which makes the ":... IS NULL OR" test true and so lifts the
    // restriction.
    const auto nulo = [](const QString& t) { return t.trimmed().isEmpty() ? Variant::null() : Variant(t.trimmed()); };
    // The time of day is dropped from both dates, so it cannot shift either end of the period. The
    // types are stated because a null value does not show its own.
    return KyOpenQuery(Conexao, sql,
                       {{"DataInicial", P.DataInicial.datePart(), ftDate},
                        {"DataFinal", P.DataFinal.datePart(), ftDate},
                        {"Agencia_Codigo", nulo(P.Agencia_Codigo), ftString},
                        {"Funcionario_CodigoZVD", nulo(P.Funcionario_CodigoZVD), ftString}});
}
