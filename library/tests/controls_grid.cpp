/*
 * Drives the data grid and its helpers against in-memory datasets, and in one test against a
 * database. The first tests call the copy, width and flag functions directly and compare their
 * results. Those on GridTest share a shown window whose grid reads a dataset of three cities
 * through a DataSource; keys, clicks and wheel steps go in at the grid, and the outcome is read
 * from the dataset's state and record number, or from the painted pixels. The last ones watch the
 * item model under edits, large row counts, scrolling and replaced texts.
 */
#include "KyDBGrid.h"

#include "ClientDataSet.h"
#include "FindDialog.h"
#include "Formats.h"
#include "KyControls.h"
#include "KyGridTexts.h"
#include "KyTestDb.h"
#include "KyZConnection.h"
#include "KyZDataSet.h"
#include "KyZQuery.h"
#include "KyMessageBox.h"
#include "KywwDBGrid.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

// The flag is a Variant so that a row can hold NULL as well as 1 and 0; the texts are UTF-8 and
// are decoded by fill.
struct City {
    int id;
    const char* codigo;
    const char* nome;
    Variant ativo;
};

// Appends to what is already there, posting row by row, so it can also add rows under a grid that
// is showing. It does not go back to the first record; a test that needs to start there calls
// First itself.
void fill(ClientDataSet& ds, const std::vector<City>& rows)
{
    for (const City& c : rows) {
        ds.Append();
        ds.FieldByName(QStringLiteral("Id")).setAsInteger(c.id);
        ds.FieldByName(QStringLiteral("Codigo")).setAsString(QString::fromUtf8(c.codigo));
        ds.FieldByName(QStringLiteral("Nome")).setAsString(QString::fromUtf8(c.nome));
        ds.FieldByName(QStringLiteral("Ativo")).setValue(c.ativo);
        ds.Post();
    }
}

// Leaves the dataset open and empty. Only Codigo gets a display label that differs from its field
// name, which lets a test tell a title taken from the label from one taken from the name.
void defineCities(ClientDataSet& ds)
{
    ds.FieldDefs().Add(QStringLiteral("Id"), ftInteger);
    ds.FieldDefs().Add(QStringLiteral("Codigo"), ftString, 5);
    ds.FieldDefs().Add(QStringLiteral("Nome"), ftString, 30);
    ds.FieldDefs().Add(QStringLiteral("Ativo"), ftInteger);
    ds.CreateDataSet();
    ds.FieldByName(QStringLiteral("Codigo")).setDisplayLabel(QStringLiteral("Código"));
}

// The three rows cover a flag that is on, off and NULL, and the third name has an accent and
// capitals for the search that ignores both. Several tests rely on the count of 3 and on this
// order.
const std::vector<City> Cities = {
    {1, "00001", "Curitiba", Variant(1)},
    {2, "00002", "Rio de Janeiro", Variant(0)},
    {3, "00003", "SÃO PAULO", Variant::null()},
};

// Sends the press and the release straight to w, whichever widget has the focus, so a key meant
// for an open cell editor has to be sent to the editor and not to the grid. The text is what gets
// typed; without it the key is only a command.
void gridKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
    // The cell editor commits and closes from the event loop.
    QApplication::processEvents();
}

// A shown window with a grid over three cities.
class GridTest : public ::testing::Test {
protected:
    // The window must be active before a test begins: QApplication::focusWidget() gives no widget
    // of an inactive window, and the tests find the open cell editor through it.
    void SetUp() override
    {
        defineCities(ds);
        fill(ds, Cities);
        ds.First();
        source.setDataSet(&ds);
        window.resize(480, 240);
        auto* layout = new QVBoxLayout(&window);
        grid = new TKyDBGrid(&window);
        layout->addWidget(grid);
        grid->setDataSource(&source);
        window.show();
        QApplication::setActiveWindow(&window);
        grid->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // The result of the lookup is dereferenced at once, so name must be that of a column in the
    // grid.
    int column(const char* name) const { return grid->FindColumn(QString::fromLatin1(name))->Index(); }
    // Rows count from 0 and record numbers from 1: select(1, "Nome") puts the dataset on RecNo 2.
    void select(int row, const char* name) { grid->setCurrentIndex(grid->model()->index(row, column(name))); }
    // Prepares the menu again on each call, so the enabled state of the action reflects the
    // dataset as it is now. Gives null for a caption that is not in the menu, and the callers use
    // the result without a check.
    QAction* menuItem(const QString& caption)
    {
        for (QAction* a : grid->PrepareContextMenu()->actions())
            if (a->text() == caption)
                return a;
        return nullptr;
    }

    // Destroyed in reverse order: the window takes the grid with it first, then the source goes,
    // and the dataset they read goes last.
    ClientDataSet ds;
    DataSource source;
    QWidget window;
    TKyDBGrid* grid = nullptr;
};

} // namespace

