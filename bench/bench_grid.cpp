// The library grid against a plain table view: each shows the same 100,000 rows offscreen and
// scrolls page by page and then to the end, repainting at every step; then each takes 1,000 new
// rows one at a time, the grid by insert and post, the view over a standard item model by
// appending, both following the new row and repainting after each.
#include "BenchSupport.h"
#include "ClientDataSet.h"
#include "Formats.h"
#include "KyDBGrid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <vector>

namespace {

// Rows are numbered from 1 to this value. The insert benchmarks go on from Rows + 1 and cut back
// to this size afterwards.
constexpr int Rows = 100000;
constexpr int Pages = 20;
constexpr int Inserts = 1000;

// The values of row i, as the dataset stores them and as the plain views show them.
QString codigo(int i)
{
    // Five digits with leading zeros, to fit the field's size of 5. The remainder keeps larger
    // numbers within it: row 100000 gives 00000 and row 100001 gives 00001.
    return QStringLiteral("%1").arg(i % 100000, 5, 10, QLatin1Char('0'));
}

QString nome(int i)
{
    return QStringLiteral("Linha de teste numero %1").arg(i);
}

TDateTime data(int i)
{
    // The dates repeat every 365 rows: row 364 gives 30 December 2024 and row 365 is back at 1
    // January.
    return TDateTime::fromQDate(QDate(2024, 1, 1).addDays(i % 365));
}

// Writes by position, so the order must follow the field definitions in dataSet(). The caller must
// have opened a new record with Append and must post it afterwards. Row 12345 gets the value
// 123.45.
void setRow(DataSet& d, int i)
{
    d.FieldAt(0).setAsInteger(i);
    d.FieldAt(1).setAsString(codigo(i));
    d.FieldAt(2).setAsString(nome(i));
    d.FieldAt(3).setAsCurrency(Currency::fromDouble(i / 100.0));
    d.FieldAt(4).setAsDateTime(data(i));
    d.FieldAt(5).setAsInteger(i % 2);
}

QList<QStandardItem*> standardRow(int i)
{
    // The items are allocated here and pass to the model when the row is appended. Values are
    // formatted once, at this point, so painting the plain view has only ready text to draw.
    return {new QStandardItem(QString::number(i)),
            new QStandardItem(codigo(i)),
            new QStandardItem(nome(i)),
            new QStandardItem(CurrToStr(Currency::fromDouble(i / 100.0))),
            new QStandardItem(DateToStr(data(i))),
            new QStandardItem(QString::number(i % 2))};
}

ClientDataSet& dataSet()
{
    // Filled on the first call and never deleted. The grid benchmarks and the plain model share
    // this one data set, so whoever adds rows or moves the cursor must put it back.
    static ClientDataSet* ds = [] {
        auto* d = new ClientDataSet;
        d->FieldDefs().Add(QStringLiteral("Id"), ftInteger);
        d->FieldDefs().Add(QStringLiteral("Codigo"), ftString, 5);
        d->FieldDefs().Add(QStringLiteral("Nome"), ftString, 60);
        d->FieldDefs().Add(QStringLiteral("Valor"), ftBCD);
        d->FieldDefs().Add(QStringLiteral("Data"), ftDate);
        d->FieldDefs().Add(QStringLiteral("Ativo"), ftSmallint);
        d->CreateDataSet();
        {
            // Keeps attached controls out of the 100,000 posts. The inner block ends the guard
            // before the data set is returned.
            const DisabledControls quieto(*d, DisabledControls::FirstRecord);
            for (int i = 1; i <= Rows; ++i) {
                d->Append();
                setRow(*d, i);
                d->Post();
            }
        }
        return d;
    }();
    return *ds;
}

// The same rows as plain texts, for the plain view.
class PlainModel : public QAbstractTableModel {
public:
    PlainModel()
    {
        ClientDataSet& ds = dataSet();
        m_rows.reserve(Rows);
        // Walks the shared data set and copies the display texts, so the plain view starts from
        // the same strings without reading the data set while it paints. The cursor goes back to
        // the first row afterwards.
        for (ds.First(); !ds.Eof(); ds.Next()) {
            std::array<QString, 6> row;
            for (int c = 0; c < 6; ++c)
                row[std::size_t(c)] = ds.FieldAt(c).DisplayText();
            m_rows.push_back(std::move(row));
        }
        ds.First();
    }
    // A valid parent means a child of a cell. A flat table has none, so both counts return zero
    // for it.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 6; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Other roles, such as font or alignment, get an empty value, and the view falls back to
        // its defaults.
        if (role != Qt::DisplayRole)
            return {};
        return m_rows[std::size_t(index.row())][std::size_t(index.column())];
    }

private:
    std::vector<std::array<QString, 6>> m_rows;
};

