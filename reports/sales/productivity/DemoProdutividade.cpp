/*
 * Builds two sales results straight from SQL: a dataset with one row of totals per agency, and an
 * open query of single discount items by line. For the first, ProcessarProdutividade lays out the
 * fields through PrepararProdutividade, reads ticket totals and then parcel totals with the same
 * binds, merges them in memory by the agency's text and only then fills the dataset. For the
 * second, AbrirDescontoRecursoPorLinha copies no rows: its caller gets the live query, with
 * labels, widths and a money format set on the fields. In both, a blank code is bound as NULL,
 * which switches that filter off.
 */
#include "DemoProdutividade.h"

#include "KitDemonstrativo.h"
#include "KyDBClient.h"
#include "KyDBUtils.h"
#include "KyNumberFormats.h"
#include "KyQuery.h"
#include "KyZQuery.h"
#include "SqlConnection.h"

#include <QHash>

#include <vector>

namespace {

// The ticket's discount items of one kind ("= 'Autorizado'") or of the others.
QString descontos(const char* condicao)
{
    // The text is correlated: it needs an outer query whose ticket table goes by the alias
    // Passagem. IFNULL gives 0 to a ticket without matching items, as a NULL sum would turn the
    // ticket's net value into NULL. The condition is pasted in as SQL, operator included; an item
    // whose Tipo is NULL meets neither = nor <> and so counts in neither sum.
    return QStringLiteral(
               "IFNULL((SELECT SUM(DescontoItem.ValorDesconto) FROM RoDaz.DescontoItem"
               " WHERE DescontoItem.Empresa = Passagem.Codigo AND DescontoItem.Modelo = TRIM(Passagem.Modelo)"
               " AND DescontoItem.Serie = TRIM(Passagem.Serie) AND DescontoItem.Bilhete = Passagem.Bilhete"
               " AND DescontoItem.Tipo %1), 0)")
        .arg(QLatin1String(condicao));
}

} // namespace

// The field order is the column order of the rows that ProcessarProdutividade builds by position.
// A field added, dropped or moved here needs the same change in both row lists there and in the
// index 6 that stands for EncomendaExpress.
void PrepararProdutividade(TKyClientDataSet& Dados)
{
    // The agency's whole text is kept, so that long names still merge the parcels into their row.
    Dados.Criar({{"Agencia", ftString, 120, "Agência", 30},
                 {"Passagem", ftCurrency, 0, "Passagens vendidas [Bruto]", 13},
                 {"Desconto", ftCurrency, 0, "Desconto autorizado", 10},
                 {"PassagemComDesconto", ftCurrency, 0, "Passagens vendidas [Líquido]", 13},
                 {"PassagemDevolvida", ftCurrency, 0, "Passagens devolvidas", 12},
                 {"PassagemComRetorno", ftCurrency, 0, "Passagens vendidas [Retorno]", 13},
                 {"EncomendaExpress", ftCurrency, 0, "Encomendas express", 12}});
    for (const auto& f : Dados.Fields())
        if (f->DataType() == ftCurrency)
            f->setDisplayFormat(QStringLiteral("#,##0.00"));
}

