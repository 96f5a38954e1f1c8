// "Processar km e tempos" for all lines (the regeneration routine for every line, in one
// transaction) over 500 lines of one stretch on a route of 40 stops with detours, half of them run
// backwards (40,000 kilometre-and-time rows), against one hand-written INSERT ... SELECT of the same
// rows for lines known to have one stretch each, on Connector/C.
#include "BenchSupport.h"
#include "KyTestDb.h"
#include "LinhaAcoes.h"

#include <QCoreApplication>
#include <QString>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int Paradas = 40;
constexpr int Linhas = 500;
constexpr int Rota = 8001;
constexpr int PrimeiraSecao = 80001;
constexpr int PrimeiraParada = 800001;
constexpr int PrimeiraLinha = 8001;
constexpr long long Registros = 1LL * Linhas * Paradas * 2;

std::unique_ptr<SqlConnection>& conexao()
{
    static std::unique_ptr<SqlConnection> c = KyTestDb::instance().connect();
    return c;
}

void prepararDados()
{
    KyTestDb::instance().exec({
        QStringLiteral(
            "INSERT INTO Seccionamento (Id, Codigo, Nome) SELECT %1 + seq - 1, CONCAT('K', LPAD(seq, 3, '0')),"
            " CONCAT('PARADA ', seq) FROM seq_1_to_%2")
            .arg(PrimeiraSecao)
            .arg(Paradas),
        QStringLiteral("INSERT INTO Rota (Id, Descricao, Tipo) VALUES (%1, 'ROTA DE 40 PARADAS', 'Rodoviário')")
            .arg(Rota),
        // Every tenth stop lies 3 km off the road on arrival and 2 on departure.
        QStringLiteral("INSERT INTO ComplementoRota (Id, Rota_Id, Seccionamento_Id, KmPercurso, TempoPercurso,"
                       " KmDesvioChegada, KmDesvioSaida) SELECT %1 + seq - 1, %2, %3 + seq - 1, (seq - 1) * 12.5,"
                       " (seq - 1) * 11, IF(seq % 10 = 0, 3, 0), IF(seq % 10 = 0, 2, 0) FROM seq_1_to_%4")
            .arg(PrimeiraParada)
            .arg(Rota)
            .arg(PrimeiraSecao)
            .arg(Paradas),
        QStringLiteral("INSERT INTO Linha (Id, Codigo, SeccionamentoOrigem_Id, SeccionamentoDestino_Id, Tipo)"
                       " SELECT %1 + seq - 1, CONCAT('K', LPAD(seq, 4, '0')), %2, %3, 'Rodoviário' FROM seq_1_to_%4")
            .arg(PrimeiraLinha)
            .arg(PrimeiraSecao)
            .arg(PrimeiraSecao + Paradas - 1)
            .arg(Linhas),
        // Odd lines run the route forwards, even ones backwards.
        QStringLiteral(
            "INSERT INTO ItinerarioLinhaRota (Linha_Id, Rota_Id, ComplementoRotaInicial_Id,"
            " ComplementoRotaFinal_Id) SELECT %1 + seq - 1, %2, IF(seq % 2 = 1, %3, %4), IF(seq % 2 = 1, %4, %3)"
            " FROM seq_1_to_%5")
            .arg(PrimeiraLinha)
            .arg(Rota)
            .arg(PrimeiraParada)
            .arg(PrimeiraParada + Paradas - 1)
            .arg(Linhas),
    });
}

void executar(MYSQL* m, const std::string& sql)
{
    if (mysql_real_query(m, sql.data(), (unsigned long)sql.size()) != 0) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), mysql_error(m));
        std::abort();
    }
}

std::string valor(MYSQL* m, const std::string& sql)
{
    executar(m, sql);
    MYSQL_RES* r = mysql_store_result(m);
    MYSQL_ROW row = mysql_fetch_row(r);
    const std::string v = row && row[0] ? row[0] : "";
    mysql_free_result(r);
    return v;
}

// The rows of the lines as one text: how many, and a checksum of every value.
const std::string SResumo =
    "SELECT CONCAT_WS('/', COUNT(*), SUM(KmPercurso), SUM(KmTotal), SUM(TempoPercurso),"
    " SUM(CRC32(CONCAT_WS(',', ItinerarioLinhaRota_Id, ComplementoRota_Id, Sentido, KmPercurso, KmTotal, "
    "TempoPercurso))))"
    " FROM LinhaKmTempo WHERE ItinerarioLinhaRota_Id IN (SELECT Id FROM ItinerarioLinhaRota WHERE Linha_Id BETWEEN "
    + std::to_string(PrimeiraLinha) + " AND " + std::to_string(PrimeiraLinha + Linhas - 1) + ")";

// What the routine wrote the first time, which every run of either side must write again.
std::string& esperado()
{
    static std::string e;
    return e;
}

