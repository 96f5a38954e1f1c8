/*
 * Builds the SQL conditions, columns and expressions with which statements over legacy tickets are
 * put together, and reads the passenger-kilometres sold per departure. A builder that writes a
 * placeholder also adds its value to the caller's SqlBinds, so the text and the binds of one call
 * belong together, and repeating a call on the same binds adds the same names again. The fragments
 * name tables such as Passagem, Linha and Viagem directly, so the statement around them must
 * provide those names. SqlKmVendido combines several fragments into one query, LerKmVendido sums
 * its rows into a map by departure, and the two Calcular functions add that map up.
 */
#include "LeituraPassagens.h"

#include "DataSet.h"
#include "KyQuery.h"
#include "ListasSelecao.h"
#include "PassagemLegado.h"

#include <QStringList>

#include <cmath>

// Each part is wrapped in IFNULL because a single NULL would make the whole sum NULL; the discount
// subquery needs it too, as SUM over no rows is NULL. A fare of 50 with insurance 2, toll 3 and
// discounts 4 + 1 gives 50. The expression has no outer parentheses, so put it in some before
// multiplying or subtracting it.
const char* const SqlReceitaPassagem =
    "IFNULL(Passagem.Tarifa, 0) + IFNULL(Complemento.IntermediacaoValor, 0) + IFNULL(Complemento.TaxaServicoValor, 0)"
    " + IFNULL(Passagem.Seguro, 0) + IFNULL(Passagem.Pedagio, 0) + IFNULL(Passagem.Balsa, 0)"
    " + IFNULL(Passagem.ExcBag, 0) + IFNULL(Passagem.TaxaEmb, 0)"
    " - IFNULL((SELECT SUM(DescontoItem.ValorDesconto) FROM RoDaz.DescontoItem"
    " WHERE DescontoItem.Empresa = Passagem.Codigo AND DescontoItem.Modelo = TRIM(Passagem.Modelo)"
    " AND DescontoItem.Serie = TRIM(Passagem.Serie) AND DescontoItem.Bilhete = Passagem.Bilhete), 0)";

// An empty seat text is an open ticket, as NULL.
const char* const SqlPassagemContada =
    "Passagem.Viagem IS NOT NULL AND (IFNULL(Passagem.Poltrona, '') <> ''"
    " OR (CAST(TRIM(Passagem.Serie) AS UNSIGNED) >= 900 AND Passagem.CodOAg = '0007'))";

namespace {

// The valid tickets of the types counted: the six others (courtesies, transfers and the like)
// never are.
const char* const SqlPassagemValida =
    "Passagem.SitBilh = 'N' AND Passagem.TipoBilh NOT IN ('04', '08', '13', '24', '25', '27')";

// Gives the date as yyyy-MM-dd and drops the time of day, the form in which the dates are bound.
QString Data(TDateTime d)
{
    return d.toQDate().toString(Qt::ISODate);
}

// Keeps the seconds, on a 24-hour clock, for comparison with whole time values; the departure key
// stops at the minutes.
QString Hora(TDateTime h)
{
    return h.toQTime().toString(QStringLiteral("hh:mm:ss"));
}

} // namespace

