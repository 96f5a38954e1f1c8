// The kilometres of a parcel stretch over 500,000 parcel legs on 200 lines of 20 stops, in groups
// of four along a shared corridor: a group's lines carry parcels, run a year of trips without any,
// or have no schedule, in turn. The program's look-up of one stretch at a time, for stretches whose
// first line by id carries parcels and for stretches that must pass over a line without schedule
// and one of 730 trips without parcels first, each against a direct read of the stretch's
// kilometres per floor type over Connector/C, which does not ask whether a parcel travelled the
// line.
#include "BenchSupport.h"
#include "EncomendaTarifa.h"
#include "KyTestDb.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int Linhas = 200;
constexpr int Paradas = 20;
constexpr int Dias = 365;
constexpr int Expedicoes = 500000;
constexpr int Secao0 = 9001;

// The section of stop s of line l: each group of four lines starts seven stops further along
// the corridor, so neighbouring groups share most of their stops and a stretch's kilometres
// depend only on its two stops.
int secao(int l, int s)
{
    return Secao0 + (l / 4) * 7 + s;
}

// The part of line l in its group, in the group's order of ids: 0 no schedule, 1 trips without
// parcels, 2 and 3 parcels. Even groups take the parts the other way round, so their first line
// carries parcels.
const char* const PapelSql = "IF((%1 DIV 4) % 2 = 0, 3 - %1 % 4, %1 % 4)";

void preparar()
{
    const QString secaoSql = QStringLiteral("%1 + (%2 DIV 4) * 7 + %3").arg(Secao0);
    const QString papel = QString::fromLatin1(PapelSql);
    const QStringList sql = {
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome)"
                       " SELECT %1 + seq, LPAD(%1 + seq, 4, '0'), CONCAT('AGENCIA ', seq) FROM seq_0_to_399")
            .arg(Secao0),
        QStringLiteral("INSERT INTO Linha (Id, Codigo, SeccionamentoOrigem_Id, SeccionamentoDestino_Id)"
                       " SELECT seq + 1, LPAD(seq + 1, 5, '0'), %1, %2 FROM seq_0_to_%3")
            .arg(secaoSql.arg(QStringLiteral("seq"), QStringLiteral("0")),
                 secaoSql.arg(QStringLiteral("seq"), QString::number(Paradas - 1)), QString::number(Linhas - 1)),
        QStringLiteral(
            "INSERT INTO ItinerarioLinha (Linha_Id, SeccionamentoInicial_Id, SeccionamentoFinal_Id, Position)"
            " SELECT l.seq + 1, %1, %2, a.seq FROM seq_0_to_%3 AS l"
            " CROSS JOIN seq_0_to_%4 AS a CROSS JOIN seq_0_to_%4 AS b WHERE b.seq > a.seq")
            .arg(secaoSql.arg(QStringLiteral("l.seq"), QStringLiteral("a.seq")),
                 secaoSql.arg(QStringLiteral("l.seq"), QStringLiteral("b.seq")), QString::number(Linhas - 1),
                 QString::number(Paradas - 1)),
        // Two floor types; the kilometres of a stretch are those of the stops it spans.
        QStringLiteral(
            "INSERT INTO KmPisoTrecho (ItinerarioLinha_Id, PisoPoderConcedente_Id, Km)"
            " SELECT i.Id, p.seq, (i.SeccionamentoFinal_Id - i.SeccionamentoInicial_Id) * IF(p.seq = 1, 11.7, 1.4)"
            " FROM ItinerarioLinha AS i CROSS JOIN seq_1_to_2 AS p"),
        QStringLiteral("INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida)"
                       " SELECT l.seq * 2 + k.seq + 1, l.seq + 1, 'Ida', IF(k.seq = 0, '07:00', '19:00')"
                       " FROM seq_0_to_%1 AS l CROSS JOIN seq_0_to_1 AS k WHERE %2 <> 0")
            .arg(QString::number(Linhas - 1), papel.arg(QStringLiteral("l.seq"))),
        QStringLiteral("INSERT INTO Viagem (Id, Horario_Id, DataSaida)"
                       " SELECT (h.Id - 1) * %1 + d.seq + 1, h.Id, DATE_ADD('2030-01-01', INTERVAL d.seq DAY)"
                       " FROM Horario AS h CROSS JOIN seq_0_to_%2 AS d")
            .arg(Dias)
            .arg(Dias - 1),
        // Each leg on a trip of one of the two lines of a group that carry parcels.
        QStringLiteral(R"(
            INSERT INTO EncomendaExpedicao (Encomenda_Id, Seccionamento_Id_Inicial, Seccionamento_Id_Final, Viagem_Id)
            SELECT t.seq, %1 + t.l DIV 4 * 7, %1 + t.l DIV 4 * 7 + %2,
                   (t.l * 2 + (t.seq DIV 100) % 2) * %3 + (t.seq DIV 200) % %3 + 1
              FROM (SELECT seq, 4 * (seq % 50) + IF(seq % 2 = 0, 1 - (seq DIV 50) % 2, 2 + (seq DIV 50) % 2) AS l
                      FROM seq_1_to_%4) AS t)")
            .arg(Secao0)
            .arg(Paradas - 1)
            .arg(Dias)
            .arg(Expedicoes),
        QStringLiteral("ANALYZE TABLE Linha, ItinerarioLinha, KmPisoTrecho, Horario, Viagem, EncomendaExpedicao"),
    };
    KyTestDb::instance().exec(sql);
}

