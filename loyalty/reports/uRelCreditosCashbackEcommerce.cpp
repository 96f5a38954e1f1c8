/*
 * Wizard that asks for a period and shows the cashback report in a grid. Entering the result page
 * starts the work: AssistenteActivePageChanging calls CarregarDados, which checks the dates, fills
 * cdsDados through CarregarCreditosCashback and hands it to dtsDados, the source of the result
 * page. The footer and the grid's commands are built once, in the constructor, on that same grid.
 */
#include "uRelCreditosCashbackEcommerce.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyGridComandos.h"
#include "KyGridTexts.h"
#include "KyMessages.h"
#include "KywwDBDateTimePicker.h"
#include "RelFidelidade.h"
#include "uCargaDemonstrativo.h"
#include "uLayoutPagina.h"

#include <QAction>
#include <QLayout>

TFRelCreditosCashbackEcommerce::TFRelCreditosCashbackEcommerce(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelCreditosCashbackEcommerce"));
    setWindowTitle(QStringLiteral("Relatório de créditos de cashback"));
    resize(760, 520);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros", .Subtitle = "Informe os parâmetros e clique em avançar.",
        .VisibleButtons = {K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
        .Rows = {{.Kind = ckGroup, .Name = "grpPeriodo", .Caption = "  Período  ", .Rows = LinhasPeriodo(
            {.Kind = ckDatePicker, .Name = "edtDataInicial", .Caption = "Data inicial", .Width = 12,
             .Default = TDateTime::today(), .Into = &edtDataInicial},
            {.Kind = ckDatePicker, .Name = "edtDataFinal", .Caption = "Data final", .Width = 12,
             .Default = TDateTime::today(), .Into = &edtDataFinal})}}});
    // clang-format on
    dtsDados = FontePagina(this, "Dados", cdsDados, false);
    // dtsDados has to exist before this page, which takes it as its source, and cxGridDados is set
    // while the page is built, so the lines below cannot move above it.
    pagResultado = MontarPagina(this, {.Name = "pagResultado",
                                       .Title = "Resultado",
                                       .Subtitle = "Resultado encontrado para a consulta realizada.",
                                       .VisibleButtons = {K::Back, K::Cancel},
                                       .EnabledButtons = {K::Back, K::Cancel},
                                       .Source = dtsDados,
                                       .Rows = {{.Kind = ckGrid, .Name = "cxGridDados", .Into = &cxGridDados}}});
    cxGridDados->setReadOnly(true);
    cxGridDadosRodape = new TKyDBGridFooter(cxGridDados, cxGridDados->parentWidget());
    cxGridDados->parentWidget()->layout()->addWidget(cxGridDadosRodape);
    cxGridDadosRodape->SetSum(QStringLiteral("QuantidadeDeCompras"), QStringLiteral("QTD #,##0"), Qt::AlignLeft);
    // These names are columns of the list that CarregarCreditosCashback creates; a rename there
    // has to be followed here.
    for (const char* campo : {"ValorDeCompras", "ValorDeCashbackAtivo", "ValorDeCashbackUsado"})
        cxGridDadosRodape->SetSum(QLatin1String(campo), QStringLiteral("#,##0.00"));
    popDados = KyComandosGrade(*cxGridDados, "popDados", cxGridDadosRodape);
    popDados->ExportAction()->setText(QStringLiteral("Exportar TXT"));
    popDados->Options().Filter = KyExportFilterXlsx2007();
    popDados->Options().DefaultExt = QStringLiteral("xls");
    KyCarregarTextosGrade(*cxGridDados);
}

void TFRelCreditosCashbackEcommerce::ValidarParametros()
{
    for (TKywwDBDateTimePicker* p : {edtDataInicial, edtDataFinal})
        if (p->Date().isZero())
            RaiseControlErrorFmt(p, QStringLiteral("O campo '%s' não pode ficar em branco."), {p->LabelCaption()});
    // Reached with both dates filled. Only the days are compared, so a period of a single day
    // passes.
    if (edtDataFinal->Date().datePart() < edtDataInicial->Date().datePart())
        RaiseControlError(edtDataInicial, QStringLiteral("Período inválido."));
}

void TFRelCreditosCashbackEcommerce::CarregarDados()
{
    // Detached and closed before the check, so that a refused period or an empty result leaves the
    // grid without rows instead of showing those of the previous period beside the new dates.
    dtsDados->setDataSet(nullptr);
    cdsDados->Close();
    ValidarParametros();
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) {
        CarregarCreditosCashback(DM->ConnectionLeitura, edtDataInicial->Date(), edtDataFinal->Date(), *cdsDados);
    });
    // Not reached when the load raises; the source then stays without a list.
    dtsDados->setDataSet(cdsDados);
}

void TFRelCreditosCashbackEcommerce::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // The page being left is read before the base class handles the change, and ToPage is tested
    // after it, since the base receives it by reference and may redirect it. Data is loaded only
    // on arrival from another page.
    WizardPage* daPagina = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (ToPage == pagResultado && daPagina != pagResultado)
        CarregarDados();
}

TFRelCreditosCashbackEcommerce* ExibirRelCreditosCashbackEcommerce()
{
    return ShowForm<TFRelCreditosCashbackEcommerce>(nullptr);
}