TEST(GridCopyText, CellRecordAndAllRecordsInTheirExactForms)
{
    ClientDataSet ds;
    defineCities(ds);
    fill(ds, Cities);
    const std::vector<TKyGridCopyColumn> cols = {{QStringLiteral("Código"), QStringLiteral("Codigo")},
                                                 {QStringLiteral("Nome"), QStringLiteral("Nome")}};
    // A record in the middle, so that a copy that stays at the end or goes back to the first
    // record is noticed.
    ds.setRecNo(2);
    struct Case {
        const char* what;
        QString text;
        QString expected;
    };
    // The copies are made while this array is built, so the checks of RecNo and ControlsDisabled
    // after the loop look at the state they left behind. Lines are joined by CR LF with none after
    // the last; a record is one title and value per line, while the copy of all records has a line
    // of titles and then one line per record.
    const Case cases[] = {
        {"cell", CopyCellText(ds, QStringLiteral("Nome")), QStringLiteral("Rio de Janeiro")},
        {"cell of no field", CopyCellText(ds, QStringLiteral("Nada")), QString()},
        {"record", CopyRecordText(ds, cols), QStringLiteral("Código\t00002\r\nNome\tRio de Janeiro")},
        {"record, a column without field", CopyRecordText(ds, {{QStringLiteral("X"), QStringLiteral("Nada")}}),
         QStringLiteral("X\t")},
        {"all", CopyAllText(ds, cols),
         QStringLiteral("Código\tNome\r\n00001\tCuritiba\r\n00002\tRio de Janeiro\r\n00003\tSÃO PAULO")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected) << c.what;
    EXPECT_EQ(ds.RecNo(), 2) << "CopyAll returns to the record it was on";
    EXPECT_FALSE(ds.ControlsDisabled());

    // Emptying keeps the dataset open, so the titles are still copied; closing it, just below,
    // leaves not even those.
    ds.EmptyDataSet();
    EXPECT_EQ(CopyAllText(ds, cols), QStringLiteral("Código\tNome")) << "no records: the titles alone";
    ds.Close();
    EXPECT_EQ(CopyRecordText(ds, cols), QString());
    EXPECT_EQ(CopyAllText(ds, cols), QString());
}

TEST(GridCopyText, AllRecordsWriteEachTypeAsItsDisplayText)
{
    // The copy writes whole numbers, amounts with a picture, dates and texts itself: each cell as
    // the field's display text, an empty value empty, a field with a text handler or of another
    // type through its text; a date's mask with the separators of the moment of the copy.
    ClientDataSet ds;
    // An empty picture leaves the field to its default format. The types repeat with and without
    // one, since a picture changes the text that the copy has to produce.
    const struct {
        const char* name;
        TFieldType type;
        const char* picture;
    } fields[] = {{"Inteiro", ftInteger, ""},
                  {"Grande", ftLargeint, ""},
                  {"Valor", ftCurrency, "#,##0.00"},
                  {"Bruto", ftCurrency, ""},
                  {"Bcd", ftBCD, "0.0000"},
                  {"Fator", ftFloat, ""},
                  {"Dia", ftDate, ""},
                  {"DiaLongo", ftDate, "dddd, d 'de' mmmm"},
                  {"Momento", ftDateTime, ""},
                  {"Hora", ftTime, ""},
                  {"Nome", ftString, ""},
                  {"Tratado", ftString, ""},
                  {"Contado", ftInteger, "000"},
                  {"Marcado", ftDateTime, "dd/mm/yy hh:mm"}};
    for (const auto& f : fields)
        ds.FieldDefs().Add(QString::fromLatin1(f.name), f.type, f.type == ftString ? 30 : 0);
    ds.CreateDataSet();
    for (const auto& f : fields)
        ds.FieldByName(QString::fromLatin1(f.name)).setDisplayFormat(QString::fromUtf8(f.picture));
    // Wraps the stored value, so a copy that read the value and went past the handler would give x
    // where <x> is expected.
    ds.FieldByName(QStringLiteral("Tratado")).OnGetText = [](Field& f, QString& text, bool) {
        text = QStringLiteral("<") + f.AsString() + QStringLiteral(">");
    };
    const TDateTime dia = TDateTime::fromDate(2026, 2, 28);
    // Row 0 and row 1 give each field two different values, and the third row is posted with
    // nothing set, so each type is also copied when it is NULL.
    for (int r = 0; r < 3; ++r) {
        ds.Append();
        if (r < 2) { // the last row empty
            ds.FieldAt(0).setAsInteger(r ? -2147483647 : 7);
            ds.FieldAt(1).setValue(Variant(std::int64_t(r ? -9000000000000000000LL : 0)));
            // The raw number counts ten-thousandths: -1234567891234 is -123456789.1234, which the
            // picture #,##0.00 shows as -123.456.789,12. By the same scale 5 is 0.0005, below the
            // two decimals of the picture.
            ds.FieldAt(2).setAsCurrency(Currency::fromRaw(r ? -1234567891234 : 5));
            ds.FieldAt(3).setAsCurrency(Currency::fromRaw(r ? 15000 : 123456789));
            ds.FieldAt(4).setAsCurrency(Currency::fromRaw(r ? 1 : -99999));
            // The sum 0.1 + 0.2 is not exactly 0.3 in binary and 1e21 is past the range of a
            // 64-bit integer, two places where a second way of writing numbers could differ from
            // the field's own.
            ds.FieldAt(5).setAsFloat(r ? 0.1 + 0.2 : 1e21);
            ds.FieldAt(6).setAsDateTime(dia);
            ds.FieldAt(7).setAsDateTime(dia);
            // The fraction is a part of a day: 0.75 is 18:00. The other row has a time of zero,
            // where a date and time may be written differently.
            ds.FieldAt(8).setAsDateTime(r ? dia : TDateTime(dia.value() + 0.75));
            ds.FieldAt(9).setAsDateTime(TDateTime::fromTime(r ? 0 : 23, 59, 58));
            // The tab inside the text is the same character that separates the cells; the expected
            // text joins it in as it is, without quoting.
            ds.FieldAt(10).setAsString(r ? QStringLiteral("São Paulo\tSP") : QString());
            ds.FieldAt(11).setAsString(QStringLiteral("x"));
            ds.FieldAt(12).setAsInteger(r + 4);
            // The year 1850 shows that the two-digit year of the mask is cut from the full year,
            // giving 50, also for a date long past.
            ds.FieldAt(13).setAsDateTime(r ? TDateTime::fromDateTime(1850, 7, 9, 6, 5, 0, 0)
                                           : TDateTime(dia.value() + 0.75));
        }
        ds.Post();
    }
    std::vector<TKyGridCopyColumn> cols;
    for (const auto& f : fields)
        cols.push_back({QString::fromLatin1(f.name), QString::fromLatin1(f.name)});
    // Builds the expected copy from ViewText, which takes a row number and so needs no move of the
    // cursor. It is a function because the texts are worked out again after the separators change.
    const auto shown = [&] {
        QString expected;
        for (std::size_t c = 0; c < cols.size(); ++c)
            expected += (c ? QStringLiteral("\t") : QString()) + cols[c].Title;
        for (int row = 0; row < ds.ViewRowCount(); ++row) {
            expected += QStringLiteral("\r\n");
            for (std::size_t c = 0; c < cols.size(); ++c)
                expected +=
                    (c ? QStringLiteral("\t") : QString()) + ds.ViewText(row, ds.FieldByName(cols[c].FieldName));
        }
        return expected;
    };
    const QString expected = shown();
    EXPECT_EQ(CopyAllText(ds, cols), expected);
    EXPECT_TRUE(expected.contains(QStringLiteral("-123.456.789,12"))) << expected.toStdString();
    EXPECT_TRUE(expected.contains(QStringLiteral("sábado, 28 de fevereiro"))) << expected.toStdString();
    EXPECT_TRUE(expected.contains(QStringLiteral("\t28/02/26 18:00\r\n"))) << expected.toStdString();
    EXPECT_TRUE(expected.contains(QStringLiteral("\t09/07/50 06:05\r\n"))) << expected.toStdString();

    // This is a reference to the settings that the formatting itself reads, so a change here acts
    // on the whole process. The guard puts them back however the test ends; without it later tests
    // would see the wrong separators.
    FormatSettings& fs = formatSettings();
    const FormatSettings before = fs;
    const auto restore = qScopeGuard([&] { fs = before; });
    fs.dateSeparator = QLatin1Char('-');
    fs.timeSeparator = QLatin1Char('.');
    // The slash and the colon in the mask dd/mm/yy hh:mm stand for the current separators, so the
    // same value that gave 28/02/26 18:00 now gives 28-02-26 18.00. A text kept from the first
    // copy would fail here.
    const QString changed = shown();
    EXPECT_TRUE(changed.contains(QStringLiteral("\t28-02-26 18.00\r\n"))) << changed.toStdString();
    EXPECT_EQ(CopyAllText(ds, cols), changed);
}

// The copy of a dataset's rows as they are kept: the view's texts, row by row.
QString viewTexts(DataSet& ds, const std::vector<TKyGridCopyColumn>& cols)
{
    QString expected;
    // An empty text so far is what marks the first title, so the first column needs a title that
    // is not empty; the cells below go by their index instead, because a first cell may well be
    // empty.
    for (const auto& c : cols)
        expected += (expected.isEmpty() ? QString() : QStringLiteral("\t")) + c.Title;
    for (int row = 0; row < ds.ViewRowCount(); ++row) {
        expected += QStringLiteral("\r\n");
        for (std::size_t c = 0; c < cols.size(); ++c)
            expected += (c ? QStringLiteral("\t") : QString()) + ds.ViewText(row, ds.FieldByName(cols[c].FieldName));
    }
    return expected;
}

TEST(GridCopyText, AllRecordsKeepLongTextsAndLongRowsWhole)
{
    // Texts around and past what the copy gathers before handing it over, and rows of numbers
    // longer than that, come out whole and in order.
    ClientDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("Nome"), ftString, 2000);
    for (int c = 0; c < 30; ++c)
        ds.FieldDefs().Add(QStringLiteral("N%1").arg(c), ftLargeint, 0);
    ds.CreateDataSet();
    int row = 0;
    for (const int length : {0, 1, 511, 512, 513, 1500}) {
        ds.Append();
        QString nome;
        // The alphabet starts one letter later in each row, so a piece of text that came from
        // another row or was repeated would not match.
        for (int k = 0; k < length; ++k)
            nome += QChar(u'a' + (k + row) % 26);
        ds.FieldAt(0).setAsString(nome);
        // Field 0 is the text, so the numbers start at 1. Row and column make each number
        // distinct: row 2, column 3 adds 203 and gives -8999999999999999797, twenty characters
        // with its sign.
        for (int c = 1; c < ds.FieldCount(); ++c)
            ds.FieldAt(c).setValue(Variant(std::int64_t(-9000000000000000000LL + row * 100 + c)));
        ds.Post();
        ++row;
    }
    std::vector<TKyGridCopyColumn> cols;
    for (int c = 0; c < ds.FieldCount(); ++c)
        cols.push_back({ds.FieldAt(c).FieldName(), ds.FieldAt(c).FieldName()});
    const QString expected = viewTexts(ds, cols);
    EXPECT_EQ(CopyAllText(ds, cols), expected);
    EXPECT_GT(expected.size(), 6 * 30 * 20 + 2537) << "every text and number shown";
}

