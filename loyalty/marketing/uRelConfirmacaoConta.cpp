/*
 * Runs a wizard that lists the sign-up e-mails of a period and marks the accounts that were
 * confirmed. The constructor builds the parameter and result pages, sets up the grid's totals and
 * commands, and logs the opening of the form. EntrarResultado validates the period, fills cdsDados
 * through CarregarConfirmacoesConta over the read connection and attaches it to the page through
 * dtsDados.
 */
#include "uRelConfirmacaoConta.h"

#include "DataModule.h"
#include "Demonstrativos.h"
#include "KyConnect.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyGridComandos.h"
#include "KyMessages.h"
#include "KywwDBDateTimePicker.h"
#include "RelMarketing.h"
#include "uLayoutPagina.h"
#include "uRelCarrinhoAbandonadoEcommerce.h"

#include <QAction>

TFRelConfirmacaoConta::TFRelConfirmacaoConta(QWidget* AOwner) : TFBaseDemonstrativo(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelConfirmacaoConta"));
    setWindowTitle(QStringLiteral("Relatório de confirmação de contas e reenvio de email"));
    resize(760, 520);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros desejados e clique em Avançar.",
        .VisibleButtons = {K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
        .Rows = LinhasPeriodo(
            {.Kind = ckDatePicker, .Name = "edtDataInicial", .Caption = "Data inicial", .Width = 12,
             .Default = TDateTime::today().addDays(-30), .Into = &edtDataInicial},
            {.Kind = ckDatePicker, .Name = "edtDataFinal", .Caption = "Data final", .Width = 12,
             .Default = TDateTime::today(), .Into = &edtDataFinal})});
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
    // The field holds 1 or 0 and is shown as a boolean with those as its true and false values.
    cxGridDados->setBooleanFields({QStringLiteral("Confirmou=1,0")});
    cxGridDadosRodape = RodapeGrade(*cxGridDados);
    cxGridDadosRodape->SetCount(QStringLiteral("Id"), QStringLiteral("Qtd: #,##0"), Qt::AlignLeft);
    // Summing the 1 and 0 values counts the confirmed rows: 1, 0 and 1 give 2, beside a row count
    // of 3.
    cxGridDadosRodape->SetSum(QStringLiteral("Confirmou"), QStringLiteral("Confirmados: #,##0"), Qt::AlignLeft);
    popDados = ComandosGrade(*cxGridDados, "popDados", cxGridDadosRodape, feCinco);
    popDados->ExportAction()->setText(QStringLiteral("Exportar TXT"));
    // The statement shows named persons: each opening is logged, and a failed log row is shown
    // without keeping the statement closed.
    KyGuarded([this] {
        DM->LogSistemaLGPD(0, QString::fromUtf8(SSistemaLGPDDemonstrativo),
                           QString::fromUtf8(SOperacaoLGPDDemonstrativo), windowTitle());
    });
}

void TFRelConfirmacaoConta::EntrarResultado(WizardPage*)
{
    // Detached before the checks, so a rejected period leaves the page without the previous rows.
    dtsDados->setDataSet(nullptr);
    // Empty or reversed dates are refused first, so the difference computed below is between two
    // real dates and is not negative.
    VerificarDatasPreenchidas(edtDataInicial, edtDataFinal);
    // The difference between the dates may be up to 31: 1 January to 1 February gives 31 and
    // passes, 2 February gives 32 and is refused. The default period, starting 30 days before
    // today, is within it.
    if (edtDataInicial->Date().toQDate().daysTo(edtDataFinal->Date().toQDate()) >= 32)
        RaiseControlError(edtDataFinal, QStringLiteral("O intervalo não pode ser maior que 31 dias!"));
    Aguardar(QStringLiteral("Aguarde enquanto o sistema busca os dados..."), [this] {
        CarregarConfirmacoesConta(DM->ConnectionLeitura, edtDataInicial->Date(), edtDataFinal->Date(), *cdsDados);
    });
    dtsDados->setDataSet(cdsDados);
}

TFRelConfirmacaoConta* ExibirRelConfirmacaoConta()
{
    return ShowForm<TFRelConfirmacaoConta>(nullptr);
}
