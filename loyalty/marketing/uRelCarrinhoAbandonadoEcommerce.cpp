/*
 * Runs a two-page wizard that asks for a period and lists its abandoned carts in a grid with
 * footer totals. The constructor builds both pages; EntrarResultado checks the dates, fills
 * cdsDados through CarregarCarrinhosAbandonados and hands it to the result page. The page reads
 * the rows through dtsDados, so that source is detached before a load and attached again after it.
 * VerificarDatasPreenchidas is a free function because the account-confirmation form applies the
 * same check to its own pickers.
 */
#include "uRelCarrinhoAbandonadoEcommerce.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyGridComandos.h"
#include "KyMessages.h"
#include "KywwDBDateTimePicker.h"
#include "RelMarketing.h"
#include "uLayoutPagina.h"

#include <QAction>

void VerificarDatasPreenchidas(TKywwDBDateTimePicker* Inicial, TKywwDBDateTimePicker* Final)
{
    // The start is tested before the end, and the error goes to the first empty picker, so the
    // comparison below works on two filled dates.
    for (TKywwDBDateTimePicker* p : {Inicial, Final})
        if (p->Date().isZero())
            RaiseControlErrorFmt(p, QStringLiteral("O campo '%s' não pode ficar em branco."), {p->LabelCaption()});
    // Comparing the date parts ignores the time of day: a start at 18:00 and an end at 08:00 of
    // the same day pass as a one-day period.
    if (Final->Date().datePart() < Inicial->Date().datePart())
        RaiseControlError(Inicial, QStringLiteral("Período inválido."));
}

TFRelCarrinhoAbandonadoEcommerce::TFRelCarrinhoAbandonadoEcommerce(QWidget* AOwner) : TFBaseDemonstrativo(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelCarrinhoAbandonadoEcommerce"));
    setWindowTitle(QStringLiteral("Relatório de carrinhos abandonados do e-commerce"));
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
    pagResultado = MontarPagina(this, {.Name = "pagResultado",
                                       .Title = "Resultado",
                                       .Subtitle = "Resultado encontrado para a consulta realizada.",
                                       .VisibleButtons = {K::Back, K::Cancel},
                                       .EnabledButtons = {K::Back, K::Cancel},
                                       .Source = dtsDados,
                                       .Rows = {{.Kind = ckGrid, .Name = "cxGridDados", .Into = &cxGridDados}}});
    PaginasResultado = {pagResultado};
    cxGridDadosRodape = RodapeGrade(*cxGridDados);
    cxGridDadosRodape->SetCount(QStringLiteral("Pessoa_EmailWeb"), QStringLiteral("QTD #,##0"), Qt::AlignLeft);
    cxGridDadosRodape->SetSum(QStringLiteral("QuantidadePoltronas"), QStringLiteral("QTD #,##0"), Qt::AlignLeft);
    cxGridDadosRodape->SetSum(QStringLiteral("CarrinhoRecuperadoQtd"), QStringLiteral("QTD #,##0"), Qt::AlignLeft);
    cxGridDadosRodape->SetSum(QStringLiteral("ValorTotal"), QStringLiteral("#,##0.00"));
    // The footer is handed to the grid's commands here, so it has to be created before this call.
    popDados = ComandosGrade(*cxGridDados, "popDados", cxGridDadosRodape, feCinco);
    popDados->ExportAction()->setText(QStringLiteral("Exportar TXT"));
}

void TFRelCarrinhoAbandonadoEcommerce::EntrarResultado(WizardPage*)
{
    // The source is detached and the old rows closed before the dates are checked, so a rejected
    // period leaves the page without rows rather than with those of the previous query.
    dtsDados->setDataSet(nullptr);
    cdsDados->Close();
    VerificarDatasPreenchidas(edtDataInicial, edtDataFinal);
    Aguardar(QStringLiteral("Aguarde enquanto o sistema busca os dados..."), [this] {
        CarregarCarrinhosAbandonados(DM->ConnectionLeitura, edtDataInicial->Date(), edtDataFinal->Date(), *cdsDados);
    });
    // This is reached only when the load raised nothing; after an error the source stays detached.
    dtsDados->setDataSet(cdsDados);
}

TFRelCarrinhoAbandonadoEcommerce* ExibirRelCarrinhoAbandonadoEcommerce()
{
    return ShowForm<TFRelCarrinhoAbandonadoEcommerce>(nullptr);
}
