/*
 * Lays out a wizard page for the period and one for the result, runs the GEROT query for the
 * months and year chosen and shows it in a grid that can be exported as xls. Moving on to the
 * result page passes through AssistenteActivePageChanging, which checks the months and then calls
 * CarregarDados. QRel owns the open query and dtsRel only points at it, so the two have to change
 * together. The proposed file name is built from the parameter controls as they stand at the
 * moment of the export.
 */
#include "uRelGerot.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyGridExport.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "MenuGradeDemonstrativo.h"
#include "uCargaDemonstrativo.h"
#include "uLayoutPagina.h"

#include <QDate>

TFRelGerot::TFRelGerot(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelGerot"));
    setWindowTitle(QStringLiteral("Relatório de GEROT - Serviços diferenciados"));
    resize(900, 560);
    // Both month boxes share this list, and the position in it is the month number less one; hence
    // the + 1 wherever ItemIndex is read.
    const std::vector<const char*> meses = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                            "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    MontarPagina(
        this,
        {.Name = "pagMestre",
         .Title = "Parâmetros",
         .Subtitle = "Informe os parâmetros e clique em Avançar.",
         .VisibleButtons = {K::Back, K::Next, K::Cancel},
         .EnabledButtons = {K::Next, K::Cancel},
         .Rows = {
             {.Kind = ckGroup,
              .Name = "grpPeriodo",
              .Caption = "  Período de viagem  ",
              .Rows = {{.Kind = ckComboBox,
                        .Name = "cbxMesInicial",
                        .Caption = "Mês inicial",
                        .Width = 12,
                        .Items = meses,
                        .Style = csDropDownList,
                        .Default = 0,
                        .Into = &cbxMesInicial},
                       {.Kind = ckComboBox,
                        .Name = "cbxMesFinal",
                        .Caption = "Mês final",
                        .Width = 12,
                        .Beside = true,
                        .Items = meses,
                        .Style = csDropDownList,
                        .Default = 0,
                        .Into = &cbxMesFinal},
                       {.Kind = ckSpinEdit,
                        .Name = "cbxAno",
                        .Caption = "Ano",
                        .Width = 8,
                        .Beside = true,
                        .Into = &cbxAno}}},
             {.Kind = ckLabel,
              .Name = "lblObs",
              .Caption = "Obs.: Considera-se somente as categorias 03 (Leito), 04 (Semi leito) e 05 (Executivo)."},
         }});
    // The controls exist only once MontarPagina has filled the pointers given as Into. The limits
    // go in before the value, so the current year already lies within them when it is set.
    cbxAno->setMinValue(2006);
    cbxAno->setMaxValue(QDate::currentDate().year());
    cbxAno->setValue(QDate::currentDate().year());

    // Created before the result page, whose description takes the pointer by value as its Source.
    dtsRel = new TKyDataSource(this);
    pagRelatorio = MontarPagina(this, {.Name = "pagRelatorio",
                                       .Title = "Resultado",
                                       .Subtitle = "Resultado do relatório GEROT - Serviços diferenciados.",
                                       .VisibleButtons = {K::Back, K::Cancel},
                                       .EnabledButtons = {K::Back, K::Cancel},
                                       .Source = dtsRel,
                                       .Rows = {
                                           {.Kind = ckNavigator, .Name = "navRelatorio", .Into = &navRelatorio},
                                           {.Kind = ckGrid, .Name = "cxGrid1", .Into = &cxGrid1},
                                       }});
    // Hides the buttons the navigator has so far. The export button is added after the loop,
    // otherwise it would be hidden with them.
    for (int i = 0; i < navRelatorio->ButtonCount(); ++i)
        navRelatorio->Buttons(i)->setVisible(false);
    navGerarArquivoExcel = BotaoNavegador(navRelatorio, {.Name = "navGerarArquivoExcel",
                                                         .Caption = "Exportar para o Excel",
                                                         .Icon = QStyle::SP_DialogSaveButton,
                                                         .Hint = "Exportar para o excel",
                                                         .TextBeside = true,
                                                         .OnClick = [this] { navGerarArquivoExcelClick(); }});
    cxGrid1->setReadOnly(true);
    MenuGradeDemonstrativo(*cxGrid1, "Rel", false);
}

// January to March, items 0 and 2, is passed on as months 1 and 3.
QString TFRelGerot::NomeArquivo() const
{
    return GerotNomeArquivo(cbxAno->Value(), cbxMesInicial->ItemIndex() + 1, cbxMesFinal->ItemIndex() + 1);
}

void TFRelGerot::CarregarDados()
{
    // A cancelled load leaves the former result on the screen.
    std::unique_ptr<TKyZReadOnlyQuery> rel;
    AguardarDemonstrativo({}, [&](TKyWaitDlg&) {
        rel = AbrirRelGerot(DM->Connection, cbxAno->Value(), cbxMesInicial->ItemIndex() + 1,
                            cbxMesFinal->ItemIndex() + 1);
    });
    // The data source lets go of the former query before the move destroys it; otherwise dtsRel
    // would still point at a deleted data set.
    dtsRel->setDataSet(nullptr);
    QRel = std::move(rel);
    dtsRel->setDataSet(QRel.get());
}

void TFRelGerot::navGerarArquivoExcelClick()
{
    // QRel stays null until a first load has succeeded, so there may be nothing to export.
    if (!QRel || !QRel->Active())
        return;
    TKyExportOptions opcoes;
    opcoes.Filter = KyExportFilterXls();
    opcoes.DefaultExt = QStringLiteral("xls");
    opcoes.FileName = NomeArquivo();
    KyExportarGrade(*cxGrid1, opcoes);
}

// The base runs first and receives ToPage by reference, so the page is compared only after the
// base has had its chance to change it.
void TFRelGerot::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (ToPage != pagRelatorio)
        return;
    // Equal months are accepted as a period of one month. March to January (0 < 2) is refused:
    // there is a single year, so a period can't cross its turn.
    if (cbxMesFinal->ItemIndex() < cbxMesInicial->ItemIndex())
        RaiseControlErrorFmt(cbxMesInicial, QStringLiteral("Período inválido."), {});
    // Each move to the result page loads again, so parameters changed after going back take
    // effect.
    CarregarDados();
}

TFRelGerot* ExibirRelGerot()
{
    return ShowForm<TFRelGerot>(nullptr);
}
