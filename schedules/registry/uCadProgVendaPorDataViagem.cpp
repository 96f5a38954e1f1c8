/*
 * Shows and saves one sales programme record at a time through dsMestre, whose rows join the
 * record to its Vigencia row, to that period's cancellation and to the user who cancelled it. The
 * constructor lays out the controls and buttons; FormCreate and Preparar then describe the
 * dataset, hook its BeforeUpdate and open it with a filter that finds nothing, so the screen
 * starts empty until a search or a new record. On a save, GravarVigencia writes the period first
 * and hands its key to the record. Cancelling a period bypasses the dataset, so the record is read
 * again afterwards.
 */
#include "uCadProgVendaPorDataViagem.h"

#include "DataModule.h"
#include "KyDBCtrls.h"
#include "KyMessages.h"
#include "KyZFindDlg.h"
#include "Vigencias.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uVigenciaDataDlg.h"

#include <QBoxLayout>
#include <QStyle>

// The controls name their fields here, but the fields are described only in Preparar, so each
// .Field has to match a FieldName there. The period's dates and notes are read-only and outside
// the tab order, because they are changed in the dialog that the button of edtVigencia_Id opens.
TCadProgVendaPorDataViagem::TCadProgVendaPorDataViagem(QWidget* AOwner) : TFBaseAssDB(AOwner)
{
    setObjectName(QStringLiteral("CadProgVendaPorDataViagem"));
    setWindowTitle(QStringLiteral("Programação de venda por data da viagem"));
    setBorderStyle(bsDialog);
    resize(620, 460);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Programação",
        .Subtitle = "Entre com os dados para cadastrar uma nova vigência para programação de venda por data da viagem.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Id", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDataRegistro", .Field = "DataRegistro", .Caption = "Data registro",
             .Width = 10, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtHoraRegistro", .Field = "HoraRegistro", .Caption = "Hora registro",
             .Width = 8, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Descrição"},
            {.Kind = ckComboEdit, .Name = "edtVigencia_Id", .Field = "Vigencia_Id", .Caption = "Vigência", .Width = 8,
             .OnButtonClick = [this](QObject*) { edtVigencia_IdButtonClick(); }, .Into = &edtVigencia_Id},
            {.Kind = ckEdit, .Name = "edtDataInicial", .Field = "DataInicial", .Caption = "Data inicial", .Width = 10,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtObsInicial", .Field = "ObsInicial", .Caption = "Observação inicial",
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDataFinal", .Field = "DataFinal", .Caption = "Data final", .Width = 10,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtObsFinal", .Field = "ObsFinal", .Caption = "Observação final",
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckGroup, .Name = "grpCancelado", .Caption = "  Cancelado  ", .Rows = {
                {.Kind = ckEdit, .Name = "edtDataCancel", .Field = "DataCancel", .Caption = "Data", .Width = 10,
                 .ReadOnly = true, .TabStop = false},
                {.Kind = ckEdit, .Name = "edtHoraCancel", .Field = "HoraCancel", .Caption = "Hora", .Width = 6,
                 .Beside = true, .ReadOnly = true, .TabStop = false},
                {.Kind = ckEdit, .Name = "edtUsuarioCancel", .Field = "UsuarioCancel", .Caption = "Usuário",
                 .Beside = true, .ReadOnly = true, .TabStop = false},
                {.Kind = ckEdit, .Name = "edtObsCancel", .Field = "ObsCancel", .Caption = "Observação",
                 .ReadOnly = true, .TabStop = false}}},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    // "Cancelar" here cancels the record's period: it stands where the cancel of pending edits
    // was, and is always offered.
    navMestreCancelarVigencia = navMestre->AddButton(QStringLiteral("navMestreCancelarVigencia"),
                                                     QStringLiteral("Cancelar"), navMestreCancelar->icon());
    // The position is looked up after the button has been taken out, so any shift caused by the
    // removal is already counted. With navMestreCancelar at index 4, the new button goes in at 4
    // and navMestreCancelar moves to 5. If the layout is not a box layout the cast gives null and
    // the button stays where AddButton put it.
    if (auto* caixa = qobject_cast<QBoxLayout*>(navMestre->layout())) {
        caixa->removeWidget(navMestreCancelarVigencia);
        caixa->insertWidget(caixa->indexOf(navMestreCancelar), navMestreCancelarVigencia);
    }
    // A hidden widget takes no room in a Qt layout, so the new button appears exactly where this
    // one was.
    navMestreCancelar->hide();
    navMestreCancelarVigencia->OnClick = [this](QObject*) { navMestreCancelarVigenciaClick(); };
}

