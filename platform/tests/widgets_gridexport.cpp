/*
 * Runs exports of small and very large tables and checks the files by reading them back. The
 * fixture fills an in-memory dataset of eight fields and hands it on through a data source to a
 * table model. ExportGrid turns that model, or one built by the test, into a file in a temporary
 * folder. Text formats are compared byte by byte with golden files, while the workbooks go through
 * a Python process whose printed cells are compared with the expected text. The failure tests use
 * a closed folder, a cancel and a limited file size, then check both the former file and what is
 * left in the folder.
 */
#include "ClientDataSet.h"
#include "DataSetModel.h"
#include "Exception.h"
#include "GridExport.h"
#include "KyFileSizeLimit.h"
#include "widgets_support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QProcess>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// Every cell of the first sheet as "A1<TAB>kind<TAB>value<TAB>number format[<TAB>bold]", read by
// the spreadsheet readers of the distribution: xlrd for .xls, openpyxl for .xlsx.
const char* const DumpScript = R"PY(
import sys, datetime
path = sys.argv[1]
out = []
def ref(r, c):
    return '%s%d' % (chr(ord('A') + c), r + 1)
def show(kind, value):
    if kind == 'number':
        return repr(float(value))
    if kind == 'date':
        return value.strftime('%Y-%m-%d %H:%M:%S')
    return value
if path.endswith('.xls'):
    import xlrd
    book = xlrd.open_workbook(path, formatting_info=True)
    sheet = book.sheet_by_index(0)
    out.append('sheet\t' + sheet.name)
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                continue
            xf = book.xf_list[cell.xf_index]
            fmt = book.format_map[xf.format_key].format_str
            bold = book.font_list[xf.font_index].bold
            if cell.ctype == xlrd.XL_CELL_DATE:
                kind, value = 'date', xlrd.xldate.xldate_as_datetime(cell.value, book.datemode)
            elif cell.ctype == xlrd.XL_CELL_NUMBER:
                kind, value = 'number', cell.value
            else:
                kind, value = 'text', cell.value
            out.append('\t'.join([ref(r, c), kind, show(kind, value), fmt] + (['bold'] if bold else [])))
else:
    import openpyxl
    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[0]
    out.append('sheet\t' + sheet.title)
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None:
                continue
            if isinstance(cell.value, datetime.datetime):
                kind = 'date'
            elif isinstance(cell.value, (int, float)):
                kind = 'number'
            else:
                kind = 'text'
            out.append('\t'.join([ref(cell.row - 1, cell.column - 1), kind, show(kind, cell.value), cell.number_format]
                                 + (['bold'] if cell.font.b else [])))
sys.stdout.buffer.write(('\n'.join(out) + '\n').encode('utf-8'))
)PY";

// Without that path the bare name is looked up on PATH. Whichever interpreter answers must be able
// to import xlrd and openpyxl, or the scripts end with an error that runPython reports.
QString python()
{
    // The readers are the distribution's packages, so its own interpreter reads the files.
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                 : QStringLiteral("python3");
}

