// A stored report over 50,000 rows against bare Connector/C on the same private server: its
// layout of 20 elements in three bands read, its query opened and every page composed, once
// written as a text file and once only into the page model the preview draws; the baseline
// fetches the same rows into memory with one query.
#include "BenchSupport.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "RsCompositor.h"
#include "RsDados.h"
#include "RsLayout.h"
#include "TextPrint.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int Rows = 50000;
// The layout row takes this as both its Codigo and its Numero, and each element takes it as
// Relatorio, so the delete that joins the two tables by Codigo finds the elements inserted here.
constexpr int Numero = 9900;
// The bare side sends this text and the layout stores it as its own query, so both sides read the
// same rows. It goes into the layout's INSERT between single quotes and so must hold none itself.
// Its order by UF and Cidade follows the layout's Quebra1 and Quebra2; without it the same city
// would come up in many separate groups.
const char* const SelectSql = "SELECT Id, UF, Cidade, Agencia, Data, Valor, Taxa, Qtde, Tipo, Nome FROM kybench.Venda "
                              "ORDER BY UF, Cidade, Id";

// The first call opens the connection and later calls reuse it, so the turns of a benchmark do not
// connect again.
std::unique_ptr<SqlConnection>& connection()
{
    static std::unique_ptr<SqlConnection> c = KyTestDb::instance().connect();
    return c;
}

// Collects every statement in one list and runs it at the end in list order. Row 1, for example,
// gets UF SC, CIDADE 1, AGENCIA 1, 2026-01-02, a Valor of 0.01 and the type IDOSO. The 3 states
// and 40 cities combine into 120 groups of about 417 rows.
void prepareData()
{
    const QString sql = QString::fromLatin1(SelectSql);
    // The order matters: the elements are deleted through a join with GeraLst, so they must go
    // before the layout row they are found by, and both go before the new ones are inserted. A
    // table already filled is kept, as INSERT IGNORE passes over the Ids it has.
    QStringList s = {
        QStringLiteral("CREATE DATABASE IF NOT EXISTS kybench"),
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS kybench.Venda (Id INT PRIMARY KEY, UF CHAR(2), Cidade VARCHAR(30),"
            " Agencia VARCHAR(30), Data DATE, Valor DECIMAL(12,2), Taxa DECIMAL(12,2), Qtde INT, Tipo VARCHAR(10),"
            " Nome VARCHAR(40))"),
        QStringLiteral("INSERT IGNORE INTO kybench.Venda SELECT seq, ELT(1 + seq % 3, 'PR', 'SC', 'RS'),"
                       " CONCAT('CIDADE ', seq % 40), CONCAT('AGENCIA ', seq % 300), DATE_ADD('2026-01-01', INTERVAL "
                       "seq % 365 DAY),"
                       " (seq % 10000) / 100, (seq % 700) / 100, seq % 9, ELT(1 + seq % 4, 'NORMAL', 'IDOSO', "
                       "'ESTUDANTE', 'PASSE'),"
                       " CONCAT('PASSAGEIRO NUMERO ', seq) FROM seq_1_to_50000"),
        QStringLiteral(
            "DELETE GeraDet FROM qbx.GeraDet JOIN qbx.GeraLst ON GeraLst.Codigo = GeraDet.Relatorio WHERE Numero = %1")
            .arg(Numero),
        QStringLiteral("DELETE FROM qbx.GeraLst WHERE Numero = %1").arg(Numero),
        QStringLiteral(
            "INSERT INTO qbx.GeraLst (Codigo, Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, QteColunas, Quebra1,"
            " Quebra2, Espaco1, ImpRodape1, TotalLinhas, FonteQuebra5, `SQL`) VALUES (%1, %1, 'Vendas', 'Vendas por "
            "cidade',"
            " 6, 2, 1, 132, 'UF', 'Cidade', 2, 1, 66, 3, '%2')")
            .arg(Numero)
            .arg(sql),
    };
    // Twelve detail elements, four in the level-1 header, four in the footer.
    const char* detalhe[][4] = {{"Id", "1", "8", "###,##0"},
                                {"Data", "10", "10", "dd/mm/yyyy"},
                                {"Agencia", "22", "20", ""},
                                {"Nome", "44", "30", ""},
                                {"Tipo", "76", "10", ""},
                                {"Qtde", "88", "6", "##0"},
                                {"Valor", "96", "12", "###,##0.00"},
                                {"Taxa", "110", "12", "###,##0.00"},
                                {"Valor", "124", "12", "###,##0.00"},
                                {"Qtde", "138", "8", "##0.00"},
                                {"Cidade", "150", "20", ""},
                                {"UF", "172", "2", ""}};
    // Counts the elements from 1. Slots 1 to 4 are written to Totalizar as they are and later ones
    // as 0: Nome, the fourth, gets 4 and Tipo, the fifth, gets 0. Only slot 2, Data, gets M in
    // Contar.
    int slot = 0;
    for (const auto& d : detalhe) {
        // The first four elements total, the second one as a mean.
        ++slot;
        // The array holds name, column, size and mask, while the placeholders take name, mask,
        // size and column, hence the indexes 0, 3, 2, 1. The Id element becomes mask ###,##0, size
        // 8, column 1.
        s << QStringLiteral(
                 "INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna,"
                 " Imprimir, Totalizar, Contar, Quebra) VALUES (%1, '%2', '%2', '%3', %4, 0, %5, 1, %6, '%7', 5)")
                 .arg(Numero)
                 .arg(QLatin1String(d[0]), QLatin1String(d[3]), QLatin1String(d[2]), QLatin1String(d[1]))
                 .arg(slot <= 4 ? slot : 0)
                 .arg(slot == 2 ? QStringLiteral("M") : QStringLiteral("S"));
    }
    // Here the order is Quebra, name, column and size: the first entry puts UF in band 1 at column
    // 1 with size 2.
    const char* outras[][4] = {{"1", "UF", "1", "2"},        {"1", "Cidade", "5", "30"}, {"1", "Data", "40", "10"},
                               {"1", "Agencia", "60", "20"}, {"4", "Cidade", "1", "30"}, {"4", "UF", "40", "2"},
                               {"4", "Nome", "50", "30"},    {"4", "Valor", "90", "12"}};
    for (const auto& o : outras)
        s << QStringLiteral("INSERT INTO qbx.GeraDet (Relatorio, NomeCampo, TituloCampo, SizeCampo, Linha, Coluna, "
                            "Imprimir, Quebra)"
                            " VALUES (%1, '%2', '%2', %3, 0, %4, 1, %5)")
                 .arg(Numero)
                 .arg(QLatin1String(o[1]), QLatin1String(o[3]), QLatin1String(o[2]), QLatin1String(o[0]));
    KyTestDb::instance().exec(s);
}

