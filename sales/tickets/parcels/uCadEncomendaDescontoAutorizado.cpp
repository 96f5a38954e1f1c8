/*
 * Keeps authorised discounts for parcels between an origin and a destination agency, and confirms
 * them, after which they can no longer be changed or deleted. The constructor turns the page's
 * finish button into the confirm command, FormCreate links the page, and Preparar describes the
 * dataset and hooks its events before opening it. Clients and agencies are entered by typing or by
 * search. The confirmation lock works in two layers: the events around editing and deleting look
 * at the record in memory, and BeforeUpdate asks the database again. Confirmar stores pending
 * typing, confirms the row, then rereads it so that both the screen and the lock follow.
 */
#include "uCadEncomendaDescontoAutorizado.h"

#include "DataModule.h"
#include "EncomendaCadastro.h"
#include "Exception.h"
#include "Formats.h"
#include "KyDBCtrls.h"
#include "KyMessages.h"
#include "KyZFindDlg.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

#include <QAction>
#include <QMenu>

namespace ec = encomendaCadastro;

namespace {

using K = TKyJvWizardButtonKind;

// Shared by the dataset and the locate dialog, so the aliases used in the field origins hold in
// both. Seccionamento is joined twice and needs one alias for each end of the trip. The agencies
// are INNER JOINs, so a row lacking either one is not returned, while the client is a LEFT JOIN
// and may be absent.
const QString SJoins = QStringLiteral(
    "LEFT JOIN Pessoa PessoaRemetente ON PessoaRemetente.Id = EncomendaDescontoAutorizado.Pessoa_Id_Cliente"
    " LEFT JOIN PessoaFisica PessoaFisicaRemetente ON PessoaFisicaRemetente.Pessoa_Id = PessoaRemetente.Id"
    " LEFT JOIN PessoaJuridica PessoaJuridicaRemetente ON PessoaJuridicaRemetente.Pessoa_Id = PessoaRemetente.Id"
    " LEFT JOIN Usuarios ON Usuarios.idUser = EncomendaDescontoAutorizado.Usuario_Id"
    " INNER JOIN Seccionamento SeccionamentoInicial"
    "  ON SeccionamentoInicial.Id = EncomendaDescontoAutorizado.Seccionamento_Id_Inicial"
    " INNER JOIN Seccionamento SeccionamentoFinal"
    "  ON SeccionamentoFinal.Id = EncomendaDescontoAutorizado.Seccionamento_Id_Final");

// The three names are the person aliases of SJoins. Renaming one there without changing it here
// would break both the dataset's statement and the dialog's.
QString DocumentoRemetente()
{
    return ec::SqlDocumento(QStringLiteral("PessoaRemetente"), QStringLiteral("PessoaFisicaRemetente"),
                            QStringLiteral("PessoaJuridicaRemetente"));
}

} // namespace