void ProcessarProdutividade(TKyClientDataSet& Dados, SqlConnection& Conexao, const TParametrosProdutividade& P,
                            const std::function<void()>& Passo)
{
    PrepararProdutividade(Dados);
    const QString agencia = P.Agencia_Codigo.trimmed();
    // With NULL the test on :Agencia_Codigo is true for every row and the agency condition drops
    // out; an empty string would be compared with the codes instead. The parcel query takes the
    // same list, so both halves cover one period and one choice of agency.
    const SqlBinds b = {{"Agencia_Codigo", agencia.isEmpty() ? Variant::null() : Variant(agencia)},
                        {"DataInicial", P.DataInicial, ftDate},
                        {"DataFinal", P.DataFinal, ftDate}};
    // Per ticket its value, the kind it counts as and its discounts (those of refunded, sold and
    // replaced-voucher tickets only); then per agency.
    const QString sql =
        QStringLiteral(R"(SELECT T.Agencia,
       SUM(T.Vendido + T.Voucher + T.Devolvido) - SUM(T.Descontos) AS Passagem,
       SUM(T.Devolvido) AS PassagemDevolvida,
       SUM(T.Vendido + T.Voucher + T.Devolvido) - SUM(T.Descontos) - SUM(T.DescontoAutorizado) AS PassagemComDesconto,
       SUM(IF(T.Retorno, T.Valor - T.Descontos - T.DescontoAutorizado, 0)) AS PassagemRetorno,
       SUM(T.DescontoAutorizado) AS DescontoAutorizado
  FROM (SELECT CONCAT(Agencia.Codigo, ' - ', Agencia.Nome) AS Agencia, Agencia.Id AS Agencia_Id, V.Valor,
               IF(V.SitBilh = 'N' OR (V.SitBilh = 'S' AND V.Modelo <> 'VOUCHER'), V.Valor, 0) AS Vendido,
               IF(V.SitBilh = 'D', V.Valor, 0) AS Devolvido,
               IF(V.SitBilh = 'S' AND V.Modelo = 'VOUCHER', V.Valor, 0) AS Voucher,
               (V.CodDes = V.CodAgExt AND V.SitBilh IN ('N', 'S')) OR (V.SitBilh = 'S' AND V.Modelo = 'VOUCHER')
                   AS Retorno,
               IF(V.ComDesconto, V.Descontos, 0) AS Descontos,
               IF(V.ComDesconto, V.DescontoAutorizado, 0) AS DescontoAutorizado
          FROM (SELECT Passagem.CodAgExt, Passagem.CodDes, Passagem.SitBilh, TRIM(Passagem.Modelo) AS Modelo,
                       IFNULL(Passagem.Tarifa, 0) + IFNULL(Passagem.Pedagio, 0) + IFNULL(Passagem.Seguro, 0)
                         + IFNULL(Passagem.Balsa, 0) + IFNULL(Passagem.TaxaEmb, 0) + IFNULL(Passagem.ExcBag, 0) AS Valor,
                       Passagem.SitBilh IN ('N', 'D') OR (Passagem.SitBilh = 'S' AND TRIM(Passagem.Modelo) = 'VOUCHER')
                           AS ComDesconto,
                       %1 AS Descontos, %2 AS DescontoAutorizado
                  FROM RoDaz.MVDQA50 AS Passagem FORCE INDEX (Venda)
                 WHERE Passagem.Venda BETWEEN :DataInicial AND :DataFinal
                   AND Passagem.TipoBilh IN (%3, '27')
                   AND TRIM(Passagem.Modelo) NOT IN ('CORTESIA', 'CONEXAO', 'RESERVA')
                   AND Passagem.SitBilh IN ('N', 'D', 'S')
                   AND (:Agencia_Codigo IS NULL OR Passagem.CodAgExt = :Agencia_Codigo)
                   AND NOT EXISTS (SELECT 1 FROM PassagemVinculo AS Vinculo
                                     JOIN RoDaz.MVDQA50 AS Principal ON Principal.Id = Vinculo.Passagem_Id_Principal
                                    WHERE Vinculo.Tipo = 3 AND Vinculo.Passagem_Id_Vinculada = Passagem.Id
                                      AND Principal.SitBilh = 'S')) AS V
          JOIN Seccionamento AS Agencia ON Agencia.Codigo = V.CodAgExt) AS T
 GROUP BY T.Agencia_Id, T.Agencia
 ORDER BY T.Agencia)")
            .arg(descontos("<> 'Autorizado'"), descontos("= 'Autorizado'"), QLatin1String(SqlTiposPassagemContados));
    // Rows wait here until both queries are read, because a parcel total may still have to go into
    // a ticket row.
    std::vector<std::vector<Variant>> linhas;
    // Keeps positions and not pointers, since linhas may move its rows in memory as it grows.
    QHash<QString, std::size_t> porAgencia;
    {
        // The enclosing block ends this query's life before the parcel query opens on the same
        // connection.
        auto q = KyOpenQuery(Conexao, sql, b);
        for (q->First(); !q->Eof(); q->Next()) {
            // If Passo throws, the rows gathered so far are dropped with linhas, and Dados is left
            // with its fields and no rows.
            if (Passo)
                Passo();
            // Cut to the field's 120 characters here and in the parcel loop alike; a different cut
            // in one of them would stop long names from matching.
            const QString a = q->FieldByName("Agencia").AsString().left(120);
            porAgencia.insert(a, linhas.size());
            // The values follow the field order, which differs from that of the SELECT. The parcel
            // column starts at zero and keeps it unless the second loop finds the agency.
            linhas.push_back(
                {a, q->FieldByName("Passagem").AsCurrency(), q->FieldByName("DescontoAutorizado").AsCurrency(),
                 q->FieldByName("PassagemComDesconto").AsCurrency(), q->FieldByName("PassagemDevolvida").AsCurrency(),
                 q->FieldByName("PassagemRetorno").AsCurrency(), Currency()});
        }
    }
    // Counts confirmed parcels without a return record. The parcel points to its agency by id, so
    // the code filter is applied to the joined Seccionamento row.
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(SELECT CONCAT(Agencia.Codigo, ' - ', Agencia.Nome) AS Agencia,
       SUM(IFNULL(Encomenda.ValorTarifa, 0)) AS Valor
  FROM Encomenda
  JOIN Seccionamento AS Agencia ON Agencia.Id = Encomenda.Seccionamento_Id_AgenciaEmitente
 WHERE Encomenda.Confirmada = 1 AND Encomenda.DataRegistro BETWEEN :DataInicial AND :DataFinal
   AND (:Agencia_Codigo IS NULL OR Agencia.Codigo = :Agencia_Codigo)
   AND NOT EXISTS (SELECT 1 FROM EncomendaDevolucao WHERE EncomendaDevolucao.Encomenda_Id = Encomenda.Id)
 GROUP BY Agencia.Id
 ORDER BY Agencia)"),
                         b);
    for (q->First(); !q->Eof(); q->Next()) {
        const QString a = q->FieldByName("Agencia").AsString().left(120);
        const Currency valor = q->FieldByName("Valor").AsCurrency();
        // An agency with tickets gets its parcel total in column 6 of its present row. One with
        // parcels alone gets a new row with zeros in the ticket columns, placed after the ticket
        // rows.
        if (auto it = porAgencia.constFind(a); it != porAgencia.constEnd())
            linhas[*it][6] = valor;
        else
            linhas.push_back({a, Currency(), Currency(), Currency(), Currency(), Currency(), valor});
    }
    Dados.AppendRecords(std::move(linhas));
    Dados.First();
}

