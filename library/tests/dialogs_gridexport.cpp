/*
 * Drives the export of a grid from the save dialog to the written file and the closing message.
 * The fixture fills a three-row dataset, binds it to a visible grid and gives each test a
 * temporary directory of its own. An answer to a modal dialog is armed before the export starts,
 * because the export call does not return while the dialog is open. Message boxes go to a
 * KyMessageResponder, whose record is checked along with the files and the wait or progress
 * window.
 */
#include "KyGridExport.h"

#include "ClientDataSet.h"
#include "Exception.h"
#include "KyDBGrid.h"
#include "KyGuiTest.h"
#include "KyMessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened also gives an empty array, so compare with contents that are not
// empty.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The visible window of the program with that object name (the wait and progress windows).
QWidget* shownWindow(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->objectName() == QLatin1String(name))
            return w;
    }
    return nullptr;
}

// Answers the save dialog with `file` (as typed: the default extension is added when it has none),
// or cancels it; records what the dialog offered.
struct SaveDialogAnswer {
    QString title, suffix;
    QStringList filters;
    QString selectedFilter;
    // Stays false when no file dialog came up, which tells a skipped dialog from an answered one.
    bool seen = false;

    // Only arms the answer, so call it before the export. The handler keeps a pointer to this
    // object, which must outlive the dialog; the file name is copied.
    void answer(const QString& file)
    {
        whenModal([this, file](QWidget* w) {
            auto* chooser = qobject_cast<QFileDialog*>(w);
            EXPECT_NE(chooser, nullptr);
            // The expectation above records a failure but goes on, so the pointer still needs its
            // own test.
            if (chooser) {
                seen = true;
                title = chooser->windowTitle();
                suffix = chooser->defaultSuffix();
                filters = chooser->nameFilters();
                selectedFilter = chooser->selectedNameFilter();
                // An empty name stands for the user cancelling.
                if (file.isEmpty()) {
                    chooser->reject();
                } else {
                    chooser->selectFile(file);
                    // Called by name through the meta-object because accept() is protected in
                    // QFileDialog.
                    QMetaObject::invokeMethod(chooser, "accept");
                }
            }
            // Reached for a dialog of another kind too, so that an unexpected one does not leave
            // the export waiting.
            if (auto* d = qobject_cast<QDialog*>(w))
                closeIfOpen(*d);
        });
    }
};

class GridExportFlowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running without a directory.
        ASSERT_TRUE(dir.isValid());
        ds.FieldDefs().Add(QStringLiteral("Id"), ftInteger);
        ds.FieldDefs().Add(QStringLiteral("Nome"), ftString, 30);
        ds.FieldDefs().Add(QStringLiteral("Valor"), ftBCD);
        ds.CreateDataSet();
        // The text export writes display texts, so this format decides the expected values: 1000.5
        // comes out as 1.000,50.
        ds.FieldByName(QStringLiteral("Valor")).setDisplayFormat(QStringLiteral("#,##0.00"));
        for (int i = 1; i <= 3; ++i) {
            ds.Append();
            ds.FieldByName(QStringLiteral("Id")).setAsInteger(i);
            ds.FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("Agência %1").arg(i));
            ds.FieldByName(QStringLiteral("Valor")).setAsCurrency(Currency::fromDouble(i * 1000.5));
            ds.Post();
        }
        ds.First();
        source.setDataSet(&ds);
        grid.setDataSource(&source);
        grid.resize(400, 200);
        grid.show();
        QApplication::processEvents();
    }
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    // Hidden files are listed as well, so a temporary file left by an export would make the
    // comparison fail.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot); }

    QTemporaryDir dir;
    // Members are destroyed in reverse order: the grid goes first, then the source it reads, then
    // the dataset behind both. Keep this order.
    ClientDataSet ds;
    DataSource source;
    TKyDBGrid grid;
};

// A grid of many cells made up as they are read, which can act while a given row is read.
class ManyRows : public QAbstractTableModel {
public:
    // With two columns this makes KyLongExportCells cells (one fewer if that number is odd),
    // enough for the export to count as long. It must also stay above 1000 for the callback in
    // data() to fire.
    static constexpr int Rows = KyLongExportCells / 2;
    // A table has no children below its cells, so a valid parent has no rows.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : Rows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        // Tied to column 0 so that reading the second cell of the row does not fire it again. By
        // this row the export is well under way and its window should be up.
        if (index.row() == 1000 && index.column() == 0 && atRow1000)
            atRow1000();
        return index.column() == 0 ? QVariant(index.row()) : QVariant(QStringLiteral("linha %1").arg(index.row()));
    }
    std::function<void()> atRow1000;
};

} // namespace