// MontarPagina has to run before the rest, because it creates the page, whose button is renamed
// and hooked below, and fills the edit pointers through .Into.
TFCadEncomendaDescontoAutorizado::TFCadEncomendaDescontoAutorizado(QWidget* AOwner) : TFBaseAssDB(AOwner)
{
    setObjectName(QStringLiteral("FCadEncomendaDescontoAutorizado"));
    setWindowTitle(QStringLiteral("Encomendas express: Desconto autorizado"));
    setBorderIcons(biSystemMenu | biMinimize);
    setMinimumSize(640, 420);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Desconto autorizado",
        .Subtitle = "Cadastro de desconto autorizado para encomendas express.",
        .VisibleButtons = {K::Finish, K::Cancel},
        .EnabledButtons = {K::Finish, K::Cancel},
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Id", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDataRegistro", .Field = "DataRegistro", .Caption = "Data registro",
             .Width = 10, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtHoraRegistro", .Field = "HoraRegistro", .Caption = "Hora registro",
             .Width = 8, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtUsuario_Nome", .Field = "Usuario_Nome", .Caption = "Agente", .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtPessoa_Id_Cliente", .Field = "Pessoa_Id_Cliente", .Caption = "Cliente",
             .Width = 8, .OnButtonClick = [this](QObject*) { edtPessoa_Id_ClienteButtonClick(); }, .Into = &edtPessoa_Id_Cliente},
            {.Kind = ckEdit, .Name = "edtRemetente_Nome", .Field = "Remetente_Nome", .Beside = true, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtRemetente_Docto", .Field = "Remetente_Docto", .Caption = "CPF/CNPJ Remetente",
             .Width = 18, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtRemetente_Telefone", .Field = "Remetente_Telefone", .Caption = "Telefone",
             .Width = 14, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtSeccionamentoInicial_Codigo", .Field = "SeccionamentoInicial_Codigo",
             .Caption = "Agência origem", .Width = 6,
             .OnButtonClick = [this](QObject*) { edtSeccionamentoButtonClick(true); }, .StrZero = 4, .Into = &edtSeccionamentoInicial_Codigo},
            {.Kind = ckEdit, .Name = "edtSeccionamentoInicial_Nome", .Field = "SeccionamentoInicial_Nome",
             .Caption = "Origem", .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtSeccionamentoFinal_Codigo", .Field = "SeccionamentoFinal_Codigo",
             .Caption = "Agência destino", .Width = 6,
             .OnButtonClick = [this](QObject*) { edtSeccionamentoButtonClick(false); }, .StrZero = 4, .Into = &edtSeccionamentoFinal_Codigo},
            {.Kind = ckEdit, .Name = "edtSeccionamentoFinal_Nome", .Field = "SeccionamentoFinal_Nome",
             .Caption = "Destino", .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtPercentual", .Field = "Percentual", .Caption = "Percentual", .Width = 10},
            {.Kind = ckEdit, .Name = "edtConfirmada", .Field = "Confirmada", .Caption = "Confirmada", .Width = 6,
             .Beside = true, .ReadOnly = true, .TabStop = false, .CharCase = ecUpperCase},
        }});
    // clang-format on
    Assistente->button(K::Finish)->setText(QStringLiteral("Confirmar"));
    // The flag is set before the work starts, so it already holds if confirming raises an error.
    // The button then does nothing beyond dsMestreOnFinishButton.
    pagMestre->onFinishButtonClick = [this](bool& stop) {
        stop = true;
        dsMestreOnFinishButton();
    };
    setActiveControl(edtPessoa_Id_Cliente);
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    // In QMenu the separator goes in front of the action given, here mniSepAjuda.
    popMestre->insertSeparator(mniSepAjuda);
    Confirmar1 = AdicionarComandoMenu(
        "Confirmar1", "Confirmar", [this] { Confirmar1Click(); }, QKeySequence(Qt::Key_F9));
}

// Preparar is last because it opens the dataset, whose events already reach for the page and its
// confirm button.
void TFCadEncomendaDescontoAutorizado::FormCreate()
{
    TFBaseAssDB::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    Preparar();
}

