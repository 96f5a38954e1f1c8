/*
 * Finds the period's tickets of the chosen gratuity kinds, reprices them and totals value and
 * quantity by agency and kind, then lists or prints them. The TiposGratuidade table, indexed by
 * TTipoGratuidade, supplies the SQL flags, the dataset fields and the labels.
 * ProcessarDemoGratuidades fills the dataset and returns the grand totals; ImprimirDemoGratuidades
 * needs both. ListarPassagensGratuidades runs its own query over the same ticket source and flags,
 * and gives each ticket one kind, whereas the totals may count a ticket under several.
 */
#include "DemoGratuidades.h"

#include "DataSet.h"
#include "Exception.h"
#include "ImpressaoDemoVenda.h"
#include "KyDBClient.h"
#include "KyDBUtils.h"
#include "KyNumberFormats.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "RecalculoTarifa.h"
#include "SqlConnection.h"
#include "TextPrint.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <vector>

namespace {

// One row of the table that describes a kind. Rotulo and Titulo may hold accents and are read as
// UTF-8; the other texts are plain ASCII, because they serve as SQL names, SQL literals or field
// names.
struct TTipoGratuidadeInfo {
    // Also the name of the query column that ProcessarDemoGratuidades reads back for the kind, so
    // it must match an alias in the statement.
    const char* Filtro; // the statement's flag that selects the ticket
    // Compared with the Tipo text that the list's CASE produces, which is why it can differ from
    // the column name.
    const char* Lista;  // its label in the ticket list
    // The dataset's field for the kind's value; Quantidade names the field for its ticket count.
    const char* Valor;
    const char* Quantidade;
    const char* Rotulo; // grid label
    const char* Titulo; // print title
};

// In the kinds' order (TTipoGratuidade).
const std::array<TTipoGratuidadeInfo, QtdTiposGratuidade> TiposGratuidade{{
    {"Idoso", "Idoso", "TotalTarifaIdoso", "TotalQtdIdoso", "Idoso", "Idoso"},
    {"IdosoParcial", "IdosoParcial", "TotalTarifaIdosoParcial", "TotalQtdIdosoParcial", "Idoso Parcial", "Idoso parc."},
    {"Crianca", "Crianca", "TotalTarifaCrianca", "TotalQtdCrianca", "Criança", "Criança"},
    {"Passe", "Passe", "TotalTarifaPasse", "TotalQtdPasse", "Passe normal", "Passe normal"},
    {"Deficiente", "Deficiente", "TotalTarifaDeficiente", "TotalQtdDeficiente", "Passe deficiente", "Deficiente"},
    {"Cortesia", "Cortesia", "TotalTarifaCortesia", "TotalQtdCortesia", "Cortesia", "Cortesia"},
    {"Desconto", "Desconto", "TotalTarifaDesconto", "TotalQtdDesconto", "Descontos", "Descontos"},
    {"Jovem", "Jovem", "TotalTarifaJovem", "TotalQtdJovem", "Jovem", "Jovem"},
    {"Militar", "Militar", "TotalTarifaMilitar", "TotalQtdMilitar", "Militar", "Militar"},
}};

// The statement's HAVING names the kinds in this order.
constexpr std::array<TTipoGratuidade, QtdTiposGratuidade> OrdemFiltroGratuidades{
    TTipoGratuidade::Idoso,      TTipoGratuidade::IdosoParcial, TTipoGratuidade::Cortesia,
    TTipoGratuidade::Deficiente, TTipoGratuidade::PasseNormal,  TTipoGratuidade::Crianca,
    TTipoGratuidade::Descontos,  TTipoGratuidade::Jovem,        TTipoGratuidade::Militar};
// And the ticket list's filter in this one.
constexpr std::array<TTipoGratuidade, QtdTiposGratuidade> OrdemListaGratuidades{
    TTipoGratuidade::Idoso,       TTipoGratuidade::IdosoParcial, TTipoGratuidade::Cortesia,
    TTipoGratuidade::PasseNormal, TTipoGratuidade::Crianca,      TTipoGratuidade::Deficiente,
    TTipoGratuidade::Descontos,   TTipoGratuidade::Jovem,        TTipoGratuidade::Militar};

// The number indexes P.Tipos, TiposGratuidade and the Valor and Quantidade totals alike, so a new
// kind has to take the same position in all of them.
std::size_t indiceGratuidade(TTipoGratuidade t)
{
    return static_cast<std::size_t>(t);
}

// Both queries test this before building their condition: with no kind chosen, the joined filter
// would be empty and leave HAVING or WHERE without an expression.
bool algumTipoGratuidade(const TParametrosDemoGratuidades& P)
{
    for (bool b : P.Tipos)
        if (b)
            return true;
    return false;
}

// The kind flags of a ticket (1 or 0) and its discounts, over RoDaz.MVDQA50 AS Passagem.
const char* const SColunasTiposGratuidade = R"(
           COALESCE(Passagem.TipoBilh = '11' AND Passagem.Tarifa <= 0, 0) AS Idoso,
           COALESCE(Passagem.TipoBilh = '11' AND Passagem.Tarifa > 0, 0) AS IdosoParcial,
           COALESCE(TRIM(Passagem.Modelo) IN ('66', '166') AND Passagem.SitBilh = 'N', 0) AS Cortesia,
           COALESCE(Passagem.TipoBilh = '06' AND Passagem.SitBilh = 'N', 0) AS Deficiente,
           COALESCE(Passagem.TipoBilh = '08' AND Passagem.SitBilh = 'N', 0) AS Crianca,
           COALESCE(Passagem.TipoBilh = '10' AND Passagem.SitBilh = 'N', 0) AS Jovem,
           COALESCE(Passagem.TipoBilh IN ('16', '26') AND Passagem.SitBilh = 'N', 0) AS Militar,
           COALESCE(Passagem.TipoBilh = '05' AND Passagem.SitBilh = 'N' AND TRIM(Passagem.Modelo) = 'PASSE'
                    AND TRIM(Passagem.Serie) = 'S/N', 0) AS Passe,
           COALESCE((SELECT SUM(DescontoItem.ValorDesconto)
                       FROM RoDaz.DescontoItem
                      WHERE DescontoItem.Empresa = Passagem.Codigo AND DescontoItem.Bilhete = Passagem.Bilhete
                        AND TRIM(DescontoItem.Modelo) = TRIM(Passagem.Modelo)
                        AND TRIM(DescontoItem.Serie) = TRIM(Passagem.Serie)), 0) AS Descontos)";

