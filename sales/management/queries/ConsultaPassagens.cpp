/*
 * Turns a ticket filter into one parameterised SELECT and opens it as a read-only query.
 * VerificarFiltroConsPassagem tells whether the filter is consistent and narrow enough,
 * SqlConsPassagem builds the text and its binds, and AbrirConsPassagem runs them and sets the
 * column captions. AbrirConsPassagem does not check the filter, so the caller has to do that
 * first. Expressions used both as columns and as conditions are kept as constants, so that what is
 * filtered is what is shown.
 */
#include "ConsultaPassagens.h"

#include "ChavePassagem.h"
#include "KyDBUtils.h"
#include "KyQuery.h"

#include <QStringList>

namespace consultaPassagens {

// The stops a ticket is typed by: its boarding and alighting stops, or its origin and destination
// where those are empty.
const QString SEmbarque = QStringLiteral("IF(IFNULL(Passagem.CodEmb, '') = '', Passagem.CodOrig, Passagem.CodEmb)");
const QString SDesembarque = QStringLiteral("IF(IFNULL(Passagem.Desemb, '') = '', Passagem.CodDes, Passagem.Desemb)");
// Needs the two Localidade joins. Two stops with the same UF_Id give 'Estadual'. A stop without a
// locality makes the comparison NULL, which IF takes as not true, so the result is 'Federal'.
const QString SLinhaTipo =
    QStringLiteral("IF(LocalidadeEmbarque.UF_Id = LocalidadeDesembarque.UF_Id, 'Estadual', 'Federal')");
// Combines the line's direction with the ticket's: a 'Norte' line with '1' and a 'Sul' line with
// '2' both give 'Norte'. The rest is 'Sul', including a ticket whose line is not found.
const QString SViagemSentido = QStringLiteral(
    "IF((Linha.Sentido = 'Norte' AND Passagem.Sentido = '1') OR (Linha.Sentido = 'Sul' AND Passagem.Sentido = '2'),"
    " 'Norte', 'Sul')");
// A subquery and not a join, so three discount items still give one ticket row with their sum. SUM
// over no rows is NULL, and without the IFNULL the ValorPago computed from it would be NULL too.
const QString SDescontos = QStringLiteral(R"(IFNULL((SELECT SUM(DescontoItem.ValorDesconto)
                 FROM RoDaz.DescontoItem
                WHERE DescontoItem.Empresa = Passagem.Codigo AND DescontoItem.Modelo = TRIM(Passagem.Modelo)
                  AND DescontoItem.Serie = TRIM(Passagem.Serie) AND DescontoItem.Bilhete = Passagem.Bilhete), 0))");

// Gives "code - name", or for example "00123 - ?" when the code has no match in the joined table.
// A NULL code makes the whole CONCAT NULL.
QString secao(const char* Coluna, const char* Alias)
{
    return QStringLiteral("CONCAT(%1, ' - ', IFNULL(%2.Nome, '?'))").arg(QLatin1String(Coluna), QLatin1String(Alias));
}

} // namespace consultaPassagens

using namespace consultaPassagens;

TFaltaConsPassagem VerificarFiltroConsPassagem(const TFiltroConsPassagem& f)
{
    // A period counts only with both ends given; one date alone is not compared and does not make
    // the filter sufficient.
    const auto completo = [](TDateTime a, TDateTime b) { return !a.isZero() && !b.isZero(); };
    if (completo(f.DataVendaInicial, f.DataVendaFinal) && f.DataVendaFinal < f.DataVendaInicial)
        return TFaltaConsPassagem::PeriodoVendaInvalido;
    if (completo(f.DataViagemInicial, f.DataViagemFinal) && f.DataViagemFinal < f.DataViagemInicial)
        return TFaltaConsPassagem::PeriodoViagemInvalido;
    // A ticket number or one complete period is required, so that the query does not run over the
    // whole ticket table. A company or a seat alone returns Insuficiente.
    if (f.Bilhete.trimmed().isEmpty() && !completo(f.DataVendaInicial, f.DataVendaFinal)
        && !completo(f.DataSaidaInicial, f.DataSaidaFinal) && !completo(f.DataViagemInicial, f.DataViagemFinal))
        return TFaltaConsPassagem::Insuficiente;
    // The "containing" text becomes a LIKE that starts with %, which an ordinary index cannot
    // narrow, so it is accepted only beside a "starting with" text.
    if (!f.Passageiro_NomeContendo.isEmpty() && f.Passageiro_NomeComecado.isEmpty())
        return TFaltaConsPassagem::NomeContendoSemInicio;
    return TFaltaConsPassagem::Nenhuma;
}

