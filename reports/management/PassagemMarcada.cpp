/*
 * Supplies the SQL pieces from which the statements on booked tickets are put together: joins,
 * filter, break expressions and derived columns. The pieces refer to each other only by table
 * alias, so the expressions and the filter are valid just where JuntasPassagemMarcada, or joins
 * with the same aliases, provide them. The filter writes its values into the caller's binds as it
 * builds its text. The effective authority is a calculated column, so it is filtered by wrapping
 * the finished select in RestringirPoderConcedente.
 */
#include "PassagemMarcada.h"

#include "KyQuery.h"

namespace {

// Turns the ids into the variants KyBindList takes. An empty list stays empty, which the filter
// reads as no restriction.
QList<Variant> Valores(const QList<int>& Ids)
{
    QList<Variant> v;
    v.reserve(Ids.size());
    for (int i : Ids)
        v << Variant(i);
    return v;
}

QList<Variant> Valores(const QStringList& Codigos)
{
    QList<Variant> v;
    v.reserve(Codigos.size());
    for (const QString& c : Codigos)
        v << Variant(c);
    return v;
}

} // namespace

// The position in this list is the AgruparPor value that DescricaoQuebra and OrdemQuebra switch
// on, so the three have to keep the same order.
const QStringList& AgrupamentosPassagemMarcada()
{
    static const QStringList a = {QStringLiteral("Agência emitente"), QStringLiteral("Embarque"),
                                  QStringLiteral("Desembarque"), QStringLiteral("Itinerário"), QStringLiteral("UF")};
    return a;
}

// The break's text as code and name, for example "PR - SP" for the states. A number outside 0 to 3
// falls to the state pair.
QString DescricaoQuebra(int AgruparPor)
{
    switch (AgruparPor) {
    case 0: return QStringLiteral("CONCAT(Emitente.Codigo, ' - ', Emitente.Nome)");
    case 1: return QStringLiteral("CONCAT(SEmb.Codigo, ' - ', SEmb.Nome)");
    case 2: return QStringLiteral("CONCAT(SDes.Codigo, ' - ', SDes.Nome)");
    case 3: return QStringLiteral("CONCAT(SEmb.Codigo, ' - ', SEmb.Nome, ' x ', SDes.Codigo, ' - ', SDes.Nome)");
    default: return QStringLiteral("CONCAT(UFEmb.Sigla, ' - ', UFDes.Sigla)");
    }
}

// Sorts by name where DescricaoQuebra begins with the code, so agencies come alphabetically and
// not by code. The state pair has no separate name and uses the same text for both.
QString OrdemQuebra(int AgruparPor)
{
    switch (AgruparPor) {
    case 0: return QStringLiteral("Emitente.Nome");
    case 1: return QStringLiteral("SEmb.Nome");
    case 2: return QStringLiteral("SDes.Nome");
    case 3: return QStringLiteral("CONCAT(SEmb.Nome, SDes.Nome)");
    default: return DescricaoQuebra(AgruparPor);
    }
}

QString IndicePassagemMarcada(const TParametrosPassagemMarcada& P)
{
    return TextoIndice(IndiceConsulta(P.Principal));
}

// Finds, for a line and a stretch, the state line that runs it. Each itinerary stretch enters in
// both directions, so 10 to 20 also answers for 20 to 10. Several state lines may cover the same
// stretch; the row number keeps the one with the lowest EstaduaisLinha.Id, then the lowest
// itinerary Id. That leaves a single row per line, boarding and alighting section, so a left join
// on these three does not multiply tickets.
QString TrechosEstaduais()
{
    return QStringLiteral(R"(SELECT Trecho.Linha_Id, Trecho.Embarque_Id, Trecho.Desembarque_Id, Trecho.Linha_Id_Estadual
                       FROM (SELECT EstaduaisLinha.Linha_Id, Itinerario.Embarque_Id, Itinerario.Desembarque_Id,
                                    EstaduaisLinha.Linha_Id_Estadual,
                                    ROW_NUMBER() OVER (PARTITION BY EstaduaisLinha.Linha_Id, Itinerario.Embarque_Id,
                                                                    Itinerario.Desembarque_Id
                                                       ORDER BY EstaduaisLinha.Id, Itinerario.Id) AS Ordem
                               FROM EstaduaisLinha
                               JOIN (SELECT Id, Linha_Id, SeccionamentoInicial_Id AS Embarque_Id,
                                            SeccionamentoFinal_Id AS Desembarque_Id
                                       FROM ItinerarioLinha
                                     UNION ALL
                                     SELECT Id, Linha_Id, SeccionamentoFinal_Id, SeccionamentoInicial_Id
                                       FROM ItinerarioLinha) AS Itinerario
                                 ON Itinerario.Linha_Id = EstaduaisLinha.Linha_Id_Estadual) AS Trecho
                      WHERE Trecho.Ordem = 1)");
}

