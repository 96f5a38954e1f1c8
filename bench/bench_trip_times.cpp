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
// The first case checks first that the listed lines' trips are the bare run's trips of those lines.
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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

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

// The two sides give the same trips before either is timed: each listed line's rows of the
// program are the bare run's rows of those lines, with the same minutes.
void ConferirTempoViagem()
{
    TParametrosCarroTransitoGeral p = Geral();
    for (int l = 1; l <= 50; ++l)
        p.Linhas << TLinhaListada{l, QStringLiteral("%1").arg(l * 100, 5, 10, QLatin1Char('0')), {}};
    using TViagem = std::tuple<int, int, int, int, std::string>;
    std::vector<TViagem> programa, bare;
    for (const TViagemTempo& v : CarregarCarroTransitoGeral(DM->ConnectionLeitura, p))
        if (v.Tipo == TViagemTempo::Viagem)
            programa.emplace_back(v.Viagem_Id, v.PrevisaoEmMinutos, v.RealizadoEmMinutos, v.AtrasoMinutos,
                                  v.Viagem_Situacao.toStdString());
    MYSQL* m = bareConnect("qbx");
    SqlBinds binds = ParametrosCarroTransitoGeral(Geral(), Variant());
    const std::string sql = comLiterais(m, SqlCarroTransitoGeral(Geral(), {}, binds), binds);
    if (mysql_real_query(m, sql.c_str(), (unsigned long)sql.size()) != 0) {
        std::fprintf(stderr, "tempo de viagem: %s\n", mysql_error(m));
        std::abort();
    }
    MYSQL_RES* res = mysql_store_result(m);
    std::map<std::string, unsigned> coluna;
    for (unsigned i = 0; i < mysql_num_fields(res); ++i)
        coluna[mysql_fetch_field_direct(res, i)->name] = i;
    const auto inteiro = [&](MYSQL_ROW r, const char* nome) { return std::atoi(r[coluna.at(nome)]); };
    while (MYSQL_ROW r = mysql_fetch_row(res))
        if (inteiro(r, "Linha_Id") <= 50)
            bare.emplace_back(inteiro(r, "Viagem_Id"), inteiro(r, "Viagem_PrevisaoEmMinutos"),
                              inteiro(r, "Viagem_RealizadoEmMinutos"), inteiro(r, "Viagem_AtrasoMinutos"),
                              r[coluna.at("Viagem_Situacao")]);
    mysql_free_result(res);
    mysql_close(m);
    std::sort(programa.begin(), programa.end());
    std::sort(bare.begin(), bare.end());
    if (programa != bare || programa.size() < 1000) {
        std::fprintf(stderr, "tempo de viagem: %zu trips listed, %zu bare\n", programa.size(), bare.size());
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

// Every run of each case, in the unit it was registered with.
class RunsReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                times[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
    }
    double median(const std::string& function) const
    {
        auto it = times.find(function);
        if (it == times.end() || it->second.empty())
            return 0;
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
    std::map<std::string, std::vector<double>> times;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    scaleBufferPool();
    Gerar(false);
    GerarDigitacoes();
    TDM dm;
    conectarModuloBench(dm);
    ConferirTempoViagem();
    struct Par {
        const char* sistema;
        void (*fSistema)(benchmark::State&);
        const char* bare;
        void (*fBare)(benchmark::State&);
    };
    const Par pares[] = {
        {"BM_TempoViagem_Sistema", BM_TempoViagem_Sistema, "BM_TempoViagem_Bare", BM_TempoViagem_Bare},
        {"BM_Trechos_Sistema", BM_Trechos_Sistema, "BM_Trechos_Bare", BM_Trechos_Bare},
        {"BM_ParadaPercurso_Sistema", BM_ParadaPercurso_Sistema, "BM_ParadaPercurso_Bare", BM_ParadaPercurso_Bare}};
    for (const Par& p : pares)
        for (auto [nome, caso] : {std::pair{p.sistema, p.fSistema}, std::pair{p.bare, p.fBare}})
            benchmark::RegisterBenchmark(nome, caso)->Unit(benchmark::kMillisecond)->Iterations(1);
    // Up to three runs of each side, the two sides in turn (the bare one first every other round),
    // while a pair's rounds fit in three minutes of wall time: the bare run over every line takes
    // minutes at a time, where three rounds of each pair would outlast a quarter of an hour.
    constexpr double OrcamentoMs = 180000;
    RunsReporter reporter;
    for (const Par& p : pares) {
        double gasto = 0;
        for (int rodada = 0; rodada < 3; ++rodada) {
            if (rodada > 0 && gasto / rodada * (rodada + 1) > OrcamentoMs)
                break;
            const auto inicio = std::chrono::steady_clock::now();
            const char* ordem[] = {rodada % 2 ? p.bare : p.sistema, rodada % 2 ? p.sistema : p.bare};
            for (const char* nome : ordem)
                benchmark::RunSpecifiedBenchmarks(&reporter, std::string("^") + nome + "(/|$)");
            gasto += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
        }
    }
    const double tv = reporter.median("BM_TempoViagem_Sistema"), tvb = reporter.median("BM_TempoViagem_Bare");
    if (tv > 0 && tvb > 0)
        std::printf("Trips by running time, 50 lines over a month: %.0f ms, %.2fx one bare run of its query"
                    " without the line condition (goal: within 2x; %zu runs a side)\n",
                    tv, tv / tvb, reporter.times["BM_TempoViagem_Bare"].size());
    const double tr = reporter.median("BM_Trechos_Sistema"), trb = reporter.median("BM_Trechos_Bare");
    if (tr > 0 && trb > 0)
        std::printf("Per-stop stretch query for a month: %.0f ms, %.2fx the bare window-function SELECT"
                    " (goal: within 2x, under 10 s; %zu runs a side)\n",
                    tr, tr / trb, reporter.times["BM_Trechos_Bare"].size());
    const double pp = reporter.median("BM_ParadaPercurso_Sistema"), ppb = reporter.median("BM_ParadaPercurso_Bare");
    if (pp > 0 && ppb > 0)
        std::printf("Stop and running times, 200 lines over a month: %.0f ms, %.2fx one grouped query over all of"
                    " them (goal: within 1.5x; %zu runs a side)\n",
                    pp, pp / ppb, reporter.times["BM_ParadaPercurso_Bare"].size());
    KyTestDb::shutdown();
    return 0;
}
