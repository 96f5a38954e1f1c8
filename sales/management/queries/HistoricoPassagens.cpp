/*
 * Searches ticket histories for one kind of operation in a month and lays the tickets found out as
 * a paged text listing. The option index ties the parts together, since it picks both the label
 * shown and printed and the marker searched for. The parameters become a statement with named
 * values, which is then run with those values written in as literals. The listing walks the
 * resulting rows by field name, so it depends on the column aliases of the statement. It prints
 * the parameters as its heading without checking them against the rows, so both steps need the
 * same ones.
 */
#include "HistoricoPassagens.h"

#include "ChavePassagem.h"
#include "DataSet.h"
#include "Formats.h"
#include "KyDBUtils.h"
#include "KyQuery.h"
#include "KySqlLiteral.h"
#include "KyStrUtils.h"
#include "SqlConnection.h"
#include "TextPrint.h"

#include <QStringList>

namespace historicoPassagens {

// Texto is the label offered to the user and Marcador the words searched for in the history; they
// are kept apart because they can differ, as in the two "Desmarcação" options, whose markers are
// in capitals.
struct TOpcao {
    const char* Texto;
    const char* Marcador;
};
// The position here is the option's index, used for the label and the marker alike, so inserting
// or reordering entries changes what an index held by a caller means.
const TOpcao Opcoes[] = {
    {"Desmarcação (Em aberto)", "DESMARCAÇÃO (Em aberto)"},
    {"Desmarcação (Não embarcada)", "DESMARCAÇÃO (Não embarcada)"},
    {"Devolução de passagem", "Devolução de passagem"},
    {"Estorno da devolução", "Estorno da devolução"},
    {"Confirmação de venda", "Confirmação de venda"},
    {"Confirmação de passagem", "Confirmação de passagem"},
    {"Dados do passageiro", "Dados do passageiro"},
    {"Transferência", "Transferência"},
    {"Isentou a remarcação", "Isentou a remarcação"},
    {"Remarcação de passagem", "Remarcação de passagem"},
};

// A text found anywhere in the history, taken literally.
QString contendo(const QString& Texto)
{
    // Only the leading wildcard is added here; the rest of the pattern comes from KyLikePrefix.
    // The conditions using it declare ESCAPE '!', which has to stay in step with that function.
    return QLatin1Char('%') + KyLikePrefix(Texto);
}

// The print's layout: the last line a row may take, the header rows, the column of each field.
constexpr int KUltimaLinha = 65;
// One string whose spaces set the captions over the columns, while the rows print each field at a
// column of its own; moving a field in the row loop means respacing this text too.
const QString SCabecalho =
    QStringLiteral("Empresa   Modelo       Série        Bilhete      Data venda           Valor R$         "
                   "Nome passageiro                Data hora registro");
const TextJobStyle SNegrito{.bold = true};
const TextJobStyle SCondensado17{.hasPitch = true, .cpi = 17};
const TextJobStyle SCondensado20{.hasPitch = true, .cpi = 20};

} // namespace historicoPassagens

using namespace historicoPassagens;

const QStringList& OpcoesHistoricoPassagens()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const QStringList opcoes = [] {
        QStringList r;
        for (const TOpcao& o : Opcoes)
            r << QString::fromUtf8(o.Texto);
        return r;
    }();
    return opcoes;
}

QString MarcadorHistoricoPassagens(int Opcao)
{
    // An index outside the table gives an empty text instead of reading past the array.
    return Opcao >= 0 && Opcao < int(std::size(Opcoes)) ? QString::fromUtf8(Opcoes[Opcao].Marcador) : QString();
}

const QStringList& MesesHistoricoPassagens()
{
    static const QStringList meses = {
        QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
        QStringLiteral("Abril"),   QStringLiteral("Maio"),      QStringLiteral("Junho"),
        QStringLiteral("Julho"),   QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
        QStringLiteral("Outubro"), QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};
    return meses;
}

