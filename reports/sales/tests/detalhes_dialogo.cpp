// The sales statements' details dialog over a caller's dataset: its header, the footer's totals,
// the grouping with the group's "Total R$" sum, its menu without an export item, "&Exportar" and
// "&Fechar" through the service that lower screens call, and the dataset left as the user left it.

#include "uDemoVendaPasDetalhes.h"

#include "ClientDataSet.h"
#include "Exception.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyFormTest.h"
#include "KyGridComandos.h"
#include "KyGridGrupos.h"
#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "uDemonstrativosVenda.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace kyforms;

namespace {

using K = TKyJvWizardButtonKind;

// A ticket listing as the statements hand it: the counted and summed columns, first of all a
// grouping pair (payment form, agency).
void MontarListagem(ClientDataSet& ds)
{
    ds.FieldDefs().Add(QStringLiteral("FormaPagamento"), ftString, 20);
    ds.FieldDefs().Add(QStringLiteral("Agencia"), ftString, 20);
    ds.FieldDefs().Add(QStringLiteral("Venda_Id"), ftInteger);
    // The money columns come from the dialog's own list, so the listing follows it when it
    // changes. Tarifa, Total and ValorDev must stay on it, because the rows and the checks below
    // use them by name.
    for (const char* campo : TFDemoVendaPasDetalhes::CamposSomados)
        ds.FieldDefs().Add(QString::fromLatin1(campo), ftBCD);
    ds.CreateDataSet();
    // Labels and formats belong to the fields, which exist only once the dataset is created. The
    // labels return as column titles and in the group captions, as in "Forma: Dinheiro (3)".
    ds.FieldByName("FormaPagamento").setDisplayLabel(QStringLiteral("Forma"));
    ds.FieldByName("Agencia").setDisplayLabel(QStringLiteral("Agência"));
    for (const char* campo : TFDemoVendaPasDetalhes::CamposSomados)
        ds.FieldByName(campo).setDisplayFormat(QStringLiteral("#,##0.00"));
    // The sums checked below come from these rows: 10,50 + 20 + 5 = 35,50 for Dinheiro, and
    // 1.035,50 with the 1.000 of Cartão. CENTRO appears under both payment forms.
    const std::tuple<const char*, const char*, int, const char*> linhas[] = {{"Dinheiro", "CENTRO", 1, "10.50"},
                                                                             {"Dinheiro", "CENTRO", 2, "20"},
                                                                             {"Dinheiro", "PORTO", 3, "5"},
                                                                             {"Cartão", "CENTRO", 4, "1000"}};
    for (const auto& [forma, agencia, venda, total] : linhas) {
        ds.Append();
        // The payment form needs UTF-8 because of "Cartão"; the agency names are plain ASCII, for
        // which Latin-1 gives the same text.
        ds.FieldByName("FormaPagamento").setAsString(QString::fromUtf8(forma));
        ds.FieldByName("Agencia").setAsString(QString::fromLatin1(agencia));
        ds.FieldByName("Venda_Id").setAsInteger(venda);
        // Only Tarifa and Total receive values. The other money columns stay null, which lets the
        // footer test check that a sum without values reads 0,00.
        ds.FieldByName("Tarifa").setAsCurrency(*Currency::parse(std::string_view(total)));
        ds.FieldByName("Total").setAsCurrency(*Currency::parse(std::string_view(total)));
        ds.Post();
    }
    // Appending leaves the cursor on the last row. The totals test expects to find it on record 1
    // after the sums, so it has to start there.
    ds.First();
}

// Gives each test a freshly built listing. The dialogs are locals of the test bodies, so they are
// destroyed before ds, the dataset they show.
class DetalhesDialogoTest : public ::testing::Test {
protected:
    void SetUp() override { MontarListagem(ds); }
    void TearDown() override
    {
        // The registration outlives a test unless it is removed here, and the service test needs
        // to start with none: it first checks that the button is disabled and the call fails.
        TServico<IDemoVendaPasDetalhes>::Remover();
        LiberarForms();
    }

    ClientDataSet ds;
};

} // namespace

