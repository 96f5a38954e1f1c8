// The commands a result grid attaches in one call: the menu in its order, the copies and the count
// over an open list (an empty one included), and the export with the footer's line.

#include "KyGridComandos.h"

#include "ClientDataSet.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyGridGrupos.h"
#include "KyGuiTest.h"
#include "KyMessageBox.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Each test starts with three records, the cursor on the first, and a grid whose copies show only
// Agencia and Valor. SetUp attaches the commands, and the tests reach them through the grid's own
// menu or by calling comandos directly.
class GridCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ds.FieldDefs().Add(QStringLiteral("Id"), ftInteger);
        ds.FieldDefs().Add(QStringLiteral("Agencia"), ftString, 30);
        ds.FieldDefs().Add(QStringLiteral("Valor"), ftBCD);
        ds.CreateDataSet();
        // Only the title gets the accent. Lookups go on using the field name "Agencia", while
        // copies and exports print "Agência".
        ds.FieldByName(QStringLiteral("Agencia")).setDisplayLabel(QStringLiteral("Agência"));
        // The pattern is written with comma and point in their fixed roles, but the output uses
        // Brazilian separators: 1234.56 becomes 1.234,56 and 0.5 becomes 0,50.
        ds.FieldByName(QStringLiteral("Valor")).setDisplayFormat(QStringLiteral("#,##0.00"));
        for (const auto& [id, nome, valor] :
             {std::tuple{1, "Centro", "1234.56"}, {2, "Rodoviária", "0.5"}, {3, "Aeroporto", "-10"}}) {
            ds.Append();
            ds.FieldByName(QStringLiteral("Id")).setAsInteger(id);
            ds.FieldByName(QStringLiteral("Agencia")).setAsString(QString::fromUtf8(nome));
            ds.FieldByName(QStringLiteral("Valor")).setAsCurrency(*Currency::parse(std::string_view(valor)));
            ds.Post();
        }
        ds.First();
        source.setDataSet(&ds);
        auto* layout = new QVBoxLayout(&window);
        grid = new TKyDBGrid(&window);
        grid->setObjectName(QStringLiteral("cxGridDados"));
        grid->setDataSource(&source);
        footer = new TKyDBGridFooter(grid, &window);
        layout->addWidget(grid);
        layout->addWidget(footer);
        // Id stays in the dataset but must not turn up in a copy or an export, so the expected
        // texts start at Agencia.
        grid->FindColumn(QStringLiteral("Id"))->setVisible(false);
        // The footer is handed over here, so it has to exist before this call; the export takes
        // its last line from it.
        comandos = KyComandosGrade(*grid, "popDados", footer);
        window.resize(480, 240);
        window.show();
        QApplication::processEvents();
    }
    // Asks the grid for its menu on every call, so a test sees captions and enabled states as
    // prepared at that moment. Gives nullptr when no caption matches.
    QAction* item(const char* caption)
    {
        for (QAction* a : grid->PrepareContextMenu()->actions())
            if (a->text() == QString::fromUtf8(caption))
                return a;
        return nullptr;
    }
    // Writes a separator as "-", so that one list comparison covers both the order of the items
    // and the place of the separator.
    QStringList captions()
    {
        QStringList out;
        for (QAction* a : grid->PrepareContextMenu()->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }

    // Members are destroyed in reverse order: the window goes first, taking the grid and footer
    // with it, while the source and dataset they read are still alive.
    ClientDataSet ds;
    DataSource source;
    QWidget window;
    TKyDBGrid* grid = nullptr;
    TKyDBGridFooter* footer = nullptr;
    TKyGridComandos* comandos = nullptr;
};