TEST(GridExportFilters, TheScreensFiltersAsNameFilters)
{
    EXPECT_EQ(KyDialogNameFilters(KyExportFilterXls()),
              QStringList({QStringLiteral("Excel (*.xls)"), QStringLiteral("XML (*.xml)"),
                           QStringLiteral("Arquivo Texto (*.txt)"), QStringLiteral("Página Web (*.html)")}));
    // Just the first two entries are compared here; the rest of this list is not checked.
    EXPECT_EQ(KyDialogNameFilters(KyExportFilterXlsx2007()).mid(0, 2),
              QStringList({QStringLiteral("Excel - 2007 (*.xlsx)"), QStringLiteral("Excel - 2003 (*.xls)")}));
    EXPECT_EQ(KyDialogNameFilters(KyExportFilterXlsx()).size(), 5);
    EXPECT_EQ(KyDialogNameFilters(QStringLiteral("Planilhas|*.xls;*.xlsx|Todos (*.*)|*.*")),
              QStringList({QStringLiteral("Planilhas (*.xls *.xlsx)"), QStringLiteral("Todos (*.*)")}));
}

TEST_F(GridExportFlowTest, TheSaveDialogAddsTheDefaultExtensionAndTheGridIsWrittenAsShown)
{
    ASSERT_GE(grid.Columns().size(), 2u);
    // The columns start as Id, Nome, Valor. Retitling the second, hiding the first and moving the
    // third forward leaves "Valor" and "Agência", the header expected in the text file.
    grid.Columns()[1]->setTitleCaption(QStringLiteral("Agência"));
    grid.Columns()[0]->setVisible(false);
    grid.horizontalHeader()->moveSection(2, 1); // Valor before Nome
    KyMessageResponder boxes([](KyMessage&) { return mrOk; });
    SaveDialogAnswer dialog;
    // Typed without an extension, so the suffix xls gives the resultado.xls expected below.
    dialog.answer(path("resultado"));
    EXPECT_TRUE(KyExportarGrade(grid, {}));
    EXPECT_TRUE(dialog.seen);
    EXPECT_EQ(dialog.title, QStringLiteral("Exportar dados"));
    EXPECT_EQ(dialog.suffix, QStringLiteral("xls"));
    EXPECT_EQ(dialog.filters, KyDialogNameFilters(KyExportFilterXls()));
    EXPECT_EQ(dialog.selectedFilter, QStringLiteral("Excel (*.xls)"));
    EXPECT_EQ(files(), QStringList({QStringLiteral("resultado.xls")}));
    EXPECT_TRUE(boxes.shown().isEmpty()) << "the plain export says nothing";

    // The same columns as text: order and titles of the grid, display texts.
    ASSERT_TRUE(KyExportarArquivo(KyGridExportSource(grid), path("resultado.txt"), false));
    // Compared as bytes, which also fixes the tabs, the CRLF after the last row and the UTF-8
    // encoding.
    EXPECT_EQ(readAll(path("resultado.txt")), QByteArray("Valor\tAgência\r\n"
                                                         "1.000,50\tAgência 1\r\n"
                                                         "2.001,00\tAgência 2\r\n"
                                                         "3.001,50\tAgência 3\r\n"));
}

TEST_F(GridExportFlowTest, AwaitedExportShowsTheFileAndEndsWithTheCompletionMessage)
{
    const QString file = path("passagens.xlsx");
    QString waitText;
    // Starts as true so that the check below fails if the message never comes.
    bool waitShownAtMessage = true;
    GridExportSource s = KyGridExportSource(grid);
    // Replaces the cell reader to look at the wait window in the middle of the export, then hands
    // back the field's cell for that row and column.
    s.cell = [&](int row, int column) {
        if (QWidget* wait = shownWindow("KyWaitDlg"))
            waitText = wait->findChild<QLabel*>(QStringLiteral("Label"))->text();
        return GridExportFieldCell(*grid.dataSetModel()->fieldAt(column), row);
    };
    KyMessageResponder boxes([&](KyMessage&) {
        waitShownAtMessage = shownWindow("KyWaitDlg") != nullptr;
        return mrOk;
    });
    SaveDialogAnswer dialog;
    // The dialog completes this to passagens.xlsx, the path held in file.
    dialog.answer(QStringLiteral("%1/passagens").arg(dir.path()));
    TKyExportOptions options;
    options.Filter = KyExportFilterXlsx();
    options.DefaultExt = QStringLiteral("xlsx");
    options.Aguardar = true;
    EXPECT_TRUE(KyExportarGrade(s, options, &grid));
    EXPECT_EQ(dialog.selectedFilter, QStringLiteral("Excel XLSX (*.xlsx)"));
    EXPECT_EQ(waitText, QStringLiteral("Aguarde enquanto o sistema processa o arquivo...\n") + file);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].type, mtInformation);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Operação concluída com sucesso."));
    EXPECT_FALSE(waitShownAtMessage) << "the wait window closes before the message";
    EXPECT_TRUE(QFileInfo::exists(file));
}

