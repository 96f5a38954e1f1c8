// The grid's footer: the sums and counts follow the rows, read without moving the cursor, and are
// shown under their columns in their format and alignment.

#include "ClientDataSet.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

TEST(GridFooter, SumsFollowTheRowsWithoutMovingTheCursor)
{
    ClientDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("Nome"), ftString, 20);
    ds.FieldDefs().Add(QStringLiteral("Valor"), ftCurrency);
    ds.CreateDataSet();
    DataSource source(&ds);
    QWidget janela;
    auto* layout = new QVBoxLayout(&janela);
    auto* grid = new TKyDBGrid(&janela);
    grid->setObjectName(QStringLiteral("grdTeste"));
    grid->setDataSource(&source);
    auto* rodape = new TKyDBGridFooter(grid, &janela);
    layout->addWidget(grid);
    layout->addWidget(rodape);
    rodape->SetSum(QStringLiteral("Valor"), QStringLiteral("#,##0.00"));
    rodape->SetCount(QStringLiteral("Nome"), QStringLiteral("QTD #,##0"), Qt::AlignLeft);
    EXPECT_EQ(rodape->objectName(), QStringLiteral("grdTesteRodape"));
    EXPECT_EQ(rodape->Text(QStringLiteral("Valor")), QStringLiteral("0,00"));
    EXPECT_EQ(rodape->Text(QStringLiteral("Nome")), QStringLiteral("QTD 0"));
    EXPECT_EQ(rodape->Alignment(QStringLiteral("Nome")), Qt::AlignLeft);
    EXPECT_EQ(rodape->Alignment(QStringLiteral("Valor")), Qt::AlignRight);

    for (const auto& [nome, valor] : {std::pair{"A", "1250.10"}, {"B", "0.05"}, {"C", ""}}) {
        ds.Append();
        ds.FieldByName(QStringLiteral("Nome")).setAsString(QString::fromLatin1(nome));
        if (*valor)
            ds.FieldByName(QStringLiteral("Valor")).setValue(Variant(*Currency::parse(std::string_view(valor))));
        ds.Post();
    }
    EXPECT_EQ(rodape->Text(QStringLiteral("Valor")), QStringLiteral("1.250,15"));
    // Every row has a name, not every row a value.
    EXPECT_EQ(rodape->Text(QStringLiteral("Nome")), QStringLiteral("QTD 3"));
    rodape->SetCount(QStringLiteral("Valor"), QStringLiteral("#,##0"));
    EXPECT_EQ(rodape->Text(QStringLiteral("Valor")), QStringLiteral("2"));
    rodape->SetSum(QStringLiteral("Valor"), QStringLiteral("#,##0.00"));

    ds.First();
    ds.Edit();
    ds.FieldByName(QStringLiteral("Valor")).setValue(Variant(Currency(10)));
    ds.Post();
    EXPECT_EQ(rodape->Sum(QStringLiteral("valor")), Currency::fromRaw(100500));
    EXPECT_EQ(ds.RecNo(), 1) << "the cursor stays";
    ds.Delete();
    EXPECT_EQ(rodape->Text(QStringLiteral("Valor")), QStringLiteral("0,05"));
    EXPECT_EQ(rodape->Text(QStringLiteral("Nome")), QStringLiteral("QTD 2"));
    ds.EmptyDataSet();
    EXPECT_EQ(rodape->Text(QStringLiteral("Valor")), QStringLiteral("0,00"));
    EXPECT_EQ(rodape->Text(QStringLiteral("Nome")), QStringLiteral("QTD 0"));
}

// Neither a total nor a figure of a row is cut at its start: the column a short row makes is widened to
// the total under it (also when the result is loaded again), and a figure longer than its field's
// display width widens its column where a text stops at it.
TEST(GridFooter, AColumnIsNeverNarrowerThanItsTotalOrItsFigures)
{
    ClientDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("Documento"), ftString, 18);
    ds.FieldDefs().Add(QStringLiteral("Nome"), ftString, 60);
    ds.FieldDefs().Add(QStringLiteral("Tarifa"), ftCurrency);
    ds.FieldDefs().Add(QStringLiteral("Bilhete"), ftInteger);
    ds.CreateDataSet();
    ds.FieldByName(QStringLiteral("Nome")).setDisplayWidth(10);
    ds.FieldByName(QStringLiteral("Bilhete")).setDisplayWidth(3);
    ds.FieldByName(QStringLiteral("Tarifa")).setDisplayWidth(4);
    DataSource source;
    QWidget janela;
    auto* layout = new QVBoxLayout(&janela);
    auto* grid = new TKyDBGrid(&janela);
    auto* rodape = new TKyDBGridFooter(grid, &janela);
    layout->addWidget(grid);
    layout->addWidget(rodape);
    grid->setDataSource(&source);
    rodape->SetSum(QStringLiteral("Tarifa"), QStringLiteral("#,##0.00"));
    const QString nome(40, QLatin1Char('x'));
    for (const char* tarifa : {"13.80", "650.00", "650.00"}) {
        ds.Append();
        ds.FieldByName(QStringLiteral("Documento")).setAsString(QStringLiteral("48.271.369/0001-69"));
        ds.FieldByName(QStringLiteral("Nome")).setAsString(nome);
        ds.FieldByName(QStringLiteral("Tarifa")).setValue(Variant(*Currency::parse(std::string_view(tarifa))));
        ds.FieldByName(QStringLiteral("Bilhete")).setAsInteger(1234567);
        ds.Post();
    }
    auto largura = [grid](const char* campo) { return grid->FindColumn(QString::fromLatin1(campo))->Width(); };
    QFont negrito = rodape->font();
    negrito.setBold(true);
    const int total = QFontMetrics(negrito).horizontalAdvance(QStringLiteral("1.313,80")) + 8;
    for (int carga = 0; carga < 2; ++carga) {
        // A new result: the grid measures its columns again from the rows.
        source.setDataSet(nullptr);
        source.setDataSet(&ds);
        ASSERT_EQ(rodape->Text(QStringLiteral("Tarifa")), QStringLiteral("1.313,80"));
        EXPECT_GE(largura("Tarifa"), total) << carga;
        const QFontMetrics fm(grid->font());
        EXPECT_GE(largura("Documento"), fm.horizontalAdvance(QStringLiteral("48.271.369/0001-69")) + 4) << carga;
        EXPECT_GE(largura("Bilhete"), fm.horizontalAdvance(QStringLiteral("1234567")) + 4) << carga;
        EXPECT_LT(largura("Nome"), fm.horizontalAdvance(nome)) << "a long text stops at its display width";
    }
}

} // namespace
