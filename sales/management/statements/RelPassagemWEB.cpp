/*
 * Turns a set of optional filters into SQL text with bound values and loads the matching tickets
 * of type '15' into an in-memory list. CarregarPassagensWEB takes the statement from
 * SqlPassagensWEB, runs it and copies the rows; SqlPassagensWEB in turn gets most of its WHERE
 * from CondicoesPrincipais and its index from IndiceConsulta. The conditions name the aliases P,
 * Linha, UFEmb, UFDes, PoderConcedente and TipoVeiculo, so a statement using them must join those
 * tables under the same names. The loading does not call VerificarPeriodosRel; checking the
 * periods beforehand is left to the caller.
 */
#include "RelPassagemWEB.h"

#include "Exception.h"
#include "KyDBClient.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "SeccionamentosFiltro.h"

#include <vector>

// Reversed periods are reported before incomplete ones, and one reversed period is refused even
// when the other is good. One complete period is enough: sale dates 01/03 to 31/03 without trip
// dates give Validos, while a start date alone gives Insuficientes.
TPeriodosRel VerificarPeriodosRel(const TParametrosRelPassagem& P)
{
    // Compares the ends only when both are given, so a period with one end is not taken as
    // reversed. Equal ends pass, which makes a single day a valid period.
    const auto invalido = [](TDateTime a, TDateTime b) { return !a.isZero() && !b.isZero() && b < a; };
    if (invalido(P.DataVendaInicial, P.DataVendaFinal))
        return TPeriodosRel::VendaInvalida;
    if (invalido(P.DataViagemInicial, P.DataViagemFinal))
        return TPeriodosRel::ViagemInvalida;
    const bool venda = !P.DataVendaInicial.isZero() && !P.DataVendaFinal.isZero();
    const bool viagem = !P.DataViagemInicial.isZero() && !P.DataViagemFinal.isZero();
    return venda || viagem ? TPeriodosRel::Validos : TPeriodosRel::Insuficientes;
}

// The sale dates win when both periods are complete. A period with one end selects no index,
// although CondicoesPrincipais still filters by that end.
TIndiceRel IndiceConsulta(const TParametrosRelPassagem& P)
{
    if (!P.DataVendaInicial.isZero() && !P.DataVendaFinal.isZero())
        return TIndiceRel::Venda;
    if (!P.DataViagemInicial.isZero() && !P.DataViagemFinal.isZero())
        return TIndiceRel::Viagem;
    return TIndiceRel::Nenhum;
}

// The text starts with a space because it is appended directly after the table's alias.
// SqlPassagensWEB names another index for Venda and calls this for the other two cases.
QString TextoIndice(TIndiceRel Indice)
{
    switch (Indice) {
    case TIndiceRel::Venda: return QStringLiteral(" FORCE INDEX (Venda)");
    case TIndiceRel::Viagem: return QStringLiteral(" FORCE INDEX (Viagem)");
    case TIndiceRel::Nenhum: break;
    }
    return {};
}

