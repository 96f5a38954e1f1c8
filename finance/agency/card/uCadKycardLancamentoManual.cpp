/*
 * Records manual card entries, each a value of type "Entrada" or "Saída" for one agency, and turns
 * them into confirmed ones. The constructor lays out controls that name dataset fields; FormCreate
 * then calls Preparar, which describes those fields, hooks the dataset events and opens dsMestre.
 * Edits and deletes pass through VerificarAlterar, while a typed or picked agency passes through
 * VerificarCartaoAgencia. Atual gives these steps the id of the stored record, with 0 standing for
 * none. Confirmation works on the saved row by connection and id, so the record is saved before it
 * and read again after it.
 */
#include "uCadKycardLancamentoManual.h"

#include "DataModule.h"
#include "KyDBCtrls.h"
#include "KyMessages.h"
#include "KyZDataSet.h"
#include "Kycard.h"
#include "uBusca.h"
#include "uConfSenhaDlg.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uRegistros.h"

#include <QAction>

// Controls are tied to data by name alone: each .Field here has to match a .FieldName described in
// Preparar, which runs later. Renaming a field means changing both places.
TFCadKycardLancamentoManual::TFCadKycardLancamentoManual(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCadKycardLancamentoManual"));
    setWindowTitle(QStringLiteral("Lançamento manual de valores junto a Kycard"));
    resize(720, 400);
    setHelpContext(151);
    // Taken once per form. The new-record handler in Preparar writes this value to
    // DataHoraRegistro, so two entries inserted through the same open form carry the same time.
    FAbertura = TDateTime::now();
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
        .Subtitle = "Cadastro e manuteção de lançamento manual de valores junto a Kycard", .Rows = {
            {.Kind = ckEdit, .Name = "edtObs", .Field = "Obs", .Caption = "Observação", .CharCase = ecUpperCase,
             .Into = &edtObs},
            {.Kind = ckComboEdit, .Name = "edtAgencia_Codigo", .Field = "Seccionamento_Codigo", .Caption = "Agência",
             .Width = 8, .OnButtonClick = [this](QObject*) { edtAgencia_CodigoButtonClick(); },
             .Into = &edtAgencia_Codigo},
            {.Kind = ckEdit, .Name = "edtAgencia_Nome", .Field = "Seccionamento_Nome", .Caption = "Nome da agência",
             .Beside = true, .ReadOnly = true, .TabStop = false, .Into = &edtAgencia_Nome},
            {.Kind = ckEdit, .Name = "edtValor", .Field = "Valor", .Caption = "Valor", .Width = 14, .Into = &edtValor},
            {.Kind = ckComboBox, .Name = "cbxTipo", .Field = "Tipo", .Caption = "Tipo", .Width = 12, .Beside = true,
             .Items = {"Entrada", "Saída"}, .Style = csDropDownList, .Into = &cbxTipo},
            {.Kind = ckEdit, .Name = "edtDataHoraRegistro", .Field = "DataHoraRegistro",
             .Caption = "Data e hora de registro", .Width = 18, .ReadOnly = true, .TabStop = false,
             .Into = &edtDataHoraRegistro},
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Ident.", .Width = 8, .Beside = true,
             .ReadOnly = true, .TabStop = false, .Into = &edtId},
            {.Kind = ckEdit, .Name = "edtConfirmado", .Field = "Confirmado", .Caption = "Confirmado?", .Width = 8,
             .Beside = true, .ReadOnly = true, .TabStop = false, .Into = &edtConfirmado},
            {.Kind = ckEdit, .Name = "edtUsuario_Nome", .Field = "Usuario_Nome", .Caption = "Usuário", .Beside = true,
             .ReadOnly = true, .TabStop = false, .Into = &edtUsuario_Nome},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    mniConfirmar = AdicionarComandoMenu(
        "mniConfirmar", "Confirmar", [this] { mniConfirmarClick(); }, QKeySequence(Qt::Key_F9));
}

void TFCadKycardLancamentoManual::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    // The page is linked to dsMestre before Preparar opens the dataset.
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    Preparar();
}

