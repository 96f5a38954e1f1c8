/*
 * Builds and opens the two read-only queries of the RMD screen, leaving nearly all of the work to
 * the database. Each function binds its arguments as named parameters, with dates as yyyy-MM-dd
 * text, and hands the open query to the caller, who owns it. They differ on an empty result: the
 * fares come back as an empty query, while the agencies raise an error.
 */
#include "TarifasAgencia.h"

#include "KyMessages.h"
#include "KyQuery.h"

// The inner table x gathers what a fare needs (kilometres, rate, tariff period); the outer select
// turns it into amounts. A missing TarifaManual row passes 0 to Func_Tarifa. The rate is 0 where
// the granting authority has no ICMS. Seguro is the lowest value among the bands reaching the
// distance: with 1.00 up to 100 km and 2.00 up to 200 km, 150 km gives 2.00. Beyond the last band,
// or when that value is 0, the highest value is used, and 0 when there are no bands.
std::unique_ptr<TKyZReadOnlyQuery> AbrirTarifasAgencia(SqlConnection& Conexao, const QString& Agencia,
                                                       const QDate& DataVenda)
{
    // Each itinerary once from the agency (its additional charges of the outward flag) and once
    // towards it (of the return flag). The state's rate is that of the agency's locality. The
    // boarding fee is the agency's fees in force on the date only, never an older, superseded one.
    // The derived tables are kept whole: merged, the prepared statement run a second time on one
    // connection no longer found the itineraries' columns its subqueries read ("Unknown column").
    return KyOpenQuery(
        Conexao,
        QStringLiteral(
            "SET STATEMENT optimizer_switch = 'derived_merge=off' FOR"
            " SELECT DISTINCT t.Destino, t.TarifaIda, t.TarifaVolta, t.Seguro, t.TaxaEmbarque, t.Adicional FROM ("
            "SELECT Outro.Nome AS Destino,"
            " Func_Tarifa(IFNULL(tm.ValorIda, 0), x.Calculada, x.Aliquota, x.Arredonda, x.TarifaMinima) AS TarifaIda,"
            " Func_Tarifa(IFNULL(tm.ValorVolta, 0), x.Calculada, x.Aliquota, x.Arredonda, x.TarifaMinima) AS "
            "TarifaVolta,"
            " IFNULL(IFNULL(NULLIF((SELECT MIN(s.Valor) FROM SeguroPoderConcedente s"
            " WHERE s.PoderConcedente_Id = x.Poder AND s.Km >= x.KmTotal), 0),"
            " (SELECT MAX(s.Valor) FROM SeguroPoderConcedente s WHERE s.PoderConcedente_Id = x.Poder)), 0) AS Seguro,"
            " Func_TaxaEmbarque(x.Agencia_Id, x.KmTotal, :DataVenda) AS TaxaEmbarque,"
            " (SELECT IFNULL(SUM(a.Valor), 0) FROM AdicionalTarifa a WHERE a.ItinerarioLinha_Id = x.Itinerario"
            " AND a.VigenciaTarifa_Id = x.Vigencia AND IF(x.Ida <> 0, a.Ida, a.Volta) <> 0) AS Adicional"
            " FROM (SELECT e.Itinerario, e.Outro_Id, e.Ida, Agencia.Id AS Agencia_Id, Linha.PoderConcedente_Id AS "
            "Poder,"
            " PrefixoLinha.Id AS Prefixo_Id, VigenciaTarifa.Id AS Vigencia,"
            " IFNULL(VigenciaTarifa.TarifaMinima, 0) AS TarifaMinima, PoderConcedente.Arredonda,"
            " CAST(IF(PoderConcedente.IncideICMS <> 0, IFNULL(UF.ICMSSaida, 0), 0) AS DECIMAL(10,4)) AS Aliquota,"
            " Func_TarifaCalculada(e.Itinerario, PrefixoLinha.VeiculoPoderConcedente_Id, VigenciaTarifa.Id) AS "
            "Calculada,"
            " (SELECT IFNULL(SUM(k.Km), 0) FROM KmPisoTrecho k WHERE k.ItinerarioLinha_Id = e.Itinerario) AS KmTotal"
            " FROM Seccionamento Agencia"
            " JOIN (SELECT Id AS Itinerario, Linha_Id, SeccionamentoInicial_Id AS Agencia_Id,"
            " SeccionamentoFinal_Id AS Outro_Id, 1 AS Ida FROM ItinerarioLinha UNION ALL"
            " SELECT Id, Linha_Id, SeccionamentoFinal_Id, SeccionamentoInicial_Id, 0 FROM ItinerarioLinha) e"
            " ON e.Agencia_Id = Agencia.Id AND e.Outro_Id <> Agencia.Id"
            " JOIN Linha ON Linha.Id = e.Linha_Id"
            " JOIN PoderConcedente ON PoderConcedente.Id = Linha.PoderConcedente_Id"
            " JOIN PrefixoLinha ON PrefixoLinha.Linha_Id = Linha.Id"
            " JOIN VigenciaTarifa ON VigenciaTarifa.Id = Func_VigenciaTarifa(Linha.PoderConcedente_Id, :DataVenda)"
            " LEFT JOIN Localidade ON Localidade.Id = Agencia.Localidade_Id"
            " LEFT JOIN UF ON UF.Id = Localidade.UF_Id"
            " WHERE Agencia.Codigo = :Agencia) x"
            " JOIN Seccionamento Outro ON Outro.Id = x.Outro_Id"
            " LEFT JOIN TarifaManual tm ON tm.ItinerarioLinha_Id = x.Itinerario AND tm.VigenciaTarifa_Id = x.Vigencia"
            " AND tm.PrefixoLinha_Id = x.Prefixo_Id"
            " WHERE x.KmTotal <> 0) t ORDER BY t.TarifaIda, t.Destino"),
        {{"Agencia", Agencia}, {"DataVenda", DataVenda.toString(QStringLiteral("yyyy-MM-dd"))}});
}

