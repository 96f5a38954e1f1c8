/*
 * Measures how full a line ran over a period in one direction: stretch by stretch between stops,
 * by pair of boarding and alighting stop, and as ticket counts by type. The three calculations
 * share the ticket condition built by CondicaoPassagensTrecho. The stretch summary first reads
 * kilometres, seats, header texts and stops from the database, then MontarResumoTrecho turns them
 * into rows without further queries. Rows are plain vectors filled by position, so their order
 * must agree with the field lists declared here. PontosGraficoTrecho works on a stretch list that
 * has already been filled.
 */
#include "DemoPasTrecho.h"

#include "DataSet.h"
#include "Exception.h"
#include "KyDBClient.h"
#include "KyDBUtils.h"
#include "KyNumberFormats.h"
#include "KyQuery.h"
#include "PassagemLegado.h"

#include <QStringList>

namespace {

// Gives the date as yyyy-MM-dd without a time of day, so the two ends of a BETWEEN are bound as
// whole days.
QString DataIso(TDateTime d)
{
    return d.toQDate().toString(Qt::ISODate);
}

// The tickets of the line, direction, period and time (any time when none), valid and of the
// counted types, with their RMD types; bound as :Linha, :SentidoCodigo, :DataInicial, :DataFinal,
// :Hora.
QString CondicaoPassagensTrecho(const TParametrosPasTrecho& P, SqlBinds& Binds)
{
    // The values are bound by name, so a caller may repeat the returned text, as LerParadasTrecho
    // does for boardings and alightings, while the values are added once. The text expects the
    // ticket table under the alias Passagem, and the same Binds must go to the query that uses it.
    Binds.push_back({"Linha", P.Linha_Codigo});
    Binds.push_back({"SentidoCodigo", passagemLegado::SentidoCodigo(P.Sentido)});
    Binds.push_back({"DataInicial", DataIso(P.DataInicial)});
    Binds.push_back({"DataFinal", DataIso(P.DataFinal)});
    // Both days of the period are included. A ticket whose TipoBilh is NULL is dropped too,
    // because NULL NOT IN (...) is not true in SQL.
    QString c = QStringLiteral("Passagem.CodLin = :Linha AND Passagem.Sentido = :SentidoCodigo"
                               " AND Passagem.Saida BETWEEN :DataInicial AND :DataFinal"
                               " AND Passagem.TipoBilh NOT IN ('04', '08', '13', '24', '25', '27')"
                               " AND Passagem.SitBilh = 'N' AND Passagem.Viagem IS NOT NULL");
    // Without a time the condition is left out, so tickets of all departures in the period count.
    // With one, it is bound to the second: half past seven becomes "07:30:00".
    if (P.HoraSaida) {
        c += QStringLiteral(" AND Passagem.HorInic = :Hora");
        Binds.push_back({"Hora", P.HoraSaida->toQTime().toString(QStringLiteral("hh:mm:ss"))});
    }
    // An empty list means no restriction by RMD type. Skipping the clause is also necessary for
    // the syntax, since MySQL does not accept an empty IN ().
    if (!P.TiposRmd.isEmpty())
        c += QStringLiteral(" AND Passagem.CodOAg IN (") + KyBindList("TipoRmd", P.TiposRmd, Binds) + QLatin1Char(')');
    return c;
}

// The stretch filter applies just when both stops are given; a single one is ignored. The
// kilometre lookup and both summaries ask here, so they agree on whether a filter exists.
bool FiltroCompleto(const TParametrosPasTrecho& P)
{
    return !P.SeccInicial_Codigo.isEmpty() && !P.SeccFinal_Codigo.isEmpty();
}

// The stop types where tickets are sold: an empty stretch at an end of the line stays from them.
bool TipoVenda(const QString& Tipo)
{
    // The whole text must match, ignoring case but not accents: "AGÊNCIA" is accepted, "Agencia"
    // is not. The literals are decoded as UTF-8, so the source must stay saved in that encoding.
    for (const char* t : {"Secção", "Agência", "Ponto de apoio", "Agência de turismo", "Agência terceirizada"})
        if (Tipo.compare(QString::fromUtf8(t), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The columns of the stretch list. Their order is a contract with the enum below, which gives the
// index of each one in a row, and the text sizes match the left(...) cuts in MontarResumoTrecho. A
// column added, moved or resized here needs the same change in those places.
const std::vector<TKyCampoMemoria> CamposTrecho = {
    {"MostrarResultado", ftInteger, 0, nullptr, 0, coOculto},
    {"Embarque_Codigo", ftString, 4, nullptr, 0, coOculto},
    {"Embarque_Nome", ftString, 30, nullptr, 0, coOculto},
    {"Embarque_Tipo", ftString, 30, nullptr, 0, coOculto},
    {"Embarque_KmPercurso", ftFloat, 0, nullptr, 0, coOculto},
    {"Embarque_Descricao", ftString, 40, "Origem", 30},
    {"Desembarque_Codigo", ftString, 4, nullptr, 0, coOculto},
    {"Desembarque_Nome", ftString, 30, nullptr, 0, coOculto},
    {"Desembarque_Tipo", ftString, 30, nullptr, 0, coOculto},
    {"Desembarque_KmPercurso", ftFloat, 0, nullptr, 0, coOculto},
    {"Desembarque_Descricao", ftString, 40, "Destino", 30},
    {"KmTrecho", ftFloat, 0, "Km trecho", 10},
    {"QtdPassagem", ftInteger, 0, "Passagens", 8},
    {"QtdPoltrona", ftInteger, 0, "Poltronas", 8},
    {"Aproveitamento", ftCurrency, 0, "Aproveitamento", 10},
    {"Linha_Descricao", ftString, 30, nullptr, 0, coOculto},
    {"Periodo", ftString, 30, nullptr, 0, coOculto},
    {"Sentido", ftString, 10, nullptr, 0, coOculto},
};
// Positions in a row of the stretch list, in the order of CamposTrecho. tCampos must stay last: it
// equals the number of columns and sizes the row vector.
enum {
    tMostrar,
    tEmbCodigo,
    tEmbNome,
    tEmbTipo,
    tEmbKm,
    tEmbDescricao,
    tDesCodigo,
    tDesNome,
    tDesTipo,
    tDesKm,
    tDesDescricao,
    tKm,
    tQtdPassagem,
    tQtdPoltrona,
    tAproveitamento,
    tLinha,
    tPeriodo,
    tSentido,
    tCampos
};

// Looks the fields up by name, so it has to run after Criar has made them; the functions here call
// it after each Criar of this list.
void FormatarTrecho(TKyClientDataSet& Lista)
{
    Lista.FieldByName("KmTrecho").setDisplayFormat(QStringLiteral("#,##0.0"));
    Lista.FieldByName("Aproveitamento").setDisplayFormat(QStringLiteral("#,##0.00%"));
}

// The columns of the pair list. No enum guards the order here: CalcularResumoItinerario fills a
// row with one braced list, so a change in this order must be repeated there.
const std::vector<TKyCampoMemoria> CamposItinerario = {
    {"SeccEmbarque", ftString, 30, "Embarque", 30},
    {"SeccDesembarque", ftString, 30, "Desembarque", 30},
    {"KmPercurso", ftCurrency, 0, "Km itinerário", 10},
    {"QtdPassagem", ftInteger, 0, "Passagens", 8},
    {"QtdPoltrona", ftInteger, 0, "Poltronas", 8},
    {"Aproveitamento", ftCurrency, 0, "Aproveitamento", 8},
    // The print's header.
    {"Linha_Descricao", ftString, 30, nullptr, 0, coOculto},
    {"Periodo", ftString, 30, nullptr, 0, coOculto},
    {"Sentido", ftString, 10, nullptr, 0, coOculto},
};

void FormatarItinerario(TKyClientDataSet& Lista)
{
    Lista.FieldByName("KmPercurso").setDisplayFormat(QStringLiteral("#,##0.0"));
    Lista.FieldByName("QtdPassagem").setDisplayFormat(QStringLiteral("#,##0"));
    Lista.FieldByName("QtdPoltrona").setDisplayFormat(QStringLiteral("#,##0"));
    Lista.FieldByName("Aproveitamento").setDisplayFormat(QStringLiteral("#,##0.00%"));
}

// The names of the ticket types of the summary by type of the stretch statement.
const std::vector<TNomeTipoPassagem> NomesTipoTrecho = {
    {{"01", "07"}, "Normal"},
    {{"02"}, "Requisitada"},
    {{"03"}, "ALP"},
    {{"04"}, "Reserva"},
    {{"05"}, "Passe livre"},
    {{"06"}, "Passe deficiente"},
    {{"08"}, "Passe criança"},
    {{"09"}, "Passe auditor fiscal"},
    {{"10"}, "Passe jovem"},
    {{"11"}, "Idoso parcial", "Idoso gratuita"},
    {{"12"}, "Televenda"},
    {{"13"}, "Excesso de bagagem"},
    {{"14"}, "Cliente com desconto"},
    {{"15"}, "Internet"},
    {{"16", "26"}, "Passe militar"},
    {{"17"}, "Cortesia"},
    {{"18"}, "Estudante parcial"},
};

// Scalar subquery for the kilometre of one stop along the line; %1 takes the name of the bind that
// holds the stop's code, and :Sentido and :Linha must be bound as well. A stop can occur in
// several itineraries of the line, and MIN settles on the smallest: with 120 on one route and 135
// on another, it gives 120. Without a match it is NULL, which the caller turns into 0.
const char* const SqlKmSecc = R"((SELECT MIN(LinhaKmTempo.KmPercurso)
    FROM Linha
    JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Linha.Id
    JOIN Rota ON Rota.Id = ItinerarioLinhaRota.Rota_Id
    JOIN ComplementoRota ON ComplementoRota.Rota_Id = Rota.Id
    JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
    JOIN LinhaKmTempo ON LinhaKmTempo.Sentido = :Sentido AND LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
         AND LinhaKmTempo.ComplementoRota_Id = ComplementoRota.Id
   WHERE Linha.Codigo = :Linha AND Seccionamento.Codigo = %1))";

} // namespace

// Reads the kilometres of the two filter stops in one statement, using SqlKmSecc once for each.
// Without a complete filter no query runs and an empty value is returned, so callers must consult
// FiltroCompleto before relying on the kilometres.
TKmTrecho CarregarKmTrecho(SqlConnection& Conexao, const TParametrosPasTrecho& P)
{
    if (!FiltroCompleto(P))
        return {};
    auto q = KyOpenQuery(
        Conexao,
        QStringLiteral("SELECT IFNULL(") + QString::fromLatin1(SqlKmSecc).arg(QStringLiteral(":Inicial"))
            + QStringLiteral(", 0) AS KmPercurso_Inicial, IFNULL(")
            + QString::fromLatin1(SqlKmSecc).arg(QStringLiteral(":Final")) + QStringLiteral(", 0) AS KmPercurso_Final"),
        {{"Sentido", P.Sentido},
         {"Linha", P.Linha_Codigo},
         {"Inicial", P.SeccInicial_Codigo},
         {"Final", P.SeccFinal_Codigo}});
    return {double(RoundDec(4, q->FieldByName("KmPercurso_Inicial").AsFloat())),
            double(RoundDec(4, q->FieldByName("KmPercurso_Final").AsFloat()))};
}

// Counts the seats offered by all matching trips together, one joined row per seat of the trip's
// layout: two trips with 44 seats each give 88. A layout set on the trip itself takes precedence
// over that of its schedule. A trip with neither adds nothing, because the join finds no seats.
int ContarPoltronas(SqlConnection& Conexao, const TParametrosPasTrecho& P)
{
    return KyScalar(Conexao, QStringLiteral(R"(SELECT COUNT(*)
  FROM Viagem
  JOIN Horario ON Horario.Id = Viagem.Horario_Id
  JOIN Linha ON Linha.Id = Horario.Linha_Id
  JOIN VizoPoltronaItem ON VizoPoltronaItem.VizoPoltrona_Id = IFNULL(Viagem.VizoPoltrona_Id, Horario.VizoPoltrona_Id)
 WHERE Viagem.DataSaida BETWEEN :DataInicial AND :DataFinal AND Viagem.HoraSaida <=> :Hora
   AND Horario.Sentido = :Sentido AND Linha.Codigo = :Linha)"),
                    {{"DataInicial", DataIso(P.DataInicial)},
                     {"DataFinal", DataIso(P.DataFinal)},
                     {"Hora",
                      P.HoraSaida ? Variant(P.HoraSaida->toQTime().toString(QStringLiteral("hh:mm:ss"))) : Variant()},
                     {"Sentido", P.Sentido},
                     {"Linha", P.Linha_Codigo}})
        .toInt();
}

// Lists the stops of the line with the tickets that board and alight at each. The two counts are
// grouped in their own subqueries before being joined; joining the tickets directly would multiply
// boardings by alightings. A stop without tickets stays with zeros, since MontarResumoTrecho needs
// it as a possible end of the line. The order by kilometre is essential, because the running load
// is built from it.
std::vector<TParadaTrecho> LerParadasTrecho(SqlConnection& Conexao, const TParametrosPasTrecho& P)
{
    SqlBinds binds;
    const QString passagens = CondicaoPassagensTrecho(P, binds);
    // Direction is bound twice in different forms: the ticket table compares with the code from
    // SentidoCodigo, the kilometre table with the text itself.
    binds.push_back({"Sentido", P.Sentido});
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(SELECT Paradas.*, IFNULL(Embarques.Qtd, 0) AS QtdEmbarque,
       IFNULL(Desembarques.Qtd, 0) AS QtdDesembarque
  FROM (SELECT Seccionamento.Codigo AS Secc_Codigo, Seccionamento.Nome AS Secc_Nome, Seccionamento.Tipo AS Secc_Tipo,
               MIN(LinhaKmTempo.KmPercurso) AS Secc_KmPercurso
          FROM Linha
          JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Linha.Id
          JOIN Rota ON Rota.Id = ItinerarioLinhaRota.Rota_Id
          JOIN ComplementoRota ON ComplementoRota.Rota_Id = Rota.Id
          JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
          JOIN LinhaKmTempo ON LinhaKmTempo.Sentido = :Sentido
               AND LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
               AND LinhaKmTempo.ComplementoRota_Id = ComplementoRota.Id
         WHERE Linha.Codigo = :Linha
         GROUP BY Seccionamento.Codigo, Seccionamento.Nome, Seccionamento.Tipo) AS Paradas
  LEFT JOIN (SELECT Passagem.CodEmb AS Codigo, COUNT(*) AS Qtd FROM RoDaz.MVDQA50 AS Passagem
              WHERE )") + passagens + QStringLiteral(R"( GROUP BY Passagem.CodEmb) AS Embarques
         ON Embarques.Codigo = Paradas.Secc_Codigo
  LEFT JOIN (SELECT Passagem.Desemb AS Codigo, COUNT(*) AS Qtd FROM RoDaz.MVDQA50 AS Passagem
              WHERE )") + passagens + QStringLiteral(R"( GROUP BY Passagem.Desemb) AS Desembarques
         ON Desembarques.Codigo = Paradas.Secc_Codigo
 ORDER BY Paradas.Secc_KmPercurso, Paradas.Secc_Codigo)"),
                         binds);
    std::vector<TParadaTrecho> r;
    for (q->First(); !q->Eof(); q->Next())
        r.push_back({q->FieldByName("Secc_Codigo").AsString(), q->FieldByName("Secc_Nome").AsString(),
                     q->FieldByName("Secc_Tipo").AsString(), q->FieldByName("Secc_KmPercurso").AsFloat(),
                     q->FieldByName("QtdEmbarque").AsInteger(), q->FieldByName("QtdDesembarque").AsInteger()});
    return r;
}