TEST(GridCopyText, AllFetchedRecordsWriteEachCellAsItsDisplayText)
{
    // Fetched rows read in place, cell by cell, and a query's records kept as values after an
    // edit: every cell as its field's display text, a zero date and a NULL empty, a zero-filled
    // number by its value, a field of another type than its column by its value's text, the row
    // being edited by its live values.
    KyTestDb::instance().exec(
        {QStringLiteral("DROP TABLE IF EXISTS CopiaTeste"),
         QStringLiteral("CREATE TABLE CopiaTeste (Id INT PRIMARY KEY, Nome VARCHAR(30), Valor DECIMAL(12,2), Dia DATE,"
                        " Momento DATETIME, Hora TIME, Grande BIGINT, Fator DOUBLE, Codigo INT(5) ZEROFILL)"),
         QStringLiteral("INSERT INTO CopiaTeste VALUES (1, 'São Paulo\tSP', 1234567.89, '2026-02-28',"
                        " '2026-02-28 18:00:00', '23:59:58', -9000000000000000000, 0.1, 12), (2, '', -0.01,"
                        " '2026-03-01', '2026-03-01 00:00:00', '00:00:00', 0, 1e21, 0), (3, NULL, NULL, NULL, NULL,"
                        " NULL, NULL, NULL, NULL)")});
    // Declared before the query and the dataset that use it, so it is destroyed after both.
    TKyZConnection conn;
    conn.setParams(KyTestDb::instance().params());
    conn.Connect();
    const QStringList nomes = {QStringLiteral("Id"),     QStringLiteral("Nome"),    QStringLiteral("Valor"),
                               QStringLiteral("Dia"),    QStringLiteral("Momento"), QStringLiteral("Hora"),
                               QStringLiteral("Grande"), QStringLiteral("Fator"),   QStringLiteral("Codigo")};
    std::vector<TKyGridCopyColumn> cols;
    for (const QString& n : nomes)
        cols.push_back({n, n});

    TKyZReadOnlyQuery q;
    q.setConnection(&conn);
    // The zero date is made in the SELECT for Id 2 only; the table itself keeps 2026-03-01 in that
    // row, which is what the dataset further down reads.
    q.setSQL(QStringLiteral("SELECT Id, Nome, Valor, IF(Id = 2, CAST('0000-00-00' AS DATE), Dia) AS Dia, Momento,"
                            " Hora, Grande, Fator, Codigo FROM CopiaTeste ORDER BY Id"));
    q.Open();
    q.FieldByName(QStringLiteral("Valor")).setDisplayFormat(QStringLiteral("#,##0.00"));
    // Moves off the first record, so the copy has to cover the rows before the cursor too.
    q.Next();
    const QString lidos = viewTexts(q, cols);
    EXPECT_EQ(CopyAllText(q, cols), lidos);
    EXPECT_TRUE(lidos.contains(QStringLiteral("\r\n1\tSão Paulo\tSP\t1.234.567,89\t28/02/2026")))
        << lidos.toStdString();
    // In row 2 the amount is followed by the empty date, hence two tabs in a row before the next
    // cell.
    EXPECT_TRUE(lidos.contains(QStringLiteral("\t-0,01\t\t"))) << "the zero date empty";
    // Row 3 has a value in Id and NULL in the other eight columns, so its line is the 3 followed
    // by eight tabs and nothing else.
    EXPECT_TRUE(lidos.endsWith(QStringLiteral("\r\n3\t\t\t\t\t\t\t\t"))) << lidos.toStdString();

    // Reads the same table through a dataset that can be edited, with its fields described by
    // hand. Only the key is read-only; the others may be inserted and modified, which the edit
    // below depends on.
    TKyZDataSet ds;
    ds.setConnection(&conn);
    TKyMetadata& md = ds.Metadata();
    md.setTableName(QStringLiteral("CopiaTeste"));
    md.setOrder(QStringLiteral("CopiaTeste.Id"));
    md.AddField(QStringLiteral("Id"), QStringLiteral("CopiaTeste.Id"), ftInteger, ffKey | ffReadOnly);
    md.AddField(QStringLiteral("Nome"), QStringLiteral("CopiaTeste.Nome"), ftString, ffInsert | ffModify);
    md.AddField(QStringLiteral("Valor"), QStringLiteral("CopiaTeste.Valor"), ftBCD, ffInsert | ffModify);
    md.AddField(QStringLiteral("Dia"), QStringLiteral("CopiaTeste.Dia"), ftDate, ffInsert | ffModify);
    md.AddField(QStringLiteral("Momento"), QStringLiteral("CopiaTeste.Momento"), ftDateTime, ffInsert | ffModify);
    md.AddField(QStringLiteral("Hora"), QStringLiteral("CopiaTeste.Hora"), ftTime, ffInsert | ffModify);
    md.AddField(QStringLiteral("Grande"), QStringLiteral("CopiaTeste.Grande"), ftLargeint, ffInsert | ffModify);
    md.AddField(QStringLiteral("Fator"), QStringLiteral("CopiaTeste.Fator"), ftFloat, ffInsert | ffModify);
    // Declared as text although the column is a zero-filled INT, which gives the copy a field
    // whose type is not that of its column.
    md.AddField(QStringLiteral("Codigo"), QStringLiteral("CopiaTeste.Codigo"), ftString, ffInsert | ffModify);
    ds.Open();
    ds.FieldByName(QStringLiteral("Valor")).setDisplayFormat(QStringLiteral("#,##0.00"));
    EXPECT_EQ(CopyAllText(ds, cols), viewTexts(ds, cols)) << "a result's rows";
    // The copy is compared at three moments: on the rows just opened, with record 2 under edit and
    // not yet posted, and after the post. While the edit is open the copy must show Editado,
    // although the table still holds an empty name.
    ds.Next();
    ds.Edit();
    ds.FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("Editado"));
    const QString editando = viewTexts(ds, cols);
    EXPECT_TRUE(editando.contains(QStringLiteral("\r\n2\tEditado\t"))) << editando.toStdString();
    EXPECT_EQ(CopyAllText(ds, cols), editando) << "the row being edited";
    ds.Post();
    EXPECT_EQ(CopyAllText(ds, cols), viewTexts(ds, cols)) << "a record written since";
}

TEST(GridCopyText, AllRecordsReturnsToTheRecordAfterAnError)
{
    ClientDataSet ds;
    defineCities(ds);
    fill(ds, Cities);
    // Fails only at record 3, so a copy that begins at the first record has already moved through
    // the rows when the exception leaves it. The record and the controls must be restored on that
    // path as well as on a normal return.
    ds.FieldByName(QStringLiteral("Nome")).OnGetText = [](Field& f, QString& text, bool) {
        if (f.dataSet()->RecNo() == 3)
            throw Exception(QStringLiteral("falhou"));
        text = f.AsString();
    };
    ds.setRecNo(2);
    EXPECT_THROW(CopyAllText(ds, {{QStringLiteral("Nome"), QStringLiteral("Nome")}}), Exception);
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_FALSE(ds.ControlsDisabled());
}