// The events are assigned before Open on purpose: AfterOpen must already be in place to set the
// confirm button for the first time.
void TFCadEncomendaDescontoAutorizado::Preparar()
{
    TFBaseAssDB::Preparar();
    const Variant dataPreparada(TDateTime::now().datePart());
    const TKyMetaFieldFlags gravado = ffInsert | ffModify;
    // Both texts are held in locals because Describe is given bare pointers into them; a temporary
    // in their place would be gone before the call used it.
    const QByteArray documento = DocumentoRemetente().toUtf8();
    const QByteArray joins = SJoins.toUtf8();
    // Makes the typing handler for one agency, so origin and destination share the code and differ
    // in the three field names. The handler outlives this method, but the names it holds are
    // string literals, which last as long as the program. Passing text built at run time would
    // leave it with dangling pointers.
    const auto secc = [this](const char* id, const char* codigo, const char* nome) {
        return [this, id, codigo, nome](Field&, const QString& texto) {
            GetEvento().SeccionamentoSetText(*dsMestre, QLatin1String(id), QLatin1String(codigo), QLatin1String(nome),
                                             texto, false);
        };
    };
    // clang-format off
    dsMestre->setIdField(QStringLiteral("Id"));
    // As the key is never null, the filter makes the form open without stored rows. For each
    // agency the visible code is required but not written; what is stored is the hidden
    // Seccionamento_Id field, which the typing handler and the search fill along with it. Changing
    // how a code is entered therefore means keeping its id in step.
    dsMestre->Metadata().Describe(
        {.TableName = "EncomendaDescontoAutorizado", .Joins = joins.constData(),
         .Filter = "EncomendaDescontoAutorizado.Id IS NULL", .Order = "EncomendaDescontoAutorizado.Id"},
        {
            {.FieldName = "Id", .Origin = "EncomendaDescontoAutorizado.Id", .DataType = ftInteger, .DisplayLabel = "Id",
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "DataRegistro", .Origin = "EncomendaDescontoAutorizado.DataRegistro", .DataType = ftDate,
             .DisplayLabel = "Data registro", .DefaultValue = dataPreparada, .Flags = gravado},
            {.FieldName = "HoraRegistro", .Origin = "EncomendaDescontoAutorizado.HoraRegistro", .DataType = ftTime,
             .DisplayLabel = "Hora registro", .DefaultValue = "{KySession.SQLTime}", .Flags = gravado},
            {.FieldName = "Usuario_Id", .Origin = "EncomendaDescontoAutorizado.Usuario_Id", .DataType = ftInteger,
             .DefaultValue = "{KySession.Usuario_Id}", .Flags = gravado},
            {.FieldName = "Usuario_Nome", .Origin = "Usuarios.Nome", .DataType = ftString, .DisplayLabel = "Agente",
             .DefaultValue = "{KySession.Usuario_Nome}", .Flags = ffReadOnly},
            {.FieldName = "Remetente_Docto", .Origin = documento.constData(), .DataType = ftString,
             .DisplayLabel = "CPF/CNPJ Remetente", .Flags = ffRequired | ffHistory},
            {.FieldName = "Pessoa_Id_Cliente", .Origin = "EncomendaDescontoAutorizado.Pessoa_Id_Cliente",
             .DataType = ftInteger, .DisplayLabel = "Cliente", .Flags = gravado | ffHistory,
             .OnSetText = [this](Field& f, const QString& t) { ClienteSetText(f, t); }},
            {.FieldName = "Remetente_Nome", .Origin = "PessoaRemetente.Nome", .DataType = ftString, .Flags = ffReadOnly},
            {.FieldName = "Remetente_Telefone", .Origin = "PessoaRemetente.Telefone1", .DataType = ftString,
             .DisplayLabel = "Telefone", .Flags = ffReadOnly},
            {.FieldName = "Confirmada", .Origin = "EncomendaDescontoAutorizado.Confirmada", .DataType = ftInteger,
             .Alignment = faLeft, .DisplayLabel = "Confirmada", .DefaultValue = 0, .Flags = gravado | ffHistory,
             .OnGetText = [](Field& f, QString& t, bool d) { GetEvento().BooleanGetText(f, t, d); }},
            {.FieldName = "Seccionamento_Id_Inicial", .Origin = "EncomendaDescontoAutorizado.Seccionamento_Id_Inicial",
             .DataType = ftInteger, .Flags = gravado | ffHide},
            {.FieldName = "SeccionamentoInicial_Codigo", .Origin = "SeccionamentoInicial.Codigo", .DataType = ftString,
             .DisplayLabel = "Agência origem", .DisplayWidth = 6, .Flags = ffRequired,
             .OnSetText = secc("Seccionamento_Id_Inicial", "SeccionamentoInicial_Codigo", "SeccionamentoInicial_Nome")},
            {.FieldName = "SeccionamentoInicial_Nome", .Origin = "SeccionamentoInicial.Nome", .DataType = ftString,
             .DisplayLabel = "Origem", .DisplayWidth = 25, .Flags = ffReadOnly},
            {.FieldName = "SeccionamentoFinal_Codigo", .Origin = "SeccionamentoFinal.Codigo", .DataType = ftString,
             .DisplayLabel = "Agência destino", .DisplayWidth = 6, .Flags = ffRequired,
             .OnSetText = secc("Seccionamento_Id_Final", "SeccionamentoFinal_Codigo", "SeccionamentoFinal_Nome")},
            {.FieldName = "SeccionamentoFinal_Nome", .Origin = "SeccionamentoFinal.Nome", .DataType = ftString,
             .DisplayLabel = "Destino", .DisplayWidth = 25, .Flags = ffReadOnly},
            {.FieldName = "Seccionamento_Id_Final", .Origin = "EncomendaDescontoAutorizado.Seccionamento_Id_Final",
             .DataType = ftInteger, .Flags = gravado | ffHide},
            {.FieldName = "Percentual", .Origin = "EncomendaDescontoAutorizado.Percentual", .DataType = ftFloat,
             .DisplayFormat = "#,##0.00%", .DisplayLabel = "Percentual", .DefaultValue = 0,
             .Flags = gravado | ffRequired, .MinValue = 0, .MaxValue = 100},
        });
    // clang-format on
    dsMestre->BeforeEdit = [this](DataSet&) { VerificarAlterar(); };
    // Checks once more when the record is already in edit state, with the value the field has by
    // then. Cancel comes before the error, since raising alone would leave the dataset in editing.
    dsMestre->AfterEdit = [this](DataSet&) {
        if (AtualConfirmado()) {
            dsMestre->Cancel();
            RaiseError(ec::SRegistroConfirmado);
        }
    };
    dsMestre->BeforeDelete = [this](DataSet&) { VerificarAlterar(); };
    // Looks at the upper limit only when a percentage was given: 100 passes, 100.5 raises the
    // error on the field itself. A missing value is left to the ffRequired flag.
    dsMestre->BeforePost = [this](DataSet&) {
        Field& p = dsMestre->FieldByName(QStringLiteral("Percentual"));
        if (!p.IsNull() && p.AsFloat() > 100)
            RaiseFieldError(&p, ec::SPercentualMaximo);
    };
    // A confirmation from another workstation since the record was read: checked under the row's
    // lock in the transaction of the change.
    dsMestre->BeforeUpdate = [this](DataSet&, TUpdateKind tipo) {
        // An insert is exempt because no stored row exists yet that someone could have confirmed.
        // Changes and deletions are both checked, and on the dataset's own connection: from
        // another connection the row lock would not belong to the transaction that writes.
        if (tipo != ukInsert
            && ec::DescontoConfirmado(*dsMestre->Connection(), dsMestre->FieldByName(QStringLiteral("Id")).AsInteger(),
                                      true))
            RaiseError(ec::SRegistroConfirmado);
    };
    // Together with the next three hooks this keeps the confirm button in step whenever the
    // current record changes: moving, opening, starting a new record or giving one up. After a
    // cancelled insert, for example, the dataset is back on a record that may be confirmed.
    dsMestre->AfterScroll = [this](DataSet&) { AtualizarConfirmar(); };
    dsMestre->AfterOpen = [this](DataSet&) { AtualizarConfirmar(); };
    dsMestre->AfterInsert = [this](DataSet&) { AtualizarConfirmar(); };
    dsMestre->AfterCancel = [this](DataSet&) { AtualizarConfirmar(); };
    dsMestre->Open();
}