TEST_F(DetalhesDialogoTest, TheHeaderShowsWhatIsGivenAndHidesWhenNothingIs)
{
    struct Caso {
        const char* subtitulo;
        const char* titulo;
        bool cabecalho, tituloVisivel, subtituloVisivel;
    };
    // The four combinations of empty and given texts. The header as a whole is hidden only when
    // both are empty; otherwise each label follows its own text.
    for (const Caso& c : {Caso{"", "", false, false, false}, Caso{"Resumo por dia.", "", true, false, true},
                          Caso{"", "Demonstrativo", true, true, false},
                          Caso{"Resumo por forma de pagamento.", "Demonstrativo", true, true, true}}) {
        std::unique_ptr<TFDemoVendaPasDetalhes> dlg(CreateForm<TFDemoVendaPasDetalhes>());
        dlg->Preparar(ds, 790, 470, false, false, QString::fromUtf8(c.subtitulo), QString::fromUtf8(c.titulo));
        const QString caso =
            QStringLiteral("'%1' '%2'").arg(QString::fromUtf8(c.subtitulo), QString::fromUtf8(c.titulo));
        EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8(c.titulo)) << caso.toStdString();
        // The dialog is not shown here, so isVisible() would be false for every part.
        // isVisibleTo() tells whether the part would appear if the dialog were shown.
        EXPECT_EQ(dlg->pagMestre->header()->isVisibleTo(dlg.get()), c.cabecalho) << caso.toStdString();
        EXPECT_EQ(dlg->pagMestre->header()->title()->isVisibleTo(dlg.get()), c.tituloVisivel) << caso.toStdString();
        EXPECT_EQ(dlg->pagMestre->header()->subtitle()->isVisibleTo(dlg.get()), c.subtituloVisivel)
            << caso.toStdString();
    }
}

// The first flag after the size asks for the totals, the second for the grouping. The same dataset
// goes through a dialog without totals and then a new one with them, so the footer's visibility
// depends on the flag alone.
TEST_F(DetalhesDialogoTest, TotalsCountTheSalesAndSumTheMoneyColumnsOnlyWhenAsked)
{
    std::unique_ptr<TFDemoVendaPasDetalhes> dlg(CreateForm<TFDemoVendaPasDetalhes>());
    dlg->Preparar(ds, 790, 470, false, false, {}, QStringLiteral("Demonstrativo"));
    EXPECT_FALSE(dlg->cxGridVoucherRodape->isVisibleTo(dlg.get()));
    EXPECT_EQ(dlg->cxGridVoucher->Columns().size(), std::size_t(ds.FieldCount())) << "one column per field";
    EXPECT_EQ(dlg->cxGridVoucher->FindColumn(QStringLiteral("Agencia"))->TitleCaption(), QStringLiteral("Agência"));

    dlg.reset(CreateForm<TFDemoVendaPasDetalhes>());
    dlg->Preparar(ds, 790, 470, true, false, {}, QStringLiteral("Demonstrativo"));
    EXPECT_TRUE(dlg->cxGridVoucherRodape->isVisibleTo(dlg.get()));
    EXPECT_EQ(dlg->cxGridVoucherRodape->Text(QStringLiteral("Venda_Id")), QStringLiteral("QTD 4"));
    // The alignment may also carry a vertical part, so the mask leaves just the horizontal one to
    // compare.
    EXPECT_EQ(dlg->cxGridVoucherRodape->Alignment(QStringLiteral("Venda_Id")) & Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);
    EXPECT_EQ(dlg->cxGridVoucherRodape->Text(QStringLiteral("Total")), QStringLiteral("1.035,50"));
    EXPECT_EQ(dlg->cxGridVoucherRodape->Text(QStringLiteral("ValorDev")), QStringLiteral("0,00"));
    EXPECT_EQ(ds.RecNo(), 1) << "the sums leave the cursor where it was";

    // Totals over a dataset that lacks a summed column are the caller's mistake, told at once.
    ClientDataSet curto;
    curto.FieldDefs().Add(QStringLiteral("Venda_Id"), ftInteger);
    curto.CreateDataSet();
    dlg.reset(CreateForm<TFDemoVendaPasDetalhes>());
    // Venda_Id alone is enough for the count but not for the sums. Erro returns the message of the
    // exception, or nothing when none is thrown; the wording is left unchecked here.
    EXPECT_TRUE(Erro([&] { dlg->Preparar(curto, 790, 470, true, false, {}, {}); }).has_value());
}