// Reads without text translation, so CR LF pairs arrive as written. A file that cannot be opened
// gives an empty array and shows up as a mismatch in the caller's comparison.
QByteArray lerArquivoComandos(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(GridCommandsTest, TheMenuHasTheCommandsInOrderThenTheScreensOwnItems)
{
    // A screen adds its own items straight to this menu, after the command set has filled it,
    // which is why "Detalhes" comes last below.
    comandos->Menu()->addAction(QStringLiteral("Detalhes"));
    EXPECT_EQ(comandos->Menu()->objectName(), QStringLiteral("popDados"));
    EXPECT_EQ(grid->PrepareContextMenu(), comandos->Menu()) << "the grid brings up the command set's menu";
    EXPECT_EQ(captions(),
              (QStringList{QStringLiteral("Copiar a célula selecionada"), QStringLiteral("Copiar o registro corrente"),
                           QStringLiteral("Copiar todos os registros"), QStringLiteral("Contar registros"),
                           QStringLiteral("-"), QStringLiteral("Exportar"), QStringLiteral("Detalhes")}));
    // The language file's captions, by keys of our own.
    comandos->AplicarTextos({{QStringLiteral("KyGradeContarRegistros"), QStringLiteral("Contar linhas")},
                             {QStringLiteral("KyGradeExportar"), QStringLiteral("Exportar arquivo")}});
    EXPECT_NE(item("Contar linhas"), nullptr);
    EXPECT_NE(item("Exportar arquivo"), nullptr);
    EXPECT_NE(item("Copiar todos os registros"), nullptr) << "a key the file lacks keeps its text";
    EXPECT_EQ(comandos->Options().Filter, KyExportFilterXlsx2007());
    EXPECT_EQ(comandos->Options().DefaultExt, QStringLiteral("xls"));
}

TEST_F(GridCommandsTest, CopiesAreTheShownTextsWithTabsAndCrLfAndNoFinalBreak)
{
    ds.setRecNo(1);
    // Emptied first, so the text found afterwards can only come from the command just triggered.
    QApplication::clipboard()->clear();
    item("Copiar o registro corrente")->trigger();
    // A single record is copied downwards, one "title, tab, value" line per visible field. All
    // records are copied as a table with one line of titles.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Agência\tCentro\r\nValor\t1.234,56"));
    // Record 2 is neither the first nor the last of the three, so a copy that left the cursor at
    // either end would be noticed.
    ds.setRecNo(2);
    item("Copiar todos os registros")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("Agência\tValor\r\nCentro\t1.234,56\r\nRodoviária\t0,50\r\nAeroporto\t-10,00"));
    EXPECT_EQ(ds.RecNo(), 2) << "copy all returns to the record it was on";
}

TEST_F(GridCommandsTest, AnEmptyOpenListCopiesItsTitlesAndCountsZeroAClosedOneDoesNothing)
{
    // Removes the records but leaves the dataset open. That is the difference the enabled states
    // depend on here.
    ds.EmptyDataSet();
    for (const char* caption : {"Copiar o registro corrente", "Copiar todos os registros", "Contar registros"})
        EXPECT_TRUE(item(caption)->isEnabled()) << caption;
    EXPECT_FALSE(item("Copiar a célula selecionada")->isEnabled()) << "no cell to copy";
    item("Copiar todos os registros")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Agência\tValor"));
    {
        // Answers the message box with OK and keeps what was shown. The inner block ends its life
        // before the second responder below is made, so each one sees only its own boxes.
        KyMessageResponder answers{mrOk};
        comandos->Count();
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown()[0].text, QStringLiteral("0 registro(s)"));
        EXPECT_EQ(answers.shown()[0].type, mtInformation);
    }
    // Once closed, there is no count to give: Count() returns without a message, unlike the zero
    // reported for an open, empty list.
    ds.Close();
    KyMessageResponder answers{mrOk};
    comandos->Count();
    EXPECT_TRUE(answers.shown().isEmpty());
    for (const char* caption : {"Copiar o registro corrente", "Copiar todos os registros", "Contar registros"})
        EXPECT_FALSE(item(caption)->isEnabled()) << caption;
}

