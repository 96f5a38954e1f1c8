/*
 * Edits the reasons of one transshipment and, below them, the technical classifications of the
 * selected reason. Two data sets work as master and detail: the reason's Id selects the
 * classification rows and is copied into new ones. A code can be typed, which a database lookup
 * checks, or picked through the grid's ellipsis button; both ways also fill the description
 * column. Rules on pre-evaluated, classified and duplicate rows are raised as errors from the data
 * sets' events. The transshipment's Id must be set before Preparar, which describes, wires and
 * opens both data sets.
 */
#include "uBaldeacaoItemClassificacaoDlg.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySysUtils.h"
#include "KyZDataSet.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

#include <QLabel>
#include <QLayout>

#include <functional>
#include <memory>

namespace classificacaoBaldeacao {

bool PreAvaliacao(const DataSet& ds)
{
    return ds.FieldByName(QStringLiteral("PreAvaliacao")).AsInteger() == 1;
}

// Returns quietly for an ordinary row and raises for a pre-evaluated one; used before a delete
// and, through VerificarMotivoAlteravel, before an edit.
void RecusarPreAvaliacao(const DataSet& ds)
{
    if (PreAvaliacao(ds))
        RaiseError(QStringLiteral("Não é permitido excluir ou alterar uma pré-avalição."));
}

// Installs Acao as the grid's edit button handler, replacing one set earlier. Errors raised by the
// search or by the data set's checks are caught here and handed to HandleControlException, so they
// do not escape from the click.
void Proteger(TKyDBGrid* Grade, std::function<void()> Acao)
{
    Grade->OnEditButtonClick = [Acao = std::move(Acao)](TDBGrid&) {
        try {
            Acao();
        } catch (...) {
            HandleControlException();
        }
    };
}

} // namespace classificacaoBaldeacao

// Builds the controls and links the data sets, but opens nothing: the transshipment's Id is not
// known yet, and the fields are described later in Preparar.
TFBaldeacaoItemClassificacaoDlg::TFBaldeacaoItemClassificacaoDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    setObjectName(QStringLiteral("FBaldeacaoItemClassificacaoDlg"));
    setWindowTitle(QStringLiteral("Classificação técnica da baldeação"));
    resize(760, 520);
    pagMestre->setTitle(QStringLiteral("Classificação técnica"));
    pagMestre->setSubtitle(QStringLiteral("Classificação técnica sobre o motivo principal da baldeação"));
    dsBaldeacaoItem = new TKyZDataSet(this);
    dsBaldeacaoItem->setObjectName(QStringLiteral("dsBaldeacaoItem"));
    dsBaldeacaoItem->setConnection(&DM->Connection);
    dtsBaldeacaoItem = new TKyDataSource(dsBaldeacaoItem, this);
    dsClassificacaoTecnica = new TKyZDataSet(this);
    dsClassificacaoTecnica->setObjectName(QStringLiteral("dsClassificacaoTecnica"));
    dsClassificacaoTecnica->setConnection(&DM->Connection);
    dtsClassificacaoTecnica = new TKyDataSource(dsClassificacaoTecnica, this);
    // The detail shows the rows whose BaldeacaoItem_Id equals the Id of the current reason, so
    // moving in the upper grid changes the lower one.
    dsClassificacaoTecnica->setMasterSource(dtsBaldeacaoItem);
    dsClassificacaoTecnica->setMasterFields(QStringLiteral("Id"));
    dsClassificacaoTecnica->setDetailFields(QStringLiteral("BaldeacaoItem_Id"));

    auto* titulo = new QLabel(QStringLiteral("Classificação técnica sobre o motivo principal da baldeação"), pagMestre);
    titulo->setObjectName(QStringLiteral("pnlTitulo"));
    titulo->setAlignment(Qt::AlignCenter);
    QFont fonte = titulo->font();
    fonte.setBold(true);
    titulo->setFont(fonte);
    if (pagMestre->layout())
        pagMestre->layout()->addWidget(titulo);
    // MontarPagina fills this pointer through Into, so the button's caption can be changed only
    // after that call. It stays local because nothing else uses it.
    TKywwDBNavigator* navClassificacaoTecnica = nullptr;
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Source = dtsBaldeacaoItem, .Rows = {
        {.Kind = ckGroup, .Name = "pnlMotivo", .Caption = "Motivo principal da baldeação", .Rows = {
            {.Kind = ckNavigator, .Name = "navBaldeacaoItem",
             .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel}},
            {.Kind = ckGrid, .Name = "grdBaldeacaoItem", .Lines = 6, .Into = &grdBaldeacaoItem}}},
        {.Kind = ckNavigator, .Name = "navClassificacaoTecnica",
         .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh}, .Source = dtsClassificacaoTecnica,
         .Into = &navClassificacaoTecnica},
        {.Kind = ckGrid, .Name = "grdClassificacaoTecnica", .Source = dtsClassificacaoTecnica,
         .Into = &grdClassificacaoTecnica}}});
    // clang-format on
    navClassificacaoTecnica->Button(nbsInsert)->setCaption(QStringLiteral("Nova"));
    grdBaldeacaoItem->setCharCase(ecUpperCase);
    classificacaoBaldeacao::Proteger(grdBaldeacaoItem, [this] { grdBaldeacaoItemEditButtonClick(); });
    classificacaoBaldeacao::Proteger(grdClassificacaoTecnica, [this] { grdClassificacaoTecnicaEditButtonClick(); });
}