void scrollThrough(QTableView& view)
{
    // The same fixed size for both sides, since the viewport's height decides how many rows each
    // repaint draws.
    view.resize(800, 600);
    view.show();
    QApplication::processEvents();
    QScrollBar* bar = view.verticalScrollBar();
    for (int i = 0; i < Pages; ++i) {
        // One page further on each turn, and the bar stops at its maximum. Twenty pages cover just
        // a small part of the rows, so the jump to the end comes after them.
        bar->setValue(bar->value() + bar->pageStep());
        // Paints at once. An ordinary update would be queued, and several steps could merge into
        // one painting.
        view.viewport()->repaint();
    }
    view.scrollToBottom();
    view.viewport()->repaint();
    benchmark::DoNotOptimize(bar->value());
}

void BM_KyDBGrid_ShowAndScroll(benchmark::State& state)
{
    DataSource source(&dataSet());
    for (auto _ : state) {
        // A new grid on each pass: building it, attaching the data and showing it are part of the
        // time, as for the plain view.
        TKyDBGrid grid;
        grid.setDataSource(&source);
        scrollThrough(grid);
    }
}

void BM_PlainView_ShowAndScroll(benchmark::State& state)
{
    // Built outside the loop, so copying the texts is not timed.
    PlainModel model;
    for (auto _ : state) {
        QTableView view;
        view.setModel(&model);
        scrollThrough(view);
    }
}

void showOnScreen(QTableView& view)
{
    view.resize(800, 600);
    view.show();
    QApplication::processEvents();
}

void BM_KyDBGrid_InsertAndPost(benchmark::State& state)
{
    ClientDataSet& ds = dataSet();
    DataSource source(&ds);
    TKyDBGrid grid;
    grid.setDataSource(&source);
    showOnScreen(grid);
    for (auto _ : state) {
        for (int i = Rows + 1; i <= Rows + Inserts; ++i) {
            ds.Append();
            setRow(ds, i);
            ds.Post();
            // Handles the events after each post, so the grid follows and repaints row by row.
            // Without it the paintings of many inserts could merge into one.
            QApplication::processEvents();
        }
        state.PauseTiming();
        {
            // Takes the added rows off the end again, outside the time, so each pass and later
            // benchmarks find 100,000 rows. The block ends before the events are processed, so the
            // grid's refresh also falls outside the time.
            DisabledControls quiet(ds);
            while (ds.RecordCount() > Rows) {
                ds.Last();
                ds.Delete();
            }
        }
        QApplication::processEvents();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(grid.currentIndex().row());
}

void BM_StandardModel_InsertAndPost(benchmark::State& state)
{
    QStandardItemModel model(0, 6);
    for (int i = 1; i <= Rows; ++i)
        model.appendRow(standardRow(i));
    QTableView view;
    view.setModel(&model);
    showOnScreen(view);
    for (auto _ : state) {
        for (int i = Rows + 1; i <= Rows + Inserts; ++i) {
            model.appendRow(standardRow(i));
            // The plain view does not follow an appended row by itself. Making it current scrolls
            // to it, which matches the grid's movement to the new record.
            view.setCurrentIndex(model.index(model.rowCount() - 1, 0));
            QApplication::processEvents();
        }
        state.PauseTiming();
        // Row indexes count from 0, so the first added row has index Rows, and the original ones
        // stay.
        model.removeRows(Rows, Inserts);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(view.currentIndex().row());
}

BENCHMARK(BM_KyDBGrid_ShowAndScroll)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlainView_ShowAndScroll)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// A fixed three passes, each of 1,000 inserts, instead of a minimum time: the clean-up is not
// counted and would stretch the run.
BENCHMARK(BM_KyDBGrid_InsertAndPost)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StandardModel_InsertAndPost)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    dataSet();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double grid = reporter.time("BM_KyDBGrid_ShowAndScroll"), plain = reporter.time("BM_PlainView_ShowAndScroll");
    // A filter can leave one side out, so the ratio is printed only when both times are positive.
    // 30 ms against 25 ms prints 1.200x.
    if (grid > 0 && plain > 0)
        std::printf(
            "grid over 100,000 rows, shown and scrolled to the end: %.3fx of the plain view (goal: within 1.5x)\n",
            grid / plain);
    const double inserts = reporter.time("BM_KyDBGrid_InsertAndPost"),
                 standard = reporter.time("BM_StandardModel_InsertAndPost");
    if (inserts > 0 && standard > 0)
        std::printf("1,000 rows inserted and posted one at a time into the grid of 100,000 rows on screen: %.3fx of a "
                    "standard item model in a table view (goal: within 1.5x)\n",
                    inserts / standard);
    return 0;
}
