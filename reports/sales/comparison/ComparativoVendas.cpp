/*
 * Compares ticket sales of the same months in two years, by count or by revenue, and prints the
 * result. One query returns both sums per group and agency; the loop over it adds the totals and
 * then fills a dataset. Its five fields keep a fixed order, which filling and printing address by
 * index, while names, types and labels follow the mode and the years. The period has to be checked
 * beforehand, because the query separates the years only when the earlier span ends before the
 * current one begins.
 */
#include "ComparativoVendas.h"

#include "Exception.h"
#include "ImpressaoDemoVenda.h"
#include "KyDBClient.h"
#include "KyDBUtils.h"
#include "KyNumberFormats.h"
#include "KyQuery.h"
#include "SqlConnection.h"
#include "TextPrint.h"

#include <QDate>

#include <utility>
#include <vector>

namespace {

// Appends the year to a label, so "Quant. em " and 2024 give "Quant. em 2024".
QByteArray rotulo(const char* texto, int ano)
{
    return QByteArray(texto) + QByteArray::number(ano);
}

// C / A x 100 - 100 rounded to two decimals when both are there.
double percentual(double atual, double anterior)
{
    // 150 against 120 gives 25, and 120 against 150 gives -20. A zero on either side gives 0,
    // which avoids a division by zero but also means that an agency without earlier sales shows 0
    // and not a growth.
    return atual != 0 && anterior != 0 ? double(RoundDec(2, atual / anterior * 100 - 100)) : 0.0;
}

// A null field prints as blanks once the caller pads the empty text, so the columns stay aligned.
QString texto(const Field& f)
{
    return f.IsNull() ? QString() : f.DisplayText();
}

} // namespace

// The result has three states: no value means the period is valid, so callers must test for a
// value before reading the bool. Months are checked first; May to March returns false whatever the
// years are. Equal months pass as a span of one month.
std::optional<bool> VerificarPeriodoComparativo(const TParametrosComparativoVenda& P)
{
    if (P.MesFinal < P.MesInicial)
        return false;
    if (P.AnoAnterior >= P.AnoAtual)
        return true;
    return std::nullopt;
}

// The field order is a contract: description, current, earlier, difference, percentage. The
// loading and printing code reads these by index 0 to 4, so a new field in between would shift
// their columns.
void PrepararComparativoVenda(TKyClientDataSet& Demo, const TParametrosComparativoVenda& P)
{
    // The labels and names are kept in local variables because the field list below takes only
    // their constData() pointers, which must stay valid during Criar.
    const QByteArray atual = rotulo(P.PorReceita ? "Receita em " : "Quant. em ", P.AnoAtual);
    const QByteArray anterior = rotulo(P.PorReceita ? "Receita em " : "Quant. em ", P.AnoAnterior);
    // Counts are integers and revenue is currency; the values written later are converted by the
    // same flag, so both places must change together.
    const TFieldType tipo = P.PorReceita ? ftCurrency : ftInteger;
    const char* prefixo = P.PorReceita ? "Receita" : "Qtd";
    const QByteArray nAtual = QByteArray(prefixo) + "Atual", nAnterior = QByteArray(prefixo) + "Anterior",
                     nDiferenca = QByteArray(prefixo) + "Diferenca";
    Demo.Criar({{"Descricao", ftString, 70, "Descrição", 33},
                {nAtual.constData(), tipo, 0, atual.constData(), 14},
                {nAnterior.constData(), tipo, 0, anterior.constData(), 14},
                {nDiferenca.constData(), tipo, 0, "Diferença", 14},
                {"PercDiferenca", ftCurrency, 0, "Percentual", 14}});
    const QString formato = P.PorReceita ? FmtNumber2 : FmtInteger;
    SetFieldDisplay(Demo, QString::fromLatin1(nAtual), QString::fromLatin1(atual), 14, formato);
    SetFieldDisplay(Demo, QString::fromLatin1(nAnterior), QString::fromLatin1(anterior), 14, formato);
    SetFieldDisplay(Demo, QString::fromLatin1(nDiferenca), QStringLiteral("Diferença"), 14, formato);
    SetFieldDisplay(Demo, QStringLiteral("PercDiferenca"), QStringLiteral("Percentual"), 14, FmtPercent2);
}