// Needs Baldeacao_Id already set, since the filter and the default value of new reasons both take
// it here. The events are attached before the data sets open, otherwise the AfterOpen handlers
// would miss the first opening.
void TFBaldeacaoItemClassificacaoDlg::Preparar()
{
    using namespace classificacaoBaldeacao;
    TEvento& evento = GetEvento();
    // For Id 57 the filter reads "BaldeacaoItem.Baldeacao_Id = 57". The bytes are kept in a local
    // because Describe gets only a pointer to them.
    const QByteArray filtro = QStringLiteral("BaldeacaoItem.Baldeacao_Id = %1").arg(Baldeacao_Id).toUtf8();
    // clang-format off
    dsBaldeacaoItem->Metadata().Describe({.TableName = "BaldeacaoItem",
        .Joins = "JOIN Baldeacao ON Baldeacao.Id = BaldeacaoItem.Baldeacao_Id"
                 " LEFT JOIN MotivoBaldeacao ON MotivoBaldeacao.Id = BaldeacaoItem.MotivoBaldeacao_Id",
        .Filter = filtro.constData(), .Order = "BaldeacaoItem.Id"}, {
        {.FieldName = "Id", .Origin = "BaldeacaoItem.Id", .DataType = ftInteger, .Flags = ffKey | ffHide},
        {.FieldName = "Baldeacao_Id", .Origin = "BaldeacaoItem.Baldeacao_Id", .DataType = ftInteger,
         .DefaultValue = Baldeacao_Id, .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "MotivoBaldeacao_Id", .Origin = "BaldeacaoItem.MotivoBaldeacao_Id", .DataType = ftInteger,
         .DisplayLabel = "Motivo", .DisplayWidth = 7, .Flags = ffInsert | ffModify | ffRequired | ffHistory,
         .OnSetText = [this](Field& f, const QString& t) {
             // An emptied code also clears the description, which would otherwise go on naming the
             // former reason.
             if (t.trimmed().isEmpty()) {
                 f.Clear();
                 dsBaldeacaoItem->ForceValue(QStringLiteral("MotivoBaldeacao_Descricao"), Variant::null());
                 return;
             }
             // Text that is not a number becomes 0 and is looked up as Id 0.
             const int id = t.trimmed().toInt();
             // An unknown reason and an inactive one both return no description and get the same
             // message. The error leaves before the field is assigned, so the refused code is not
             // stored.
             const Variant d = KyScalar(DM->Connection,
                 QStringLiteral("SELECT Descricao FROM MotivoBaldeacao WHERE Id = :Id AND Ativo = 1"), {{"Id", id}});
             if (d.isNullOrUnassigned())
                 RaiseErrorFmt(QStringLiteral("Motivo da baldeação não cadastrado ou indisponível: %d"), {id});
             f.setAsInteger(id);
             // The description belongs to the joined table and is read-only in the grid, so it is
             // put in by code to match the new reason at once.
             dsBaldeacaoItem->ForceValue(QStringLiteral("MotivoBaldeacao_Descricao"), d);
         }},
        {.FieldName = "MotivoBaldeacao_Descricao", .Origin = "MotivoBaldeacao.Descricao", .DataType = ftString,
         .Size = 100, .DisplayLabel = "Descrição", .DisplayWidth = 40, .Flags = ffReadOnly},
        {.FieldName = "Obs", .Origin = "BaldeacaoItem.Obs", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Observação", .DisplayWidth = 35, .Flags = ffInsert | ffModify | ffRequired | ffHistory},
        {.FieldName = "PreAvaliacao", .Origin = "BaldeacaoItem.PreAvaliacao", .DataType = ftInteger,
         .DisplayLabel = "Pré avaliação", .DisplayWidth = 15, .DefaultValue = 0,
         .Flags = ffInsert | ffModify | ffReadOnly | ffHistory, .ValidChars = "SIMsimNAOnaoÃã",
         .OnGetText = std::bind_front(&TEvento::BooleanGetText, &evento),
         .OnSetText = std::bind_front(&TEvento::BooleanSetText, &evento)},
    });
    dsClassificacaoTecnica->Metadata().Describe({.TableName = "BaldeacaoItemMotivo",
        .Joins = "LEFT JOIN MotivoBaldeacaoSubTipo AS ClassificacaoTecnica"
                 " ON ClassificacaoTecnica.Id = BaldeacaoItemMotivo.MotivoBaldeacaoSubTipo_Id",
        .Order = "BaldeacaoItemMotivo.Id"}, {
        {.FieldName = "Id", .Origin = "BaldeacaoItemMotivo.Id", .DataType = ftInteger, .DisplayLabel = "Ident.",
         .DisplayWidth = 7, .Flags = ffKey | ffHide},
        {.FieldName = "BaldeacaoItem_Id", .Origin = "BaldeacaoItemMotivo.BaldeacaoItem_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffHide | ffHistory},
        {.FieldName = "ClassificacaoTecnica_Id", .Origin = "BaldeacaoItemMotivo.MotivoBaldeacaoSubTipo_Id",
         .DataType = ftInteger, .DisplayLabel = "Código", .DisplayWidth = 10,
         .Flags = ffInsert | ffModify | ffRequired | ffHistory,
         .OnSetText = [this](Field& f, const QString& t) {
             if (t.trimmed().isEmpty()) {
                 f.Clear();
                 dsClassificacaoTecnica->ForceValue(QStringLiteral("ClassificacaoTecnica_Descricao"), Variant::null());
                 return;
             }
             // The typed code must belong to the current reason, and that reason must be active.
             // If classification 8 belongs to reason 3, typing 8 under reason 5 finds nothing and
             // is refused like an unknown code.
             const int id = t.trimmed().toInt();
             const Variant d = KyScalar(DM->Connection,
                 QStringLiteral("SELECT MotivoBaldeacaoSubTipo.Descricao FROM MotivoBaldeacaoSubTipo"
                                " JOIN MotivoBaldeacao ON MotivoBaldeacao.Id = MotivoBaldeacaoSubTipo.MotivoBaldeacao_Id"
                                " WHERE MotivoBaldeacaoSubTipo.Id = :Id AND MotivoBaldeacaoSubTipo.MotivoBaldeacao_Id = :Motivo"
                                " AND MotivoBaldeacao.Ativo = 1"),
                 {{"Id", id}, {"Motivo", dsBaldeacaoItem->FieldByName(QStringLiteral("MotivoBaldeacao_Id")).AsInteger()}});
             if (d.isNullOrUnassigned())
                 RaiseErrorFmt(QStringLiteral("Classificação técnica para o motivo da baldeação\rnão cadastrada ou "
                                              "indisponível: %d"), {id});
             f.setAsInteger(id);
             dsClassificacaoTecnica->ForceValue(QStringLiteral("ClassificacaoTecnica_Descricao"), d);
         }},
        {.FieldName = "ClassificacaoTecnica_Descricao", .Origin = "ClassificacaoTecnica.Descricao",
         .DataType = ftString, .Size = 100, .DisplayLabel = "Classificação", .DisplayWidth = 45, .Flags = ffReadOnly},
        {.FieldName = "Obs", .Origin = "BaldeacaoItemMotivo.Obs", .DataType = ftString, .Size = 255,
         .DisplayLabel = "Observação", .DisplayWidth = 42, .Flags = ffInsert | ffModify | ffHistory},
    });
    // clang-format on
    dsBaldeacaoItem->BeforeDelete = [](DataSet& d) { RecusarPreAvaliacao(d); };
    // The check runs before the row enters editing, so it blocks changes to the whole reason, its
    // observation included, and not just to the code.
    dsBaldeacaoItem->BeforeEdit = [this](DataSet&) { VerificarMotivoAlteravel(); };
    // The link column is hidden, so the user cannot fill it; a new classification takes the Id of
    // the reason current at that moment. The cast holds because this handler is attached to a
    // TKyZDataSet.
    dsClassificacaoTecnica->OnNewRecord = [this](DataSet& d) {
        static_cast<TKyZDataSet&>(d).ForceValue(QStringLiteral("BaldeacaoItem_Id"),
                                                dsBaldeacaoItem->FieldByName(QStringLiteral("Id")).Value());
    };
    dsClassificacaoTecnica->BeforePost = [](DataSet& d) {
        // Looks for another row with the same reason and classification. If row 3 already holds
        // classification 7, a second row with 7 is refused, while saving row 3 again with a new
        // observation passes because its own Id is left out.
        const bool duplicado =
            KyScalar(DM->Connection,
                     QStringLiteral("SELECT EXISTS(SELECT 1 FROM BaldeacaoItemMotivo WHERE BaldeacaoItem_Id = :Item"
                                    " AND MotivoBaldeacaoSubTipo_Id = :SubTipo AND Id <> :Id)"),
                     {{"Item", d.FieldByName(QStringLiteral("BaldeacaoItem_Id")).AsInteger()},
                      {"SubTipo", d.FieldByName(QStringLiteral("ClassificacaoTecnica_Id")).AsInteger()},
                      {"Id", d.FieldByName(QStringLiteral("Id")).AsInteger()}})
                .toInt()
            != 0;
        if (duplicado)
            RaiseError(QStringLiteral("Registro duplicado."));
    };
    // Gives both code columns the ellipsis that leads to the search. One handler serves both data
    // sets, so each opening sets the two grids again.
    const auto botoes = [this](DataSet&) {
        grdBaldeacaoItem->SetButtonStyle(QStringLiteral("MotivoBaldeacao_Id"), cbsEllipsis);
        grdClassificacaoTecnica->SetButtonStyle(QStringLiteral("ClassificacaoTecnica_Id"), cbsEllipsis);
    };
    dsBaldeacaoItem->AfterOpen = botoes;
    dsClassificacaoTecnica->AfterOpen = botoes;
    // The master opens first so that the detail has a current reason to select its rows by.
    dsBaldeacaoItem->Open();
    dsClassificacaoTecnica->Open();
}

// Raises unless the current reason may be edited. The pre-evaluation test comes first because it
// needs no query, and its message wins when both refusals apply.
void TFBaldeacaoItemClassificacaoDlg::VerificarMotivoAlteravel()
{
    classificacaoBaldeacao::RecusarPreAvaliacao(*dsBaldeacaoItem);
    // Asks the table and not the lower grid, so a classification still being typed does not count
    // until it is posted.
    const bool classificado =
        KyScalar(DM->Connection,
                 QStringLiteral("SELECT EXISTS(SELECT 1 FROM BaldeacaoItemMotivo WHERE BaldeacaoItem_Id = :Id)"),
                 {{"Id", dsBaldeacaoItem->FieldByName(QStringLiteral("Id")).AsInteger()}})
            .toInt()
        != 0;
    if (classificado)
        RaiseError(QStringLiteral("Existe classificação técnica informada para este motivo.\rExclua antes a "
                                  "classificação técnica para realizar a alteração."));
}

void TFBaldeacaoItemClassificacaoDlg::FormShow()
{
    // Centring follows the base class's own work, so this position is the last one set. In a 1920
    // x 1040 area starting at 0,0 the centre is 959,519; a 760 x 520 window has its centre at
    // 379,259 and moves to 580,260.
    TFBaseDlg::FormShow();
    const QRect area = WorkAreaRect();
    move(area.center() - rect().center());
}

void TFBaldeacaoItemClassificacaoDlg::grdBaldeacaoItemEditButtonClick()
{
    // The click handler serves the whole grid, so a click with another column selected does
    // nothing.
    if (grdBaldeacaoItem->SelectedField() != dsBaldeacaoItem->FindField("MotivoBaldeacao_Id"))
        return;
    TMotivoBaldeacao m;
    if (!GetBusca().MotivoBaldeacao(m, false))
        return;
    // Editing starts only after a reason has been chosen, so a cancelled search leaves the row
    // untouched. If starting the edit is refused, neither value below is written.
    dsBaldeacaoItem->EnsureEditing();
    dsBaldeacaoItem->ForceValue(QStringLiteral("MotivoBaldeacao_Id"), m.Id);
    dsBaldeacaoItem->ForceValue(QStringLiteral("MotivoBaldeacao_Descricao"), m.Descricao);
}

void TFBaldeacaoItemClassificacaoDlg::grdClassificacaoTecnicaEditButtonClick()
{
    if (grdClassificacaoTecnica->SelectedField() != dsClassificacaoTecnica->FindField("ClassificacaoTecnica_Id"))
        return;
    TMotivoBaldeacaoSubTipo s;
    // The search receives the current reason, the same key that the lookup of a typed code
    // demands.
    s.MotivoBaldeacao_Id = dsBaldeacaoItem->FieldByName(QStringLiteral("MotivoBaldeacao_Id")).AsInteger();
    if (!GetBusca().MotivoBaldeacaoSubTipo(s))
        return;
    // As with the reason, the row enters editing only after a choice, and code and description are
    // written together so the grid never pairs a new code with the old text.
    dsClassificacaoTecnica->EnsureEditing();
    dsClassificacaoTecnica->ForceValue(QStringLiteral("ClassificacaoTecnica_Id"), s.Id);
    dsClassificacaoTecnica->ForceValue(QStringLiteral("ClassificacaoTecnica_Descricao"), s.Descricao);
}

void TFBaldeacaoItemClassificacaoDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseDlg::FormCloseQuery(CanClose);
    // Confirming with OK posts a classification still being edited, which runs the duplicate check
    // as well. With another result, or when the base class has refused to close, nothing is posted
    // here.
    if (CanClose && ModalResult() == mrOk && dsClassificacaoTecnica->IsEditing())
        dsClassificacaoTecnica->Post();
}

// Shows the dialog for one transshipment and returns when it closes; the form is then destroyed by
// its unique_ptr. The modal result is not passed on.
void ExibirClassificacaoTecnica(int Baldeacao_Id)
{
    std::unique_ptr<TFBaldeacaoItemClassificacaoDlg> dlg(CreateForm<TFBaldeacaoItemClassificacaoDlg>());
    // The Id must come before Preparar, which builds the filter from it.
    dlg->Baldeacao_Id = Baldeacao_Id;
    dlg->Preparar();
    dlg->ShowModal();
}