// Runs one script to its end and returns its standard output as raw bytes. The checks here are
// EXPECT and not ASSERT because an ASSERT can't stand in a function that returns a value, so after
// a failure the caller still gets what was printed and its own comparison runs too.
QByteArray runPython(const QStringList& args)
{
    QProcess p;
    p.start(python(), args);
    // The limit is in milliseconds, so five minutes in place of Qt's default of 30 seconds;
    // reading back a full sheet of 65,536 rows may need far more than a small one.
    EXPECT_TRUE(p.waitForFinished(300000));
    // An error in the script, such as a missing module or an unreadable workbook, gives a non-zero
    // exit code, and its traceback is then shown in the test's message.
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

// With "-c" the script text itself is an argument and the path after it becomes sys.argv[1]. The
// script chooses its reader by the ending of that path, so the file must carry the extension of
// its real format.
QByteArray dumpCells(const QString& path)
{
    return runPython({QStringLiteral("-c"), QString::fromUtf8(DumpScript), path});
}

// The small grid of the golden files: accents, quotes, "<" and "&", an empty cell, money, dates,
// a number shown by its own text, a hidden column and a line break.
class GridExportTest : public ::testing::Test {
protected:
    // The order matters: definitions first, then CreateDataSet, then the display settings of the
    // fields, then the rows, and at last the source and the model over a finished dataset.
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // folder that could not be created.
        ASSERT_TRUE(dir.isValid());
        ds.FieldDefs().Add(QStringLiteral("Codigo"), ftString, 5);
        ds.FieldDefs().Add(QStringLiteral("Nome"), ftString, 60);
        ds.FieldDefs().Add(QStringLiteral("Oculto"), ftString, 10);
        ds.FieldDefs().Add(QStringLiteral("Valor"), ftBCD);
        ds.FieldDefs().Add(QStringLiteral("Data"), ftDate);
        ds.FieldDefs().Add(QStringLiteral("Partida"), ftDateTime);
        ds.FieldDefs().Add(QStringLiteral("Qtd"), ftInteger);
        ds.FieldDefs().Add(QStringLiteral("Ativo"), ftSmallint);
        ds.CreateDataSet();
        field("Codigo").setDisplayLabel(QStringLiteral("Código"));
        // The hidden field stays in the dataset and keeps its place, so FieldAt(2) is still this
        // one and the price is FieldAt(3); it is only missing from the exported columns.
        field("Oculto").setVisible(false);
        field("Valor").setDisplayLabel(QStringLiteral("Valor R$"));
        field("Valor").setDisplayFormat(QStringLiteral("#,##0.00"));
        field("Partida").setDisplayLabel(QStringLiteral("Partida <prevista> & \"real\""));
        field("Partida").setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
        field("Qtd").setDisplayLabel(QStringLiteral("Qtd."));
        field("Ativo").setDisplayLabel(QStringLiteral("Ativo?"));
        // Shows a number by a text of its own: 1 becomes "Sim" and 0 becomes "Não". For a null
        // value the text is left as it came, which the third row, with no value here, goes
        // through.
        field("Ativo").OnGetText = [](Field& f, QString& text, bool) {
            if (!f.IsNull())
                text = f.AsInteger() ? QStringLiteral("Sim") : QStringLiteral("Não");
        };
        // The values follow the order of the field definitions above, hidden field included, and
        // are written as a user would type them, with a decimal comma and day before month. An
        // empty string stands for a cell without content.
        add({"00012", "João \"Zé\" <Ônibus> & Cia", "x", "1234,5", "05/03/2024", "05/03/2024 14:30:00", "7", "1"});
        add({"00013", "", "y", "-0,75", "", "31/12/2023 23:59:00", "0", "0"});
        add({"00140", "Linha 1\nLinha 2\tfim", "", "", "29/02/2024", "", "", ""});
        // Appending leaves the cursor on the last row. Going back to the first gives the tests a
        // known position, which one of them compares after exporting.
        ds.First();
        source.setDataSet(&ds);
        model.setDataSource(&source);
    }

    Field& field(const char* name) { return ds.FieldByName(QString::fromUtf8(name)); }
    // Appends one row, giving the texts to the fields by position, and posts it. Adding or moving
    // a field definition in SetUp therefore means changing each call as well.
    void add(std::initializer_list<const char*> values)
    {
        ds.Append();
        int i = 0;
        for (const char* v : values)
            ds.FieldAt(i++).setText(QString::fromUtf8(v));
        ds.Post();
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Hidden files are listed too, so a temporary file left behind under a dotted name would also
    // be noticed.
    QStringList leftInDir() const
    {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Members are destroyed in reverse order: the model goes before the source it reads, the
    // source before the dataset, and the folder with its files last. Keep this order when adding
    // one.
    QTemporaryDir dir;
    ClientDataSet ds;
    DataSource source;
    DataSetModel model;
};

// A model of many rows made up as they are asked for.
class CountingModel : public QAbstractTableModel {
public:
    // Nothing is stored per row, so a test can ask for 65,536 rows without the memory they would
    // take; a cell depends only on its row and column.
    explicit CountingModel(int rows, int columns = 3) : m_rows(rows), m_columns(columns) {}
    // A table has no children, so any valid parent must get 0; the same holds for the columns.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_columns; }
    // Column 0 gives the row number as an integer and the others give text, so both numeric and
    // text cells are written. Other roles get an invalid value, which means no alignment, font or
    // colour of their own.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        if (index.column() == 0)
            return index.row();
        return text(index.row(), index.column());
    }
    // Captions count from one: section 0 is "Coluna 1". They exist only for the horizontal header.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return QStringLiteral("Coluna %1").arg(section + 1);
        return {};
    }
    // Texts long enough to fill many continued records, some beyond Latin-1.
    static QString text(int row, int column)
    {
        // Rows 0, 7, 14 and so on get a short text with "€", which is U+20AC and doesn't fit one
        // byte in Latin-1; the other rows get 80 letters. As row and column are part of the text,
        // no two cells share one. Being static, the function also gives a test its expected
        // values.
        return QStringLiteral("linha %1 coluna %2 %3")
            .arg(row)
            .arg(column)
            .arg(row % 7 == 0 ? QStringLiteral("ônibus €") : QString(80, QLatin1Char('x')));
    }

private:
    int m_rows;
    int m_columns;
};

} // namespace

// Only what follows the last dot counts, in any case: "a.b.Xml" is XML, while "a.xls.bak" is no
// known format. A name such as "/tmp/xls" has no dot and so no extension, and "htm" is not taken
// for "html".
TEST(GridExportFormatTest, FormatByTheExtensionInLowerCase)
{
    const std::pair<const char*, GridExportFormat> cases[] = {
        {"/tmp/a.xlsx", GridExportFormat::Xlsx}, {"/tmp/a.XLS", GridExportFormat::Xls},
        {"/tmp/a.b.Xml", GridExportFormat::Xml}, {"a.txt", GridExportFormat::Txt},
        {"a.HTML", GridExportFormat::Html},      {"a.htm", GridExportFormat::None},
        {"a.csv", GridExportFormat::None},       {"/tmp/xls", GridExportFormat::None},
        {"a.xls.bak", GridExportFormat::None},   {"", GridExportFormat::None},
    };
    for (const auto& [name, format] : cases)
        EXPECT_EQ(GridExportFormatOf(QString::fromUtf8(name)), format) << name;
}