// The tickets of the period (and agency), valid and not reservations.
QString origemPassagensGratuidades(const TParametrosDemoGratuidades& P, const QString& Agencia, SqlBinds& b)
{
    // The joins are inner, so a ticket whose agency, boarding or alighting stop is not in
    // Seccionamento drops out of both the totals and the list. Boarding falls back to the origin
    // and alighting to the destination when their codes are null. A null Modelo fails the
    // comparison with 'RESERVA' and is left out too.
    QString sql = QStringLiteral(R"(
      FROM RoDaz.MVDQA50 AS Passagem FORCE INDEX (Venda)
      JOIN Seccionamento AS Agencia ON Agencia.Codigo = Passagem.CodAgExt
      JOIN Seccionamento AS Embarque ON Embarque.Codigo = COALESCE(Passagem.CodEmb, Passagem.CodOrig)
      JOIN Seccionamento AS Desembarque ON Desembarque.Codigo = COALESCE(Passagem.Desemb, Passagem.CodDes)
     WHERE Passagem.Venda BETWEEN :DataInicial AND :DataFinal
       AND TRIM(Passagem.Modelo) <> 'RESERVA' AND Passagem.SitBilh = 'N')");
    // The binds are added to the caller's list, which must go to the query together with the
    // returned text. Both days are included, and datePart removes any time of day.
    b.push_back({"DataInicial", P.DataInicial.datePart(), ftDate});
    b.push_back({"DataFinal", P.DataFinal.datePart(), ftDate});
    // An empty code means all agencies; the condition and its bind are added together, so neither
    // appears without the other.
    if (!Agencia.isEmpty()) {
        sql += QStringLiteral(" AND Passagem.CodAgExt = :Agencia_Codigo");
        b.push_back({"Agencia_Codigo", Agencia});
    }
    return sql;
}