// Reads the layout, opens the query and composes every page.
int compose(TextJob& job)
{
    SqlConnection& c = *connection();
    // The layout is read again at each call, so its reading is part of the time measured.
    const TRsLayout layout = RsLerLayout(c, Numero);
    // The compositor works on these rows by reference, so they have to stay alive until the
    // composition ends.
    auto rows = RsAbrirConsulta(c, layout.SQL, Params(), false);
    TRsCompositor compositor(layout, *rows, job,
                             {QStringLiteral("EMPRESA"), QStringLiteral("SISTEMA"), QDateTime::currentDateTime()});
    compositor.AbrirTrabalho();
    // A report cut short would give a time that looks good and means nothing, so the program ends
    // here instead.
    if (!compositor.Compor()) {
        std::fprintf(stderr, "composition stopped\n");
        std::abort();
    }
    job.finish();
    return int(job.pages().size());
}

void BM_Report_TextFile50k(benchmark::State& state)
{
    // Made once, outside the timed loop, and removed with its file when the benchmark returns.
    // Each turn writes to the same file name.
    QTemporaryDir dir;
    int pages = 0;
    for (auto _ : state) {
        TextJob job;
        pages = compose(job);
        QString error;
        if (!TextJobSaveText(job, dir.filePath(QStringLiteral("relatorio.txt")), error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            std::abort();
        }
    }
    state.counters["pages"] = pages;
}

// Composes as the text file's benchmark does but saves nothing, so the difference between the two
// is the cost of writing the file. The job is created and destroyed inside the turn, and both are
// timed.
void BM_Report_PageModel50k(benchmark::State& state)
{
    for (auto _ : state) {
        TextJob job;
        benchmark::DoNotOptimize(compose(job));
    }
}

// The same rows through the engine's query alone, to tell fetching from composing.
void BM_Report_Query50k(benchmark::State& state)
{
    SqlConnection& c = *connection();
    // Read once before the loop, so that only the opening of the query is timed here, unlike in
    // compose.
    const TRsLayout layout = RsLerLayout(c, Numero);
    for (auto _ : state) {
        auto rows = RsAbrirConsulta(c, layout.SQL, Params(), false);
        benchmark::DoNotOptimize(rows->RecordCount());
    }
}

void BM_Bare_Fetch50k(benchmark::State& state)
{
    // Connecting and closing stay outside the loop and do not weigh on the baseline.
    MYSQL* m = bareConnect("kybench");
    for (auto _ : state)
        benchmark::DoNotOptimize(bareFetch(m, SelectSql));
    mysql_close(m);
}

// Medians of five repetitions of a second of wall time, the sides interleaved so that the
// machine's other load falls on them alike (the bare side's own CPU time is a tenth of its time).
BENCHMARK(BM_Report_TextFile50k)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Report_PageModel50k)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Report_Query50k)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Bare_Fetch50k)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    initInterleaved(argc, argv);
    prepareData();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The times are looked up by the names of the registered functions, so renaming a benchmark
    // means changing its name here too.
    const double text = reporter.time("BM_Report_TextFile50k"), model = reporter.time("BM_Report_PageModel50k");
    const double bare = reporter.time("BM_Bare_Fetch50k");
    // A time may be missing, as when a filter on the command line leaves a benchmark out; the
    // ratios are printed only with all three above zero, which also keeps the divisor from being
    // zero.
    if (text > 0 && model > 0 && bare > 0) {
        std::printf("report to a text file     %.3fx of the bare fetch (goal: within 2x)\n", text / bare);
        std::printf("report to the page model  %.3fx of the bare fetch (goal: within 2x)\n", model / bare);
    }
    KyTestDb::shutdown();
    return 0;
}