TEST_F(DetalhesDialogoTest, GroupingGathersByTheFirstTwoColumnsWithTheGroupsTotal)
{
    std::unique_ptr<TFDemoVendaPasDetalhes> dlg(CreateForm<TFDemoVendaPasDetalhes>());
    dlg->Preparar(ds, 790, 470, false, true, QStringLiteral("Resumo por forma de pagamento."),
                  QStringLiteral("Demonstrativo"));
    // The levels are field names in dataset order, not labels, so the order in which
    // MontarListagem adds its first two fields decides the grouping.
    EXPECT_EQ(dlg->cxGridVoucherGrupos->Grupos().Niveis(),
              (QStringList{QStringLiteral("FormaPagamento"), QStringLiteral("Agencia")}));
    QTreeWidget* arvore = dlg->cxGridVoucherGrupos->Arvore();
    // The column is found by its heading rather than a fixed index. Total has no label of its own,
    // so its field name is the heading.
    int colunaTotal = -1;
    for (int c = 0; c < arvore->columnCount(); ++c)
        if (arvore->headerItem()->text(c) == QStringLiteral("Total"))
            colunaTotal = c;
    ASSERT_GE(colunaTotal, 0);
    ASSERT_EQ(arvore->topLevelItemCount(), 2);
    // Groups come in the order of their values; each row carries the sum of its own rows.
    std::map<QString, QString> somas;
    // Both levels go into one map keyed by caption. The row count in the caption keeps the two
    // CENTRO groups apart: two rows under Dinheiro, one under Cartão.
    for (int i = 0; i < arvore->topLevelItemCount(); ++i) {
        QTreeWidgetItem* forma = arvore->topLevelItem(i);
        somas[forma->text(0)] = forma->text(colunaTotal);
        for (int j = 0; j < forma->childCount(); ++j)
            somas[forma->child(j)->text(0)] = forma->child(j)->text(colunaTotal);
    }
    // A caption that is not in the map yields an empty string, so a wrong name or count fails here
    // as well as a wrong sum.
    EXPECT_EQ(somas[QStringLiteral("Forma: Dinheiro (3)")], QStringLiteral("Total R$ 35,50"));
    EXPECT_EQ(somas[QStringLiteral("Forma: Cartão (1)")], QStringLiteral("Total R$ 1.000,00"));
    EXPECT_EQ(somas[QStringLiteral("Agência: PORTO (1)")], QStringLiteral("Total R$ 5,00"));

    // Another call over the same form kind without the flag shows the rows plain.
    dlg.reset(CreateForm<TFDemoVendaPasDetalhes>());
    dlg->Preparar(ds, 790, 470, false, false, {}, {});
    EXPECT_TRUE(dlg->cxGridVoucherGrupos->Grupos().Niveis().isEmpty());
}

TEST_F(DetalhesDialogoTest, TheCheckBoxFitsTheColumnsToTheWindowAndGivesTheirWidthsBack)
{
    std::unique_ptr<TFDemoVendaPasDetalhes> dlg(CreateForm<TFDemoVendaPasDetalhes>());
    dlg->Preparar(ds, 790, 470, false, false, {}, {});
    // The dialog is shown and its pending events are run before the width is read, so that the
    // width kept for the last check is one taken from a displayed grid.
    dlg->show();
    Processar();
    EXPECT_FALSE(dlg->chkAjustarColunas->isChecked());
    EXPECT_FALSE(dlg->cxGridVoucher->ExOptions().contains(dgAutoColWidths));
    TColumn* agencia = dlg->cxGridVoucher->FindColumn(QStringLiteral("Agencia"));
    const int propria = agencia->Width();
    // The first click turns the automatic widths on and the second turns them off, after which the
    // column must have exactly the width read before.
    dlg->chkAjustarColunas->click();
    EXPECT_TRUE(dlg->cxGridVoucher->ExOptions().contains(dgAutoColWidths));
    dlg->chkAjustarColunas->click();
    EXPECT_FALSE(dlg->cxGridVoucher->ExOptions().contains(dgAutoColWidths));
    EXPECT_EQ(agencia->Width(), propria);
}