TEST(GridWidths, FreeWidthSpreadOverTheStretchableColumns)
{
    struct Case {
        const char* what;
        int client;
        std::vector<int> widths;
        std::vector<bool> stretch;
        bool lines, indicator;
        std::vector<int> expected;
    };
    // The free width, the client width less the sum of the columns, is shared in proportion to the
    // width of the stretchable ones: 500 - 300 = 200, of which 100 gets 66.7 and 200 gets 133.3,
    // giving 167 and 333. In the cases of a half, the first column's share of 0.5 becomes 0 and
    // its share of 1.5 becomes 2, and the last column takes the rest, so that 102 + 101 still
    // makes 203. With no width to go by, 10 free pixels are split 5 and 5.
    const Case cases[] = {
        {"the worked example", 500, {100, 200}, {true, true}, false, false, {167, 333}},
        {"lines and indicator take their pixels", 500, {100, 200}, {true, true}, true, true, {162, 324}},
        {"only the named column", 500, {100, 200}, {false, true}, false, false, {100, 400}},
        {"negative free width shrinks", 200, {100, 200}, {true, true}, false, false, {67, 133}},
        {"a half rounds to the even neighbour (0)", 201, {100, 100}, {true, true}, false, false, {100, 101}},
        {"a half rounds to the even neighbour (2)", 203, {100, 100}, {true, true}, false, false, {102, 101}},
        {"no free width", 300, {100, 200}, {true, true}, false, false, {100, 200}},
        {"nothing stretchable", 500, {100, 200}, {false, false}, true, true, {100, 200}},
        {"stretchable columns without width share equally",
         110,
         {0, 0, 100},
         {true, true, false},
         false,
         false,
         {5, 5, 100}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdjustedColWidths(c.client, c.widths, c.stretch, c.lines, c.indicator), c.expected) << c.what;
}

TEST(GridBooleanFields, EntriesWithAndWithoutTexts)
{
    // Three forms of entry: both texts, a bare name that falls back to True and False, and a true
    // text alone, which leaves the false text empty. The name is matched without regard to case,
    // as the search for ATIVO shows.
    const QStringList lines = {QStringLiteral("Ativo=1,0"), QStringLiteral("Marcado"), QStringLiteral("Tipo=S")};
    auto ativo = FindBooleanField(lines, QStringLiteral("ATIVO"));
    ASSERT_TRUE(ativo);
    EXPECT_EQ(ativo->TrueText, QStringLiteral("1"));
    EXPECT_EQ(ativo->FalseText, QStringLiteral("0"));
    auto marcado = FindBooleanField(lines, QStringLiteral("Marcado"));
    ASSERT_TRUE(marcado);
    EXPECT_EQ(marcado->TrueText, QStringLiteral("True"));
    EXPECT_EQ(marcado->FalseText, QStringLiteral("False"));
    auto tipo = FindBooleanField(lines, QStringLiteral("Tipo"));
    ASSERT_TRUE(tipo);
    EXPECT_EQ(tipo->TrueText, QStringLiteral("S"));
    EXPECT_EQ(tipo->FalseText, QString());
    EXPECT_FALSE(FindBooleanField(lines, QStringLiteral("Nome")));
}

TEST_F(GridTest, CopyRecordReachesTheClipboardWithTheColumnsShown)
{
    // A caption set on the grid wins in the copied text, while Codigo, left alone, goes out under
    // its display label. The two hidden columns must not appear in it.
    grid->SetColumnCaption(QStringLiteral("Nome"), QStringLiteral("Cidade"));
    grid->FindColumn(QStringLiteral("Id"))->setVisible(false);
    grid->FindColumn(QStringLiteral("Ativo"))->setVisible(false);
    ds.setRecNo(3);
    // Starts from an empty clipboard, so a text left by an earlier copy cannot satisfy the check.
    QApplication::clipboard()->clear();
    menuItem(QStringLiteral("Copiar o registro corrente"))->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Código\t00003\r\nCidade\tSÃO PAULO"));
}

TEST_F(GridTest, CountsTheRecordsAndDisablesTheMenuOfAnEmptyGrid)
{
    // Answers the message boxes with mrOk while it lives and keeps what each one showed. It has to
    // exist before the action is triggered, so that the test does not wait for a user.
    KyMessageResponder answers{mrOk};
    menuItem(QStringLiteral("Contar registros"))->trigger();
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].text, QStringLiteral("3 registro(s)"));
    EXPECT_EQ(answers.shown()[0].type, mtInformation);

    EXPECT_TRUE(menuItem(QStringLiteral("Copiar a célula selecionada"))->isEnabled());
    // The dataset stays open with no records. The four items are still found in the menu, but
    // menuItem prepares it again and they come back disabled.
    ds.EmptyDataSet();
    for (const char* caption :
         {"Copiar a célula selecionada", "Copiar o registro corrente", "Copiar todos os registros", "Contar registros"})
        EXPECT_FALSE(menuItem(QString::fromUtf8(caption))->isEnabled()) << caption;
}

TEST_F(GridTest, AFormsOwnMenuGetsASeparatorAndTheFourItemsOnce)
{
    QMenu own;
    own.addAction(QStringLiteral("Imprimir"));
    grid->setPopupMenu(&own);
    // Two calls on the same menu: the second must recognise the separator and the items that the
    // first one added.
    grid->PrepareContextMenu();
    grid->PrepareContextMenu();
    QStringList texts;
    for (QAction* a : own.actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(texts,
              (QStringList{QStringLiteral("Imprimir"), QStringLiteral("-"),
                           QStringLiteral("Copiar a célula selecionada"), QStringLiteral("Copiar o registro corrente"),
                           QStringLiteral("Copiar todos os registros"), QStringLiteral("Contar registros")}));
}

TEST_F(GridTest, ShiftF3SearchesTheSelectedColumnIgnoringAccentsAndCase)
{
    int afterScroll = 0;
    ds.AfterScroll = [&](DataSet&) { ++afterScroll; };
    select(0, "Nome");
    gridKey(grid, Qt::Key_F3, Qt::ShiftModifier);
    // The dialog is found by its type among the grid's descendants. It does not block: the key has
    // been handled and the test goes on while the dialog is open.
    auto* dialog = grid->findChild<TFindDialog*>();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Localizar :: Nome"));

    dialog->setFindText(QStringLiteral("sao"));
    // Cleared again, so that selecting the cell and opening the dialog are left out. The search
    // runs from record 1 past record 2 to record 3, and still the handler may run only once.
    afterScroll = 0;
    dialog->findChild<QPushButton*>(QStringLiteral("btnFindNext"))->click();
    EXPECT_EQ(ds.RecNo(), 3);
    EXPECT_EQ(grid->currentIndex().row(), 2) << "the grid follows the record found";
    EXPECT_EQ(afterScroll, 1) << "the scroll handlers run once, for the record found";

    // The same text is searched again from record 3, with nothing below it; the message then comes
    // through the responder and the cursor stays.
    KyMessageResponder answers{mrOk};
    dialog->findChild<QPushButton*>(QStringLiteral("btnFindNext"))->click();
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].text, QStringLiteral("Texto não encontrado."));
    EXPECT_EQ(ds.RecNo(), 3) << "nothing further down: the record stays";
    EXPECT_FALSE(ds.ControlsDisabled());

    // Replaces the whole set of options, and without frDown the search goes up: from record 3 it
    // meets Rio de Janeiro at record 2.
    dialog->setOptions({frHideMatchCase, frHideWholeWord}); // up
    dialog->setFindText(QStringLiteral("rio"));
    dialog->findChild<QPushButton*>(QStringLiteral("btnFindNext"))->click();
    EXPECT_EQ(ds.RecNo(), 2);
}