// The order of the tests matters: the field is read only after the dataset is known to be open and
// to hold a record. A record being inserted never counts as confirmed, whatever its field holds,
// because it is not stored yet.
bool TFCadEncomendaDescontoAutorizado::AtualConfirmado() const
{
    return dsMestre->Active() && !dsMestre->IsEmpty() && dsMestre->State() != TDataSetState::dsInsert
           && dsMestre->FieldByName(QStringLiteral("Confirmada")).AsInteger() == 1;
}

// Called from BeforeEdit and BeforeDelete, where the error keeps the operation from starting. It
// knows only the value last read, so a confirmation made elsewhere since then is left for
// BeforeUpdate to find.
void TFCadEncomendaDescontoAutorizado::VerificarAlterar()
{
    if (AtualConfirmado())
        RaiseError(ec::SRegistroConfirmado);
}

// With no record at all the button stays enabled, because AtualConfirmado is then false; Confirmar
// itself turns that case down with a message.
void TFCadEncomendaDescontoAutorizado::AtualizarConfirmar()
{
    pagMestre->setButtonEnabled(K::Finish, !AtualConfirmado());
}

// Campo is Pessoa_Id_Cliente, and the pairs name the display fields that follow it. Those fields
// are not written to the discount's table; the client's id is what gets stored.
void TFCadEncomendaDescontoAutorizado::ClienteSetText(Field& Campo, const QString& Texto)
{
    ec::DigitarPessoa(*dsMestre, DM->Connection, Campo, Texto,
                      {{"Remetente_Nome", &ec::TPessoa::NomeUsual},
                       {"Remetente_Docto", &ec::TPessoa::Documento},
                       {"Remetente_Telefone", &ec::TPessoa::Telefone}});
}