void PrepararResumoPasTrecho(TKyClientDataSet& Lista)
{
    Lista.Criar(CamposTrecho);
    FormatarTrecho(Lista);
}

// Walks the stops in order of kilometre, carrying the number of passengers on board, and makes one
// row between consecutive stops with movement. Take A with 10 boarding, B with no movement, C with
// 5 boarding and 3 alighting, and D with 12 alighting: the rows are A to C with 10 and C to D with
// 10 + 5 - 3 = 12. Paradas must arrive already sorted. When no row is left, the list is emptied
// and an exception is thrown.
void MontarResumoTrecho(const std::vector<TParadaTrecho>& Paradas, int Poltronas, TKmTrecho Km, bool Filtro,
                        const QString& Linha_Descricao, const QString& Periodo, const QString& Sentido,
                        TKyClientDataSet& Lista)
{
    std::vector<std::vector<Variant>> linhas;
    if (!Paradas.empty()) {
        // The load starts with those who board at the first stop; alightings recorded there are
        // not subtracted, as nobody is on board yet.
        int abordo = Paradas.front().QtdEmbarque;
        std::size_t i = 0;
        while (i < Paradas.size()) {
            const TParadaTrecho& de = Paradas[i];
            // The start of the stretch alone decides, and it must lie from Km.Inicial up to but
            // not including Km.Final. With a filter from 100 to 300, a stretch starting at 100 is
            // marked and one starting at 300 is not, since it runs beyond the chosen end.
            bool mostrar = de.KmPercurso >= Km.Inicial && de.KmPercurso <= Km.Final;
            if (!(Km.Final > de.KmPercurso))
                mostrar = false;
            // The next stop with movement ends the stretch; the last stop ends it at the end.
            std::size_t j = i + 1;
            while (j < Paradas.size() && Paradas[j].QtdEmbarque == 0 && Paradas[j].QtdDesembarque == 0)
                ++j;
            // With a single stop this brings j back to i: no row is made, and the j == i test
            // below ends the loop.
            if (j >= Paradas.size())
                j = Paradas.size() - 1;
            const TParadaTrecho& ate = Paradas[j];
            // When both ends carry the same code there is no stretch to show, but the movement at
            // the second one is still applied to the load below.
            if (de.Codigo != ate.Codigo) {
                std::vector<Variant> r(tCampos);
                r[tMostrar] = mostrar ? 1 : 0;
                r[tEmbCodigo] = de.Codigo.left(4);
                r[tEmbNome] = de.Nome.left(30);
                r[tEmbTipo] = de.Tipo.left(30);
                r[tEmbKm] = de.KmPercurso;
                r[tEmbDescricao] = (de.Codigo + QStringLiteral(" - ") + de.Nome).left(40);
                r[tDesCodigo] = ate.Codigo.left(4);
                r[tDesNome] = ate.Nome.left(30);
                r[tDesTipo] = ate.Tipo.left(30);
                r[tDesKm] = ate.KmPercurso;
                r[tDesDescricao] = (ate.Codigo + QStringLiteral(" - ") + ate.Nome).left(40);
                r[tKm] = ate.KmPercurso - de.KmPercurso;
                r[tQtdPassagem] = abordo;
                r[tQtdPoltrona] = Poltronas;
                // Stored as a percentage: 11 on board for 44 seats gives 25. Without seats the
                // cell stays unset, which avoids dividing by zero and keeps "no seats" apart from
                // "nobody on board".
                if (Poltronas > 0)
                    r[tAproveitamento] = Currency::fromDouble(double(abordo) / Poltronas * 100);
                r[tLinha] = Linha_Descricao.left(30);
                r[tPeriodo] = Periodo.left(30);
                r[tSentido] = Sentido.left(10);
                linhas.push_back(std::move(r));
            }
            // Must come after the row is filled: the movement at the arrival stop changes the load
            // of the next stretch, not of the one just ended.
            abordo += ate.QtdEmbarque - ate.QtdDesembarque;
            if (j == i)
                break;
            i = j;
            if (i == Paradas.size() - 1)
                break;
        }
    }
    // The filter's stretch only; then no empty stretch at the ends unless it starts (or ends) where
    // tickets are sold.
    if (Filtro) {
        // The cut waits until the whole line has been walked, because passengers who boarded
        // before the chosen stretch may still be on board inside it. Since the stops are in order
        // of kilometre, the marked rows are contiguous and trimming both ends is enough.
        while (!linhas.empty() && linhas.front()[tMostrar].toInt() == 0)
            linhas.erase(linhas.begin());
        while (!linhas.empty() && linhas.back()[tMostrar].toInt() == 0)
            linhas.pop_back();
    }
    // Trimming stops at the first stretch that has passengers or starts at a selling stop, so an
    // empty stretch in the middle of the line remains.
    while (!linhas.empty() && linhas.front()[tQtdPassagem].toInt() == 0
           && !TipoVenda(linhas.front()[tEmbTipo].toString()))
        linhas.erase(linhas.begin());
    while (!linhas.empty() && linhas.back()[tQtdPassagem].toInt() == 0
           && !TipoVenda(linhas.back()[tDesTipo].toString()))
        linhas.pop_back();
    // The list is rebuilt without rows before the throw, so that a caller who catches the
    // exception does not go on showing an earlier result.
    if (linhas.empty()) {
        Lista.Criar(CamposTrecho);
        FormatarTrecho(Lista);
        throw Exception(QStringLiteral("Nenhum registro encontrado."));
    }
    Lista.Criar(CamposTrecho, std::move(linhas));
    FormatarTrecho(Lista);
    Lista.First();
}

