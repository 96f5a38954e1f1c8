// The movement sheet's previous journey of a trip's 4 drivers, each with about 4,000 earlier
// assignments over 3 years (4,000 trips of 2 stops, the four drivers on each): the sheet's reading
// against a bare query that keeps each driver's newest earlier assignment with one ordered
// subquery per driver and works out the same two local times, run over Connector/C in the same run.
#include "BenchSupport.h"
#include "FichaMovimentacao.h"
#include "KyQuery.h"
#include "KyTestDb.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Number of earlier trips, and also of earlier assignments per driver, because prepararDados puts
// all four drivers on each trip; main prints it as the per-driver figure.
constexpr int Viagens = 4000;
// Id of the measured trip, 0 until prepararDados sets it, so the data must be loaded before
// BM_JornadaAnterior_Sistema runs.
int GViagem = 0;

// The order of the statements matters: the INSERT ... SELECT steps multiply the rows already
// present. The measured trip goes in before ViagemItem is filled, so it gets its two stops and
// four drivers like the others: 4,001 trips give 8,002 stops and 16,004 assignments. The table
// statistics are refreshed last, once the rows are in.
void prepararDados()
{
    // DIV spreads the earlier trips over the dates: trip 1 gives 1095 DIV 4000 = 0 days and stays
    // on 2023-12-01, trip 4000 gives 1,095 days and falls on 2026-11-30, still before the measured
    // departure of 2027-01-10. The hours run from 05:00 to 19:00 through seq % 15. One arg call
    // fills both %1 marks of that text.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'B', 'BR')"),
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (1, 'PR', 'P', 1)"),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (1, 'L', 1)"),
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id) VALUES (1, '0001', 'A', 1),"
                       " (2, '0002', 'B', 1)"),
        QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (1, 'Juridica', 'B', 'B'),"
                       " (11, 'Fisica', 'M1', 'M1'), (12, 'Fisica', 'M2', 'M2'), (13, 'Fisica', 'M3', 'M3'),"
                       " (14, 'Fisica', 'M4', 'M4')"),
        QStringLiteral("INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id,"
                       " Tipo) VALUES (1, '00001', 1, 1, 2, 'Rodoviário')"),
        QStringLiteral("INSERT INTO Rota (Id, Descricao) VALUES (1, 'R')"),
        QStringLiteral("INSERT INTO ComplementoRota (Id, Rota_Id, Seccionamento_Id, KmPercurso) VALUES (1, 1, 1, 0),"
                       " (2, 1, 2, 300)"),
        QStringLiteral("INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, Seccionamento_Id_Referencia,"
                       " Confirmado) VALUES (1, 1, 'Ida', '06:00', 1, 1)"),
        // Three years of trips before the measured one, at several hours of the day.
        QStringLiteral("INSERT INTO Viagem (Id, Horario_Id, Tipo, DataSaida, HoraSaida, Confirmado)"
                       " SELECT seq, 1, 'Normal', DATE_ADD('2023-12-01', INTERVAL seq * 1095 DIV %1 DAY),"
                       " SEC_TO_TIME(3600 * (5 + seq % 15)), 1 FROM seq_1_to_%1")
            .arg(Viagens),
        QStringLiteral("INSERT INTO Viagem (Id, Horario_Id, Tipo, DataSaida, HoraSaida, Confirmado)"
                       " VALUES (%1, 1, 'Normal', '2027-01-10', '06:00', 1)")
            .arg(Viagens + 1),
        QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal, TempoParada)"
                       " SELECT v.Id, c.Id, IF(c.Id = 1, 0, 300), 0 FROM Viagem v, ComplementoRota c"
                       " ORDER BY v.Id, c.Id"),
        QStringLiteral("INSERT INTO ViagemMotorista (ViagemItem_Id_Origem, ViagemItem_Id_Destino, Pessoa_Id_Motorista,"
                       " Tipo, Situacao) SELECT o.Id, d.Id, p.Id, ELT(1 + (o.Viagem_Id + p.Id) % 3, 'Dupla', 'Ponte',"
                       " 'Deslocamento'), 'Dirigindo' FROM ViagemItem o JOIN ViagemItem d ON d.Viagem_Id = o.Viagem_Id"
                       " AND d.ComplementoRota_Id = 2 JOIN Pessoa p ON p.Id BETWEEN 11 AND 14"
                       " WHERE o.ComplementoRota_Id = 1 ORDER BY o.Viagem_Id, p.Id"),
        QStringLiteral("ANALYZE TABLE Viagem, ViagemItem, ViagemMotorista"),
    });
    // Must stay equal to the id inserted with Viagens + 1 above, here 4001.
    GViagem = Viagens + 1;
}