// The menu and F9 path: the same confirmation as the button, without the closing message that
// shows the code.
void TFCadEncomendaDescontoAutorizado::Confirmar1Click()
{
    Confirmar(false);
}

// The button's path, which ends by showing the code of the confirmed discount.
void TFCadEncomendaDescontoAutorizado::dsMestreOnFinishButton()
{
    Confirmar(true);
}

// Gravar decides only whether the code is shown at the end; pending typing is stored in both
// cases. An error while posting, such as a percentage above 100, leaves the method before anything
// is confirmed. Answering no leaves the typed record as it was, still unsaved.
void TFCadEncomendaDescontoAutorizado::Confirmar(bool Gravar)
{
    // A first record being typed into an empty dataset also counts, which is why the editing state
    // is accepted besides a non-empty dataset.
    const bool temRegistro = dsMestre->Active() && (!dsMestre->IsEmpty() || dsMestre->IsEditing());
    if (!temRegistro)
        RaiseError(ec::SNenhumSelecionado);
    // No is the default answer, so pressing Enter by reflex does not confirm. That matters because
    // a confirmed record can no longer be edited or deleted here.
    if (MessageDlgDef(ec::SPerguntaConfirmar, mtConfirmation, {mbYes, mbNo}, mbNo) != mrYes)
        return;
    // A record being typed is written first, from either command: confirming what was never
    // stored would change nothing and say nothing.
    if (dsMestre->IsEditing())
        dsMestre->Post();
    // Must stay after the post: Id is read-only and has no default, so a new record has no usable
    // value before it is stored.
    const int id = dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
    ec::ConfirmarDesconto(*dsMestre->Connection(), id);
    if (Gravar)
        InfoMsg(ec::SCodigoConfirmado + QString::number(id));
    // ConfirmarDesconto works on the database by id, not through the dataset, so the record in
    // memory still shows the old flag. Without the reread, AtualConfirmado would go on answering
    // false and the form would keep offering edits.
    dsMestre->RefreshRecord();
    // Called directly because a reread is not one of the events that update the button, and it has
    // to come after the reread to see the new flag.
    AtualizarConfirmar();
}