namespace {

// The ticket condition's parts: the ticket's own columns in Passagem, its line's and company's in
// Linha; the agencies of origin on the joined Seccionamento, or with AgenciaPorCodigo on the
// ticket's code of origin (for a statement that sums the tickets before any join, which then
// also asks for the section of origin the join would have found).
TFiltroPassagemPartes FiltroPassagem(const TParametrosPassagens& P, bool ComPeriodo, bool AgenciaPorCodigo,
                                     SqlBinds& Binds)
{
    // The ticket part starts with the validity test and so is never empty, while the line part may
    // stay empty.
    QStringList c{QString::fromLatin1(SqlPassagemValida)}, linha;
    if (!P.Linha_Codigo.isEmpty()) {
        c << QStringLiteral("Passagem.CodLin = :FiltroLinha_Codigo");
        Binds.push_back({"FiltroLinha_Codigo", P.Linha_Codigo});
    }
    // Any other text, the empty one included, leaves both directions in. The ticket table holds a
    // code, so the word is translated before it is bound.
    if (P.Horario_Sentido == QLatin1String("Ida") || P.Horario_Sentido == QLatin1String("Volta")) {
        c << QStringLiteral("Passagem.Sentido = :FiltroSentido");
        Binds.push_back({"FiltroSentido", passagemLegado::SentidoCodigo(P.Horario_Sentido)});
    }
    // The two limits work apart: a zero date leaves only its own side of the period open.
    if (ComPeriodo && !P.DataInicial.isZero()) {
        c << QStringLiteral("Passagem.Saida >= :FiltroSaidaInicial");
        Binds.push_back({"FiltroSaidaInicial", Data(P.DataInicial)});
    }
    if (ComPeriodo && !P.DataFinal.isZero()) {
        c << QStringLiteral("Passagem.Saida <= :FiltroSaidaFinal");
        Binds.push_back({"FiltroSaidaFinal", Data(P.DataFinal)});
    }
    // Here absence is an empty optional and not a zero, so midnight can be asked for and is bound
    // as "00:00:00".
    if (P.HoraSaida) {
        c << QStringLiteral("Passagem.HorInic = :FiltroHorInic");
        Binds.push_back({"FiltroHorInic", Hora(*P.HoraSaida)});
    }
    if (!P.Empresa_Codigo.isEmpty()) {
        linha << QStringLiteral("PessoaEmpresa.Codigo = :FiltroEmpresa_Codigo");
        Binds.push_back({"FiltroEmpresa_Codigo", P.Empresa_Codigo});
    }
    if (P.PoderConcedente_Id != 0) {
        linha << QStringLiteral("Linha.PoderConcedente_Id = :FiltroPoderConcedente_Id");
        Binds.push_back({"FiltroPoderConcedente_Id", P.PoderConcedente_Id});
    }
    // An empty list means no restriction and must skip the condition, since "IN ()" is not valid
    // SQL in MySQL.
    if (!P.TiposRmd.isEmpty())
        c << QStringLiteral("Passagem.CodOAg IN (") + KyBindList("FiltroTipoRmd", P.TiposRmd, Binds) + QLatin1Char(')');
    QString agencias;
    // Built once and placed below either inside the subquery on the ticket's code of origin or
    // directly on the joined section.
    if (!P.Agencias.isEmpty()) {
        QList<Variant> ids;
        for (int id : P.Agencias)
            ids << Variant(id);
        agencias = QStringLiteral("Seccionamento.Id IN (") + KyBindList("FiltroAgencia", ids, Binds) + QLatin1Char(')');
    }
    // The section of origin the join reads must exist, as the join asks.
    if (AgenciaPorCodigo)
        c << QStringLiteral("Passagem.CodOrig IN (SELECT Seccionamento.Codigo FROM Seccionamento")
                 + (agencias.isEmpty() ? QString() : QStringLiteral(" WHERE ") + agencias) + QLatin1Char(')');
    else if (!agencias.isEmpty())
        linha << agencias;
    // "TRUE" lets a caller place the line part after WHERE or AND without testing whether it is
    // empty.
    return {c.join(QStringLiteral(" AND ")),
            linha.isEmpty() ? QStringLiteral("TRUE") : linha.join(QStringLiteral(" AND "))};
}

} // namespace

// The single-condition form, for a statement that joins the line, company and section of origin
// itself. A line part of "TRUE" adds nothing and is left out of the text.
QString MontarFiltroPassagem(const TParametrosPassagens& P, bool ComPeriodo, SqlBinds& Binds)
{
    const TFiltroPassagemPartes f = FiltroPassagem(P, ComPeriodo, false, Binds);
    return f.Linha == QLatin1String("TRUE") ? f.Passagem : f.Passagem + QStringLiteral(" AND ") + f.Linha;
}

// Passing true here means the ticket part always tests the code of origin: with no agencies chosen
// it still requires the code to exist in Seccionamento.
TFiltroPassagemPartes MontarFiltroPassagemPartes(const TParametrosPassagens& P, bool ComPeriodo, SqlBinds& Binds)
{
    return FiltroPassagem(P, ComPeriodo, true, Binds);
}

QString MontarFiltroExtra(const TParametrosPassagens& P, SqlBinds& Binds)
{
    // Starting from "TRUE" keeps the result valid with nothing chosen; a trip type alone gives
    // "TRUE AND Viagem.Tipo = :FiltroViagem_Tipo".
    QStringList c{QStringLiteral("TRUE")};
    if (!P.Viagem_Tipo.isEmpty()) {
        c << QStringLiteral("Viagem.Tipo = :FiltroViagem_Tipo");
        Binds.push_back({"FiltroViagem_Tipo", P.Viagem_Tipo});
    }
    // A listed line keeps only its listed schedules, one without keeps all.
    const QString linhas = CondicaoLinhas(P.Linhas, P.Horarios, Binds);
    if (!linhas.isEmpty())
        c << linhas;
    return c.join(QStringLiteral(" AND "));
}