TEST_F(GridTest, TheButtonShortCutPressesTheColumnsButton)
{
    int pressed = 0;
    grid->OnEditButtonClick = [&](TDBGrid&) { ++pressed; };
    grid->SetButtonStyle(QStringLiteral("Nome"), cbsEllipsis);
    grid->SetButtonStyle(QStringLiteral("Nada"), cbsEllipsis); // no such column: nothing happens
    // Record 1 is the start for the two key presses that follow: Alt+Down leaves RecNo at 1 where
    // the column has a button, and moves it to 2 where it has none.
    select(0, "Nome");
    gridKey(grid, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(ds.RecNo(), 1) << "the key was consumed";
    select(0, "Codigo");
    gridKey(grid, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(pressed, 1) << "a column without a button";
    EXPECT_EQ(ds.RecNo(), 2) << "the key went on to the grid";

    // The grid is on record 2, whose code 00002 is not in the list. The editor must show that
    // value as it is, without adding it to the two choices or replacing it with one of them.
    grid->SetPickList(QStringLiteral("Codigo"), {QStringLiteral("00001"), QStringLiteral("00009")});
    gridKey(grid, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(pressed, 1);
    auto* combo = grid->findChild<QComboBox*>();
    ASSERT_TRUE(combo) << "the pick list is the cell editor";
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentText(), QStringLiteral("00002"));
    EXPECT_TRUE(combo->view()->isVisible()) << "dropped down";
}

TEST_F(GridTest, TheCurrentRowFollowsTheCursorAndTheCursorTheGrid)
{
    // The position is followed both ways: first the dataset moves and the grid's row is read, then
    // the grid moves and RecNo is read. Row 2 of the grid is record 3.
    ds.setRecNo(3);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    ds.First();
    EXPECT_EQ(grid->currentIndex().row(), 0);

    select(1, "Nome");
    EXPECT_EQ(ds.RecNo(), 2);
    // visualRect gives viewport coordinates, so the click has to be sent to the viewport and not
    // to the grid, whose own area also includes the header.
    const QRect cell = grid->visualRect(grid->model()->index(2, column("Codigo")));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(ds.RecNo(), 3);
    EXPECT_EQ(grid->SelectedColumn()->FieldName(), QStringLiteral("Codigo"));

    // One record per wheel step: toward the user is the next record.
    ds.First();
    // Qt reports 120 for one notch of a usual wheel, and a negative vertical angle is a turn
    // toward the user.
    QWheelEvent toward(QPointF(10, 10), grid->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->viewport(), &toward);
    EXPECT_EQ(ds.RecNo(), 2);
    QWheelEvent away(QPointF(10, 10), grid->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->viewport(), &away);
    EXPECT_EQ(ds.RecNo(), 1);
}

TEST_F(GridTest, TypingEditsThroughTheDataSetAndLeavingTheRowPosts)
{
    // The first key replaces the cell's text and does not add to it: A and then b over Rio de
    // Janeiro leave Ab. Return puts the text in the field but leaves the dataset in edit; it is
    // the move to another row that posts.
    select(1, "Nome");
    gridKey(grid, Qt::Key_A, Qt::NoModifier, QStringLiteral("A"));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor) << "the first key opens the cell editor";
    EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
    gridKey(editor, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    gridKey(editor, Qt::Key_Return);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Nome")).AsString(), QStringLiteral("Ab"));
    gridKey(grid, Qt::Key_Up);
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(ds.RecNo(), 1);
    // Goes back to the record after the post, to read the name as it was stored and not as the
    // editor held it.
    ds.setRecNo(2);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Nome")).AsString(), QStringLiteral("Ab"));

    // Escape gives up an edit of the dataset.
    select(0, "Nome");
    gridKey(grid, Qt::Key_Z, Qt::NoModifier, QStringLiteral("Z"));
    // Return closes the editor with Z already in the field, so the Escape that follows goes to the
    // grid and has to undo the edit of the record, not just the text of an open editor.
    gridKey(QApplication::focusWidget(), Qt::Key_Return);
    gridKey(grid, Qt::Key_Escape);
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Nome")).AsString(), QStringLiteral("Curitiba"));

    // The form may forbid a cell.
    grid->OnEditQuery = [](TKyDBGrid& g, bool& canEdit) {
        canEdit = g.SelectedColumn()->FieldName() != QLatin1String("Nome");
    };
    gridKey(grid, Qt::Key_Q, Qt::NoModifier, QStringLiteral("Q"));
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
    EXPECT_FALSE(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
}

TEST(GridInADialog, EnterInACellEditorCommitsWithoutPressingTheDefaultButton)
{
    ClientDataSet ds;
    defineCities(ds);
    fill(ds, Cities);
    ds.First();
    DataSource source(&ds);
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* grid = new TKyDBGrid(&dialog);
    layout->addWidget(grid);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    // A QLineEdit lets Enter travel on to its parents, and a QDialog answers it by pressing the
    // default button. This button is there to show whether the grid stops the key on its way.
    ok->setDefault(true);
    layout->addWidget(ok);
    int cliques = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++cliques; });
    grid->setDataSource(&source);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    grid->setFocus();
    // Selects the cell by model index, since this test has its own dialog and not the fixture's
    // helpers.
    grid->setCurrentIndex(grid->model()->index(0, grid->FindColumn(QStringLiteral("Nome"))->Index()));
    gridKey(grid, Qt::Key_X, Qt::NoModifier, QStringLiteral("X"));
    ASSERT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    gridKey(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Nome")).AsString(), QStringLiteral("X"));
    EXPECT_EQ(cliques, 0);
    EXPECT_TRUE(dialog.isVisible());
    // Out of the editor, Enter opens it again; it is still the grid's.
    gridKey(grid, Qt::Key_Return);
    EXPECT_EQ(cliques, 0);
}

TEST_F(GridTest, AnUpperCaseGridUpperCasesEveryTypedKeyKeepingAccents)
{
    grid->setCharCase(ecUpperCase);
    select(1, "Nome");
    gridKey(grid, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    // The key that opened the editor is already in it as a capital A; selecting it lets the next
    // key replace it, so the result is ÉB and not AÉB.
    editor->selectAll();
    gridKey(editor, Qt::Key_Eacute, Qt::NoModifier, QString::fromUtf8("é"));
    gridKey(editor, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    EXPECT_EQ(editor->text(), QString::fromUtf8("ÉB"));
    gridKey(editor, Qt::Key_Return);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Nome")).AsString(), QString::fromUtf8("ÉB"));
}

TEST_F(GridTest, AnUntouchedNewRowOutlivesAWindowOverTheGridButNotLeavingIt)
{
    auto* edit = new QLineEdit(&window);
    window.layout()->addWidget(edit);
    grid->setFocus();
    // Leaves a new row with nothing typed in it, the one case that the grid may throw away by
    // itself when it loses the focus.
    ds.Append();
    // Activating another window takes the focus from the grid too, but the user has not gone to
    // another control of the form, so the new row has to stay.
    QWidget outra;
    outra.show();
    QApplication::setActiveWindow(&outra);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&outra));
    EXPECT_EQ(ds.State(), TDataSetState::dsInsert);

    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    grid->setFocus();
    // Now the focus moves to another control in the same window; the untouched row is given up and
    // the count is back to the three cities.
    edit->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(ds.RecordCount(), 3);
}

TEST_F(GridTest, InsertAndDeleteFromTheKeyboardFollowTheOptions)
{
    select(2, "Nome");
    // The >> operator takes an option out of the set and << puts one in; the setter receives the
    // whole set, so the change is made on a copy of the current one and the other options are
    // kept.
    grid->setExOptions(grid->ExOptions() >> dgAllowInsert);
    gridKey(grid, Qt::Key_Down);
    gridKey(grid, Qt::Key_Insert);
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(grid->model()->rowCount(), 3);

    grid->setExOptions(grid->ExOptions() << dgAllowInsert);
    gridKey(grid, Qt::Key_Down);
    EXPECT_EQ(ds.State(), TDataSetState::dsInsert) << "Down past the last row appends";
    EXPECT_EQ(grid->model()->rowCount(), 4);
    EXPECT_EQ(grid->currentIndex().row(), 3);
    // Nothing was typed in the row, so moving up cancels the insert where an edited row would have
    // been posted. The row count falls from 4 back to 3.
    gridKey(grid, Qt::Key_Up);
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse) << "an untouched new row goes away";
    EXPECT_EQ(grid->model()->rowCount(), 3);

    grid->setExOptions(grid->ExOptions() >> dgAllowDelete);
    gridKey(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(ds.RecordCount(), 3);
    // The same key did nothing while deletion was not allowed; with the option back it must ask
    // first and delete only after the answer.
    grid->setExOptions(grid->ExOptions() << dgAllowDelete);
    {
        KyMessageResponder answers{mrOk};
        gridKey(grid, Qt::Key_Delete, Qt::ControlModifier);
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown()[0].text, QStringLiteral("Delete record?"));
    }
    EXPECT_EQ(ds.RecordCount(), 2);
    EXPECT_FALSE(grid->ReadOnly()) << "the read-only state of a single key is restored";
}

TEST_F(GridTest, TheFormSeesKeysFirstAndKeepsTheOnesItTakes)
{
    QList<int> vistas;
    // The key comes by reference and setting it to 0 keeps it from the grid. It is noted before
    // that, so the list also holds the key that the form took.
    grid->OnKeyDown = [&](TDBGrid&, int& key, Qt::KeyboardModifiers shift) {
        vistas << key;
        if (key == Qt::Key_Delete && shift == Qt::ControlModifier)
            key = 0;
    };
    select(0, "Nome");
    gridKey(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(ds.RecordCount(), 3) << "a key taken by the form never reaches the grid";
    gridKey(grid, Qt::Key_Down);
    EXPECT_EQ(ds.RecNo(), 2) << "the others go on to the grid";
    EXPECT_EQ(vistas, (QList<int>{Qt::Key_Delete, Qt::Key_Down}));

    // The keys of an open cell editor are the editor's.
    gridKey(grid, Qt::Key_A, Qt::NoModifier, QStringLiteral("A"));
    ASSERT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    gridKey(QApplication::focusWidget(), Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    // The three are Delete, Down and the A that opened the editor; the b went to the editor alone.
    EXPECT_EQ(vistas.size(), 3);
    // Ends the edit begun by the typed key, so the dataset is not left open in it when the fixture
    // is taken down.
    ds.Cancel();
}

TEST_F(GridTest, AKeyTypedIntoAnEmptyGridStartsARecordOnlyWithInsertAllowed)
{
    ds.EmptyDataSet();
    grid->setExOptions(grid->ExOptions() >> dgAllowInsert);
    gridKey(grid, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(grid->model()->rowCount(), 0);

    grid->setExOptions(grid->ExOptions() << dgAllowInsert);
    // An empty grid has no row and so no cell index to make current; the column is chosen by its
    // number instead, and the new record is then edited in Nome.
    grid->setSelectedIndex(column("Nome"));
    gridKey(grid, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_EQ(ds.State(), TDataSetState::dsInsert);
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
}

TEST_F(GridTest, CheckBoxColumnsToggleClearAndPostSelections)
{
    grid->setBooleanFields({QStringLiteral("Ativo=1,0")});
    Field& ativo = ds.FieldByName(QStringLiteral("Ativo"));
    // Record 1 holds 1, so the first Space gives the false text 0 and the second gives 1 again.
    select(0, "Ativo");
    grid->edit(grid->currentIndex());
    EXPECT_FALSE(qobject_cast<QLineEdit*>(QApplication::focusWidget())) << "no cell editor on a check-box column";
    gridKey(grid, Qt::Key_Space);
    EXPECT_EQ(ativo.AsString(), QStringLiteral("0"));
    gridKey(grid, Qt::Key_Space);
    EXPECT_EQ(ativo.AsString(), QStringLiteral("1"));
    // Allowed without a call to Edit because the toggles just before have left the dataset in
    // edit. The 2 is neither of the two texts, and a toggle from there goes to the true one.
    ativo.setAsInteger(2);
    gridKey(grid, Qt::Key_Space);
    EXPECT_EQ(ativo.AsString(), QStringLiteral("1")) << "any other value becomes the true text";
    gridKey(grid, Qt::Key_Delete);
    EXPECT_TRUE(ativo.IsNull());
    EXPECT_EQ(ds.State(), TDataSetState::dsEdit) << "an ordinary column waits for the post";
    ds.Cancel();

    // The display label alone turns the same column into a selection column, and the blanks around
    // the word do not get in the way. The click then takes record 2 from 0 to 1 and posts, where
    // earlier the dataset stayed in edit.
    ativo.setDisplayLabel(QStringLiteral(" Selecionado "));
    const QRect cell = grid->visualRect(grid->model()->index(1, column("Ativo")));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse) << "a selection column is posted at once";
    EXPECT_EQ(ativo.AsString(), QStringLiteral("1"));
}

// Every kind of flag a grid shows: a true/false field with no entry, a selection column whose
// form draws its cells itself, a 1/0 flag whose text the field hides, a 1/0 flag shown as
// "Sim"/"Não", and an 'S'/'N' flag. Each cell shows the box of its stored value, never a text.
TEST(GridCheckBoxes, EveryFlagColumnShowsTheBoxOfItsValueAndTogglesItsStoredForm)
{
    ClientDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("Id"), ftInteger);
    ds.FieldDefs().Add(QStringLiteral("Ligado"), ftBoolean);
    ds.FieldDefs().Add(QStringLiteral("Selecao"), ftBoolean);
    ds.FieldDefs().Add(QStringLiteral("Oculto"), ftSmallint);
    ds.FieldDefs().Add(QStringLiteral("Convencional"), ftInteger);
    ds.FieldDefs().Add(QStringLiteral("Flag"), ftString, 1);
    ds.CreateDataSet();
    // Gives an empty text for any value, so a box chosen from the display text could not tell 1
    // from 0; it has to come from the stored value.
    ds.FieldByName(QStringLiteral("Oculto")).OnGetText = [](Field&, QString& t, bool) { t.clear(); };
    Field& convencional = ds.FieldByName(QStringLiteral("Convencional"));
    convencional.OnGetText = [](Field& f, QString& t, bool) {
        t = f.IsNull() ? QString() : f.AsInteger() == 1 ? QStringLiteral("Sim") : QStringLiteral("Não");
    };
    // Refuses anything but the two words, so a toggle that wrote 1 or 0 as text would raise an
    // error. Through the handler Sim is stored as 1 and Não as 0.
    convencional.OnSetText = [](Field& f, const QString& t) {
        if (t != QStringLiteral("Sim") && t != QStringLiteral("Não"))
            throw Exception(QStringLiteral("valor inválido"));
        f.setAsInteger(t == QStringLiteral("Sim") ? 1 : 0);
    };
    const char* flags[] = {"Ligado", "Selecao", "Oculto", "Convencional", "Flag"};
    // The values follow the order of the field definitions, and the rows follow the order On, Off
    // and Null used by the checks below.
    const std::vector<std::vector<Variant>> rows = {
        {Variant(1), Variant(true), Variant(true), Variant(1), Variant(1), Variant(QStringLiteral("S"))},
        {Variant(2), Variant(false), Variant(false), Variant(0), Variant(0), Variant(QStringLiteral("N"))},
        {Variant(3), Variant::null(), Variant::null(), Variant::null(), Variant::null(), Variant::null()},
    };
    for (const auto& r : rows) {
        ds.Append();
        for (int i = 0; i < ds.FieldCount(); ++i)
            ds.FieldAt(i).setValue(r[std::size_t(i)]);
        ds.Post();
    }
    ds.First();
    DataSource source;
    source.setDataSet(&ds);
    QWidget window;
    window.resize(1200, 200);
    auto* layout = new QHBoxLayout(&window);
    auto* grid = new TKyDBGrid(&window);
    // Ligado is left out on purpose: a boolean field gets its box without an entry. Selecao is
    // named without texts, and the other three give the texts for true and false.
    grid->setBooleanFields({QStringLiteral("Selecao"), QStringLiteral("Oculto=1,0"),
                            QStringLiteral("Convencional=Sim,Não"), QStringLiteral("Flag=S,N")});
    // The form paints the row's colours and asks for the default drawing, as selection lists do.
    grid->OnDrawColumnCell = [](TDBGrid& g, TGridCell& cell, TColumn& column, TGridDrawState state) {
        cell.brushColor = QColor(230, 240, 255);
        g.DefaultDrawColumnCell(cell, column, state);
    };
    auto* plain = new TKywwDBGrid(&window);
    layout->addWidget(grid);
    layout->addWidget(plain);
    grid->setDataSource(&source);
    plain->setDataSource(&source);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The box drawn at the cell's centre, pixel for pixel where the picture is opaque.
    const auto showsBox = [](TDBGrid* g, int row, TColumn& column, TGridCheck check) {
        const QImage image = g->viewport()->grab().toImage();
        const QImage picture = g->CheckBoxPicture(check).toImage();
        const QRect r = g->visualRect(g->model()->index(row, column.Index()));
        // The same halving as a centred drawing: a picture of 13 pixels in a cell of 40 starts 27
        // / 2 = 13 pixels from its left edge. Pixels that are not fully opaque are skipped, since
        // the cell's background shows through them.
        const int left = r.left() + (r.width() - picture.width()) / 2;
        const int top = r.top() + (r.height() - picture.height()) / 2;
        for (int x = 0; x < picture.width(); ++x)
            for (int y = 0; y < picture.height(); ++y)
                if (qAlpha(picture.pixel(x, y)) == 255 && image.pixel(left + x, top + y) != picture.pixel(x, y))
                    return false;
        return true;
    };
    // If the pictures were alike, finding one in a cell would not tell which state was drawn, so
    // this has to hold before the cells are compared.
    ASSERT_NE(grid->CheckBoxPicture(TGridCheck::On).toImage(), grid->CheckBoxPicture(TGridCheck::Off).toImage());
    ASSERT_NE(grid->CheckBoxPicture(TGridCheck::Null).toImage(), grid->CheckBoxPicture(TGridCheck::Off).toImage());
    const TGridCheck expected[] = {TGridCheck::On, TGridCheck::Off, TGridCheck::Null};
    for (const char* name : flags) {
        TColumn* column = grid->FindColumn(QString::fromLatin1(name));
        ASSERT_TRUE(column) << name;
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(grid->CellCheck(*column, row), expected[row]) << name << " row " << row;
            EXPECT_TRUE(showsBox(grid, row, *column, expected[row])) << name << " row " << row;
        }
    }
    // The other grid family shows a true/false field the same way; its other columns keep text.
    TColumn* ligado = nullptr;
    for (TColumn* c : plain->Columns())
        if (c->FieldName() == QLatin1String("Ligado"))
            ligado = c;
    ASSERT_TRUE(ligado);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(plain->CellCheck(*ligado, row), expected[row]) << "row " << row;
        EXPECT_TRUE(showsBox(plain, row, *ligado, expected[row])) << "row " << row;
    }
    EXPECT_EQ(plain->CellCheck(*plain->Columns().front(), 0), std::nullopt) << "Id is no flag";

    // A click on the unticked row ticks it in the field's own form, a second one clears it.
    const auto click = [&](const char* name) {
        // Clicks on the second row, where the flags start unticked, and takes the value before
        // posting. The post brings the dataset back to browse for the next click; a column that
        // posts at once needs none.
        TColumn* column = grid->FindColumn(QString::fromLatin1(name));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->visualRect(grid->model()->index(1, column->Index())).center());
        QApplication::processEvents();
        const Variant v = ds.FieldByName(QString::fromLatin1(name)).Value();
        if (ds.State() != TDataSetState::dsBrowse)
            ds.Post();
        return v;
    };
    struct Caso {
        const char* name;
        Variant on, off;
    };
    // The clicks build on each other: the first must reach the on value and the second must come
    // back from it. They are compared as text, so Flag can be checked with its letters beside
    // numbers and booleans.
    for (const Caso& c : {Caso{"Ligado", Variant(true), Variant(false)}, Caso{"Selecao", Variant(true), Variant(false)},
                          Caso{"Oculto", Variant(1), Variant(0)}, Caso{"Convencional", Variant(1), Variant(0)},
                          Caso{"Flag", Variant(QStringLiteral("S")), Variant(QStringLiteral("N"))}}) {
        EXPECT_EQ(click(c.name).toString(), c.on.toString()) << c.name;
        EXPECT_EQ(click(c.name).toString(), c.off.toString()) << c.name;
    }
}