// The display format decides when there is one; an empty one falls back on the field type, which
// may also give an empty result, as for an integer.
TEST(GridExportFormatTest, DisplayFormatsBecomeSpreadsheetFormats)
{
    // Display formats write minutes as "nn" and milliseconds as "zzz", where a spreadsheet wants
    // "mm" and "000": "hh:nn:ss.zzz" becomes "hh:mm:ss.000". Loose literal characters each get a
    // backslash, and text in single quotes moves into double quotes. In these C++ strings "\\" is
    // one backslash.
    const struct {
        const char* display;
        TFieldType type;
        const char* code;
    } cases[] = {
        {"#,##0.00", ftBCD, "#,##0.00"},
        {"#,##0.00%", ftFloat, "#,##0.00\\%"}, // our percentages are not multiplied by 100
        {"QTD #,##0", ftInteger, "\\Q\\T\\D\\ #,##0"},
        {"'R$' 0.00;-0.00", ftFloat, "\"R$\"\\ 0.00;\\-0.00"},
        {"0.00E+00", ftFloat, "0.00E+00"},
        {"", ftInteger, ""},
        {"", ftCurrency, "\"R$\"\\ #,##0.00;\"R$\"\\ -#,##0.00"},
        {"", ftDate, "dd/mm/yyyy"},
        {"", ftTime, "hh:mm:ss"},
        {"", ftDateTime, "dd/mm/yyyy hh:mm:ss"},
        {"dd/mm/yyyy hh:nn", ftDateTime, "dd/mm/yyyy hh:mm"},
        {"hh:mm", ftTime, "hh:mm"},
        {"hh:nn:ss.zzz", ftTime, "hh:mm:ss.000"},
        {"d 'de' mmmm", ftDate, "d \"de\" mmmm"},
        {"hh:nn am/pm", ftTime, "hh:mm AM/PM"},
    };
    for (const auto& c : cases) {
        // The type is printed as a number because an empty display format appears in several cases
        // and alone would not tell which one failed.
        EXPECT_EQ(SpreadsheetNumberFormat(QString::fromUtf8(c.display), c.type), QString::fromUtf8(c.code))
            << c.display << " type " << int(c.type);
    }
}

// The comparison covers whole files, so a change in line ends, encoding or escaping shows up even
// where the cells are the same. The empty second and third members of the source leave columns and
// cells to the model.
TEST_F(GridExportTest, TextHtmlAndXmlMatchTheirGoldenFiles)
{
    for (const char* ext : {"txt", "html", "xml"}) {
        const QString file = path(QStringLiteral("grade.") + QLatin1String(ext));
        ASSERT_TRUE(ExportGrid({&model, {}, {}}, file)) << ext;
        EXPECT_EQ(readAll(file), readAll(goldenDir() + QStringLiteral("grid_export.") + QLatin1String(ext))) << ext;
    }
    EXPECT_EQ(ds.RecNo(), 1); // the export moves no cursor
    QXmlStreamReader xml(readAll(path(QStringLiteral("grade.xml"))));
    int cells = 0;
    // atEnd() is also true once the parser meets an error, so the loop ends on malformed XML as
    // well; hasError() below tells the two cases apart.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Cell"))
            ++cells;
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // The terms are the captions and the three rows. Of eight fields one is hidden, which leaves 7
    // captions. The first row is full with 7 cells, the second lacks name and date and has 5, and
    // the third has only code, name and date.
    EXPECT_EQ(cells, 7 + 7 + 5 + 3); // the empty ones are left out
}

// Both workbook formats are held to one golden dump, so they must agree with each other on kind,
// value, number format and bold, although two different libraries read them.
TEST_F(GridExportTest, SpreadsheetsReadBackWithTheSameCells)
{
    const QByteArray expected = readAll(goldenDir() + QStringLiteral("grid_export.cells"));
    // If the golden file were empty, a script that printed nothing would compare equal; stopping
    // here keeps that from passing.
    ASSERT_FALSE(expected.isEmpty());
    for (const char* ext : {"xls", "xlsx"}) {
        const QString file = path(QStringLiteral("grade.") + QLatin1String(ext));
        ASSERT_TRUE(ExportGrid({&model, {}, {}}, file)) << ext;
        EXPECT_EQ(dumpCells(file), expected) << ext;
    }
}