TEST_F(GridExportFlowTest, ACancelledDialogSaysNothingAndAnExtensionOfNoFormatIsRefused)
{
    KyMessageResponder boxes([](KyMessage&) { return mrOk; });
    TKyExportOptions awaited;
    awaited.Aguardar = true;
    SaveDialogAnswer cancelled;
    cancelled.answer({});
    EXPECT_FALSE(KyExportarGrade(grid, awaited));
    EXPECT_TRUE(cancelled.seen);
    EXPECT_TRUE(boxes.shown().isEmpty());
    // Refused in a warning, never the completion message: no file was written.
    for (const bool aguardar : {true, false}) {
        SaveDialogAnswer other;
        other.answer(path("resultado.csv"));
        awaited.Aguardar = aguardar;
        // The responder lives through both rounds, so the new box is counted from here: 0 to 1,
        // then 1 to 2.
        const qsizetype antes = boxes.shown().size();
        EXPECT_FALSE(KyExportarGrade(grid, awaited));
        EXPECT_TRUE(other.seen);
        EXPECT_EQ(files(), QStringList());
        ASSERT_EQ(boxes.shown().size(), antes + 1) << aguardar;
        EXPECT_EQ(boxes.shown().last().type, mtWarning);
        EXPECT_EQ(boxes.shown().last().text,
                  QStringLiteral("O arquivo \"resultado.csv\" não foi gravado: escolha um dos tipos oferecidos "
                                 "(.xlsx, .xls, .xml, .txt ou .html)."));
    }
}

TEST_F(GridExportFlowTest, AFailureRaisesItsMessageWithoutTheCompletionMessage)
{
    KyMessageResponder boxes([](KyMessage&) { return mrOk; });
    const QString file = QStringLiteral("/sys/resultado.txt"); // refused even to the superuser
    try {
        // Waiting is on, so a wait window may be open when the write fails. The last check of the
        // test makes sure the exception did not leave it behind.
        KyExportarArquivo(KyGridExportSource(grid), file, true);
        ADD_FAILURE() << "no failure";
    } catch (const EInOutError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível gravar o arquivo \"") + file))
            << e.message().toStdString();
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(shownWindow("KyWaitDlg"), nullptr);
}

TEST_F(GridExportFlowTest, ALongExportCanBeCancelledAndKeepsTheFormerFile)
{
    // Plain exports show the progress window only when long; awaited ones add Cancel to the wait.
    for (const auto& [aguardar, window] : {std::pair{false, "KyProgressDlg"}, std::pair{true, "KyWaitDlg"}}) {
        const QString file = path("longa.txt");
        {
            // The block closes the file before the export starts, so the old contents are on disk
            // and can be compared after the cancellation.
            QFile old(file);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("anterior");
        }
        ManyRows rows;
        bool clicked = false;
        // The window name is copied in by an initialiser because C++17 does not let a lambda
        // capture a structured binding directly.
        rows.atRow1000 = [&, window = window] {
            QWidget* w = shownWindow(window);
            // An ASSERT here leaves just the callback, not the test. The clicked flag, set last,
            // shows that the whole callback ran.
            ASSERT_NE(w, nullptr) << window;
            auto* cancel = w->findChild<QPushButton*>(QStringLiteral("BtnCancel"));
            ASSERT_NE(cancel, nullptr);
            EXPECT_TRUE(cancel->isVisible());
            cancel->click();
            clicked = true;
        };
        KyMessageResponder boxes({mrYes}); // "Deseja cancelar esta operação?"
        // Cancelling ends in EAbort, and the question is the sole box recorded: no error message
        // follows.
        EXPECT_THROW(KyExportarArquivo({&rows, {}, {}}, file, aguardar), EAbort) << window;
        EXPECT_TRUE(clicked);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Deseja cancelar esta operação?"));
        EXPECT_EQ(readAll(file), QByteArray("anterior"));
        // The listing proves that no partly written file stays next to the old one.
        EXPECT_EQ(files(), QStringList({QStringLiteral("longa.txt")}));
        EXPECT_EQ(shownWindow(window), nullptr);
    }
}