TEST_F(DetalhesDialogoTest, TheServiceRunsTheDialogWhoseButtonExportsAndWhoseCloseLeavesTheDataset)
{
    QPushButton botao;
    // The button is bound while no dialog is registered, so registering later must enable a button
    // that already exists. Until then a direct call has to fail with an error.
    VincularServico<IDemoVendaPasDetalhes>(&botao);
    EXPECT_FALSE(botao.isEnabled()) << "a caller's button waits for the dialog to be registered";
    EXPECT_TRUE(Erro([&] { ExibirDemoVendaPasDetalhes(ds, 790, 470, false, false, {}, {}); }).has_value());
    RegistrarDemoVendaPasDetalhes();
    EXPECT_TRUE(botao.isEnabled());

    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString arquivo = pasta.filePath(QStringLiteral("detalhes.txt"));
    QStringList menu, filtros;
    QString tituloSalvar, extensao;
    bool abertoDepois = false;
    // A record that is neither the first nor the last, so the final check notices a cursor moved
    // to either end by the totals or the export.
    ds.setRecNo(3);
    // The handler must be in place before ExibirDemoVendaPasDetalhes, which does not return until
    // the dialog closes. Results are kept in outer variables and mostly checked after that.
    whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TFDemoVendaPasDetalhes*>(w);
        ASSERT_NE(dlg, nullptr);
        // Separators are noted as "-", so the comparison with the expected menu also catches a
        // stray one.
        for (QAction* a : dlg->cxGridVoucher->PrepareContextMenu()->actions())
            if (a->isVisible())
                menu << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QPushButton* exportar = dlg->Assistente->button(K::Start);
        QPushButton* fechar = dlg->Assistente->button(K::Cancel);
        EXPECT_EQ(exportar->text(), QStringLiteral("&Exportar"));
        EXPECT_EQ(fechar->text(), QStringLiteral("&Fechar"));
        // The save dialog is modal too, so its handler is set before the click on the export
        // button that opens it.
        whenModal(
            [&](QWidget* s) {
                auto* salvar = qobject_cast<QFileDialog*>(s);
                ASSERT_NE(salvar, nullptr);
                tituloSalvar = salvar->windowTitle();
                extensao = salvar->defaultSuffix();
                filtros = salvar->nameFilters();
                salvar->selectFile(arquivo);
                // QFileDialog declares accept() as protected; invoking it by name goes through the
                // meta-object instead.
                QMetaObject::invokeMethod(salvar, "accept");
            },
            w);
        exportar->click();
        Processar();
        abertoDepois = dlg->isVisible();
        // Closing ends the modal call below. It comes after abertoDepois is read, since the dialog
        // is no longer visible from here on.
        fechar->click();
    });
    ExibirDemoVendaPasDetalhes(ds, 790, 470, true, false,
                               QStringLiteral("Detalhes do demonstrativo das vendas de passagens requisitadas."),
                               QStringLiteral("Demonstrativo"));
    EXPECT_EQ(menu,
              (QStringList{QStringLiteral("Copiar a célula selecionada"), QStringLiteral("Copiar o registro corrente"),
                           QStringLiteral("Copiar todos os registros"), QStringLiteral("Contar registros")}))
        << "no export item in the menu";
    EXPECT_EQ(tituloSalvar, QStringLiteral("Exportar dados"));
    EXPECT_EQ(extensao, QStringLiteral("xls"));
    EXPECT_EQ(filtros, KyDialogNameFilters(KyExportFilterXls()));
    EXPECT_TRUE(abertoDepois) << "the dialog stays open after exporting";
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    // The amount is in its display format, so the file holds the text seen in the grid and not the
    // raw value 1000.
    EXPECT_TRUE(texto.contains(QStringLiteral("1.000,00"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("QTD 4"))) << "the footer's line goes with the rows";
    EXPECT_TRUE(ds.Active());
    EXPECT_EQ(ds.RecNo(), 3) << "the caller's dataset stays open where it was";
}
