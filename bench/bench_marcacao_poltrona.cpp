// Eight workstations holding and releasing 40 seats of one departure at once: holds per second,
// and how long each call keeps the departure locked (a call's own transaction is the lock's span).
#include "BenchSupport.h"
#include "KyMarcacaoPoltronaTS.h"
#include "KyTestDb.h"
#include "PartidaBench.h"
#include "SqlConnection.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

void BM_MarcarDesmarcar(benchmark::State& state)
{
    SqlConnection c;
    c.setParams(KyTestDb::instance().params());
    c.Connect();
    TKyMarcacaoPoltrona m;
    m.Connection = &c;
    m.Agencia = QStringLiteral("B003");
    m.Agente = QStringLiteral("Z09");
    m.Linha = QStringLiteral("B0001");
    m.DataSaida = TDateTime::fromDate(2031, 5, 5);
    m.HoraSaida = TDateTime::fromTime(6, 0);
    m.Sentido = QStringLiteral("Ida");
    m.Origem = m.Embarque = QStringLiteral("B001");
    m.Destino = m.Desembarque = QStringLiteral("B012");
    int i = 0;
    double bloqueado = 0;
    for (auto _ : state) {
        // Seat 1 is the driver's bed; each workstation has five seats of its own.
        m.Poltrona = 2 + state.thread_index() * 5 + i++ % 5;
        const auto inicio = std::chrono::steady_clock::now();
        m.Marcar();
        bloqueado += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
        m.Desmarcar();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["ms_per_hold"] =
        benchmark::Counter(bloqueado / double(state.iterations()), benchmark::Counter::kAvgThreads);
}

// Alone, a call's time bounds how long it keeps the departure locked.
BENCHMARK(BM_MarcarDesmarcar)->Threads(1)->UseRealTime()->MinTime(2);
BENCHMARK(BM_MarcarDesmarcar)->Threads(8)->UseRealTime()->MinTime(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    prepararPartida();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // With eight workstations the calls take turns on the one departure lock (each hold and each
    // release takes it once), so the time per turn bounds how long a call keeps it.
    const double holds = reporter.counters["items_per_second"];
    if (holds > 0)
        std::printf("%.0f holds per second, the departure locked at most %.2f ms per call"
                    " (goal: at least 200 holds per second, under 5 ms)\n",
                    holds, 1000.0 / (2 * holds));
    KyTestDb::shutdown();
    return 0;
}
