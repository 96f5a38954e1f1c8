// The grid export against libxlsxwriter alone: 100,000 rows of ten columns (numbers, texts,
// money, dates) written to an xlsx file, once through the export from a grid's model and once by
// the library writing the same cells itself; then how much memory each export takes on for
// 20,000 and for 100,000 rows.
#include "BenchSupport.h"
#include "DateTime.h"
#include "GridExport.h"
#include "OsMemory.h"
#include "XlsxSameCells.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Writes one fixed set of rows to xlsx through ExportGrid over a Qt model and through direct
// libxlsxwriter calls, then compares the two in time and memory. Both sides read the same cached
// rows, and the library side takes its headings from the model. main first has the two workbooks
// compared and stops with exit code 1 if they differ, then times the pair, then samples memory at
// two sizes. A change to a column in the model has to be made in libraryAloneTo as well.
constexpr int Rows = 100000;
// A new column also needs a field in Row, a heading and a case in data, whose default branch
// answers for column 9.
constexpr int Columns = 10;

// The grid's rows as a screen holds them.
struct Row {
    int id;
    QString codigo;
    QString nome;
    double valor;
    QDate data;
    int quantidade;
    QString situacao;
    double percentual;
    QDateTime registro;
    QString observacao;
};

// Filled on the first call and shared by reference afterwards. It holds Rows entries whatever
// count a caller exports; smaller exports take the front part, and a count above Rows would read
// past the end.
const std::vector<Row>& rows()
{
    static const std::vector<Row> data = [] {
        std::vector<Row> v;
        v.reserve(Rows);
        const QDate first(2024, 1, 1);
        for (int i = 0; i < Rows; ++i) {
            // For i = 125 this gives id 126, code 00125, value 1.50, date 5 May 2024, quantity 25,
            // Normal, 12.5, the time 02:05 and a note ending in <28>. The & and the angle brackets
            // must be escaped in the workbook's XML.
            v.push_back({i + 1, QStringLiteral("%1").arg(i % 100000, 5, 10, QLatin1Char('0')),
                         QStringLiteral("Linha de teste número %1").arg(i), i / 100.0 + 0.25, first.addDays(i % 365),
                         i % 50, i % 3 ? QStringLiteral("Normal") : QStringLiteral("Cancelada"), (i % 1000) / 10.0,
                         QDateTime(first.addDays(i % 365), QTime((i / 60) % 24, i % 60)),
                         QStringLiteral("Observação & <%1>").arg(i % 97)});
        }
        return v;
    }();
    return data;
}

class RowsModel : public QAbstractTableModel {
public:
    explicit RowsModel(int count) : m_count(count) {}
    // A flat table has no children, so a valid parent gets zero, as Qt expects of table models.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_count; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : Columns; }
    // Hands out typed values rather than formatted text, so a reader can tell numbers and dates
    // from strings. The row is not checked against the count.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const Row& r = rows()[std::size_t(index.row())];
        switch (index.column()) {
        case 0: return r.id;
        case 1: return r.codigo;
        case 2: return r.nome;
        case 3: return r.valor;
        case 4: return r.data;
        case 5: return r.quantidade;
        case 6: return r.situacao;
        case 7: return r.percentual;
        case 8: return r.registro;
        default: return r.observacao;
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        static const char* const names[Columns] = {"Id",         "Código",   "Nome",       "Valor",    "Data",
                                                   "Quantidade", "Situação", "Percentual", "Registro", "Observação"};
        return QString::fromUtf8(names[section]);
    }

private:
    int m_count;
};

QString target(const char* name = "grade.xlsx")
{
    // Static, so the folder lasts until the program ends and is then deleted with its files. The
    // same name gives the same path, so each timed run writes over the last.
    static QTemporaryDir dir;
    return dir.filePath(QString::fromLatin1(name));
}

// The growth of the resident memory over the export, sampled as rows go by.
struct MemoryWatch {
    std::uint64_t start = osResidentMemory();
    // Initialised from start, which must therefore stay declared above it.
    std::uint64_t peak = start;
    void sample() { peak = std::max(peak, osResidentMemory()); }
    // The peak never falls below start, so the unsigned subtraction cannot wrap. Bytes are divided
    // by 1024.
    double growthKb() const { return double(peak - start) / 1024.0; }
};

// The watch may be null, as in the timed runs, and then no memory is read. A failed export ends
// the process instead of leaving a time for an incomplete file.
void exportGridTo(int count, MemoryWatch* watch, const QString& file)
{
    RowsModel model(count);
    const bool done = ExportGrid({&model, {}, {}}, file, [watch](int done, int) {
        if (watch && done % 1024 == 0)
            watch->sample();
    });
    if (!done)
        std::abort();
}

void exportGrid(int count, MemoryWatch* watch)
{
    exportGridTo(count, watch, target());
}