// Each filter that is set adds a condition and its value together, as a placeholder in the text
// needs a value of the same name. Binds is appended to and not cleared, so a caller may put its
// own values there first, as SqlPassagensWEB does. Blank texts, ids of zero or less and zero dates
// add nothing.
QString CondicoesPrincipais(const TParametrosRelPassagem& P, SqlBinds& Binds)
{
    QStringList c;
    if (!P.Linha_Codigo.trimmed().isEmpty()) {
        c << QStringLiteral("Linha.Codigo = :Linha_Codigo");
        Binds.push_back({"Linha_Codigo", P.Linha_Codigo.trimmed()});
    }
    if (!P.Linha_Tipo.isEmpty()) {
        // The type is derived from the stops' states: the same state for boarding and alighting is
        // 'Estadual', two different ones 'Federal'. SqlPassagensWEB repeats the expression for its
        // Linha_Tipo column, so both must change together or the filter and the column disagree.
        c << QStringLiteral("IF(UFEmb.Id = UFDes.Id, 'Estadual', 'Federal') = :Linha_Tipo");
        Binds.push_back({"Linha_Tipo", P.Linha_Tipo});
    }
    if (!P.Empresa_Codigo.trimmed().isEmpty()) {
        c << QStringLiteral("P.Codigo = :Empresa_Codigo");
        Binds.push_back({"Empresa_Codigo", P.Empresa_Codigo.trimmed()});
    }
    // The optional tells "no time" from midnight, which a test for zero could not. Only the time
    // part is bound, whatever date the value carries.
    if (P.HoraSaida) {
        c << QStringLiteral("P.HorInic = :HoraSaida");
        Binds.push_back({"HoraSaida", P.HoraSaida->timePart(), ftTime});
    }
    if (!P.Horario_Sentido.isEmpty()) {
        c << QStringLiteral("P.Sentido = :Horario_Sentido");
        // Any text but "Ida" is bound as '2', so the test for an empty text above is what keeps
        // "no choice" from meaning the return direction.
        Binds.push_back(
            {"Horario_Sentido", P.Horario_Sentido == QLatin1String("Ida") ? QStringLiteral("1") : QStringLiteral("2")});
    }
    if (!P.Viagem_Sentido.isEmpty()) {
        // The line's direction is combined with the ticket's: a 'Norte' line runs north on '1' and
        // south on '2', a 'Sul' line the other way round. Whatever fits neither north case counts
        // as 'Sul'. The Viagem_Sentido column of SqlPassagensWEB uses the same expression.
        c << QStringLiteral("IF((Linha.Sentido = 'Norte' AND P.Sentido = '1') OR (Linha.Sentido = 'Sul' AND"
                            " P.Sentido = '2'), 'Norte', 'Sul') = :Viagem_Sentido");
        Binds.push_back({"Viagem_Sentido", P.Viagem_Sentido});
    }
    if (P.PoderConcedente_Id > 0) {
        c << QStringLiteral("PoderConcedente.Id = :PoderConcedente_Id");
        Binds.push_back({"PoderConcedente_Id", P.PoderConcedente_Id});
    }
    if (P.TipoVeiculo_Id > 0) {
        c << QStringLiteral("TipoVeiculo.Id = :TipoVeiculo_Id");
        Binds.push_back({"TipoVeiculo_Id", P.TipoVeiculo_Id});
    }
    // Each end is a condition of its own, so a lone start or end still narrows the result. The
    // time part is dropped before binding, and the comparisons below include both end dates.
    const auto data = [&](TDateTime d, const char* condicao, const char* nome) {
        if (d.isZero())
            return;
        c << QString::fromLatin1(condicao);
        Binds.push_back({nome, d.datePart(), ftDate});
    };
    data(P.DataVendaInicial, "P.Venda >= :DataVendaInicial", "DataVendaInicial");
    data(P.DataVendaFinal, "P.Venda <= :DataVendaFinal", "DataVendaFinal");
    data(P.DataViagemInicial, "P.Viagem >= :DataViagemInicial", "DataViagemInicial");
    data(P.DataViagemFinal, "P.Viagem <= :DataViagemFinal", "DataViagemFinal");
    // The neutral condition lets a caller join the result with AND without testing for an empty
    // text.
    return c.isEmpty() ? QStringLiteral("1 = 1") : c.join(QStringLiteral(" AND "));
}