// The newest situation is the one with the highest Id, and NULL comes back when there is none or
// when the given id is NULL. The paralysation column is 0 or 1, never NULL, and its dates count at
// both ends. The arguments go into the text as SQL, so they must be column expressions and not
// typed values.
QString ColunasSituacao(const QString& Viagem_Id, const QString& Horario_Id, const QString& DataSaida)
{
    return QStringLiteral(
               "(SELECT ViagemSituacao.Situacao FROM ViagemSituacao WHERE ViagemSituacao.Viagem_Id = %1"
               " ORDER BY ViagemSituacao.Id DESC LIMIT 1) AS Viagem_Situacao,\n"
               "       (SELECT HorarioSituacao.Situacao FROM HorarioSituacao WHERE HorarioSituacao.Horario_Id = %2"
               " ORDER BY HorarioSituacao.Id DESC LIMIT 1) AS Horario_Situacao,\n"
               "       EXISTS(SELECT 1 FROM HorarioParalisacao WHERE HorarioParalisacao.Horario_Id = %2"
               " AND %3 BETWEEN HorarioParalisacao.DataInicial AND HorarioParalisacao.DataFinal) AS Horario_Paralisado")
        .arg(Viagem_Id, Horario_Id, DataSaida);
}

// The boxes admit, they do not select: checking Bloqueada adds blocked rows and keeps the others.
// The text tests the aliases from ColunasSituacao, which a WHERE of the same SELECT cannot see, so
// it belongs in HAVING or in an enclosing query. A cancelled schedule with only Concluida checked
// passes the schedule test in the usual form, as false OR 1, and fails it with KmVendido, as false
// OR 0.
QString CondicaoSituacoes(const TParametrosPassagens& P, SqlBinds& Binds, bool KmVendido)
{
    // These three names occur in both forms of the text, SitBloqueada twice for one bind.
    // SitParalisado is bound further down, together with the only text that uses it.
    Binds.push_back({"SitBloqueada", P.Bloqueada ? 1 : 0});
    Binds.push_back({"SitCancelada", P.Cancelada ? 1 : 0});
    Binds.push_back({"SitConcluida", P.Concluida ? 1 : 0});
    // A NULL situation makes its comparison NULL: only a checked box lets the row through.
    QString c = QStringLiteral("(Horario_Situacao <> 'Bloqueado' OR :SitBloqueada)"
                               " AND (Horario_Situacao <> 'Cancelado' OR %1)"
                               " AND (Viagem_Situacao <> 'Concluída' OR :SitConcluida)"
                               " AND (Viagem_Situacao <> 'Bloqueada' OR :SitBloqueada)"
                               " AND (Viagem_Situacao <> 'Cancelada' OR :SitCancelada)")
                    .arg(KmVendido ? QStringLiteral(":SitCancelada") : QStringLiteral(":SitConcluida"));
    if (!KmVendido) {
        c += QStringLiteral(" AND (NOT Horario_Paralisado OR :SitParalisado)");
        Binds.push_back({"SitParalisado", P.Paralisado ? 1 : 0});
    }
    return c;
}

// A key reads like "0123|Ida|yyyy-MM-dd|07:30". Seconds are dropped, so departures within one
// minute share a key. The direction must be the word and not the ticket's code, or a lookup will
// miss the entries LerKmVendido stores.
QString ChavePartida(const QString& Linha_Codigo, const QString& Sentido, TDateTime Data, TDateTime Hora)
{
    return Linha_Codigo + QLatin1Char('|') + Sentido + QLatin1Char('|') + Data.toQDate().toString(Qt::ISODate)
           + QLatin1Char('|') + Hora.toQTime().toString(QStringLiteral("hh:mm"));
}