TSqlConsPassagem SqlConsPassagem(const TFiltroConsPassagem& f)
{
    QStringList onde;
    SqlBinds binds;
    // Adds a condition and its bind together. The name must equal the placeholder in the text,
    // without the colon; filter values reach the server as binds and are not joined into the SQL.
    const auto condicao = [&](const QString& texto, const char* nome, const Variant& valor,
                              TFieldType tipo = ftUnknown) {
        onde << texto;
        binds.push_back({nome, valor, tipo});
    };
    const auto texto = [](const QString& t) { return t.trimmed(); };
    // Blank text means no filter. The four ticket keys are bound in the form the ChavePassagem
    // functions give them, the agency and line codes just trimmed.
    if (!texto(f.Empresa_Codigo).isEmpty())
        condicao(QStringLiteral("Passagem.Codigo = :Empresa_Codigo"), "Empresa_Codigo",
                 ChavePassagemEmpresa(f.Empresa_Codigo));
    if (!texto(f.Modelo_Codigo).isEmpty())
        condicao(QStringLiteral("Passagem.Modelo = :Modelo_Codigo"), "Modelo_Codigo",
                 ChavePassagemModelo(f.Modelo_Codigo));
    if (!texto(f.Serie_Codigo).isEmpty())
        condicao(QStringLiteral("Passagem.Serie = :Serie_Codigo"), "Serie_Codigo", ChavePassagemSerie(f.Serie_Codigo));
    if (!texto(f.Bilhete).isEmpty())
        condicao(QStringLiteral("Passagem.Bilhete = :Bilhete"), "Bilhete", ChavePassagemBilhete(f.Bilhete));
    if (!texto(f.Agencia_Codigo).isEmpty())
        condicao(QStringLiteral("Passagem.CodAgExt = :Agencia_Codigo"), "Agencia_Codigo", texto(f.Agencia_Codigo));
    // CAST would read '12A' as 12 and a word as 0. The pattern lets only all-digit seats into the
    // range: for 5 to 12, '07' passes and '12A' does not.
    if (f.PoltronaInicial || f.PoltronaFinal)
        onde << QStringLiteral("Passagem.Poltrona REGEXP '^[0-9]+$'");
    if (f.PoltronaInicial)
        condicao(QStringLiteral("CAST(Passagem.Poltrona AS UNSIGNED) >= :PoltronaInicial"), "PoltronaInicial",
                 *f.PoltronaInicial, ftInteger);
    if (f.PoltronaFinal)
        condicao(QStringLiteral("CAST(Passagem.Poltrona AS UNSIGNED) <= :PoltronaFinal"), "PoltronaFinal",
                 *f.PoltronaFinal, ftInteger);
    if (!texto(f.Linha_Codigo).isEmpty())
        condicao(QStringLiteral("Passagem.CodLin = :Linha_Codigo"), "Linha_Codigo", texto(f.Linha_Codigo));
    if (!f.Linha_Tipo.isEmpty())
        condicao(SLinhaTipo + QStringLiteral(" = :Linha_Tipo"), "Linha_Tipo", f.Linha_Tipo);
    // Looks for the code among those of the line's Pessoa_Id, not in the ticket's own Codigo.
    // EXISTS adds no rows however many codes match, and a ticket without a line fails the test.
    if (!texto(f.EmpresaViajou_Codigo).isEmpty())
        condicao(QStringLiteral("EXISTS (SELECT 1 FROM PessoaEmpresa AS EmpresaViajou"
                                " WHERE EmpresaViajou.Pessoa_Id = Linha.Pessoa_Id"
                                " AND EmpresaViajou.Codigo = :EmpresaViajou_Codigo)"),
                 "EmpresaViajou_Codigo", ChavePassagemEmpresa(f.EmpresaViajou_Codigo));
    // The test is on whether an hour was given, not on its value, so midnight can be filtered too.
    if (f.HoraSaida)
        condicao(QStringLiteral("Passagem.HorInic = :HoraSaida"), "HoraSaida", f.HoraSaida->timePart(), ftTime);
    // "Ida" in any case becomes '1'; any other non-empty text becomes '2'.
    if (!f.Sentido.isEmpty())
        condicao(QStringLiteral("Passagem.Sentido = :Sentido"), "Sentido",
                 f.Sentido.compare(QStringLiteral("Ida"), Qt::CaseInsensitive) == 0 ? QStringLiteral("1")
                                                                                    : QStringLiteral("2"));
    if (!f.Viagem_Sentido.isEmpty())
        condicao(SViagemSentido + QStringLiteral(" = :Viagem_Sentido"), "Viagem_Sentido", f.Viagem_Sentido);
    // An id of 0 means no filter. This condition and the next test left-joined tables, so once
    // used they drop tickets without a matching row.
    if (f.PoderConcedente_Id != 0)
        condicao(QStringLiteral("Linha.PoderConcedente_Id = :PoderConcedente_Id"), "PoderConcedente_Id",
                 f.PoderConcedente_Id);
    if (f.TipoVeiculo_Id != 0)
        condicao(QStringLiteral("TipoVeiculo.Id = :TipoVeiculo_Id"), "TipoVeiculo_Id", f.TipoVeiculo_Id);
    // Each end adds its own condition, so a period may stay open on one side. Both ends are
    // inclusive and lose their time of day: the same date twice asks for that one day. The names
    // serve as placeholder and as bind, so the two match.
    const auto periodo = [&](const char* coluna, TDateTime de, const char* nomeDe, TDateTime ate, const char* nomeAte) {
        if (!de.isZero())
            condicao(QStringLiteral("Passagem.%1 >= :%2").arg(QLatin1String(coluna), QLatin1String(nomeDe)), nomeDe,
                     de.datePart(), ftDate);
        if (!ate.isZero())
            condicao(QStringLiteral("Passagem.%1 <= :%2").arg(QLatin1String(coluna), QLatin1String(nomeAte)), nomeAte,
                     ate.datePart(), ftDate);
    };
    periodo("Venda", f.DataVendaInicial, "DataVendaInicial", f.DataVendaFinal, "DataVendaFinal");
    periodo("Saida", f.DataSaidaInicial, "DataSaidaInicial", f.DataSaidaFinal, "DataSaidaFinal");
    periodo("Viagem", f.DataViagemInicial, "DataViagemInicial", f.DataViagemFinal, "DataviagemFinal");
    if (!f.Passageiro_NomeComecado.isEmpty())
        condicao(QStringLiteral("Passagem.NomePass LIKE :Passageiro_NomeComecado ESCAPE '!'"),
                 "Passageiro_NomeComecado", KyLikePrefix(f.Passageiro_NomeComecado));
    // The leading % is added outside KyLikePrefix so that it stays a wildcard.
    if (!f.Passageiro_NomeContendo.isEmpty())
        condicao(QStringLiteral("Passagem.NomePass LIKE :Passageiro_NomeContendo ESCAPE '!'"),
                 "Passageiro_NomeContendo", QLatin1Char('%') + KyLikePrefix(f.Passageiro_NomeContendo));

    // The joins are LEFT JOINs, so a ticket without agency, line or operator still appears.
    // Operador is grouped by CodigoZVD, taking the lowest Pessoa_Id, because two employees with
    // one code would otherwise double the ticket. ValorPago adds five amounts and takes off the
    // discounts: 100 + 2 + 3 + 0 + 5 - 10 gives 100.
    QString sql = QStringLiteral(R"(
        SELECT Passagem.Id, Passagem.Codigo AS Empresa_Codigo, TRIM(Passagem.Modelo) AS Modelo_Codigo,
               TRIM(Passagem.Serie) AS Serie_Codigo, Passagem.Bilhete,
               %AGENCIA% AS Agencia, Passagem.CodLin AS Linha_Codigo,
               %ORIGEM% AS Origem, %DESTINO% AS Destino,
               CONCAT(%EMB%, ' - ', IFNULL(Embarque.Nome, '?')) AS Embarque,
               CONCAT(%DESEMB%, ' - ', IFNULL(Desembarque.Nome, '?')) AS Desembarque,
               %LINHATIPO% AS Linha_Tipo, %VIAGEMSENTIDO% AS Viagem_Sentido,
               Passagem.Venda AS DataVenda, Passagem.Viagem AS DataViagem, Passagem.Poltrona,
               CONCAT(TipoBilhete.Codigo, ' - ', UPPER(TipoBilhete.Descricao)) AS TipoBilhete,
               CASE Passagem.SitBilh WHEN 'N' THEN 'Normal' WHEN 'C' THEN 'Cancelada' WHEN 'D' THEN 'Devolvida'
                    WHEN 'S' THEN 'Substituída' ELSE Passagem.SitBilh END AS Situacao,
               IFNULL(TipoAgencia.cDescri, Passagem.CodOAg) AS TipoRMD,
               Passagem.NomePass AS Passageiro_Nome, Passagem.Fone AS Passageiro_Telefone,
               Passagem.NumDoc AS Passageiro_NumDoc, Passagem.OrgExp AS Passageiro_OrgExp,
               CONCAT(Operador.CodigoZVD, ' - ', UPPER(OperadorPessoa.Nome)) AS AgenteEmitente,
               IFNULL(Passagem.Tarifa, 0) AS Tarifa, IFNULL(Passagem.Seguro, 0) AS Seguro,
               IFNULL(Passagem.Pedagio, 0) AS Pedagio, IFNULL(Passagem.Balsa, 0) AS Balsa,
               IFNULL(Passagem.TaxaEmb, 0) AS TaxaEmbarque,
               %DESCONTOS% AS Descontos,
               IFNULL(Passagem.Tarifa, 0) + IFNULL(Passagem.Seguro, 0) + IFNULL(Passagem.Pedagio, 0)
                   + IFNULL(Passagem.Balsa, 0) + IFNULL(Passagem.TaxaEmb, 0) - %DESCONTOS% AS ValorPago
          FROM RoDaz.MVDQA50 AS Passagem
          LEFT JOIN TipoBilhete ON TipoBilhete.Codigo = Passagem.TipoBilh
          LEFT JOIN RoDaz.MZVDA18 AS TipoAgencia ON TipoAgencia.cCodAg = Passagem.CodOAg
          LEFT JOIN Seccionamento AS Agencia ON Agencia.Codigo = Passagem.CodAgExt
          LEFT JOIN Seccionamento AS Origem ON Origem.Codigo = Passagem.CodOrig
          LEFT JOIN Seccionamento AS Destino ON Destino.Codigo = Passagem.CodDes
          LEFT JOIN Seccionamento AS Embarque ON Embarque.Codigo = %EMB%
          LEFT JOIN Seccionamento AS Desembarque ON Desembarque.Codigo = %DESEMB%
          LEFT JOIN Localidade AS LocalidadeEmbarque ON LocalidadeEmbarque.Id = Embarque.Localidade_Id
          LEFT JOIN Localidade AS LocalidadeDesembarque ON LocalidadeDesembarque.Id = Desembarque.Localidade_Id
          LEFT JOIN Linha ON Linha.Codigo = Passagem.CodLin
          LEFT JOIN TipoVeiculo ON TipoVeiculo.CategoriaZVD = Passagem.Categ
          LEFT JOIN (SELECT CodigoZVD, MIN(Pessoa_Id) AS Pessoa_Id
                       FROM PessoaFuncionario
                      WHERE CodigoZVD IS NOT NULL
                      GROUP BY CodigoZVD) AS Operador ON Operador.CodigoZVD = Passagem.Operador
          LEFT JOIN Pessoa AS OperadorPessoa ON OperadorPessoa.Id = Operador.Pessoa_Id)");
    // replace changes each occurrence, so %EMB% is filled in both the column and the join, and
    // %DESCONTOS% in both columns. %EMB% does not match inside %DESEMB%, where an S stands in
    // place of its first %.
    sql.replace(QStringLiteral("%AGENCIA%"), secao("Passagem.CodAgExt", "Agencia"))
        .replace(QStringLiteral("%ORIGEM%"), secao("Passagem.CodOrig", "Origem"))
        .replace(QStringLiteral("%DESTINO%"), secao("Passagem.CodDes", "Destino"))
        .replace(QStringLiteral("%EMB%"), SEmbarque)
        .replace(QStringLiteral("%DESEMB%"), SDesembarque)
        .replace(QStringLiteral("%LINHATIPO%"), SLinhaTipo)
        .replace(QStringLiteral("%VIAGEMSENTIDO%"), SViagemSentido)
        .replace(QStringLiteral("%DESCONTOS%"), SDescontos);
    // With no condition there is no WHERE, and the query reads the whole ticket table.
    if (!onde.isEmpty())
        sql += QStringLiteral("\n         WHERE ") + onde.join(QStringLiteral("\n           AND "));
    sql += QStringLiteral("\n         ORDER BY Passagem.Codigo, Passagem.Modelo, Passagem.Serie, Passagem.Bilhete");
    return {sql, binds};
}

