/*
 * Keeps rules made of a type and a region and, under each rule, the periods in which it applies,
 * as a master dataset with a detail dataset. The constructor builds the controls, and Preparar
 * then describes the fields, hooks the dataset events and opens master and detail in that order. A
 * period spans two tables: the link row in RegrasPorDataVigencia, which the detail dataset writes,
 * and the Vigencia row it points at, which the update events write before the link or remove after
 * it. Period dates are typed in a dialog that opens from the insert and edit events, so the grid
 * itself stays read-only.
 */
#include "uRegrasPorData.h"

#include "DataModule.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyExtCtrls.h"
#include "KyMessages.h"
#include "RegrasPorData.h"
#include "Vigencias.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uRegistros.h"
#include "uVigenciaDataDlg.h"

#include <QBoxLayout>
#include <QStyle>

TRegrasPorData::TRegrasPorData(QWidget* AOwner) : TFBaseAssDB(AOwner)
{
    setObjectName(QStringLiteral("RegrasPorData"));
    setWindowTitle(QStringLiteral("Regras por data"));
    setBorderStyle(bsDialog);
    resize(700, 520);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Regras por data",
        .Subtitle = "Cadastro e manutenção de regras por data.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Ident.", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDataRegistro", .Field = "DataRegistro", .Caption = "Data registro",
             .Width = 10, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtHoraRegistro", .Field = "HoraRegistro", .Caption = "Hora registro",
             .Width = 8, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtUsuario_Nome", .Field = "Usuario_Nome", .Caption = "Usuário", .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Descrição",
             .CharCase = ecUpperCase},
            {.Kind = ckComboBox, .Name = "cbxTipo", .Field = "Tipo", .Caption = "Tipo de regra", .Width = 50,
             .Items = {"Verificar o limite de 500 Km para a venda de passagem idoso parcial",
                       "Programação de venda de passagem pela data da viagem",
                       "Bloqueio de emissão de desconto autorizado",
                       "Bloqueio na marcação de poltrona para idoso parcial",
                       "Programação de venda de passagem melhor idade 50%"},
             .Style = csDropDownList, .Into = &cbxTipo},
            {.Kind = ckComboBox, .Name = "cbxTipoBloqueio", .Field = "TipoBloqueio", .Caption = "Aplicar", .Width = 20,
             .Beside = true, .Items = {"Somente Norte", "Somente Sul", "Ambas as regiões"}, .Style = csDropDownList,
             .Into = &cbxTipoBloqueio},
        }});
    // clang-format on
    layMestre->setStretch(layMestre->count() - 1, 0);
    // The master opens on a filter that matches no saved rule, so this search is how a stored one
    // gets on screen. When the search returns false the current filter stays as it is.
    navMestreLocalizar->OnClick = [this](QObject*) {
        TRegrasPorDataVigencia regra;
        if (GetBusca().RegrasPorData(regra))
            Filtrar(dsMestre, QStringLiteral("RegrasPorData.Id = ") + QString::number(regra.Id));
    };

    auto* pnlVigencias = new TKyPanel(pagMestre);
    pnlVigencias->setObjectName(QStringLiteral("pnlVigencias"));
    pnlVigencias->setCaption(QStringLiteral("Vigências"));
    pnlVigencias->setColor(QColor(0, 128, 0));
    pnlVigencias->setStyleSheet(QStringLiteral("color: white"));
    pnlVigencias->setFixedHeight(20);
    layMestre->addWidget(pnlVigencias);
    // Has to come before the second MontarPagina call, which takes dtsVigencia as its source, and
    // before the signal connections below.
    dsVigencia = CriarDetalhe("Vigencia", dtsVigencia, QStringLiteral("RegrasPorData_Id"));
    MontarPagina(this, {.Name = "pagMestre",
                        .Source = dtsVigencia,
                        .Rows = {{.Kind = ckNavigator,
                                  .Name = "navVigencia",
                                  .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsRefresh},
                                  .Into = &navVigencia},
                                 {.Kind = ckGrid, .Name = "grdVigencia", .Into = &grdVigencia}}});
    navVigencia->Button(nbsInsert)->setCaption(QStringLiteral("Nova"));
    navVigenciaCancelar = navVigencia->InsertButton(QStringLiteral("navVigenciaCancelar"), QStringLiteral("Cancelar"),
                                                    style()->standardIcon(QStyle::SP_DialogCancelButton), nbsDelete);
    navVigenciaCancelar->OnClick = [this](QObject*) { navVigenciaCancelarClick(); };
    // Cells are not typed into: a double click puts the row in edit state, and AfterEdit then
    // opens the period dialog.
    grdVigencia->setReadOnly(true);
    grdVigencia->OnDblClick = [this](TDBGrid&) { grdVigenciaDblClick(); };
    // Painting does not move the current record, so the cancel date is read by drawn row and not
    // with the field's own value. With the first row current and the third being painted, the
    // field would give the first row's date. A negative DrawnRow has no record behind it and keeps
    // the default color.
    grdVigencia->OnGetColor = [this](TKyDBGrid& g, const Field&, QColor&, QColor& fonte) {
        if (g.DrawnRow() >= 0
            && !dsVigencia->ViewValue(g.DrawnRow(), dsVigencia->FieldByName(QStringLiteral("DataCancel")))
                    .isNullOrUnassigned())
            fonte = QColor(Qt::gray);
    };
    // Both signals are needed: moving to another row changes whether the period is cancelled,
    // while starting or ending an edit changes only the state, which AtualizarCancelar also tests.
    connect(dtsVigencia, &DataSource::dataChange, this, [this](Field*) { AtualizarCancelar(); });
    connect(dtsVigencia, &DataSource::stateChange, this, [this] { AtualizarCancelar(); });
}

