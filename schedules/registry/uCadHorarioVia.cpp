// The schedule registry's via page (sections naming the schedule's via when it differs from the
// line's, any section) and its seat re-use page (seats not boarded released after a time).

#include "KyDB.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "uBusca.h"
#include "uCadHorario.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>

// Creates the detail dataset tied to the schedule by Horario_Id, then the page that takes its data
// source, so the two steps can't be swapped. The columns are described later, in PrepararVia.
void TFCadHorario::CriarPaginaVia()
{
    dsHorarioVia = CriarDetalhe("HorarioVia", dtsHorarioVia, QStringLiteral("Horario_Id"));
    // clang-format off
    pagVia = MontarPagina(this, {.Name = "pagVia", .Title = "Via",
        .Subtitle = "Se a via for diferente da que está na linha, informe aqui um ou mais seccionamentos que "
                    "determinam a via.", .Source = dtsHorarioVia,
        .Rows = {{.Kind = ckNavigator, .Name = "navVia",
                  .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh}},
                 {.Kind = ckGrid, .Name = "grdVia", .Into = &grdVia}}});
    // clang-format on
    grdVia->OnEditButtonClick = [this](TDBGrid&) { grdViaEditButtonClick(); };
}

// The row stores only Seccionamento_Id, which is hidden. The user works with the code, and the
// code and name shown come from the outer join. The required mark is on the code, the column the
// user can see and fill.
void TFCadHorario::PrepararVia()
{
    // clang-format off
    dsHorarioVia->Metadata().Describe({.TableName = "HorarioVia",
        .Joins = "LEFT JOIN Seccionamento ON Seccionamento.Id = HorarioVia.Seccionamento_Id", .Order = "HorarioVia.Id"}, {
        {.FieldName = "Id", .Origin = "HorarioVia.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Horario_Id", .Origin = "HorarioVia.Horario_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffHide},
        {.FieldName = "Seccionamento_Id", .Origin = "HorarioVia.Seccionamento_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffModify | ffHistory | ffHide},
        {.FieldName = "Seccionamento_Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString,
         .DisplayLabel = "Código", .DisplayWidth = 10, .Flags = ffRequired,
         .OnSetText = [this](Field&, const QString& t) {
             // A typed code is resolved by the shared function, which is told the names of the id,
             // code and name columns. The ellipsis button fills the same three in
             // grdViaEditButtonClick.
             GetEvento().SeccionamentoSetText(*dsHorarioVia, QStringLiteral("Seccionamento_Id"),
                                              QStringLiteral("Seccionamento_Codigo"),
                                              QStringLiteral("Seccionamento_Nome"), t, false);
         }},
        {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString,
         .DisplayLabel = "Nome", .DisplayWidth = 90, .Flags = ffReadOnly},
    });
    // clang-format on
    dsHorarioVia->AfterOpen = [this](DataSet&) {
        grdVia->SetButtonStyle(QStringLiteral("Seccionamento_Codigo"), cbsEllipsis);
    };
}

// Serves the button of the whole grid, so it first checks that the selected column is the code; no
// selected column also ends it. Cancelling the search changes nothing.
void TFCadHorario::grdViaEditButtonClick()
{
    const Field* campo = grdVia->SelectedField();
    if (!campo || campo->FieldName() != QLatin1String("Seccionamento_Codigo"))
        return;
    TSeccionamento s;
    if (!GetBusca().Seccionamento(s, false))
        return;
    // The row must be in edit or insert state before values are forced into it. The id is the
    // value to be stored; code and name are set along with it so the grid shows the new section at
    // once.
    dsHorarioVia->EnsureEditing();
    dsHorarioVia->ForceValue(QStringLiteral("Seccionamento_Id"), Variant(s.Id));
    dsHorarioVia->ForceValue(QStringLiteral("Seccionamento_Codigo"), Variant(s.Codigo));
    dsHorarioVia->ForceValue(QStringLiteral("Seccionamento_Nome"), Variant(s.Nome));
}

// Builds the page for the schedule's seat re-use row. Its navigator has no insert button, only
// delete, edit, post, cancel and refresh. The explanatory label is made by hand and placed in the
// layout after the page exists.
void TFCadHorario::CriarPaginaReaproveitamento()
{
    dsReaproveitamento = CriarDetalhe("HorarioReaproveitamento", dtsReaproveitamento, QStringLiteral("Horario_Id"));
    // clang-format off
    pagReaproveitamento = MontarPagina(this, {.Name = "pagReaproveitamento", .Title = "Reaprov. poltrona",
        .Source = dtsReaproveitamento,
        .Rows = {{.Kind = ckNavigator, .Name = "navReaproveitamento",
                  .Buttons = {nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh}},
                 {.Kind = ckCheckBox, .Name = "chkAtivo", .Field = "Ativo",
                  .Caption = "Habilitar reaproveitamento de poltrona para este horário.",
                  .OnChange = [this](QObject* o) {
                      // Shows or hides the time as soon as the box changes, before the row is
                      // posted.
                      if (auto* c = qobject_cast<QCheckBox*>(o))
                          AjustarReaproveitamento(c->isChecked());
                  }},
                 {.Kind = ckEdit, .Name = "edtTempoMaximo", .Field = "TempoMaximo", .Caption = "Tempo máximo",
                  .Width = 8, .Into = &edtTempoMaximo}}});
    // clang-format on
    lblReaproveitamento = new QLabel(QStringLiteral("As poltronas não embarcadas pelo Checkin ou Aplicativo Embarque "
                                                    "rápido, serão liberadas após esse tempo configurado."),
                                     pagReaproveitamento);
    lblReaproveitamento->setObjectName(QStringLiteral("lblReaproveitamento"));
    lblReaproveitamento->setWordWrap(true);
    // The edit sits in a cell widget, and the page's rows are laid out in the box of that cell's
    // parent. The label must go into that outer box to appear above the edit.
    QWidget* celula = edtTempoMaximo->parentWidget();
    if (auto* caixa =
            celula && celula->parentWidget() ? qobject_cast<QBoxLayout*>(celula->parentWidget()->layout()) : nullptr) {
        // Inserting at the cell's own index pushes the cell down: with the cell at 2, the label
        // takes 2 and the cell moves to 3. If the cell is not directly in the box, indexOf gives
        // -1 and the label goes to the end.
        const int i = caixa->indexOf(celula);
        caixa->insertWidget(i < 0 ? caixa->count() : i, lblReaproveitamento);
    }
    // On every change of the row (a scroll, a reload, the box clicked).
    const auto ajustar = [this] {
        // The field is read only when there is a row to read. A row being inserted counts even
        // while the dataset is still empty; a closed dataset or one with no row hides the time.
        const bool linha =
            dsReaproveitamento->Active() && (!dsReaproveitamento->IsEmpty() || dsReaproveitamento->IsEditing());
        AjustarReaproveitamento(linha && dsReaproveitamento->FieldByName(QStringLiteral("Ativo")).AsInteger() == 1);
    };
    // Both signals run the same function, which works out the state afresh, so it does no harm if
    // one action fires the two. Passing this as context ends the connections when the form is
    // destroyed.
    connect(dtsReaproveitamento, &DataSource::dataChange, this, ajustar);
    connect(dtsReaproveitamento, &DataSource::dataSetChange, this, ajustar);
    // No signal has arrived yet, so the label and time start hidden.
    AjustarReaproveitamento(false);
}

// A new row starts with Ativo at 0, which keeps the time hidden through AjustarReaproveitamento.
// The maximum time is a time column, shown and read by the same hour functions of TEvento; they
// are bound to its address, so it must outlive the dataset.
void TFCadHorario::PrepararReaproveitamento()
{
    TEvento& evento = GetEvento();
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    // clang-format off
    dsReaproveitamento->Metadata().Describe({.TableName = "HorarioReaproveitamento",
        .Order = "HorarioReaproveitamento.Id"}, {
        {.FieldName = "Id", .Origin = "HorarioReaproveitamento.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Horario_Id", .Origin = "HorarioReaproveitamento.Horario_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffHide},
        {.FieldName = "Ativo", .Origin = "HorarioReaproveitamento.Ativo", .DataType = ftInteger,
         .DisplayLabel = "Reaproveitamento", .DefaultValue = 0, .Flags = editado | ffRequired},
        {.FieldName = "TempoMaximo", .Origin = "HorarioReaproveitamento.TempoMaximo", .DataType = ftTime,
         .DisplayLabel = "Tempo máximo", .Flags = editado | ffRequired,
         .OnGetText = std::bind_front(&TEvento::HoraGetText, &evento),
         .OnSetText = std::bind_front(&TEvento::HoraSetText, &evento)},
    });
    // clang-format on
}

// Changes only what is visible and leaves the row's values alone, so a time already entered is
// still there when the box is ticked again. Both the box's handler and the data source signals
// come through here.
void TFCadHorario::AjustarReaproveitamento(bool Ativo)
{
    lblReaproveitamento->setVisible(Ativo);
    // Hides the cell around the edit, not just the edit, so that no empty cell keeps its place in
    // the layout.
    if (QWidget* celula = edtTempoMaximo->parentWidget())
        celula->setVisible(Ativo);
}
