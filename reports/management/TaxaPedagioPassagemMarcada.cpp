/*
 * Builds two per-agency summaries, boarding fees and tolls, along the same path. An inner
 * statement selects the tickets through the shared filter, RestringirPoderConcedente wraps it as
 * Consulta with the aggregates, and a GROUP BY closes the text. The bind set is filled while the
 * text is being composed, so text and values have to come from the same parameters and be opened
 * together. The rows are then copied into the caller's list and the grand total is added up from
 * that list, which keeps it equal to the rows shown.
 */
#include "TaxaPedagioPassagemMarcada.h"

#include "KyQuery.h"
#include "ListaMemoria.h"

namespace {

// Moves the list's own cursor, so the caller's position is lost and the list ends up on its first
// row. An empty list skips the loop and returns the default-constructed Currency.
Currency Somar(TKyClientDataSet& Lista, const char* Campo)
{
    Currency t;
    for (Lista.First(); !Lista.Eof(); Lista.Next())
        t += Lista.FieldByName(Campo).AsCurrency();
    Lista.First();
    return t;
}

} // namespace

// Tickets without a fee are filtered out before grouping, so QtdTotal counts only those that carry
// one: fees of 4.50, 4.50 and 0 at one agency give TaxaEmb 9.00 and QtdTotal 2.
Currency CarregarTaxaEmbarque(SqlConnection& Conexao, const TParametrosPassagemMarcada& P, TKyClientDataSet& Lista)
{
    SqlBinds b;
    // The origin is joined with LEFT JOIN so that a ticket whose origin code has no Seccionamento
    // row still adds its fee to the agency.
    const QString interna =
        QStringLiteral(R"(SELECT P.Id, P.TaxaEmb, P.Viagem, Emitente.Codigo AS AgenciaEmitente_Codigo,
               Emitente.Nome AS AgenciaEmitente_Nome, Origem.Codigo AS OrigemCodigo, Origem.Nome AS OrigemNome, )")
        + LinhaTipoPassagem() + QStringLiteral(" AS Linha_Tipo, ") + PoderConcedentePassagem()
        + QStringLiteral(" AS PoderConcedente_Id ") + JuntasPassagemMarcada(P)
        + QStringLiteral(" LEFT JOIN Seccionamento AS Origem ON Origem.Codigo = P.CodOrig WHERE ")
        + FiltroPassagem(P, b) + QStringLiteral(" AND P.TaxaEmb > 0 AND P.SitBilh = 'N'");
    // One origin and line type of the agency's tickets stand for all of them.
    const QString sql =
        RestringirPoderConcedente(P, interna, b,
                                  QStringLiteral("Consulta.AgenciaEmitente_Codigo, MIN(Consulta.OrigemCodigo) AS"
                                                 " OrigemCodigo, MIN(Consulta.OrigemNome) AS OrigemNome,"
                                                 " MIN(Consulta.AgenciaEmitente_Nome) AS AgenciaEmitente_Nome,"
                                                 " MIN(Consulta.Linha_Tipo) AS Linha_Tipo, SUM(Consulta.TaxaEmb) AS"
                                                 " TaxaEmb, COUNT(*) AS QtdTotal"))
        + QStringLiteral(" GROUP BY Consulta.AgenciaEmitente_Codigo ORDER BY OrigemCodigo, AgenciaEmitente_Codigo");
    auto q = KyOpenQuery(Conexao, sql, b);
    // The field names have to match the aliases of the outer select. Columns with a null title and
    // zero width are hidden, yet they stay in the list for whoever reads its rows.
    ListaDaConsulta(*q,
                    {{"AgenciaEmitente_Codigo", ftString, 10, "Código", 6},
                     {"OrigemCodigo", ftString, 10, nullptr, 0, coOculto},
                     {"OrigemNome", ftString, 100, nullptr, 0, coOculto},
                     {"AgenciaEmitente_Nome", ftString, 100, "Agência Emitente", 35},
                     {"Linha_Tipo", ftString, 15, nullptr, 0, coOculto},
                     {"TaxaEmb", ftCurrency, 0, "Total", 10},
                     {"QtdTotal", ftInteger, 0, "Qtd. Embarques", 18}},
                    Lista);
    return Somar(Lista, "TaxaEmb");
}

Currency CarregarPedagio(SqlConnection& Conexao, const TParametrosPassagemMarcada& P, TKyClientDataSet& Lista)
{
    SqlBinds b;
    // An integrated toll replaces the ticket's own value and also admits a ticket whose Pedagio is
    // zero or null. With Pedagio 3.00 and an integrated 5.00 the ticket counts 5.00, not 8.00;
    // without the integrated row it counts 3.00.
    const QString interna =
        QStringLiteral(R"(SELECT 1 AS Quebra, P.CodAgExt,
               IF(PedagioIntegrado.Id IS NOT NULL, PedagioIntegrado.Valor, IFNULL(P.Pedagio, 0)) AS Pedagio,
               Emitente.Nome AS AgenciaEmitente_Nome, )")
        + LinhaTipoPassagem() + QStringLiteral(" AS Linha_Tipo, ") + PoderConcedentePassagem()
        + QStringLiteral(" AS PoderConcedente_Id ") + JuntasPassagemMarcada(P)
        + QStringLiteral(" LEFT JOIN RoDaz.MVDQA50PedagioIntegrado AS PedagioIntegrado"
                         " ON PedagioIntegrado.MVDQA50_Id = P.Id WHERE ")
        + FiltroPassagem(P, b)
        + QStringLiteral(" AND (P.Pedagio > 0 OR PedagioIntegrado.Id IS NOT NULL) AND P.SitBilh = 'N'");
    // Quebra is 1 on each row, which puts all agencies into a single break. MIN reduces the
    // columns outside the GROUP BY to one value per agency.
    const QString sql =
        RestringirPoderConcedente(P, interna, b,
                                  QStringLiteral("MIN(Consulta.Quebra) AS Quebra, Consulta.CodAgExt,"
                                                 " MIN(Consulta.AgenciaEmitente_Nome) AS AgenciaEmitente_Nome,"
                                                 " MIN(Consulta.Linha_Tipo) AS Linha_Tipo, SUM(Consulta.Pedagio) AS"
                                                 " Pedagio"))
        + QStringLiteral(" GROUP BY Consulta.CodAgExt");
    auto q = KyOpenQuery(Conexao, sql, b);
    ListaDaConsulta(*q,
                    {{"Quebra", ftInteger, 0, nullptr, 0, coOculto},
                     {"CodAgExt", ftString, 10, "Código", 6},
                     {"AgenciaEmitente_Nome", ftString, 100, "Agência Emitente", 35},
                     {"Linha_Tipo", ftString, 15, nullptr, 0, coOculto},
                     {"Pedagio", ftCurrency, 0, "Total", 10}},
                    Lista);
    return Somar(Lista, "Pedagio");
}