// Prepares the dataset again on each run, since labels and types depend on the parameters. If the
// query finds nothing, the exception leaves it prepared but without rows.
void ProcessarComparativoVenda(TKyClientDataSet& Demo, SqlConnection& Conexao, const TParametrosComparativoVenda& P)
{
    PrepararComparativoVenda(Demo, P);
    // The last day is found as the first of the month, plus a month, minus a day: for February
    // 2024 that is 1 March less one day, 29 February.
    const auto ultimo = [](int ano, int mes) { return QDate(ano, mes, 1).addMonths(1).addDays(-1); };
    SqlBinds b{{"Inicial", TDateTime::fromQDate(QDate(P.AnoAtual, P.MesInicial, 1)), ftDate},
               {"Final", TDateTime::fromQDate(ultimo(P.AnoAtual, P.MesFinal)), ftDate},
               {"AntInicial", TDateTime::fromQDate(QDate(P.AnoAnterior, P.MesInicial, 1)), ftDate},
               {"AntFinal", TDateTime::fromQDate(ultimo(P.AnoAnterior, P.MesFinal)), ftDate},
               {"Empresa_Codigo", P.Empresa_Codigo},
               {"Linha_Codigo", P.Linha_Codigo},
               {"PassRequisitada", P.PassRequisitada},
               {"PassDevolvida", P.PassDevolvida}};
    // Only the revenue expression names these three flags, so they are bound only in that mode.
    if (P.PorReceita)
        for (const auto& [nome, v] : {std::pair{"TaxaEmbarque", P.TaxaEmbarque}, std::pair{"Pedagio", P.Pedagio},
                                      std::pair{"Descontos", P.Descontos}})
            b.push_back({nome, v});
    QList<Variant> agencias, grupos;
    for (int id : P.Agencias)
        agencias << id;
    for (int id : P.Grupos)
        grupos << id;
    // An empty list is replaced by a single 0, because MySQL does not accept IN () without a
    // value. Both lists are bound into b along with the fixed parameters.
    const QString listaAgencias = KyBindList("Agencia", agencias.isEmpty() ? QList<Variant>{0} : agencias, b);
    const QString listaGrupos = KyBindList("Grupo", grupos.isEmpty() ? QList<Variant>{0} : grupos, b);
    // The value of one ticket: its count, or its revenue by the routine's flags.
    const QString valor =
        P.PorReceita ? QStringLiteral("IFNULL(Passagem.Tarifa, 0) + IFNULL(Passagem.Seguro, 0) + "
                                      "IFNULL(Passagem.Balsa, 0) + IF(:TaxaEmbarque, IFNULL(Passagem.TaxaEmb, 0), 0)"
                                      " + IF(:Pedagio, IFNULL(Passagem.Pedagio, 0), 0)"
                                      " - IF(:Descontos, IFNULL(Desconto.Valor, 0), 0)")
                     : QStringLiteral("1");
    // The stops' states are joined only to tell the line type, the discounts only to take them off
    // the revenue (each join finds one row or none, so the rows do not change). Counting, the
    // agency's key holding the ticket's type, situation, company and line is read alone.
    const bool porTipo = !P.Linha_Tipo.isEmpty();
    // Boarding and landing stops fall back to the ticket's origin and destination when they are
    // null. Discounts are summed per ticket before the join: two items of 3 and 2 arrive as one
    // row of 5, where a direct join would count the fare twice.
    const QString juncoes = (porTipo ? QStringLiteral(R"(
          LEFT JOIN Seccionamento AS SeccEmbarque ON SeccEmbarque.Codigo = IFNULL(Passagem.CodEmb, Passagem.CodOrig)
          LEFT JOIN Localidade AS LocalidadeEmbarque ON LocalidadeEmbarque.Id = SeccEmbarque.Localidade_Id
          LEFT JOIN Seccionamento AS SeccDesembarque
                 ON SeccDesembarque.Codigo = IFNULL(Passagem.Desemb, Passagem.CodDes)
          LEFT JOIN Localidade AS LocalidadeDesembarque ON LocalidadeDesembarque.Id = SeccDesembarque.Localidade_Id)")
                                     : QString())
                            + (P.PorReceita ? QStringLiteral(R"(
          LEFT JOIN (SELECT Empresa, Modelo, Serie, Bilhete, SUM(ValorDesconto) AS Valor
                       FROM RoDaz.DescontoItem
                      GROUP BY Empresa, Modelo, Serie, Bilhete) AS Desconto
                 ON Desconto.Empresa = Passagem.Codigo AND Desconto.Modelo = TRIM(Passagem.Modelo)
                AND Desconto.Serie = TRIM(Passagem.Serie) AND Desconto.Bilhete = Passagem.Bilhete)")
                                            : QString());
    if (porTipo)
        b.push_back({"Linha_Tipo", P.Linha_Tipo});
    // Equal states give 'Estadual'. When a stop or its state is not found the comparison is null,
    // and IF then takes its second branch, so the ticket counts as 'Federal'.
    const QString tipoLinha = porTipo ? QStringLiteral(R"(
           AND IF(LocalidadeEmbarque.UF_Id = LocalidadeDesembarque.UF_Id, 'Estadual', 'Federal') = :Linha_Tipo)")
                                      : QString();
    // FORCE INDEX makes MySQL reject the statement if no index of this name exists on the table,
    // so renaming or dropping it breaks the plain count.
    const QString indice =
        porTipo || P.PorReceita ? QString() : QStringLiteral(" FORCE INDEX (IX_MVDQA50_AgenciaVendaTipo)");
    // Venda holds one row per agency and reads both years in one pass: for 2024 against 2023, a
    // sale in April 2023 fails the >= :Inicial test and passes the <= :AntFinal one, so it adds to
    // Anterior only. The condition Atual > 0 drops agencies that sold only in the earlier year,
    // and their figures are then missing from the totals too. The ordering matters to the loop
    // below, which needs a group's rows together.
    const QString sql =
        QStringLiteral(R"(SELECT Item.Grupo_Id, Item.Agencia_Nome, Venda.Atual, IFNULL(Venda.Anterior, 0) AS Anterior
  FROM (SELECT GrupoSeccionamento.Id AS Grupo_Id, GrupoSeccionamento.Descricao AS Grupo_Nome,
               Seccionamento.Codigo AS Agencia_Codigo, Seccionamento.Nome AS Agencia_Nome
          FROM GrupoSeccionamentoItem
          JOIN Seccionamento ON Seccionamento.Id = GrupoSeccionamentoItem.Seccionamento_Id
          JOIN GrupoSeccionamento ON GrupoSeccionamento.Id = GrupoSeccionamentoItem.GrupoSeccionamento_Id
         WHERE Seccionamento.Id IN (%1) AND GrupoSeccionamento.Id IN (%2)) AS Item
  JOIN (SELECT Passagem.CodAgExt AS Agencia_Codigo,
               SUM(IF(Passagem.Venda >= :Inicial, %3, 0)) AS Atual,
               SUM(IF(Passagem.Venda <= :AntFinal, %3, 0)) AS Anterior
          FROM Seccionamento AS Agencia
          JOIN RoDaz.MVDQA50 AS Passagem%4 ON Passagem.CodAgExt = Agencia.Codigo%5
         WHERE Agencia.Id IN (%1)
           AND (Passagem.Venda BETWEEN :Inicial AND :Final OR Passagem.Venda BETWEEN :AntInicial AND :AntFinal)
           AND (:Empresa_Codigo = '' OR Passagem.Codigo = :Empresa_Codigo)
           AND (:Linha_Codigo = '' OR Passagem.CodLin = :Linha_Codigo)%6
           AND (Passagem.SitBilh = 'N' OR (:PassDevolvida AND Passagem.SitBilh = 'D'))
           AND (:PassRequisitada OR IFNULL(Passagem.TipoBilh, '') <> '02')
           AND Passagem.TipoBilh IN ('01', '02', '03', '07', '10', '11', '12', '13', '14', '15', '16', '17', '18',
                                     '19', '20', '21', '22', '23', '24', '25', '26', '27')
         GROUP BY Passagem.CodAgExt) AS Venda ON Venda.Agencia_Codigo = Item.Agencia_Codigo
 WHERE Venda.Atual > 0
 ORDER BY Item.Grupo_Nome, Item.Agencia_Nome, Item.Grupo_Id)")
            .arg(listaAgencias, listaGrupos, valor, indice, juncoes, tipoLinha);
    auto q = KyOpenQuery(Conexao, sql, b);
    // Rows are collected here first, so the dataset is not touched while the query is being read.
    std::vector<std::vector<Variant>> linhas;
    const auto valorDe = [&](double v) {
        return P.PorReceita ? Variant(Currency::fromDouble(v)) : Variant(qRound64(v));
    };
    // Difference and percentage are worked out from the two amounts given, so a total's percentage
    // comes from the summed amounts and not from adding the agencies' percentages. The description
    // is cut to the field's 70 characters.
    const auto linha = [&](const QString& descricao, double atual, double anterior) {
        linhas.push_back({descricao.left(70), valorDe(atual), valorDe(anterior), valorDe(atual - anterior),
                          Currency::fromDouble(percentual(atual, anterior))});
    };
    double gAtual = 0, gAnterior = 0, tAtual = 0, tAnterior = 0;
    int grupo = 0;
    bool primeira = true;
    for (q->First(); !q->Eof(); q->Next()) {
        const int g = q->FieldByName("Grupo_Id").AsInteger();
        // A change of group closes the previous one. With A 10/8 and B 5/0 in one group and C 4/4
        // in the next, the rows are A, B, TOTAL 15/8, C, TOTAL 4/4 and TOTAL GERAL 19/12.
        if (!primeira && g != grupo) {
            linha(QStringLiteral("TOTAL"), gAtual, gAnterior);
            gAtual = gAnterior = 0;
        }
        primeira = false;
        grupo = g;
        const double atual = q->FieldByName("Atual").AsFloat(), anterior = q->FieldByName("Anterior").AsFloat();
        linha(q->FieldByName("Agencia_Nome").AsString(), atual, anterior);
        gAtual += atual;
        gAnterior += anterior;
        tAtual += atual;
        tAnterior += anterior;
    }
    // The flag is still set only when the loop never ran, that is, when the query gave no row.
    if (primeira)
        throw EInformation(QStringLiteral("Nenhum registro encontrado."));
    // No further row follows to trigger the last group's total, so it is added here, before the
    // grand total.
    linha(QStringLiteral("TOTAL"), gAtual, gAnterior);
    linha(QStringLiteral("TOTAL GERAL"), tAtual, tAnterior);
    for (auto& r : linhas) {
        Demo.Append();
        for (int i = 0; i < 5; ++i)
            Demo.Fields()[std::size_t(i)]->setValue(r[std::size_t(i)]);
        Demo.Post();
    }
    Demo.First();
}