// Column numbers in the model and places on the screen differ here, which tells an export that
// follows the view from one that follows the model.
TEST_F(GridExportTest, ViewColumnsInTheirVisualOrderWithoutHiddenOnes)
{
    QStandardItemModel items(2, 3);
    items.setHorizontalHeaderLabels({QStringLiteral("Número"), QStringLiteral("Nome"), QStringLiteral("Dia")});
    items.setData(items.index(0, 0), 12.5);
    items.setData(items.index(0, 1), QStringLiteral("Ana"));
    items.setData(items.index(0, 2), QDate(2024, 1, 31));
    items.setData(items.index(1, 0), 3);
    QTableView view;
    view.setModel(&items);
    // The date column moves from the last place to the first, so the view shows Dia, Número, Nome.
    // Hiding goes by the model's number: 1 is Nome wherever it stands, and what remains is Dia,
    // Número.
    view.horizontalHeader()->moveSection(2, 0);
    view.setColumnHidden(1, true);
    const auto columns = GridExportColumnsOf(view);
    // Stops the test on a wrong count, because the next lines index the vector without a check.
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].caption, QStringLiteral("Dia"));
    EXPECT_EQ(columns[1].caption, QStringLiteral("Número"));

    const QString file = path(QStringLiteral("vista.xlsx"));
    ASSERT_TRUE(ExportGrid({&items, columns, {}}, file));
    // The second item row has a number but no date, so there is a B3 and no A3. Its integer 3
    // reads "3.0" because the dump script turns each number into a float before printing. Without
    // sheet settings the sheet is called "Plan1" and its captions are bold.
    EXPECT_EQ(dumpCells(file), QByteArray("sheet\tPlan1\n"
                                          "A1\ttext\tDia\tGeneral\tbold\n"
                                          "B1\ttext\tNúmero\tGeneral\tbold\n"
                                          "A2\tdate\t2024-01-31 00:00:00\tdd/mm/yyyy\n"
                                          "B2\tnumber\t12.5\tGeneral\n"
                                          "B3\tnumber\t3.0\tGeneral\n"));
}

