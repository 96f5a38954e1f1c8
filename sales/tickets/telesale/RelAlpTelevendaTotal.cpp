/*
 * Produces the rows and the two footer sums of the tele-sale totals report. A caller first gives
 * its client dataset the report's columns, then loads it, which runs one parameterised statement
 * and copies the result field by field, and may then total it. Column names tie the steps
 * together: the names in the dataset, the aliases in the SQL and the names read by the totals have
 * to agree. Nothing is kept here between calls; the dataset passed in carries the data.
 */
#include "RelAlpTelevendaTotal.h"

#include "DataSet.h"
#include "KyDBClient.h"
#include "KyQuery.h"

namespace relAlpTelevendaTotal {

// Shared by the six money columns, so the sold side and the issued side read alike: thousands
// grouped, two fixed decimals, and zero shown as 0.00.
const QString SFormatoValor = QStringLiteral("#,##0.00");

// A line's discounts and add-ons, summed (several rows of a kind count together).
const QString SDescontosLinha = QStringLiteral("IFNULL((SELECT SUM(AlpPassagemDesconto.Valor) FROM AlpPassagemDesconto"
                                               " WHERE AlpPassagemDesconto.AlpPassagem_Id = Linha.Id), 0)");
// Like the discount fragment, this is correlated on the alias Linha, so it fits only into a SELECT
// that names AlpPassagem that way. Without IFNULL a line that has no such rows would yield NULL,
// its whole value would become NULL, and the outer SUM would skip it.
const QString SAdicionaisLinha =
    QStringLiteral("IFNULL((SELECT SUM(AlpPassagemAdicional.Valor) FROM AlpPassagemAdicional"
                   " WHERE AlpPassagemAdicional.ALPPassagem_Id = Linha.Id), 0)");

// The inner SELECT computes each tele-sale's values and the outer one uses them by alias, which
// one SELECT could not do in its own column list or WHERE; hence the totals and the returned-sales
// filter sit outside. Subqueries are used for the sums because plain joins would multiply a line's
// discounts, add-ons and tickets by each other.
QString consulta()
{
    // Take one line of quantity 1 with fare 100, insurance 2, boarding fee 3, add-ons 5 and a
    // 'Cheia' discount of 20. An ordinary sale gives 110 - 20 = 90. An elderly one halves only
    // fare less discount: (100 - 20) / 2 + 2 + 3 + 5 = 50, shown as 60 - 10. The 'Cheia' sum is
    // added to ALP_ValorPassagem and taken off again in ALP_Total, so both copies must stay
    // identical. Text in the SQL uses single quotes, because a parenthesis followed by a double
    // quote ends the raw string.
    return QStringLiteral(R"(
    SELECT Televenda.*,
           Televenda.ALP_ValorPassagem - Televenda.ALP_ValorDesconto AS ALP_Total,
           Televenda.CP_ValorPassagem - Televenda.CP_ValorDesconto AS CP_Total
      FROM (SELECT CONCAT(DATE_FORMAT(:DataOperacao_Inicial, '%d/%m/%Y'), ' até ',
                          DATE_FORMAT(:DataOperacao_Final, '%d/%m/%Y')) AS Periodo,
                   Alp.Numero,
                   Alp.DataOperacao AS Alp_DataOperacao,
                   Alp.DataCaixa AS Alp_DataCaixa,
                   CONCAT(Emitente.Codigo, ' - ', Emitente.Nome) AS ALP_AgenciaEmitente_Descricao,
                   Cliente.Nome AS ALP_Cliente_Nome,
                   IFNULL((SELECT SUM(IF(Alp.Idoso = 1, ROUND(Desconto.Valor / 2, 2), ROUND(Desconto.Valor, 2)))
                             FROM AlpPassagem AS Linha
                             JOIN AlpPassagemDesconto AS Desconto ON Desconto.AlpPassagem_Id = Linha.Id
                            WHERE Linha.ALP_Id = Alp.Id
                              AND Desconto.TipoTarifa = 'Cheia'), 0) AS ALP_ValorDesconto,
                   IFNULL((SELECT IF(Alp.Idoso = 1,
                                     ROUND(SUM(((IFNULL(Linha.Tarifa, 0) - )")
           + SDescontosLinha + QStringLiteral(R"() / 2
                                                + IFNULL(Linha.Seguro, 0) + IFNULL(Linha.TaxaEmbarque, 0)
                                                + )")
           + SAdicionaisLinha + QStringLiteral(R"() * Linha.Quantidade), 2),
                                     SUM(Linha.Quantidade * (IFNULL(Linha.Tarifa, 0) + IFNULL(Linha.Seguro, 0)
                                                             + IFNULL(Linha.TaxaEmbarque, 0)
                                                             + )")
           + SAdicionaisLinha + QStringLiteral(R"(
                                                             - )")
           + SDescontosLinha + QStringLiteral(R"()))
                             FROM AlpPassagem AS Linha
                            WHERE Linha.ALP_Id = Alp.Id), 0)
                   + IFNULL((SELECT SUM(IF(Alp.Idoso = 1, ROUND(Desconto.Valor / 2, 2), ROUND(Desconto.Valor, 2)))
                               FROM AlpPassagem AS Linha
                               JOIN AlpPassagemDesconto AS Desconto ON Desconto.AlpPassagem_Id = Linha.Id
                              WHERE Linha.ALP_Id = Alp.Id
                                AND Desconto.TipoTarifa = 'Cheia'), 0) AS ALP_ValorPassagem,
                   CONCAT(CPEmitente.Codigo, ' - ', CPEmitente.Nome) AS CP_AgenciaEmitente_Descricao,
                   AlpContraPartida.DataOperacao AS CP_DataOperacao,
                   AlpContraPartida.DataCaixa AS CP_DataCaixa,
                   IFNULL((SELECT SUM(IFNULL(Bilhete.Tarifa, 0) + IFNULL(Bilhete.Seguro, 0) + IFNULL(Bilhete.TaxaEmb, 0)
                                      + IFNULL(Bilhete.Balsa, 0) + IFNULL(Bilhete.Pedagio, 0) + IFNULL(Bilhete.ExcBag, 0))
                             FROM AlpPassagem AS Linha
                             JOIN AlpPassagemEmitida AS Emitida ON Emitida.AlpPassagem_Id = Linha.Id
                             JOIN RoDaz.MVDQA50 AS Bilhete ON Bilhete.Id = Emitida.MVDQA50_Id
                            WHERE Linha.ALP_Id = Alp.Id
                              AND Bilhete.SitBilh = 'N'), 0) AS CP_ValorPassagem,
                   IFNULL((SELECT SUM(DescontoItem.ValorDesconto)
                             FROM AlpPassagem AS Linha
                             JOIN AlpPassagemEmitida AS Emitida ON Emitida.AlpPassagem_Id = Linha.Id
                             JOIN RoDaz.MVDQA50 AS Bilhete ON Bilhete.Id = Emitida.MVDQA50_Id
                             JOIN RoDaz.DescontoItem ON DescontoItem.Empresa = Bilhete.Codigo
                                                    AND DescontoItem.Modelo = TRIM(Bilhete.Modelo)
                                                    AND DescontoItem.Serie = TRIM(Bilhete.Serie)
                                                    AND DescontoItem.Bilhete = Bilhete.Bilhete
                            WHERE Linha.ALP_Id = Alp.Id
                              AND Bilhete.SitBilh = 'N'), 0) AS CP_ValorDesconto,
                   IF(EXISTS(SELECT 1 FROM AlpDevolucao WHERE AlpDevolucao.ALP_Id = Alp.Id), 'DEVOLVIDA', 'NORMAL')
                       AS Situacao
              FROM Alp
              JOIN Seccionamento AS Emitente ON Emitente.Id = Alp.Seccionamento_Id_AgenciaEmitente
              LEFT JOIN Pessoa AS Cliente ON Cliente.Id = Alp.Pessoa_Id_Cliente
              LEFT JOIN AlpContraPartida ON AlpContraPartida.ALP_Id = Alp.Id
              LEFT JOIN Seccionamento AS CPEmitente ON CPEmitente.Id = AlpContraPartida.Seccionamento_Id_AgenciaEmitente
             WHERE Alp.Confirmada = 1
               AND Alp.Tipo = 'Televenda'
               AND (:Agencia_Codigo = '' OR Emitente.Codigo = :Agencia_Codigo)
               AND Alp.DataOperacao BETWEEN :DataOperacao_Inicial AND :DataOperacao_Final
               AND (:SomenteNormal = 0 OR AlpContraPartida.Id IS NOT NULL)) AS Televenda
     WHERE :MostrarDevolvidas = 1 OR Televenda.Situacao <> 'DEVOLVIDA'
     ORDER BY Televenda.ALP_AgenciaEmitente_Descricao, Televenda.Numero)");
}

} // namespace relAlpTelevendaTotal

// Must run before the load, which fills exactly the fields created here and looks each one up by
// name in the statement. The formats are set last because FieldByName needs the fields to exist.
void PrepararAlpTelevendaTotal(TKyClientDataSet& Resultado)
{
    // clang-format off
    Resultado.Criar({
        {"Periodo", ftString, 30, "Período", 25, coOculto},
        {"Numero", ftInteger, 0, "Número", 10},
        {"Alp_DataOperacao", ftDate, 0, "Data operação", 13},
        {"Alp_DataCaixa", ftDate, 0, "Data caixa", 10},
        {"ALP_AgenciaEmitente_Descricao", ftString, 120, "Agência emitente", 25},
        {"ALP_Cliente_Nome", ftString, 150, "Cliente", 30},
        {"ALP_ValorDesconto", ftCurrency, 0, "Desconto", 10, coOculto},
        {"ALP_ValorPassagem", ftCurrency, 0, "Passagem", 10, coOculto},
        {"ALP_Total", ftCurrency, 0, "Total", 10},
        {"CP_AgenciaEmitente_Descricao", ftString, 120, "CP Agência emitente ", 25},
        {"CP_DataOperacao", ftDate, 0, "CP Data operação", 15},
        {"CP_DataCaixa", ftDate, 0, "CP Data caixa", 10},
        {"CP_ValorPassagem", ftCurrency, 0, "CP Passagem", 10, coOculto},
        {"CP_ValorDesconto", ftCurrency, 0, "CP Desconto", 10, coOculto},
        {"CP_Total", ftCurrency, 0, "CP Total", 10},
        {"Situacao", ftString, 10, "Situação", 10},
    });
    // clang-format on
    for (const char* f :
         {"ALP_ValorDesconto", "ALP_ValorPassagem", "ALP_Total", "CP_ValorPassagem", "CP_ValorDesconto", "CP_Total"})
        Resultado.FieldByName(f).setDisplayFormat(relAlpTelevendaTotal::SFormatoValor);
}

// Rows are appended to whatever Resultado already holds, since nothing here empties it; a reload
// needs a freshly prepared dataset.
int CarregarAlpTelevendaTotal(SqlConnection& Conexao, const TFiltroAlpTelevendaTotal& Filtro,
                              TKyClientDataSet& Resultado)
{
    // BETWEEN includes both ends, so equal dates select that single day. The flags travel as 1 or
    // 0 because the SQL compares them with numbers.
    const auto q = KyOpenQuery(Conexao, relAlpTelevendaTotal::consulta(),
                               {{"DataOperacao_Inicial", Filtro.DataInicial.datePart(), ftDate},
                                {"DataOperacao_Final", Filtro.DataFinal.datePart(), ftDate},
                                {"Agencia_Codigo", Filtro.Agencia_Codigo.trimmed()},
                                {"SomenteNormal", Filtro.SomenteNormal ? 1 : 0},
                                {"MostrarDevolvidas", Filtro.MostrarDevolvidas ? 1 : 0}});
    int linhas = 0;
    // Counting in the loop's step means a row is counted only after its Post; an empty result
    // returns 0.
    for (q->First(); !q->Eof(); q->Next(), ++linhas) {
        Resultado.Append();
        // The destination's fields drive the copy, so a column added to the report needs both a
        // field and an SQL alias of the same name.
        for (int i = 0; i < Resultado.FieldCount(); ++i) {
            Field& f = Resultado.FieldAt(i);
            f.setValue(q->FieldByName(f.FieldName()).Value());
        }
        Resultado.Post();
    }
    // Appending leaves the cursor on the last row; a reader should start at the top.
    Resultado.First();
    return linhas;
}

// Sums by moving the dataset's own cursor, so the caller's current row is lost and the first row
// becomes current. With rows whose ALP_Total is 90 and 50, Emissao becomes 140.
TTotaisAlpTelevenda TotalizarAlpTelevenda(DataSet& Resultado)
{
    TTotaisAlpTelevenda t;
    for (Resultado.First(); !Resultado.Eof(); Resultado.Next()) {
        t.Emissao += Resultado.FieldByName(QStringLiteral("ALP_Total")).AsCurrency();
        t.Passagens += Resultado.FieldByName(QStringLiteral("CP_Total")).AsCurrency();
    }
    Resultado.First();
    return t;
}