// Works in three layers: G counts the tickets and sums the fares per departure and stretch, K adds
// the trip, both distances and the situations, and the outer SELECT works out Admitida. Three
// tickets from kilometre 40 to kilometre 190 make one row with Qtd 3 and a distance of 150. Of P
// only the situation boxes are used; its lines, agencies, types and period do not narrow this
// query, which takes line, direction, time and dates from the other arguments.
QString SqlKmVendido(const TParametrosPassagens& P, const QString& Linha_Codigo, const QString& Sentido,
                     std::optional<TDateTime> HoraSaida, TDateTime DataInicial, TDateTime DataFinal, SqlBinds& Binds)
{
    Binds.push_back({"KmDataInicial", Data(DataInicial)});
    Binds.push_back({"KmDataFinal", Data(DataFinal)});
    QString filtro;
    // An empty code reads every line, which lets one query serve a whole statement.
    if (!Linha_Codigo.isEmpty()) {
        filtro += QStringLiteral(" AND Passagem.CodLin = :KmLinha");
        Binds.push_back({"KmLinha", Linha_Codigo});
    }
    if (!Sentido.isEmpty()) {
        filtro += QStringLiteral(" AND Passagem.Sentido = :KmSentido");
        Binds.push_back({"KmSentido", passagemLegado::SentidoCodigo(Sentido)});
    }
    if (HoraSaida) {
        filtro += QStringLiteral(" AND Passagem.HorInic = :KmHora");
        Binds.push_back({"KmHora", Hora(*HoraSaida)});
    }
    // This text goes into the outermost SELECT, where K's situation columns are visible. It sets a
    // flag and does not filter: a row without a trip, or whose test comes out NULL, gets Admitida
    // 0 but stays in the result, because the totals need it.
    const QString situacao = CondicaoSituacoes(P, Binds, true);
    // Grouped per departure and stretch first; the departure's trip (one, should a key match two
    // schedules) and the stretch's kilometres once per group, worked out in the statement as
    // Func_ViagemKmTotal_Seccionamento and Func_LinhaKmPercurso do (each difference of two of
    // theirs in one reading: the trip's first stop cancels out), the line's by the server's
    // subquery cache once per line, stretch and direction; called as routines they took most of
    // the statement's time. The groups are keyed by date first: the line code first made the
    // grouping several times slower. A departure's stretches still come in their order. The
    // derived tables are kept whole: merged, the prepared statement lost the group's columns in
    // the subqueries ("Unknown column").
    return QStringLiteral(
               R"(SET STATEMENT optimizer_switch='derived_merge=off' FOR SELECT K.*, IFNULL(K.Viagem_Id IS NOT NULL AND )")
           + situacao + QStringLiteral(R"(, 0) AS Admitida
  FROM (SELECT G.*, Viagem.Id AS Viagem_Id,
               (SELECT MAX(IF(ComplementoRota.Seccionamento_Id = G.Desembarque_Id, LinhaKmTempo.KmPercurso, NULL))
                       - MAX(IF(ComplementoRota.Seccionamento_Id = G.Embarque_Id, LinhaKmTempo.KmPercurso, NULL))
                  FROM Horario
                  STRAIGHT_JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id
                  STRAIGHT_JOIN ViagemItem ON ViagemItem.Viagem_Id = Viagem.Id AND ViagemItem.Ativa = 1
                  STRAIGHT_JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
                  STRAIGHT_JOIN LinhaKmTempo ON LinhaKmTempo.Sentido = Horario.Sentido
                       AND LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
                       AND LinhaKmTempo.ComplementoRota_Id = ViagemItem.ComplementoRota_Id
                 WHERE Horario.Id = Viagem.Horario_Id) AS KmViagem,
               (SELECT MIN(IF(Seccionamento.Codigo = G.Desemb, LinhaKmTempo.KmPercurso, NULL))
                       - MIN(IF(Seccionamento.Codigo = G.CodEmb, LinhaKmTempo.KmPercurso, NULL))
                  FROM Linha
                  STRAIGHT_JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Linha.Id
                  STRAIGHT_JOIN LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
                  STRAIGHT_JOIN ComplementoRota ON ComplementoRota.Id = LinhaKmTempo.ComplementoRota_Id
                  STRAIGHT_JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
                 WHERE Linha.Codigo = G.CodLin AND Seccionamento.Codigo IN (G.Desemb, G.CodEmb)
                   AND LinhaKmTempo.Sentido = G.Horario_Sentido) AS KmLinha,
               )")
           + ColunasSituacao(QStringLiteral("Viagem.Id"), QStringLiteral("Viagem.Horario_Id"),
                             QStringLiteral("Viagem.DataSaida"))
           + QStringLiteral(R"(
          FROM (SELECT Passagem.CodLin, IF(Passagem.Sentido = '1', 'Ida', 'Volta') AS Horario_Sentido,
                       Passagem.Saida, Passagem.HorInic, Passagem.CodEmb, Passagem.Desemb,
                       MIN(Embarque.Id) AS Embarque_Id, MIN(Desembarque.Id) AS Desembarque_Id,
                       COUNT(*) AS Qtd, SUM(IFNULL(Passagem.Tarifa, 0)) AS Tarifa
                  FROM RoDaz.MVDQA50 AS Passagem
                  JOIN Seccionamento AS Embarque ON Embarque.Codigo = Passagem.CodEmb
                  JOIN Seccionamento AS Desembarque ON Desembarque.Codigo = Passagem.Desemb
                 WHERE Passagem.Saida BETWEEN :KmDataInicial AND :KmDataFinal)")
           + filtro + QStringLiteral(" AND ") + QString::fromLatin1(SqlPassagemValida) + QStringLiteral(" AND ")
           + QString::fromLatin1(SqlPassagemContada) + QStringLiteral(R"(
                 GROUP BY Passagem.Saida, Passagem.HorInic, Passagem.CodLin, Passagem.Sentido, Passagem.CodEmb,
                          Passagem.Desemb) AS G
          LEFT JOIN Viagem ON Viagem.Id = (
                SELECT Partida.Id
                  FROM Linha
                  JOIN Horario ON Horario.Linha_Id = Linha.Id AND Horario.Sentido = G.Horario_Sentido
                  JOIN Viagem AS Partida ON Partida.Horario_Id = Horario.Id AND Partida.DataSaida = G.Saida
                       AND Partida.HoraSaida = G.HorInic
                 WHERE Linha.Codigo = G.CodLin
                 ORDER BY Partida.Id LIMIT 1)) AS K)");
}