// After each run, untimed: its rows checked, and the server's purge of the rows it deleted done, so
// that the purge does not fall on the next run, of whichever side.
void conferir(MYSQL* apoio)
{
    const std::string r = valor(apoio, SResumo);
    if (r != esperado() || r.rfind(std::to_string(Registros) + "/", 0) != 0) {
        std::fprintf(stderr, "rows: %s, expected %s\n", r.c_str(), esperado().c_str());
        std::abort();
    }
    esperarExpurgo();
}

void BM_ProcessarTodas_Sistema(benchmark::State& state)
{
    MYSQL* apoio = bareConnect("qbx");
    for (auto _ : state) {
        ProcessarKmTempoTodasLinhas(*conexao());
        state.PauseTiming();
        conferir(apoio);
        state.ResumeTiming();
    }
    state.counters["registros"] = double(Registros);
    mysql_close(apoio);
}

// The same rows for lines of one stretch each: the stop's distance along its stretch in each
// direction and the detours of the stops before it.
const char* const SManual = R"(
INSERT INTO LinhaKmTempo (ItinerarioLinhaRota_Id, ComplementoRota_Id, Sentido, KmPercurso, KmTotal, TempoPercurso)
SELECT P.Trecho_Id, P.Parada_Id, P.Sentido, P.Km,
       P.Km + P.DesvioChegada + IFNULL(SUM(P.DesvioChegada + P.DesvioSaida)
           OVER (PARTITION BY P.Trecho_Id, P.Sentido ORDER BY P.Ordem ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0),
       P.Tempo
  FROM (SELECT T.Id AS Trecho_Id, C.Id AS Parada_Id, S.Sentido,
               IF(S.Sentido = 'Ida', ABS(C.KmPercurso - I.KmPercurso),
                  ABS(F.KmPercurso - I.KmPercurso) - ABS(C.KmPercurso - I.KmPercurso)) AS Km,
               IF(S.Sentido = 'Ida', ABS(C.TempoPercurso - I.TempoPercurso),
                  ABS(F.TempoPercurso - I.TempoPercurso) - ABS(C.TempoPercurso - I.TempoPercurso)) AS Tempo,
               IF((F.KmPercurso >= I.KmPercurso) = (S.Sentido = 'Ida'), C.KmDesvioChegada, C.KmDesvioSaida) AS DesvioChegada,
               IF((F.KmPercurso >= I.KmPercurso) = (S.Sentido = 'Ida'), C.KmDesvioSaida, C.KmDesvioChegada) AS DesvioSaida,
               IF((F.KmPercurso >= I.KmPercurso) = (S.Sentido = 'Ida'), C.KmPercurso, -C.KmPercurso) AS Ordem
          FROM ItinerarioLinhaRota T
          JOIN ComplementoRota I ON I.Id = T.ComplementoRotaInicial_Id
          JOIN ComplementoRota F ON F.Id = T.ComplementoRotaFinal_Id
          JOIN ComplementoRota C ON C.Rota_Id = T.Rota_Id
               AND C.KmPercurso BETWEEN LEAST(I.KmPercurso, F.KmPercurso) AND GREATEST(I.KmPercurso, F.KmPercurso)
          CROSS JOIN (SELECT 'Ida' AS Sentido UNION ALL SELECT 'Volta') S) AS P)";

void BM_ProcessarTodas_Manual(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    MYSQL* apoio = bareConnect("qbx");
    for (auto _ : state) {
        executar(m, "START TRANSACTION");
        executar(m, "DELETE FROM LinhaKmTempo");
        executar(m, SManual);
        executar(m, "COMMIT");
        state.PauseTiming();
        conferir(apoio);
        state.ResumeTiming();
    }
    state.counters["registros"] = double(Registros);
    mysql_close(apoio);
    mysql_close(m);
}

BENCHMARK(BM_ProcessarTodas_Sistema)->Apply(interleavedSide)->MinWarmUpTime(0.5)->MinTime(0.5);
BENCHMARK(BM_ProcessarTodas_Manual)->Apply(interleavedSide)->MinWarmUpTime(0.5)->MinTime(0.5);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    initInterleaved(argc, argv);
    prepararDados();
    ProcessarKmTempoTodasLinhas(*conexao());
    {
        MYSQL* apoio = bareConnect("qbx");
        esperado() = valor(apoio, SResumo);
        mysql_close(apoio);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double s = reporter.time("BM_ProcessarTodas_Sistema"), m = reporter.time("BM_ProcessarTodas_Manual");
    if (s > 0 && m > 0)
        std::printf(
            "Processar km e tempos %.3fx of one hand-written INSERT ... SELECT of the %lld rows (goal: within 2x)\n",
            s / m, Registros);
    KyTestDb::shutdown();
    return 0;
}