// The sale is reached through whichever of the three item tables holds the ticket, tried in the
// order BPe, ECF, plain item; without one the ticket stays, with a null Venda. A blank boarding or
// alighting code falls back to the origin or destination. The plain joins drop a ticket whose
// line, agency, section or vehicle type finds no match. The state line is joined only when both
// states are equal, so other trips leave LinhaEstadual null.
QString JuntasPassagemMarcada(const TParametrosPassagemMarcada& P)
{
    // The state line of a same-state trip, joined from the ranked stretches.
    return QStringLiteral("FROM RoDaz.MVDQA50 AS P") + IndicePassagemMarcada(P) + QStringLiteral(R"(
          LEFT JOIN VendaItemBPe ON VendaItemBPe.MVDQA50_Id = P.Id
          LEFT JOIN VendaItemECF ON VendaItemECF.MVDQA50_Id = P.Id
          LEFT JOIN VendaItem ON VendaItem.MVDQA50_Id = P.Id
          LEFT JOIN Venda ON Venda.Id = COALESCE(VendaItemBPe.Venda_Id, VendaItemECF.Venda_Id, VendaItem.Venda_Id)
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
          JOIN TipoVeiculo ON TipoVeiculo.CategoriaZVD = P.Categ
          LEFT JOIN ()")
           + TrechosEstaduais() + QStringLiteral(R"() AS TrechoEstadual
                 ON UFEmb.Id = UFDes.Id AND TrechoEstadual.Linha_Id = Linha.Id
                AND TrechoEstadual.Embarque_Id = SEmb.Id AND TrechoEstadual.Desembarque_Id = SDes.Id
          LEFT JOIN Linha AS LinhaEstadual ON LinhaEstadual.Id = TrechoEstadual.Linha_Id_Estadual)");
}

QString LinhaTipoPassagem()
{
    return QStringLiteral("IF(UFEmb.Id = UFDes.Id, 'Estadual', 'Federal')");
}

// Combines the line's direction with the schedule's: a Norte line on '1' and a Sul line on '2'
// both run Norte. All other combinations, nulls included, give Sul.
QString ViagemSentidoPassagem()
{
    return QStringLiteral("IF((Linha.Sentido = 'Norte' AND P.Sentido = '1') OR (Linha.Sentido = 'Sul' AND"
                          " P.Sentido = '2'), 'Norte', 'Sul')");
}

QString HorarioSentidoPassagem()
{
    return QStringLiteral("IF(P.Sentido = '1', 'Ida', 'Volta')");
}

// Null, not an empty text, when the trip has no state line. A line without a description still
// shows its code.
QString LinhaEstadualPassagem()
{
    return QStringLiteral(
        "IF(LinhaEstadual.Id IS NULL, NULL,"
        " CONCAT(LinhaEstadual.Codigo, ' - ', IFNULL(Func_LinhaDescricao(LinhaEstadual.Codigo), '')))");
}

// The effective authority: that of the state line when the trip has one, else that of the ticket's
// line. RestringirPoderConcedente compares this value.
QString PoderConcedentePassagem()
{
    return QStringLiteral("IFNULL(LinhaEstadual.PoderConcedente_Id, Linha.PoderConcedente_Id)");
}

// Returns conditions joined by AND, without the word WHERE. The first two are added in every case,
// so the text is never empty. It names Venda, Emitente and the region, state and section aliases,
// and therefore needs the joins of JuntasPassagemMarcada.
QString FiltroPassagem(const TParametrosPassagemMarcada& P, SqlBinds& Binds)
{
    QStringList c;
    // A VOUCHER ticket passes only in situation N or S, other models also in C and D.
    c << QStringLiteral("TRIM(P.Modelo) NOT IN ('CORTESIA', 'CONEXAO', 'RESERVA', 'PASSE')"
                        " AND P.TipoBilh NOT IN ('04', '13', '24', '25', '27')"
                        " AND ((TRIM(P.Modelo) = 'VOUCHER' AND P.SitBilh IN ('N', 'S'))"
                        " OR (TRIM(P.Modelo) <> 'VOUCHER' AND P.SitBilh IN ('N', 'S', 'C', 'D')))");
    // A ticket needs a seat. With ListaEmbarcado, outside the regulatory form, one without a seat
    // also passes when its sale is of type Cobrador.
    c << (P.ListaEmbarcado && !P.Regulatorio
              ? QStringLiteral("(IFNULL(P.Poltrona, '') <> '' OR TRIM(Venda.Tipo) = 'Cobrador')")
              : QStringLiteral("IFNULL(P.Poltrona, '') <> ''"));
    // An empty list adds neither condition nor values, so it means no restriction. Each call uses
    // its own prefix, which keeps the bind names of the lists apart.
    const auto lista = [&](const char* coluna, const char* prefixo, const QList<Variant>& v) {
        if (!v.isEmpty())
            c << QString::fromLatin1(coluna) + QStringLiteral(" IN (") + KyBindList(prefixo, v, Binds) + u')';
    };
    if (!P.Regulatorio)
        lista("Linha.Id", "GrupoLinha", Valores(P.Linhas));
    // The main page's conditions; its authority is the effective one, applied outside.
    TParametrosRelPassagem principal = P.Principal;
    // Cleared in a copy, so the caller's parameters stay as they are. Left in, the authority would
    // be compared with the line's own, and a trip on a state line with another authority would be
    // judged by the wrong one. The states are applied further down on the joined UFEmb and UFDes.
    principal.PoderConcedente_Id = 0;
    principal.UFEmbarque.clear();
    principal.UFDesembarque.clear();
    const QString principais = CondicoesPrincipais(principal, Binds);
    // "1 = 1" is what CondicoesPrincipais gives when it has nothing to restrict, so it is left out
    // of the text.
    if (principais != QLatin1String("1 = 1"))
        c << principais;
    if (!P.Regulatorio) {
        lista("Emitente.Id", "Agencia", Valores(P.Agencias));
        // Blank entries are removed first, so a list holding nothing else restricts nothing
        // instead of asking for an empty type.
        QStringList rmd;
        for (const QString& t : P.TiposRmd)
            if (!t.trimmed().isEmpty())
                rmd << t.trimmed();
        lista("P.CodOAg", "TipoRmd", Valores(rmd));
        lista("REmb.Id", "RegiaoEmb", Valores(P.RegiaoEmbarque));
        lista("RDes.Id", "RegiaoDes", Valores(P.RegiaoDesembarque));
        lista("UFEmb.Id", "UFEmb", Valores(P.Principal.UFEmbarque));
        lista("UFDes.Id", "UFDes", Valores(P.Principal.UFDesembarque));
        lista("LEmb.Id", "LocalidadeEmb", Valores(P.LocalidadeEmbarque));
        lista("LDes.Id", "LocalidadeDes", Valores(P.LocalidadeDesembarque));
        lista("SEmb.Id", "SeccEmb", Valores(P.SeccEmbarque));
        lista("SDes.Id", "SeccDes", Valores(P.SeccDesembarque));
        if (!P.Operador.trimmed().isEmpty()) {
            c << QStringLiteral("P.Operador = :Operador");
            Binds.push_back({"Operador", P.Operador.trimmed()});
        }
        // Here 2 asks for type '5' alone, 1 for everything but it, a null type included, and other
        // values for no restriction. The numbers differ from those of TParametrosIdosoItinerario,
        // where 2 means both kinds.
        if (P.TipoIdoso == 2)
            c << QStringLiteral("P.Tipo = '5'");
        else if (P.TipoIdoso == 1)
            c << QStringLiteral("IFNULL(P.Tipo, '') <> '5'");
    } else {
        lista("P.TipoBilh", "TipoBilhete", Valores(P.TiposBilhete));
    }
    return c.join(QStringLiteral(" AND "));
}

// Wraps a finished select as a derived table, because a select alias cannot be used in its own
// WHERE. Interna has to return a column PoderConcedente_Id whenever an authority is chosen, and
// its own values must already be in Binds. Callers append their ORDER BY to the result, using
// Alias.
QString RestringirPoderConcedente(const TParametrosPassagemMarcada& P, const QString& Interna, SqlBinds& Binds,
                                  const QString& Colunas, const QString& Alias)
{
    QString sql =
        QStringLiteral("SELECT ") + Colunas + QStringLiteral(" FROM (") + Interna + QStringLiteral(") AS ") + Alias;
    // With 0 the select is still wrapped but not filtered, so the outer alias is there in both
    // cases.
    if (P.Principal.PoderConcedente_Id > 0) {
        sql += QStringLiteral(" WHERE ") + Alias + QStringLiteral(".PoderConcedente_Id = :PoderConcedenteEfetivo");
        Binds.push_back({"PoderConcedenteEfetivo", P.Principal.PoderConcedente_Id});
    }
    return sql;
}