std::unique_ptr<TKyZReadOnlyQuery> AbrirConsPassagem(SqlConnection& Conexao, const TFiltroConsPassagem& Filtro)
{
    const TSqlConsPassagem s = SqlConsPassagem(Filtro);
    auto q = KyOpenQuery(Conexao, s.Sql, s.Binds);
    // Hidden from display, but still readable by name.
    q->FieldByName("Id").setVisible(false);
    // The first name in each entry is a SELECT alias from SqlConsPassagem, so renaming a column
    // there has to be repeated here.
    SetFieldsDisplay(*q, {{"Empresa_Codigo", "Empresa", 8},
                          {"Modelo_Codigo", "Modelo", 10},
                          {"Serie_Codigo", "Serie", 5},
                          {"Bilhete", "Bilhete", 11},
                          {"Agencia", "Agência", 25},
                          {"Linha_Codigo", "Linha", 6},
                          {"Origem", "Origem", 35},
                          {"Destino", "Destino", 35},
                          {"Embarque", "Embarque", 35},
                          {"Desembarque", "Desembarque", 35},
                          {"Linha_Tipo", "Tipo linha", 10},
                          {"Viagem_Sentido", "Sentido viagem", 10},
                          {"DataVenda", "Data venda", 10},
                          {"DataViagem", "Data viagem", 10},
                          {"Poltrona", "Poltrona", 2},
                          {"TipoBilhete", "Tipo de bilhete", 25},
                          {"Situacao", "Situação", 12},
                          {"TipoRMD", "Tipo RMD", 10},
                          {"Passageiro_Nome", "Passageiro", 50},
                          {"Passageiro_Telefone", "Telefone", 15},
                          {"Passageiro_NumDoc", "Nº documento", 15},
                          {"Passageiro_OrgExp", "Org. exp.", 6},
                          {"AgenteEmitente", "Agente emitente", 50},
                          {"Tarifa", "Tarifa", 15},
                          {"Seguro", "Seguro", 15},
                          {"Pedagio", "Pedágio", 15},
                          {"Balsa", "Balsa", 15},
                          {"TaxaEmbarque", "Taxa de embarque", 15},
                          {"Descontos", "Descontos", 15},
                          {"ValorPago", "Valor pago", 15}});
    // Changes only how the amounts are shown, with two decimals; the field values stay as read.
    for (const char* campo : {"Tarifa", "Seguro", "Pedagio", "Balsa", "TaxaEmbarque", "Descontos", "ValorPago"})
        q->FieldByName(QLatin1String(campo)).setDisplayFormat(QStringLiteral("#,##0.00"));
    return q;
}