// The running totals of one agency while the tickets are read; it becomes one record of the
// dataset.
struct TLinhaAgenciaGratuidades {
    QString Codigo;
    QString Nome;
    TTotaisDemoGratuidades Totais;
};

} // namespace

namespace {

// The field order is a contract with the registro lambda in ProcessarDemoGratuidades, which
// supplies values by position: code, name, then value and quantity for each kind. Kind number 2,
// Crianca, thus takes positions 6 and 7, counting from 0.
std::vector<TKyCampoMemoria> camposDemoGratuidades()
{
    std::vector<TKyCampoMemoria> campos{{"CodAg", ftString, 8, "Agência", 8},
                                        {"AgenciaNome", ftString, 60, "Nome", 35}};
    for (const TTipoGratuidadeInfo& t : TiposGratuidade) {
        campos.push_back({t.Valor, ftCurrency, 0, t.Rotulo, 15});
        campos.push_back({t.Quantidade, ftInteger, 0, "Quant.", 8});
    }
    return campos;
}

// Sets label, width and the two-decimal format of the value columns. It follows each Criar call,
// since that call defines the fields anew.
void formatarDemoGratuidades(TKyClientDataSet& d)
{
    for (const TTipoGratuidadeInfo& t : TiposGratuidade)
        SetFieldDisplay(d, QString::fromLatin1(t.Valor), QString::fromUtf8(t.Rotulo), 15, FmtNumber2);
}

} // namespace

// Gives the grid its columns before there is a result to show.
void PrepararDemoGratuidades(TKyClientDataSet& d)
{
    d.Criar(camposDemoGratuidades());
    formatarDemoGratuidades(d);
}

