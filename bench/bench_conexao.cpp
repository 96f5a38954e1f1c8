// The generation of dated connections for a matrix of 3 stretches (four sections of one line, three
// schedules each leaving after the one before arrives) over 180 days, against the bare sequence of
// the same CALL Proc_ConsHorarios and first-row reads over Connector/C.
#include "BenchSupport.h"
#include "GeracaoConexao.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "ModuloBench.h"

#include <QApplication>
#include <QDate>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The first day belongs to the matrix, so 179 days remain to be generated, and a run of the bare
// side makes 179 * 3 = 537 calls.
constexpr int Dias = 180;
constexpr int Trechos = 3;
// The same date is written out in the seeded trips, in the matrix row and in BM_Chamadas; all of
// them must move together.
const TDateTime Inicio = TDateTime::fromDate(2031, 1, 1);

// Seeds one trip per schedule and day, plus a matrix connection whose three stretches point at the
// first day's trips. Trip ids are day * 10 + schedule: day 0 gives 1, 2 and 3, which the stretch
// rows use directly as Viagem_Id, and day 5 gives 51, 52 and 53. The factor 10 leaves room for at
// most nine schedules before ids collide.
void prepararDados()
{
    // Each trip gets items only at its own two sections, at minute 0 and minute 180. Schedule 1
    // thus runs 06:00 to 09:00, schedule 2 10:00 to 13:00 and schedule 3 14:00 to 17:00, leaving
    // an hour to change at each connection.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id) SELECT seq, LPAD(seq, 4, '0'),"
                       " CONCAT('S', seq), 1 FROM seq_1_to_4"),
        QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (1, 'Juridica', 'B', 'B')"),
        QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (1, '01')"),
        QStringLiteral("INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id,"
                       " Tipo) VALUES (1, '00001', 1, 1, 4, 'Rodoviário')"),
        QStringLiteral("INSERT INTO Rota (Id, Descricao) VALUES (1, 'B')"),
        QStringLiteral("INSERT INTO ComplementoRota (Id, Rota_Id, Seccionamento_Id, KmPercurso, TempoPercurso) SELECT"
                       " seq, 1, seq, seq * 100, seq * 60 FROM seq_1_to_4"),
        QStringLiteral("INSERT INTO ItinerarioLinhaRota (Id, Linha_Id, Rota_Id) VALUES (1, 1, 1)"),
        // Stretch n rides schedule n from section n to n + 1, leaving at 06:00 + 4h(n - 1).
        QStringLiteral("INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, TipoVeiculo_Id, Confirmado,"
                       " Seccionamento_Id_Referencia) SELECT seq, 1, 'Ida', SEC_TO_TIME((2 + seq * 4) * 3600), 1, 1,"
                       " seq FROM seq_1_to_3"),
        QStringLiteral("INSERT INTO Vigencia (Id, ObsInicial) VALUES (1, 'B')"),
        QStringLiteral("INSERT INTO Frequencia (Id, Domingo, Segunda, Terca, Quarta, Quinta, Sexta, Sabado, Feriado)"
                       " VALUES (1, 1, 1, 1, 1, 1, 1, 1, 'Ignorar')"),
        QStringLiteral("INSERT INTO FrequenciaVigencia (Frequencia_Id, Vigencia_Id) VALUES (1, 1)"),
        QStringLiteral("INSERT INTO HorarioFrequencia (Horario_Id, Frequencia_Id) SELECT seq, 1 FROM seq_1_to_3"),
        QStringLiteral("INSERT INTO Viagem (Id, Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado)"
                       " SELECT d.seq * 10 + h.Id, h.Id, 'Normal', DATE_ADD('2031-01-01', INTERVAL d.seq DAY),"
                       " h.HoraSaida, 1, 1 FROM Horario h, seq_0_to_%1 d")
            .arg(Dias - 1),
        QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal) SELECT v.Id, c.Id,"
                       " (c.Id - v.Horario_Id) * 180 FROM Viagem v JOIN ComplementoRota c ON c.Id IN (v.Horario_Id,"
                       " v.Horario_Id + 1)"),
        QStringLiteral("INSERT INTO HorarioConexao (Id, Matriz, Confirmado, DataSaida) VALUES (1, 1, 1, '2031-01-01')"),
        QStringLiteral("INSERT INTO HorarioConexaoTrecho (HorarioConexao_Id, Viagem_Id, Seccionamento_Id_Inicial,"
                       " Seccionamento_Id_Final) SELECT 1, seq, seq, seq + 1 FROM seq_1_to_3"),
    });
}

// Lists the whole period in each iteration and checks the result, so a list with missing days or
// trips cannot pass for a fast one.
void BM_Listar(benchmark::State& state)
{
    TGeracaoConexao g(DM->Connection);
    for (auto _ : state) {
        // Both ends count: adding 179 days to 2031-01-01 ends at 2031-06-29, which makes 180 rows.
        const auto lista = g.Listar(1, Inicio, Inicio.addDays(Dias - 1), {});
        // The first day is the matrix's own; every other finds its three trips.
        int completas = 0;
        for (const TConexaoGerada& c : lista)
            completas += c.Conexao_Id != 0 && c.ExisteViagens && c.Viagens.size() == std::size_t(Trechos);
        // Expects 180 rows, of which 179 are complete.
        if (int(lista.size()) != Dias || completas != Dias - 1) {
            std::fprintf(stderr, "Listar: %d rows, %d complete\n", int(lista.size()), completas);
            std::abort();
        }
    }
}

