/*
 * Turns a selected statement row into the SQL text and binds of two drill-down queries, one
 * listing its tickets and one summing them by payment method, and sets up the columns that come
 * back. Both builders take the page's conditions from MontarFiltro, add the row's own through
 * MontarFiltroTipo and, after a Yes to the agency question, CondicaoAgenciaLinha. The helpers
 * return text that opens with its own AND or HAVING and push the values into the same SqlBinds, so
 * text and binds must travel together. Version 1 goes through listagemV1 and resumoV1, while
 * version 2 is assembled in the two public functions. No query is run here: the caller executes
 * the result and hands the dataset to ExibirCamposListagem or ExibirCamposResumo.
 */
#include "DemoVendaPas.h"

#include "DataSet.h"
#include "KitDemonstrativo.h"
#include "KyDBUtils.h"
#include "KyQuery.h"

namespace {

// Compares a row label with a literal, ignoring case. The literal is read as UTF-8 because labels
// such as "MULTA DE DEVOLUÇÃO" hold accents; read as Latin-1 they would never match.
bool igual(const QString& a, const char* b)
{
    return a.compare(QString::fromUtf8(b), Qt::CaseInsensitive) == 0;
}

// A list of fixed codes, bound one by one.
QString lista(const char* Prefixo, std::initializer_list<const char*> Codigos, SqlBinds& Binds)
{
    // The codes are plain ASCII such as "N" or "0007", so reading them as Latin-1 loses nothing.
    // They stay text, which keeps the leading zeros that the char columns are compared with.
    QList<Variant> v;
    for (const char* c : Codigos)
        v << Variant(QString::fromLatin1(c));
    // The result goes between parentheses that the caller writes, as in "Passagem.SitBilh IN (" +
    // lista(...) + ")". Prefixo is the stem of the bind names, so two lists in one statement need
    // different prefixes.
    return KyBindList(Prefixo, v, Binds);
}

// Binds one fixed code and returns its placeholder: codigo("FiltroD", "D", Binds) pushes the value
// and gives ":FiltroD". Calling it is a side effect on Binds, so a text that is built and then
// thrown away would leave a bind without a placeholder. Names such as FiltroCobrador or FiltroS
// occur in several places below, but in branches that exclude each other within one call.
QString codigo(const char* Nome, const char* Valor, SqlBinds& Binds)
{
    Binds.emplace_back(Nome, Variant(QString::fromLatin1(Valor)));
    return QStringLiteral(":") + QLatin1String(Nome);
}

// The day as text in the form MySQL reads as a date; the time of day is dropped. It feeds the
// BETWEEN and the insurance function, which work on whole days.
QString dataListagem(TDateTime d)
{
    return d.toQDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// The condition of an international journey: boarding in Venezuela and leaving the bus in Brazil
// or Venezuela. With the two country parameters, Venezuela to Brazil matches, while Brazil to
// Venezuela does not, because the boarding side is tested for Venezuela alone. The statement
// around it must join the aliases UFEmbarque and UFDesembarque. The text is used both as it stands
// and after NOT, so its outer parentheses have to stay.
QString internacional(const TParametrosDemoVenda& P, SqlBinds& Binds)
{
    // One bind serves both places where :PaisVenezuela stands in the text below.
    Binds.emplace_back("PaisVenezuela", Variant(P.CodigoPaisVenezuela));
    Binds.emplace_back("PaisBrasil", Variant(P.CodigoPaisBrasil));
    return QStringLiteral("(UFEmbarque.Pais_Id = :PaisVenezuela AND UFDesembarque.Pais_Id IN (:PaisBrasil, "
                          ":PaisVenezuela))");
}

} // namespace

// Works along two routes. A label with a condition of its own fills propria and returns with that
// alone; any other label, such as an agency row or "PARCEIROS", falls through to the situations
// counted, followed for the listing by the exclusions. SemSituacao drops the situation test
// because the returns part of the summary brings its own. The result is empty or starts with " AND
// ", so it can be appended directly to a WHERE clause that already has a condition.
QString MontarFiltroTipo(const TParametrosDemoVenda& P, const TLinhaSelecionada& L, bool Resumo, bool SemSituacao,
                         SqlBinds& Binds)
{
    const QString& t = L.Tipo;
    // The situations counted, bound the first time a condition takes them.
    QString sCache;
    // Marks that S has already run. S pushes binds as it builds its text, so a second full run
    // would push the same names again; later calls get the stored text instead. It is also lazy: a
    // row like "CANCELADAS" never calls it and so leaves no situation binds that its text does not
    // use.
    bool sFeito = false;
    const auto S = [&]() -> QString {
        // With SemSituacao the cache is still empty here, so the callers see an empty text and
        // nothing is bound.
        if (SemSituacao || sFeito)
            return sCache;
        sFeito = true;
        // Version 1 has no issued vouchers among the situations counted.
        const bool v2 = P.Versao == TVersaoDemoVenda::V2;
        // The list depends on version and returns option: version 2 with returns counts N, E and
        // D, without them N and E; version 1 counts N and D, or N alone.
        sCache = QStringLiteral("Passagem.SitBilh IN (")
                 + (P.ConsiderarDevolucoes
                        ? (v2 ? lista("FiltroSit", {"N", "E", "D"}, Binds) : lista("FiltroSit", {"N", "D"}, Binds))
                        : (v2 ? lista("FiltroSit", {"N", "E"}, Binds) : lista("FiltroSit", {"N"}, Binds)))
                 + QLatin1Char(')');
        // The insurance row is not a category on top of the situations but replaces them: type 27,
        // and either the function answers 'N' for the period or the ticket's own situation is
        // among those counted. The old sCache is read into the new text before the assignment
        // overwrites it. The parentheses around the OR are essential, since AND binds tighter and
        // tickets of other types would otherwise come in through the second half.
        if (igual(t, "SEGURO FACULTATIVO")) {
            // The dates get names of their own here, so this condition works in either version's
            // statement, whether or not that statement binds :DataVendaInicial and :DataVendaFinal
            // for its columns.
            Binds.emplace_back("FiltroSeguroInicial", Variant(dataListagem(P.DataInicial)));
            Binds.emplace_back("FiltroSeguroFinal", Variant(dataListagem(P.DataFinal)));
            sCache = QStringLiteral("Passagem.TipoBilh = ") + codigo("FiltroSeguro", "27", Binds)
                     + QStringLiteral(" AND (qbx.Func_ConsSeguroViagemSituacao(Passagem.Id, :FiltroSeguroInicial, "
                                      ":FiltroSeguroFinal) = ")
                     +
                     // The function's text and a bound one meet in the tables' collation.
                     codigo("FiltroSeguroN", "N", Binds) + QStringLiteral(" COLLATE utf8mb4_unicode_ci OR ") + sCache
                     + QLatin1Char(')');
        }
        return sCache;
    };
    // Puts the situations counted in front of a condition, or leaves the condition alone when S is
    // empty. The argument has pushed its own binds before S pushes its own; that order is harmless
    // because the placeholders are found by name.
    const auto comS = [&S](const QString& c) {
        const QString s = S();
        return s.isEmpty() ? c : s + QStringLiteral(" AND ") + c;
    };
    // Stays empty when no label below matches, which sends the row to the general route. Labels
    // that name a situation themselves (cancelled, replaced, issued, not issued) are built without
    // comS: "SitBilh IN ('N', 'E') AND SitBilh = 'C'" would select nothing. The extra tests on
    // SemSituacao, Resumo and Versao take a label off this route, so that it is then selected by
    // the situations counted instead.
    QString propria;
    // For the label "COBRADOR" in version 2 with returns considered, the finished text reads:
    // situation in N, E, D AND Passagem.CodOAg = :FiltroCobrador, with the code 0007 as the bound
    // value.
    if (igual(t, "MULTA DE DEVOLUÇÃO"))
        propria = comS(QStringLiteral("Passagem.SitBilh = ") + codigo("FiltroD", "D", Binds));
    else if (igual(t, "COBRADOR"))
        propria = comS(QStringLiteral("Passagem.CodOAg = ") + codigo("FiltroCobrador", "0007", Binds));
    else if (igual(t, "ECF"))
        propria = comS(QStringLiteral("Passagem.CodOAg = ") + codigo("FiltroECF", "0030", Binds));
    else if (igual(t, "REQUISITADA"))
        propria = comS(QStringLiteral("Passagem.TipoBilh = ") + codigo("FiltroRequisitada", "02", Binds));
    else if (igual(t, "ALP"))
        propria = comS(QStringLiteral("Passagem.TipoBilh IN (") + lista("FiltroAlp", {"03", "12", "15"}, Binds)
                       + QLatin1Char(')'));
    else if (igual(t, "CANCELADAS") && !SemSituacao)
        propria = QStringLiteral("Passagem.SitBilh = ") + codigo("FiltroC", "C", Binds);
    else if (igual(t, "PASSAGEM SUBSTITUIDAS") && !SemSituacao)
        propria = QStringLiteral("Passagem.SitBilh = ") + codigo("FiltroS", "S", Binds)
                  + QStringLiteral(" AND TRIM(Passagem.Modelo) <> ") + codigo("FiltroVoucher", "VOUCHER", Binds);
    else if (igual(t, "VOUCHER SUBSTITUIDOS") && !Resumo)
        propria = QStringLiteral("Passagem.SitBilh = ") + codigo("FiltroS", "S", Binds)
                  + QStringLiteral(" AND TRIM(Passagem.Modelo) = ") + codigo("FiltroVoucher", "VOUCHER", Binds);
    // Version 1 lists the sold tickets behind its voucher rows.
    else if (igual(t, "VOUCHER EMITIDOS") && !Resumo && P.Versao == TVersaoDemoVenda::V2)
        propria = QStringLiteral("Passagem.SitBilh = ") + codigo("FiltroE", "E", Binds)
                  + QStringLiteral(" AND TRIM(Passagem.Modelo) = ") + codigo("FiltroVoucher", "VOUCHER", Binds);
    else if (igual(t, "VOUCHER NÃO EMITIDOS") && !Resumo && P.Versao == TVersaoDemoVenda::V2)
        propria = QStringLiteral("Passagem.SitBilh = ") + codigo("FiltroN", "N", Binds)
                  + QStringLiteral(" AND TRIM(Passagem.Modelo) = ") + codigo("FiltroVoucher", "VOUCHER", Binds);
    else if (igual(t, "INTERNACIONAL"))
        propria = comS(internacional(P, Binds));
    // A row with its own condition leaves here, before the exclusions. It has to: the "COBRADOR"
    // row, for instance, would otherwise ask for CodOAg = 0007 and CodOAg <> 0007 at once whenever
    // TotalizarCobrador is on. Leaving also keeps FiltroCobrador, FiltroECF, FiltroRequisitada and
    // FiltroAlp from being bound twice in one call.
    if (!propria.isEmpty())
        return QStringLiteral(" AND ") + propria;

    const QString s = S();
    QString r = s.isEmpty() ? QString() : QStringLiteral(" AND ") + s;
    // With Resumo the general route ends with the situations alone, so the tickets of the
    // categories totalled apart stay in. Version 1's summary passes false and therefore gets the
    // exclusions like the listing.
    if (Resumo)
        return r;
    // What the statement totals in a row of its own must not show up again behind the agency or
    // day rows. With both options on, one NOT IN covers 0007 and 0030; with only one on, a single
    // comparison does, and with neither nothing is added.
    if (P.TotalizarCobrador && P.TotalizarECF)
        r += QStringLiteral(" AND Passagem.CodOAg NOT IN (") + lista("FiltroOAg", {"0007", "0030"}, Binds)
             + QLatin1Char(')');
    else if (P.TotalizarCobrador)
        r += QStringLiteral(" AND Passagem.CodOAg <> ") + codigo("FiltroCobrador", "0007", Binds);
    else if (P.TotalizarECF)
        r += QStringLiteral(" AND Passagem.CodOAg <> ") + codigo("FiltroECF", "0030", Binds);
    // The same choice for the ticket types: 02 is the requisition, 03, 12 and 15 are the ALP
    // types. With both options on, the four codes go into one list under a prefix of its own, and
    // with one option on, only that option's codes are left out.
    if (P.TotalizarRequisitada && P.TotalizarALPs)
        r += QStringLiteral(" AND Passagem.TipoBilh NOT IN (") + lista("FiltroTipos", {"02", "03", "12", "15"}, Binds)
             + QLatin1Char(')');
    else if (P.TotalizarRequisitada)
        r += QStringLiteral(" AND Passagem.TipoBilh <> ") + codigo("FiltroRequisitada", "02", Binds);
    else if (P.TotalizarALPs)
        r += QStringLiteral(" AND Passagem.TipoBilh NOT IN (") + lista("FiltroAlp", {"03", "12", "15"}, Binds)
             + QLatin1Char(')');
    // International journeys are taken out by negating the very condition that selects the row
    // "INTERNACIONAL", so a ticket whose countries are known falls on exactly one side. A change
    // to internacional() moves both sides together. The situation text reappears here with the
    // placeholders already bound by S, which is why S is not run again.
    if (P.TotalizarInternacional)
        r += (s.isEmpty() ? QString() : QStringLiteral(" AND ") + s) + QStringLiteral(" AND NOT ")
             + internacional(P, Binds);
    return r;
}

// The agency question makes sense only where the label starts with an agency code: a break per
// agency, not per day, and a row in section 0. "VOUCHER NÃO EMITIDOS" is ruled out by name because
// section 0 alone would let it through, and its first four characters are no agency.
bool PerguntarAgencia(const TParametrosDemoVenda& P, const TLinhaSelecionada& L)
{
    return !P.PorDia && L.Quebra == 0 && !igual(L.Tipo, "VOUCHER NÃO EMITIDOS");
}

// Takes the agency from the row's label: a label that starts with 0012 binds "0012". A label
// shorter than four characters would be taken whole. The caller must have asked PerguntarAgencia
// first, since any other label would yield four letters that are no code.
QString CondicaoAgenciaLinha(const TLinhaSelecionada& L, SqlBinds& Binds)
{
    // The code as text: an agency "0012" is not "12", and a code may hold a letter.
    Binds.emplace_back("AgenciaLinha", Variant(L.Tipo.left(4)));
    // Seccionamento is joined on the issuing-agency expression, not on Passagem.CodAgExt, so the
    // tickets that expression moves to another agency are found under the agency they are counted
    // in.
    return QStringLiteral(" AND Seccionamento.Codigo = :AgenciaLinha");
}

// The three flags are computed in the select list, and a WHERE clause cannot see select aliases;
// MySQL's HAVING can. This has two consequences for callers: the select must offer the columns
// VendaParceiros, PagtoLink_Aprovado and VendaAplicativo under exactly these names, and the text
// must follow the last WHERE condition and any GROUP BY.
QString MontarFiltroHaving(const QString& Tipo)
{
    if (igual(Tipo, "PARCEIROS"))
        return QStringLiteral(" HAVING VendaParceiros = 1");
    if (igual(Tipo, "PAGAMENTO POR LINK"))
        return QStringLiteral(" HAVING PagtoLink_Aprovado = 1");
    if (igual(Tipo, "APLICATIVO"))
        return QStringLiteral(" HAVING VendaAplicativo = 1");
    return {};
}

namespace {

// Builds "code - name" for a joined section, given its alias; the one argument fills both places
// of %1. CONCAT gives NULL as soon as one part is NULL, so both parts have a default: a ticket
// whose left-joined section is not found shows " - ?" and not an empty cell.
QString nomeSecao(const char* a)
{
    return QStringLiteral("CONCAT(IFNULL(%1.Codigo, ''), ' - ', IFNULL(%1.Nome, '?'))").arg(QLatin1String(a));
}

// The class of the journey, tested from narrow to wide. The same state and the same locality give
// Municipal, the same state with two localities Estadual, and two states Federal. The order
// matters, because a municipal journey also satisfies the second test.
const char* const SClasse =
    "CASE WHEN UFEmbarque.Id = UFDesembarque.Id AND LocalidadeEmbarque.Id = LocalidadeDesembarque.Id THEN "
    "'Municipal' WHEN UFEmbarque.Id = UFDesembarque.Id THEN 'Estadual' ELSE 'Federal' END";

// The agency a ticket is counted under. A ticket of type 15 with CodAgExt 9993 belongs to the
// agency in Passagem.Agencia; for the others CodAgExt stands. Joins, sorting and the agency
// condition rest on this one expression, so the listing and the summary must use the same text or
// their agencies drift apart.
const char* const SEmitente =
    "IF(Passagem.CodAgExt = '9993' AND Passagem.TipoBilh = '15', Passagem.Agencia, Passagem.CodAgExt)";

// The sections, localities, states and countries of the ticket, and the agency's CEEM, as both
// versions' listings join them.
QString secoesListagem()
{
    // Inner and left joins are chosen on purpose. A ticket needs its issuing agency, boarding and
    // landing sections with their localities and states, and drops out without them; origin,
    // destination, line and CEEM are only shown, so a missing one leaves the ticket in. Boarding
    // falls back on the origin and landing on the destination when the ticket names none. The text
    // ends with a space because more joins follow it directly.
    return QStringLiteral("JOIN qbx.Seccionamento ON Seccionamento.Codigo = ") + QLatin1String(SEmitente)
           + QStringLiteral(
               " JOIN qbx.Localidade ON Localidade.Id = Seccionamento.Localidade_Id "
               "JOIN qbx.UF ON UF.Id = Localidade.UF_Id "
               "JOIN qbx.Seccionamento AS SeccEmbarque ON SeccEmbarque.Codigo = IFNULL(Passagem.CodEmb, "
               "Passagem.CodOrig) "
               "JOIN qbx.Localidade AS LocalidadeEmbarque ON LocalidadeEmbarque.Id = SeccEmbarque.Localidade_Id "
               "JOIN qbx.UF AS UFEmbarque ON UFEmbarque.Id = LocalidadeEmbarque.UF_Id "
               "JOIN qbx.Pais AS PaisEmbarque ON PaisEmbarque.Id = UFEmbarque.Pais_Id "
               "JOIN qbx.Seccionamento AS SeccDesembarque ON SeccDesembarque.Codigo = IFNULL(Passagem.Desemb, "
               "Passagem.CodDes) "
               "JOIN qbx.Localidade AS LocalidadeDesembarque ON LocalidadeDesembarque.Id = "
               "SeccDesembarque.Localidade_Id "
               "JOIN qbx.UF AS UFDesembarque ON UFDesembarque.Id = LocalidadeDesembarque.UF_Id "
               "JOIN qbx.Pais AS PaisDesembarque ON PaisDesembarque.Id = UFDesembarque.Pais_Id "
               "LEFT JOIN qbx.Seccionamento AS SeccOrigem ON SeccOrigem.Codigo = Passagem.CodOrig "
               "LEFT JOIN qbx.Seccionamento AS SeccDestino ON SeccDestino.Codigo = Passagem.CodDes "
               "LEFT JOIN qbx.Linha ON Linha.Codigo = Passagem.CodLin "
               "LEFT JOIN qbx.PoloSeccionamento ON PoloSeccionamento.Seccionamento_Id = Seccionamento.Id "
               "LEFT JOIN qbx.Polo ON Polo.Id = PoloSeccionamento.Polo_Id "
               "LEFT JOIN qbx.CEEM ON CEEM.Id = Polo.CEEM_Id ");
}

// EXISTS yields 1 or 0, never NULL and never a second row, which is what the HAVING test on
// VendaParceiros and the MAX in the summary count on. A join to the ALP tables in its place could
// repeat the ticket.
const char* const SParceiros = "EXISTS(SELECT 1 FROM qbx.AlpPassagemEmitida JOIN qbx.AlpPassagem ON AlpPassagem.Id = "
                               "AlpPassagemEmitida.AlpPassagem_Id JOIN qbx.Alp ON Alp.Id = AlpPassagem.ALP_Id WHERE "
                               "AlpPassagemEmitida.MVDQA50_Id = Passagem.Id AND Alp.Emissor = 'Parceiros')";

// Decided in three steps: a sale of the systems QBX or marketplace is no app sale; otherwise an
// emitter type 'Aplicativo' on the sale settles it; otherwise the voucher behind the ticket is
// asked. A NULL Venda.Sistema does not satisfy the IN and simply moves on to the next step. The
// alias Venda must be joined wherever this is used.
const char* const SAplicativo =
    "CASE WHEN Venda.Sistema IN ('QBX', 'marketplace') THEN 0 WHEN EXISTS(SELECT 1 FROM "
    "qbx.VendaEmissorTipo WHERE VendaEmissorTipo.Venda_Id = Venda.Id AND VendaEmissorTipo.Tipo = "
    "'Aplicativo') THEN 1 ELSE EXISTS(SELECT 1 FROM qbx.AlpPassagemEmitida JOIN qbx.AlpPassagem ON "
    "AlpPassagem.Id = AlpPassagemEmitida.AlpPassagem_Id JOIN qbx.Alp ON Alp.Id = AlpPassagem.ALP_Id JOIN "
    "qbx.ALPEmissorTipo ON ALPEmissorTipo.ALP_Id = Alp.Id AND ALPEmissorTipo.Tipo = 'Aplicativo' WHERE "
    "AlpPassagemEmitida.MVDQA50_Id = Passagem.Id AND Alp.Tipo = 'Internet' AND Alp.Emissor = 'Dorvale') END";

// Version 1's listing: the sale through its four item tables, paid as its settlement plan and
// card settlements tell, without refunds, agents and surcharges.
QString listagemV1(const TParametrosDemoVenda& P, const TLinhaSelecionada& L, bool SoAgencia, SqlBinds& Binds)
{
    // Three nested selects, because a select list cannot use its own aliases. Consulta gives the
    // ticket and its values, Consulta3 adds ValorTotal and what the sale was paid, and Consulta2
    // derives the share. The paid amount comes from subselects, so the settlement rows joined
    // further out cannot multiply it. A ticket keeps its ValorTotal if nothing was paid or its
    // sale has one item; otherwise the share is rounded to three decimals first: 33.33 of 100.00
    // gives 0.333 and a Total of 33.30.
    QString sql =
        QStringLiteral(
            "SELECT Consulta2.* FROM ( "
            "SELECT Consulta3.*, IF(Consulta3.ValorPago IS NULL OR Consulta3.QtdVendaItem <= 1, Consulta3.ValorTotal, "
            "ROUND(ROUND(Consulta3.ValorTotal / Consulta3.ValorPago, 3) * Consulta3.ValorPago, 2)) AS Total FROM ( "
            "SELECT Consulta.*, Consulta.TotalTarifa - Consulta.Descontos AS ValorTotal, "
            "IFNULL((SELECT SUM(pa.ValorPago) FROM qbx.VendaPlanoAcerto AS vpa JOIN qbx.PlanoAcerto AS pa ON pa.Id = "
            "vpa.PlanoAcerto_Id WHERE vpa.Venda_Id = Consulta.Venda_Id), (SELECT SUM(vp.Valor) FROM qbx.VendaPagamento "
            "AS vp WHERE vp.Venda_Id = Consulta.Venda_Id)) AS ValorPago, "
            "GROUP_CONCAT(IF(AcertoTEF.QtdParcela IS NULL, 'Dinheiro', GrupoTEF.Descricao) ORDER BY AcertoTEF.Id "
            "SEPARATOR ' / ') AS FormaPagamento, "
            "qbx.Func_QtdItensVenda(Consulta.Venda_Id) AS QtdVendaItem FROM ( SELECT "
            "CEEM.Descricao AS CEEM_Descricao, ")
        + nomeSecao("Seccionamento")
        + QStringLiteral(
            " AS Agencia, CASE WHEN Venda.Sistema = 'QBX' THEN 'QBX' WHEN Venda.Sistema = 'marketplace' THEN "
            "'Marketplace' ELSE COALESCE((SELECT VendaEmissorTipo.Tipo FROM qbx.VendaEmissorTipo WHERE "
            "VendaEmissorTipo.Venda_Id = Venda.Id ORDER BY VendaEmissorTipo.Id LIMIT 1), (SELECT IFNULL((SELECT "
            "ALPEmissorTipo.Tipo FROM qbx.ALPEmissorTipo WHERE ALPEmissorTipo.ALP_Id = a.Id ORDER BY "
            "ALPEmissorTipo.Id LIMIT 1), 'Desktop') FROM qbx.AlpPassagemEmitida AS ape JOIN qbx.AlpPassagem AS ap "
            "ON ap.Id = ape.AlpPassagem_Id JOIN qbx.Alp AS a ON a.Id = ap.ALP_Id WHERE ape.MVDQA50_Id = Passagem.Id "
            "AND a.Tipo = 'Internet' AND a.Emissor = 'Dorvale' LIMIT 1), 'Desktop') END AS VendaOrigem, "
            "Passagem.Id AS Passagem_Id, Passagem.Codigo AS Empresa_Codigo, TRIM(Passagem.Modelo) AS "
            "Modelo_Codigo, TRIM(Passagem.Serie) AS Serie_Codigo, Passagem.Bilhete, Passagem.CodLin AS "
            "Linha_Codigo, ")
        + nomeSecao("SeccOrigem") + QStringLiteral(" AS Origem, ") + nomeSecao("SeccDestino")
        + QStringLiteral(" AS Destino, ") + nomeSecao("SeccEmbarque") + QStringLiteral(" AS Embarque, ")
        + nomeSecao("SeccDesembarque") + QStringLiteral(" AS Desembarque, ") + QLatin1String(SClasse)
        + QStringLiteral(
            " AS Linha_Tipo, IF((Linha.Sentido = 'Norte' AND Passagem.Sentido = '1') OR (Linha.Sentido = 'Sul' AND "
            "Passagem.Sentido = '2'), 'Norte', 'Sul') AS Viagem_Sentido, IF(Passagem.Sentido = '1', 'Ida', "
            "'Volta') AS Horario_Sentido, CONCAT(PaisEmbarque.Sigla, ' x ', PaisDesembarque.Sigla) AS SentidoPais, "
            "Passagem.Venda AS DataVenda, Passagem.Viagem AS DataViagem, Passagem.Poltrona, Passagem.TipoBilh AS "
            "TipoBilhete, CASE Passagem.SitBilh WHEN 'N' THEN 'Normal' WHEN 'C' THEN 'Cancelada' WHEN 'D' THEN "
            "'Devolvida' WHEN 'S' THEN 'Substituída' ELSE Passagem.SitBilh END AS Situacao, Passagem.NomePass AS "
            "Passageiro_Nome, Passagem.Fone AS Passageiro_Telefone, Passagem.NumDoc AS Passageiro_NumDoc, "
            "Passagem.OrgExp AS Passageiro_OrgExp, IFNULL(Passagem.Tarifa, 0) AS Tarifa, IFNULL(Passagem.Seguro, "
            "0) AS Seguro, IF(:Pedagio = 1, IFNULL(Passagem.Pedagio, 0), 0) AS Pedagio, IFNULL(Passagem.Balsa, 0) "
            "AS Balsa, IF(:TaxaEmb = 1, IFNULL(Passagem.TaxaEmb, 0), 0) AS TaxaEmb, "
            "IFNULL((SELECT SUM(IFNULL(DescontoItem.ValorDesconto, 0)) FROM RoDaz.DescontoItem WHERE "
            "DescontoItem.Empresa = Passagem.Codigo AND DescontoItem.Modelo = TRIM(Passagem.Modelo) AND "
            "DescontoItem.Serie = TRIM(Passagem.Serie) AND DescontoItem.Bilhete = Passagem.Bilhete), 0) AS "
            "Descontos, UFEmbarque.Pais_Id AS UFEmbarquePais_Id, UFDesembarque.Pais_Id AS UFDesembarquePais_Id, ")
        + QLatin1String(SEmitente)
        + QStringLiteral(
            " AS CodAgExt, Passagem.SitBilh, IFNULL(Passagem.Tarifa, 0) + IFNULL(Passagem.Seguro, 0) + IF(:Pedagio = "
            "1, IFNULL(Passagem.Pedagio, 0), 0) + IFNULL(Passagem.Balsa, 0) + IF(:TaxaEmb = 1, "
            "IFNULL(Passagem.TaxaEmb, 0), 0) AS TotalTarifa, Venda.Id AS Venda_Id, ")
        + QLatin1String(SParceiros) + QStringLiteral(" AS VendaParceiros, 0 AS PagtoLink_Aprovado, ")
        + QLatin1String(SAplicativo)
        + QStringLiteral(" AS VendaAplicativo FROM RoDaz.MVDQA50 AS Passagem FORCE INDEX (Venda) ") + secoesListagem()
        + QStringLiteral("LEFT JOIN qbx.VendaItemBPe ON VendaItemBPe.MVDQA50_Id = Passagem.Id "
                         "LEFT JOIN qbx.VendaItemECF ON VendaItemECF.MVDQA50_Id = Passagem.Id "
                         "LEFT JOIN qbx.VendaItem ON VendaItem.MVDQA50_Id = Passagem.Id "
                         "LEFT JOIN qbx.VendaItemTerceiro ON VendaItemTerceiro.MVDQA50_Id = Passagem.Id "
                         "LEFT JOIN qbx.Venda ON Venda.Id = COALESCE(VendaItemBPe.Venda_Id, VendaItemECF.Venda_Id, "
                         "VendaItem.Venda_Id, VendaItemTerceiro.Venda_Id) ")
        + CondicoesPassagemV1();
    // The WHERE clause is already open from CondicoesPassagemV1, so the page's conditions, the
    // row's and the agency's can each add their AND. All of them act inside Consulta, where the
    // aliases Passagem, Seccionamento and UFEmbarque still exist; further out only the selected
    // columns are visible.
    sql += MontarFiltro(P, Binds);
    sql += MontarFiltroTipo(P, L, false, false, Binds);
    if (SoAgencia)
        sql += CondicaoAgenciaLinha(L, Binds);
    // After every condition: the Part's place, between them, is no valid SQL.
    sql += MontarFiltroHaving(L.Tipo);
    // Closes the inner select and adds the settlements. A sale may have several card settlements
    // and so several rows per ticket; GROUP BY Passagem_Id folds them back into one, with their
    // names joined by " / " in FormaPagamento. The joins are left joins so that a ticket without a
    // sale or settlement is still listed; its missing QtdParcela is shown as 'Dinheiro'.
    sql += QStringLiteral(" ) AS Consulta "
                          "LEFT JOIN qbx.Venda ON Venda.Id = Consulta.Venda_Id "
                          "LEFT JOIN qbx.VendaPlanoAcerto ON VendaPlanoAcerto.Venda_Id = Venda.Id "
                          "LEFT JOIN qbx.PlanoAcerto ON PlanoAcerto.Id = VendaPlanoAcerto.PlanoAcerto_Id "
                          "LEFT JOIN qbx.PlanoPagto ON PlanoPagto.Id = PlanoAcerto.PlanoPagto_Id "
                          "LEFT JOIN qbx.TipoDocumento ON TipoDocumento.Id = PlanoPagto.TipoDocumento_Id "
                          "LEFT JOIN qbx.PlanoAcertoTef ON PlanoAcertoTef.PlanoAcerto_Id = PlanoAcerto.Id "
                          "LEFT JOIN qbx.AcertoTEF ON AcertoTEF.Id = PlanoAcertoTef.AcertoTEF_Id "
                          "LEFT JOIN qbx.GrupoTEF ON GrupoTEF.Id = AcertoTEF.GrupoTEF_Id "
                          "GROUP BY Consulta.Passagem_Id "
                          ") AS Consulta3 ) AS Consulta2 "
                          "ORDER BY Consulta2.CodAgExt, Consulta2.SitBilh");
    return sql;
}

} // namespace

// Builds the listing for either version and returns text and binds together. The two versions name
// some columns differently (Empresa_Codigo against EmpresaAgencia_Codigo and
// EmpresaTransp_Codigo), and ExibirCamposListagem depends on these names, so renaming an alias
// here also means changing it there.
TConsultaDemoVenda ConsultaListagemDemoVenda(const TParametrosDemoVenda& P, const TLinhaSelecionada& L, bool SoAgencia)
{
    TConsultaDemoVenda r;
    // The same expression as SEmitente, used for the join, for the column CodAgExt and through it
    // for the sort order. The two texts have to be changed together.
    const QString emitente = QStringLiteral(
        "IF(Passagem.CodAgExt = '9993' AND Passagem.TipoBilh = '15', Passagem.Agencia, Passagem.CodAgExt)");
    const QString classe = QString::fromLatin1(SClasse);
    const bool v2 = P.Versao == TVersaoDemoVenda::V2;
    QString sql;
    // Version 1 comes back complete but for the two option binds. Version 2 only gets the opening
    // of its outer selects here, which breaks off after "( SELECT "; the next block must continue
    // it and close the brackets.
    if (!v2)
        sql = listagemV1(P, L, SoAgencia, r.Binds);
    else
        sql = QStringLiteral("SELECT Consulta2.*, IFNULL((SELECT SUM(VendaPagamentoAcrescimo.Valor) FROM "
                             "qbx.VendaPagamentoAcrescimo WHERE VendaPagamentoAcrescimo.Passagem_Id = "
                             "Consulta2.Passagem_Id), 0) AS ValorAcrescimo FROM ( "
                             "SELECT Consulta3.*, IF(Consulta3.ValorPago IS NULL OR Consulta3.QtdVendaItem <= 1, "
                             "Consulta3.ValorTotal, ROUND(ROUND(Consulta3.ValorTotal / Consulta3.ValorPago, 3) * "
                             "Consulta3.ValorPago, 2)) AS Total FROM ( "
                             "SELECT Consulta.*, Consulta.TotalTarifa - Consulta.Descontos - Consulta.ValorDev AS "
                             "ValorTotal, SUM(VendaPagamento.Valor) AS ValorPago, GROUP_CONCAT(VendaPagamento.Tipo "
                             "ORDER BY VendaPagamento.Id SEPARATOR ' / ') AS FormaPagamento, "
                             "qbx.Func_QtdItensVenda(Consulta.Venda_Id) AS QtdVendaItem FROM ( SELECT ");
    // One row per ticket. With Tarifa 100, IntermediacaoValor 5, service fee 2, Seguro 3, a toll
    // of 4 not considered, no Balsa and TaxaEmb 6, TotalTarifa is 116; Descontos 10 and no refund
    // leave a ValorTotal of 106. The options act inside the sums, so an excluded fee counts as 0
    // in its own column and in the total alike.
    if (v2) {
        // Type 27 takes SitBilh from the insurance function for the period, while the label in
        // Situacao reads the ticket's stored code. In the joins, a link payment is judged by its
        // newest situation, found by the highest Id: a sale without such a payment has NULL there
        // and stays, one whose newest situation is neither 'Confirmado' nor 'Aprovado' goes.
        // Tickets linked with Tipo 3 to a returned or replaced main ticket are left out, except
        // type 27.
        sql +=
            QStringLiteral("CEEM.Descricao AS CEEM_Descricao, ") + nomeSecao("Seccionamento")
            + QStringLiteral(
                " AS Agencia, "
                "CONCAT(IFNULL(Passagem.Operador, ''), ' - ', IFNULL(AgenteEmitente.Nome, IFNULL((SELECT "
                "UPPER(p.Nome) FROM qbx.Usuarios AS u JOIN qbx.Pessoa AS p ON p.Id = u.Pessoa_Id_Funcionario "
                "WHERE u.CodigoParceiro = Passagem.Operador ORDER BY u.IdUser LIMIT 1), ''))) AS "
                "AgenteEmitente_Descricao, "
                "IF(IFNULL(Venda.Sistema, '') = '', COALESCE((SELECT VendaEmissorTipo.Tipo FROM "
                "qbx.VendaEmissorTipo WHERE VendaEmissorTipo.Venda_Id = Venda.Id ORDER BY VendaEmissorTipo.Id "
                "LIMIT 1), (SELECT IFNULL((SELECT ALPEmissorTipo.Tipo FROM qbx.ALPEmissorTipo WHERE "
                "ALPEmissorTipo.ALP_Id = a.Id ORDER BY ALPEmissorTipo.Id LIMIT 1), 'Desktop') FROM "
                "qbx.AlpPassagemEmitida AS ape JOIN qbx.AlpPassagem AS ap ON ap.Id = ape.AlpPassagem_Id "
                "JOIN qbx.Alp AS a ON a.Id = ap.ALP_Id WHERE ape.MVDQA50_Id = Passagem.Id AND a.Tipo = "
                "'Internet' AND a.Emissor = 'Dorvale' LIMIT 1), 'Desktop'), UPPER(Venda.Sistema)) AS "
                "VendaOrigem, "
                "Passagem.Id AS Passagem_Id, Passagem.Codigo AS EmpresaAgencia_Codigo, Passagem.Empresa AS "
                "EmpresaTransp_Codigo, TRIM(Passagem.Modelo) AS Modelo_Codigo, TRIM(Passagem.Serie) AS "
                "Serie_Codigo, Passagem.Bilhete, Passagem.CodLin AS Linha_Codigo, ")
            + nomeSecao("SeccOrigem") + QStringLiteral(" AS Origem, ") + nomeSecao("SeccDestino")
            + QStringLiteral(" AS Destino, ") + nomeSecao("SeccEmbarque") + QStringLiteral(" AS Embarque, ")
            + nomeSecao("SeccDesembarque") + QStringLiteral(" AS Desembarque, ") + classe
            + QStringLiteral(
                " AS Linha_Tipo, IF((Linha.Sentido = 'Norte' AND Passagem.Sentido = '1') OR (Linha.Sentido = 'Sul' AND "
                "Passagem.Sentido = '2'), 'Norte', 'Sul') AS Viagem_Sentido, IF(Passagem.Sentido = '1', 'Ida', "
                "'Volta') AS Horario_Sentido, CONCAT(PaisEmbarque.Sigla, ' x ', PaisDesembarque.Sigla) AS SentidoPais, "
                "Passagem.Venda AS DataVenda, Passagem.Viagem AS DataViagem, Passagem.Poltrona, "
                "CONCAT(Passagem.TipoBilh, ' - ', IFNULL(TipoBilhete.Descricao, '')) AS TipoBilhete, "
                "IF(Passagem.TipoBilh = '27', qbx.Func_ConsSeguroViagemSituacao(Passagem.Id, "
                ":DataVendaInicial, :DataVendaFinal), Passagem.SitBilh) AS PassagemSituacao, "
                "IF(Passagem.TipoBilh = '27', qbx.Func_ConsSeguroViagemSituacao(Passagem.Id, :DataVendaInicial, "
                ":DataVendaFinal), Passagem.SitBilh) AS SitBilh, "
                "CASE Passagem.SitBilh WHEN 'N' THEN 'Normal' WHEN 'C' THEN 'Cancelada' WHEN 'D' THEN 'Devolvida' "
                "WHEN 'S' THEN 'Substituída' WHEN 'E' THEN 'Emitida' ELSE Passagem.SitBilh END AS Situacao, "
                "UPPER(Passagem.NomePass) AS Passageiro_Nome, Passagem.Fone AS Passageiro_Telefone, Passagem.NumDoc "
                "AS Passageiro_NumDoc, Passagem.OrgExp AS Passageiro_OrgExp, Venda.Id AS Venda_Id, "
                "IFNULL(Passagem.Tarifa, 0) AS Tarifa, IFNULL(Passagem.Seguro, 0) AS Seguro, IFNULL(Passagem.Balsa, 0) "
                "AS Balsa, IF(:Pedagio = 1, IFNULL(Passagem.Pedagio, 0), 0) AS Pedagio, IF(:TaxaEmb = 1, "
                "IFNULL(Passagem.TaxaEmb, 0), 0) AS TaxaEmb, IF(:TaxaServico = 1, "
                "IFNULL(MVDQA50Complemento.TaxaServicoValor, 0), 0) AS TaxaServicoValor, "
                "IFNULL(MVDQA50Complemento.IntermediacaoValor, 0) AS IntermediacaoValor, "
                "IFNULL((SELECT SUM(IFNULL(DescontoItem.ValorDesconto, 0)) FROM RoDaz.DescontoItem WHERE "
                "DescontoItem.Empresa = Passagem.Codigo AND DescontoItem.Modelo = TRIM(Passagem.Modelo) AND "
                "DescontoItem.Serie = TRIM(Passagem.Serie) AND DescontoItem.Bilhete = Passagem.Bilhete), 0) AS "
                "Descontos, IFNULL(DevolucaoPassagem.ValorRestituirViaFatura, 0) + "
                "IFNULL(DevolucaoPassagem.ValorRestituirViaAgencia, 0) + IFNULL(DevolucaoPassagem.ValorCashBack, 0) AS "
                "ValorDev, UFEmbarque.Pais_Id AS UFEmbarquePais_Id, UFDesembarque.Pais_Id AS UFDesembarquePais_Id, ")
            + emitente
            + QStringLiteral(
                " AS CodAgExt, IFNULL(Passagem.Tarifa, 0) + IFNULL(MVDQA50Complemento.IntermediacaoValor, 0) + "
                "IF(:TaxaServico = 1, IFNULL(MVDQA50Complemento.TaxaServicoValor, 0), 0) + IFNULL(Passagem.Seguro, 0) "
                "+ "
                "IF(:Pedagio = 1, IFNULL(Passagem.Pedagio, 0), 0) + IFNULL(Passagem.Balsa, 0) + IF(:TaxaEmb = 1, "
                "IFNULL(Passagem.TaxaEmb, 0), 0) AS TotalTarifa, "
                "EXISTS(SELECT 1 FROM qbx.AlpPassagemEmitida JOIN qbx.AlpPassagem ON AlpPassagem.Id = "
                "AlpPassagemEmitida.AlpPassagem_Id JOIN qbx.Alp ON Alp.Id = AlpPassagem.ALP_Id WHERE "
                "AlpPassagemEmitida.MVDQA50_Id = Passagem.Id AND Alp.Emissor = 'Parceiros') AS VendaParceiros, "
                "EXISTS(SELECT 1 FROM qbx.VendaPagamento JOIN qbx.VendaPagamentoSituacao ON "
                "VendaPagamentoSituacao.VendaPagamento_Id = VendaPagamento.Id WHERE VendaPagamento.Venda_Id = "
                "VendaItemBPe.Venda_Id AND VendaPagamento.Tipo = 'Pagamento por link' AND "
                "VendaPagamentoSituacao.Situacao IN ('Confirmado', 'Aprovado')) AS PagtoLink_Aprovado, "
                "CASE WHEN Venda.Sistema IN ('QBX', 'marketplace') THEN 0 WHEN EXISTS(SELECT 1 FROM "
                "qbx.VendaEmissorTipo WHERE VendaEmissorTipo.Venda_Id = Venda.Id AND VendaEmissorTipo.Tipo = "
                "'Aplicativo') THEN 1 ELSE EXISTS(SELECT 1 FROM qbx.AlpPassagemEmitida JOIN qbx.AlpPassagem ON "
                "AlpPassagem.Id = AlpPassagemEmitida.AlpPassagem_Id JOIN qbx.Alp ON Alp.Id = AlpPassagem.ALP_Id JOIN "
                "qbx.ALPEmissorTipo ON ALPEmissorTipo.ALP_Id = Alp.Id AND ALPEmissorTipo.Tipo = 'Aplicativo' WHERE "
                "AlpPassagemEmitida.MVDQA50_Id = Passagem.Id AND Alp.Tipo = 'Internet' AND Alp.Emissor = 'Dorvale') "
                "END "
                "AS VendaAplicativo ");
        // The joins of the statement query, and the line, the sections of origin and destination, the
        // countries, the ticket type, the seller, the agency's CEEM.
        sql +=
            QStringLiteral("FROM RoDaz.MVDQA50 AS Passagem "
                           "LEFT JOIN RoDaz.MVDQA50Complemento ON MVDQA50Complemento.MVDQA50_Id = Passagem.Id "
                           "JOIN qbx.Seccionamento ON Seccionamento.Codigo = ")
            + emitente
            + QStringLiteral(
                " JOIN qbx.Localidade ON Localidade.Id = Seccionamento.Localidade_Id "
                "JOIN qbx.UF ON UF.Id = Localidade.UF_Id "
                "JOIN qbx.Seccionamento AS SeccEmbarque ON SeccEmbarque.Codigo = IFNULL(Passagem.CodEmb, "
                "Passagem.CodOrig) "
                "JOIN qbx.Localidade AS LocalidadeEmbarque ON LocalidadeEmbarque.Id = SeccEmbarque.Localidade_Id "
                "JOIN qbx.UF AS UFEmbarque ON UFEmbarque.Id = LocalidadeEmbarque.UF_Id "
                "JOIN qbx.Pais AS PaisEmbarque ON PaisEmbarque.Id = UFEmbarque.Pais_Id "
                "JOIN qbx.Seccionamento AS SeccDesembarque ON SeccDesembarque.Codigo = IFNULL(Passagem.Desemb, "
                "Passagem.CodDes) "
                "JOIN qbx.Localidade AS LocalidadeDesembarque ON LocalidadeDesembarque.Id = "
                "SeccDesembarque.Localidade_Id "
                "JOIN qbx.UF AS UFDesembarque ON UFDesembarque.Id = LocalidadeDesembarque.UF_Id "
                "JOIN qbx.Pais AS PaisDesembarque ON PaisDesembarque.Id = UFDesembarque.Pais_Id "
                "LEFT JOIN qbx.Seccionamento AS SeccOrigem ON SeccOrigem.Codigo = Passagem.CodOrig "
                "LEFT JOIN qbx.Seccionamento AS SeccDestino ON SeccDestino.Codigo = Passagem.CodDes "
                "LEFT JOIN qbx.Linha ON Linha.Codigo = Passagem.CodLin "
                "LEFT JOIN qbx.TipoBilhete ON TipoBilhete.Codigo = Passagem.TipoBilh "
                "LEFT JOIN qbx.PessoaFuncionario ON PessoaFuncionario.CodigoZVD = Passagem.Operador "
                "LEFT JOIN qbx.Pessoa AS AgenteEmitente ON AgenteEmitente.Id = PessoaFuncionario.Pessoa_Id "
                "LEFT JOIN qbx.PoloSeccionamento ON PoloSeccionamento.Seccionamento_Id = Seccionamento.Id "
                "LEFT JOIN qbx.Polo ON Polo.Id = PoloSeccionamento.Polo_Id "
                "LEFT JOIN qbx.CEEM ON CEEM.Id = Polo.CEEM_Id "
                "LEFT JOIN qbx.VendaItemBPe ON VendaItemBPe.MVDQA50_Id = Passagem.Id "
                "LEFT JOIN qbx.Venda ON Venda.Id = VendaItemBPe.Venda_Id "
                "LEFT JOIN qbx.DevolucaoPassagemItem ON DevolucaoPassagemItem.MVDQA50_Id = Passagem.Id "
                "LEFT JOIN qbx.DevolucaoPassagem ON DevolucaoPassagem.Id = DevolucaoPassagemItem.DevolucaoPassagem_Id "
                "LEFT JOIN qbx.VendaPagamentoSituacao ON VendaPagamentoSituacao.Id = ("
                "SELECT MAX(s.Id) FROM qbx.VendaPagamentoSituacao AS s "
                "JOIN qbx.VendaPagamento AS p ON p.Id = s.VendaPagamento_Id "
                "WHERE p.Venda_Id = VendaItemBPe.Venda_Id AND p.Tipo = 'Pagamento por link') "
                "WHERE Passagem.TipoBilh IN ('01', '02', '03', '07', '10', '11', '12', '13', '14', '15', '16', '17', "
                "'18', '19', '20', '21', '22', '23', '26', '27') "
                "AND TRIM(Passagem.Modelo) = 'VOUCHER' "
                "AND (Passagem.TipoBilh = '27' OR NOT EXISTS(SELECT 1 FROM qbx.PassagemVinculo "
                "JOIN RoDaz.MVDQA50 AS Principal ON Principal.Id = PassagemVinculo.Passagem_Id_Principal "
                "WHERE PassagemVinculo.Passagem_Id_Vinculada = Passagem.Id AND PassagemVinculo.Tipo = 3 "
                "AND Principal.SitBilh IN ('D', 'S'))) "
                "AND (VendaPagamentoSituacao.Id IS NULL OR VendaPagamentoSituacao.Situacao IN ('Confirmado', "
                "'Aprovado')) "
                "AND NOT EXISTS(SELECT 1 FROM qbx.VendaCancelamento WHERE VendaCancelamento.Venda_Id = Venda.Id)");
        // The conditions must follow the NOT EXISTS that ends the WHERE text above, and the HAVING
        // must come last: an AND after it would become part of the HAVING clause and lose sight of
        // columns that are not selected.
        sql += MontarFiltro(P, r.Binds);
        sql += MontarFiltroTipo(P, L, false, false, r.Binds);
        if (SoAgencia)
            sql += CondicaoAgenciaLinha(L, r.Binds);
        sql += MontarFiltroHaving(L.Tipo);
        // Joins the sale's payments once the tickets are chosen, then folds them back to one row
        // per ticket: payments of 150 and 50 give a ValorPago of 200 on each ticket of that sale.
        // The left join keeps tickets without payments; their ValorPago is NULL, and the outer
        // select then falls back on ValorTotal.
        sql += QStringLiteral(" ) AS Consulta "
                              "LEFT JOIN qbx.VendaPagamento ON VendaPagamento.Venda_Id = Consulta.Venda_Id "
                              "GROUP BY Consulta.Passagem_Id "
                              ") AS Consulta3 ) AS Consulta2 "
                              "ORDER BY Consulta2.CodAgExt, Consulta2.SitBilh");
        // These placeholders stand several times in the select, in the single column and again in
        // TotalTarifa, and one bind of each name serves them all. The options go in as 1 or 0
        // because the SQL compares them with = 1.
        r.Binds.emplace_back("TaxaEmb", Variant(P.ConsiderarTaxaEmbarque ? 1 : 0));
        r.Binds.emplace_back("Pedagio", Variant(P.ConsiderarPedagio ? 1 : 0));
        r.Binds.emplace_back("TaxaServico", Variant(P.ConsiderarTaxaServico ? 1 : 0));
        // Read by the insurance function in the columns PassagemSituacao and SitBilh. Version 1
        // has neither call, so its branch does not bind them.
        r.Binds.emplace_back("DataVendaInicial", Variant(dataListagem(P.DataInicial)));
        r.Binds.emplace_back("DataVendaFinal", Variant(dataListagem(P.DataFinal)));
    } else {
        // Only the two options that version 1's text knows: it has no service fee column and no
        // insurance function in its select.
        r.Binds.emplace_back("TaxaEmb", Variant(P.ConsiderarTaxaEmbarque ? 1 : 0));
        r.Binds.emplace_back("Pedagio", Variant(P.ConsiderarPedagio ? 1 : 0));
    }
    r.Sql = sql;
    return r;
}

// Prepares a listing of either version. Columns are looked up with FindField because the two
// queries do not return the same set: the agent, refund and surcharge columns, for example, exist
// only in version 2. The steps go from general to special, so the version 1 settings at the end
// must stay last to override the shared ones.
void ExibirCamposListagem(DataSet& L, bool MostrarAcrescimos, TVersaoDemoVenda Versao)
{
    // Columns the queries need for grouping, sharing and HAVING, or that are personal data of the
    // passenger, are hidden but stay in the dataset. Some of them still receive a label below, so
    // they read properly if they are made visible later.
    for (const char* oculto :
         {"Passagem_Id", "UFEmbarquePais_Id", "UFDesembarquePais_Id", "CodAgExt", "SitBilh", "FormaPagamento",
          "ValorPago", "QtdVendaItem", "TotalTarifa", "VendaParceiros", "ValorTotal", "PagtoLink_Aprovado",
          "VendaAplicativo", "PassagemSituacao", "Passageiro_Telefone", "Passageiro_NumDoc", "Passageiro_OrgExp"})
        if (Field* f = L.FindField(QString::fromLatin1(oculto)))
            f->setVisible(false);
    // Visible only if the caller passes the right to see surcharges. Version 1's listing has no
    // such column, hence the lookup first.
    if (Field* f = L.FindField(QStringLiteral("ValorAcrescimo")))
        f->setVisible(MostrarAcrescimos);
    // One line of the tables below: the column's name in the query, its heading and its width. The
    // headings hold accents and are therefore read as UTF-8, while the column names are ASCII.
    struct Rotulo {
        const char* Campo;
        const char* Texto;
        int Largura;
    };
    const QString dinheiro = QStringLiteral("#,##0.00");
    // The text and date columns of both versions in one table; the empty last argument means that
    // no number format is given. A line whose column is not in this version's query is skipped, so
    // a new column of one version can be added here without a version test.
    for (const Rotulo& r : std::initializer_list<Rotulo>{{"VendaOrigem", "Origem da venda", 15},
                                                         {"EmpresaAgencia_Codigo", "Empresa Agenciadora", 8},
                                                         {"EmpresaTransp_Codigo", "Empresa Operadora", 8},
                                                         {"Modelo_Codigo", "Modelo", 10},
                                                         {"Serie_Codigo", "Serie", 6},
                                                         {"Bilhete", "Bilhete", 12},
                                                         {"Agencia", "Agência", 40},
                                                         {"AgenteEmitente_Descricao", "Agente", 50},
                                                         {"Poltrona", "Poltrona", 8},
                                                         {"Linha_Codigo", "Linha", 7},
                                                         {"Origem", "Origem", 30},
                                                         {"Destino", "Destino", 30},
                                                         {"Embarque", "Embarque", 30},
                                                         {"Desembarque", "Desembarque", 30},
                                                         {"Linha_Tipo", "Tipo de linha", 11},
                                                         {"Viagem_Sentido", "Sentido", 7},
                                                         {"Horario_Sentido", "Sentido", 7},
                                                         {"SentidoPais", "País", 7},
                                                         {"DataVenda", "Data venda", 12},
                                                         {"DataViagem", "Data viagem", 12},
                                                         {"TipoBilhete", "Tipo de bilhete", 30},
                                                         {"Situacao", "Situação", 12},
                                                         {"Passageiro_Nome", "Passageiro", 40},
                                                         {"Passageiro_Telefone", "Telefone", 15},
                                                         {"Passageiro_NumDoc", "Nº documento", 15},
                                                         {"Passageiro_OrgExp", "Org. exp.", 10},
                                                         {"Venda_Id", "N° Venda", 10},
                                                         {"CEEM_Descricao", "CEEM", 20},
                                                         {"FormaPagamento", "Forma de pagamento", 20}})
        if (L.FindField(QString::fromLatin1(r.Campo)))
            SetFieldDisplay(L, QString::fromLatin1(r.Campo), QString::fromUtf8(r.Texto), r.Largura, QString());
    // The money columns share one format. The widths in the table are version 2's; version 1 sets
    // 10 for each of them, so Tarifa goes from 14 to 10 there.
    for (const Rotulo& r : std::initializer_list<Rotulo>{{"Tarifa", "Tarifa", 14},
                                                         {"Seguro", "Seguro", 14},
                                                         {"Pedagio", "Pedágio", 14},
                                                         {"Balsa", "Balsa", 14},
                                                         {"TaxaEmb", "Taxa embarque", 14},
                                                         {"IntermediacaoValor", "Intermediação", 14},
                                                         {"TaxaServicoValor", "Taxa de Serviço", 14},
                                                         {"ValorDev", "Valor Devolução", 14},
                                                         {"Descontos", "Descontos", 10},
                                                         {"ValorTotal", "ValorTotal", 10},
                                                         {"TotalTarifa", "Total tarifa", 10},
                                                         {"ValorAcrescimo", "Acréscimos de parcelamento", 24},
                                                         {"Total", "Total", 10}})
        if (L.FindField(QString::fromLatin1(r.Campo)))
            SetFieldDisplay(L, QString::fromLatin1(r.Campo), QString::fromUtf8(r.Texto),
                            Versao == TVersaoDemoVenda::V1 ? 10 : r.Largura, dinheiro);
    // What follows is meant for version 1 alone and is not guarded by FindField: version 2's
    // listing has no Empresa_Codigo, so it has to leave before that.
    if (Versao == TVersaoDemoVenda::V2)
        return;
    // Set a second time over the shared values: Agencia shrinks from 40 to 30 and TipoBilhete from
    // 30 to 6, since version 1 selects the bare type code where version 2 adds its description.
    // Each of these columns is in the text of listagemV1.
    for (const Rotulo& r : std::initializer_list<Rotulo>{{"Empresa_Codigo", "Empresa", 8},
                                                         {"Agencia", "Agência", 30},
                                                         {"TipoBilhete", "Tipo", 6},
                                                         {"Passageiro_Nome", "Passageiro", 30}})
        SetFieldDisplay(L, QString::fromLatin1(r.Campo), QString::fromUtf8(r.Texto), r.Largura, QString());
    SetFieldDisplay(L, QStringLiteral("TaxaEmb"), QStringLiteral("Taxa emb."), 10, dinheiro);
}

namespace {

// The gateways as the summary names them; any other code as the peers wrote it.
const std::pair<const char*, const char*> SGateways[] = {{"paymentcielo", "Cielo"}, {"paymentpaymee", "Paymee"}};

// The payment method of a summary row: the payment's own, else what the sale's settlement, card
// transactions or voucher tell, else "N/A".
const char* const SFormaPagamento =
    "(SELECT 'Dinheiro' FROM qbx.VendaPlanoAcerto AS vpa JOIN qbx.PlanoAcerto AS pa ON pa.Id = vpa.PlanoAcerto_Id "
    "WHERE vpa.Venda_Id = Venda.Id AND pa.PlanoPagto_Id = 10 LIMIT 1), "
    "(SELECT GROUP_CONCAT(DISTINCT IF(t.TipoCartao = 1, CONCAT('Cartão de crédito ', t.QtdParcela, 'x'), "
    "'Cartão de débito')) FROM qbx.AcertoTEF AS t WHERE t.Venda_Id = Venda.Id AND t.TipoTransacao = 'Venda'), "
    "(SELECT 'Dinheiro' FROM qbx.ALPPlanoAcerto AS apa JOIN qbx.PlanoAcerto AS pa ON pa.Id = apa.PlanoAcerto_Id "
    "WHERE apa.ALP_Id = Alp.Id AND pa.Valor > 0 AND pa.PlanoPagto_Id = 10 LIMIT 1), "
    "(SELECT GROUP_CONCAT(DISTINCT IF(t.TipoCartao = 1, CONCAT('Cartão de crédito ', t.QtdParcela, 'x'), "
    "'Cartão de débito')) FROM qbx.ALPAcertoTEF AS aat JOIN qbx.AcertoTEF AS t ON t.Id = aat.AcertoTEF_Id WHERE "
    "aat.ALP_Id = Alp.Id AND t.TipoTransacao = 'Venda'), "
    "(SELECT GROUP_CONCAT(DISTINCT IF(w.TipoPagamento = 'D', 'Cartão de débito', CONCAT('Cartão de crédito ', "
    "IFNULL(w.Parcelas, 1), 'x'))) FROM qbx.AlpTransacaoWEB AS w WHERE w.ALP_Id = Alp.Id AND w.Situacao = 'CON'), "
    "(SELECT 'Crédito (site)' FROM qbx.ALPPagamento AS ag JOIN qbx.PessoaCredito AS pc ON pc.Id = "
    "ag.PessoaCredito_Id JOIN qbx.AlpPassagem AS cp ON cp.Id = pc.AlpPassagem_Id WHERE ag.ALP_Id = Alp.Id LIMIT 1), "
    "IF(Alp.Tipo = 'Televenda', 'Cartão de crédito', NULL), ";

// Version 2 names the payment's own method first and "N/A" last; version 1 has no method on its
// payments, takes a ticket of (nearly) no fare as cash, and cash when nothing tells.
QString formaPagamento(bool V2)
{
    // COALESCE takes the first entry that is not NULL, so the order of the pieces is the order of
    // precedence, and the last literal ensures that a method comes out. SFormaPagamento ends with
    // a comma and must be followed by another entry. In version 1 a ticket without a fare that no
    // settlement or card explains becomes 'Dinheiro' before 'Portais' and 'Requisitada' are tried.
    // The list holds 'Cartão', so it is read as UTF-8. The aliases Venda, Alp and Passagem must be
    // in the FROM, and VendaPagamento too for version 2.
    return QStringLiteral("COALESCE(") + (V2 ? QStringLiteral("VendaPagamento.Tipo, ") : QString())
           + QString::fromUtf8(SFormaPagamento)
           + (V2 ? QString() : QStringLiteral("IF(IFNULL(Passagem.Tarifa, 0) <= 0.1, 'Dinheiro', NULL), "))
           + QStringLiteral("IF(Alp.Emissor = 'Portais', 'Portais', NULL), IF(Passagem.TipoBilh = '02', "
                            "'Requisitada', NULL), ")
           + (V2 ? QStringLiteral("'N/A')") : QStringLiteral("'Dinheiro')"));
}

// The FROM of the summaries. With V2 each ticket is repeated for every payment of its sale, which
// lets the caller group by method and gateway. Version 1 has to do without that join: it sums the
// ticket values directly, and a sale with two payments would count each of its tickets twice.
// Emitente must be an expression on Passagem, since it becomes the join condition of the agency.
QString origemResumo(const QString& Emitente, bool V2 = true)
{
    // The sale is found through whichever item table holds the ticket, tried in the order
    // VendaItemBPe, VendaItemECF, VendaItem. These are left joins, so a ticket without a sale
    // remains, with Venda.Id NULL. The text ends with a space, ready for further joins or a WHERE.
    return QStringLiteral("FROM RoDaz.MVDQA50 AS Passagem FORCE INDEX (Venda) "
                          "LEFT JOIN RoDaz.MVDQA50Complemento AS Complemento ON Complemento.MVDQA50_Id = Passagem.Id "
                          "JOIN qbx.Seccionamento ON Seccionamento.Codigo = ")
           + Emitente
           + QStringLiteral(
               " JOIN qbx.Localidade ON Localidade.Id = Seccionamento.Localidade_Id "
               "JOIN qbx.UF ON UF.Id = Localidade.UF_Id "
               "JOIN qbx.Seccionamento AS SeccEmbarque ON SeccEmbarque.Codigo = IFNULL(Passagem.CodEmb, "
               "Passagem.CodOrig) "
               "JOIN qbx.Localidade AS LocalidadeEmbarque ON LocalidadeEmbarque.Id = SeccEmbarque.Localidade_Id "
               "JOIN qbx.UF AS UFEmbarque ON UFEmbarque.Id = LocalidadeEmbarque.UF_Id "
               "JOIN qbx.Seccionamento AS SeccDesembarque ON SeccDesembarque.Codigo = IFNULL(Passagem.Desemb, "
               "Passagem.CodDes) "
               "JOIN qbx.Localidade AS LocalidadeDesembarque ON LocalidadeDesembarque.Id = "
               "SeccDesembarque.Localidade_Id "
               "JOIN qbx.UF AS UFDesembarque ON UFDesembarque.Id = LocalidadeDesembarque.UF_Id "
               "LEFT JOIN qbx.VendaItemBPe ON VendaItemBPe.MVDQA50_Id = Passagem.Id "
               "LEFT JOIN qbx.VendaItemECF ON VendaItemECF.MVDQA50_Id = Passagem.Id "
               "LEFT JOIN qbx.VendaItem ON VendaItem.MVDQA50_Id = Passagem.Id "
               "LEFT JOIN qbx.Venda ON Venda.Id = COALESCE(VendaItemBPe.Venda_Id, VendaItemECF.Venda_Id, "
               "VendaItem.Venda_Id) ")
           + (V2 ? QStringLiteral("LEFT JOIN qbx.VendaPagamento ON VendaPagamento.Venda_Id = Venda.Id "
                                  "LEFT JOIN qbx.VendaPagamentoItem ON VendaPagamentoItem.VendaPagamento_Id = "
                                  "VendaPagamento.Id ")
                 : QString())
           + QStringLiteral("LEFT JOIN qbx.AlpPassagemEmitida ON AlpPassagemEmitida.MVDQA50_Id = Passagem.Id "
                            "LEFT JOIN qbx.AlpPassagem ON AlpPassagem.Id = AlpPassagemEmitida.AlpPassagem_Id "
                            "LEFT JOIN qbx.Alp ON Alp.Id = AlpPassagem.ALP_Id "
                            "LEFT JOIN qbx.PoloSeccionamento ON PoloSeccionamento.Seccionamento_Id = Seccionamento.Id "
                            "LEFT JOIN qbx.Polo ON Polo.Id = PoloSeccionamento.Polo_Id "
                            "LEFT JOIN qbx.CEEM ON CEEM.Id = Polo.CEEM_Id ");
}

// The tickets admitted to version 2's summary, shared by its sales and its returns so that both
// start from the same set. A sale goes if any situation of its link payment is other than
// 'Confirmado' or 'Aprovado', or if it has a row in VendaCancelamento; a ticket without a sale
// matches neither test and stays. The text ends without a space, so whatever is appended must
// begin with one.
const char* const SCondicoesResumo =
    "WHERE Passagem.TipoBilh IN ('01', '02', '03', '07', '10', '11', '12', '13', '14', '15', '16', '17', '18', '19', "
    "'20', '21', '22', '23', '26', '27') AND TRIM(Passagem.Modelo) = 'VOUCHER' "
    "AND (Passagem.TipoBilh = '27' OR NOT EXISTS(SELECT 1 FROM qbx.PassagemVinculo JOIN RoDaz.MVDQA50 AS Principal ON "
    "Principal.Id = PassagemVinculo.Passagem_Id_Principal WHERE PassagemVinculo.Passagem_Id_Vinculada = Passagem.Id "
    "AND PassagemVinculo.Tipo = 3 AND Principal.SitBilh IN ('D', 'S'))) "
    "AND NOT EXISTS(SELECT 1 FROM qbx.VendaPagamento AS lp JOIN qbx.VendaPagamentoSituacao AS ls ON "
    "ls.VendaPagamento_Id = lp.Id WHERE lp.Venda_Id = VendaItemBPe.Venda_Id AND lp.Tipo = 'Pagamento por link' AND "
    "ls.Situacao NOT IN ('Confirmado', 'Aprovado')) "
    "AND NOT EXISTS(SELECT 1 FROM qbx.VendaCancelamento WHERE VendaCancelamento.Venda_Id = Venda.Id)";

// The columns both parts share after their value columns.
const char* const SColunasResumo =
    "Venda.Tipo AS TipoVenda, "
    "EXISTS(SELECT 1 FROM qbx.VendaPagamento AS lp JOIN qbx.VendaPagamentoSituacao AS ls ON ls.VendaPagamento_Id = "
    "lp.Id WHERE lp.Venda_Id = VendaItemBPe.Venda_Id AND lp.Tipo = 'Pagamento por link' AND ls.Situacao IN "
    "('Confirmado', 'Aprovado')) AS PagtoLink_Aprovado, "
    "CASE WHEN Venda.Sistema IN ('QBX', 'marketplace') THEN 0 WHEN EXISTS(SELECT 1 FROM qbx.VendaEmissorTipo WHERE "
    "VendaEmissorTipo.Venda_Id = Venda.Id AND VendaEmissorTipo.Tipo = 'Aplicativo') THEN 1 ELSE (Alp.Tipo = "
    "'Internet' AND Alp.Emissor = 'Dorvale' AND EXISTS(SELECT 1 FROM qbx.ALPEmissorTipo WHERE ALPEmissorTipo.ALP_Id = "
    "Alp.Id AND ALPEmissorTipo.Tipo = 'Aplicativo')) END AS VendaAplicativo, ";

} // namespace

namespace {

// Version 1's summary: each ticket's value under the method its sale or voucher tells, summed per
// CEEM, agency and method, without payments, gateways, returns or surcharges.
TConsultaDemoVenda resumoV1(const TParametrosDemoVenda& P, const TLinhaSelecionada& L, bool SoAgencia)
{
    // The inner select gives one value per ticket, the outer one sums it per CEEM, agency and
    // method. The row's tickets are chosen with Resumo false, exactly as listagemV1 does, so the
    // summary answers for the same conditions as the version 1 listing. PagtoLink_Aprovado is a
    // constant 0 there only because the HAVING text may name it; the row "PAGAMENTO POR LINK" thus
    // selects nothing in version 1.
    TConsultaDemoVenda r;
    r.Sql = QStringLiteral("SELECT Consulta.CEEM_Descricao, Consulta.Seccionamento_Emitente, Consulta.FormaPagamento, "
                           "SUM(Consulta.Valor) AS Total, MAX(Consulta.VendaParceiros) AS VendaParceiros FROM ( "
                           "SELECT Passagem.Id, Venda.Id AS Venda_Id, CEEM.Descricao AS CEEM_Descricao, "
                           "CONCAT(Seccionamento.Codigo, ' - ', Seccionamento.Nome) AS Seccionamento_Emitente, ")
            + QLatin1String(SParceiros)
            + QStringLiteral(
                " AS VendaParceiros, IFNULL(Passagem.Tarifa, 0) + IFNULL(Passagem.Seguro, 0) + IF(:Pedagio = 1, "
                "IFNULL(Passagem.Pedagio, 0), 0) + IFNULL(Passagem.Balsa, 0) + IF(:TaxaEmb = 1, "
                "IFNULL(Passagem.TaxaEmb, 0), 0) - IFNULL((SELECT SUM(IFNULL(DescontoItem.ValorDesconto, 0)) FROM "
                "RoDaz.DescontoItem WHERE DescontoItem.Empresa = Passagem.Codigo AND DescontoItem.Modelo = "
                "TRIM(Passagem.Modelo) AND DescontoItem.Serie = TRIM(Passagem.Serie) AND DescontoItem.Bilhete = "
                "Passagem.Bilhete), 0) AS Valor, ")
            + formaPagamento(false)
            + QStringLiteral(" AS FormaPagamento, Venda.Tipo AS TipoVenda, 0 AS PagtoLink_Aprovado, ")
            + QLatin1String(SAplicativo)
            + QStringLiteral(" AS VendaAplicativo, Passagem.SitBilh AS Sitbilh, UFEmbarque.Pais_Id AS "
                             "UFEmbarquePais_Id, UFDesembarque.Pais_Id AS UFDesembarquePais_Id ")
            + origemResumo(QLatin1String(SEmitente), false) + CondicoesPassagemV1() + MontarFiltro(P, r.Binds)
            + MontarFiltroTipo(P, L, false, false, r.Binds);
    // Both additions belong inside the inner select, before the bracket that closes it: the agency
    // alias is unknown outside, and the HAVING reads flags computed per ticket.
    if (SoAgencia)
        r.Sql += CondicaoAgenciaLinha(L, r.Binds);
    r.Sql += MontarFiltroHaving(L.Tipo);
    // FormaPagamento is an expression with subselects, so it is grouped by its alias from one
    // level further out and need not be repeated in full.
    r.Sql += QStringLiteral(" ) AS Consulta GROUP BY Consulta.CEEM_Descricao, Consulta.Seccionamento_Emitente, "
                            "Consulta.FormaPagamento");
    r.Binds.emplace_back("TaxaEmb", Variant(P.ConsiderarTaxaEmbarque ? 1 : 0));
    r.Binds.emplace_back("Pedagio", Variant(P.ConsiderarPedagio ? 1 : 0));
    return r;
}

} // namespace

// Version 2 unites two parts and sums them. Take tickets worth 200, paid 150 by card and 50 in
// cash: each payment row carries the 200, and the smaller of ticket value and payment gives 150
// and 50. If a return of 80 is then taken off, its share is 80 / 200 = 0.4, which puts -60 on the
// card and -20 on the cash, leaving 90 and 30.
TConsultaDemoVenda ConsultaResumoDemoVenda(const TParametrosDemoVenda& P, const TLinhaSelecionada& L, bool SoAgencia)
{
    if (P.Versao == TVersaoDemoVenda::V1)
        return resumoV1(P, L, SoAgencia);
    TConsultaDemoVenda r;
    const QString emitente = QStringLiteral(
        "IF(Passagem.CodAgExt = '9993' AND Passagem.TipoBilh = '15', Passagem.Agencia, Passagem.CodAgExt)");
    // The situation as the summary judges it: for type 27 the insurance function's answer for the
    // period, for other types the stored code. It appears in the select lists of both parts, in
    // the amount to take off and in the filter on 'C' and 'D', so these agree with each other.
    const QString situacao =
        QStringLiteral("IF(Passagem.TipoBilh = '27', qbx.Func_ConsSeguroViagemSituacao(Passagem.Id, :DataVendaInicial, "
                       ":DataVendaFinal), Passagem.SitBilh)");
    const QString forma = formaPagamento(true);
    // The surcharges are summed for the whole sale, while the sale has one row per payment method.
    // Giving them only to the row named exactly 'Cartão de crédito' keeps them from being counted
    // again on a cash row of the same sale. The other rows get 0.
    const QString acrescimo =
        QStringLiteral("IF(%1 = 'Cartão de crédito', IFNULL((SELECT SUM(a.Valor) FROM "
                       "qbx.VendaPagamentoAcrescimo AS a JOIN qbx.VendaItemBPe AS ai ON ai.MVDQA50_Id = "
                       "a.Passagem_Id WHERE ai.Venda_Id = Venda.Id), 0), 0)")
            .arg(forma);
    // The opening columns of both parts. UNION matches columns by position and not by name, so
    // this text, the list in the SELECT over retornos and the order of the pieces in vendas must
    // stay in step: sixteen columns, from Id to UFDesembarquePais_Id. A column added to one side
    // needs its partner at the same place on the other. Gateway is made '' instead of NULL so that
    // payments without one group together.
    const QString comuns = QStringLiteral("Passagem.Id, Venda.Id AS Venda_Id, CEEM.Descricao AS CEEM_Descricao, "
                                          "CONCAT(Seccionamento.Codigo, ' - ', Seccionamento.Nome) AS "
                                          "Seccionamento_Emitente, (Alp.Emissor = 'Parceiros') AS VendaParceiros, "
                                          "IFNULL(VendaPagamentoItem.Gateway, '') AS Gateway, ");
    const QString fim = QStringLiteral("UFEmbarque.Pais_Id AS UFEmbarquePais_Id, UFDesembarque.Pais_Id AS "
                                       "UFDesembarquePais_Id ");
    // The row's tickets, asked once for both parts.
    const auto filtros = [&](bool SemSituacao) {
        // Called once per part, with false for the sales and true for the returns, which name
        // their situations themselves. Resumo is true in both, so the tickets totalled apart are
        // not excluded. Each call writes to r.Binds again under the same names and with the values
        // of the same page.
        QString f = MontarFiltro(P, r.Binds) + MontarFiltroTipo(P, L, true, SemSituacao, r.Binds);
        if (SoAgencia)
            f += CondicaoAgenciaLinha(L, r.Binds);
        return f;
    };

    // The sales: one row per sale, payment method and gateway, with the tickets' value and the
    // payment's.
    QString vendas =
        QStringLiteral("SELECT ") + comuns
        + QStringLiteral("SUM(IFNULL(Passagem.Tarifa, 0) + IFNULL(Passagem.Seguro, 0) + IF(:Pedagio = 1, "
                         "IFNULL(Passagem.Pedagio, 0), 0) + IFNULL(Passagem.Balsa, 0) + "
                         "IFNULL(Complemento.IntermediacaoValor, 0) + IFNULL(Complemento.TaxaServicoValor, 0) + "
                         "(IF(:TaxaEmb = 1, IFNULL(Passagem.TaxaEmb, 0), 0) - IFNULL((SELECT "
                         "SUM(IFNULL(DescontoItem.ValorDesconto, 0)) FROM RoDaz.DescontoItem WHERE "
                         "DescontoItem.Empresa = Passagem.Codigo AND DescontoItem.Modelo = TRIM(Passagem.Modelo) AND "
                         "DescontoItem.Serie = TRIM(Passagem.Serie) AND DescontoItem.Bilhete = Passagem.Bilhete), 0))) "
                         "AS Valor, ")
        + forma + QStringLiteral(" AS FormaPagamento, ") + acrescimo
        + QStringLiteral(" AS ValorAcrescimo, VendaPagamento.Valor AS ValorFormaPagamento, ")
        + QString::fromUtf8(SColunasResumo) + situacao + QStringLiteral(" AS SitBilh, ") + fim + origemResumo(emitente)
        + QString::fromUtf8(SCondicoesResumo) + filtros(false)
        + QStringLiteral(" GROUP BY Venda_Id, FormaPagamento, VendaPagamentoItem.Gateway") + MontarFiltroHaving(L.Tipo);

    // The cancelled and refunded tickets: their share of each payment, taken off.
    const QString confirmados = QStringLiteral(
        "(SELECT SUM(cp.Valor) FROM qbx.VendaPagamento AS cp WHERE cp.Venda_Id = Venda.Id%1 AND NOT EXISTS(SELECT 1 "
        "FROM qbx.VendaPagamentoSituacao AS cs WHERE cs.VendaPagamento_Id = cp.Id AND cs.Situacao NOT IN "
        "('Confirmado', 'Aprovado')))");
    // What a group takes off: for a cancelled ticket its price components, for a returned one the
    // three refund amounts, and nothing for other situations. The text confirmados before it gives
    // the confirmed payments of the sale. Its %1 is left empty for the whole sale or filled with a
    // condition on the payment's type for one method, which makes the divisor and the part to be
    // divided.
    const QString valorRetorno =
        QStringLiteral("SUM(CASE %1 WHEN 'C' THEN IFNULL(Passagem.Tarifa, 0) + IFNULL(Passagem.Seguro, 0) + "
                       "IFNULL(Passagem.Pedagio, 0) + IFNULL(Passagem.Balsa, 0) + "
                       "IFNULL(Complemento.IntermediacaoValor, 0) + IFNULL(Complemento.TaxaServicoValor, 0) "
                       "+ IFNULL(Passagem.TaxaEmb, 0) WHEN 'D' THEN "
                       "IFNULL(DevolucaoPassagem.ValorRestituirViaFatura, 0) + "
                       "IFNULL(DevolucaoPassagem.ValorRestituirViaAgencia, 0) + "
                       "IFNULL(DevolucaoPassagem.ValorCashBack, 0) ELSE 0 END)")
            .arg(situacao);
    // Porcentagem is the returned value over all confirmed payments, with 0 where that division
    // has no result. VendaPagamento.Valor <> 0 also drops sales without a payment, as NULL fails
    // it. A return without a refund amount, or one undone within the period, is left out. The
    // final HAVING skips a cancellation that equals the whole payment: 200 cancelled of 200 paid
    // gives no row, 80 of 200 gives one. ValorFormaPagamento is 0 so that the outer IF lets the
    // negative value through: -60 is below 0 and kept.
    QString retornos =
        QStringLiteral("SELECT ") + comuns + situacao + QStringLiteral(" AS PassagemSituacao, ") + situacao
        + QStringLiteral(" AS SitBilh, ") + confirmados.arg(QString()) + QStringLiteral(" AS ValorTotalPagamento, ")
        + confirmados.arg(QStringLiteral(" AND cp.Tipo = VendaPagamento.Tipo"))
        + QStringLiteral(" AS ValorPorPagamento, ") + valorRetorno + QStringLiteral(" AS Valor, IFNULL(") + valorRetorno
        + QStringLiteral(" / ") + confirmados.arg(QString()) + QStringLiteral(", 0) AS Porcentagem, ") + forma
        + QStringLiteral(" AS FormaPagamento, ") + acrescimo
        + QStringLiteral(" AS ValorAcrescimo, 0 AS ValorFormaPagamento, ") + QString::fromUtf8(SColunasResumo) + fim
        + origemResumo(emitente)
        + QStringLiteral("LEFT JOIN qbx.VendaPagamentoSituacao ON VendaPagamentoSituacao.VendaPagamento_Id = "
                         "VendaPagamento.Id "
                         "LEFT JOIN qbx.DevolucaoPassagemItem ON DevolucaoPassagemItem.MVDQA50_Id = Passagem.Id "
                         "LEFT JOIN qbx.DevolucaoPassagem ON DevolucaoPassagem.Id = "
                         "DevolucaoPassagemItem.DevolucaoPassagem_Id ")
        + QString::fromUtf8(SCondicoesResumo) + QStringLiteral(" AND ") + situacao
        + QStringLiteral(
            " IN ('C', 'D') AND VendaPagamento.Valor <> 0 AND (VendaPagamentoSituacao.Situacao IS NULL OR "
            "VendaPagamentoSituacao.Situacao IN ('Confirmado', 'Aprovado')) AND (Passagem.SitBilh <> 'D' OR "
            "(IFNULL(DevolucaoPassagem.ValorRestituirViaFatura, 0) + "
            "IFNULL(DevolucaoPassagem.ValorRestituirViaAgencia, 0) + "
            "IFNULL(DevolucaoPassagem.ValorCashBack, 0) <> 0 AND DevolucaoPassagem.Id NOT IN (SELECT "
            "DevolucaoPassagemCancel.DevolucaoPassagem_Id FROM qbx.DevolucaoPassagemCancel WHERE "
            "DATE(DevolucaoPassagemCancel.DataHoraRegistro) BETWEEN :DataVendaInicial AND "
            ":DataVendaFinal)))")
        + filtros(true)
        + QStringLiteral(" GROUP BY Venda_Id, FormaPagamento, VendaPagamentoItem.Gateway HAVING Valor <> 0 AND "
                         "(SitBilh <> 'C' OR ValorTotalPagamento <> Valor)");

    // The gateways' names from their table, bound.
    QString nomes;
    // Builds a small table inside the query, one SELECT per gateway joined by UNION ALL, from
    // which the outer select takes the readable name. A new entry in SGateways needs no other
    // change, but the array must keep at least one, because an empty derived table is no valid
    // SQL. A code that is not found, the empty one included, is shown as it is stored.
    for (std::size_t i = 0; i < std::size(SGateways); ++i) {
        // The index makes the names unique: GatewayCodigo0 and GatewayNome0 for the first pair,
        // GatewayCodigo1 and GatewayNome1 for the second.
        const QByteArray c = "GatewayCodigo" + QByteArray::number(qulonglong(i)),
                         n = "GatewayNome" + QByteArray::number(qulonglong(i));
        // The names are put together at run time, so they go through KeptBindName here, whereas
        // the other binds in these functions are named by literals. The text below must use the
        // same c and n.
        r.Binds.emplace_back(KeptBindName(c), Variant(QString::fromLatin1(SGateways[i].first)));
        r.Binds.emplace_back(KeptBindName(n), Variant(QString::fromLatin1(SGateways[i].second)));
        nomes += (i ? QStringLiteral(" UNION ALL SELECT :") : QStringLiteral("SELECT :")) + QLatin1String(c)
                 + QStringLiteral(" AS Codigo, :") + QLatin1String(n) + QStringLiteral(" AS Nome");
    }
    // Each row gives its own value or its payment's, whichever is smaller, and a cancellation or
    // refund its (negative) share; then the rows are summed. A sale without payment rows (paid as
    // its voucher tells) gives its tickets' value.
    r.Sql =
        QStringLiteral(
            "SELECT Consulta.CEEM_Descricao, Consulta.Seccionamento_Emitente, Consulta.FormaPagamento, "
            "SUM(Consulta.ValorAcrescimo) AS TotalValorAcrescimo, SUM(IF(Consulta.ValorFormaPagamento IS "
            "NULL OR (Consulta.Valor <= Consulta.ValorFormaPagamento AND (Consulta.ValorFormaPagamento > 0 OR "
            "Consulta.Valor < 0)), "
            "Consulta.Valor, Consulta.ValorFormaPagamento)) AS Total, MAX(Consulta.VendaParceiros) AS "
            "VendaParceiros, IFNULL(GatewayNome.Nome, Consulta.Gateway) AS Gateway FROM (")
        + vendas
        + QStringLiteral(" UNION SELECT Id, Venda_Id, CEEM_Descricao, Seccionamento_Emitente, "
                         "VendaParceiros, Gateway, -(ValorPorPagamento * Porcentagem) AS Valor, "
                         "FormaPagamento, -(ValorAcrescimo * Porcentagem), ValorFormaPagamento, TipoVenda, "
                         "PagtoLink_Aprovado, VendaAplicativo, SitBilh, UFEmbarquePais_Id, "
                         "UFDesembarquePais_Id FROM (")
        + retornos + QStringLiteral(") AS ConsultaFinal) AS Consulta LEFT JOIN (") + nomes
        + QStringLiteral(") AS GatewayNome ON GatewayNome.Codigo = Consulta.Gateway WHERE Consulta.Valor <> 0 GROUP "
                         "BY Consulta.CEEM_Descricao, Consulta.Seccionamento_Emitente, Consulta.FormaPagamento, "
                         "Consulta.Gateway");
    // The placeholders of the assembled text itself, bound once for all the places where they
    // stand. The two dates serve the insurance function in both parts and the period in which a
    // return counts as undone.
    r.Binds.emplace_back("TaxaEmb", Variant(P.ConsiderarTaxaEmbarque ? 1 : 0));
    r.Binds.emplace_back("Pedagio", Variant(P.ConsiderarPedagio ? 1 : 0));
    r.Binds.emplace_back("DataVendaInicial", Variant(dataListagem(P.DataInicial)));
    r.Binds.emplace_back("DataVendaFinal", Variant(dataListagem(P.DataFinal)));
    return r;
}

// Sets headings, widths and the money format for the summary of either version. Gateway exists
// only in version 2 and keeps the display it comes with.
void ExibirCamposResumo(DataSet& R)
{
    // Both versions select this column as a MAX over the group, so it is fetched without a test.
    // It is not meant for display.
    R.FieldByName("VendaParceiros").setVisible(false);
    const QString dinheiro = QStringLiteral("#,##0.00");
    SetFieldDisplay(R, QStringLiteral("Total"), QStringLiteral("Total"), 10, dinheiro);
    // Only version 2 sums surcharges; version 1's summary has no such column, so the lookup
    // decides.
    if (R.FindField(QStringLiteral("TotalValorAcrescimo")))
        SetFieldDisplay(R, QStringLiteral("TotalValorAcrescimo"), QStringLiteral("Acréscimos de parcelamento"), 24,
                        dinheiro);
    SetFieldDisplay(R, QStringLiteral("CEEM_Descricao"), QStringLiteral("CEEM"), 20, QString());
    SetFieldDisplay(R, QStringLiteral("Seccionamento_Emitente"), QStringLiteral("Agência"), 20, QString());
    SetFieldDisplay(R, QStringLiteral("FormaPagamento"), QStringLiteral("Forma de pagamento"), 20, QString());
}