// The inner query groups the matching history rows by ticket key, so a ticket with several of them
// comes out once, and the outer one joins the ticket table again for its data. ValorTotal adds
// five money parts, each null counting as 0, and takes off the ticket's discounts: 100 + 2 + 5
// with no discount rows gives 107, as the null SUM also becomes 0. Without those IFNULLs a single
// missing part would make the whole total null.
TSqlHistoricoPassagens SqlHistoricoPassagens(const TParametrosHistoricoPassagens& p)
{
    TSqlHistoricoPassagens r;
    // Records a value and returns its placeholder, so the text and Binds cannot drift apart. The
    // names must stay distinct within the statement.
    const auto valor = [&r](const SqlBind& b) -> QString {
        r.Binds.push_back(b);
        return QLatin1Char(':') + QLatin1String(b.name);
    };
    const TDateTime inicio = TDateTime::fromDate(p.Ano, p.Mes, 1);
    // Going to the next month and back one day finds the last day whatever the month's length: for
    // 2/2024, 1 February becomes 1 March and then 29 February.
    const TDateTime fim = TDateTime::fromQDate(inicio.toQDate().addMonths(1).addDays(-1));
    // These optional conditions are recorded first although they stand last in the WHERE clause,
    // so Binds is not in statement order and must be matched by name.
    QString filtros;
    if (!p.Agente_Nome.isEmpty())
        filtros +=
            QStringLiteral("\n           AND H.mOp LIKE %1 ESCAPE '!'").arg(valor({"Agente", contendo(p.Agente_Nome)}));
    // Blanks alone count as no type, and the value is compared trimmed.
    if (!p.TipoBilhete_Codigo.trimmed().isEmpty())
        filtros += QStringLiteral("\n           AND P.TipoBilh = %1")
                       .arg(valor({"TipoBilhete", p.TipoBilhete_Codigo.trimmed()}));
    // The moment of the first entry that matched: the 19 characters after its label (from the 15th
    // when it has none), cut at the first dash.
    QString sql = QStringLiteral(R"(
        SELECT Historico.CCodigo, Historico.CMod, Historico.CSerie, Historico.CBilhet,
               Passagem.TipoBilh AS TipoBilhete, Passagem.Venda,
               IFNULL(Passagem.Tarifa, 0) + IFNULL(Passagem.Seguro, 0) + IFNULL(Passagem.TaxaEmb, 0)
                   + IFNULL(Passagem.Balsa, 0) + IFNULL(Passagem.Pedagio, 0)
                   - IFNULL((SELECT SUM(DescontoItem.ValorDesconto)
                               FROM RoDaz.DescontoItem
                              WHERE DescontoItem.Empresa = Passagem.Codigo
                                AND DescontoItem.Modelo = TRIM(Passagem.Modelo)
                                AND DescontoItem.Serie = TRIM(Passagem.Serie)
                                AND DescontoItem.Bilhete = Passagem.Bilhete), 0) AS ValorTotal,
               Passagem.NomePass, Passagem.NumDoc, Passagem.Fone, Passagem.CodEmb AS Embarque,
               Passagem.Desemb AS Desembarque, Historico.DataHora
          FROM (SELECT H.cCodigo AS CCodigo, H.cMod AS CMod, H.cSerie AS CSerie, H.cBilhet AS CBilhet,
                       SUBSTRING_INDEX(GROUP_CONCAT(
                           SUBSTRING_INDEX(SUBSTRING(H.mOp, LOCATE('Data e hora..: ', H.mOp) + 15, 19), '-', 1)
                           ORDER BY H.Id SEPARATOR '|'), '|', 1) AS DataHora
                  FROM RoDaz.MVDQA50 AS P
                  JOIN RoDaz.MZVDA63 AS H
                       ON H.cCodigo = P.Codigo AND H.cSerie = P.Serie AND H.cMod = P.Modelo AND H.cBilhet = P.Bilhete
                 WHERE P.CodAgExt = %1 AND P.Venda >= %2 AND P.Venda <= %3
                   AND H.mOp LIKE %4 ESCAPE '!' AND H.mOp LIKE %5 ESCAPE '!'
                   AND TRIM(H.cMod) NOT IN ('RESERVA', '66')%6
                 GROUP BY H.cCodigo, H.cMod, H.cSerie, H.cBilhet) AS Historico
          JOIN RoDaz.MVDQA50 AS Passagem
               ON Passagem.Codigo = Historico.CCodigo AND Passagem.Modelo = Historico.CMod
              AND Passagem.Serie = Historico.CSerie AND Passagem.Bilhete = Historico.CBilhet
         ORDER BY Historico.DataHora, Historico.CCodigo, Historico.CMod, Historico.CSerie, Historico.CBilhet)");
    // The six texts go in through a single arg call, which replaces all the markers in one pass.
    // The month is searched as text, two digits, a slash and the year: month 3 of 2024 looks for
    // "03/2024" in the same history row as the marker.
    r.Sql =
        sql.arg(valor({"Agencia", p.AgenciaEmitente_Codigo.trimmed()}), valor({"Inicio", inicio, ftDate}),
                valor({"Fim", fim, ftDate}), valor({"Marcador", contendo(MarcadorHistoricoPassagens(p.Opcao))}),
                valor({"Mes", contendo(IntToStrZero(p.Mes, 2) + QLatin1Char('/') + QString::number(p.Ano))}), filtros);
    return r;
}

