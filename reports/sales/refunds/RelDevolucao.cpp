/*
 * Opens the list of refunded tickets and adds up its net amounts. The query has two levels: the
 * inner one joins each refunded item to its ticket, agencies, places and states and works out
 * amount and penalty, and the outer one subtracts the two and filters by state, using the inner
 * aliases. The caller receives the open query and owns it. The total is taken by walking that same
 * query, so it moves the cursor the caller sees.
 */
#include "RelDevolucao.h"

#include "Formats.h"
#include "KitDemonstrativo.h"
#include "KyQuery.h"
#include "KyZQuery.h"

std::unique_ptr<TKyZReadOnlyQuery> AbrirRelDevolucao(SqlConnection& Conexao, const TParametrosRelDevolucao& P)
{
    const QString agencia = P.Agencia_Codigo.trimmed();
    // A type of 0 or below and a blank agency are bound as null, and the SQL reads null as no
    // filter.
    SqlBinds b = {{"pDataInicial", P.DataInicial, ftDate},
                  {"pDataFinal", P.DataFinal, ftDate},
                  {"DevolucaoPassagemTipo_Id", P.Tipo_Id > 0 ? Variant(P.Tipo_Id) : Variant::null()},
                  {"Seccionamento_Codigo", agencia.isEmpty() ? Variant::null() : Variant(agencia)}};
    QStringList estados;
    switch (P.Filtro) {
    // A place without a known state has NULL here, and comparing NULL is never true, so such a
    // ticket appears neither under this choice nor under the next.
    case TFiltroDevolucao::Federais: estados << QStringLiteral("X.SeccOrigem_UF <> X.SeccDestino_UF"); break;
    case TFiltroDevolucao::Estaduais:
        // Bound in this case alone, because no other condition names the parameter.
        b.push_back({"UFEstadual", SUFEstadualDevolucao});
        estados << QStringLiteral("X.SeccOrigem_UF = :UFEstadual AND X.SeccDestino_UF = :UFEstadual");
        break;
    case TFiltroDevolucao::Todas:
        // CondicaoCodigo receives the bind list along with the parameter's name, so both
        // conditions have to be built before the query is opened.
        estados << CondicaoCodigo(QStringLiteral("X.SeccOrigem_UF"), P.UFOrigem.trimmed(), "UFOrigem", b)
                << CondicaoCodigo(QStringLiteral("X.SeccDestino_UF"), P.UFDestino.trimmed(), "UFDestino", b);
        break;
    }
    // A fare of 100.00 with insurance of 2.00, a commission of 10.00 and no discount gives
    // TarifaBruta 92.00; the penalty is 5 % of the fare alone, 5.00, so Total is 87.00. The LEFT
    // JOINs keep a ticket whose agency, place or type is missing, and IFNULL on the names keeps
    // CONCAT from returning NULL for it. Giving an agency does drop refunds without one. WHERE
    // TRUE leaves the statement valid when there is no state condition.
    const QString sql = QStringLiteral(R"(SELECT X.*, X.TarifaBruta - X.Multa AS Total
  FROM (SELECT Devolucao.Id, Devolucao.DataOperacao, Tipo.Descricao AS Tipo,
               CONCAT(AgenciaDevolucao.Codigo, ' - ', AgenciaDevolucao.Nome) AS Agencia_Emitente_Devolucao,
               CONCAT(Passagem.CodAgExt, ' - ', IFNULL(AgenciaPassagem.Nome, '')) AS Agencia_Emitente_Passagem,
               TRIM(Passagem.Codigo) AS Bilhete_Empresa, TRIM(Passagem.Modelo) AS Bilhete_Modelo,
               TRIM(Passagem.Serie) AS Bilhete_Serie, TRIM(Passagem.Bilhete) AS Bilhete_Numero,
               CONCAT(Passagem.CodOrig, ' ', UPPER(IFNULL(Origem.Nome, '')), ' x ', Passagem.CodDes, ' ',
                      UPPER(IFNULL(Destino.Nome, ''))) AS Itinerario,
               UFOrigem.Sigla AS SeccOrigem_UF, UFDestino.Sigla AS SeccDestino_UF,
               CASE Devolucao.RestituirCarteiraDigital WHEN 1 THEN 'Sim' WHEN 0 THEN 'Não' ELSE '' END
                   AS RestituirCarteiraDigital,
               IFNULL(Passagem.Tarifa, 0) AS Tarifa,
               IFNULL(Passagem.Tarifa, 0) + IFNULL(Passagem.Seguro, 0) + IFNULL(Passagem.Pedagio, 0)
                 + IFNULL(Passagem.Balsa, 0) + IF(Devolucao.DevolverTaxaEmb = 1, IFNULL(Passagem.TaxaEmb, 0), 0)
                 - %1 - IFNULL(Item.Comissao, 0) - IFNULL(Item.DiferencaTrecho, 0) AS TarifaBruta,
               Devolucao.CobrarMulta,
               IF(Devolucao.CobrarMulta = 1, ROUND(IFNULL(Passagem.Tarifa, 0) * 5 / 100, 2), 0) AS Multa
          FROM DevolucaoPassagem AS Devolucao
          JOIN DevolucaoPassagemItem AS Item ON Item.DevolucaoPassagem_Id = Devolucao.Id
          JOIN RoDaz.MVDQA50 AS Passagem ON Passagem.Id = Item.MVDQA50_Id
          LEFT JOIN Seccionamento AS AgenciaDevolucao ON AgenciaDevolucao.Id = Devolucao.Seccionamento_Id_AgenciaEmitente
          LEFT JOIN Seccionamento AS AgenciaPassagem ON AgenciaPassagem.Codigo = Passagem.CodAgExt
          LEFT JOIN Seccionamento AS Origem ON Origem.Codigo = Passagem.CodOrig
          LEFT JOIN Localidade AS LocalidadeOrigem ON LocalidadeOrigem.Id = Origem.Localidade_Id
          LEFT JOIN UF AS UFOrigem ON UFOrigem.Id = LocalidadeOrigem.UF_Id
          LEFT JOIN Seccionamento AS Destino ON Destino.Codigo = Passagem.CodDes
          LEFT JOIN Localidade AS LocalidadeDestino ON LocalidadeDestino.Id = Destino.Localidade_Id
          LEFT JOIN UF AS UFDestino ON UFDestino.Id = LocalidadeDestino.UF_Id
          LEFT JOIN DevolucaoPassagemTipo AS Tipo ON Tipo.Id = Devolucao.DevolucaoPassagemTipo_Id
         WHERE Devolucao.Confirmada = 1 AND Devolucao.DataOperacao BETWEEN :pDataInicial AND :pDataFinal
           AND (:DevolucaoPassagemTipo_Id IS NULL OR Devolucao.DevolucaoPassagemTipo_Id = :DevolucaoPassagemTipo_Id)
           AND (:Seccionamento_Codigo IS NULL OR AgenciaDevolucao.Codigo = :Seccionamento_Codigo)) AS X
 WHERE TRUE%2
 ORDER BY X.Id DESC)")
                            .arg(SqlDescontosPassagem(QStringLiteral("Passagem")), JuntarCondicoes(estados));
    auto q = KyOpenQuery(Conexao, sql, b);
    // One column's caption and width; a width of 0 leaves the field's own width alone.
    struct Rotulo {
        const char *campo, *texto;
        int largura;
    };
    // Only the first element names its type, which is enough for the compiler to deduce the list;
    // the rest can be plain braces. Each campo has to match an alias in the SELECT above.
    for (const Rotulo& r : {Rotulo{"DataOperacao", "Emissão", 10},
                            {"Tipo", "Tipo", 0},
                            {"Agencia_Emitente_Devolucao", "Agência emitente devolução", 25},
                            {"Agencia_Emitente_Passagem", "Agência emitente passagem", 25},
                            {"Bilhete_Empresa", "Empresa", 10},
                            {"Bilhete_Modelo", "Modelo", 10},
                            {"Bilhete_Serie", "Série", 10},
                            {"Bilhete_Numero", "Número", 11},
                            {"Itinerario", "Itinerário", 35},
                            {"SeccOrigem_UF", "UF de origem", 12},
                            {"SeccDestino_UF", "UF de destino", 12},
                            {"RestituirCarteiraDigital", "Restituiu na carteira digital?", 25},
                            {"Tarifa", "Tarifa", 10},
                            {"TarifaBruta", "Total pago", 10},
                            {"Multa", "Multa 5%", 10},
                            {"Total", "Total", 10}}) {
        Field& f = q->FieldByName(r.campo);
        f.setDisplayLabel(QString::fromUtf8(r.texto));
        if (r.largura > 0)
            f.setDisplayWidth(r.largura);
    }
    // Changes only how the four amounts are shown; their values keep their precision for sums.
    for (const char* c : {"Tarifa", "TarifaBruta", "Multa", "Total"})
        q->FieldByName(c).setDisplayFormat(QStringLiteral("#,##0.00"));
    // These two arrive through X.* with the other columns and are hidden, not removed, so code can
    // still read them.
    q->FieldByName("Id").setVisible(false);
    q->FieldByName("CobrarMulta").setVisible(false);
    return q;
}

// Reads every row of the query, so a position held before the call is lost. The sum is of Total,
// after the penalty: nets of 87.00 and 45.50 give 132.50.
QString TextoTotalDevolucao(TKyZReadOnlyQuery& Q)
{
    Currency total;
    const Field& f = Q.FieldByName("Total");
    for (Q.First(); !Q.Eof(); Q.Next())
        total += f.AsCurrency();
    // Back to the first row, so that a grid attached afterwards starts at the top.
    Q.First();
    return total > Currency()
               ? QStringLiteral("Total em devoluções: R$ ") + FormatCurr(QStringLiteral("#,##0.00"), total)
               : QString();
}
