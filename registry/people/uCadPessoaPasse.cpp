/*
 * Runs the entry screen for travel passes: a master record from PessoaPasse and six detail sets
 * for states, stretches, companions, vehicle categories, validity periods and situations. The
 * constructor builds pages, grids and buttons; FormCreate then links pages to datasets and calls
 * Preparar, which describes fields, wires events and opens the master last. Input arrives through
 * field text handlers or search dialogs, while the rules sit in dataset events, so grid, button
 * and code changes meet the same checks. Master and details share one connection, and PasseAtual
 * supplies the pass id those checks work on.
 */
#include "uCadPessoaPasse.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyFormUtils.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyWaitDlg.h"
#include "PessoaPasse.h"
#include "SqlTransaction.h"
#include "uAbridores.h"
#include "uBusca.h"
#include "uConfSenhaDlg.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uParametro.h"
#include "uPessoaPasseSituacaoDlg.h"
#include "uRegistros.h"
#include "uRelPessoaPasse.h"
#include "uVigenciaDataDlg.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QMenu>
#include <QStyle>

#include <utility>

namespace cadPessoaPasse {

// The look-up takes the typed id as text, so the message shows it as typed.
const QString SMsgPessoaNaoCadastrada = QStringLiteral("Pessoa não cadastrada ou indisponível: %s");
const QString SMsgUFNaoCadastrada = QStringLiteral("Unidade federativa não cadastrada ou indisponível: %s");
const QString SMsgNenhumRegistro = QStringLiteral("Nenhum registro encontrado.");
// The placeholder receives the field's display label, so a missing kind of help reads "O campo
// 'Tipo de auxílio para o embarque?' deve ter um valor".
const QString SMsgCampoSemValor = QStringLiteral("O campo '%s' deve ter um valor");
const QString SMsgConfirmar = QStringLiteral("Esta operação confirma o registro.\r"
                                             "Não será possível alterá-lo ou excluí-lo após a confirmação.\r"
                                             "\r"
                                             "Confirma o registro agora?");
const QString SMsgVoltarPendente = QStringLiteral("Voltar este registro pendente?");
const QString SAguarde = QStringLiteral("Aguarde enquanto o sistema processa os dados...");
// Must stay equal to the item of the same text in cbxTipo: HabilitarPaginas compares the stored
// type with it, and Preparar writes it as the type of a new pass.
const QString STipoDeficiente = QStringLiteral("Deficiente");

// 1 shows "SIM" and 0 "NÃO"; null or -1 nothing.
void SimNaoGetText(Field& campo, QString& texto, bool exibir)
{
    GetEvento().BooleanGetText(campo, texto, exibir);
    // The combo bound to this field lists "NÃO" and "SIM" in capitals, so the text has to be in
    // capitals to correspond to an item.
    texto = texto.toUpper();
}

} // namespace cadPessoaPasse