std::unique_ptr<TKyZReadOnlyQuery> AbrirHistoricoPassagens(SqlConnection& Conexao,
                                                           const TParametrosHistoricoPassagens& Parametros)
{
    // The values written in as literals (the texts escaped by the connection), the statement sent
    // as text: prepared, the same statement kept the server a fifth longer on every run.
    const TSqlHistoricoPassagens s = SqlHistoricoPassagens(Parametros);
    auto q = KyOpenQuery(Conexao, KySqlWithLiterals(Conexao, s.Sql, s.Binds));
    // The names must match the aliases in the SELECT; changing one there means changing it here
    // and in the listing.
    SetFieldsDisplay(*q, {{"CCodigo", "Empresa", 8},
                          {"CMod", "Modelo", 8},
                          {"CSerie", "Série", 10},
                          {"CBilhet", "Número", 10},
                          {"TipoBilhete", "Tipo", 10},
                          {"Venda", "Data de venda", 12},
                          {"ValorTotal", "Valor total", 15},
                          {"DataHora", "Data e hora registro", 17}});
    q->FieldByName("ValorTotal").setDisplayFormat(QStringLiteral("#,##0.00"));
    return q;
}

void MontarImpressaoHistoricoPassagens(TextJob& Job, DataSet& Resultado, const TParametrosHistoricoPassagens& p,
                                       const QString& NomeEmpresaSistema, const QDateTime& Agora)
{
    TextJobSettings ajustes;
    ajustes.title = QStringLiteral("Consulta de histórico de passagens");
    Job.setClock(Agora);
    Job.open(ajustes);
    const QString igual(80, QLatin1Char('='));
    const QString traco(80, QLatin1Char('-'));
    Job.print(1, 1, igual);
    Job.print(2, 1, QStringLiteral("Consulta de histórico de passagens"), SNegrito);
    Job.print(2, 80, FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), TDateTime::fromQDateTime(Agora)), SCondensado17,
              {}, TextAlign::Right);
    Job.print(3, 1, NomeEmpresaSistema, SCondensado17);
    Job.print(4, 1, traco);
    int linha = 5;
    // Mes counts from 1 and the list from 0, so month 3 reads index 2, "Março"; value() gives an
    // empty text for an index out of range.
    Job.print(linha++, 1,
              QStringLiteral("Período: ") + MesesHistoricoPassagens().value(p.Mes - 1) + QStringLiteral(" Ano ")
                  + QString::number(p.Ano),
              SCondensado17);
    Job.print(linha++, 1, QStringLiteral("Filtrado por: ") + OpcoesHistoricoPassagens().value(p.Opcao), SCondensado17);
    if (!p.AgenciaEmitente_Nome.isEmpty())
        Job.print(linha++, 1,
                  QStringLiteral("Agência: ") + p.AgenciaEmitente_Codigo + QStringLiteral(" - ")
                      + p.AgenciaEmitente_Nome,
                  SCondensado17);
    // The agent's code is only printed; the search itself filters by the name.
    if (!p.Agente_Nome.isEmpty())
        Job.print(linha++, 1, QStringLiteral("Agente: ") + p.Agente_Codigo + QStringLiteral(" - ") + p.Agente_Nome,
                  SCondensado17);
    // Takes three lines and advances linha by reference, so the rows follow on by themselves on
    // the first page and on later ones.
    const auto cabecalho = [&] {
        Job.print(linha++, 1, igual);
        Job.print(linha++, 1, SCabecalho, SCondensado17);
        Job.print(linha++, 1, traco);
    };
    cabecalho();
    const auto campo = [&Resultado](const char* Nome) -> const Field& {
        return Resultado.FieldByName(QLatin1String(Nome));
    };
    for (Resultado.First(); !Resultado.Eof(); Resultado.Next()) {
        if (linha > KUltimaLinha) {
            Job.newPage();
            linha = 1;
            cabecalho();
        }
        // Held because it is tested before being formatted: a null sale date leaves its column
        // blank.
        const Field& venda = campo("Venda");
        Job.print(linha, 1, campo("CCodigo").AsString(), SCondensado20);
        Job.print(linha, 9, campo("CMod").AsString().trimmed(), SCondensado20);
        Job.print(linha, 16, campo("CSerie").AsString().trimmed(), SCondensado20);
        Job.print(linha, 22, campo("CBilhet").AsString(), SCondensado20);
        Job.print(linha, 30,
                  venda.IsNull() ? QString() : FormatDateTime(QStringLiteral("dd/mm/yyyy"), venda.AsDateTime()),
                  SCondensado20);
        Job.print(linha, 42, FormatCurr(QStringLiteral("#,##0.00"), campo("ValorTotal").AsCurrency()), SCondensado20);
        Job.print(linha, 52, campo("NomePass").AsString().trimmed(), SCondensado20);
        Job.print(linha, 70, campo("DataHora").AsString(), SCondensado20);
        ++linha;
    }
    Job.print(linha, 1, traco);
    Resultado.First();
    Job.finish();
}