// The same cells by the library alone, from the same rows.
void libraryAloneTo(int count, MemoryWatch* watch, const QString& file)
{
    lxw_workbook_options options{};
    // In this mode the library keeps only the current row in memory and writes it out when a later
    // one begins. Cells must therefore be written row by row from the top; one sent to an earlier
    // row would be lost.
    options.constant_memory = LXW_TRUE;
    const QByteArray path = file.toUtf8();
    lxw_workbook* book = workbook_new_opt(path.constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Plan1");
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* date = workbook_add_format(book);
    // A date cell in xlsx is a plain number, and only this format makes it show as a date. The
    // workbook owns its formats and frees them on closing.
    format_set_num_format(date, "dd/mm/yyyy");
    lxw_format* dateTime = workbook_add_format(book);
    format_set_num_format(dateTime, "dd/mm/yyyy hh:mm:ss");
    // A model without rows, used only for its headings.
    RowsModel names(0);
    for (int c = 0; c < Columns; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c),
                               names.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toUtf8().constData(),
                               bold);
    const std::vector<Row>& data = rows();
    for (int i = 0; i < count; ++i) {
        const Row& r = data[std::size_t(i)];
        // Row 0 holds the headings, so data row i goes to sheet row i + 1.
        const auto row = lxw_row_t(i + 1);
        worksheet_write_number(sheet, row, 0, r.id, nullptr);
        worksheet_write_string(sheet, row, 1, r.codigo.toUtf8().constData(), nullptr);
        worksheet_write_string(sheet, row, 2, r.nome.toUtf8().constData(), nullptr);
        worksheet_write_number(sheet, row, 3, r.valor, nullptr);
        worksheet_write_number(sheet, row, 4, TDateTime::fromQDate(r.data).value(), date);
        worksheet_write_number(sheet, row, 5, r.quantidade, nullptr);
        worksheet_write_string(sheet, row, 6, r.situacao.toUtf8().constData(), nullptr);
        worksheet_write_number(sheet, row, 7, r.percentual, nullptr);
        worksheet_write_number(sheet, row, 8, TDateTime::fromQDateTime(r.registro).value(), dateTime);
        worksheet_write_string(sheet, row, 9, r.observacao.toUtf8().constData(), nullptr);
        // Reads the memory every 1,024 rows to keep the cost low: 19 samples for 20,000 rows and
        // 97 for 100,000.
        if (watch && (i + 1) % 1024 == 0)
            watch->sample();
    }
    // Closing assembles the file and frees the workbook, even on an error, so book must not be
    // used after it.
    if (workbook_close(book) != LXW_NO_ERROR)
        std::abort();
}

void libraryAlone(int count, MemoryWatch* watch)
{
    libraryAloneTo(count, watch, target());
}

// A first run of each: both workbooks hold the same cells.
bool sameCells()
{
    // Separate names keep both workbooks on disk together for the comparison.
    const QString ours = target("conferir-exportacao.xlsx"), alone = target("conferir-biblioteca.xlsx");
    exportGridTo(Rows, nullptr, ours);
    libraryAloneTo(Rows, nullptr, alone);
    // The extra row is the heading row, so 100,001 rows are compared.
    if (!xlsxSameCells(ours, alone, Rows + 1))
        return false;
    QFile::remove(ours);
    QFile::remove(alone);
    return true;
}

void BM_GridExport_Xlsx100k(benchmark::State& state)
{
    for (auto _ : state)
        exportGrid(Rows, nullptr);
}

void BM_Libxlsxwriter_Xlsx100k(benchmark::State& state)
{
    for (auto _ : state)
        libraryAlone(Rows, nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    rows();
    // A first run of each, so neither pays for the first touch of the rows and the disk, which
    // also shows that they write the same cells.
    if (!sameCells()) {
        std::fprintf(stderr, "the export and libxlsxwriter alone wrote different cells\n");
        return 1;
    }
    const BenchPair pairs[] = {
        {"BM_GridExport_Xlsx100k", BM_GridExport_Xlsx100k, "BM_Libxlsxwriter_Xlsx100k", BM_Libxlsxwriter_Xlsx100k,
         "xlsx export of 100,000 rows x 10 columns: %.0f ms, %.3fx of libxlsxwriter alone (goal: within 1.2x)\n"},
    };
    runPairs(pairs);
    // Flat memory: what an export takes on does not grow with its rows.
    for (const auto& [name, run] :
         {std::pair{"grid export", &exportGrid}, std::pair{"libxlsxwriter alone", &libraryAlone}}) {
        double growth[2];
        for (int i = 0; i < 2; ++i) {
            // A new watch for each run takes its starting point just before that run. The small
            // export goes first, since memory the process keeps after a large one could hide the
            // growth of the next.
            MemoryWatch watch;
            run(i == 0 ? Rows / 5 : Rows, &watch);
            growth[i] = watch.growthKb();
        }
        std::printf("%s: resident memory grows %.0f KB over 20,000 rows and %.0f KB over 100,000 rows\n", name,
                    growth[0], growth[1]);
    }
    return 0;
}