// Builds the controls and nothing that needs data: fields, events and the first opening are left
// to Preparar. The order inside matters, because the detail sources must exist before the pages
// that name them, and the pages before the buttons and handlers attached to their navigators and
// grids.
TFCadPessoaPasse::TFCadPessoaPasse(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    using namespace cadPessoaPasse;
    setObjectName(QStringLiteral("FCadPessoaPasse"));
    setWindowTitle(QStringLiteral("Passes"));
    // Shared reaction to a new type in the combo: page and control states depend on the type, and
    // so they are worked out again along with the buttons.
    const TNotifyEvent reavaliar = [this](QObject*) {
        HabilitarPaginas();
        AtualizarBotoes();
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Subtitle = "Registro dos dados principais do passe.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Identificação", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDataEmissao", .Field = "DataEmissao", .Caption = "Emissão", .Width = 12,
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtNumero", .Field = "Numero", .Caption = "Número", .Width = 12, .Beside = true,
             .CharCase = ecUpperCase, .Into = &edtNumero},
            {.Kind = ckComboBox, .Name = "cbxTipo", .Field = "Tipo", .Caption = "Tipo", .Width = 20, .Beside = true,
             .Items = {"Normal", "Deficiente", "Auditores e agentes"}, .Style = csDropDownList, .OnChange = reavaliar,
             .Into = &cbxTipo},
            {.Kind = ckEdit, .Name = "edtSituacao", .Field = "Situacao", .Caption = "Situação", .Width = 12,
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtConfirmado", .Field = "Confirmado", .Caption = "Confirmado", .Width = 6,
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtInstituicao_Id", .Field = "Instituicao_Id", .Caption = "Instituição",
             .Width = 8, .OnButtonClick = [this](QObject*) { edtInstituicao_IdButtonClick(); }},
            {.Kind = ckEdit, .Name = "edtInstituicao_NomeUsual", .Field = "Instituicao_NomeUsual", .Width = 25,
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtInstituicao_Nome", .Field = "Instituicao_Nome", .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtBeneficiario_Id", .Field = "Beneficiario_Id", .Caption = "Beneficiário",
             .Width = 8, .OnButtonClick = [this](QObject*) { edtBeneficiario_IdButtonClick(); }},
            {.Kind = ckEdit, .Name = "edtBeneficiario_NomeUsual", .Field = "Beneficiario_NomeUsual", .Width = 25,
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtBeneficiario_Nome", .Field = "Beneficiario_Nome", .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtObservacao", .Field = "Observacao", .Caption = "Observação",
             .CharCase = ecUpperCase},
            {.Kind = ckComboBox, .Name = "cbxNecessidadeDeAuxilioNoEmbarque", .Field = "NecessidadeDeAuxilioNoEmbarque",
             .Caption = "Necessidade de auxílio para o embarque?", .Width = 12, .Items = {"", "NÃO", "SIM"},
             .Style = csDropDownList, .Into = &cbxNecessidadeDeAuxilioNoEmbarque},
            {.Kind = ckComboBox, .Name = "cbxTipoDeAuxilioNoEmbarque", .Field = "TipoDeAuxilioNoEmbarque",
             .Caption = "Tipo de auxílio para o embarque?", .Width = 15, .Beside = true,
             .Items = {"", "Cadeirante", "Outro"}, .Style = csDropDownList, .Into = &cbxTipoDeAuxilioNoEmbarque},
            {.Kind = ckCheckBox, .Name = "chkObrigatorioAcompanhante", .Field = "ObrigatorioAcompanhante",
             .Caption = "Obrigatório acompanhante", .Into = &chkObrigatorioAcompanhante},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };

    // Before the help item, which stays the menu's last.
    mniConfirmar = AdicionarComandoMenu(
        "mniConfirmar", "Confirmar", [this] { mniConfirmarClick(); }, QKeySequence(Qt::Key_F9));
    mniVoltarPendente =
        AdicionarComandoMenu("mniVoltarPendente", "Voltar pendente", [this] { mniVoltarPendenteClick(); });
    popMestre->insertSeparator(mniSepAjuda);

    // Each detail follows the master through its PessoaPasse_Id column. The dts members named here
    // are the sources of the pages built below, so these calls have to come first.
    dsUF = CriarDetalhe("UF", dtsUF, QStringLiteral("PessoaPasse_Id"));
    dsTrecho = CriarDetalhe("Trecho", dtsTrecho, QStringLiteral("PessoaPasse_Id"));
    dsAcompanhante = CriarDetalhe("Acompanhante", dtsAcompanhante, QStringLiteral("PessoaPasse_Id"));
    dsCategoria = CriarDetalhe("Categoria", dtsCategoria, QStringLiteral("PessoaPasse_Id"));
    dsVigencia = CriarDetalhe("Vigencia", dtsVigencia, QStringLiteral("PessoaPasse_Id"));
    dsSituacao = CriarDetalhe("Situacao", dtsSituacao, QStringLiteral("PessoaPasse_Id"));

    const TSet<TKywwNavButtonStyle> detalhe = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh};
    // These three pointers are filled by MontarPagina through .Into. They are needed just to hang
    // extra buttons on the navigators further down, so they stay local.
    TKywwDBNavigator* navUF = nullptr;
    TKywwDBNavigator* navVigencia = nullptr;
    TKywwDBNavigator* navSituacao = nullptr;
    // clang-format off
    pagUF = MontarPagina(this, {.Name = "pagUF", .Title = "UF", .Subtitle = "UF permitidas para viagem com passe.",
        .Source = dtsUF,
        .Rows = {{.Kind = ckNavigator, .Name = "navUF", .Buttons = detalhe, .Into = &navUF},
                 {.Kind = ckGrid, .Name = "grdUF", .Into = &grdUF}}});
    pagTrecho = MontarPagina(this, {.Name = "pagTrecho", .Title = "Trecho", .Subtitle = "Trechos permitidos para o passe.",
        .Source = dtsTrecho,
        .Rows = {{.Kind = ckNavigator, .Name = "navTrecho", .Buttons = detalhe}, {.Kind = ckGrid, .Name = "grdTrecho",
        .Into = &grdTrecho}}});
    // The page gets the full set of navigator buttons, yet HabilitarPaginas disables it as a
    // whole; it exists to show companions already stored.
    pagAcompanhante = MontarPagina(this, {.Name = "pagAcompanhante", .Title = "Acompanhante",
        .Subtitle = "Cadatro e manutenção de acompanhante do passe.", .Source = dtsAcompanhante,
        .Rows = {{.Kind = ckNavigator, .Name = "navAcompanhante", .Buttons = detalhe},
                 {.Kind = ckGrid, .Name = "grdAcompanhante"}}});
    pagCategoria = MontarPagina(this, {.Name = "pagCategoria", .Title = "Categoria",
        .Subtitle = "Informe as categorias válidas para o passe.", .Source = dtsCategoria,
        .Rows = {{.Kind = ckNavigator, .Name = "navCategoria", .Buttons = detalhe},
                 {.Kind = ckGrid, .Name = "grdCategoria", .Into = &grdCategoria}}});
    // No delete button here: a period is ended or cancelled and stays listed. Insert and edit lead
    // to VigenciaDataDlg through the dataset's AfterInsert and AfterEdit events.
    pagVigencia = MontarPagina(this, {.Name = "pagVigencia", .Title = "Vigência", .Subtitle = "Vigência do passe.",
        .Source = dtsVigencia,
        .Rows = {{.Kind = ckNavigator, .Name = "navVigencia", .Buttons = {nbsInsert, nbsEdit, nbsRefresh},
        .Into = &navVigencia},
                 {.Kind = ckGrid, .Name = "grdVigencia", .Into = &grdVigencia}}});
    // Only refresh is offered, since the dataset's fields are read-only; a new situation comes
    // from the "Nova" button, which writes through its own dialog.
    pagSituacao = MontarPagina(this, {.Name = "pagSituacao", .Title = "Situação",
        .Subtitle = "Situação atual para o passe.", .Source = dtsSituacao,
        .Rows = {{.Kind = ckNavigator, .Name = "navSituacao", .Buttons = {nbsRefresh}, .Into = &navSituacao},
                 {.Kind = ckGrid, .Name = "grdSituacao", .Into = &grdSituacao}}});
    // clang-format on
    grdUF->OnEditButtonClick = [this](TDBGrid&) { grdUFEditButtonClick(); };
    // The ellipsis buttons that raise these events are set on the columns in Preparar, each time
    // the dataset opens.
    grdTrecho->OnEditButtonClick = [this](TDBGrid&) { grdTrechoEditButtonClick(); };
    grdCategoria->OnEditButtonClick = [this](TDBGrid&) { grdCategoriaEditButtonClick(); };

    navUFTodos = BotaoNavegador(navUF, {.Name = "navUFTodos",
                                        .Caption = "Todos",
                                        .Icon = QStyle::SP_DialogApplyButton,
                                        .BeforeRefresh = true,
                                        .OnClick = [this] { navUFTodosClick(); }});
    navVigencia->Button(nbsInsert)->setCaption(QStringLiteral("Nova"));
    // Cancelling does not delete the period: the handler records a cancellation, and the row stays
    // in the grid in gray.
    navVigenciaCancelar = BotaoNavegador(navVigencia, {.Name = "navVigenciaCancelar",
                                                       .Caption = "Cancelar",
                                                       .Icon = QStyle::SP_DialogCancelButton,
                                                       .BeforeRefresh = true,
                                                       .OnClick = [this] { navVigenciaCancelarClick(); }});
    navSituacaoNova = BotaoNavegador(navSituacao, {.Name = "navSituacaoNova",
                                                   .Caption = "Nova",
                                                   .Icon = QStyle::SP_FileIcon,
                                                   .BeforeRefresh = true,
                                                   .OnClick = [this] { navSituacaoNovaClick(); }});

    // The periods and the situations are history: shown, changed only through their commands.
    for (TKyDBGrid* g : {grdVigencia, grdSituacao}) {
        g->setReadOnly(true);
        g->setCharCase(ecUpperCase);
    }
    // Grays out cancelled periods. The value is read for the row being painted, not for the
    // current record, otherwise all rows would take the colour of the selected one. A negative
    // DrawnRow has no record behind it and is left alone, and a period without a cancellation row
    // has a null DataCancel through the LEFT JOIN.
    grdVigencia->OnGetColor = [this](TKyDBGrid& g, const Field&, QColor&, QColor& fonte) {
        if (g.DrawnRow() >= 0
            && !dsVigencia->ViewValue(g.DrawnRow(), dsVigencia->FieldByName(QStringLiteral("DataCancel")))
                    .isNullOrUnassigned())
            fonte = QColor(Qt::gray);
    };
}

// Links each page to its dataset with the actions the page may trigger, then prepares the
// datasets. Preparar comes last because it ends by opening the master, whose scroll event already
// works out the state of the pages.
void TFCadPessoaPasse::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    // The master has no open or close action: Preparar opens it once, and it stays open whatever
    // page is shown.
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagUF, {dsUF}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagTrecho, {dsTrecho}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagAcompanhante, {dsAcompanhante}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagCategoria, {dsCategoria}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagVigencia, {dsVigencia}, {paOpen, paClose, paPost});
    // No paPost here, because this dataset is never edited on the page and has nothing to save
    // when the user leaves it.
    FPageLinks->Add(pagSituacao, {dsSituacao}, {paOpen, paClose});
    Preparar();
}

// Returns the id of the current pass, or 0 when the master is closed or has no record. Callers use
// 0 as "no pass", so it must not become a valid id.
int TFCadPessoaPasse::PasseAtual() const
{
    // Active is tested first, so that neither IsEmpty nor the field is asked of a closed dataset.
    if (!dsMestre->Active() || dsMestre->IsEmpty())
        return 0;
    return dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
}

// Gives the SQL condition limiting which institutions this user may choose. An empty string means
// no limit, which is why callers that join it to another condition must test it first.
QString TFCadPessoaPasse::FiltroInstituicao() const
{
    if (DM->ActionList.Permitido("actPassePermiteInstituicao"))
        return QString();
    // The allowed institutions come from a system parameter and are read on each call, so a
    // changed parameter value is not held back by a copy kept in the form.
    return FiltroInstituicoesPermitidasPasse(GetParametro().AsString(QStringLiteral("PasseInstituicaoPermitida")));
}