TEST_F(GridCommandsTest, TheExportWritesTheFooterLineAsShownAndAnUnknownExtensionNothing)
{
    QTemporaryDir dir;
    footer->SetText(QStringLiteral("Agencia"), QStringLiteral("Total Geral:"));
    footer->SetSum(QStringLiteral("Valor"), QStringLiteral("#,##0.00"));
    // The upper-case extension checks that the format is chosen whatever the case of the letters.
    const QString txt = dir.filePath(QStringLiteral("dados.TXT"));
    ASSERT_TRUE(comandos->ExportTo(txt));
    // The footer gives 1234.56 + 0.50 - 10.00 = 1225.06. Unlike the clipboard text, the file ends
    // its last line with CR LF too, and it starts with the titles, with no byte order mark.
    EXPECT_EQ(lerArquivoComandos(txt), QByteArray("Agência\tValor\r\n"
                                                  "Centro\t1.234,56\r\n"
                                                  "Rodoviária\t0,50\r\n"
                                                  "Aeroporto\t-10,00\r\n"
                                                  "Total Geral:\t1.225,06\r\n"));
    // The spreadsheet gets the footer's sum as a number.
    const GridExportSource s = comandos->ExportSource();
    // Three records and the footer; the line of titles is not counted.
    ASSERT_EQ(s.rowCount, 4);
    // Rows count from zero, so row 3 is the footer, right after records 0 to 2. The column is the
    // grid's own index.
    const GridExportCell sum = s.extra(3, grid->FindColumn(QStringLiteral("Valor"))->Index());
    EXPECT_EQ(sum.kind, GridExportCell::Number);
    // The plain decimal with a point, not the shown "1.225,06", so the cell does not depend on
    // display separators.
    EXPECT_EQ(sum.decimal, QByteArray("1225.06"));
    EXPECT_TRUE(comandos->ExportTo(dir.filePath(QStringLiteral("dados.xlsx"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("dados.xlsx"))));

    // Made after the exports that succeed, so the single message counted below belongs to the
    // refused .htm file.
    KyMessageResponder answers{mrOk};
    EXPECT_FALSE(comandos->ExportTo(dir.filePath(QStringLiteral("dados.htm"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("dados.htm"))));
    EXPECT_EQ(answers.shown().size(), 1) << "the system says the file was not written";
}

TEST_F(GridCommandsTest, AFieldShownButLeftOutOfTheCopiesIsLeftOutOfTheExportToo)
{
    QTemporaryDir dir;
    // Takes field names and leaves the column's visibility alone; copies and exports both drop the
    // field.
    grid->SetCamposForaDasCopias({QStringLiteral("Agencia")});
    EXPECT_TRUE(grid->FindColumn(QStringLiteral("Agencia"))->Visible()) << "the screen still shows it";
    ds.setRecNo(1);
    item("Copiar o registro corrente")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Valor\t1.234,56"));
    item("Copiar todos os registros")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Valor\r\n1.234,56\r\n0,50\r\n-10,00"));
    footer->SetSum(QStringLiteral("Valor"), QStringLiteral("#,##0.00"));
    const QString txt = dir.filePath(QStringLiteral("dados.txt"));
    ASSERT_TRUE(comandos->ExportTo(txt));
    // With Agencia left out, the footer line is the sum alone, without a leading tab for the
    // missing column.
    EXPECT_EQ(lerArquivoComandos(txt), QByteArray("Valor\r\n1.234,56\r\n0,50\r\n-10,00\r\n1.225,06\r\n"));
}

TEST_F(GridCommandsTest, AGroupedViewIsShownAndExportedAsShownWithItsCollapsedGroupCollapsed)
{
    // A second "Centro" gives one group two records, so its count and sum differ from those of a
    // single row: 1234.56 + 100 = 1334.56.
    ds.Append();
    ds.FieldByName(QStringLiteral("Id")).setAsInteger(4);
    ds.FieldByName(QStringLiteral("Agencia")).setAsString(QStringLiteral("Centro"));
    ds.FieldByName(QStringLiteral("Valor")).setAsCurrency(Currency(100));
    ds.Post();
    footer->SetText(QStringLiteral("Agencia"), QStringLiteral("Total Geral:"));
    footer->SetSum(QStringLiteral("Valor"), QStringLiteral("#,##0.00"));
    TKyAgrupamentoGrade* grupos = KyAgrupamentoGrade(*grid);
    // Ties the commands to the grouping, so that ExportTo and ExportSource follow the tree's rows
    // while the view is grouped.
    comandos->SetAgrupamento(grupos);
    grupos->Grupos().SetSoma(QStringLiteral("Valor"), QStringLiteral("Total pago: #,##0.00"));
    // The panel and header need their final geometry before the positions below are measured.
    QApplication::processEvents();

    // The header of "Agência" let go over the panel groups by it; the tree takes the grid's place.
    QHeaderView* header = grid->horizontalHeader();
    const int secao = grid->FindColumn(QStringLiteral("Agencia"))->Index();
    const QPoint inicio(header->sectionViewportPosition(secao) + 5, header->height() / 2);
    QLabel* painel = grupos->findChild<QLabel*>();
    ASSERT_NE(painel, nullptr);
    // Both mouse events go to the header's viewport, so the centre of the panel is converted
    // through global coordinates into the viewport's own. The point may lie outside the viewport.
    const QPoint fim = header->viewport()->mapFromGlobal(painel->mapToGlobal(painel->rect().center()));
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, inicio);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, fim);
    EXPECT_EQ(grupos->Grupos().Niveis(), QStringList{QStringLiteral("Agencia")});
    EXPECT_TRUE(grupos->Arvore()->isVisibleTo(&window));
    EXPECT_FALSE(grid->isVisibleTo(&window));
    ASSERT_EQ(grupos->Arvore()->topLevelItemCount(), 3);
    // Groups come sorted by value, not by order of entry: Aeroporto, Centro, Rodoviária. Centro is
    // therefore item 1, though its record was entered first.
    QTreeWidgetItem* centro = grupos->Arvore()->topLevelItem(1);
    EXPECT_EQ(centro->text(0), QStringLiteral("Agência: Centro (2)"));
    EXPECT_EQ(centro->text(1), QStringLiteral("Total pago: 1.334,56"));
    centro->setExpanded(false);
    // Collapsing the item in the tree is recorded in the groups under the group's value, and the
    // export leaves out that group's records.
    EXPECT_TRUE(grupos->Grupos().Recolhido(QStringLiteral("Centro")));

    QTemporaryDir dir;
    const QString txt = dir.filePath(QStringLiteral("grupos.txt"));
    ASSERT_TRUE(comandos->ExportTo(txt));
    // Centro keeps its heading and total but loses its two record lines. The footer still adds
    // every record: 1234.56 + 0.50 - 10.00 + 100.00 = 1325.06.
    EXPECT_EQ(lerArquivoComandos(txt), QByteArray("Agência\tValor\r\n"
                                                  "Agência: Aeroporto (1)\tTotal pago: -10,00\r\n"
                                                  "Aeroporto\t-10,00\r\n"
                                                  "Agência: Centro (2)\tTotal pago: 1.334,56\r\n"
                                                  "Agência: Rodoviária (1)\tTotal pago: 0,50\r\n"
                                                  "Rodoviária\t0,50\r\n"
                                                  "Total Geral:\t1.325,06\r\n"));
    EXPECT_TRUE(comandos->ExportTo(dir.filePath(QStringLiteral("grupos.xlsx"))));
    // Three group headings, the two records of the open groups and the footer make six.
    EXPECT_EQ(comandos->ExportSource().rowCount, 6) << "the workbook gets the same rows";

    // A record picked in the tree is the current one; ungrouped, the grid comes back.
    ASSERT_GE(grupos->Arvore()->topLevelItemCount(), 3);
    ASSERT_GE(grupos->Arvore()->topLevelItem(2)->childCount(), 1);
    // Item 2 is Rodoviária and its first child is a record, not a heading, so choosing it moves
    // the dataset's cursor.
    grupos->Arvore()->setCurrentItem(grupos->Arvore()->topLevelItem(2)->child(0));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Agencia")).AsString(), QStringLiteral("Rodoviária"));
    grupos->Desagrupar(QStringLiteral("Agencia"));
    EXPECT_TRUE(grid->isVisibleTo(&window));
    EXPECT_EQ(comandos->ExportSource().rowCount, 5) << "the four records and the footer";
}