namespace {

// The line ("00100 - ORIGEM x DESTINO") and the period ("dd/mm/yyyy até dd/mm/yyyy") of the prints'
// headers.
std::pair<QString, QString> CabecalhoTrecho(SqlConnection& Conexao, const TParametrosPasTrecho& P)
{
    const QString linha =
        KyScalar(Conexao,
                 QStringLiteral("SELECT CONCAT(Linha.Codigo, ' - ', Origem.Nome, ' x ', Destino.Nome) FROM Linha"
                                " JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id"
                                " JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id"
                                " WHERE Linha.Codigo = :Linha"),
                 {{"Linha", P.Linha_Codigo}})
            .toString();
    // The period text takes 25 characters and fits its column of 30; the line text can be longer
    // and is cut when the rows are filled.
    const QString periodo = P.DataInicial.toQDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" até ")
                            + P.DataFinal.toQDate().toString(QStringLiteral("dd/MM/yyyy"));
    return {linha, periodo};
}

} // namespace

// The seats are counted once for the whole period, and every stretch is measured against that same
// total. The exception for an empty result comes from MontarResumoTrecho and passes through to the
// caller.
void CalcularResumoTrecho(SqlConnection& Conexao, const TParametrosPasTrecho& P, TKyClientDataSet& Lista)
{
    const TKmTrecho km = CarregarKmTrecho(Conexao, P);
    const int poltronas = ContarPoltronas(Conexao, P);
    const auto [linha, periodo] = CabecalhoTrecho(Conexao, P);
    MontarResumoTrecho(LerParadasTrecho(Conexao, P), poltronas, km, FiltroCompleto(P), linha, periodo, P.Sentido,
                       Lista);
}