TEST_F(GridExportTest, TheWorkbookTakesItsSheetNameAndBoldHeadersOfItsChoice)
{
    QStandardItemModel items(1, 3);
    items.setHorizontalHeaderLabels({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    items.setData(items.index(0, 1), QStringLiteral("x"));
    // The function gets the column number, counted from zero, and answers whether that caption is
    // bold: 1 is column B. The empty argument before the sheet in the call below is the progress
    // callback.
    const GridExportSheet sheet{QStringLiteral("Tarifa manual"), [](int column) { return column == 1; }};
    const QString file = path(QStringLiteral("nomeada.xlsx"));
    ASSERT_TRUE(ExportGrid({&items, {}, {}}, file, {}, sheet));
    // Of the one data row only B2 was set, so A2 and C2 don't appear, while all three captions do.
    EXPECT_EQ(dumpCells(file), QByteArray("sheet\tTarifa manual\n"
                                          "A1\ttext\tA\tGeneral\n"
                                          "B1\ttext\tB\tGeneral\tbold\n"
                                          "C1\ttext\tC\tGeneral\n"
                                          "B2\ttext\tx\tGeneral\n"));
}

// An unknown extension is answered with false and not with an exception; the empty folder
// afterwards shows that no file was even created.
TEST_F(GridExportTest, AnExtensionOfNoFormatWritesNothing)
{
    for (const char* name : {"grade.csv", "grade.htm", "grade", "grade.xls.old"})
        EXPECT_FALSE(ExportGrid({&model, {}, {}}, path(QString::fromUtf8(name)))) << name;
    EXPECT_EQ(leftInDir(), QStringList());
}

TEST_F(GridExportTest, AFolderWithoutPermissionReportsTheFailure)
{
    QDir(dir.path()).mkdir(QStringLiteral("fechada"));
    const QString closed = path(QStringLiteral("fechada"));
    // The owner may list and enter the folder but not create anything in it, so for an ordinary
    // user opening the output must fail.
    QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // The superuser writes in any folder; the system's kernel-objects folder refuses even it.
    QFile probe(closed + QStringLiteral("/sonda"));
    // The probe can be opened only by a user whom the permissions don't stop. In that case the
    // test moves to the other folder, and the probe file is removed so that the listing at the end
    // finds nothing.
    const QString folder = probe.open(QIODevice::WriteOnly) ? QStringLiteral("/sys") : closed;
    probe.remove();
    for (const char* ext : {"xlsx", "xls", "xml", "txt", "html"}) {
        const QString file = folder + QStringLiteral("/grade.") + QLatin1String(ext);
        try {
            ExportGrid({&model, {}, {}}, file);
            // Reached only when no exception came. It records a failure and goes on, so the
            // remaining formats are still tried.
            ADD_FAILURE() << ext << ": no failure reported";
        } catch (const EInOutError& e) {
            // Only the start of the message is compared, up to the line break after the file name;
            // the text that follows it may differ from one system to another.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível gravar o arquivo \"") + file
                                               + QStringLiteral("\".\n")))
                << e.message().toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(file));
    }
    // Write permission is given back before the temporary folder is destroyed, because deleting
    // entries from a folder needs it.
    QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(QDir(closed).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(GridExportTest, ACancelKeepsTheFormerFileAndLeavesNothingElse)
{
    CountingModel many(1000);
    for (const char* ext : {"xlsx", "xls", "xml", "txt", "html"}) {
        const QString file = path(QStringLiteral("grade.") + QLatin1String(ext));
        {
            // The inner block closes the file before the export starts, so its eight bytes are on
            // disk and no open handle remains.
            QFile old(file);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("anterior");
        }
        int calls = 0;
        // The callback stops the export at its third call, after rows have been handled, and its
        // exception must reach the caller unchanged. An export that reported progress fewer than
        // three times for 1000 rows would finish and fail this check. The total counts data rows
        // without the caption row.
        EXPECT_THROW(ExportGrid({&many, {}, {}}, file,
                                [&](int done, int total) {
                                    EXPECT_EQ(total, 1000);
                                    EXPECT_GT(done, 0);
                                    if (++calls == 3)
                                        throw EAbort();
                                }),
                     EAbort)
            << ext;
        EXPECT_EQ(readAll(file), QByteArray("anterior")) << ext;
        // Done whole, the new file replaces the old one.
        ASSERT_TRUE(ExportGrid({&many, {}, {}}, file, [](int, int) {})) << ext;
        EXPECT_NE(readAll(file), QByteArray("anterior")) << ext;
        // Exactly one file may be there, the finished export. That is also why it is removed
        // below, before the next format begins.
        EXPECT_EQ(leftInDir().size(), 1) << ext << ": " << leftInDir().join(QLatin1Char(' ')).toStdString();
        QFile::remove(file);
    }
}

// A disk that takes only part of the export, in every format: refused in words, the earlier file
// whole under its name and nothing beside it.
TEST_F(GridExportTest, ADiskThatTakesOnlyPartOfTheExportKeepsTheFormerFile)
{
    // 300 rows keep each run short, as the export is repeated for each format and each limit.
    CountingModel many(300);
    for (const char* ext : {"xlsx", "xls", "xml", "txt", "html"}) {
        const QString file = path(QStringLiteral("grade.") + QLatin1String(ext));
        {
            QFile old(file);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("anterior");
        }
        for (const qint64 limite : KyFileSizeLimits) {
            SCOPED_TRACE(std::string(ext) + " " + std::to_string(limite));
            // Stays empty when no exception comes, and an empty text fails the prefix check below;
            // an export that wrongly reports success is caught that way.
            QString erro;
            {
                // The limit object lives only in this inner block, so it is gone before the checks
                // read the file and list the folder.
                KyFileSizeLimit limitado(limite);
                try {
                    ExportGrid({&many, {}, {}}, file);
                } catch (const EInOutError& e) {
                    erro = e.message();
                }
            }
            EXPECT_TRUE(erro.startsWith(QStringLiteral("Não foi possível gravar o arquivo \"%1\".\n").arg(file)))
                << erro.toStdString();
            EXPECT_EQ(readAll(file), QByteArray("anterior"));
            EXPECT_EQ(leftInDir(), QStringList{QFileInfo(file).fileName()});
        }
        QFile::remove(file);
    }
}

TEST_F(GridExportTest, XlsRefusesMoreRowsThanItHoldsBeforeWritingAnything)
{
    // An .xls sheet has 65,536 rows. The caption row takes one, so 65,535 data rows are the most
    // that fit, and this model has one more.
    CountingModel tooMany(65536);
    const QString file = path(QStringLiteral("grade.xls"));
    EXPECT_THROW(ExportGrid({&tooMany, {}, {}}, file), Exception);
    EXPECT_EQ(leftInDir(), QStringList());
}

TEST_F(GridExportTest, AFullXlsSheetReadsBackWhole)
{
    // 65,535 rows of long texts: the shared strings run over thousands of continued records and
    // the workbook needs more allocation sectors than the compound file's header lists.
    CountingModel full(65535, 2);
    const QString file = path(QStringLiteral("cheia.xls"));
    ASSERT_TRUE(ExportGrid({&full, {}, {}}, file));
    // A compound file's header lists 109 allocation sectors. Each has 512 / 4 = 128 entries, and
    // each entry stands for a sector of 512 bytes, so the header alone covers 109 × 128 × 512 =
    // 7,143,424 bytes. The file must be larger for the test to reach the additional lists.
    EXPECT_GT(QFileInfo(file).size(), 109LL * 128 * 512);
    QByteArray expected;
    for (int r = 0; r < 65535; ++r)
        expected += CountingModel::text(r, 1).toUtf8() + '\n';
    // Comparing digests keeps megabytes of text out of the process output and out of a failure
    // message.
    const QByteArray digest = QCryptographicHash::hash(expected, QCryptographicHash::Md5).toHex();
    // The script skips sheet row 0, the captions, so sheet row r holds model row r - 1, both in
    // the number check and in the joined texts. A newline after each text keeps moved cell borders
    // from giving the same digest.
    const QByteArray out = runPython({QStringLiteral("-c"), QStringLiteral(R"PY(
import sys, hashlib, xlrd
sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
texts = ''.join(sheet.cell_value(r, 1) + '\n' for r in range(1, sheet.nrows))
numbers = all(sheet.cell_value(r, 0) == r - 1 for r in range(1, sheet.nrows))
print(sheet.nrows, sheet.ncols, numbers, hashlib.md5(texts.encode('utf-8')).hexdigest())
)PY"),
                                      file});
    EXPECT_EQ(out, QByteArray("65536 2 True ") + digest + '\n');
}

TEST_F(GridExportTest, XlsSharedStringsSplitOnlyBetweenWholeCharacters)
{
    // 10,000 characters outside the BMP run over several continued records; the text before them,
    // one to eight characters long, moves each record's end over every offset of a pair.
    const QString emojis = QStringLiteral("😀").repeated(10000);
    QStringList files;
    // Each character of the long text takes two UTF-16 units, or 4 bytes, so the text is 40,000
    // bytes. A BIFF8 record holds at most 8,224 bytes of data, so several borders fall inside the
    // text, and the first text shifts where they fall.
    for (int k = 1; k <= 8; ++k) {
        QStandardItemModel items(2, 1);
        items.setHorizontalHeaderLabels({QStringLiteral("T")});
        items.setData(items.index(0, 0), QString(k, QLatin1Char('x')));
        items.setData(items.index(1, 0), emojis);
        files << path(QStringLiteral("emoji%1.xls").arg(k));
        ASSERT_TRUE(ExportGrid({&items, {}, {}}, files.back())) << k;
    }
    // One interpreter reads all eight files, and the order of the arguments fixes the order of the
    // lines. Python counts characters and not UTF-16 units, so an intact text has length 10,000; a
    // split pair would change the length or the comparison.
    const QByteArray out = runPython(QStringList{QStringLiteral("-c"), QStringLiteral(R"PY(
import sys, xlrd
for path in sys.argv[1:]:
    sheet = xlrd.open_workbook(path).sheet_by_index(0)
    value = sheet.cell_value(2, 0)
    print(len(sheet.cell_value(1, 0)), len(value), value == '\U0001F600' * 10000)
)PY")} + files);
    QByteArray expected;
    for (int k = 1; k <= 8; ++k)
        expected += QByteArray::number(k) + " 10000 True\n";
    EXPECT_EQ(out, expected);
}

TEST_F(GridExportTest, XlsxNumbersAndMomentsReadBackExactly)
{
    // Money with its own digits, a sum that needs 17 digits, and a moment every 37 seconds of a
    // day: each is read back as written, also by a reader that cuts a moment to the second.
    ClientDataSet d;
    d.FieldDefs().Add(QStringLiteral("Valor"), ftBCD);
    d.FieldDefs().Add(QStringLiteral("Fator"), ftFloat);
    d.FieldDefs().Add(QStringLiteral("Partida"), ftDateTime);
    d.FieldDefs().Add(QStringLiteral("Hora"), ftTime);
    d.CreateDataSet();
    const char* const valores[] = {"0,1", "0,3", "-0,0001", "1234,5678", "12345678901234,5678", "-922337203685,4775",
                                   "100"};
    // 86400 / 37 gives 2335 rows. The last has s = 1 + 2334 × 37 = 86359, which is 23:59:19, so
    // the times stay inside the one day.
    const int momentos = 86400 / 37;
    const TDateTime dia = TDateTime::fromDate(2024, 3, 5);
    for (int r = 0; r < momentos; ++r) {
        d.Append();
        // Only the first seven rows get an amount and the first five a factor; in the rows after
        // them those cells stay empty, while the two time columns are filled in each row.
        if (r < int(std::size(valores)))
            d.FieldAt(0).setText(QString::fromUtf8(valores[r]));
        // A sum of 17 digits, a round million, a negative zero, an integer of 15 digits and one
        // beyond 2^53.
        const double fatores[] = {0.1 + 0.2, 1e6, -0.0, 123456789012345.0, 12345678901234567890.0};
        if (r < int(std::size(fatores)))
            d.FieldAt(1).setAsFloat(fatores[r]);
        const int s = 1 + r * 37;
        // The date's value counts whole days and the time's value is the fraction of a day, so
        // their sum is the moment. For r = 100, s is 3701, which splits into 01:01:41.
        d.FieldAt(2).setAsDateTime(TDateTime(dia.value() + TDateTime::fromTime(s / 3600, s / 60 % 60, s % 60).value()));
        d.FieldAt(3).setAsDateTime(TDateTime::fromTime(s / 3600, s / 60 % 60, s % 60));
        d.Post();
    }
    d.First();
    DataSource src;
    src.setDataSet(&d);
    DataSetModel m;
    m.setDataSource(&src);
    const QString file = path(QStringLiteral("exatos.xlsx"));
    ASSERT_TRUE(ExportGrid({&m, {}, {}}, file));
    // The cells are read twice: through openpyxl, and as raw text from the sheet's XML, because a
    // parsed float no longer shows which digits were written. "cut" truncates seconds instead of
    // rounding them, so a serial even slightly below its second would come out one too low and
    // count as wrong.
    const QByteArray out = runPython({QStringLiteral("-c"), QStringLiteral(R"PY(
import sys, re, zipfile, datetime, openpyxl
path = sys.argv[1]
sheet = openpyxl.load_workbook(path).worksheets[0]
raw = zipfile.ZipFile(path).read('xl/worksheets/sheet1.xml').decode()
texts = dict(re.findall(r'<c r="([A-Z]+[0-9]+)"[^>]*><v>([^<]*)</v>', raw))
print('formulas', raw.count('<f>'))
for r in range(2, 9):
    print(texts.get('A%d' % r), repr(sheet.cell(r, 1).value))
for r in range(2, 7):
    print(texts.get('B%d' % r), repr(sheet.cell(r, 2).value))
day = datetime.datetime(2024, 3, 5)
wrong = 0
for r in range(2, sheet.max_row + 1):
    s = 1 + (r - 2) * 37
    moment = day + datetime.timedelta(seconds=s)
    serial, time = float(texts['C%d' % r]), float(texts['D%d' % r])
    cut = int((serial - int(serial)) * 86400), int(time * 86400)
    if sheet.cell(r, 3).value != moment or sheet.cell(r, 4).value != moment.time() or cut != (s, s):
        wrong += 1
print('moments', sheet.max_row - 1, 'wrong', wrong)
)PY"),
                                      file});
    // Left is the text in the file, right the value that openpyxl makes of it. The amount
    // 12345678901234,5678 keeps all its digits in the file although a double shows it as .568.
    // Negative zero is written as "0", and the factor beyond 2^53 keeps 17 digits, with zeros
    // after them.
    EXPECT_EQ(out, QByteArray("formulas 0\n"
                              "0.1 0.1\n"
                              "0.3 0.3\n"
                              "-0.0001 -0.0001\n"
                              "1234.5678 1234.5678\n"
                              "12345678901234.5678 12345678901234.568\n"
                              "-922337203685.4775 -922337203685.4775\n"
                              "100 100\n"
                              "0.30000000000000004 0.30000000000000004\n"
                              "1e+06 1000000.0\n"
                              "0 0\n"
                              "123456789012345 123456789012345\n"
                              "12345678901234567000 12345678901234567000\n"
                              "moments ")
                       + QByteArray::number(momentos) + " wrong 0\n");
}

TEST_F(GridExportTest, AnXlsxCellLeavesOutWhatXmlCannotCarry)
{
    // Controls other than tab and line breaks, U+FFFE and a lone surrogate would make the workbook
    // unreadable; the rest of the text stays.
    QStandardItemModel items(1, 1);
    items.setHorizontalHeaderLabels({QStringLiteral("Ob\x01s")});
    // The text is joined from single QChar values because a lone surrogate can't be written in a
    // string literal. U+D83D is the first half of a pair, and the "e" after it is not a second
    // half, so it must go while the "e" stays.
    const QString text = QStringLiteral("a") + QChar(0x01) + QStringLiteral("b") + QChar(0x1F) + QChar(0xFFFE)
                         + QStringLiteral("c\td") + QChar(0xD83D) + QStringLiteral("e");
    items.setData(items.index(0, 0), text);
    const QString file = path(QStringLiteral("controles.xlsx"));
    ASSERT_TRUE(ExportGrid({&items, {}, {}}, file));
    // repr() makes the kept tab visible as "\t" in the output. The caption is read as well, since
    // it goes through the same cleaning as the cells.
    EXPECT_EQ(runPython({QStringLiteral("-c"), QStringLiteral(R"PY(
import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
print(repr(sheet.cell(1, 1).value), repr(sheet.cell(2, 1).value))
)PY"),
                         file}),
              QByteArray("'Obs' 'abc\\tde'\n"));
}

TEST_F(GridExportTest, ASpreadsheetCellHoldsItsFirst32767Characters)
{
    // What a spreadsheet cell cannot hold is cut there; the text formats keep it all.
    QStandardItemModel items(1, 1);
    items.setHorizontalHeaderLabels({QStringLiteral("Valor")});
    // The limit counts UTF-16 units. The letters fill 32,766 of them and the emoji takes units
    // 32,767 and 32,768, so a plain cut at 32,767 would keep half of the pair.
    const QString longText = QString(32766, QLatin1Char('a')) + QStringLiteral("😀") + QString(100, QLatin1Char('b'));
    items.setData(items.index(0, 0), longText);
    for (const char* ext : {"xls", "xlsx"}) {
        const QString file = path(QStringLiteral("longa.") + QLatin1String(ext));
        ASSERT_TRUE(ExportGrid({&items, {}, {}}, file)) << ext;
        const QByteArray out = runPython({QStringLiteral("-c"), QStringLiteral(R"PY(
import sys
path = sys.argv[1]
if path.endswith('.xls'):
    import xlrd
    value = xlrd.open_workbook(path).sheet_by_index(0).cell_value(1, 0)
else:
    import openpyxl
    value = openpyxl.load_workbook(path).worksheets[0].cell(2, 1).value
print(len(value), value.count('a'), value.count('b'))
)PY"),
                                          file});
        EXPECT_EQ(out, QByteArray("32766 32766 0\n")) << ext; // the pair that would pass the limit goes whole
    }
    ASSERT_TRUE(ExportGrid({&items, {}, {}}, path(QStringLiteral("longa.txt"))));
    // The comparison takes in the whole file: caption, all 32,868 units of the text, a CR LF after
    // each line, and nothing before the first caption.
    EXPECT_EQ(readAll(path(QStringLiteral("longa.txt"))), ("Valor\r\n" + longText + QStringLiteral("\r\n")).toUtf8());
}

namespace {

// The cells of a SYLK file as "Y,X=value" (texts unquoted, doubled ";" undone) with " bold" for
// a cell of the bold font and " L<i>"/" B<i>" for its palette colours, in the file's order.
QStringList readSylk(const QByteArray& bytes)
{
    // Collects the cells as their records come and remembers styles by position. A cell picks up
    // its style at the moment it is read, so the F record has to precede the C record of the same
    // cell; one that came later would not show.
    QStringList cells;
    std::map<QString, QString> styles;
    const QString text = QString::fromLatin1(bytes);
    for (QString line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        // A doubled ";" is data and a single one separates fields. The pair is parked as a control
        // character before the split and put back in the K field, so K"a;;b" gives a;b and not two
        // broken fields.
        line.replace(QStringLiteral(";;"), QStringLiteral("\x01"));
        const QStringList f = line.split(QLatin1Char(';'));
        QString y, x, k, style;
        // The first piece is the record type, so the fields start after it. In each the first
        // letter tells its meaning, and an unknown one is passed over.
        for (const QString& part : f.mid(1)) {
            if (part.startsWith(u'Y'))
                y = part.mid(1);
            else if (part.startsWith(u'X'))
                x = part.mid(1);
            else if (part.startsWith(u'K'))
                k = part.mid(1).replace(QLatin1Char('\x01'), QLatin1Char(';'));
            else if (part == QLatin1String("SM1"))
                style += QStringLiteral(" bold");
            else if (part.startsWith(u'L') || part.startsWith(u'B'))
                style += QLatin1Char(' ') + part;
        }
        if (f[0] == QLatin1String("F"))
            styles[y + u',' + x] = style;
        else if (f[0] == QLatin1String("C")) {
            if (k.startsWith(u'"'))
                k = k.mid(1, k.size() - 2);
            // A cell without an F record gets an empty style here, as the map creates the missing
            // entry, and so appears with its value alone.
            cells << y + u',' + x + u'=' + k + styles[y + u',' + x];
        }
    }
    return cells;
}

} // namespace

// The grid's painting kept: the first row bold in white on black, the third in red, the second
// (every other row) shaded, a title and a footer; the SYLK text read back cell by cell.
TEST_F(GridExportTest, SylkAndHtmlKeepTitleFooterBoldAndColours)
{
    // The columns are named by their number in the dataset, 0, 1 and 3, with captions of their
    // own; number 2, the hidden field, is left out.
    GridExportSource fonte{&model, std::vector<GridExportColumn>{{0, "Código"}, {1, "Nome"}, {3, "Valor R$"}}, {}};
    // Called with the data row and the column's own number, not its place in the list: the third
    // exported column arrives as 3 and reads the price. The colours are 0xRRGGBB, and a cell
    // starts from what its field gives before the row's painting is added.
    fonte.cell = [this](int row, int column) {
        GridExportCell c = GridExportFieldCell(ds.FieldAt(column), row);
        if (row == 0) {
            c.bold = true;
            c.textColor = 0xFFFFFF;
            c.background = 0x000000;
        } else if (row == 2) {
            c.textColor = 0xFF0000;
        }
        return c;
    };
    // The ";" in the title is there to be doubled in the SYLK text, and the accents go through its
    // one-byte encoding.
    const GridExportSheet folha{.title = QStringLiteral("Baldeações; anual"),
                                .footer = QStringLiteral("3 registros"),
                                .alternateRows = true,
                                .htmlBorder = 4};
    // The format is passed explicitly here, so the name's extension has no say and a SYLK text
    // lands in a file ending in ".xls".
    ASSERT_TRUE(ExportGrid(fonte, path(QStringLiteral("grade.xls")), GridExportFormat::Sylk, {}, folha));
    ASSERT_TRUE(ExportGrid(fonte, path(QStringLiteral("grade.html")), GridExportFormat::Html, {}, folha));
    const QByteArray sylk = readAll(path(QStringLiteral("grade.xls")));
    EXPECT_EQ(sylk, readAll(goldenDir() + QStringLiteral("grid_export.slk")));
    EXPECT_EQ(readAll(path(QStringLiteral("grade.html"))),
              readAll(goldenDir() + QStringLiteral("grid_export_cores.html")));
    EXPECT_TRUE(sylk.startsWith("ID;PKY\r\n"));
    EXPECT_TRUE(sylk.endsWith("E\r\n"));
    // The title takes row 1 and the captions row 2, so data row 0 is sheet row 3 and the footer is
    // row 6. White letters on black show as L0 and B1, shading as B2 and red as L3. Empty cells
    // such as 4,2 have no entry, and a line break inside a text becomes a space while a tab stays.
    EXPECT_EQ(readSylk(sylk), (QStringList{
                                  "1,1=Baldeações; anual bold",
                                  "2,1=Código bold",
                                  "2,2=Nome bold",
                                  "2,3=Valor R$ bold",
                                  "3,1=00012 bold L0 B1",
                                  "3,2=João \"Zé\" <Ônibus> & Cia bold L0 B1",
                                  "3,3=1234.5 bold L0 B1",
                                  "4,1=00013 B2",
                                  "4,3=-0.75 B2",
                                  "5,1=00140 L3",
                                  "5,2=Linha 1 Linha 2\tfim L3",
                                  "6,1=3 registros",
                              }));
    // By its extension ".xls" is still the binary workbook.
    ASSERT_TRUE(ExportGrid(fonte, path(QStringLiteral("livro.xls"))));
    EXPECT_TRUE(readAll(path(QStringLiteral("livro.xls"))).startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")));
    EXPECT_EQ(GridExportFormatOf(QStringLiteral("a.XLS")), GridExportFormat::Xls);
}