// One departure spans as many rows as it has stretches, and they add up under one key. With 3
// tickets over 150 km and 2 over 80 km on an admitted trip, KmVendido becomes 450 + 160 = 610.
QMap<QString, TKmVendidoPartida> LerKmVendido(SqlConnection& Conexao, const TParametrosPassagens& P,
                                              const QString& Linha_Codigo, const QString& Sentido,
                                              std::optional<TDateTime> HoraSaida, TDateTime DataInicial,
                                              TDateTime DataFinal)
{
    SqlBinds binds;
    const QString sql = SqlKmVendido(P, Linha_Codigo, Sentido, HoraSaida, DataInicial, DataFinal, binds);
    QMap<QString, TKmVendidoPartida> r;
    auto q = KyOpenQuery(Conexao, sql, binds);
    // The fields are looked up once before the loop and give the values of the current row, so the
    // query must stay open while they are used.
    const Field& fLinha = q->FieldByName("CodLin");
    const Field& fSentido = q->FieldByName("Horario_Sentido");
    const Field& fData = q->FieldByName("Saida");
    const Field& fHora = q->FieldByName("HorInic");
    const Field& fQtd = q->FieldByName("Qtd");
    const Field& fTarifa = q->FieldByName("Tarifa");
    const Field& fKmViagem = q->FieldByName("KmViagem");
    const Field& fKmLinha = q->FieldByName("KmLinha");
    const Field& fAdmitida = q->FieldByName("Admitida");
    for (q->First(); !q->Eof(); q->Next()) {
        // The first row of a departure creates its entry with zeros. A departure that is not
        // admitted is therefore still in the map, with KmVendido 0 and its totals filled.
        TKmVendidoPartida& k =
            r[ChavePartida(fLinha.AsString(), fSentido.AsString(), fData.AsDateTime(), fHora.AsDateTime())];
        const double qtd = fQtd.AsFloat();
        // Only the kilometres sold depend on the situation; the two totals below take every row.
        if (fAdmitida.AsInteger() != 0)
            k.KmVendido += qtd * fKmViagem.AsFloat();
        k.TotalKmPassagem += qtd * fKmLinha.AsFloat();
        // The query has already summed the fare over the group, so it is not multiplied by the
        // number of tickets as the distances are.
        k.TotalTarifaPassagem += fTarifa.AsFloat();
    }
    return r;
}

namespace {

// Money of four decimals, as the database's DECIMAL gives it.
double Moeda(double v)
{
    // Scales, rounds halves away from zero and scales back: 1.23456 becomes 12345.6, then 12346,
    // then 1.2346.
    return std::round(v * 10000.0) / 10000.0;
}

} // namespace