// Preparar comes last because it opens the dataset; the base setup and the link between page and
// dsMestre must be in place by then.
void TCadProgVendaPorDataViagem::FormCreate()
{
    TFBaseAssDB::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    Preparar();
}

// Open has to stay at the end: the metadata, the key field and the BeforeUpdate hook must be set
// before a row can be read or saved.
void TCadProgVendaPorDataViagem::Preparar()
{
    TFBaseAssDB::Preparar();
    const TKyMetaFieldFlags gravado = ffInsert | ffModify | ffHistory;
    // clang-format off
    dsMestre->setIdField(QStringLiteral("Id"));
    // Id is the key and never null in a stored row, so the initial filter loads nothing; Filtrar
    // replaces it after a search. The LEFT JOINs keep a record that has no period or whose period
    // was not cancelled, with those columns null. Vigencia_Id is saved with the record but marked
    // read-only, which is why GravarVigencia sets it with ForceValue.
    dsMestre->Metadata().Describe(
        {.TableName = "ProgVendaPorDataViagem",
         .Joins = " LEFT JOIN Vigencia ON Vigencia.Id = ProgVendaPorDataViagem.Vigencia_Id "
                  " LEFT JOIN VigenciaCancel ON VigenciaCancel.Vigencia_Id = Vigencia.Id "
                  " LEFT JOIN Usuarios AS UsuarioCancel ON UsuarioCancel.IdUser = VigenciaCancel.Usuario_Id",
         .Filter = "ProgVendaPorDataViagem.Id IS NULL"},
        {
            {.FieldName = "Id", .Origin = "ProgVendaPorDataViagem.Id", .DataType = ftInteger, .DisplayLabel = "Id",
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "DataRegistro", .Origin = "ProgVendaPorDataViagem.DataRegistro", .DataType = ftDate,
             .DisplayLabel = "Data registro", .DefaultValue = "{Date}", .Flags = gravado},
            {.FieldName = "HoraRegistro", .Origin = "ProgVendaPorDataViagem.HoraRegistro", .DataType = ftTime,
             .DisplayLabel = "Hora registro", .DefaultValue = "{Time}", .Flags = gravado},
            {.FieldName = "Descricao", .Origin = "ProgVendaPorDataViagem.Descricao", .DataType = ftString,
             .DisplayLabel = "Descrição", .Flags = gravado | ffRequired},
            {.FieldName = "Vigencia_Id", .Origin = "ProgVendaPorDataViagem.Vigencia_Id", .DataType = ftInteger,
             .DisplayLabel = "Vigência", .Flags = gravado | ffReadOnly},
            // The period's own columns live in Vigencia: written by GravarVigencia in the record's
            // transaction, not by the generated statements.
            {.FieldName = "DataInicial", .Origin = "Vigencia.DataInicial", .DataType = ftDate,
             .DisplayLabel = "Data inicial", .DefaultValue = "{Date}", .Flags = ffRequired | ffHistory},
            {.FieldName = "ObsInicial", .Origin = "Vigencia.ObsInicial", .DataType = ftString,
             .DisplayLabel = "Motivo para início", .DisplayWidth = 30, .Flags = ffRequired | ffHistory},
            {.FieldName = "DataFinal", .Origin = "Vigencia.DataFinal", .DataType = ftDate, .DisplayLabel = "Data final",
             .Flags = ffHistory},
            {.FieldName = "ObsFinal", .Origin = "Vigencia.ObsFinal", .DataType = ftString,
             .DisplayLabel = "Motivo para fim", .DisplayWidth = 30, .Flags = ffHistory},
            {.FieldName = "DataCancel", .Origin = "VigenciaCancel.DataCancel", .DataType = ftDate, .Flags = ffReadOnly},
            {.FieldName = "HoraCancel", .Origin = "VigenciaCancel.HoraCancel", .DataType = ftTime,
             .DisplayFormat = "hh:nn", .Flags = ffReadOnly},
            {.FieldName = "UsuarioCancel", .Origin = "UsuarioCancel.Nome", .DataType = ftString, .Flags = ffReadOnly},
            {.FieldName = "ObsCancel", .Origin = "VigenciaCancel.Obs", .DataType = ftString, .Flags = ffReadOnly},
        });
    // clang-format on
    dsMestre->BeforeUpdate = [this](DataSet&, TUpdateKind kind) { GravarVigencia(kind); };
    dsMestre->Open();
}

