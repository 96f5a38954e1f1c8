// The ticket sales statement over a year of the operator's volume (VolumeDemonstrativos.h, with
// its sales): one month over all 200 agencies (about 85,000 tickets) from the move onto the
// result page to the filled grid (the query on the read connection, the wait window, the
// classification, the rows, the grid offscreen), against the same SELECT fetched by a bare client;
// goal within 1.5x, the classification under 15% of the whole. And the result grid's rebuild with
// its footer sums for 200,000 rows of 40 columns, against the bare fetch of those rows; goal
// within 1.5x.
#include "BenchSupport.h"
#include "DemoVendaPas.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyQuery.h"
#include "ModuloBench.h"
#include "VolumeDemonstrativos.h"
#include "uKitDemonstrativo.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <optional>

namespace {

using namespace volumeDemonstrativos;

TParametrosDemoVenda Parametros()
{
    TParametrosDemoVenda p;
    p.DataInicial = TDateTime::fromDate(2030, 3, 1);
    p.DataFinal = TDateTime::fromDate(2030, 3, 31);
    p.TotalizarPorAgencia = true;
    p.MostrarIntermediacao = true;
    return p;
}

// The statement's SQL with its bound values written in, for the bare client.
std::string SqlLiteral(const QString& Sql, SqlBinds binds)
{
    QString sql = Sql;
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

double FClassificacaoMs = 0, FTotalMs = 0;
int FLinhas = 0;

void BM_DemoVendaPas_Sistema(benchmark::State& state)
{
    TKyClientDataSet demo;
    CriarCamposDemoVenda(demo, TVersaoDemoVenda::V2, {.MostrarValores = true, .Intermediacao = true});
    TKyDataSource fonte(&demo);
    TKyDBGrid grade;
    grade.resize(1100, 500);
    grade.show();
    for (auto _ : state) {
        QElapsedTimer total;
        total.start();
        grade.setDataSource(nullptr);
        demo.EmptyDataSet();
        const TParametrosDemoVenda p = Parametros();
        TDemoVendaPas calculo(p);
        const TConsultaDemoVenda c = ConsultaDemoVendaPas(p);
        QElapsedTimer classificacao;
        qint64 ns = 0;
        std::optional<TLeitorPassagem> leitor;
        FLinhas = CarregarDemonstrativo(DM->ConnectionLeitura, c.Sql, c.Binds, {}, [&](const DataSet& q) {
            classificacao.start();
            if (!leitor)
                leitor.emplace(q);
            calculo.Classificar((*leitor)());
            ns += classificacao.nsecsElapsed();
        });
        calculo.Gravar(demo, {});
        grade.setDataSource(&fonte);
        QCoreApplication::processEvents();
        FClassificacaoMs += ns / 1e6;
        FTotalMs += total.nsecsElapsed() / 1e6;
    }
    // One row per agency, then the category rows.
    if (demo.RecordCount() < Agencias || FLinhas < 50000) {
        std::fprintf(stderr, "demovendapas: %d rows from %d tickets\n", demo.RecordCount(), FLinhas);
        std::abort();
    }
}

void BM_DemoVendaPas_Bare(benchmark::State& state)
{
    const TConsultaDemoVenda c = ConsultaDemoVendaPas(Parametros());
    const std::string sql = SqlLiteral(c.Sql, c.Binds);
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state)
        benchmark::DoNotOptimize(bareFetch(m, sql.c_str()));
    mysql_close(m);
}

// 200,000 rows of 40 columns: an id, 19 texts and 20 money columns.
QString SqlGrade()
{
    QString sql = QStringLiteral("SELECT seq AS Id");
    for (int i = 1; i < 20; ++i)
        sql += QStringLiteral(", CONCAT('TEXTO ', seq % %1) AS Texto%1").arg(i);
    for (int i = 1; i <= 20; ++i)
        sql += QStringLiteral(", CAST(seq * %1 / 100 AS DECIMAL(14,2)) AS Valor%1").arg(i);
    return sql + QStringLiteral(" FROM seq_1_to_200000");
}

void BM_Grade_Sistema(benchmark::State& state)
{
    const QString sql = SqlGrade();
    TKyDataSource fonte;
    TKyDBGrid grade;
    TKyDBGridFooter rodape(&grade);
    grade.resize(1100, 500);
    grade.show();
    for (auto _ : state) {
        auto q = KyOpenQuery(DM->ConnectionLeitura, sql);
        for (const auto& f : q->Fields())
            if (f->FieldName().startsWith(QStringLiteral("Valor")))
                f->setDisplayFormat(QStringLiteral("#,##0.00"));
        MostrarResultado(grade, &rodape, fonte, *q, QStringLiteral("Texto1"));
        QCoreApplication::processEvents();
        fonte.setDataSet(nullptr);
    }
}

void BM_Grade_Bare(benchmark::State& state)
{
    const std::string sql = SqlGrade().toStdString();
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
    Gerar(true);
    GerarVendas();
    TDM dm;
    conectarModuloBench(dm);
    for (const auto& [nome, funcao] :
         {std::pair{"BM_DemoVendaPas_Sistema", &BM_DemoVendaPas_Sistema},
          std::pair{"BM_DemoVendaPas_Bare", &BM_DemoVendaPas_Bare}, std::pair{"BM_Grade_Sistema", &BM_Grade_Sistema},
          std::pair{"BM_Grade_Bare", &BM_Grade_Bare}})
        benchmark::RegisterBenchmark(nome, funcao)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double sistema = reporter.time("BM_DemoVendaPas_Sistema"), bare = reporter.time("BM_DemoVendaPas_Bare");
    if (sistema > 0 && bare > 0)
        std::printf("Ticket sales statement, one month of %d tickets over %d agencies: %.0f ms, %.2fx the bare"
                    " SELECT (goal: within 1.5x); classification %.1f%% of the whole (goal: under 15%%)\n",
                    FLinhas, Agencias, sistema, sistema / bare, FTotalMs > 0 ? 100 * FClassificacaoMs / FTotalMs : 0);
    const double grade = reporter.time("BM_Grade_Sistema"), grade0 = reporter.time("BM_Grade_Bare");
    if (grade > 0 && grade0 > 0)
        std::printf("Result grid of 200,000 rows x 40 columns with its footer sums: %.0f ms, %.2fx the bare fetch"
                    " (goal: within 1.5x)\n",
                    grade, grade / grade0);
    KyTestDb::shutdown();
    return 0;
}