// An empty direction is read as "Volta", not as both. The time is always passed on, so a time of 0
// selects the midnight departures, whereas in CalcularTotaisKmTarifa it selects any time.
double CalcularKmVendido(SqlConnection& Conexao, const TParametrosPassagens& P, const QString& Linha_Codigo,
                         const QString& Sentido, TDateTime HoraSaida, TDateTime DataInicial, TDateTime DataFinal)
{
    double km = 0;
    const auto partidas = LerKmVendido(Conexao, P, Linha_Codigo, Sentido.isEmpty() ? QStringLiteral("Volta") : Sentido,
                                       HoraSaida.timePart(), DataInicial, DataFinal);
    for (const TKmVendidoPartida& k : partidas)
        km += k.KmVendido;
    // Rounded once, after the sum, so that rounding differences of single departures do not pile
    // up.
    return Moeda(km);
}

// Default parameters are enough for the query: their unchecked boxes affect only Admitida, and the
// two totals read here do not depend on it. As above, an empty direction is read as "Volta".
std::pair<double, double> CalcularTotaisKmTarifa(SqlConnection& Conexao, const QString& Linha_Codigo,
                                                 const QString& Sentido, TDateTime HoraSaida, TDateTime DataInicial,
                                                 TDateTime DataFinal)
{
    double km = 0, tarifa = 0;
    // Only the time of day is tested, so a value with a date but no time also counts as any time.
    const std::optional<TDateTime> hora =
        HoraSaida.timePart().isZero() ? std::nullopt : std::optional<TDateTime>(HoraSaida.timePart());
    for (const TKmVendidoPartida& k :
         LerKmVendido(Conexao, TParametrosPassagens(), Linha_Codigo,
                      Sentido.isEmpty() ? QStringLiteral("Volta") : Sentido, hora, DataInicial, DataFinal)) {
        km += k.TotalKmPassagem;
        tarifa += k.TotalTarifaPassagem;
    }
    return {Moeda(km), Moeda(tarifa)};
}

QString ConsultarTempoAntecedencia(SqlConnection& Conexao, const QString& Tipo, const QString& Linha_Codigo,
                                   const QString& Sentido, TDateTime HoraSaida, TDateTime DataInicial,
                                   TDateTime DataFinal)
{
    // A time of 0 is bound as NULL, which differs from sending "00:00:00". The direction goes to
    // the database function as given, with no default for an empty one.
    const TDateTime hora = HoraSaida.timePart();
    return KyScalar(Conexao,
                    QStringLiteral("SELECT Func_CalcularTempoAntecedenciaCompras(:Tipo, :Linha, :Sentido, :DataInicial,"
                                   " :DataFinal, :Hora)"),
                    {{"Tipo", Tipo},
                     {"Linha", Linha_Codigo},
                     {"Sentido", Sentido},
                     {"DataInicial", Data(DataInicial)},
                     {"DataFinal", Data(DataFinal)},
                     {"Hora", hora.isZero() ? Variant() : Variant(Hora(hora))}})
        .toString();
}

// CASE takes the first branch that is true, so a courtesy wins over the ticket's code, and of two
// entries with the same code the earlier one gives the name. Codes {"01", "02"} named "Normal"
// add: WHEN column IN ('01', '02') THEN 'Normal'. The table's texts are quoted but not escaped, so
// they must hold no apostrophe.
QString SqlNomeTipoPassagem(const std::vector<TNomeTipoPassagem>& Tabela, const QString& Cortesia,
                            const QString& TipoBilh, const QString& Tarifa)
{
    QString c = QStringLiteral("CASE WHEN %1 THEN 'Cortesia'").arg(Cortesia);
    for (const TNomeTipoPassagem& t : Tabela) {
        // Each entry needs at least one code, since an empty list would give "IN ()".
        QStringList codigos;
        for (const char* k : t.Codigos)
            codigos << QLatin1Char('\'') + QLatin1String(k) + QLatin1Char('\'');
        const QString nome = QLatin1Char('\'') + QString::fromUtf8(t.Nome) + QLatin1Char('\'');
        c += QStringLiteral(" WHEN %1 IN (%2) THEN ").arg(TipoBilh, codigos.join(QStringLiteral(", ")));
        // A fare of 0 or NULL takes the second name, because IF treats a NULL comparison as false.
        // An entry without a second name ignores the fare.
        c += t.NomeSemTarifa
                 ? QStringLiteral("IF(%1 > 0, %2, '%3')").arg(Tarifa, nome, QString::fromUtf8(t.NomeSemTarifa))
                 : nome;
    }
    return c + QStringLiteral(" ELSE 'Desconhecido' END");
}
