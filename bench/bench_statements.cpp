// The statements over a year of the operator's volume (VolumeDemonstrativos.h). The km per schedule
// statement for the year and all lines, as the screen runs it (trip query, in-memory pass, the
// schedule and trip lists, their grids offscreen), against the same trip SELECT run once by a bare
// client, its rows discarded. Goal: within 1.5x.
#include "BenchSupport.h"
#include "DemoKmHorario.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDB.h"
#include "ModuloBench.h"
#include "VolumeDemonstrativos.h"

#include <QApplication>

#include <algorithm>

namespace {

using namespace volumeDemonstrativos;

TParametrosKmHorario Parametros()
{
    TParametrosKmHorario p;
    p.DataInicial = TDateTime::fromDate(2030, 1, 1);
    p.DataFinal = TDateTime::fromDate(2030, 12, 31);
    p.TipoRelatorio = 0;
    return p;
}

// The statement's SQL with its bound values written in, for the bare client.
std::string SqlLiteral(const TConsultaViagens& c)
{
    QString sql = c.Sql;
    std::vector<SqlBind> binds = c.Binds;
    std::sort(binds.begin(), binds.end(),
              [](const SqlBind& a, const SqlBind& b) { return std::strlen(a.name) > std::strlen(b.name); });
    for (const SqlBind& b : binds) {
        const QString valor = b.value.type() == Variant::Type::String
                                  ? QLatin1Char('\'') + b.value.toString() + QLatin1Char('\'')
                                  : b.value.toString();
        sql.replace(QLatin1Char(':') + QLatin1String(b.name), valor);
    }
    return sql.toStdString();
}

void BM_KmHorario_Sistema(benchmark::State& state)
{
    TKyClientDataSet horario, viagem;
    TDemoPorHorario demo(horario, viagem);
    PrepararKmHorario(demo);
    TKyDataSource dh(&horario), dv(&viagem);
    TKyDBGrid gh, gv;
    gh.setDataSource(&dh);
    gv.setDataSource(&dv);
    gh.resize(1100, 300);
    gv.resize(1100, 200);
    gh.show();
    gv.show();
    for (auto _ : state) {
        gh.setDataSource(nullptr);
        gv.setDataSource(nullptr);
        ProcessarKmHorario(demo, DM->ConnectionLeitura, Parametros());
        gh.setDataSource(&dh);
        gv.setDataSource(&dv);
        QCoreApplication::processEvents();
    }
    // One schedule row a schedule, a total a line and the grand total.
    if (horario.RecordCount() != Linhas * (HorariosPorLinha + 1) + 1) {
        std::fprintf(stderr, "km: %d rows\n", horario.RecordCount());
        std::abort();
    }
}

void BM_KmHorario_Bare(benchmark::State& state)
{
    const std::string sql = SqlLiteral(SqlKmHorario(Parametros()));
    MYSQL* m = bareConnect("qbx");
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
    TDM dm;
    conectarModuloBench(dm);
    // One run a repetition: a run is some 40 s a side, and three runs each of three repetitions
    // a side passed the quarter hour.
    benchmark::RegisterBenchmark("BM_KmHorario_Sistema", BM_KmHorario_Sistema)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("BM_KmHorario_Bare", BM_KmHorario_Bare)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double sistema = reporter.time("BM_KmHorario_Sistema"), bare = reporter.time("BM_KmHorario_Bare");
    if (sistema > 0 && bare > 0)
        std::printf("Km per schedule over %d trips: %.0f ms, %.2fx the bare trip SELECT (goal: within 1.5x)\n", Viagens,
                    sistema, sistema / bare);
    KyTestDb::shutdown();
    return 0;
}