TEST_F(GridTest, CellColoursByRowAndTheFormsOwnColour)
{
    grid->setExOptions(grid->ExOptions() << dgZebraColor);
    // Called for cells of any row while the cursor stays on one record, so the Id is read with
    // ViewValue for the row being drawn; the field's current value would always be that of the
    // cursor.
    grid->OnGetColor = [](TKyDBGrid& g, const Field& f, QColor& brush, QColor&) {
        if (f.FieldName() == QLatin1String("Codigo")
            && g.dataSet()->ViewValue(g.DrawnRow(), g.dataSet()->FieldByName(QStringLiteral("Id"))).toInt() == 3)
            brush = Qt::red;
    };
    // Keeps the selected cell away from the two columns that are measured, while the first row is
    // still the current one.
    select(0, "Id");
    const QImage image = grid->viewport()->grab().toImage();
    auto pixel = [&](int row, const char* name) {
        const QRect r = grid->visualRect(grid->model()->index(row, column(name)));
        // One pixel in from the left edge and halfway down, where the background is expected and
        // not the text.
        return QColor(image.pixel(r.left() + 1, r.center().y()));
    };
    EXPECT_EQ(pixel(0, "Nome"), grid->CurrentRowColor());
    // Row 1 is record 2, even, and keeps the plain colour; row 2 is record 3 and gets the zebra
    // colour, except in Codigo, where the form's red wins.
    EXPECT_EQ(pixel(1, "Nome"), grid->Color());
    EXPECT_EQ(pixel(2, "Nome"), grid->ZebraColor()) << "record 3 has an odd number";
    EXPECT_EQ(pixel(2, "Codigo"), QColor(Qt::red));
}