// Runs before the record's own statement, so a key put in Vigencia_Id here is stored by that
// statement. A changed record with Vigencia_Id 7 has period 7 updated in place; one with null gets
// a new period and its key. An insert creates a period even if Vigencia_Id already holds a value,
// so a new record does not take over the period of another.
void TCadProgVendaPorDataViagem::GravarVigencia(TUpdateKind Kind)
{
    // A deleted record leaves its period.
    if (Kind == ukDelete)
        return;
    // The period must go through the dataset's own connection; on another one it would not be
    // undone together with the record.
    SqlConnection& c = *dsMestre->Connection();
    const auto valor = [this](const char* campo) { return dsMestre->FieldByName(QLatin1String(campo)).Value(); };
    // A record without a period (written elsewhere) gets one, so that the dates typed are kept.
    if (Kind == ukInsert || valor("Vigencia_Id").isNullOrUnassigned())
        dsMestre->ForceValue(QStringLiteral("Vigencia_Id"),
                             Variant(InserirVigencia(c, valor("DataInicial"), valor("ObsInicial"), valor("DataFinal"),
                                                     valor("ObsFinal"))));
    else
        AlterarVigencia(c, valor("Vigencia_Id").toInt(), valor("DataInicial"), valor("ObsInicial"), valor("DataFinal"),
                        valor("ObsFinal"));
}

void TCadProgVendaPorDataViagem::edtVigencia_IdButtonClick()
{
    // An edit already under way is carried on, so what was typed so far is kept. The dialog
    // receives the dataset itself and thus works on this record's fields.
    if (!dsMestre->IsEditing())
        dsMestre->Edit();
    VigenciaDataDlg(dsMestre);
}

void TCadProgVendaPorDataViagem::navMestreCancelarVigenciaClick()
{
    // Active is tested first, so a closed dataset is not asked for its rows or state. A record
    // still being inserted counts as none, because its period is written only when it is saved.
    const bool temRegistro = dsMestre->Active() && !dsMestre->IsEmpty() && dsMestre->State() != TDataSetState::dsInsert;
    const Field& vigencia = dsMestre->FieldByName(QStringLiteral("Vigencia_Id"));
    if (!temRegistro || vigencia.IsNull())
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    // The period is cancelled by its key, outside dsMestre, so without the refresh the
    // cancellation fields would go on showing what was read before. An error in the cancel skips
    // the refresh.
    DM->CancelarVigencia(vigencia.AsInteger());
    dsMestre->RefreshRecord();
}

void TCadProgVendaPorDataViagem::navMestreLocalizarClick()
{
    // The search runs on the read connection and yields only a key; the record itself is then
    // loaded by dsMestre with its joins. If the dialog is not confirmed, the current record stays.
    TKyZFindDlg dlg;
    dlg.setConnection(&DM->ConnectionLeitura);
    dlg.setTitle(QStringLiteral("Localizar venda data viagem"));
    dlg.setTableName(QStringLiteral("ProgVendaPorDataViagem"));
    // Id must remain the first field added, since the result is read as Fields()[0].
    dlg.AddField(
        {.Campo = "Id", .Tipo = ftInteger, .Rotulo = "Id", .Largura = 6, .Origem = "ProgVendaPorDataViagem.Id"});
    dlg.AddField({.Campo = "DataRegistro",
                  .Tipo = ftDate,
                  .Rotulo = "Data registro",
                  .Origem = "ProgVendaPorDataViagem.DataRegistro"});
    dlg.AddField({.Campo = "HoraRegistro",
                  .Tipo = ftTime,
                  .Rotulo = "Hora registro",
                  .Origem = "ProgVendaPorDataViagem.HoraRegistro"});
    dlg.AddField(
        {.Campo = "Descricao", .Tipo = ftString, .Rotulo = "Descrição", .Origem = "ProgVendaPorDataViagem.Descricao"});
    // The default field is given by its label, not by its column name, so it has to change
    // together with the Rotulo above.
    dlg.setDefField(QStringLiteral("Descrição"));
    dlg.setDefComp(fcStartingWith);
    // Choosing record 42 gives the filter "ProgVendaPorDataViagem.Id = 42". The table name is
    // needed because the joined Vigencia also has an Id column.
    if (dlg.Execute())
        Filtrar(dsMestre,
                QStringLiteral("ProgVendaPorDataViagem.Id = ") + QString::number(dlg.Fields()[0].AsInteger()));
}

TCadProgVendaPorDataViagem* ExibirProgVendaPorDataViagem()
{
    return ShowForm<TCadProgVendaPorDataViagem>(nullptr);
}