// Reads the tickets once, adding each to its agency's totals, then rebuilds d with one record per
// agency and a last TOTAL record. Inicio receives the ticket count and Passo is called after each
// ticket; either may be empty. A query without tickets raises nothing and leaves the TOTAL record
// alone.
TTotaisDemoGratuidades ProcessarDemoGratuidades(TKyClientDataSet& d, SqlConnection& Conexao,
                                                TRecalculoTarifa& Recalculo, const TParametrosDemoGratuidades& P,
                                                const std::function<void(int Total)>& Inicio,
                                                const std::function<void()>& Passo)
{
    PrepararDemoGratuidades(d);
    // With no kind the statement would select nothing.
    if (!algumTipoGratuidade(P))
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    QStringList filtro;
    // Joins the flag names with OR: Idoso and Jovem chosen give "Idoso OR Jovem".
    for (TTipoGratuidade t : OrdemFiltroGratuidades)
        if (P.Tipos[indiceGratuidade(t)])
            filtro << QString::fromLatin1(TiposGratuidade[indiceGratuidade(t)].Filtro);
    SqlBinds b;
    const QString origem = origemPassagensGratuidades(P, P.Agencia_Codigo, b);
    // Desconto is an alias of this same SELECT, which MySQL lets HAVING use but not WHERE. It
    // leaves out partial elderly tickets: one of type '11' with a fare of 40.00 and a discount of
    // 10.00 has IdosoParcial 1 and Desconto 0, so it is counted as partial elderly and not again
    // as a discount.
    const QString sql = QStringLiteral(R"(
    SELECT Consulta.*, (Consulta.Descontos > 0 AND Consulta.IdosoParcial = 0) AS Desconto
      FROM (SELECT Passagem.CodAgExt AS CodAg, Agencia.Nome AS AgenciaNome, Passagem.Venda, Passagem.CodOrig,
                   Passagem.CodDes, COALESCE(Passagem.CodEmb, Passagem.CodOrig) AS CodEmb,
                   COALESCE(Passagem.Desemb, Passagem.CodDes) AS Desemb, Passagem.Categ, Passagem.CodLin,
                   TRIM(Passagem.Modelo) AS Modelo,)")
                        + QString::fromLatin1(SColunasTiposGratuidade) + origem
                        + QStringLiteral(") AS Consulta HAVING ") + filtro.join(QStringLiteral(" OR "))
                        + QStringLiteral(" ORDER BY Consulta.AgenciaNome DESC");
    const auto q = KyOpenQuery(Conexao, sql, b);
    if (Inicio)
        Inicio(q->RecordCount());

    std::vector<TLinhaAgenciaGratuidades> linhas;
    // Maps an agency code to its position in linhas. Positions stay valid when the vector grows,
    // which pointers to its elements would not. Agencies keep the order of their first ticket, so
    // the query's ORDER BY decides the order of the records.
    QHash<QString, std::size_t> porCodigo;
    // The fields are looked up once, before the loop, and give the values of whichever row the
    // query stands on.
    Field& fCodAg = q->FieldByName("CodAg");
    Field& fModelo = q->FieldByName("Modelo");
    Field& fDescontos = q->FieldByName("Descontos");
    std::array<Field*, QtdTiposGratuidade> flags{};
    for (std::size_t i = 0; i < QtdTiposGratuidade; ++i)
        flags[i] = &q->FieldByName(QString::fromLatin1(TiposGratuidade[i].Filtro));
    for (; !q->Eof(); q->Next()) {
        const QString codigo = fCodAg.AsString();
        auto achada = porCodigo.constFind(codigo);
        if (achada == porCodigo.constEnd()) {
            achada = porCodigo.insert(codigo, linhas.size());
            linhas.push_back({codigo, q->FieldByName("AgenciaNome").AsString(), {}});
        }
        // This reference is taken after the possible push_back, which could move the elements, and
        // is used only for the current ticket.
        TTotaisDemoGratuidades& a = linhas[*achada].Totais;
        // A ticket without boarding or alighting code is priced from its origin or destination, the
        // stops the statement names it by; the engine finds no fare for an empty stop.
        const TTarifaRecalculada& t = Recalculo.Tarifa({.Linha = q->FieldByName("CodLin").AsString(),
                                                        .Origem = q->FieldByName("CodOrig").AsString(),
                                                        .Destino = q->FieldByName("CodDes").AsString(),
                                                        .Embarque = q->FieldByName("CodEmb").AsString(),
                                                        .Desembarque = q->FieldByName("Desemb").AsString(),
                                                        .Categoria = q->FieldByName("Categ").AsString(),
                                                        .Data = q->FieldByName("Venda").AsDateTime()});
        // A ticket without a fare adds neither value nor quantity, not even its discount. Its
        // agency already has a line by then, which may stay at zero.
        if (t.Encontrada) {
            const Currency cheia = t.Cheia();
            const auto somar = [&](TTipoGratuidade k, Currency v) {
                a.Valor[indiceGratuidade(k)] += v;
                ++a.Quantidade[indiceGratuidade(k)];
            };
            // Flags are read for every kind, not just the chosen ones: a ticket selected for one
            // kind also adds to the others it is marked with.
            const auto marcado = [&](TTipoGratuidade k) { return flags[indiceGratuidade(k)]->AsInteger() == 1; };
            if (marcado(TTipoGratuidade::Idoso))
                somar(TTipoGratuidade::Idoso, cheia);
            // Only the fare is halved and rounded to cents; the additional amount is added whole.
            // A fare of 80.00 with 5.00 additional gives 40.00 + 5.00 = 45.00.
            if (marcado(TTipoGratuidade::IdosoParcial))
                somar(TTipoGratuidade::IdosoParcial, Currency::fromRaw(t.Tarifa.raw() / 2).rounded(2) + t.Adicional);
            // These kinds are valued at the full recalculated fare, whatever amount the ticket
            // itself carries.
            for (TTipoGratuidade k : {TTipoGratuidade::Crianca, TTipoGratuidade::Deficiente,
                                      TTipoGratuidade::PasseNormal, TTipoGratuidade::Jovem, TTipoGratuidade::Militar})
                if (marcado(k))
                    somar(k, cheia);
            // The courtesy models are the parameter's; the statement's own flag only selects.
            if (StrInList(fModelo.AsString(), P.ModelosCortesia))
                somar(TTipoGratuidade::Cortesia, cheia);
            // The flag decides whether the ticket counts; the value is the sum of its discount
            // items, not a fare.
            if (marcado(TTipoGratuidade::Descontos))
                somar(TTipoGratuidade::Descontos, fDescontos.AsCurrency());
        }
        // Called for tickets without a fare too, so the number of steps matches the total given to
        // Inicio.
        if (Passo)
            Passo();
    }

    TTotaisDemoGratuidades total;
    std::vector<std::vector<Variant>> registros;
    registros.reserve(linhas.size() + 1);
    // Builds a record in the field order of camposDemoGratuidades; the two must change together.
    const auto registro = [](const Variant& codigo, const QString& nome, const TTotaisDemoGratuidades& t) {
        std::vector<Variant> r{codigo, nome};
        for (std::size_t i = 0; i < QtdTiposGratuidade; ++i) {
            r.emplace_back(t.Valor[i]);
            r.emplace_back(t.Quantidade[i]);
        }
        return r;
    };
    // The grand totals are added up from the agency lines, so the TOTAL record agrees with the
    // records above it.
    for (const TLinhaAgenciaGratuidades& l : linhas) {
        registros.push_back(registro(l.Codigo, l.Nome, l.Totais));
        for (std::size_t i = 0; i < QtdTiposGratuidade; ++i) {
            total.Valor[i] += l.Totais.Valor[i];
            total.Quantidade[i] += l.Totais.Quantidade[i];
        }
    }
    // Geral adds the values of all kinds, so a ticket marked with two kinds enters it with both
    // values.
    for (Currency v : total.Valor)
        total.Geral += v;
    // The TOTAL record has a null code, which sets it apart from an agency's record.
    registros.push_back(registro(Variant(), QStringLiteral("TOTAL"), total));
    d.Criar(camposDemoGratuidades(), std::move(registros));
    formatarDemoGratuidades(d);
    d.First();
    return total;
}

// Lists the tickets behind the totals, for the agency given here and not the one in P. The CASE
// takes the first kind that applies, so a disabled passenger's ticket with a discount is listed as
// Deficiente and does not show when only discounts are chosen.
void ListarPassagensGratuidades(TKyClientDataSet& Lista, SqlConnection& Conexao, const TParametrosDemoGratuidades& P,
                                const QString& Agencia_Codigo)
{
    if (!algumTipoGratuidade(P))
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    QStringList filtro;
    // The conditions compare Tipo, which the middle SELECT computes; the outer level exists
    // because WHERE cannot use an alias of its own SELECT.
    for (TTipoGratuidade t : OrdemListaGratuidades)
        if (P.Tipos[indiceGratuidade(t)])
            filtro << QStringLiteral("Consulta.Tipo = '%1'")
                          .arg(QString::fromLatin1(TiposGratuidade[indiceGratuidade(t)].Lista));
    SqlBinds b;
    // The same source as the totals, so period, validity and stop rules cannot differ between the
    // two.
    const QString origem = origemPassagensGratuidades(P, Agencia_Codigo, b);
    // "Criança" is listed with its accent and filtered as "Crianca": the schemas' collation ignores
    // accents, so both name the same kind.
    const QString sql = QStringLiteral(R"(
    SELECT Consulta.Passageiro, Consulta.Modelo, Consulta.Serie, Consulta.Bilhete, Consulta.Trecho, Consulta.Poltrona,
           Consulta.Venda, Consulta.Viagem, Consulta.HorInic, Consulta.Tipo
      FROM (SELECT Tipos.*,
                   CASE WHEN Tipos.IdosoParcial THEN 'IdosoParcial' WHEN Tipos.Cortesia THEN 'Cortesia'
                        WHEN Tipos.Deficiente THEN 'Deficiente' WHEN Tipos.Idoso THEN 'Idoso'
                        WHEN Tipos.Crianca THEN 'Criança' WHEN Tipos.Jovem THEN 'Jovem'
                        WHEN Tipos.Militar THEN 'Militar' WHEN Tipos.Passe THEN 'Passe'
                        WHEN Tipos.Descontos > 0 THEN 'Desconto' ELSE '0' END AS Tipo
              FROM (SELECT Passagem.NomePass AS Passageiro, TRIM(Passagem.Modelo) AS Modelo,
                           TRIM(Passagem.Serie) AS Serie, TRIM(Passagem.Bilhete) AS Bilhete,
                           CONCAT(Embarque.Codigo, ' - ', Embarque.Nome, ' x ', Desembarque.Codigo, ' - ',
                                  Desembarque.Nome) AS Trecho,
                           Passagem.Poltrona, Passagem.Venda, Passagem.Viagem, Passagem.HorInic,)")
                        + QString::fromLatin1(SColunasTiposGratuidade) + origem
                        + QStringLiteral(") AS Tipos) AS Consulta WHERE ") + filtro.join(QStringLiteral(" OR "))
                        + QStringLiteral(" ORDER BY Consulta.Venda, Consulta.Bilhete");
    const auto q = KyOpenQuery(Conexao, sql, b);
    // The rows are loaded into Lista, because the query itself ends with this function.
    Lista.LoadFromDataSet(*q);
}

// Prints the records of d in pages with a repeated header, followed by the totals passed in
// Totais. The values come out as DisplayText, so the formatting set on the dataset's fields shapes
// the printed columns.
void ImprimirDemoGratuidades(TextJob& RD, DataSet& d, const TTotaisDemoGratuidades& Totais,
                             const TCabecalhoDemoGratuidades& C)
{
    // The grid has the 160 columns of the 20-per-inch lines, so their totals stand at their columns.
    TextJobSettings ajuste;
    // The page is 66 lines at 6 per inch, 11 inches high. Its 80 columns at 10 per inch make 8
    // inches, which is 160 columns at 20 per inch.
    ajuste.lines = 66;
    ajuste.linesPerInch = 6;
    ajuste.formColumns = 80;
    ajuste.columns = 160;
    ajuste.defaultCpi = 10;
    ajuste.title = QStringLiteral("Demonstrativo de gratuidades");
    RD.open(ajuste);
    int linha = 1;
    const QString separador(80, QLatin1Char('-'));
    // Declared before the header and assigned after it, because each calls the other: the header
    // prints through imprimir, and imprimir starts a page with the header.
    std::function<void(const QString&, TEstilosImpressao)> imprimir;
    const auto cabecalho = [&] {
        // Reset before the first header line is printed; with the old count, that line would ask
        // for another new page and the two functions would call each other without end.
        linha = 1;
        imprimir(separador, {normal});
        imprimir(C.NomeEmpresa.leftJustified(60) + QStringLiteral(" ")
                     + RD.clock().toString(QStringLiteral("dd/MM/yyyy hh:mm")),
                 {negrito, normal});
        imprimir(QStringLiteral("Demonstrativo de gratuidades").leftJustified(60) + QStringLiteral(" Página: ")
                     + QString::number(RD.pageNumber()),
                 {normal});
        imprimir(separador, {normal});
        if (!C.Agencia_Codigo.isEmpty())
            imprimir(QStringLiteral("Agência........: ") + C.Agencia_Codigo + QStringLiteral(" - ") + C.Agencia_Nome,
                     {normal});
        imprimir(QStringLiteral("Data da venda inicial: ") + DateToDMY(C.DataInicial)
                     + QStringLiteral(" Data venda final: ") + DateToDMY(C.DataFinal),
                 {normal});
        imprimir(separador, {normal});
        // The titles use the widths of the records below: 35 for the agency, 13 for a kind and 12
        // for Jovem. With the nine spaces between them this makes 35 + 8 × 13 + 12 + 9 = 160
        // columns.
        QStringList titulos{QStringLiteral("Agência").leftJustified(35)};
        for (const TTipoGratuidadeInfo& t : TiposGratuidade)
            titulos << QString::fromUtf8(t.Titulo).leftJustified(QString::fromLatin1(t.Filtro) == u"Jovem" ? 12 : 13);
        imprimir(titulos.join(u' '), {comp20});
        imprimir(separador, {normal});
    };
    // Every line checks the page first: past line 62 a new page starts with its header.
    imprimir = [&](const QString& texto, TEstilosImpressao estilo) {
        if (linha > 66 - 4) {
            RD.newPage();
            cabecalho();
        }
        ImprimirLinha(RD, texto, estilo, linha);
    };
    try {
        // An empty dataset gets no header or records, only the closing lines.
        if (!d.IsEmpty()) {
            cabecalho();
            for (d.First(); !d.Eof(); d.Next()) {
                // Code and name are cut to 35 characters before padding, as a longer name would
                // push the values out of their columns.
                QStringList c{(d.FieldByName("CodAg").AsString() + QStringLiteral(" - ")
                               + d.FieldByName("AgenciaNome").AsString())
                                  .left(35)
                                  .leftJustified(35)};
                for (const TTipoGratuidadeInfo& t : TiposGratuidade)
                    c << d.FieldByName(t.Valor).DisplayText().rightJustified(
                        QString::fromLatin1(t.Filtro) == u"Jovem" ? 12 : 13);
                imprimir(c.join(u' '), {comp20});
            }
        }
        // The closing lines go straight to ImprimirLinha, so they stay on the page of the last
        // record.
        ImprimirLinha(RD, QString(160, QLatin1Char('-')), {comp20}, linha);
        // The totals stand at fixed columns of the 20-per-inch line.
        QString totais = QStringLiteral("T O T A L -- >");
        constexpr std::array<int, QtdTiposGratuidade> colunas{38, 52, 66, 80, 94, 108, 122, 136, 149};
        for (std::size_t i = 0; i < QtdTiposGratuidade; ++i) {
            // Pads up to the column before the value's own: for 38 the text is filled to 37
            // characters, and a value 12 wide takes 38 to 49, ending where the first kind's column
            // ends.
            totais = totais.leftJustified(colunas[i] - 1);
            totais += FormatValue2(Totais.Valor[i].rounded(2).toDouble(), 12);
        }
        ImprimirLinha(RD, totais, {negrito, comp20}, linha);
        // The general total has a line of its own and is formatted without a fixed width.
        ImprimirLinha(RD,
                      QStringLiteral("T O T A L   G E R A L -- > ") + QString(10, QLatin1Char(' '))
                          + FormatValue2(Totais.Geral.rounded(2).toDouble()),
                      {negrito, comp20}, linha);
        RD.finish();
    } catch (...) {
        // The job is aborted on any failure, so it is not left open, and the error goes on to the
        // caller.
        RD.abort();
        throw;
    }
}