TConsultaRel SqlPassagensWEB(const TParametrosRelPassagem& P, const QString& AgenciaWEB)
{
    TConsultaRel r;
    // Each element is a condition that the final join links with AND. The text from
    // CondicoesPrincipais goes in as one element without brackets, which works because its one OR
    // is enclosed inside the IF; a condition with a bare OR would need its own brackets.
    QStringList c = {QStringLiteral("P.TipoBilh = '15'"), QStringLiteral("IFNULL(P.CodAgExt, '') <> :AgenciaWEB")};
    r.Binds.push_back({"AgenciaWEB", AgenciaWEB});
    c << CondicoesPrincipais(P, r.Binds);
    // The ids go into the text as integers instead of bound values, since the number of them
    // varies. An empty list must add no condition, because IN () is not valid SQL; choosing no
    // agency therefore means no restriction by agency.
    if (!P.Agencias.isEmpty())
        c << (P.FiltrarEmbarque ? QStringLiteral("SEmb.Id IN (") : QStringLiteral("Emitente.Id IN ("))
                 + ListaInteiros(P.Agencias) + u')';
    if (!P.UFEmbarque.isEmpty())
        c << QStringLiteral("UFEmb.Id IN (") + ListaInteiros(P.UFEmbarque) + u')';
    if (!P.UFDesembarque.isEmpty())
        c << QStringLiteral("UFDes.Id IN (") + ListaInteiros(P.UFDesembarque) + u')';
    // The boarding stop stands for the boarding agency, by the origin when the ticket names none.
    // By sale dates the tickets are found by date and type, so only the web-sold ones are read, and
    // read in the order of their rows (the dates' tickets lie spread over the whole table). The
    // discounts and additions are asked once a ticket, so their answers are not cached.
    const TIndiceRel indice = IndiceConsulta(P);
    // The inner select turns null amounts into zero, as one null would make the whole sum null,
    // and the outer one can then use Descontos by name. With Tarifa 100, Seguro 2, Pedagio 3,
    // TaxaEmb 5 and Descontos 10, TotalPago is 100; AcrescimoPago is listed but not added. The
    // plain joins drop a ticket whose line, agency, vehicle type or stop is not found, while the
    // left join keeps one without a complement. SET STATEMENT confines the optimizer settings to
    // this statement.
    r.Sql =
        QStringLiteral("SET STATEMENT optimizer_switch = 'mrr=on,mrr_sort_keys=on,mrr_cost_based=off,"
                       "subquery_cache=off' FOR ")
        + QStringLiteral(R"(
        SELECT X.*,
               X.Tarifa + X.Seguro + X.Pedagio + X.Balsa + X.TaxaEmb + X.TaxaServicoValor + X.IntermediacaoValor
                   - X.Descontos AS TotalPago
          FROM (SELECT P.Id, P.Venda, P.Codigo, TRIM(P.Modelo) AS Modelo, TRIM(P.Serie) AS Serie, P.Bilhete,
                       CONCAT(Emitente.Codigo, ' - ', Emitente.Nome) AS AgenciaEmitente,
                       CONCAT(SEmb.Codigo, ' - ', SEmb.Nome) AS AgenciaEmbarque,
                       CONCAT(SEmb.Nome, ' x ', SDes.Nome) AS Itinerario,
                       Linha.Codigo AS Linha_Codigo, IF(UFEmb.Id = UFDes.Id, 'Estadual', 'Federal') AS Linha_Tipo,
                       IF((Linha.Sentido = 'Norte' AND P.Sentido = '1') OR (Linha.Sentido = 'Sul' AND P.Sentido = '2'),
                          'Norte', 'Sul') AS Viagem_Sentido,
                       P.SitBilh AS Situacao, DATE_FORMAT(P.Venda, '%d/%m/%Y') AS DataVenda,
                       P.Saida AS Horario_DataSaida, P.HorInic AS Horario_HoraSaida,
                       IF(P.Sentido = '1', 'Ida', 'Volta') AS Horario_Sentido,
                       P.Viagem AS Viagem_DataEmbarque, P.HorPart AS Viagem_HoraEmbarque, P.Categ AS Categoria,
                       P.Poltrona, UPPER(P.NomePass) AS PassageiroNome, P.NumDoc AS PassageiroDocumento,
                       P.Fone AS PassageiroTelefone,
                       IFNULL(P.Tarifa, 0) AS Tarifa, IFNULL(P.Seguro, 0) AS Seguro, IFNULL(P.Pedagio, 0) AS Pedagio,
                       IFNULL(P.Balsa, 0) AS Balsa, IFNULL(P.TaxaEmb, 0) AS TaxaEmb,
                       IFNULL(C.IntermediacaoValor, 0) AS IntermediacaoValor,
                       IFNULL(C.TaxaServicoValor, 0) AS TaxaServicoValor,
                       IFNULL((SELECT SUM(DescontoItem.ValorDesconto) FROM RoDaz.DescontoItem
                                WHERE DescontoItem.Empresa = P.Codigo AND DescontoItem.Modelo = TRIM(P.Modelo)
                                  AND DescontoItem.Serie = TRIM(P.Serie) AND DescontoItem.Bilhete = P.Bilhete), 0)
                           AS Descontos,
                       IFNULL((SELECT SUM(VendaPagamentoAcrescimo.Valor) FROM VendaPagamentoAcrescimo
                                WHERE VendaPagamentoAcrescimo.Passagem_Id = P.Id), 0) AS AcrescimoPago
                  FROM RoDaz.MVDQA50 AS P)")
        + (indice == TIndiceRel::Venda ? QStringLiteral(" FORCE INDEX (IX_MVDQA50_VendaTipo)") : TextoIndice(indice))
        + QStringLiteral(R"(
                  LEFT JOIN RoDaz.MVDQA50Complemento AS C ON C.MVDQA50_Id = P.Id
                  JOIN Linha ON Linha.Codigo = P.CodLin
                  JOIN PoderConcedente ON PoderConcedente.Id = Linha.PoderConcedente_Id
                  JOIN Seccionamento AS Emitente ON Emitente.Codigo = P.CodAgExt
                  JOIN TipoVeiculo ON TipoVeiculo.CategoriaZVD = P.Categ
                  JOIN Seccionamento AS SEmb ON SEmb.Codigo = IF(IFNULL(P.CodEmb, '') = '', P.CodOrig, P.CodEmb)
                  JOIN Localidade AS LEmb ON LEmb.Id = SEmb.Localidade_Id
                  JOIN UF AS UFEmb ON UFEmb.Id = LEmb.UF_Id
                  JOIN Seccionamento AS SDes ON SDes.Codigo = IF(IFNULL(P.Desemb, '') = '', P.CodDes, P.Desemb)
                  JOIN Localidade AS LDes ON LDes.Id = SDes.Localidade_Id
                  JOIN UF AS UFDes ON UFDes.Id = LDes.UF_Id
                 WHERE )")
        + c.join(QStringLiteral(" AND ")) + QStringLiteral(") AS X ORDER BY X.Venda, X.Id");
    return r;
}

// The rows are gathered before Lista is touched, so a failing query leaves its former content in
// place. An empty result does not: the list is rebuilt first and the error raised afterwards.
void CarregarPassagensWEB(SqlConnection& Conexao, const TParametrosRelPassagem& P, const QString& AgenciaWEB,
                          TKyClientDataSet& Lista)
{
    // This table drives the reading, the list and the formats. A name must be a column of the
    // statement, and the values are placed by position. Whatever is not text, currency or date is
    // read as a time, so a column of a new type needs its own branch in the loop below.
    static const std::vector<TKyCampoMemoria> campos = {
        {"Codigo", ftString, 10, "Empresa", 8},
        {"Modelo", ftString, 10, "Modelo", 12},
        {"Serie", ftString, 5, "Série", 7},
        {"Bilhete", ftString, 10, "Bilhete", 12},
        {"AgenciaEmitente", ftString, 35, "Agência emitente", 25},
        {"AgenciaEmbarque", ftString, 35, "Agência embarque", 25},
        {"Itinerario", ftString, 50, "Itinerário (Embarque x Desembarque)", 50},
        {"Linha_Codigo", ftString, 10, "Linha", 10},
        {"Linha_Tipo", ftString, 10, "Tipo linha", 10},
        {"Viagem_Sentido", ftString, 5, "Sentido viagem", 5},
        {"Situacao", ftString, 1, "Situação", 1},
        {"DataVenda", ftString, 10, "Data venda", 10},
        {"Horario_DataSaida", ftDate, 0, "Data saída", 10},
        {"Horario_HoraSaida", ftTime, 0, "Hora saída", 10},
        {"Horario_Sentido", ftString, 7, "Sentido", 7},
        {"Viagem_DataEmbarque", ftDate, 0, "Data viagem", 10},
        {"Viagem_HoraEmbarque", ftTime, 0, "Hora viagem", 10},
        {"Categoria", ftString, 10, "Categoria", 10},
        {"Poltrona", ftString, 10, "Poltrona", 10},
        {"PassageiroNome", ftString, 35, "Passageiro", 35},
        {"PassageiroDocumento", ftString, 15, "Documento", 15},
        {"PassageiroTelefone", ftString, 15, "Telefone", 15},
        {"Tarifa", ftCurrency, 0, "Tarifa", 12},
        {"Seguro", ftCurrency, 0, "Seguro", 12},
        {"Pedagio", ftCurrency, 0, "Pedágio", 12},
        {"Balsa", ftCurrency, 0, "Balsa", 12},
        {"TaxaEmb", ftCurrency, 0, "Taxa embarque", 15},
        {"IntermediacaoValor", ftCurrency, 0, "Intermediação", 12},
        {"TaxaServicoValor", ftCurrency, 0, "Taxa serviço", 12},
        {"Descontos", ftCurrency, 0, "Descontos", 12},
        {"TotalPago", ftCurrency, 0, "Total pago", 12},
        {"AcrescimoPago", ftCurrency, 0, "Acréscimo pago", 12},
    };
    const TConsultaRel c = SqlPassagensWEB(P, AgenciaWEB);
    auto q = KyOpenQuery(Conexao, c.Sql, c.Binds);
    // The fields are looked up once instead of once per row. The pointers belong to the query, so
    // q must stay alive until the loop ends.
    std::vector<const Field*> origem;
    for (const TKyCampoMemoria& m : campos)
        origem.push_back(&q->FieldByName(QLatin1String(m.Nome)));
    std::vector<std::vector<Variant>> linhas;
    linhas.reserve(std::size_t(q->RecordCount()));
    for (q->First(); !q->Eof(); q->Next()) {
        std::vector<Variant> l;
        l.reserve(campos.size());
        for (std::size_t i = 0; i < campos.size(); ++i) {
            const Field& f = *origem[i];
            // Tested before the types so that a null stays null and does not pass through a
            // conversion.
            if (f.IsNull())
                l.push_back(Variant::null());
            else if (campos[i].Tipo == ftString)
                // Texts longer than their column are cut.
                l.push_back(Variant(f.AsString().left(campos[i].Tamanho)));
            else if (campos[i].Tipo == ftCurrency)
                l.push_back(Variant(f.AsCurrency()));
            else if (campos[i].Tipo == ftDate)
                l.push_back(Variant(f.AsDateTime().datePart()));
            else
                l.push_back(Variant(f.AsDateTime().timePart()));
        }
        linhas.push_back(std::move(l));
    }
    Lista.Close();
    Lista.Criar(campos, std::move(linhas));
    // The formats can be set only now, because Criar makes the fields.
    for (const TKyCampoMemoria& m : campos) {
        Field& f = Lista.FieldByName(QLatin1String(m.Nome));
        if (m.Tipo == ftCurrency)
            f.setDisplayFormat(QStringLiteral("#,##0.00"));
        else if (m.Tipo == ftTime)
            f.setDisplayFormat(QStringLiteral("hh:nn"));
    }
    if (Lista.IsEmpty())
        RaiseError(QStringLiteral("Nenhum registro disponível para esta operação."));
    Lista.First();
}
