// The grid's footer: the sums and counts follow the rows, read without moving the cursor, and are
// shown under their columns in their format and alignment.

#include "ClientDataSet.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"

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

} // namespace
