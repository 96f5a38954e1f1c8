/*
 * Edits the alternative boarding sections of a single schedule stop in a grid over its own
 * dataset. The constructor builds the page and its events; Preparar then takes the current stop
 * from the registry, describes the dataset, binds the stop as the query's parameter and opens it.
 * A section can be typed by code or picked through the ellipsis button, and both ways fill the
 * same three fields. FFormHorario has to be set before Preparar, which dereferences it.
 */
#include "uHorarioUnidadeEmbarque.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyZDataSet.h"
#include "uBusca.h"
#include "uCadHorario.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uRegistros.h"

#include <memory>

TFHorarioUnidadeEmbarque::TFHorarioUnidadeEmbarque(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    setObjectName(QStringLiteral("FHorarioUnidadeEmbarque"));
    setWindowTitle(QStringLiteral("Unidades de embarque"));
    resize(620, 420);
    pagMestre->setTitle(QStringLiteral("Unidades de embarque"));
    pagMestre->setSubtitle(QStringLiteral("Unidades de embarque do seccionamento"));
    dsUnidadeEmbarque = new TKyZDataSet(this);
    dsUnidadeEmbarque->setObjectName(QStringLiteral("dsUnidadeEmbarque"));
    dtsUnidadeEmbarque = new TKyDataSource(dsUnidadeEmbarque, this);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Source = dtsUnidadeEmbarque, .Rows = {
        {.Kind = ckNavigator, .Name = "navUnidadeEmbarque",
         .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh}},
        {.Kind = ckGrid, .Name = "grdUnidadeEmbarque", .Into = &grdUnidadeEmbarque}}});
    // clang-format on
    grdUnidadeEmbarque->OnEditButtonClick = [this](TDBGrid&) { grdUnidadeEmbarqueEditButtonClick(); };
    // The option follows each state change: Tab walks the cells while a row is being edited, and
    // otherwise the grid does not hold it.
    connect(dtsUnidadeEmbarque, &DataSource::stateChange, this,
            [this] { grdUnidadeEmbarque->SetOption(dgTabs, dsUnidadeEmbarque->IsEditing()); });
}

void TFHorarioUnidadeEmbarque::Preparar()
{
    // Zero stands for no current stop, when the stops dataset is closed or empty. The id is read
    // once, so moving to another stop in the registry later does not change the rows shown here.
    HorarioItem_Id = FFormHorario->dsHorarioItem->Active() && !FFormHorario->dsHorarioItem->IsEmpty()
                         ? FFormHorario->dsHorarioItem->FieldByName(QStringLiteral("Id")).AsInteger()
                         : 0;
    // Shared by the two columns that belong to the table and are written on insert and on update;
    // the joined code and name do not carry it.
    const TKyMetaFieldFlags gravado = ffInsert | ffModify | ffHistory;
    dsUnidadeEmbarque->setConnection(FFormHorario->dsMestre->Connection());
    dsUnidadeEmbarque->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsUnidadeEmbarque->Metadata().Describe({.TableName = "HorarioItemEmbarqueAlternativo",
        .Joins = "LEFT JOIN Seccionamento ON Seccionamento.Id = HorarioItemEmbarqueAlternativo.Seccionamento_Id",
        .ConstFilter = "HorarioItemEmbarqueAlternativo.HorarioItem_Id = :HorarioItem_Id"}, {
        {.FieldName = "Id", .Origin = "HorarioItemEmbarqueAlternativo.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Seccionamento_Id", .Origin = "HorarioItemEmbarqueAlternativo.Seccionamento_Id",
         .DataType = ftInteger, .Flags = gravado | ffRequired | ffHide},
        {.FieldName = "Seccionamento_Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString,
         .DisplayLabel = "Código", .DisplayWidth = 10, .Flags = 0,
         .OnSetText = [this](Field&, const QString& t) {
             // A typed code is resolved against the sections, with the names of the id, code and
             // name fields passed along so that all three change together.
             GetEvento().SeccionamentoSetText(*dsUnidadeEmbarque, QStringLiteral("Seccionamento_Id"),
                                              QStringLiteral("Seccionamento_Codigo"),
                                              QStringLiteral("Seccionamento_Nome"), t, false);
         }},
        {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString,
         .DisplayLabel = "Nome", .DisplayWidth = 80, .Flags = ffReadOnly},
        {.FieldName = "HorarioItem_Id", .Origin = "HorarioItemEmbarqueAlternativo.HorarioItem_Id",
         .DataType = ftInteger, .Flags = gravado | ffReadOnly | ffHide},
    });
    // clang-format on
    dsUnidadeEmbarque->Params().Add(QStringLiteral("HorarioItem_Id"));
    // The filter in ConstFilter refers to this parameter, so it needs its value before Open.
    dsUnidadeEmbarque->ParamByName("HorarioItem_Id").setAsInteger(HorarioItem_Id);
    dsUnidadeEmbarque->BeforePost = [this](DataSet&) {
        // The column is hidden and read-only, so the user cannot fill it; each post writes the
        // link to the stop here. Without it a new row would belong to no stop and fall outside the
        // filter.
        dsUnidadeEmbarque->ForceValue(QStringLiteral("HorarioItem_Id"), Variant(HorarioItem_Id));
    };
    dsUnidadeEmbarque->Open();
    grdUnidadeEmbarque->SetButtonStyle(QStringLiteral("Seccionamento_Codigo"), cbsEllipsis);
}

void TFHorarioUnidadeEmbarque::grdUnidadeEmbarqueEditButtonClick()
{
    // The click is for the grid as a whole, so the selected column is tested first: the search
    // belongs to the code column alone.
    const TColumn* coluna = grdUnidadeEmbarque->SelectedColumn();
    if (!coluna || coluna->FieldName() != QLatin1String("Seccionamento_Codigo"))
        return;
    TSeccionamento s;
    // The search runs before Edit, so giving it up leaves the dataset in the state it was in.
    if (!GetBusca().Seccionamento(s, false))
        return;
    if (!dsUnidadeEmbarque->IsEditing())
        dsUnidadeEmbarque->Edit();
    // Id, code and name are set together, because only the id is stored and the other two come
    // from the join: changing one alone would show a section other than the one saved. The name is
    // read-only, hence ForceValue.
    dsUnidadeEmbarque->ForceValue(QStringLiteral("Seccionamento_Id"), Variant(s.Id));
    dsUnidadeEmbarque->ForceValue(QStringLiteral("Seccionamento_Codigo"), Variant(s.Codigo));
    dsUnidadeEmbarque->ForceValue(QStringLiteral("Seccionamento_Nome"), Variant(s.Nome));
}

void AbrirHorarioUnidadeEmbarque(TFCadHorario* Form)
{
    std::unique_ptr<TFHorarioUnidadeEmbarque> dlg(CreateForm<TFHorarioUnidadeEmbarque>());
    dlg->FFormHorario = Form;
    dlg->Preparar();
    dlg->ShowModal();
}
