/*
 * Shows the fare add-ons of one voucher line in a modal dialog with a read-only grid and Finish as
 * its button. The exported function creates the form, loads the rows for the given id and only
 * then runs it, so the grid is filled when the window appears. The form owns the query through a
 * unique_ptr, while the data source merely points at it.
 */
#include "uAlpAgenciaAdicionalTarifa.h"

#include "AlpDialogosDados.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyZQuery.h"
#include "uLayoutPagina.h"

TFAlpAgenciaAdicionalTarifa::TFAlpAgenciaAdicionalTarifa(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    using K = WizardButtonKind;
    setObjectName(QStringLiteral("FAlpAgenciaAdicionalTarifa"));
    setWindowTitle(QStringLiteral("Adicionais da tarifa"));
    resize(420, 300);
    dtsAdicional = new TKyDataSource(this);
    dtsAdicional->setObjectName(QStringLiteral("dtsAdicional"));
    dtsAdicional->setAutoEdit(false);
    MontarPagina(this, {.Name = "pagMestre",
                        .Title = "Adicionais da tarifa",
                        .Subtitle = "Custos adicionais da tarfia.",
                        .VisibleButtons = {K::Finish},
                        .EnabledButtons = {K::Finish},
                        .Source = dtsAdicional,
                        .Rows = {{.Kind = ckGrid, .Name = "grdAdicional", .Into = &grdAdicional}}});
    grdAdicional->setReadOnly(true);
}

TFAlpAgenciaAdicionalTarifa::~TFAlpAgenciaAdicionalTarifa() = default;

void TFAlpAgenciaAdicionalTarifa::Carregar(int AlpPassagem_Id)
{
    // The source lets go of the old query first, because the assignment below destroys it; on a
    // second call the source would otherwise still point at a freed dataset.
    dtsAdicional->setDataSet(nullptr);
    qryAdicional = AdicionaisPassagemAlp(AlpPassagem_Id);
    dtsAdicional->setDataSet(qryAdicional.get());
}

int ExibirAlpAgenciaAdicionalTarifa(int AlpPassagem_Id)
{
    std::unique_ptr<TFAlpAgenciaAdicionalTarifa> dlg(CreateForm<TFAlpAgenciaAdicionalTarifa>());
    dlg->Carregar(AlpPassagem_Id);
    return dlg->ShowModal();
}