// Searches with the dataset's joins and hands back only an Id. The origins below rely on the
// aliases of SJoins, so a column from another table needs its join added there.
void TFCadEncomendaDescontoAutorizado::navMestreLocalizarClick()
{
    TKyZFindDlg dlg;
    dlg.setConnection(&DM->Connection);
    dlg.setTitle(QStringLiteral("Localizar desconto autorizado"));
    dlg.setTableName(QStringLiteral("EncomendaDescontoAutorizado"));
    dlg.setJoins({SJoins});
    dlg.AddField({.Campo = "Id",
                  .Tipo = ftInteger,
                  .Rotulo = "Código",
                  .Largura = 5,
                  .Origem = "EncomendaDescontoAutorizado.Id"});
    dlg.AddField(
        {.Campo = "Cliente", .Tipo = ftString, .Rotulo = "Cliente", .Largura = 35, .Origem = "PessoaRemetente.Nome"});
    dlg.AddField(
        {.Campo = "Documento", .Tipo = ftString, .Rotulo = "CPF/CNPJ", .Largura = 15, .Origem = DocumentoRemetente()});
    dlg.AddField({.Campo = "Telefone",
                  .Tipo = ftString,
                  .Rotulo = "Telefone",
                  .Largura = 12,
                  .Origem = "PessoaRemetente.Telefone1"});
    // Puts both agencies in one searchable text, for example "0012 - Centro X 0034 - Norte". In
    // MySQL, CONCAT gives null if one part is null, so the column depends on every code and name
    // being present.
    dlg.AddField({.Campo = "Itinerario",
                  .Tipo = ftString,
                  .Rotulo = "Itinerário",
                  .Largura = 40,
                  .Origem = "CONCAT(SeccionamentoInicial.Codigo, ' - ', SeccionamentoInicial.Nome, ' X ',"
                            " SeccionamentoFinal.Codigo, ' - ', SeccionamentoFinal.Nome)"});
    dlg.AddField({.Campo = "DataRegistro",
                  .Tipo = ftDate,
                  .Rotulo = "Data registro",
                  .Largura = 12,
                  .Origem = "EncomendaDescontoAutorizado.DataRegistro"});
    dlg.AddField({.Campo = "HoraRegistro",
                  .Tipo = ftTime,
                  .Rotulo = "Hora registro",
                  .Largura = 12,
                  .Origem = "EncomendaDescontoAutorizado.HoraRegistro"});
    dlg.AddField({.Campo = "Percentual",
                  .Tipo = ftFloat,
                  .Rotulo = "Percentual",
                  .Formato = "#,##0.00%",
                  .Largura = 12,
                  .Origem = "EncomendaDescontoAutorizado.Percentual"});
    // Declared as text because the statement already turns the flag into words: 1 becomes SIM, and
    // 0 or null becomes NÃO. The form's own field stays an integer and is translated on display by
    // BooleanGetText.
    dlg.AddField({.Campo = "Confirmada",
                  .Tipo = ftString,
                  .Rotulo = "Confirmada",
                  .Largura = 12,
                  .Origem = "IF(EncomendaDescontoAutorizado.Confirmada = 1, 'SIM', 'NÃO')"});
    // The default field is given by its label, "Código", and not by its field name Id, so changing
    // that label above means changing it here too.
    dlg.setDefField(QStringLiteral("Código"));
    dlg.setDefComp(fcStartingWith);
    if (dlg.Execute())
        Filtrar(dsMestre, QStringLiteral("EncomendaDescontoAutorizado.Id=")
                              + QString::number(dlg.FieldByName(QStringLiteral("Id")).AsInteger()));
}

// Search counterpart of ClienteSetText: it sets the id together with the display fields, so they
// cannot end up showing different clients. A cancelled search changes nothing.
void TFCadEncomendaDescontoAutorizado::edtPessoa_Id_ClienteButtonClick()
{
    TPessoa p;
    if (!GetBusca().Pessoa(p, false))
        return;
    PreencherDaBusca(*dsMestre, {{"Pessoa_Id_Cliente", Variant(p.Id)},
                                 {"Remetente_Nome", Variant(p.Nome)},
                                 {"Remetente_Docto", Variant(p.CPF_CNPJ)},
                                 {"Remetente_Telefone", Variant(p.Telefone)}});
}

// Serves both agency buttons; the constructor passes true for the origin and false for the
// destination.
void TFCadEncomendaDescontoAutorizado::edtSeccionamentoButtonClick(bool Inicial)
{
    TSeccionamento s;
    if (!GetBusca().Seccionamento(s, false))
        return;
    // Id, code and name are set together in either branch. The id is the part that is stored, so
    // leaving it out would show the new agency while saving the old one.
    if (Inicial)
        PreencherDaBusca(*dsMestre, {{"Seccionamento_Id_Inicial", Variant(s.Id)},
                                     {"SeccionamentoInicial_Codigo", Variant(s.Codigo)},
                                     {"SeccionamentoInicial_Nome", Variant(s.Nome)}});
    else
        PreencherDaBusca(*dsMestre, {{"Seccionamento_Id_Final", Variant(s.Id)},
                                     {"SeccionamentoFinal_Codigo", Variant(s.Codigo)},
                                     {"SeccionamentoFinal_Nome", Variant(s.Nome)}});
}

TFCadEncomendaDescontoAutorizado* ExibirCadEncomendaDescontoAutorizado()
{
    return ShowForm<TFCadEncomendaDescontoAutorizado>(nullptr);
}
