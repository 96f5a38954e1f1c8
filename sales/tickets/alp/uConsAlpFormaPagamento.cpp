/*
 * Shows how a voucher was paid, in a read-only grid over an in-memory dataset. The constructor
 * prepares the dataset's structure before binding the page to it, Carregar fills it for one
 * voucher, and ExibirConsAlpFormaPagamento runs both in that order and then shows the dialog
 * modally.
 */
#include "uConsAlpFormaPagamento.h"

#include "AlpDialogosDados.h"
#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "uLayoutPagina.h"

#include <memory>

TFConsAlpFormaPagamento::TFConsAlpFormaPagamento(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    setObjectName(QStringLiteral("FConsAlpFormaPagamento"));
    setWindowTitle(QStringLiteral("Informação de pagamento"));
    resize(640, 260);
    cdsResultado = new TKyClientDataSet(this);
    cdsResultado->setObjectName(QStringLiteral("cdsResultado"));
    PrepararFormaPagamentoAlp(*cdsResultado);
    dtsResultado = new TKyDataSource(cdsResultado, this);
    dtsResultado->setObjectName(QStringLiteral("dtsResultado"));
    // Together with the read-only grid, this keeps a keystroke from putting the result into edit.
    dtsResultado->setAutoEdit(false);
    MontarPagina(this, {.Name = "pagMestre",
                        .Title = "Informação de pagamento",
                        .Subtitle = "Abaixo as informações de pagamento desta ALP.",
                        .Source = dtsResultado,
                        .Rows = {{.Kind = ckGrid, .Name = "grdResultado", .Into = &grdResultado}}});
    grdResultado->setReadOnly(true);
}

void TFConsAlpFormaPagamento::Carregar(int Alp_Id)
{
    pagMestre->setTitle(QStringLiteral("Informação de pagamento - ALP Id: ") + QString::number(Alp_Id));
    // The rows of an earlier voucher are dropped first, so that a second call does not mix two
    // vouchers.
    cdsResultado->EmptyDataSet();
    CarregarFormaPagamentoAlp(DM->ConnectionLeitura, Alp_Id, *cdsResultado);
}

int ExibirConsAlpFormaPagamento(int Alp_Id)
{
    std::unique_ptr<TFConsAlpFormaPagamento> dlg(CreateForm<TFConsAlpFormaPagamento>());
    // Loaded before it is shown, because ShowModal returns only when the dialog closes; the
    // unique_ptr then frees it.
    dlg->Carregar(Alp_Id);
    return dlg->ShowModal();
}