// Kept outside the benchmark function because main prints it after the run. It is not reset
// between repetitions, so it holds the slowest call of them all.
double GMaiorChamada = 0;
// Which call was the slowest: its run (counted over every repetition), day and stretch.
int GRodada = 0, GMaiorRodada = 0, GMaiorDia = 0, GMaiorTrecho = 0;
// Stays in call order until main sorts it for the percentiles.
std::vector<double> GChamadas;

// Repeats by hand, for each generated day and stretch, the procedure call and the read of its
// first matching row. Every pair is timed separately as well, for the average and worst-call
// figures.
void BM_Chamadas(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state) {
        const int rodada = ++GRodada;
        // Starts at 1 to skip the matrix's own day, which BM_Listar does not count as complete
        // either.
        for (int d = 1; d < Dias; ++d) {
            const QByteArray data = QDate(2031, 1, 1).addDays(d).toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
            for (int t = 1; t <= Trechos; ++t) {
                char sql[400];
                // Stretch 2 asks for sections 0002 to 0003 and (2 + 2 * 4) * 3600 = 36,000 s, or
                // 10:00. This formula must match the one that seeds Horario, or the call would
                // look for a departure that does not exist.
                std::snprintf(sql, sizeof sql,
                              "CALL Proc_ConsHorarios('%s', '%04d', '%04d', '%04d', '%04d', 0, 0, 0, 0, 0, '00001',"
                              " SEC_TO_TIME(%d), 'Ida')",
                              data.constData(), t, t + 1, t, t + 1, (2 + t * 4) * 3600);
                const auto antes = std::chrono::steady_clock::now();
                if (mysql_real_query(m, sql, (unsigned long)std::strlen(sql)) != 0) {
                    std::fprintf(stderr, "%s: %s\n", sql, mysql_error(m));
                    std::abort();
                }
                // A CALL can return several results and ends with a status that has no rows, for
                // which mysql_store_result gives null. All of them must be consumed before the
                // connection accepts the next statement.
                do {
                    if (MYSQL_RES* r = mysql_store_result(m))
                        mysql_free_result(r);
                } while (mysql_next_result(m) == 0);
                // Reads from the table that bears the procedure's name, on the same connection as
                // the call and within its measured time.
                bareFetch(m, "SELECT Viagem_Id, Sentido, Linha_Codigo, DataSaidaInicial, HoraSaidaInicial, HoraViagem,"
                             " DataChegada, HoraChegada FROM Proc_ConsHorarios WHERE DataSaidaRef IS NOT NULL AND"
                             " Tipo = 'Normal' AND Conexao_Id IS NULL AND Viagem_Id <> 0 ORDER BY HoraViagem LIMIT 1");
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - antes).count();
                GChamadas.push_back(ms);
                // The strict comparison keeps the first of several equally slow calls.
                if (ms > GMaiorChamada) {
                    GMaiorChamada = ms;
                    GMaiorRodada = rodada;
                    GMaiorDia = d;
                    GMaiorTrecho = t;
                }
            }
        }
    }
    mysql_close(m);
}

// One iteration already covers the whole period, so each repetition is one run, which is what
// GRodada counts.
BENCHMARK(BM_Listar)->Apply(interleavedSide)->Iterations(1);
BENCHMARK(BM_Chamadas)->Apply(interleavedSide)->Iterations(1);

} // namespace

// The cases are registered before main starts, but they work on the seeded rows and BM_Listar uses
// DM, so seeding and connecting must come before they run.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    prepararDados();
    TDM dm;
    conectarModuloBench(dm);
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("7"));
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double lista = reporter.time("BM_Listar"), chamadas = reporter.time("BM_Chamadas");
    // The average divides the bare side's time by its 537 calls: 2,685 ms would give 5.0 ms a
    // call.
    if (lista > 0 && chamadas > 0)
        std::printf("Generation list of %d days over %d stretches: %.0f ms, %.2fx the bare CALL sequence (goal: within"
                    " 1.3x); bare calls %.1f ms on average, %.1f ms the slowest (goal: under 20 ms)\n",
                    Dias, Trechos, lista, lista / chamadas, chamadas / ((Dias - 1) * Trechos), GMaiorChamada);
    // Empty if the bare side did not run, and then there is nothing to index.
    if (!GChamadas.empty()) {
        // Must be read before the sort, while the front is still the first call made.
        const double primeira = GChamadas.front();
        std::sort(GChamadas.begin(), GChamadas.end());
        // With 537 calls the 99th percentile is index 537 * 99 / 100 = 531 and the second slowest
        // is index 535. With a single call both fall back to index 0.
        std::printf("The slowest bare call: run %d, day %d, stretch %d; the first %.1f ms, the 99th percentile %.1f ms,"
                    " the second slowest %.1f ms\n",
                    GMaiorRodada, GMaiorDia, GMaiorTrecho, primeira, GChamadas[GChamadas.size() * 99 / 100],
                    GChamadas[GChamadas.size() >= 2 ? GChamadas.size() - 2 : 0]);
    }
    KyTestDb::shutdown();
    return 0;
}