// Brings pages and controls in line with the user's permissions and the current pass. It runs on
// scroll, on a new record and on a change of type, and changes controls only, never field values,
// so calling it from a field's OnChange cannot trigger itself again.
void TFCadPessoaPasse::HabilitarPaginas()
{
    // The base goes first, so that the settings below have the last word over whatever it enables.
    TFBaseAssDBMap::HabilitarPaginas();
    // Companions are kept only from earlier records: they go with the pass and are not edited here.
    pagAcompanhante->setPageEnabled(false);
    const bool todosTipos = DM->ActionList.Permitido("actPassePermiteTodosTipos");
    // Without the permission the type is locked and also taken out of focus, so neither Tab nor a
    // click lands on it. The new record handler has already given such a user the type
    // "Deficiente".
    cbxTipo->setReadOnly(!todosTipos);
    cbxTipo->ComboBox()->setFocusPolicy(todosTipos ? Qt::StrongFocus : Qt::NoFocus);
    // A closed master counts as having no type, which hides the companion checkbox.
    const QString tipo = dsMestre->Active() ? dsMestre->FieldByName(QStringLiteral("Tipo")).AsString() : QString();
    chkObrigatorioAcompanhante->setVisible(tipo == cadPessoaPasse::STipoDeficiente);
    mniVoltarPendente->setVisible(DM->ActionList.Permitido("actVoltarPendente"));
    // The kind of help depends on the current record too, so moving to another pass must set it
    // again.
    AjustarAuxilio();
}

// Allows a kind of boarding help only when the answer to the need for help is yes.
void TFCadPessoaPasse::AjustarAuxilio()
{
    // Null is tested before the number is read, so an unanswered question is kept apart from a
    // stored 0. Null and 0 both disable the combo, and 1 enables it.
    const bool precisa = dsMestre->Active()
                         && !dsMestre->FieldByName(QStringLiteral("NecessidadeDeAuxilioNoEmbarque")).IsNull()
                         && dsMestre->FieldByName(QStringLiteral("NecessidadeDeAuxilioNoEmbarque")).AsInteger() == 1;
    cbxTipoDeAuxilioNoEmbarque->setEnabled(precisa);
}

// Keeps the pass number open for typing only while the record is being inserted; on a stored pass
// it can be read but not changed here.
void TFCadPessoaPasse::dtsMestreStateChange()
{
    TFBaseAssDBMap::dtsMestreStateChange();
    const bool inserindo = dsMestre->State() == TDataSetState::dsInsert;
    edtNumero->setReadOnly(!inserindo);
    // With ClickFocus the Tab key skips the number on a stored pass, while a mouse click still
    // reaches it, for instance to select and copy the text.
    edtNumero->Editor()->setFocusPolicy(inserindo ? Qt::StrongFocus : Qt::ClickFocus);
}