TEST_F(GridTest, TheFormsFontHookBoldsOnlyTheRowsItChooses)
{
    select(0, "Id");
    // Measures how heavy the text is by counting pixels darker than the middle grey. Rows 1 and 2
    // are the ones compared, since row 0 is current and has a colour of its own.
    auto tinta = [&](int row) {
        const QImage image = grid->viewport()->grab().toImage();
        const QRect r = grid->visualRect(grid->model()->index(row, column("Nome")));
        int escuros = 0;
        for (int x = r.left(); x <= r.right(); ++x)
            for (int y = r.top(); y <= r.bottom(); ++y)
                escuros += qGray(image.pixel(x, y)) < 128;
        return escuros;
    };
    // Counted before the hook is set, as the measure for the same rows drawn again with it: the
    // chosen row must have more dark pixels and the other exactly as many.
    const int normal1 = tinta(1), normal2 = tinta(2);
    ASSERT_GT(normal1, 0);
    grid->OnGetFont = [](TKyDBGrid& g, const Field&, QFont& font) {
        if (g.dataSet()->ViewValue(g.DrawnRow(), g.dataSet()->FieldByName(QStringLiteral("Id"))).toInt() == 2)
            font.setBold(true);
    };
    grid->viewport()->update();
    EXPECT_GT(tinta(1), normal1) << "the chosen row is drawn in bold";
    EXPECT_EQ(tinta(2), normal2) << "the others keep the grid's font";
}

TEST_F(GridTest, WithoutDefaultDrawingOnlyTheFormsHandlerPaintsTheCell)
{
    int pintadas = 0;
    grid->OnDrawColumnCell = [&](TDBGrid&, TGridCell& cell, TColumn&, TGridDrawState) {
        ++pintadas;
        cell.painter->fillRect(cell.rect, Qt::blue);
    };
    grid->setDefaultDrawing(false);
    select(0, "Nome");
    // The cell examined is the current one of a focused grid, which is where a focus frame would
    // be drawn; one pixel that is not blue is enough to fail.
    grid->setFocus();
    const QImage image = grid->viewport()->grab().toImage();
    EXPECT_GT(pintadas, 0);
    const QRect r = grid->visualRect(grid->model()->index(0, column("Nome")));
    int outras = 0;
    for (int x = r.left(); x <= r.right(); ++x)
        for (int y = r.top(); y <= r.bottom(); ++y)
            outras += QColor(image.pixel(x, y)) != QColor(Qt::blue);
    EXPECT_EQ(outras, 0) << "no text and no focus frame over the handler's drawing";
}

TEST_F(GridTest, ColumnEnterAndFocusEventsReachTheForm)
{
    QStringList eventos;
    grid->OnColEnter = [&](TDBGrid& g) { eventos << QStringLiteral("col %1").arg(g.SelectedIndex()); };
    grid->OnEnter = [&](TDBGrid&) { eventos << QStringLiteral("enter"); };
    grid->OnExit = [&](TDBGrid&) { eventos << QStringLiteral("exit"); };
    select(0, "Id");
    // Forgets the entry into Id, so the list starts from a known column. Three moves follow, but
    // the second only changes the row, and two events are expected.
    eventos.clear();
    select(0, "Nome");
    select(1, "Nome");
    grid->setSelectedIndex(column("Codigo"));
    EXPECT_EQ(eventos, (QStringList{QStringLiteral("col %1").arg(column("Nome")),
                                    QStringLiteral("col %1").arg(column("Codigo"))}))
        << "a change of row alone enters no column";

    auto* outro = new QLineEdit(&window);
    window.layout()->addWidget(outro);
    outro->show();
    outro->setFocus(Qt::TabFocusReason);
    grid->setFocus(Qt::TabFocusReason);
    // The focus has gone out of the grid and back once by now, so the round that is recorded
    // starts with the grid focused and gives one exit and one enter.
    eventos.clear();
    outro->setFocus(Qt::TabFocusReason);
    grid->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(eventos, (QStringList{QStringLiteral("exit"), QStringLiteral("enter")}));
}

TEST_F(GridTest, AutoColWidthsFillTheClientWidth)
{
    grid->setExOptions(grid->ExOptions() << dgAutoColWidths);
    grid->setAutoColWidths({QStringLiteral("Nome")});
    auto total = [&] {
        int sum = 0;
        for (TColumn* c : grid->Columns())
            sum += c->Width();
        return sum;
    };
    // Taken with the stretching already on, so the comparison after the resize shows that the
    // added width went to Nome.
    const int idWidth = grid->FindColumn(QStringLiteral("Id"))->Width();
    EXPECT_EQ(total(), grid->viewport()->width());
    window.resize(640, 240);
    // Lets the layout pass the new window size on to the grid before the widths are added up
    // again.
    QApplication::processEvents();
    EXPECT_EQ(total(), grid->viewport()->width());
    EXPECT_EQ(grid->FindColumn(QStringLiteral("Id"))->Width(), idWidth) << "only the named column stretches";
}

TEST_F(GridTest, OnHintNamesTheFieldUnderTheMouse)
{
    QStringList names;
    grid->OnHint = [&](TKyDBGrid&, const QString& name) { names << name; };
    const QRect cell = grid->visualRect(grid->model()->index(0, column("Nome")));
    QTest::mouseMove(grid->viewport(), cell.center());
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.last(), QStringLiteral("Nome"));
    EXPECT_EQ(grid->Hint(), QStringLiteral("Pressione SHIFT+F3 para localizar"));
}

TEST(GridLargeDataSet, OnlyVisibleRowsAndASampleAreRead)
{
    ClientDataSet ds;
    defineCities(ds);
    // Fills the rows with the controls disabled, as a grid would otherwise be told of each of the
    // 10,000 appends.
    ds.DisableControls();
    for (int i = 1; i <= 10000; ++i) {
        ds.Append();
        ds.FieldByName(QStringLiteral("Id")).setAsInteger(i);
        ds.FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("Cidade %1").arg(i));
        ds.Post();
    }
    ds.EnableControls();
    ds.First();
    std::set<int> rowsRead;
    // Notes the record being read each time a name is turned into text; being a set, it counts a
    // row once however often it is painted. It is set before the grid gets its source, so the rows
    // read to measure the column widths are counted too.
    ds.FieldByName(QStringLiteral("Nome")).OnGetText = [&](Field& f, QString& text, bool) {
        rowsRead.insert(f.dataSet()->RecNo());
        text = f.AsString();
    };
    DataSource source(&ds);
    TKyDBGrid grid;
    grid.resize(400, 300);
    grid.setDataSource(&source);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.scrollToBottom();
    // repaint draws at once, where update would wait for the event loop, so the last rows have
    // been read by the time of the checks.
    grid.viewport()->repaint();
    EXPECT_LT(rowsRead.size(), 200u) << "width sample and the visible rows, never all 10,000";
    EXPECT_TRUE(rowsRead.count(10000)) << "the last row was shown";
}