// The caller owns the query and must keep it alive for as long as a data source or grid reads from
// it.
std::unique_ptr<TKyZReadOnlyQuery> AbrirDescontoRecursoPorLinha(SqlConnection& Conexao,
                                                                const TParametrosDescontoRecurso& P)
{
    const QString linha = P.Linha_Codigo.trimmed();
    // The discount item's keys are padded to the width the ticket table stores, so a Bilhete of
    // 123 is sought as 0000000123 and a Modelo of RESERVA with three spaces in front. The agency
    // is a LEFT JOIN with IFNULL, so an item whose agency has no Seccionamento row still appears,
    // without a name. Ordering by CodLin keeps the items of one line together.
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(SELECT Passagem.CodLin AS Linha,
       CONCAT(Desconto.Agencia, ' - ', IFNULL(Agencia.Nome, '')) AS Agencia, Desconto.DataGravacao,
       Passagem.CodOrig AS Origem, Passagem.CodDes AS Destino, Passagem.CodEmb AS Embarque,
       Passagem.Desemb AS Desembarque, Item.ValorDesconto AS Valor
  FROM RoDaz.DescontoItem AS Item
  JOIN RoDaz.Desconto AS Desconto ON Desconto.Id = Item.Desconto_Id
  JOIN RoDaz.MVDQA50 AS Passagem ON Passagem.Codigo = Item.Empresa AND Passagem.Serie = LPAD(Item.Serie, 5, ' ')
   AND Passagem.Modelo = LPAD(Item.Modelo, 10, ' ') AND Passagem.Bilhete = LPAD(Item.Bilhete, 10, '0')
  LEFT JOIN Seccionamento AS Agencia ON Agencia.Codigo = Desconto.Agencia
 WHERE Item.Tipo = 'Recurso' AND Desconto.DataGravacao BETWEEN :DataInicial AND :DataFinal
   AND Passagem.SitBilh = 'N' AND Passagem.Modelo <> LPAD('RESERVA', 10, ' ')
   AND (:Linha IS NULL OR Passagem.CodLin = :Linha)
 ORDER BY Passagem.CodLin DESC)"),
                         {{"DataInicial", P.DataInicial, ftDate},
                          {"DataFinal", P.DataFinal, ftDate},
                          {"Linha", linha.isEmpty() ? Variant::null() : Variant(linha)}});
    struct Rotulo {
        const char *campo, *texto;
        int largura;
    };
    // The field names must equal the column aliases of the SELECT above. The captions are UTF-8
    // bytes, hence fromUtf8 for the accented ones.
    for (const Rotulo& r : {Rotulo{"Linha", "Linha", 12},
                            {"Agencia", "Agência", 35},
                            {"DataGravacao", "Data emissão", 18},
                            {"Origem", "Origem", 12},
                            {"Destino", "Destino", 12},
                            {"Embarque", "Embarque", 12},
                            {"Desembarque", "Desembarque", 12},
                            {"Valor", "R$ Valor", 18}}) {
        Field& f = q->FieldByName(r.campo);
        f.setDisplayLabel(QString::fromUtf8(r.texto));
        f.setDisplayWidth(r.largura);
    }
    q->FieldByName("Valor").setDisplayFormat(QStringLiteral("#,##0.00"));
    return q;
}