// Connecting and building the sheet object happen before the loop, so the time covers the lookup
// alone. The size of the last answer is kept for the check after the loop.
void BM_JornadaAnterior_Sistema(benchmark::State& state)
{
    SqlConnection c;
    c.setParams(KyTestDb::instance().params());
    c.Connect();
    TFichaMovimentacao ficha(c);
    std::size_t achados = 0;
    for (auto _ : state)
        achados = ficha.getDataHoraJornadaAnterior({11, 12, 13, 14}, GViagem).size();
    // One journey is expected for each of the four drivers; any other count aborts the whole run,
    // so no ratio is printed for a reading that found the wrong rows.
    if (achados != 4) {
        std::fprintf(stderr, "previous journeys: %zu\n", achados);
        std::abort();
    }
}

// The innermost list supplies the four driver ids, and the correlated subquery picks one
// assignment id for each, with vm2.Id settling equal departure times. A driver without an earlier
// assignment would give NULL and be dropped by the join. The date literal repeats the measured
// trip's DataSaida from prepararDados, so the two must change together.
void BM_JornadaAnterior_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state)
        benchmark::DoNotOptimize(bareFetch(m, R"(
            SELECT vm.Pessoa_Id_Motorista,
                   Func_ViagemPrevSaida(o.Viagem_Id, co.Seccionamento_Id, o.TempoTotal, o.TempoParada),
                   Func_ViagemPrevChegada(o.Viagem_Id, cd.Seccionamento_Id, d.TempoTotal)
              FROM (SELECT (SELECT vm2.Id FROM ViagemMotorista vm2
                              JOIN ViagemItem i2 ON i2.Id = vm2.ViagemItem_Id_Origem
                              JOIN Viagem v2 ON v2.Id = i2.Viagem_Id
                             WHERE vm2.Pessoa_Id_Motorista = p.Id AND v2.DataSaida < '2027-01-10'
                               AND TIMESTAMP(v2.DataSaida, v2.HoraSaida) < NOW()
                             ORDER BY v2.DataSaida DESC, v2.HoraSaida DESC, vm2.Id DESC LIMIT 1) AS Id
                      FROM (SELECT 11 AS Id UNION ALL SELECT 12 UNION ALL SELECT 13 UNION ALL SELECT 14) AS p) AS u
              JOIN ViagemMotorista vm ON vm.Id = u.Id
              JOIN ViagemItem o ON o.Id = vm.ViagemItem_Id_Origem
              JOIN ComplementoRota co ON co.Id = o.ComplementoRota_Id
              JOIN ViagemItem d ON d.Id = vm.ViagemItem_Id_Destino
              JOIN ComplementoRota cd ON cd.Id = d.ComplementoRota_Id)"));
    mysql_close(m);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    initInterleaved(argc, argv);
    prepararDados();
    // std::pair deduces const char* from both names, although the literals differ in length, which
    // gives the braced list a single element type. Both sides get the same 20 iterations and the
    // same interleaving setup.
    for (const auto& [nome, f] : {std::pair{"BM_JornadaAnterior_Sistema", &BM_JornadaAnterior_Sistema},
                                  std::pair{"BM_JornadaAnterior_Bare", &BM_JornadaAnterior_Bare}})
        benchmark::RegisterBenchmark(nome, f)->Apply(interleavedSide)->Iterations(20);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The times are looked up by name, so these strings must match the registered ones.
    const double s = reporter.time("BM_JornadaAnterior_Sistema"), b = reporter.time("BM_JornadaAnterior_Bare");
    // Guards the division and skips the summary unless both sides have a time, as when a filter
    // leaves one out. The goal is just printed: missing it does not change the exit code.
    if (s > 0 && b > 0)
        std::printf("Previous journey of 4 drivers over %d earlier assignments each: %.1f ms, %.2fx the bare query"
                    " keeping each driver's newest (goal: within 2x, under 300 ms)\n",
                    Viagens, s, s / b);
    KyTestDb::shutdown();
    return 0;
}