void ImprimirComparativoVenda(TextJob& RD, TKyClientDataSet& Demo, const TParametrosComparativoVenda& P)
{
    AbrirImpressaoDemoVenda(RD, QStringLiteral("COMPARATIVO DE VENDA DE PASSAGEM"));
    const QString igual(80, QLatin1Char('=')), traco(80, QLatin1Char('-'));
    const auto dia = [](int ano, int mes) { return QDate(ano, mes, 1).addMonths(1).addDays(-1).day(); };
    const QString mi = QString::number(P.MesInicial).rightJustified(2, u'0');
    const QString mf = QString::number(P.MesFinal).rightJustified(2, u'0');
    // Each arg call replaces the lowest markers still left, so the calls must keep this order.
    // January to February of 2023 and 2024 gives 01/01/2023 até 28/02/2023 à 01/01/2024 até
    // 29/02/2024.
    const QString periodo = QStringLiteral("Período: 01/%1/%2 até %3/%4/%2 à 01/%1/%5 até %6/%4/%5")
                                .arg(mi, QString::number(P.AnoAnterior))
                                .arg(dia(P.AnoAnterior, P.MesFinal))
                                .arg(mf, QString::number(P.AnoAtual))
                                .arg(dia(P.AnoAtual, P.MesFinal));
    // Number of the next line to print; the page break test below depends on it being kept up to
    // date by ImprimirLinha.
    int linha = 1;
    // Takes six lines, plus one each when a company or a line was chosen, so the first row's
    // position varies. The column titles add up to 136 characters, as the rows do, and both use
    // comp17 to fit beside the 80-column rules.
    const auto cabecalho = [&] {
        linha = 1;
        const QString quando = RD.clock().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        ImprimirLinha(RD,
                      QStringLiteral("COMPARATIVO DE VENDA DE PASSAGEM").leftJustified(50) + quando.rightJustified(30),
                      {negrito, normal}, linha);
        ImprimirLinha(RD, igual, {normal}, linha);
        if (!P.Empresa_Codigo.isEmpty())
            ImprimirLinha(RD, QStringLiteral("Empresa: ") + P.Empresa_Codigo + QStringLiteral(" - ") + P.Empresa_Nome,
                          {comp17}, linha);
        if (!P.Linha_Codigo.isEmpty())
            ImprimirLinha(RD, QStringLiteral("Linha..: ") + P.Linha_Codigo + QStringLiteral(" - ") + P.Linha_Descricao,
                          {comp17}, linha);
        ImprimirLinha(RD, periodo, {comp17}, linha);
        ImprimirLinha(RD, igual, {normal}, linha);
        ImprimirLinha(RD,
                      QStringLiteral("Descrição").leftJustified(70) + u' '
                          + Demo.Fields()[1]->DisplayLabel().rightJustified(17) + u' '
                          + Demo.Fields()[2]->DisplayLabel().rightJustified(17) + u' '
                          + QStringLiteral("Diferença").rightJustified(14) + u' '
                          + QStringLiteral("Percentual").rightJustified(14),
                      {negrito, comp17}, linha);
        ImprimirLinha(RD, igual, {normal}, linha);
    };
    // A row starts a page when it and what follows it (its group's total with its separators, the
    // grand total) would pass line 62, so a total never opens a page on its own.
    std::vector<std::pair<QString, QString>> linhas;
    // All rows are formatted beforehand so that the page break test can look one or two rows
    // ahead. The plain description is kept beside the text to recognise totals.
    for (Demo.First(); !Demo.Eof(); Demo.Next()) {
        const QString descricao = Demo.Fields()[0]->AsString();
        linhas.emplace_back(descricao, descricao.leftJustified(70) + u' ' + texto(*Demo.Fields()[1]).rightJustified(17)
                                           + u' ' + texto(*Demo.Fields()[2]).rightJustified(17) + u' '
                                           + texto(*Demo.Fields()[3]).rightJustified(14) + u' '
                                           + texto(*Demo.Fields()[4]).rightJustified(14));
    }
    Demo.First();
    // An index past the end answers false, which lets the loop ask about i + 1 and i + 2 without
    // checking. The whole text is compared, so "TOTAL GERAL" does not pass as "TOTAL".
    const auto ehTotal = [&](std::size_t i) {
        return i < linhas.size() && linhas[i].first.compare(QLatin1String("TOTAL"), Qt::CaseInsensitive) == 0;
    };
    const auto ehGeral = [&](std::size_t i) {
        return i < linhas.size() && linhas[i].first.compare(QLatin1String("TOTAL GERAL"), Qt::CaseInsensitive) == 0;
    };
    try {
        cabecalho();
        for (std::size_t i = 0; i < linhas.size(); ++i) {
            int bloco = ehTotal(i) ? 3 : 1;
            if (!ehTotal(i) && !ehGeral(i) && ehTotal(i + 1))
                bloco += 3;
            if (ehTotal(i) || ehTotal(i + 1))
                bloco += ehGeral(i + (ehTotal(i) ? 1 : 2)) ? 2 : 0;
            if (ehGeral(i))
                bloco = 2;
            if (linha + bloco - 1 > 62) {
                RD.newPage();
                cabecalho();
            }
            if (ehTotal(i)) {
                ImprimirLinha(RD, traco, {normal}, linha);
                ImprimirLinha(RD, linhas[i].second, {negrito, comp17}, linha);
                ImprimirLinha(RD, igual, {normal}, linha);
            } else if (ehGeral(i)) {
                ImprimirLinha(RD, linhas[i].second, {negrito, comp17}, linha);
            } else {
                ImprimirLinha(RD, linhas[i].second, {comp17}, linha);
            }
        }
        // This closing rule is the second line reserved for the grand total.
        ImprimirLinha(RD, igual, {normal}, linha);
        RD.finish();
    } catch (...) {
        // A failure while printing aborts the job before the exception goes on to the caller.
        RD.abort();
        throw;
    }
}
