/*
 * Builds and opens one grouped SELECT that counts and values the tickets sold between two dates
 * from a boarding state to an alighting state, with one row per alighting section code.
 * SqlPassagemPorEstados touches no connection: it starts from a fixed statement, appends the
 * optional line, time and boarding section conditions, and closes with the grouping.
 * AbrirPassagemPorEstados hands the text and its binds to KyOpenQuery. An optional condition and
 * its bind are added in the same branch, so text and bind list stay in step.
 */
#include "PassagemPorEstados.h"

#include "KyQuery.h"

#include <QTime>

TConsultaPorEstados SqlPassagemPorEstados(const TParametrosPorEstados& P)
{
    TConsultaPorEstados r;
    const bool linha = !P.Linha_Codigo.trimmed().isEmpty();
    // Text that is not a time, such as an empty field or "25:00", leaves hora invalid; the time is
    // then neither a condition nor shown in the result.
    const QTime hora = QTime::fromString(P.HorarioInicial.trimmed(), QStringLiteral("HH:mm"));
    // A blank CodEmb or Desemb falls back to the ticket's origin or destination code. The vehicle
    // type is tested with EXISTS because a join would repeat the ticket for every type sharing its
    // category and inflate Qtd and Total. The outer parentheses around the OR list must stay
    // closed here, as further AND conditions are appended after them. A ticket of 100 with 2
    // insurance, 3 toll, 5 boarding fee and 10 discount adds 100 to Total.
    QString sql = QStringLiteral(R"(
        SELECT CONCAT(DATE_FORMAT(:DataInicial, '%d/%m/%Y'), ' até ', DATE_FORMAT(:DataFinal, '%d/%m/%Y')) AS Periodo,
               :Linha_Descricao AS Linha_Descricao, :HorarioInicial AS HorarioInicial,
               MIN(SDes.Nome) AS Quebra, MIN(UFEmb.Nome) AS UfEmbarque_Nome, MIN(UFDes.Nome) AS UfDesembarque_Nome,
               CONCAT(SDes.Codigo, ' - ', MIN(SDes.Nome)) AS SeccDesembarque, COUNT(*) AS Qtd,
               SUM(IFNULL(P.Tarifa, 0) + IFNULL(P.Seguro, 0) + IFNULL(P.Pedagio, 0) + IFNULL(P.Balsa, 0)
                   + IFNULL(P.TaxaEmb, 0)
                   - IFNULL((SELECT SUM(DescontoItem.ValorDesconto) FROM RoDaz.DescontoItem
                              WHERE DescontoItem.Empresa = P.Codigo AND DescontoItem.Modelo = TRIM(P.Modelo)
                                AND DescontoItem.Serie = TRIM(P.Serie) AND DescontoItem.Bilhete = P.Bilhete), 0))
                   AS Total
          FROM RoDaz.MVDQA50 AS P FORCE INDEX (Venda)
          JOIN Linha ON Linha.Codigo = P.CodLin
          JOIN PoderConcedente ON PoderConcedente.Id = Linha.PoderConcedente_Id
          JOIN Seccionamento AS Emitente ON Emitente.Codigo = P.CodAgExt
          JOIN Seccionamento AS SEmb ON SEmb.Codigo = IFNULL(NULLIF(P.CodEmb, ''), P.CodOrig)
          JOIN Seccionamento AS SDes ON SDes.Codigo = IFNULL(NULLIF(P.Desemb, ''), P.CodDes)
          JOIN Localidade AS LEmb ON LEmb.Id = SEmb.Localidade_Id
          JOIN Localidade AS LDes ON LDes.Id = SDes.Localidade_Id
          JOIN UF AS UFEmb ON UFEmb.Id = LEmb.UF_Id
          JOIN UF AS UFDes ON UFDes.Id = LDes.UF_Id
          JOIN PaisRegiao AS PREmb ON PREmb.Id = UFEmb.PaisRegiao_Id
          JOIN PaisRegiao AS PRDes ON PRDes.Id = UFDes.PaisRegiao_Id
          JOIN Regiao AS REmb ON REmb.Id = PREmb.Regiao_Id
          JOIN Regiao AS RDes ON RDes.Id = PRDes.Regiao_Id
         WHERE P.Venda >= :DataInicial AND P.Venda <= :DataFinal
           AND UFEmb.Id = :UfEmbarque_Id AND UFDes.Id = :UfDesembarque_Id
           AND EXISTS (SELECT 1 FROM TipoVeiculo WHERE TipoVeiculo.CategoriaZVD = P.Categ)
           AND ((P.TipoBilh IN ('01', '12') AND P.SitBilh = 'N' AND P.Viagem IS NOT NULL)
             OR (P.TipoBilh IN ('02', '03') AND P.SitBilh = 'N' AND P.Viagem IS NOT NULL)
             OR (P.TipoBilh = '07' AND P.SitBilh = 'N' AND P.Viagem IS NOT NULL
                 AND TRIM(P.Modelo) NOT IN ('CORTESIA', 'CONEXAO'))
             OR (P.TipoBilh IN ('01', '02', '03', '12') AND P.SitBilh = 'N' AND P.Viagem IS NULL)
             OR P.TipoBilh = '11'
             OR (TRIM(P.Modelo) IN ('CORTESIA', 'CONEXAO') AND P.SitBilh = 'N' AND P.Viagem IS NOT NULL)
             OR (P.TipoBilh IN ('06', '04') AND P.SitBilh = 'N' AND P.Viagem IS NOT NULL)
             OR (P.TipoBilh IN ('01', '02', '03', '12') AND P.SitBilh = 'C')))");
    // Both ends belong to the period, and datePart drops a time of day that would otherwise shift
    // the bounds.
    r.Binds.push_back({"DataInicial", P.DataInicial.datePart(), ftDate});
    r.Binds.push_back({"DataFinal", P.DataFinal.datePart(), ftDate});
    r.Binds.push_back({"UfEmbarque_Id", P.UfEmbarque_Id});
    r.Binds.push_back({"UfDesembarque_Id", P.UfDesembarque_Id});
    // Without a line the time filters nothing, and the three texts stay empty.
    r.Binds.push_back({"Linha_Descricao", linha ? P.Linha_Descricao : QString()});
    r.Binds.push_back({"HorarioInicial", linha && hora.isValid() ? P.HorarioInicial.trimmed() : QString()});
    if (linha) {
        sql += QStringLiteral(" AND Linha.Codigo = :Linha_Codigo");
        r.Binds.push_back({"Linha_Codigo", P.Linha_Codigo.trimmed()});
        if (hora.isValid()) {
            sql += QStringLiteral(" AND P.HorInic = :Hora");
            // The column is compared with seconds, so "08:30" is bound as "08:30:00".
            r.Binds.push_back({"Hora", hora.toString(QStringLiteral("HH:mm:ss"))});
        }
    }
    // An empty list means no restriction; it must skip the condition, since IN () is not valid
    // SQL.
    if (!P.SeccEmbarque.isEmpty()) {
        QList<Variant> ids;
        for (int i : P.SeccEmbarque)
            ids << Variant(i);
        sql += QStringLiteral(" AND SEmb.Id IN (") + KyBindList("SeccEmbarque", ids, r.Binds) + u')';
    }
    // Grouping is by code, so two sections sharing a name keep separate rows, and the code then
    // settles their order.
    sql += QStringLiteral(" GROUP BY SDes.Codigo ORDER BY Quebra, SDes.Codigo");
    r.Sql = sql;
    return r;
}

std::unique_ptr<TKyZReadOnlyQuery> AbrirPassagemPorEstados(SqlConnection& Conexao, const TParametrosPorEstados& P)
{
    const TConsultaPorEstados c = SqlPassagemPorEstados(P);
    return KyOpenQuery(Conexao, c.Sql, c.Binds);
}
