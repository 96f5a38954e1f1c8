/*
 * Runs a modal dialog over the validity periods of one integrated-system line. The constructor
 * builds the page, navigator and grid around dsMestre; Preparar then gives that dataset its
 * connection, the line id and the typing callback before opening it, so SistemaIntegradoLinha_Id
 * must be set first. Buttons, double-click and shortcuts act on the dataset's current record, and
 * Cancelada, read from DataCancel, decides whether that record can be cancelled or edited, or is
 * only shown.
 */
#include "uSistemaIntegradoVigencia.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyZDataSet.h"
#include "KywwDBNavigator.h"
#include "SistemasIntegrados.h"
#include "uLayoutPagina.h"
#include "uVigenciaDataDlg.h"

#include <QBoxLayout>
#include <QStyle>

#include <memory>

TFSistemaIntegradoVigencia::TFSistemaIntegradoVigencia(QWidget* AOwner) : TFBaseAss(AOwner)
{
    setObjectName(QStringLiteral("FSistemaIntegradoVigencia"));
    setWindowTitle(QStringLiteral("Vigências"));
    setBorderStyle(bsDialog);
    resize(640, 380);
    dsMestre = new TKyZDataSet(this);
    dsMestre->setObjectName(QStringLiteral("dsMestre"));
    dtsMestre = new TKyDataSource(dsMestre, this);
    dtsMestre->setObjectName(QStringLiteral("dtsMestre"));
    // Into hands back the created controls: navMestre and grdMestre are null until this call
    // returns, so the lines that use them must follow it.
    MontarPagina(this, {.Name = "pagMestre",
                        .Title = "Vigências",
                        .Subtitle = "Informe os períodos de vigências.",
                        .Source = dtsMestre,
                        .Rows = {{.Kind = ckNavigator,
                                  .Name = "navMestre",
                                  .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsRefresh},
                                  .Into = &navMestre},
                                 {.Kind = ckGrid, .Name = "grdMestre", .Into = &grdMestre}}});
    navMestre->Button(nbsInsert)->setCaption(QStringLiteral("Nova"));
    navMestreCancelar = navMestre->InsertButton(QStringLiteral("navMestreCancelar"), QStringLiteral("Cancelar"),
                                                style()->standardIcon(QStyle::SP_DialogCancelButton), nbsRefresh);
    navMestreCancelar->OnClick = [this](QObject*) { navMestreCancelarClick(); };
    grdMestre->setReadOnly(true);
    grdMestre->OnDblClick = [this](TDBGrid&) { grdMestreDblClick(); };
    // Tests the row being drawn, not the current record, which is why Cancelada() cannot serve
    // here. A negative DrawnRow() keeps the default font colour.
    grdMestre->OnGetColor = [this](TKyDBGrid& g, const Field&, QColor&, QColor& fonte) {
        if (g.DrawnRow() >= 0
            && !dsMestre->ViewValue(g.DrawnRow(), dsMestre->FieldByName(QStringLiteral("DataCancel")))
                    .isNullOrUnassigned())
            fonte = QColor(Qt::gray);
    };
    // Cancelling a period is offered while the current one is not cancelled.
    connect(dtsMestre, &DataSource::dataChange, this, [this](Field*) {
        navMestreCancelar->setEnabled(dsMestre->Active() && !dsMestre->IsEmpty() && !Cancelada());
    });
}

void TFSistemaIntegradoVigencia::Preparar()
{
    TFBaseAss::Preparar();
    dsMestre->setConnection(&DM->Connection);
    // The dialog types every new or changed period, except for a caller that fills them itself.
    PrepararVigenciasSistemaIntegrado(
        *dsMestre, [this] { return SistemaIntegradoLinha_Id; },
        [this](DataSet& d) {
            if (dsMestre->Tag == 0)
                VigenciaDataDlg(&d);
        });
    dsMestre->Open();
    navMestreCancelar->setEnabled(!dsMestre->IsEmpty() && !Cancelada());
}

// A closed or empty dataset counts as not cancelled, so callers that need a record test for one
// themselves.
bool TFSistemaIntegradoVigencia::Cancelada() const
{
    return dsMestre->Active() && !dsMestre->IsEmpty() && !dsMestre->FieldByName(QStringLiteral("DataCancel")).IsNull();
}

void TFSistemaIntegradoVigencia::navMestreCancelarClick()
{
    // Repeats the condition behind the button's enabled state, so a direct call neither cancels
    // twice nor reads a missing record.
    if (!dsMestre->Active() || dsMestre->IsEmpty() || Cancelada())
        return;
    DM->CancelarVigencia(dsMestre->FieldByName(QStringLiteral("Vigencia_Id")).AsInteger());
    // CancelarVigencia receives only the id, so the dataset's copy of the row is reread to pick up
    // the change.
    dsMestre->RefreshRecord();
}

void TFSistemaIntegradoVigencia::grdMestreDblClick()
{
    if (!dsMestre->Active() || dsMestre->IsEmpty())
        return;
    // A cancelled period goes straight to the dialog without entering edit state; the other branch
    // starts an edit, whose dialog comes from the callback set in Preparar.
    if (Cancelada())
        VigenciaDataDlg(dsMestre);
    else
        dsMestre->Edit();
}

void TFSistemaIntegradoVigencia::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    if (grdMestre->hasFocus()) {
        if (Key == Qt::Key_Insert && Shift == Qt::NoModifier) {
            Key = 0;
            navMestre->BtnClick(nbsInsert);
            return;
        }
        // Deleting needs Ctrl; a plain Delete falls through to the base form.
        if (Key == Qt::Key_Delete && Shift == Qt::ControlModifier) {
            Key = 0;
            navMestre->BtnClick(nbsDelete);
            return;
        }
    }
    TFBaseAss::FormKeyDown(Key, Shift);
}

void ExecutarSistemaIntegradoVigencia(int SistemaIntegradoLinha_Id)
{
    std::unique_ptr<TFSistemaIntegradoVigencia> form(CreateForm<TFSistemaIntegradoVigencia>(nullptr));
    // The id has to be set before Preparar, which opens the dataset. The form has no owner, so the
    // unique_ptr frees it once ShowModal returns.
    form->SistemaIntegradoLinha_Id = SistemaIntegradoLinha_Id;
    form->Preparar();
    form->ShowModal();
}