TEST(GridRows, TheGridKeepsItsPlaceThroughAnInsertAPostACancelAndADelete)
{
    ClientDataSet ds;
    defineCities(ds);
    {
        // Holds the dataset's controls disabled until the end of the block, before any grid is
        // attached.
        DisabledControls quiet(ds);
        for (int i = 1; i <= 200; ++i)
            fill(ds, {{i, "00000", "", Variant(1)}});
        // A second pass names the rows by their record number, so that row index 120 holds Cidade
        // 121 and a row that has shifted is known by its name.
        for (ds.First(); !ds.Eof(); ds.Next()) {
            ds.Edit();
            ds.FieldByName("Nome").setAsString(QStringLiteral("Cidade %1").arg(ds.RecNo()));
            ds.Post();
        }
    }
    DataSource source(&ds);
    TKyDBGrid grid;
    grid.resize(400, 300);
    grid.setDataSource(&source);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    ds.setRecNo(121);
    QApplication::processEvents();
    const int scroll = grid.verticalScrollBar()->value();
    ASSERT_GT(scroll, 0);
    // A model reset makes a view drop its current cell and its place, so the steps must reach the
    // grid as single row changes; the count is checked at the end.
    QSignalSpy resets(grid.model(), &QAbstractItemModel::modelReset);
    const int nome = grid.FindColumn(QStringLiteral("Nome"))->Index();

    // The steps run in order, each on what the one before left. Insert puts an empty row at index
    // 120 and pushes Cidade 121 down, the post names it Nova, an insert that is cancelled changes
    // nothing, and deleting Nova brings Cidade 121 back to index 120. The cursor's row and the
    // scroll position must be the same after each.
    struct Step {
        const char* what;
        std::function<void()> run;
        QString shown; // the name on the grid's current row, which is the cursor's
    };
    // clang-format off
    const Step steps[] = {
        {"a new row at the cursor", [&] { ds.Insert(); }, QString()},
        {"posted", [&] { ds.FieldByName("Id").setAsInteger(999); ds.FieldByName("Nome").setAsString(QStringLiteral("Nova")); ds.Post(); },
         QStringLiteral("Nova")},
        {"another one given up", [&] { ds.Insert(); ds.Cancel(); }, QStringLiteral("Nova")},
        {"the record deleted: the next one takes its row", [&] { ds.Delete(); }, QStringLiteral("Cidade 121")},
    };
    // clang-format on
    for (const Step& step : steps) {
        step.run();
        QApplication::processEvents();
        EXPECT_EQ(grid.currentIndex().row(), 120) << step.what;
        EXPECT_EQ(ds.ViewCurrentRow(), 120) << step.what;
        EXPECT_EQ(ds.FieldByName("Nome").AsString(), step.shown) << step.what;
        EXPECT_EQ(grid.model()->index(120, nome).data().toString(), step.shown) << step.what;
        EXPECT_EQ(grid.verticalScrollBar()->value(), scroll) << step.what;
    }
    EXPECT_EQ(resets.count(), 0);
}

TEST(GridModel, PassesTheItemModelTesterThroughEditsAndReloads)
{
    ClientDataSet ds;
    defineCities(ds);
    fill(ds, Cities);
    DataSource source(&ds);
    TKyDBGrid grid;
    grid.setDataSource(&source);
    QStringList problems;
    // Qt takes a plain function as message handler, so the lambda cannot capture the list; the
    // static pointer is how it reaches it.
    static QStringList* sink = nullptr;
    sink = &problems;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
            // In Warning mode the tester reports a broken rule as a warning in the log and does
            // not stop the program, so warnings and worse are collected and the quieter messages
            // dropped.
            if (type != QtDebugMsg && type != QtInfoMsg && sink)
                *sink << msg;
        });
    {
        QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::Warning);
        ds.Last();
        ds.Append();
        ds.FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("Natal"));
        ds.Post();
        ds.First();
        ds.Insert();
        ds.Cancel();
        // Column 2 is Nome, after Id and Codigo. Writing through the model opens an edit in the
        // dataset, which the next line posts.
        grid.model()->setData(grid.model()->index(1, 2), QStringLiteral("Recife"));
        ds.Post();
        ds.setRecNo(2);
        ds.Delete();
        ds.FieldByName(QStringLiteral("Ativo")).setVisible(false);
        grid.dataSetModel()->refreshColumns();
        // Closing and creating the dataset again while the tester is attached checks that the
        // model announces losing its rows and getting new ones.
        ds.Close();
        EXPECT_EQ(grid.model()->rowCount(), 0);
        ds.CreateDataSet();
        fill(ds, Cities);
        EXPECT_EQ(grid.model()->rowCount(), ds.RecordCount());
        EXPECT_EQ(grid.ColumnCount(), grid.model()->columnCount());
    }
    // The former handler goes back before the pointer is cleared and before the local list it
    // points to ends; the tester is already gone with its block.
    qInstallMessageHandler(previous);
    sink = nullptr;
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

TEST(WwGrid, TheVerticalScrollBarShowsWhenTheRecordsDoNotFitAt21PixelsEach)
{
    ClientDataSet ds;
    defineCities(ds);
    fill(ds, Cities);
    DataSource source(&ds);
    TKywwDBGrid grid;
    EXPECT_EQ(grid.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The height sets the limit: three records take 63 pixels, five take 105 and need the bar.
    grid.resize(300, 100);
    grid.setDataSource(&source);
    grid.show();
    EXPECT_EQ(grid.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff) << "3 x 21 fits in 100";
    fill(ds, {{4, "00004", "Natal", Variant(1)}, {5, "00005", "Recife", Variant(1)}});
    EXPECT_EQ(grid.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn) << "5 x 21 does not";
    // Four records take 84 pixels, so one deletion is enough for the bar to go away again.
    ds.setRecNo(1);
    ds.Delete();
    EXPECT_EQ(grid.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(GridTest, TheLanguageFileGivesTheTextsItNamesThatTheGridHas)
{
    grid->setExOptions(grid->ExOptions() << dgAllowDelete);
    // Both the permission to delete and the confirmation are set here, because the text under test
    // is seen only when the grid asks before deleting.
    grid->setOptions(grid->Options() << dgConfirmDelete);
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QString::fromLatin1(KyGridTextsFileName));
    EXPECT_EQ(KyReadGridTexts(arquivo), std::nullopt) << "a missing file changes nothing";
    {
        // The workstations' 8-bit code page; the first language counts, the second not.
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Written as raw bytes: e7 and e3 are ç and ã in that code page, where UTF-8 would need
        // two bytes each. A hex escape takes in as many hex digits as follow it, which is harmless
        // here because the next letter is o. One value is in quotes, which are not part of the
        // text, and the others are bare.
        f.write("[1046]\r\nscxGridDeletingConfirmationCaption=\"Confirma\xe7\xe3o\"\r\n"
                "scxGridDeletingFocusedConfirmationText=Excluir registro?\r\nscxGridNoDataInfoText=<Sem dados>\r\n"
                "[1033]\r\nscxGridDeletingFocusedConfirmationText=Delete?\r\n");
    }
    const auto textos = KyReadGridTexts(arquivo);
    ASSERT_TRUE(textos.has_value());
    EXPECT_EQ(textos->value(QStringLiteral("scxGridDeletingConfirmationCaption")), QStringLiteral("Confirmação"));
    KyApplyGridTexts(*grid, *textos);
    select(0, "Nome");
    {
        // The answer is a refusal, so the question can be checked without losing a record, and the
        // count is still 3 afterwards.
        KyMessageResponder answers{mrCancel};
        gridKey(grid, Qt::Key_Delete, Qt::ControlModifier);
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown()[0].text, QStringLiteral("Excluir registro?"));
        EXPECT_EQ(answers.shown()[0].caption, QStringLiteral("Confirmação"));
    }
    EXPECT_EQ(ds.RecordCount(), 3);
}
