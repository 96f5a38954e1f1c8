// The schedule search for a day of 60 departures, against a bare CALL of the same procedure
// followed by one SELECT of its result table.
#include "BenchSupport.h"
#include "KyHorarioTS.h"
#include "KyTestDb.h"
#include "PartidaBench.h"
#include "SqlConnection.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// The search is set up once outside the loop, so an iteration times Executar alone on an open
// connection.
void BM_HorarioBusca(benchmark::State& state)
{
    // Declared before the search object, which keeps a pointer to it, so the connection is
    // destroyed after it.
    SqlConnection c;
    c.setParams(KyTestDb::instance().params());
    c.Connect();
    TKyHorarioBusca b;
    b.Connection = &c;
    b.Origem = QStringLiteral("B002");
    b.Destino = QStringLiteral("B011");
    b.DataViagem = TDateTime::fromDate(2031, 5, 5);
    for (auto _ : state)
        benchmark::DoNotOptimize(b.Executar());
    state.counters["departures"] = b.Horarios().Count();
}

void BM_Bare_CallSelect(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    // Same day, origin and destination as the search above; changing one side means changing the
    // other.
    const char* call =
        "CALL Proc_ConsHorarios('2031-05-05', 'B002', 'B011', 'B002', 'B011', 1, 1, 0, 0, 0, NULL, NULL, NULL)";
    for (auto _ : state) {
        if (mysql_query(m, call) != 0) {
            std::fprintf(stderr, "%s\n", mysql_error(m));
            std::abort();
        }
        // A CALL can leave further results behind, and the client library refuses the next query
        // until they are consumed. The loop ends when mysql_next_result returns something other
        // than 0: no more results, or an error.
        while (mysql_next_result(m) == 0) {
        }
        benchmark::DoNotOptimize(bareFetch(m, "SELECT * FROM Proc_ConsHorarios ORDER BY HoraViagem"));
    }
    mysql_close(m);
}

BENCHMARK(BM_HorarioBusca)->Apply(interleavedSide)->MinTime(0.5);
BENCHMARK(BM_Bare_CallSelect)->Apply(interleavedSide)->MinTime(0.5);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    initInterleaved(argc, argv);
    // The departures must exist before either side runs; the 60 is repeated in the printed line.
    prepararPartida(60);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double nosso = reporter.time("BM_HorarioBusca");
    const double bare = reporter.time("BM_Bare_CallSelect");
    if (nosso > 0 && bare > 0)
        std::printf("search of 60 departures %.2fx of a bare CALL and SELECT (goal: within 2x)\n", nosso / bare);
    KyTestDb::shutdown();
    return 0;
}