void PrepararResumoPasItinerario(TKyClientDataSet& Lista)
{
    Lista.Criar(CamposItinerario);
    FormatarItinerario(Lista);
}

// The statement works in three levels: T has one row per ticket with the kilometres of its stops,
// V one row per pair and trip, and the outer level one row per pair. A pair with 10 tickets on one
// trip of 44 seats and 12 on another gets 22 / 88, or 25 percent. A trip that carried no ticket of
// the pair adds no seats to it. Unlike the stretch summary, an empty result gives an empty list
// and no exception.
void CalcularResumoItinerario(SqlConnection& Conexao, const TParametrosPasTrecho& P, TKyClientDataSet& Lista)
{
    const TKmTrecho km = CarregarKmTrecho(Conexao, P);
    SqlBinds binds;
    const QString passagens = CondicaoPassagensTrecho(P, binds);
    binds.push_back({"Sentido", P.Sentido});
    QString trecho;
    // For a filter from 100 to 200, a pair from 50 to 150 overlaps and stays, while pairs from 0
    // to 100 or from 200 to 300 merely meet its ends and are left out. The equality part matters
    // when both kilometres are the same, where the strict comparisons would reject the exact pair.
    // The two binds are added together with the text that names them.
    if (FiltroCompleto(P)) {
        // The pairs that touch the chosen stretch.
        trecho = QStringLiteral(" WHERE (T.KmEmbarque = :KmInicial AND T.KmDesembarque = :KmFinal)"
                                " OR (T.KmEmbarque < :KmFinal AND T.KmDesembarque > :KmInicial)");
        binds.push_back({"KmInicial", km.Inicial});
        binds.push_back({"KmFinal", km.Final});
    }
    // Per pair and trip the trip's seats once; per pair the seats of every trip that carried it.
    auto q = KyOpenQuery(Conexao,
                         QStringLiteral(R"(SELECT V.SeccEmbarque, V.SeccDesembarque, MIN(V.KmPercurso) AS KmPercurso,
       SUM(V.QtdPassagem) AS QtdPassagem, SUM(V.QtdPoltrona) AS QtdPoltrona
  FROM (SELECT T.SeccEmbarque, T.SeccDesembarque, T.KmEmbarque, T.KmDesembarque, T.KmPercurso, COUNT(*) AS QtdPassagem,
               (SELECT COUNT(*) FROM Viagem
                  JOIN Horario ON Horario.Id = Viagem.Horario_Id
                  JOIN VizoPoltronaItem
                    ON VizoPoltronaItem.VizoPoltrona_Id = IFNULL(Viagem.VizoPoltrona_Id, Horario.VizoPoltrona_Id)
                 WHERE Viagem.DataSaida = T.Saida AND Viagem.HoraSaida = T.HorInic AND Horario.Linha_Id = T.Linha_Id
                   AND Horario.Sentido = IF(T.Sentido = '1', 'Ida', 'Volta')) AS QtdPoltrona
          FROM (SELECT CONCAT(Embarque.Codigo, ' - ', Embarque.Nome) AS SeccEmbarque,
                       CONCAT(Desembarque.Codigo, ' - ', Desembarque.Nome) AS SeccDesembarque,
                       Func_LinhaKmPercurso(Passagem.CodLin, Passagem.CodEmb, :Sentido) AS KmEmbarque,
                       Func_LinhaKmPercurso(Passagem.CodLin, Passagem.Desemb, :Sentido) AS KmDesembarque,
                       Func_LinhaKmPercurso(Passagem.CodLin, Passagem.Desemb, :Sentido)
                         - Func_LinhaKmPercurso(Passagem.CodLin, Passagem.CodEmb, :Sentido) AS KmPercurso,
                       Linha.Id AS Linha_Id, Passagem.Saida, Passagem.HorInic, Passagem.Sentido
                  FROM RoDaz.MVDQA50 AS Passagem
                  JOIN Linha ON Linha.Codigo = Passagem.CodLin
                  JOIN Seccionamento AS Embarque ON Embarque.Codigo = Passagem.CodEmb
                  JOIN Seccionamento AS Desembarque ON Desembarque.Codigo = Passagem.Desemb
                 WHERE )") + passagens
                             + QStringLiteral(") AS T") + trecho + QStringLiteral(R"(
         GROUP BY T.SeccEmbarque, T.SeccDesembarque, T.KmEmbarque, T.KmDesembarque, T.Linha_Id, T.Saida, T.HorInic,
                  T.Sentido) AS V
 GROUP BY V.SeccEmbarque, V.SeccDesembarque, V.KmEmbarque, V.KmDesembarque
 ORDER BY V.KmEmbarque, V.KmDesembarque)"),
                         binds);
    const auto [linha, periodo] = CabecalhoTrecho(Conexao, P);
    std::vector<std::vector<Variant>> linhas;
    for (q->First(); !q->Eof(); q->Next()) {
        const int passagensPar = q->FieldByName("QtdPassagem").AsInteger();
        const int poltronas = q->FieldByName("QtdPoltrona").AsInteger();
        // The values follow the order of CamposItinerario, with texts cut to its sizes. Here a
        // pair without seats gets 0 percent, whereas the stretch summary leaves the cell unset.
        linhas.push_back({Variant(q->FieldByName("SeccEmbarque").AsString().left(30)),
                          Variant(q->FieldByName("SeccDesembarque").AsString().left(30)),
                          Variant(q->FieldByName("KmPercurso").AsCurrency()), Variant(passagensPar), Variant(poltronas),
                          Variant(Currency::fromDouble(poltronas > 0 ? double(passagensPar) / poltronas * 100 : 0.0)),
                          Variant(linha.left(30)), Variant(periodo.left(30)), Variant(P.Sentido.left(10))});
    }
    Lista.Criar(CamposItinerario, std::move(linhas));
    FormatarItinerario(Lista);
    Lista.First();
}

// Returns the open query itself instead of filling a list, and the caller owns it. The joins to
// company, model, series and product are inner ones, so a ticket whose printed form is not
// registered is not counted, and the total can be lower than the tickets behind the other
// summaries. Grouping by code and name keeps codes apart even when they share a name, as '01' and
// '07' do.
std::unique_ptr<TKyZReadOnlyQuery> CalcularResumoTipo(SqlConnection& Conexao, const TParametrosPasTrecho& P)
{
    SqlBinds binds;
    const QString passagens = CondicaoPassagensTrecho(P, binds);
    auto q = KyOpenQuery(
        Conexao,
        QStringLiteral("SELECT ")
            + SqlNomeTipoPassagem(NomesTipoTrecho, QStringLiteral("ProdutoImpresso.SubTipo = 'Cortesia'"),
                                  QStringLiteral("Passagem.TipoBilh"), QStringLiteral("Passagem.Tarifa"))
            + QStringLiteral(R"( AS TipoPassagem, COUNT(*) AS QtdPassagem
  FROM RoDaz.MVDQA50 AS Passagem
  JOIN PessoaEmpresa ON PessoaEmpresa.Codigo = Passagem.Codigo
  JOIN ModeloImpresso ON ModeloImpresso.Codigo = TRIM(Passagem.Modelo)
  JOIN SerieImpresso ON SerieImpresso.Codigo = TRIM(Passagem.Serie)
  JOIN ProdutoImpresso ON ProdutoImpresso.ModeloImpresso_Id = ModeloImpresso.Id
       AND ProdutoImpresso.SerieImpresso_Id = SerieImpresso.Id
  JOIN Produto ON Produto.Id = ProdutoImpresso.Produto_Id AND Produto.Pessoa_Id_Empresa = PessoaEmpresa.Pessoa_Id
 WHERE )") + passagens
            + QStringLiteral(" GROUP BY Passagem.TipoBilh, TipoPassagem ORDER BY Passagem.TipoBilh, TipoPassagem"),
        binds);
    SetFieldDisplay(*q, QStringLiteral("TipoPassagem"), QStringLiteral("Tipo"), 80, QString());
    SetFieldDisplay(*q, QStringLiteral("QtdPassagem"), QStringLiteral("Passagens"), 10, QStringLiteral("#,##0"));
    return q;
}

// Gives one chart point per row, in list order, with the passengers, a label such as "0010 x
// 0025", and the distance as the column's display format writes it. A list that is not open gives
// no points.
std::vector<TPontoGraficoTrecho> PontosGraficoTrecho(TKyClientDataSet& Trechos)
{
    std::vector<TPontoGraficoTrecho> r;
    if (!Trechos.Active())
        return r;
    // Needs its name: a temporary would be destroyed at the end of the statement, before the loop.
    // While it lives, the controls bound to the list do not follow the walk, and afterwards the
    // cursor returns to the user's row.
    const DisabledControls quieto(Trechos, DisabledControls::RestoreCursor);
    for (Trechos.First(); !Trechos.Eof(); Trechos.Next())
        r.push_back({Trechos.FieldByName("QtdPassagem").AsInteger(),
                     Trechos.FieldByName("Embarque_Codigo").AsString() + QStringLiteral(" x ")
                         + Trechos.FieldByName("Desembarque_Codigo").AsString(),
                     Trechos.FieldByName("KmTrecho").DisplayText() + QStringLiteral("\nkm")});
    return r;
}