// Describes the fields of the seven datasets, connects the rules to their events and opens the
// master. It must run once the constructor has created the datasets and grids, since the handlers
// refer to both.
void TFCadPessoaPasse::Preparar()
{
    using namespace cadPessoaPasse;
    TFBaseAssDBMap::Preparar();
    // These flags mark the columns sent on insert and update; the second set adds history. A field
    // with neither flag, such as a name from a joined table, is for display and is not written to
    // the dataset's own table.
    const TKyMetaFieldFlags editado = ffInsert | ffModify;
    const TKyMetaFieldFlags auditado = editado | ffHistory;
    TEvento& evento = GetEvento();

    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe(
        {.TableName = "PessoaPasse",
         .Joins = "JOIN Pessoa Instituicao ON Instituicao.Id = PessoaPasse.Pessoa_Id_Instituicao "
                  "JOIN Pessoa Beneficiario ON Beneficiario.Id = PessoaPasse.Pessoa_Id_Beneficiario ",
         .Filter = "PessoaPasse.Id IS NULL", .Order = "PessoaPasse.Id"},
        {
            {.FieldName = "Id", .Origin = "PessoaPasse.Id", .DataType = ftInteger, .DisplayLabel = "Identificação",
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "DataEmissao", .Origin = "PessoaPasse.DataEmissao", .DataType = ftDate,
             .DisplayLabel = "Data de emissão", .DefaultValue = "{Date}", .Flags = editado | ffRequired | ffReadOnly,
             .OnGetText = std::bind_front(&TEvento::DataGetText, &evento)},
            {.FieldName = "Numero", .Origin = "PessoaPasse.Numero", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Número do passe", .Flags = auditado | ffRequired},
            {.FieldName = "Tipo", .Origin = "PessoaPasse.Tipo", .DataType = ftString, .DisplayLabel = "Tipo",
             .Flags = editado | ffRequired, .OnChange = [this](Field&) { HabilitarPaginas(); }},
            {.FieldName = "Instituicao_Id", .Origin = "PessoaPasse.Pessoa_Id_Instituicao", .DataType = ftInteger,
             .DisplayLabel = "Instituição", .Flags = auditado | ffRequired,
             .OnSetText = [this](Field&, const QString& text) {
                 // Typing an id fills the id and both names together, so the three can't disagree.
                 // The institution filter applies to typed text as it does to the search dialog,
                 // so the limit can't be passed by typing.
                 GetEvento().ClienteSetText(*dsMestre, QStringLiteral("Instituicao_Id"), QStringLiteral("Instituicao_Nome"),
                                            QStringLiteral("Instituicao_NomeUsual"), text, FiltroInstituicao(),
                                            SMsgPessoaNaoCadastrada);
             }},
            {.FieldName = "Instituicao_Nome", .Origin = "Instituicao.Nome", .DataType = ftString,
             .DisplayLabel = "Instituição nome", .Flags = ffReadOnly},
            {.FieldName = "Instituicao_NomeUsual", .Origin = "Instituicao.NomeUsual", .DataType = ftString,
             .DisplayLabel = "Instituição nome usual", .Flags = ffReadOnly},
            {.FieldName = "Beneficiario_Id", .Origin = "PessoaPasse.Pessoa_Id_Beneficiario", .DataType = ftInteger,
             .DisplayLabel = "Beneficiário", .Flags = auditado | ffRequired,
             .OnSetText = [this](Field&, const QString& text) {
                 // Same path as the institution but with an empty filter: any available person may
                 // be the beneficiary.
                 GetEvento().ClienteSetText(*dsMestre, QStringLiteral("Beneficiario_Id"), QStringLiteral("Beneficiario_Nome"),
                                            QStringLiteral("Beneficiario_NomeUsual"), text, QString(),
                                            SMsgPessoaNaoCadastrada);
             }},
            {.FieldName = "Beneficiario_Nome", .Origin = "Beneficiario.Nome", .DataType = ftString,
             .DisplayLabel = "Beneficiário nome", .Flags = ffReadOnly},
            {.FieldName = "Beneficiario_NomeUsual", .Origin = "Beneficiario.NomeUsual", .DataType = ftString,
             .DisplayLabel = "Beneficiário nome usual", .Flags = ffReadOnly},
            {.FieldName = "Observacao", .Origin = "PessoaPasse.Obs", .DataType = ftString, .DisplayLabel = "Observação",
             .Flags = editado},
            {.FieldName = "Confirmado", .Origin = "PessoaPasse.Confirmado", .DataType = ftInteger,
             .DisplayLabel = "Confirmado", .DefaultValue = 0, .Flags = editado | ffRequired | ffReadOnly,
             .OnGetText = std::bind_front(&TEvento::BooleanGetText, &evento)},
            {.FieldName = "ObrigatorioAcompanhante", .Origin = "PessoaPasse.ObrigatorioAcompanhante", .DataType = ftInteger,
             .DisplayLabel = "Obrigatório acompanhante", .DefaultValue = 0, .Flags = editado | ffRequired},
            {.FieldName = "NecessidadeDeAuxilioNoEmbarque", .Origin = "PessoaPasse.NecessidadeDeAuxilioNoEmbarque",
             .DataType = ftSmallint, .DisplayLabel = "Necessidade de auxílio para o embarque?",
             .Flags = auditado | ffRequired,
             .OnChange = [this](Field&) {
                 // A new answer drops the kind of help chosen before, even when it goes from no to
                 // yes, so the user has to choose again. The combo is then enabled or disabled to
                 // match.
                 dsMestre->FieldByName(QStringLiteral("TipoDeAuxilioNoEmbarque")).Clear();
                 AjustarAuxilio();
             },
             .OnGetText = SimNaoGetText, .OnSetText = std::bind_front(&TEvento::BooleanSetText, &evento)},
            {.FieldName = "TipoDeAuxilioNoEmbarque", .Origin = "PessoaPasse.TipoDeAuxilioNoEmbarque",
             .DataType = ftSmallint, .DisplayLabel = "Tipo de auxílio para o embarque?", .Flags = auditado,
             .OnGetText = std::bind_front(&TEvento::TipoDeAuxilioNoEmbarqueGetText, &evento),
             .OnSetText = std::bind_front(&TEvento::TipoDeAuxilioNoEmbarqueSetText, &evento)},
            {.FieldName = "Situacao",
             .Origin = "(SELECT Situacao FROM PessoaPasseSituacao WHERE PessoaPasse_Id = PessoaPasse.Id"
                       " ORDER BY Id DESC LIMIT 1)",
             .DataType = ftString, .DisplayLabel = "Situação", .Flags = ffReadOnly},
        });
    // clang-format on
    FEventos.Ligar(dsMestre->OnNewRecord, [this](DataSet&) {
        // The starting type follows the permission: "Normal" for a user who may choose all types,
        // "Deficiente" for one who may not and who finds the combo locked.
        dsMestre->ForceValue(QStringLiteral("Tipo"),
                             Variant(DM->ActionList.Permitido("actPassePermiteTodosTipos") ? QStringLiteral("Normal")
                                                                                           : STipoDeficiente));
        // The companion checkbox depends on the type just set, so the controls are evaluated after
        // it.
        HabilitarPaginas();
    });
    // Refuses the edit before the user types anything, rather than at saving time. GravarMestre
    // asks again when an edit is written, as the pass may have been confirmed in between.
    FEventos.Ligar(dsMestre->BeforeEdit, [this](DataSet&) { AntesDeAlterar(); });
    FEventos.Ligar(dsMestre->BeforeDelete, [this](DataSet&) { AntesDeAlterar(); });
    // The events split the work: BeforePost checks and tidies the fields, BeforeUpdate checks
    // against the database, and AfterUpdate adds the rows that need the stored pass.
    FEventos.Ligar(dsMestre->BeforePost, [this](DataSet&) { VerificarSalvarMestre(); });
    FEventos.Ligar(dsMestre->BeforeUpdate, [this](DataSet&, TUpdateKind kind) { GravarMestre(kind); });
    FEventos.Ligar(dsMestre->AfterUpdate, [this](DataSet&, TUpdateKind kind) {
        // A new pass starts with the situation "Normal", recorded with "Sistema" as its note. This
        // has to wait until after the insert, because the situation row refers to the pass by its
        // Id.
        if (kind == ukInsert)
            IncluirSituacaoPasse(*dsMestre->Connection(), dsMestre->FieldByName(QStringLiteral("Id")).AsInteger(),
                                 QStringLiteral("Normal"), QStringLiteral("Sistema"),
                                 GetSession().GetAsInteger(QStringLiteral("Usuario_Id")), false);
    });
    FEventos.Ligar(dsMestre->AfterPost, [this](DataSet&) {
        // Re-reads the record after an insert, because its situation comes from a subquery on the
        // row that AfterUpdate has just added. The exchange also clears the flag, so a later save
        // of an edit does not repeat the reading.
        if (std::exchange(FInserindo, false))
            dsMestre->RefreshRecord();
    });
    // Moving to another pass can change the type and the need for help, and so the controls.
    FEventos.Ligar(dsMestre->AfterScroll, [this](DataSet&) { HabilitarPaginas(); });

    // Every change of a detail needs a pending pass: asked before the change, and again inside
    // the write's transaction, where another workstation's confirmation is seen.
    for (TKyZDataSet* ds : {dsUF, dsTrecho, dsAcompanhante, dsCategoria, dsVigencia}) {
        // A detail on another connection would not see the master's open transaction, and deleting
        // a pass could not remove its details as part of the same unit.
        ds->setConnection(dsMestre->Connection());
        // These are the common handlers. Some are assigned again further down for dsUF and
        // dsVigencia, and the later assignment takes the place of this one, so a replacement must
        // carry the pending check itself.
        ds->BeforeInsert = [this](DataSet&) { AntesDeAlterar(); };
        ds->BeforeEdit = [this](DataSet&) { AntesDeAlterar(); };
        ds->BeforeDelete = [this](DataSet&) { AntesDeAlterar(); };
        ds->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
            if (kind != ukDelete)
                VerificarPasseEditavel(*dsMestre->Connection(), PasseAtual());
        };
    }
    // Left out of the loop above because its rows are not edited through the dataset; they are
    // added by IncluirSituacaoPasse.
    dsSituacao->setConnection(dsMestre->Connection());

    // clang-format off
    dsUF->Metadata().Describe({.TableName = "PessoaPasseUF", .Joins = "LEFT JOIN UF ON UF.Id = PessoaPasseUF.UF_Id ",
                               .Order = "UF.Sigla"}, {
        {.FieldName = "Id", .Origin = "PessoaPasseUF.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "PessoaPasse_Id", .Origin = "PessoaPasseUF.PessoaPasse_Id", .DataType = ftInteger,
         .Flags = editado | ffHide},
        {.FieldName = "UF_Id", .Origin = "PessoaPasseUF.UF_Id", .DataType = ftInteger, .DisplayLabel = "UF",
         .Flags = auditado | ffRequired | ffHide},
        {.FieldName = "UF_Sigla", .Origin = "UF.Sigla", .DataType = ftString, .DisplayLabel = "UF", .DisplayWidth = 6,
         .Flags = ffRequired,
         .OnSetText = [this](Field&, const QString& text) {
             // The user types the abbreviation, and the look-up fills the hidden UF_Id that is
             // really stored. Both are required, so a row whose state was not found cannot be
             // saved.
             GetEvento().UFSetText(*dsUF, QStringLiteral("UF_Id"), QStringLiteral("UF_Sigla"), QStringLiteral("UF_Nome"),
                                   QString(), text, QString(), SMsgUFNaoCadastrada);
         }},
        {.FieldName = "UF_Nome", .Origin = "UF.Nome", .DataType = ftString, .DisplayLabel = "Nome da UF",
         .DisplayWidth = 83, .Flags = ffReadOnly},
    });
    // The stored value is Seccionamento_Id; code, name and state are read through the joins. The
    // state comes by way of the place the section belongs to, which is why three tables are joined
    // in this order.
    dsTrecho->Metadata().Describe({.TableName = "PessoaPasseSeccionamento",
        .Joins = "LEFT JOIN Seccionamento ON Seccionamento.Id = PessoaPasseSeccionamento.Seccionamento_Id "
                 "LEFT JOIN Localidade ON Localidade.Id = Seccionamento.Localidade_Id "
                 "LEFT JOIN UF ON UF.Id = Localidade.UF_Id ",
        .Order = "Seccionamento.Codigo"}, {
        {.FieldName = "Id", .Origin = "PessoaPasseSeccionamento.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "PessoaPasse_Id", .Origin = "PessoaPasseSeccionamento.PessoaPasse_Id", .DataType = ftInteger,
         .Flags = editado | ffHide},
        {.FieldName = "Seccionamento_Id", .Origin = "PessoaPasseSeccionamento.Seccionamento_Id", .DataType = ftInteger,
         .DisplayLabel = "Seccionamento", .Flags = editado | ffRequired | ffHide},
        {.FieldName = "Seccionamento_Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString,
         .DisplayLabel = "Seccionamento", .DisplayWidth = 10, .Flags = ffRequired,
         .OnSetText = [this](Field&, const QString& text) { Seccionamento_CodigoSetText(text); }},
        {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString, .DisplayLabel = "Nome",
         .DisplayWidth = 70, .Flags = ffReadOnly},
        {.FieldName = "Seccionamento_UFSigla", .Origin = "UF.Sigla", .DataType = ftString, .DisplayLabel = "UF",
         .DisplayWidth = 6, .Flags = ffReadOnly},
    });
    dsAcompanhante->Metadata().Describe({.TableName = "PessoaPasseAcompanhante", .Order = "PessoaPasseAcompanhante.Nome"}, {
        {.FieldName = "Id", .Origin = "PessoaPasseAcompanhante.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "PessoaPasse_Id", .Origin = "PessoaPasseAcompanhante.PessoaPasse_Id", .DataType = ftInteger,
         .Flags = editado | ffHide},
        {.FieldName = "Nome", .Origin = "PessoaPasseAcompanhante.Nome", .DataType = ftString,
         .DisplayLabel = "Nome do acompanhante", .DisplayWidth = 90, .Flags = auditado | ffRequired},
    });
    // The LEFT JOIN lets a category row appear even before or without a matching vehicle type,
    // with description and category empty.
    dsCategoria->Metadata().Describe({.TableName = "PessoaPasseCategoria",
        .Joins = "LEFT JOIN TipoVeiculo ON TipoVeiculo.Id = PessoaPasseCategoria.TipoVeiculo_Id ",
        .Order = "PessoaPasseCategoria.Id"}, {
        {.FieldName = "Id", .Origin = "PessoaPasseCategoria.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "PessoaPasse_Id", .Origin = "PessoaPasseCategoria.PessoaPasse_Id", .DataType = ftInteger,
         .Flags = editado | ffHide},
        {.FieldName = "TipoVeiculo_Id", .Origin = "PessoaPasseCategoria.TipoVeiculo_Id", .DataType = ftInteger,
         .DisplayLabel = "Veículo", .DisplayWidth = 8, .Flags = auditado | ffRequired,
         .OnSetText = [this](Field&, const QString& text) {
             // Here the id itself is the visible column, so the user types the vehicle type's
             // number and the look-up completes the description and category.
             GetEvento().TipoVeiculoSetText(*dsCategoria, QStringLiteral("TipoVeiculo_Id"),
                                            QStringLiteral("TipoVeiculo_Descricao"),
                                            QStringLiteral("TipoVeiculo_CategoriaZVD"), text);
         }},
        {.FieldName = "TipoVeiculo_Descricao", .Origin = "TipoVeiculo.Descricao_Empresa", .DataType = ftString,
         .DisplayLabel = "Descrição", .DisplayWidth = 40, .Flags = ffReadOnly},
        {.FieldName = "TipoVeiculo_CategoriaZVD", .Origin = "TipoVeiculo.CategoriaZVD", .DataType = ftString,
         .DisplayLabel = "Categoria", .DisplayWidth = 10, .Flags = ffReadOnly},
    });
    // The period's own columns live in the shared validity table: written by the dataset's
    // events, in the link row's transaction.
    dsVigencia->Metadata().Describe({.TableName = "PessoaPasseVigencia",
        .Joins = "JOIN Vigencia ON Vigencia.Id = PessoaPasseVigencia.Vigencia_Id "
                 "LEFT JOIN VigenciaCancel ON VigenciaCancel.Vigencia_Id = Vigencia.Id "
                 "LEFT JOIN Usuarios AS UsuarioCancel ON UsuarioCancel.IdUser = VigenciaCancel.Usuario_Id",
        .Order = "Vigencia.DataInicial"}, {
        {.FieldName = "Id", .Origin = "PessoaPasseVigencia.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "PessoaPasse_Id", .Origin = "PessoaPasseVigencia.PessoaPasse_Id", .DataType = ftInteger,
         .Flags = editado | ffHide},
        {.FieldName = "Vigencia_Id", .Origin = "PessoaPasseVigencia.Vigencia_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide},
        {.FieldName = "DataInicial", .Origin = "Vigencia.DataInicial", .DataType = ftDate, .DisplayLabel = "Data inicial",
         .DefaultValue = "{Date}", .Flags = ffRequired,
         .OnGetText = std::bind_front(&TEvento::DataGetText, &evento),
         .OnSetText = std::bind_front(&TEvento::DataSetText, &evento)},
        {.FieldName = "ObsInicial", .Origin = "Vigencia.ObsInicial", .DataType = ftString,
         .DisplayLabel = "Motivo para início", .DisplayWidth = 30, .DefaultValue = "Primeira vigência",
         .Flags = ffRequired},
        {.FieldName = "DataFinal", .Origin = "Vigencia.DataFinal", .DataType = ftDate, .DisplayLabel = "Data final",
         .Flags = 0, .OnGetText = std::bind_front(&TEvento::DataGetText, &evento),
         .OnSetText = std::bind_front(&TEvento::DataSetText, &evento)},
        {.FieldName = "ObsFinal", .Origin = "Vigencia.ObsFinal", .DataType = ftString, .DisplayLabel = "Motivo para fim",
         .DisplayWidth = 30, .Flags = 0},
        {.FieldName = "DataCancel", .Origin = "VigenciaCancel.DataCancel", .DataType = ftDate,
         .Flags = ffReadOnly | ffHide},
        {.FieldName = "HoraCancel", .Origin = "VigenciaCancel.HoraCancel", .DataType = ftTime,
         .Flags = ffReadOnly | ffHide},
        {.FieldName = "UsuarioCancel", .Origin = "UsuarioCancel.Nome", .DataType = ftString,
         .Flags = ffReadOnly | ffHide},
        {.FieldName = "ObsCancel", .Origin = "VigenciaCancel.Obs", .DataType = ftString, .Flags = ffReadOnly | ffHide},
    });
    // The 15 newest situations, oldest first.
    dsSituacao->Metadata().Describe({.TableName = "PessoaPasseSituacao",
        .Joins = "LEFT JOIN Usuarios ON Usuarios.IdUser = PessoaPasseSituacao.Usuario_Id",
        .ConstFilter = "(SELECT COUNT(*) FROM PessoaPasseSituacao AS Posterior"
                       " WHERE Posterior.PessoaPasse_Id = PessoaPasseSituacao.PessoaPasse_Id"
                       " AND Posterior.Id > PessoaPasseSituacao.Id) < 15",
        .Order = "PessoaPasseSituacao.Id"}, {
        {.FieldName = "Id", .Origin = "PessoaPasseSituacao.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "PessoaPasse_Id", .Origin = "PessoaPasseSituacao.PessoaPasse_Id", .DataType = ftInteger,
         .Flags = ffReadOnly | ffHide},
        {.FieldName = "Situacao", .Origin = "PessoaPasseSituacao.Situacao", .DataType = ftString,
         .DisplayLabel = "Situação", .DisplayWidth = 10, .Flags = ffReadOnly},
        {.FieldName = "DataOperacao", .Origin = "PessoaPasseSituacao.DataOperacao", .DataType = ftDate,
         .DisplayLabel = "Data", .DisplayWidth = 10, .Flags = ffReadOnly,
         .OnGetText = std::bind_front(&TEvento::DataGetText, &evento)},
        {.FieldName = "HoraOperacao", .Origin = "PessoaPasseSituacao.HoraOperacao", .DataType = ftTime,
         .DisplayLabel = "Hora", .DisplayWidth = 8, .Flags = ffReadOnly,
         .OnGetText = std::bind_front(&TEvento::HoraGetText, &evento)},
        {.FieldName = "Usuario_Nome", .Origin = "Usuarios.Nome", .DataType = ftString, .DisplayLabel = "Usuário",
         .DisplayWidth = 25, .Flags = ffReadOnly},
        {.FieldName = "Obs", .Origin = "PessoaPasseSituacao.Obs", .DataType = ftString, .DisplayLabel = "Observação",
         .DisplayWidth = 30, .Flags = ffReadOnly},
    });
    // clang-format on

    dsUF->BeforeDelete = [this](DataSet&) {
        // A state is checked for use by the pass before it is removed, since the stretches of a
        // pass must lie in its states.
        VerificarExclusaoUFPasse(*dsUF->Connection(), PasseAtual(),
                                 dsUF->FieldByName(QStringLiteral("UF_Id")).AsInteger());
        // This handler stands in for the one assigned in the loop, so it has to make the pending
        // check itself.
        AntesDeAlterar();
    };
    // Attached at each opening, so the button is still there after the page closes and reopens the
    // dataset. A click ends in grdUFEditButtonClick.
    dsUF->AfterOpen = [this](DataSet&) { grdUF->SetButtonStyle(QStringLiteral("UF_Sigla"), cbsEllipsis); };
    dsTrecho->AfterOpen = [this](DataSet&) {
        grdTrecho->SetButtonStyle(QStringLiteral("Seccionamento_Codigo"), cbsEllipsis);
    };
    dsCategoria->AfterOpen = [this](DataSet&) {
        grdCategoria->SetButtonStyle(QStringLiteral("TipoVeiculo_Id"), cbsEllipsis);
    };
    // The grid is read-only, so the dialog is where a period's dates and reasons are entered, both
    // for a new row and for an edited one.
    dsVigencia->AfterInsert = [](DataSet& d) { VigenciaDataDlg(&d); };
    dsVigencia->AfterEdit = [](DataSet& d) { VigenciaDataDlg(&d); };
    dsVigencia->BeforePost = [this](DataSet&) { VerificarVigencia(); };
    // Takes the place of the loop's handler for this dataset; GravarVigencia repeats the pending
    // check before it writes.
    dsVigencia->BeforeUpdate = [this](DataSet&, TUpdateKind kind) { GravarVigencia(kind); };
    dsVigencia->AfterUpdate = [this](DataSet&, TUpdateKind kind) {
        // The shared Vigencia row goes after the link row that points to it; in the opposite order
        // the link would refer to a period that no longer exists.
        if (kind == ukDelete)
            ExcluirVigencia(*dsVigencia->Connection(),
                            dsVigencia->FieldByName(QStringLiteral("Vigencia_Id")).AsInteger());
    };
    // The order is oldest first, so the newest situation, the one in force, is the last row.
    dsSituacao->AfterOpen = [this](DataSet&) { dsSituacao->Last(); };

    // Opened at the very end, since opening already fires the events connected above. The initial
    // filter asks for a null key, which no stored pass has, so the form starts empty until a
    // search or a new record.
    dsMestre->Open();
}

// Common gate for changes to the pass and its details. It asks the database through the connection
// instead of trusting the Confirmado value on screen, which may be out of date.
void TFCadPessoaPasse::AntesDeAlterar()
{
    VerificarPasseEditavel(*dsMestre->Connection(), PasseAtual());
}

// Last checks on the fields before the master is posted. It may still change values here, because
// the record has not been written yet.
void TFCadPessoaPasse::VerificarSalvarMestre()
{
    using namespace cadPessoaPasse;
    Field& necessidade = dsMestre->FieldByName(QStringLiteral("NecessidadeDeAuxilioNoEmbarque"));
    Field& tipoAuxilio = dsMestre->FieldByName(QStringLiteral("TipoDeAuxilioNoEmbarque"));
    // Answer 1 with no kind of help stops the save and points to the missing field. A null answer
    // passes this test and the next, being covered by the field's own ffRequired flag.
    if (!necessidade.IsNull() && necessidade.AsInteger() == 1 && tipoAuxilio.IsNull())
        RaiseFieldErrorFmt(&tipoAuxilio, SMsgCampoSemValor, {tipoAuxilio.DisplayLabel()});
    // Answer 0 must not keep a kind of help. The field's OnChange clears it already, and this
    // covers a value that was set afterwards.
    if (!necessidade.IsNull() && necessidade.AsInteger() == 0 && !tipoAuxilio.IsNull())
        tipoAuxilio.Clear();
    // Capitals are applied here as well as in the edits, so values set by code or already stored
    // in lower case are covered too: "ab12" is saved as "AB12".
    for (const char* campo : {"Numero", "Observacao"}) {
        Field& f = dsMestre->FieldByName(QLatin1String(campo));
        // Assigned only when the text differs, so a field already in capitals is not touched for
        // nothing.
        if (!f.IsNull() && f.AsString() != f.AsString().toUpper())
            f.setAsString(f.AsString().toUpper());
    }
}

// Database side of saving the master, run before its row is written. An exception thrown from here
// stops the insert, update or delete.
void TFCadPessoaPasse::GravarMestre(TUpdateKind Kind)
{
    SqlConnection& c = *dsMestre->Connection();
    // The details go first, while the pass they refer to still exists, and none of the checks on
    // the number apply to a record that is leaving.
    if (Kind == ukDelete) {
        ExcluirDetalhes();
        return;
    }
    if (Kind == ukModify) {
        VerificarPasseEditavel(c, PasseAtual());
        // Confirmado is 1 here when the edit is the confirmation itself, as the check above has
        // just found the stored pass still pending. The conditions for confirming are tested again
        // at this point, since the details may have changed after mniConfirmarClick looked at
        // them.
        if (dsMestre->FieldByName(QStringLiteral("Confirmado")).AsInteger() == 1)
            VerificarConfirmacaoPasse(c, PasseAtual());
    }
    // A new pass has no Id to give, so an empty Variant goes instead; an edited one passes its own
    // Id to say which record is being saved. The number is checked together with the institution,
    // not alone.
    VerificarNumeroPasse(c, Kind == ukInsert ? Variant() : dsMestre->FieldByName(QStringLiteral("Id")).Value(),
                         dsMestre->FieldByName(QStringLiteral("Numero")).AsString(),
                         dsMestre->FieldByName(QStringLiteral("Instituicao_Id")).AsInteger());
    // Remembered for AfterPost, where the kind of update is no longer given. It is set for edits
    // as well, so a true value left by an insert that failed is overwritten by the next save.
    FInserindo = Kind == ukInsert;
}

// Removes what hangs on the current pass before the pass itself. Situations are deleted by direct
// SQL because dsSituacao holds at most the 15 newest: a pass with 20 would leave 5 behind if the
// dataset's rows were deleted instead.
void TFCadPessoaPasse::ExcluirDetalhes()
{
    // Inside the pass's own delete: a refused delete keeps every detail. The stretches go before
    // the states they lie in.
    KyExecSQL(*dsMestre->Connection(), QStringLiteral("DELETE FROM PessoaPasseSituacao WHERE PessoaPasse_Id = :Id"),
              {{"Id", PasseAtual()}});
    ExcluirTudo({dsTrecho, dsUF, dsAcompanhante, dsVigencia, dsCategoria});
}

// Checks a period's fields before posting and puts both reasons in capitals, so the default
// "Primeira vigência" is stored as "PRIMEIRA VIGÊNCIA".
void TFCadPessoaPasse::VerificarVigencia()
{
    VerificarCamposVigencia(*dsVigencia);
    for (const char* campo : {"ObsInicial", "ObsFinal"}) {
        Field& texto = dsVigencia->FieldByName(QLatin1String(campo));
        // The reason for the end may be null while a period is open, and it stays null rather than
        // becoming an empty text.
        if (!texto.IsNull() && texto.AsString() != texto.AsString().toUpper())
            texto.setAsString(texto.AsString().toUpper());
    }
}

// Writes the period's own row in the shared table before the dataset writes the link row. Dates
// and reasons never reach the link table; only the id of the period does.
void TFCadPessoaPasse::GravarVigencia(TUpdateKind Kind)
{
    // On a delete nothing is written beforehand: the shared row is removed afterwards, in
    // AfterUpdate.
    if (Kind == ukDelete)
        return;
    SqlConnection& c = *dsVigencia->Connection();
    // Returns the raw value and not its text, so a null final date goes on as null, meaning a
    // period without an end, and dates don't depend on a display format.
    const auto valor = [this](const char* campo) { return dsVigencia->FieldByName(QLatin1String(campo)).Value(); };
    VerificarPasseEditavel(c, PasseAtual());
    // Checked before either row is written. An insert has no Vigencia_Id yet and sends an empty
    // Variant; an edit sends the id of the period being changed.
    VerificarVigenciaPasse(c, PasseAtual(), Kind == ukInsert ? Variant() : valor("Vigencia_Id"), valor("DataInicial"),
                           valor("DataFinal"));
    // The new period's id is put in the link row just before that row is saved. Without it the
    // inner join to Vigencia would find nothing and the period would not be listed.
    if (Kind == ukInsert)
        dsVigencia->ForceValue(QStringLiteral("Vigencia_Id"),
                               Variant(InserirVigencia(c, valor("DataInicial"), valor("ObsInicial"), valor("DataFinal"),
                                                       valor("ObsFinal"))));
    else
        AlterarVigencia(c, valor("Vigencia_Id").toInt(), valor("DataInicial"), valor("ObsInicial"), valor("DataFinal"),
                        valor("ObsFinal"));
}

// Turns a typed section code into the stored id, name and state, accepting only sections that lie
// in the states allowed for the pass.
void TFCadPessoaPasse::Seccionamento_CodigoSetText(const QString& Text)
{
    // Blank text, spaces included, clears the four fields together, so no id remains behind an
    // empty code. Both visible code and id are required, so such a row can't be saved as it is.
    if (Text.trimmed().isEmpty()) {
        for (const char* campo :
             {"Seccionamento_Id", "Seccionamento_Codigo", "Seccionamento_Nome", "Seccionamento_UFSigla"})
            dsTrecho->ForceValue(QLatin1String(campo), Variant::null());
        return;
    }
    const int passe = PasseAtual();
    // Asked before the look-up, so that a problem with the pass's states is reported as such and
    // not as an unknown section code.
    VerificarUFsParaTrecho(*dsTrecho->Connection(), passe);
    // The filter is built from the current pass, and a separate message is handed over for a
    // section that falls outside its states.
    GetEvento().SeccionamentoSetText(*dsTrecho, QStringLiteral("Seccionamento_Id"),
                                     QStringLiteral("Seccionamento_Codigo"), QStringLiteral("Seccionamento_Nome"),
                                     QString(), QStringLiteral("Seccionamento_UFSigla"), QString(), Text,
                                     FiltroSeccionamentosDoPasse(passe), MsgTrechoForaDasUFs(), false);
}

// Lets the user find a pass and shows it alone. Cancelling the search leaves the current record as
// it is.
void TFCadPessoaPasse::navMestreLocalizarClick()
{
    TPessoaPasse p;
    if (!GetBusca().PessoaPasse(p, QString(), false))
        return;
    // The condition is on the key, so choosing pass 42 gives "PessoaPasse.Id = 42" and at most one
    // record.
    Filtrar(dsMestre, QStringLiteral("PessoaPasse.Id = ") + QString::number(p.Id));
}

// Search dialog behind the institution button. The choice goes to the same three fields that
// typing an id would fill.
void TFCadPessoaPasse::edtInstituicao_IdButtonClick()
{
    QString filtro = QStringLiteral("Pessoa.Tipo = 'Juridica'");
    // The permission filter is added only when there is one; joining an empty string would leave
    // the condition ending in "AND" and break the query.
    if (const QString permitidas = FiltroInstituicao(); !permitidas.isEmpty())
        filtro += QStringLiteral(" AND ") + permitidas;
    TPessoa p;
    if (!GetBusca().Pessoa(p, false, filtro, QStringLiteral("Localizar instituição")))
        return;
    // Id and both names are written together, because the names are joined columns and would
    // otherwise keep showing the previous institution until the record is read again.
    PreencherDaBusca(*dsMestre, {
                                    {"Instituicao_Id", Variant(p.Id)},
                                    {"Instituicao_NomeUsual", Variant(p.NomeUsual)},
                                    {"Instituicao_Nome", Variant(p.Nome)},
                                });
}

// Same steps as for the institution, with no filter on the kind of person or on permission.
void TFCadPessoaPasse::edtBeneficiario_IdButtonClick()
{
    TPessoa p;
    if (!GetBusca().Pessoa(p, false, QString(), QStringLiteral("Localizar beneficiário")))
        return;
    PreencherDaBusca(*dsMestre, {
                                    {"Beneficiario_Id", Variant(p.Id)},
                                    {"Beneficiario_NomeUsual", Variant(p.NomeUsual)},
                                    {"Beneficiario_Nome", Variant(p.Nome)},
                                });
}

// Search behind the ellipsis in the state column. It fills the hidden UF_Id along with the visible
// abbreviation and name; leaving the dialog without a choice changes nothing.
void TFCadPessoaPasse::grdUFEditButtonClick()
{
    TUF uf;
    if (!GetBusca().UF(uf))
        return;
    PreencherDaBusca(*dsUF, {
                                {"UF_Id", Variant(uf.Id)},
                                {"UF_Sigla", Variant(uf.Sigla)},
                                {"UF_Nome", Variant(uf.Nome)},
                            });
}

void TFCadPessoaPasse::grdTrechoEditButtonClick()
{
    TSeccionamento s;
    // Uses the same filter as the typed code, so the list offers sections from the states of this
    // pass.
    if (!GetBusca().Seccionamento(s, FiltroSeccionamentosDoPasse(PasseAtual()), false))
        return;
    PreencherDaBusca(*dsTrecho, {
                                    {"Seccionamento_Id", Variant(s.Id)},
                                    {"Seccionamento_Codigo", Variant(s.Codigo)},
                                    {"Seccionamento_Nome", Variant(s.Nome)},
                                    {"Seccionamento_UFSigla", Variant(s.UF)},
                                });
}

// Search behind the ellipsis of the vehicle column, filling the id to be stored and the two
// descriptive columns that come from the join.
void TFCadPessoaPasse::grdCategoriaEditButtonClick()
{
    TTipoVeiculo t;
    if (!GetBusca().TipoVeiculoSimples(t, false))
        return;
    PreencherDaBusca(*dsCategoria, {
                                       {"TipoVeiculo_Id", Variant(t.Id)},
                                       {"TipoVeiculo_Descricao", Variant(t.Descricao)},
                                       {"TipoVeiculo_CategoriaZVD", Variant(t.CategoriaZVD)},
                                   });
}

// Adds the states of a chosen country that the pass does not have yet, posting them one by one
// through dsUF so that its events and checks apply to each row.
void TFCadPessoaPasse::navUFTodosClick()
{
    // Pending edits are saved first, because a new pass needs a stored row and an Id before state
    // rows can refer to it.
    VerificarSalvar();
    AntesDeAlterar();
    TPais pais;
    if (!GetBusca().Pais(pais, false))
        return;
    SqlConnection& c = *dsUF->Connection();
    if (!dsUF->Active())
        dsUF->Open();
    // Keeps the current row's id so the cursor can return to it after the refresh. With no rows
    // the Variant stays unassigned, and the search at the end is skipped.
    const Variant anterior = dsUF->IsEmpty() ? Variant() : dsUF->FieldByName(QStringLiteral("Id")).Value();
    TKyWaitDlg espera;
    espera.Show(cadPessoaPasse::SAguarde);
    // States already in the pass are left out by NOT EXISTS, which avoids duplicates and makes the
    // command repeatable: with 27 states in the country and 3 already listed, 24 rows come back,
    // and a second run finds none.
    auto novos = KyOpenQuery(c, QStringLiteral(R"(
        SELECT UF.Id, UF.Nome, UF.Sigla FROM UF
         WHERE UF.Pais_Id = :Pais_Id
           AND NOT EXISTS (SELECT 1 FROM PessoaPasseUF
                            WHERE PessoaPasseUF.PessoaPasse_Id = :PessoaPasse_Id AND PessoaPasseUF.UF_Id = UF.Id)
         ORDER BY UF.Sigla)"),
                             {{"Pais_Id", pais.Id}, {"PessoaPasse_Id", PasseAtual()}});
    try {
        // All the country's states or none of them.
        SqlTransaction tx(c);
        for (; !novos->Eof(); novos->Next()) {
            dsUF->Append();
            PreencherDaBusca(*dsUF, {{"UF_Id", novos->FieldByName(QStringLiteral("Id")).Value()},
                                     {"UF_Sigla", novos->FieldByName(QStringLiteral("Sigla")).Value()},
                                     {"UF_Nome", novos->FieldByName(QStringLiteral("Nome")).Value()}});
            // Each row is posted inside the loop, since the next Append needs the dataset out of
            // insert mode.
            dsUF->Post();
        }
        tx.commit();
    } catch (...) {
        // The exception may have come between Append and Post, so an unfinished row is dropped
        // before refreshing. The transaction object has already been destroyed without a commit
        // when this handler runs.
        if (dsUF->IsEditing())
            dsUF->Cancel();
        // Rows posted before the failure may still be in the dataset though the database did not
        // keep them; reading again removes them from the grid before the error goes on to the
        // caller.
        dsUF->RefreshAll();
        throw;
    }
    espera.Close();
    dsUF->RefreshAll();
    // The refresh rebuilds the list with the new states mixed in by abbreviation, so the former
    // row is found by id and not by position.
    if (!anterior.isNullOrUnassigned())
        dsUF->Locate(QStringLiteral("Id"), anterior);
}

// Cancels the selected period through the data module, which needs the id of the shared Vigencia
// row and not that of the link row.
void TFCadPessoaPasse::navVigenciaCancelarClick()
{
    AntesDeAlterar();
    // Without a current period there is no id to cancel, so the command stops with a message.
    if (!dsVigencia->Active() || dsVigencia->IsEmpty())
        RaiseError(cadPessoaPasse::SMsgNenhumRegistro);
    DM->CancelarVigencia(dsVigencia->FieldByName(QStringLiteral("Vigencia_Id")).AsInteger());
    // Brings in the cancellation data from the joined table, which is what makes the grid draw the
    // row in gray.
    dsVigencia->RefreshRecord();
}

// Records a new situation for the pass after a check, a password and the situation dialog, in that
// order. It uses a check of its own and not AntesDeAlterar, whose rule is about editing the pass.
void TFCadPessoaPasse::navSituacaoNovaClick()
{
    try {
        VerificarNovaSituacaoPasse(*dsMestre->Connection(), PasseAtual());
        // The second dialog opens only if the password is accepted. The detail is read again and
        // placed on its last row only when the dialog reports success.
        if (ExecutarConfSenhaDlg() && ExecutarPessoaPasseSituacaoDlg(this)) {
            if (!dsSituacao->Active())
                dsSituacao->Open();
            dsSituacao->RefreshAll();
            dsSituacao->Last();
        }
    } catch (...) {
        // On failure the master is still re-read, so the screen shows what is really stored, but
        // only when there is a pass to read. The error is then passed on unchanged.
        if (PasseAtual() > 0)
            dsMestre->RefreshRecord();
        throw;
    }
    // The situation shown in the master comes from a subquery and does not follow the detail by
    // itself, so it has to be read again.
    dsMestre->RefreshRecord();
}

// Adds a situation to the current pass in the name of the session's user, so the caller supplies
// just the situation and its note.
void TFCadPessoaPasse::IncluirSituacao(const QString& Situacao, const QString& Obs)
{
    IncluirSituacaoPasse(*dsMestre->Connection(), PasseAtual(), Situacao, Obs,
                         GetSession().GetAsInteger(QStringLiteral("Usuario_Id")), true);
}

// Confirms the pass, after which it can no longer be edited or deleted while it stays confirmed.
// The checks come before the question, so the user is not asked for a password for something that
// would be refused.
void TFCadPessoaPasse::mniConfirmarClick()
{
    // Unsaved edits go in first, as the check below reads the pass from the database and must see
    // what is on screen.
    VerificarSalvar();
    AntesDeAlterar();
    VerificarConfirmacaoPasse(*dsMestre->Connection(), PasseAtual());
    // "No" is the default button, so pressing Enter by habit does not confirm the pass.
    if (MessageDlgDef(cadPessoaPasse::SMsgConfirmar, mtConfirmation, {mbYes, mbNo}, mbNo) != mrYes)
        return;
    if (!ExecutarConfSenhaDlg())
        return;
    // Goes through the dataset as a normal edit, so GravarMestre repeats the checks at the moment
    // of writing, after the time spent in the two dialogs.
    dsMestre->PostValue(QStringLiteral("Confirmado"), Variant(1));
}

// Takes a confirmed pass back to pending, with the same question and password as the confirmation.
void TFCadPessoaPasse::mniVoltarPendenteClick()
{
    // The menu item is hidden without the permission, yet the permission is tested here too. The
    // pass id is tested before Confirmado, so the field is not read when there is no record; a
    // pass already pending ends here without a message.
    if (!DM->ActionList.Permitido("actVoltarPendente") || PasseAtual() == 0
        || dsMestre->FieldByName(QStringLiteral("Confirmado")).AsInteger() != 1)
        return;
    if (MessageDlgDef(cadPessoaPasse::SMsgVoltarPendente, mtConfirmation, {mbYes, mbNo}, mbNo) != mrYes)
        return;
    if (!ExecutarConfSenhaDlg())
        return;
    // This can't go through the dataset as the confirmation does, because BeforeEdit would refuse
    // a confirmed pass. The change is made directly on the connection, and the record is then
    // re-read to show it.
    VoltarPassePendente(*dsMestre->Connection(), PasseAtual());
    dsMestre->RefreshRecord();
}

// Opens the form with no owner widget and returns it, so that the caller can go on working with
// it.
TFCadPessoaPasse* ExibirCadPessoaPasse()
{
    return ShowForm<TFCadPessoaPasse>(nullptr);
}

// Registers the form and its report under text names, so other code can open them without knowing
// their classes. A name can be found only after this has run, and the names must match the ones
// used to look them up.
void RegistrarPessoaPasse()
{
    RegistrarAbridor(QStringLiteral("ExibirCadPessoaPasse"), [] { ExibirCadPessoaPasse(); });
    RegistrarAbridor(QStringLiteral("ExibirRelPessoaPasse"), [] { ExibirRelPessoaPasse(); });
}