void TFCadKycardLancamentoManual::Preparar()
{
    TFBaseAssDBMap::Preparar();
    // The callbacks bound below hold the address of this object, so it has to outlive the fields
    // of dsMestre.
    TEvento& evento = GetEvento();
    // Shared by DataHoraRegistro, Tipo, Valor and Obs; a flag changed here changes all four.
    // Confirmado and Seccionamento_Id spell out their own flags because they are also read-only.
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory | ffRequired;
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "KycardLancamentoManual",
        .Joins = "LEFT JOIN Seccionamento ON Seccionamento.Id = KycardLancamentoManual.Seccionamento_Id"
                 " LEFT JOIN Usuarios ON Usuarios.IdUser = KycardLancamentoManual.Usuario_Id",
        .Filter = "KycardLancamentoManual.Id IS NULL", .Order = "KycardLancamentoManual.Id"}, {
        {.FieldName = "Id", .Origin = "KycardLancamentoManual.Id", .DataType = ftInteger, .DisplayLabel = "Ident.",
         .Flags = ffKey | ffReadOnly},
        {.FieldName = "DataHoraRegistro", .Origin = "KycardLancamentoManual.DataHoraRegistro", .DataType = ftDateTime,
         .DisplayLabel = "Data e hora de registro", .Flags = editado},
        {.FieldName = "Usuario_Id", .Origin = "KycardLancamentoManual.Usuario_Id", .DataType = ftInteger,
         .DefaultValue = "{KySession.Usuario_Id}", .Flags = ffInsert | ffModify | ffReadOnly | ffRequired},
        {.FieldName = "Usuario_Nome", .Origin = "Usuarios.Nome", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Usuário", .DefaultValue = "{KySession.Usuario_Nome}", .Flags = ffReadOnly},
        {.FieldName = "Confirmado", .Origin = "KycardLancamentoManual.Confirmado", .DataType = ftInteger,
         .Alignment = faRight, .DisplayLabel = "Confirmado?", .DefaultValue = 0,
         .Flags = ffInsert | ffModify | ffReadOnly | ffHistory,
         .OnGetText = std::bind_front(&TEvento::BooleanGetText, &evento),
         .OnSetText = std::bind_front(&TEvento::BooleanSetText, &evento)},
        {.FieldName = "Seccionamento_Id", .Origin = "KycardLancamentoManual.Seccionamento_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffModify | ffReadOnly | ffHistory},
        {.FieldName = "Seccionamento_Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString, .Size = 10,
         .DisplayLabel = "Código da agência", .Flags = ffRequired,
         .OnSetText = [this](Field&, const QString& t) { AgenciaSetText(t); }},
        {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Nome da agência", .Flags = ffReadOnly},
        {.FieldName = "Tipo", .Origin = "KycardLancamentoManual.Tipo", .DataType = ftString, .Size = 20,
         .DisplayLabel = "Tipo", .DefaultValue = "Entrada", .Flags = editado},
        {.FieldName = "Valor", .Origin = "KycardLancamentoManual.Valor", .DataType = ftCurrency,
         .DisplayFormat = "#,##0.00##", .DisplayLabel = "Valor", .DefaultValue = 0, .Flags = editado},
        {.FieldName = "Obs", .Origin = "KycardLancamentoManual.Obs", .DataType = ftString, .Size = 255,
         .DisplayLabel = "Observação", .Flags = editado},
    });
    // clang-format on
    FEventosLancamento.Ligar(dsMestre->OnNewRecord, [this](DataSet&) {
        dsMestre->ForceValue(QStringLiteral("DataHoraRegistro"), Variant(FAbertura));
    });
    // Runs before the dataset enters edit state, so an exception from the check leaves the record
    // unedited.
    FEventosLancamento.Ligar(dsMestre->BeforeEdit, [this](DataSet&) { VerificarAlterar(); });
    FEventosLancamento.Ligar(dsMestre->BeforeDelete, [this](DataSet&) {
        // VerificarAlterar lets id 0 through without a word, so a delete with no stored record has
        // to be refused here first.
        if (Atual() == 0)
            RaiseError(SMsgKycardNenhumRegistro);
        VerificarAlterar();
    });
    // The filter described above asks for a null Id, and Id is the key, so the form opens with no
    // record. Data appears through an insert or through navMestreLocalizarClick.
    dsMestre->Open();
}

int TFCadKycardLancamentoManual::Atual() const
{
    // Active is tested first so that a closed dataset is not asked for its contents. A record
    // being inserted has no row of its own yet and also counts as 0, while one being edited still
    // gives its id: editing entry 42 returns 42.
    if (!dsMestre->Active() || dsMestre->IsEmpty() || dsMestre->State() == TDataSetState::dsInsert)
        return 0;
    return dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
}

void TFCadKycardLancamentoManual::VerificarAlterar()
{
    // Id 0 skips the check, since a record that is still being inserted has no row in the table to
    // look up.
    if (const int id = Atual())
        VerificarPendenteKycard(*dsMestre->Connection(), "KycardLancamentoManual", id);
}

void TFCadKycardLancamentoManual::navMestreLocalizarClick()
{
    TKycardLancamentoManual l;
    // A cancelled search leaves the current record in view. Picking entry 42 gives the condition
    // "KycardLancamentoManual.Id = 42".
    if (GetBusca().KycardLancamentoManual(l))
        Filtrar(dsMestre, QStringLiteral("KycardLancamentoManual.Id = ") + QString::number(l.Id));
}

void TFCadKycardLancamentoManual::edtAgencia_CodigoButtonClick()
{
    TSeccionamento s;
    // Only the user's own agencies, unless the user may see every sector.
    if (!GetBusca().Seccionamento(s, DM->RestringirSetor()))
        return;
    FAgencia_Id = s.Id;
    // Checked before PreencherDaBusca, so an agency refused by an exception here leaves the fields
    // of the record as they were.
    VerificarCartaoAgencia(*dsMestre->Connection(), FAgencia_Id);
    // Id, code and name are written together so that the stored key and the two values on screen
    // describe the same agency.
    PreencherDaBusca(*dsMestre, {{"Seccionamento_Id", Variant(s.Id)},
                                 {"Seccionamento_Codigo", Variant(s.Codigo)},
                                 {"Seccionamento_Nome", Variant(s.Nome)}});
}

void TFCadKycardLancamentoManual::AgenciaSetText(const QString& Codigo)
{
    // A blank code, such as two spaces, becomes id 0 without a lookup; other text is resolved to
    // an id by DM.
    FAgencia_Id = Codigo.trimmed().isEmpty() ? 0 : DM->Seccionamento_Id(Codigo);
    VerificarCartaoAgencia(*dsMestre->Connection(), FAgencia_Id);
    // Gets the same sector restriction as the search button, so a typed code and a picked agency
    // follow one rule.
    GetEvento().SeccionamentoSetText(*dsMestre, QStringLiteral("Seccionamento_Id"),
                                     QStringLiteral("Seccionamento_Codigo"), QStringLiteral("Seccionamento_Nome"),
                                     Codigo, DM->RestringirSetor());
}

void TFCadKycardLancamentoManual::mniConfirmarClick()
{
    // Has to come before Atual: while a new entry is unsaved, Atual returns 0 and there is no row
    // to confirm.
    VerificarSalvar();
    SqlConnection& c = *dsMestre->Connection();
    const int id = Atual();
    // Checked before the question so that the user is not asked for an answer and a password for
    // an entry that cannot be confirmed.
    ValidarConfirmacaoLancamento(c, id);
    // "No" is the preselected button, and any answer other than "Yes" ends here with nothing
    // changed beyond the save above.
    if (MessageDlgDef(SPerguntaConfirmarLancamento, mtWarning, {mbYes, mbNo}, mbNo) != mrYes)
        return;
    if (!ExecutarConfSenhaDlg())
        return;
    // The checks again, the card transaction and the flag in one transaction under the entry's lock.
    try {
        ConfirmarLancamentoManual(c, id);
    } catch (...) {
        // The record is read again so that the screen shows what the table holds after the
        // failure; the same exception then goes on to the caller.
        dsMestre->RefreshRecord();
        throw;
    }
    // The confirmation was given only a connection and an id, so dsMestre has to read the row
    // again to show its new state.
    dsMestre->RefreshRecord();
}

TFCadKycardLancamentoManual* ExibirCadKycardLancamentoManual()
{
    return ShowForm<TFCadKycardLancamentoManual>(nullptr);
}
