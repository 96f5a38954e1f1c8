// "Auditoria e Histórico" of the sections registry over 100,000 audit rows (70,000 of them of the
// seven section entities): the item's statement through the data layer, its columns dressed and a
// library grid filled with the newest 50,000 rows on screen, against the same SELECT read on bare
// Connector/C into a standard item model shown in a plain table view.
#include "BenchSupport.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "KyZQuery.h"
#include "Seccionamentos.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTableView>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int Linhas = 100000;
// Has to equal the number of rows that the item's statement returns over this data, as both
// benchmarks abort on any other count. Seven entities in ten give 70,000 matching rows, enough to
// fill it.
constexpr int Mostradas = 50000;

std::unique_ptr<SqlConnection>& conexao()
{
    static std::unique_ptr<SqlConnection> c = KyTestDb::instance().connect();
    return c;
}

// Ten entities in turn, the seven of the sections first; the values of the size the audit keeps.
void prepararDados()
{
    // Row 50, for example, has 50 MOD 10 = 0 and so belongs to Seccionamento, with key 5 and
    // attribute Codigo (50 MOD 4 = 2, the third name); as a multiple of 50 it also gets the long
    // value, with 240 characters added. Row 57 falls on Linha, which the sections' audit must
    // leave out. ANALYZE comes last so that the optimizer's statistics describe the filled table.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login, Tipo) VALUES (1, 'Bench', 'BENCH', 'U')"),
        QStringLiteral(
            "INSERT INTO Historico.Historico (Operacao, Entidade, Chave, Atributo, Valor, Tipo, DataOperacao,"
            " HoraOperacao, Usuario) SELECT 'Alteracao', ELT(1 + seq MOD 10, 'Seccionamento',"
            " 'SeccionamentoTaxaServico', 'SeccionamentoBPeEmpresa', 'SeccionamentoAgenciadora',"
            " 'SeccionamentoCatracaEletronica', 'SeccionamentoSituacao', 'SeccionamentoTaxaAdministrativa',"
            " 'Linha', 'Pessoa', 'Horario'), seq DIV 10, ELT(1 + seq MOD 4, 'Nome', 'Tipo', 'Codigo',"
            " 'Observacao'), CONCAT('valor de auditoria número ', seq, IF(seq MOD 50 = 0, REPEAT(' longo', 40),"
            " '')), 1, DATE_ADD('2024-01-01', INTERVAL seq DIV 200 DAY), SEC_TO_TIME(seq MOD 86400), 1"
            " FROM seq_1_to_%1")
            .arg(Linhas),
        QStringLiteral("ANALYZE TABLE Historico.Historico"),
    });
}

// Shared by both sides, so that window size and painting weigh the same on each.
void mostrar(QTableView& view)
{
    view.resize(1000, 600);
    view.show();
    // Lets Qt handle the events that showing the view has queued, such as its layout.
    QApplication::processEvents();
    // Paints at once instead of queuing a paint event, so that the drawing falls inside the
    // measured iteration.
    view.viewport()->repaint();
}

void BM_Auditoria_Sistema(benchmark::State& state)
{
    for (auto _ : state) {
        // Query, source and grid are created in this order and destroyed in the reverse one, so
        // neither the grid nor the source outlives what it reads from.
        std::unique_ptr<TKyZReadOnlyQuery> q = BuscarAuditoriaSeccionamento(*conexao());
        PrepararGradeAuditoriaSeccionamento(*q);
        TKyDataSource fonte(q.get());
        TKyDBGrid grade;
        grade.setDataSource(&fonte);
        mostrar(grade);
        // Stops the program if the amount of work is not the one being compared; the other side
        // makes the same check.
        if (q->RecordCount() != Mostradas)
            std::abort();
        benchmark::DoNotOptimize(grade.model()->rowCount());
    }
}

void BM_Auditoria_ModeloQt(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    // The text comes from the program itself, so both sides send the same SELECT even after it is
    // changed.
    const QByteArray sql = SqlAuditoriaSeccionamento().toUtf8();
    for (auto _ : state) {
        if (mysql_real_query(m, sql.constData(), (unsigned long)sql.size()) != 0)
            std::abort();
        // Brings the whole result to the client, which makes the row count known before the first
        // row is read.
        MYSQL_RES* res = mysql_store_result(m);
        const unsigned colunas = mysql_num_fields(res);
        QStandardItemModel modelo(0, int(colunas));
        // Sizes the model beforehand, so that setItem does not have to add rows one at a time.
        modelo.setRowCount(int(mysql_num_rows(res)));
        int linha = 0;
        while (MYSQL_ROW row = mysql_fetch_row(res)) {
            // The lengths hold for the current row only and are asked for again after each fetch.
            // A NULL column becomes an empty text.
            const unsigned long* len = mysql_fetch_lengths(res);
            for (unsigned c = 0; c < colunas; ++c)
                modelo.setItem(linha, int(c),
                               new QStandardItem(row[c] ? QString::fromUtf8(row[c], qsizetype(len[c])) : QString()));
            ++linha;
        }
        mysql_free_result(res);
        // Declared after the model, so the view is destroyed first.
        QTableView view;
        view.setModel(&modelo);
        mostrar(view);
        if (linha != Mostradas)
            std::abort();
        benchmark::DoNotOptimize(modelo.rowCount());
    }
    mysql_close(m);
}

// Wall-clock time, because much of the work happens in the server's process, which the CPU time of
// this one would not include.
BENCHMARK(BM_Auditoria_Sistema)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_Auditoria_ModeloQt)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->MinTime(3.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    scaleBufferPool();
    prepararDados();
    {
        // Prints the plan of the statement being measured, to show which index it uses and how
        // many rows the server expects to read. The block closes this query before the benchmarks
        // use the same connection.
        auto plano = KyOpenQuery(*conexao(), QStringLiteral("EXPLAIN ") + SqlAuditoriaSeccionamento());
        for (plano->First(); !plano->Eof(); plano->Next())
            std::printf("plan: table %s, key %s, rows %s, %s\n", qPrintable(plano->FieldByName("table").AsString()),
                        qPrintable(plano->FieldByName("key").AsString()),
                        qPrintable(plano->FieldByName("rows").AsString()),
                        qPrintable(plano->FieldByName("Extra").AsString()));
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double sistema = reporter.time("BM_Auditoria_Sistema"), qt = reporter.time("BM_Auditoria_ModeloQt");
    // Prints the ratio only when both sides have a time.
    if (sistema > 0 && qt > 0)
        std::printf(
            "\"Auditoria e Histórico\", newest 50,000 of 100,000 audit rows into the grid: %.0f ms, %.3fx of the "
            "same SELECT into a standard item model (goal: within 1.5x and under 1,000 ms)\n",
            sistema, sistema / qt);
    KyTestDb::shutdown();
    return 0;
}
