// The trip-time statements over a year of the operator's volume with 700,000 vehicle-in-transit
// entries (VolumeDemonstrativos.h), each against its bare baseline in one run:
//   - "Relatório de carro em trânsito por tempo de viagem" for 50 listed lines over a month, one
//     run per line as the screen does, against one run of its query without the line condition
//     by a bare client (goal: within 2x);
//   - the per-stop stretch query for a month (about 90,000 stops) through the program's query
//     API, against the same window-function SELECT sent bare (goal: within 2x, under 10 s);
//   - "Demonstrativo de tempos de parada e percurso" for the 200 lines over a month, one query per
//     line with the group, company and grand totals, against one grouped query over all of them
//     sent bare (goal: within 1.5x).
#include "BenchLiterais.h"
#include "BenchSupport.h"
#include "CarroTransitoGeral.h"
#include "ModuloBench.h"
#include "TemposParadaPercurso.h"
#include "TrechosViagem.h"
#include "VolumeDemonstrativos.h"

#include "KyDBClient.h"
#include "KyQuery.h"

#include <QApplication>

namespace {

using namespace volumeDemonstrativos;

// The month of the volume: its trips run every fifth day of 2030.
TParametrosCarroTransitoGeral Geral()
{
    TParametrosCarroTransitoGeral p;
    p.DataInicial = TDateTime::fromDate(2030, 3, 1);
    p.DataFinal = TDateTime::fromDate(2030, 3, 31);
    return p;
}

TOpcoesTrechos Trechos()
{
    TOpcoesTrechos o;
    o.DataInicial = TDateTime::fromDate(2030, 3, 1);
    o.DataFinal = TDateTime::fromDate(2030, 3, 31);
    return o;
}

void BM_TempoViagem_Sistema(benchmark::State& state)
{
    TParametrosCarroTransitoGeral p = Geral();
    for (int l = 1; l <= 50; ++l)
        p.Linhas << TLinhaListada{l, QStringLiteral("%1").arg(l * 100, 5, 10, QLatin1Char('0')), {}};
    std::size_t linhas = 0;
    for (auto _ : state)
        linhas = CarregarCarroTransitoGeral(DM->ConnectionLeitura, p).size();
    // 50 lines of 5 schedules on 6 days, less the cancelled and concluded trips, and "GERAL".
    if (linhas < 1000) {
        std::fprintf(stderr, "tempo de viagem: %zu rows\n", linhas);
        std::abort();
    }
}

void BM_TempoViagem_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    SqlBinds binds = ParametrosCarroTransitoGeral(Geral(), Variant());
    const std::string sql = comLiterais(m, SqlCarroTransitoGeral(Geral(), {}, binds), binds);
    for (auto _ : state)
        benchmark::DoNotOptimize(bareFetch(m, sql.c_str()));
    mysql_close(m);
}

void BM_Trechos_Sistema(benchmark::State& state)
{
    int paradas = 0;
    for (auto _ : state) {
        SqlBinds binds;
        const QString sql = MontarSQLTrechos(Trechos(), 0, binds);
        auto q = KyOpenQuery(DM->ConnectionLeitura, sql, binds);
        paradas = q->RecordCount();
    }
    state.counters["paradas"] = paradas;
    if (paradas < 50000) {
        std::fprintf(stderr, "trechos: %d rows\n", paradas);
        std::abort();
    }
}

void BM_Trechos_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    SqlBinds binds;
    const QString texto = MontarSQLTrechos(Trechos(), 0, binds);
    const std::string sql = comLiterais(m, texto, binds);
    for (auto _ : state)
        benchmark::DoNotOptimize(bareFetch(m, sql.c_str()));
    mysql_close(m);
}

TParametrosTemposParadaPercurso ParadaPercurso()
{
    TParametrosTemposParadaPercurso p;
    p.DataInicial = TDateTime::fromDate(2030, 3, 1);
    p.DataFinal = TDateTime::fromDate(2030, 3, 31);
    return p;
}

void BM_ParadaPercurso_Sistema(benchmark::State& state)
{
    // Two groups of 100 lines, as a listed group would hand them over.
    std::vector<TLinhaParadaPercurso> linhas;
    for (int l = 1; l <= Linhas; ++l)
        linhas.push_back({l,
                          l <= Linhas / 2 ? 1 : 2,
                          l <= Linhas / 2 ? QStringLiteral("GRUPO 1") : QStringLiteral("GRUPO 2"),
                          QStringLiteral("BENCH"),
                          {}});
    TKyClientDataSet demo;
    for (auto _ : state)
        ProcessarTemposParadaPercurso(demo, DM->ConnectionLeitura, ParadaPercurso(), linhas);
    // Every line, the two groups and the company with their blank rows, and the grand total.
    demo.Last();
    if (demo.RecordCount() != Linhas + 7 || demo.FieldByName("Viagem_Quantidade").AsInteger() < 4000) {
        std::fprintf(stderr, "parada e percurso: %d rows, %d trips\n", demo.RecordCount(),
                     demo.FieldByName("Viagem_Quantidade").AsInteger());
        std::abort();
    }
}

void BM_ParadaPercurso_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    SqlBinds binds;
    // The line query with every line in place of one: the same rows in one statement.
    QString texto = SqlTemposParadaPercursoLinha(ParadaPercurso(), 0, {}, binds);
    texto.replace(QStringLiteral("Linha.Id = :Linha_Id"), QStringLiteral("Linha.Id > 0"));
    const std::string sql = comLiterais(m, texto, binds);
    for (auto _ : state)
        benchmark::DoNotOptimize(bareFetch(m, sql.c_str()));
    mysql_close(m);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    scaleBufferPool();
    Gerar(false);
    GerarDigitacoes();
    TDM dm;
    conectarModuloBench(dm);
    const std::pair<const char*, void (*)(benchmark::State&)> casos[] = {
        {"BM_TempoViagem_Sistema", BM_TempoViagem_Sistema},
        {"BM_TempoViagem_Bare", BM_TempoViagem_Bare},
        {"BM_Trechos_Sistema", BM_Trechos_Sistema},
        {"BM_Trechos_Bare", BM_Trechos_Bare},
        {"BM_ParadaPercurso_Sistema", BM_ParadaPercurso_Sistema},
        {"BM_ParadaPercurso_Bare", BM_ParadaPercurso_Bare}};
    for (const auto& [nome, caso] : casos)
        benchmark::RegisterBenchmark(nome, caso)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double tv = reporter.time("BM_TempoViagem_Sistema"), tvb = reporter.time("BM_TempoViagem_Bare");
    if (tv > 0 && tvb > 0)
        std::printf("Trips by running time, 50 lines over a month: %.0f ms, %.2fx one bare run of its query"
                    " without the line condition (goal: within 2x)\n",
                    tv, tv / tvb);
    const double tr = reporter.time("BM_Trechos_Sistema"), trb = reporter.time("BM_Trechos_Bare");
    if (tr > 0 && trb > 0)
        std::printf("Per-stop stretch query for a month: %.0f ms, %.2fx the bare window-function SELECT"
                    " (goal: within 2x, under 10 s)\n",
                    tr, tr / trb);
    const double pp = reporter.time("BM_ParadaPercurso_Sistema"), ppb = reporter.time("BM_ParadaPercurso_Bare");
    if (pp > 0 && ppb > 0)
        std::printf("Stop and running times, 200 lines over a month: %.0f ms, %.2fx one grouped query over all of"
                    " them (goal: within 1.5x)\n",
                    pp, pp / ppb);
    KyTestDb::shutdown();
    return 0;
}