// Two stretches of every even or odd group that no earlier group reaches (its last seven stops),
// one of them given the other way round.
std::vector<std::pair<int, int>> trechos(int paridade)
{
    std::vector<std::pair<int, int>> t;
    for (int l = 4 * paridade; l < Linhas; l += 8) {
        t.emplace_back(secao(l, 13), secao(l, 19));
        t.emplace_back(secao(l, 18), secao(l, 14));
    }
    return t;
}

const std::vector<std::pair<int, int>> Levados = trechos(0);
const std::vector<std::pair<int, int>> Passados = trechos(1);

void medirSistema(benchmark::State& state, const std::vector<std::pair<int, int>>& trechos)
{
    std::size_t n = 0;
    for (auto _ : state) {
        const auto& [i, f] = trechos[n++ % trechos.size()];
        benchmark::DoNotOptimize(encomendaTarifa::CalcularKmTrecho(benchConnection(), i, f));
    }
}

std::string sqlBare(int i, int f)
{
    char sql[512];
    std::snprintf(sql, sizeof sql,
                  "SELECT SUM(k.Km) FROM ItinerarioLinha i JOIN KmPisoTrecho k ON k.ItinerarioLinha_Id = i.Id"
                  " WHERE (i.SeccionamentoInicial_Id = %d AND i.SeccionamentoFinal_Id = %d)"
                  " OR (i.SeccionamentoInicial_Id = %d AND i.SeccionamentoFinal_Id = %d)"
                  " GROUP BY i.Linha_Id ORDER BY i.Linha_Id LIMIT 1",
                  i, f, f, i);
    return sql;
}

void medirBare(benchmark::State& state, const std::vector<std::pair<int, int>>& trechos)
{
    MYSQL* m = bareConnect("qbx");
    std::vector<std::string> sql;
    for (const auto& [i, f] : trechos)
        sql.push_back(sqlBare(i, f));
    std::size_t n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(bareFetch(m, sql[n++ % sql.size()].c_str()));
    mysql_close(m);
}

void BM_KmTrechoLevado_Sistema(benchmark::State& state)
{
    medirSistema(state, Levados);
}
void BM_KmTrechoLevado_Bare(benchmark::State& state)
{
    medirBare(state, Levados);
}
void BM_KmTrechoPassado_Sistema(benchmark::State& state)
{
    medirSistema(state, Passados);
}
void BM_KmTrechoPassado_Bare(benchmark::State& state)
{
    medirBare(state, Passados);
}

const BenchPair Pares[] = {
    {"BM_KmTrechoLevado_Sistema", BM_KmTrechoLevado_Sistema, "BM_KmTrechoLevado_Bare", BM_KmTrechoLevado_Bare,
     "Kilometres of a parcel stretch whose first line carries parcels, over 500,000 parcel legs: %.3f ms, %.2fx the"
     " direct read of the stretch's kilometres (goal: under 50 ms and within 2x)\n"},
    {"BM_KmTrechoPassado_Sistema", BM_KmTrechoPassado_Sistema, "BM_KmTrechoPassado_Bare", BM_KmTrechoPassado_Bare,
     "Kilometres of a parcel stretch past a line of 730 trips without parcels, over 500,000 parcel legs: %.3f ms,"
     " %.2fx the direct read of the stretch's kilometres (goal: under 50 ms and within 2x)\n"},
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    scaleBufferPool();
    preparar();

    // Every stretch on a line must come from a line that carries parcels, and the direct read must
    // give the same kilometres, before either is timed.
    MYSQL* m = bareConnect("qbx");
    std::vector<std::pair<int, int>> todos = Levados;
    todos.insert(todos.end(), Passados.begin(), Passados.end());
    for (const auto& [i, f] : todos) {
        const std::string primeiro = bareResult(m, sqlBare(i, f)).first;
        const QString bare = primeiro.empty() ? QStringLiteral("0") : QString::fromStdString(primeiro);
        const Currency km = encomendaTarifa::CalcularKmTrecho(benchConnection(), i, f);
        if (km.raw() <= 0 || Currency::parse(bare).value_or(Currency()) != km) {
            std::fprintf(stderr, "km of %d-%d differ: program %s, bare %s\n", i, f, qPrintable(km.toString()),
                         qPrintable(bare));
            return 1;
        }
    }
    mysql_close(m);

    runPairs(Pares);
    KyTestDb::shutdown();
    return 0;
}