// Reads the legacy tickets sold in the period, both end dates included, and reduces them to their
// issuing agencies. The inner joins drop an agency without a locality or state. Empresa is the
// company's code, not its id.
std::unique_ptr<TKyZReadOnlyQuery> AbrirAgenciasComMovimento(SqlConnection& Conexao, const QString& Empresa,
                                                             const QString& UF, const QDate& Inicio, const QDate& Fim)
{
    // DISTINCT is needed because the join yields one row per ticket, and an agency sells many. The
    // ticket type list limits which tickets count as movement.
    auto q = KyOpenQuery(
        Conexao,
        QStringLiteral("SELECT DISTINCT Agencia.Codigo, Agencia.Nome, Localidade.Nome AS Localidade, UF.Sigla AS UF"
                       " FROM RoDaz.MVDQA50 p JOIN Seccionamento Agencia ON Agencia.Codigo = p.CodAgExt"
                       " JOIN Localidade ON Localidade.Id = Agencia.Localidade_Id JOIN UF ON UF.Id = Localidade.UF_Id"
                       " WHERE p.Codigo = :Empresa AND p.Venda BETWEEN :Inicio AND :Fim"
                       " AND p.TipoBilh IN ('01', '02', '03', '07', '11', '12', '13') AND UF.Sigla = :UF"
                       " ORDER BY Agencia.Nome"),
        {{"Empresa", Empresa},
         {"UF", UF},
         {"Inicio", Inicio.toString(QStringLiteral("yyyy-MM-dd"))},
         {"Fim", Fim.toString(QStringLiteral("yyyy-MM-dd"))}});
    // The query is still on its first row here, so being at the end means that it has none. The
    // error leaves before the return, so a caller that gets a query can show it without testing.
    if (q->Eof())
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    // Still on the first row: the test above moves nothing.
    return q;
}