void TRegrasPorData::FormCreate()
{
    TFBaseAssDB::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre, dsVigencia}, {paPost});
    Preparar();
}

// Field descriptions and event handlers are in place before the two Open calls at the end, so the
// first load already works with them.
void TRegrasPorData::Preparar()
{
    TFBaseAssDB::Preparar();
    TEvento* evento = &GetEvento();
    // For columns written on insert and on update and kept in the history. Usuario_Nome does not
    // get these flags because it comes from the joined Usuarios table.
    const TKyMetaFieldFlags gravado = ffInsert | ffModify | ffHistory;
    // clang-format off
    dsMestre->setIdField(QStringLiteral("Id"));
    // The filter asks for a null key, which no saved rule has, so the form starts empty instead of
    // loading the whole table.
    dsMestre->Metadata().Describe(
        {.TableName = "RegrasPorData",
         .Joins = "LEFT JOIN Usuarios ON Usuarios.IdUser = RegrasPorData.Usuario_Id",
         .Filter = "RegrasPorData.Id IS NULL"},
        {
            {.FieldName = "Id", .Origin = "RegrasPorData.Id", .DataType = ftInteger, .DisplayLabel = "Ident.",
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "DataRegistro", .Origin = "RegrasPorData.DataRegistro", .DataType = ftDate,
             .DisplayLabel = "Data registro", .DefaultValue = "{Date}", .Flags = gravado},
            {.FieldName = "HoraRegistro", .Origin = "RegrasPorData.HoraRegistro", .DataType = ftTime,
             .DisplayLabel = "Hora registro", .DefaultValue = "{Time}", .Flags = gravado},
            {.FieldName = "Descricao", .Origin = "RegrasPorData.Descricao", .DataType = ftString,
             .DisplayLabel = "Descrição", .Flags = gravado | ffRequired},
            {.FieldName = "Tipo", .Origin = "RegrasPorData.Tipo", .DataType = ftSmallint, .Alignment = faLeft,
             .DisplayLabel = "Tipo de regra", .Flags = gravado | ffRequired,
             .OnGetText = std::bind_front(&TEvento::RegrasPorVigenciaTipoGetText, evento),
             .OnSetText = std::bind_front(&TEvento::RegrasPorVigenciaTipoSetText, evento)},
            {.FieldName = "TipoBloqueio", .Origin = "RegrasPorData.TipoBloqueio", .DataType = ftSmallint,
             .Alignment = faLeft, .DisplayLabel = "Aplicar", .DefaultValue = 3, .Flags = gravado | ffRequired,
             .OnGetText = std::bind_front(&TEvento::RegrasPorVigenciaTipoBloqueioGetText, evento),
             .OnSetText = std::bind_front(&TEvento::RegrasPorVigenciaTipoBloqueioSetText, evento)},
            {.FieldName = "Usuario_Id", .Origin = "RegrasPorData.Usuario_Id", .DataType = ftInteger,
             .DefaultValue = "{KySession.Usuario_Id}", .Flags = ffInsert | ffModify | ffReadOnly | ffRequired},
            {.FieldName = "Usuario_Nome", .Origin = "Usuarios.Nome", .DataType = ftString, .DisplayLabel = "Usuário",
             .DefaultValue = "{KySession.Usuario_Nome}", .Flags = ffReadOnly},
        });
    dsVigencia->setRefreshType(rtAll);
    // Vigencia is an inner join because a link means nothing without its period. VigenciaCancel is
    // a left join, so a period that was not cancelled is still listed, with a null DataCancel;
    // VigenciaCancelada and the grid color rest on that null. Usuarios is reached through the
    // cancellation, so UsuarioCancel is the user recorded there and not the one who registered the
    // rule.
    dsVigencia->Metadata().Describe(
        {.TableName = "RegrasPorDataVigencia",
         .Joins = "JOIN Vigencia ON Vigencia.Id = RegrasPorDataVigencia.Vigencia_Id"
                  " LEFT JOIN VigenciaCancel ON VigenciaCancel.Vigencia_Id = Vigencia.Id"
                  " LEFT JOIN Usuarios ON Usuarios.IdUser = VigenciaCancel.Usuario_Id",
         .Order = "Vigencia.DataInicial"},
        {
            {.FieldName = "Id", .Origin = "RegrasPorDataVigencia.Id", .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "RegrasPorData_Id", .Origin = "RegrasPorDataVigencia.RegrasPorData_Id", .DataType = ftInteger,
             .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
            {.FieldName = "Vigencia_Id", .Origin = "RegrasPorDataVigencia.Vigencia_Id", .DataType = ftInteger,
             .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
            // The period's own columns live in Vigencia: written by GravarVigencia in the link's
            // transaction, not by the generated statements.
            {.FieldName = "DataInicial", .Origin = "Vigencia.DataInicial", .DataType = ftDate,
             .DisplayLabel = "Data inicial", .DisplayWidth = 10, .DefaultValue = "{Date}",
             .Flags = ffRequired | ffHistory},
            {.FieldName = "ObsInicial", .Origin = "Vigencia.ObsInicial", .DataType = ftString,
             .DisplayLabel = "Motivo para início", .DisplayWidth = 32, .Flags = ffRequired | ffHistory},
            {.FieldName = "DataFinal", .Origin = "Vigencia.DataFinal", .DataType = ftDate, .DisplayLabel = "Data final",
             .DisplayWidth = 10, .Flags = ffHistory},
            {.FieldName = "ObsFinal", .Origin = "Vigencia.ObsFinal", .DataType = ftString,
             .DisplayLabel = "Motivo para fim", .DisplayWidth = 35, .Flags = ffHistory},
            {.FieldName = "DataCancel", .Origin = "VigenciaCancel.DataCancel", .DataType = ftDate,
             .Flags = ffReadOnly | ffHide},
            {.FieldName = "HoraCancel", .Origin = "VigenciaCancel.HoraCancel", .DataType = ftTime,
             .DisplayFormat = "hh:nn", .Flags = ffReadOnly | ffHide},
            {.FieldName = "UsuarioCancel", .Origin = "Usuarios.Nome", .DataType = ftString,
             .Flags = ffReadOnly | ffHide},
            {.FieldName = "ObsCancel", .Origin = "VigenciaCancel.Obs", .DataType = ftString,
             .Flags = ffReadOnly | ffHide},
        });
    // clang-format on

    dsMestre->BeforePost = [this](DataSet&) { VerificarDuplicacao(); };
    // Inserts and changes repeat here the duplicate check already made at BeforePost, this time
    // next to the write. What still slips in between is left to OnUpdateError.
    dsMestre->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        // A rule goes with its periods and their own rows, in the rule's delete transaction.
        if (kind == ukDelete)
            ExcluirTudo({dsVigencia});
        else
            VerificarDuplicacao();
    };
    // Another workstation saved the same type and region between the check and the write.
    dsMestre->OnUpdateError = [](DataSet&, TUpdateKind, const ESqlError& e) {
        // Only the duplicate key gets the registry's own message; other database errors pass
        // through this handler untouched.
        if (e.ErrorCode() == ErrorDuplicateKey)
            RaiseError(MsgRegraPorDataDuplicada());
    };

    // The reason is filled in before the dialog opens, so the user finds it there and can change
    // it. It is offered only when RegraPorDataTemVigencia answers false for the current rule.
    dsVigencia->AfterInsert = [this](DataSet& d) {
        if (!RegraPorDataTemVigencia(*dsVigencia->Connection(), RegraAtual()))
            dsVigencia->ForceValue(QStringLiteral("ObsInicial"), Variant(QStringLiteral("Primeira vigência")));
        VigenciaDataDlg(&d);
    };
    dsVigencia->AfterEdit = [](DataSet& d) { VigenciaDataDlg(&d); };
    // Before the required fields: an emptied date loses its reason first.
    dsVigencia->BeforeRequired = [this](DataSet&) { VerificarCamposVigencia(*dsVigencia); };
    // Runs before the link row is written because an insert needs the Vigencia_Id that
    // GravarVigencia obtains.
    dsVigencia->BeforeUpdate = [this](DataSet&, TUpdateKind kind) { GravarVigencia(kind); };
    // Deleting goes the other way round: the link row points at the period, so the period is
    // removed only after the link is gone.
    dsVigencia->AfterUpdate = [this](DataSet&, TUpdateKind kind) {
        if (kind == ukDelete)
            ExcluirVigencia(*dsVigencia->Connection(),
                            dsVigencia->FieldByName(QStringLiteral("Vigencia_Id")).AsInteger());
    };
    dsMestre->Open();
    dsVigencia->Open();
    AtualizarCancelar();
}

// Gives 0 when the master is closed or has no row, so callers need no check of their own before
// asking.
int TRegrasPorData::RegraAtual() const
{
    return dsMestre->Active() && !dsMestre->IsEmpty() ? dsMestre->FieldByName(QStringLiteral("Id")).AsInteger() : 0;
}

// A rule being inserted has no stored row of its own, so null is passed as its id. An existing
// rule passes its id so the check can tell it from the others: saving rule 5 with only its
// description changed would otherwise meet rule 5 itself.
void TRegrasPorData::VerificarDuplicacao()
{
    Field& id = dsMestre->FieldByName(QStringLiteral("Id"));
    if (RegraPorDataDuplicada(*dsMestre->Connection(),
                              dsMestre->State() == TDataSetState::dsInsert ? Variant::null() : id.Value(),
                              dsMestre->FieldByName(QStringLiteral("Tipo")).AsInteger(),
                              dsMestre->FieldByName(QStringLiteral("TipoBloqueio")).AsInteger()))
        RaiseError(MsgRegraPorDataDuplicada());
}

// Writes the Vigencia side of a period just before the dataset writes the link. An insert stores
// the period first and puts the new id into Vigencia_Id; a change updates the period that
// Vigencia_Id already names. The overlap check comes ahead of both, so a refused period leaves
// neither table touched.
void TRegrasPorData::GravarVigencia(TUpdateKind Kind)
{
    // The period of a deleted link is removed in AfterUpdate, so there is nothing to check or
    // write at this point.
    if (Kind == ukDelete)
        return;
    // The detail's own connection is used so that the check and the period's rows share the
    // transaction of the link row.
    SqlConnection& c = *dsVigencia->Connection();
    const auto valor = [this](const char* campo) { return dsVigencia->FieldByName(QLatin1String(campo)).Value(); };
    // The check under the rule's lock, in the transaction that writes the period.
    VerificarVigenciaSobreposta(c, LigacaoVigenciaRegrasPorData(), RegraAtual(),
                                Kind == ukInsert ? Variant() : valor("Vigencia_Id"), valor("DataInicial"),
                                valor("DataFinal"));
    if (Kind == ukInsert)
        dsVigencia->ForceValue(QStringLiteral("Vigencia_Id"),
                               Variant(InserirVigencia(c, valor("DataInicial"), valor("ObsInicial"), valor("DataFinal"),
                                                       valor("ObsFinal"))));
    else
        AlterarVigencia(c, valor("Vigencia_Id").toInt(), valor("DataInicial"), valor("ObsInicial"), valor("DataFinal"),
                        valor("ObsFinal"));
}

// Also false when there is no current period, so a caller that must tell "not cancelled" from "no
// row" tests IsEmpty as well.
bool TRegrasPorData::VigenciaCancelada() const
{
    return dsVigencia->Active() && !dsVigencia->IsEmpty()
           && !dsVigencia->FieldByName(QStringLiteral("DataCancel")).IsNull();
}

// Only a row at rest can be cancelled: one still being inserted has no Vigencia_Id yet, and one
// being edited has unsaved values.
void TRegrasPorData::AtualizarCancelar()
{
    navVigenciaCancelar->setEnabled(dsVigencia->Active() && !dsVigencia->IsEmpty()
                                    && dsVigencia->State() == TDataSetState::dsBrowse && !VigenciaCancelada());
}

// The data module writes the cancellation outside this dataset, so the record is read again to
// bring in DataCancel. The row then turns gray and the button goes off.
void TRegrasPorData::navVigenciaCancelarClick()
{
    if (!dsVigencia->Active() || dsVigencia->IsEmpty() || VigenciaCancelada())
        return;
    DM->CancelarVigencia(dsVigencia->FieldByName(QStringLiteral("Vigencia_Id")).AsInteger());
    dsVigencia->RefreshRecord();
    AtualizarCancelar();
}

// A cancelled period is shown in the dialog without entering edit state. Any other goes through
// Edit, whose AfterEdit handler opens the same dialog, so calling the dialog here too would show
// it twice.
void TRegrasPorData::grdVigenciaDblClick()
{
    if (!dsVigencia->Active() || dsVigencia->IsEmpty())
        return;
    if (VigenciaCancelada())
        VigenciaDataDlg(dsVigencia);
    else
        dsVigencia->Edit();
}

// While the periods grid has the focus, Insert and Ctrl+Delete act on the periods. They press the
// navigator's buttons, so keyboard and mouse take the same path. Key is set to 0 to mark it as
// used, and the return keeps the base form from handling it as well; plain Delete and other
// combinations still reach the base.
void TRegrasPorData::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    if (grdVigencia->hasFocus()) {
        if (Key == Qt::Key_Insert && Shift == Qt::NoModifier) {
            Key = 0;
            navVigencia->BtnClick(nbsInsert);
            return;
        }
        if (Key == Qt::Key_Delete && Shift == Qt::ControlModifier) {
            Key = 0;
            navVigencia->BtnClick(nbsDelete);
            return;
        }
    }
    TFBaseAssDB::FormKeyDown(Key, Shift);
}

TRegrasPorData* ExibirRegrasPorData()
{
    return ShowForm<TRegrasPorData>(nullptr);
}
