/*
 * Keeps the record form for courtesy authorisations: search, entry, confirmation and cancellation,
 * with pages for the linked ticket and the cancellation. Preparar describes the three datasets,
 * hangs the guards on the master and opens it last. Typed codes and CPFs arrive through the
 * fields' set-text handlers, searches through the buttons, and both fill an Id together with its
 * visible code and name. Changes are let through only while the authorisation is still pending,
 * tested before the edit or delete and again as it is written. Confirming and cancelling go
 * through their own functions, after which the record is read again so that the pages follow its
 * new state.
 */
#include "uCadCortesiaAutorizacao.h"

#include "CortesiasAutorizacao.h"
#include "DataModule.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyFormUtils.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyZQuery.h"
#include "uBusca.h"
#include "uConfSenhaDlg.h"
#include "uConsDetalhePassagem.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uPessoaNovoDlg.h"
#include "uRegistros.h"
#include "uformCancelamentoDlg.h"

#include <QAction>
#include <QMenu>

namespace cadCortesiaAutorizacao {

// Flags of the authorisation's own columns that the form writes. Codes, names and descriptions
// brought in by the joins are declared without them, since they belong to other tables.
const TKyMetaFieldFlags kGravado = ffInsert | ffModify | ffHistory;

// A word of the list typed for its stored position; anything else is refused on the field.
void palavraSetText(Field& Campo, const QString& Texto, const QStringList& Palavras)
{
    // Blank text clears the field. With the category list, " leito " is trimmed, matched without
    // regard to case and stored as 1, while a word outside the list raises with the field's label.
    const QString t = Texto.trimmed();
    if (t.isEmpty()) {
        Campo.Clear();
        return;
    }
    for (int i = 0; i < Palavras.size(); ++i)
        if (t.compare(Palavras[i], Qt::CaseInsensitive) == 0) {
            // The position itself is what gets stored, so reordering a list or inserting a word
            // before the end would change the meaning of rows already saved.
            Campo.setValue(Variant(i));
            return;
        }
    RaiseErrorFmt(QStringLiteral("Valor inválido no campo '%s'"), {Campo.DisplayName()});
}

void palavraGetText(const Field& Campo, QString& Texto, const QStringList& Palavras)
{
    // Null shows as empty text rather than as the first word, which stands for a stored 0.
    if (Campo.IsNull()) {
        Texto.clear();
        return;
    }
    // A number beyond the list falls back to its own digits: 1 in the category list shows "Leito",
    // 5 shows "5".
    Texto = Palavras.value(Campo.AsInteger(), Campo.AsString());
}

// The order is the stored value: employee 0 and third party 1, normal 0 and bed 1. The combo boxes
// on the page carry literal copies of these words, so a word changed in one place must be changed
// in the other or palavraSetText will refuse it.
const QStringList STipos{QString::fromUtf8(STipoCortesiaFuncionario), QString::fromUtf8(STipoCortesiaTerceiro)};
const QStringList SCategorias{QStringLiteral("Normal"), QStringLiteral("Leito")};

// Questions answer No unless Yes is chosen.
bool perguntar(const QString& Pergunta)
{
    return MessageDlgDef(Pergunta, mtConfirmation, {mbYes, mbNo}, mbNo) == mrYes;
}

// Joins a role and a suffix into a field name, "Origem" and "_Id" into "Origem_Id". This lets one
// method serve several roles, as long as their fields keep the same suffixes.
QString nome(const char* Prefixo, const char* Sufixo)
{
    return QString::fromLatin1(Prefixo) + QLatin1String(Sufixo);
}

} // namespace cadCortesiaAutorizacao

// Builds the pages, the menu commands and the two detail datasets. Field definitions and data come
// later, in Preparar, so nothing here may count on an open record.
TformCadCortesiaAutorizacao::TformCadCortesiaAutorizacao(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("formCadCortesiaAutorizacao"));
    setWindowTitle(QStringLiteral("Autorização de cortesia"));
    resize(860, 600);
    // The courtesy kinds offered by the second combo box have a source of their own, apart from
    // the record's. Its query is created and attached in Preparar.
    dtsCortesiaTipo = new TKyDataSource(nullptr, this);
    dtsCortesiaTipo->setObjectName(QStringLiteral("dtsCortesiaTipo"));
    dtsCortesiaTipo->setAutoEdit(false);
    // Makes the pair of rows used for each looked-up value: a code that can be typed or searched,
    // and beside it a read-only name that tabbing skips. The two are bound to separate fields, so
    // whoever changes the code must also fill the name.
    const auto codigoNome = [](const char* edtCodigo, const char* campoCodigo, const char* rotulo, TNotifyEvent busca,
                               const char* edtNome, const char* campoNome, int largura = 8) {
        return std::vector<TKyLayoutRow>{
            {.Kind = ckComboEdit,
             .Name = edtCodigo,
             .Field = campoCodigo,
             .Caption = rotulo,
             .Width = largura,
             .OnButtonClick = std::move(busca)},
            {.Kind = ckEdit, .Name = edtNome, .Field = campoNome, .Beside = true, .ReadOnly = true, .TabStop = false},
        };
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Cortesia",
        .Subtitle = "Informe os dados da autorização da cortesia.",
        .VisibleButtons = {K::Back, K::Next, K::Finish, K::Cancel},
        .EnabledButtons = {K::Back, K::Next, K::Finish, K::Cancel},
        .Rows = JuntarLinhas({
            {{.Name = "edtId", .Field = "Id", .Caption = "Id", .Width = 8, .ReadOnly = true, .TabStop = false},
             {.Name = "edtDataHoraEmissao", .Field = "DataHoraEmissao", .Caption = "Data e hora da emissão", .Width = 18,
              .Beside = true, .ReadOnly = true, .TabStop = false},
             {.Name = "edtConfirmada", .Field = "Confirmada", .Caption = "Confirmada?", .Width = 8, .Beside = true,
              .ReadOnly = true, .TabStop = false},
             {.Name = "edtUsuario_Nome", .Field = "Usuario_Nome", .Caption = "Usuário", .Beside = true, .ReadOnly = true,
              .TabStop = false},
             {.Kind = ckComboBox, .Name = "cbxTipo", .Field = "Tipo", .Caption = "Tipo de cortesia", .Width = 14,
              .Items = {"Funcionário", "Terceiro"}, .Style = csDropDownList,
              .OnChange = EventoDe([this] { cbxTipoChange(); }), .Into = &cbxTipo},
             {.Kind = ckLookupComboBox, .Name = "cbxCortesiaTipo", .Field = "CortesiaTipo_Id", .Caption = "Tipo",
              .Width = 30, .Beside = true, .ListSource = dtsCortesiaTipo, .KeyField = "Id", .ListField = "Descricao",
              .Into = &cbxCortesiaTipo},
             {.Kind = ckComboBox, .Name = "cbxCategoria", .Field = "Categoria", .Caption = "Categoria", .Width = 10,
              .Beside = true, .Items = {"Normal", "Leito"}, .Style = csDropDownList},
             {.Name = "edtDataValidade", .Field = "DataValidade", .Caption = "Data de validade", .Width = 12,
              .Beside = true}},
            codigoNome("edtSolicitante_Codigo", "Emitente_Codigo", "Solicitante",
                       EventoDe([this] { edtSolicitante_CodigoButtonClick(); }), "edtSolicitante_Nome", "Emitente_Nome"),
            {{.Name = "edtSolicitante_CEEM", .Field = "Emitente_CEEM", .Caption = "CEEM", .Beside = true,
              .ReadOnly = true, .TabStop = false}},
            codigoNome("edtArea_Id", "Area_Id", "Área", EventoDe([this] { edtArea_IdButtonClick(); }),
                       "edtArea_Descricao", "Area_Descricao"),
            codigoNome("edtDepartamento_Id", "Departamento_Id", "Departamento",
                       EventoDe([this] { edtDepartamento_IdButtonClick(); }), "edtDepartamento_Descricao",
                       "Departamento_Descricao"),
            codigoNome("edtPassageiro_CPF", "Passageiro_CPF", "CPF do passageiro",
                       EventoDe([this] { edtPassageiro_CPFButtonClick(); }), "edtPassageiro_Nome", "Passageiro_Nome", 15),
            codigoNome("edtAutorizador_CPF", "Autorizador_CPF", "CPF do autorizador",
                       EventoDe([this] { edtAutorizador_CPFButtonClick(); }), "edtAutorizador_Nome", "Autorizador_Nome", 15),
            codigoNome("edtOrigem_Codigo", "Origem_Codigo", "Origem", EventoDe([this] { edtOrigem_CodigoButtonClick(); }),
                       "edtOrigem_Nome", "Origem_Nome"),
            codigoNome("edtDestino_Codigo", "Destino_Codigo", "Destino",
                       EventoDe([this] { edtDestino_CodigoButtonClick(); }), "edtDestino_Nome", "Destino_Nome"),
            {{.Kind = ckMemo, .Name = "edtObservacao", .Field = "Observacao", .Caption = "Observação", .Lines = 3}},
        })});
    // clang-format on
    Assistente->button(K::Finish)->setText(QStringLiteral("Confirmar"));
    // A zero modal result keeps the button from closing a modal form by itself; what the click
    // does is left to the handler set below.
    Assistente->button(K::Finish)->setModalResult(0);
    Assistente->onFinishButtonClick = [this] { AssistenteFinishButtonClick(); };
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };

    popConfirmar = AdicionarComandoMenu(
        "popConfirmar", "Confirmar", [this] { popConfirmarClick(); }, QKeySequence(Qt::Key_F9));
    popCancelarcortesia =
        AdicionarComandoMenu("popCancelarcortesia", "Cancelar cortesia", [this] { popCancelarcortesiaClick(); });
    popMestre->insertSeparator(mniSepAjuda);

    // Both details hang on the master through CortesiaAutorizacao_Id, which is why each declares
    // that column in its own field list.
    dsPassagem = CriarDetalhe("Passagem", dtsPassagem, QStringLiteral("CortesiaAutorizacao_Id"));
    dsCancelado = CriarDetalhe("Cancelado", dtsCancelado, QStringLiteral("CortesiaAutorizacao_Id"));
    // With automatic editing off, typing in a control bound to a detail does not put that dataset
    // into edit mode. Tickets are only shown here, and a cancellation is entered through its own
    // command.
    dtsPassagem->setAutoEdit(false);
    dtsCancelado->setAutoEdit(false);
    TKywwDBNavigator* navPassagem = nullptr;
    pagPassagem = MontarPagina(
        this, {.Name = "pagPassagem",
               .Title = "Passagem",
               .Subtitle = "Dados da passagem vinculada a cortesia.",
               .Source = dtsPassagem,
               .Rows = {{.Kind = ckNavigator, .Name = "navPassagem", .Buttons = {nbsCustom}, .Into = &navPassagem},
                        {.Kind = ckGrid, .Name = "grdPassagem", .Into = &grdPassagem}}});
    // The navigator is made with the custom set alone, so its one command is this button, which
    // opens the details of the ticket the grid stands on.
    navPassagemDetalhes = BotaoNavegador(navPassagem, {.Name = "navPassagemDetalhes",
                                                       .Caption = "Detalhes",
                                                       .Icon = QStyle::SP_FileDialogContentsView,
                                                       .OnClick = [this] { navPassagemDetalhesClick(); }});
    // Each field on this page is read-only: it shows a cancellation already stored, while a new
    // one is typed in the dialog opened by popCancelarcortesiaClick.
    pagCancelado = MontarPagina(this, {.Name = "pagCancelado",
                                       .Title = "Cancelamento",
                                       .Subtitle = "Dados do cancelamento da autorização da cortesia.",
                                       .Source = dtsCancelado,
                                       .Rows = {{.Name = "edtCancelado_DataHoraRegistro",
                                                 .Field = "DataHoraRegistro",
                                                 .Caption = "Data e hora do registro",
                                                 .Width = 18,
                                                 .ReadOnly = true,
                                                 .TabStop = false},
                                                {.Name = "edtCancelado_Usuario_Nome",
                                                 .Field = "Usuario_Nome",
                                                 .Caption = "Usuário",
                                                 .Beside = true,
                                                 .ReadOnly = true,
                                                 .TabStop = false},
                                                {.Kind = ckMemo,
                                                 .Name = "edtCancelado_Observacao",
                                                 .Field = "Observacao",
                                                 .Caption = "Motivo",
                                                 .ReadOnly = true,
                                                 .Lines = 4}}});
    grdPassagem->setReadOnly(true);
}

TformCadCortesiaAutorizacao::~TformCadCortesiaAutorizacao() = default;

// The base class goes first because the page links and datasets used here must already exist. The
// first page is linked to the master with posting, the two detail pages to their datasets with
// opening and closing. Preparar comes last and opens the master.
void TformCadCortesiaAutorizacao::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagPassagem, {dsPassagem}, {paOpen, paClose});
    FPageLinks->Add(pagCancelado, {dsCancelado}, {paOpen, paClose});
    Preparar();
}

// The order matters: the server's moment is read first because the field defaults use it, then
// come the field definitions, the kinds' list and the event handlers. The master is opened at the
// very end, so its first opening already meets them.
void TformCadCortesiaAutorizacao::Preparar()
{
    using namespace cadCortesiaAutorizacao;
    TFBaseAssDBMap::Preparar();
    // The defaults of a new one are the moment the form was prepared, on the server's clock.
    {
        // Both values come from one statement, so the database's clock decides and not the
        // workstation's. The validity is the current date plus 15 days: a form prepared on 10
        // March proposes 25 March.
        auto q =
            KyOpenQuery(DM->Connection,
                        QStringLiteral("SELECT NOW() AS Agora, DATE_ADD(CURRENT_DATE, INTERVAL 15 DAY) AS Validade"));
        FDataHoraPreparo = q->FieldByName(QStringLiteral("Agora")).AsDateTime();
        FDataValidade = q->FieldByName(QStringLiteral("Validade")).AsDateTime();
    }
    const TKySession& s = GetSession();
    // Returns the set-text handler of a sector code, with the role choosing the fields: "Destino"
    // fills Destino_Id, Destino_Codigo and Destino_Nome. The requester takes its own way because
    // its CEEM has to follow. The handlers keep the prefix as a bare pointer, so it must be a
    // string literal or something else that outlives the form.
    const auto secao = [this](const char* prefixo) {
        return [this, prefixo](Field&, const QString& texto) {
            if (QLatin1String(prefixo) == QLatin1String("Emitente")) {
                EmitenteSetText(texto);
                return;
            }
            GetEvento().SeccionamentoSetText(*dsMestre, nome(prefixo, "_Id"), nome(prefixo, "_Codigo"),
                                             nome(prefixo, "_Nome"), texto, false);
        };
    };
    // Typed CPFs of the passenger and of the authoriser share one method; the prefix tells it
    // which three fields to fill.
    const auto cpf = [this](const char* prefixo) {
        return [this, prefixo](Field&, const QString& texto) { CPFSetText(prefixo, texto); };
    };
    // Here the table's name is also the field prefix: "Area" looks in table Area and puts the
    // description in Area_Descricao. Another table can use this only if its field follows the same
    // pattern.
    const auto descricao = [this](const char* tabela, const char* mensagem) {
        return [this, tabela, mensagem](Field& id, const QString& texto) {
            GetEvento().LookupSetText(id,
                                      dsMestre->FieldByName(QString::fromLatin1(tabela) + QStringLiteral("_Descricao")),
                                      QStringLiteral("Id"), QStringLiteral("Descricao"), QString::fromLatin1(tabela),
                                      QString(), texto, QString::fromUtf8(mensagem));
        };
    };
    // clang-format off
    dsMestre->setIdField(QStringLiteral("Id"));
    // The starting filter asks for a null key, so the form opens without a record and waits for a
    // search or a new entry. Left joins keep an authorisation visible even when a joined person,
    // area or user is absent. A requester may be linked to several poles; the CEEM subquery takes
    // the link with the highest Id. TemPassagem and TemCancelamento are worked out in the same
    // select, so HabilitarPaginas can decide on the detail pages without opening their datasets.
    dsMestre->Metadata().Describe(
        {.TableName = "CortesiaAutorizacao",
         .Joins = "LEFT JOIN Seccionamento AS Emitente ON Emitente.Id = CortesiaAutorizacao.Emitente_Id"
                  " LEFT JOIN Area ON Area.Id = CortesiaAutorizacao.Area_Id"
                  " LEFT JOIN Departamento ON Departamento.Id = CortesiaAutorizacao.Departamento_Id"
                  " LEFT JOIN Usuarios ON Usuarios.IdUser = CortesiaAutorizacao.Usuario_Id"
                  " LEFT JOIN Seccionamento AS Origem ON Origem.Id = CortesiaAutorizacao.Origem_Id"
                  " LEFT JOIN Seccionamento AS Destino ON Destino.Id = CortesiaAutorizacao.Destino_Id"
                  " LEFT JOIN Pessoa AS Passageiro ON Passageiro.Id = CortesiaAutorizacao.Passageiro_Id"
                  " LEFT JOIN PessoaFisica AS PassageiroFisica ON PassageiroFisica.Pessoa_Id = Passageiro.Id"
                  " LEFT JOIN Pessoa AS Autorizador ON Autorizador.Id = CortesiaAutorizacao.Autorizador_Id"
                  " LEFT JOIN PessoaFisica AS AutorizadorFisica ON AutorizadorFisica.Pessoa_Id = Autorizador.Id",
         .Filter = "CortesiaAutorizacao.Id IS NULL", .Order = "CortesiaAutorizacao.Id"},
        {
            {.FieldName = "Id", .Origin = "CortesiaAutorizacao.Id", .DataType = ftInteger, .DisplayWidth = 8,
             .Flags = ffKey | ffReadOnly | ffHistory},
            {.FieldName = "DataHoraEmissao", .Origin = "CortesiaAutorizacao.DataHoraEmissao", .DataType = ftDateTime,
             .DisplayLabel = "Data e hora da emissão", .DefaultValue = Variant(FDataHoraPreparo),
             .Flags = kGravado | ffRequired},
            {.FieldName = "Tipo", .Origin = "CortesiaAutorizacao.Tipo", .DataType = ftInteger, .Alignment = faLeft,
             .DisplayLabel = "Tipo de cortesia", .DefaultValue = 0, .Flags = kGravado | ffRequired,
             .OnGetText = [](Field& f, QString& t, bool) { palavraGetText(f, t, STipos); },
             .OnSetText = [](Field& f, const QString& t) { palavraSetText(f, t, STipos); }},
            {.FieldName = "CortesiaTipo_Id", .Origin = "CortesiaAutorizacao.CortesiaTipo_Id", .DataType = ftInteger,
             .DisplayLabel = "Tipo", .Flags = kGravado | ffRequired},
            {.FieldName = "Categoria", .Origin = "CortesiaAutorizacao.Categoria", .DataType = ftInteger,
             .Alignment = faLeft, .DisplayLabel = "Categoria", .DefaultValue = 0, .Flags = kGravado,
             .OnGetText = [](Field& f, QString& t, bool) { palavraGetText(f, t, SCategorias); },
             .OnSetText = [](Field& f, const QString& t) { palavraSetText(f, t, SCategorias); }},
            {.FieldName = "DataValidade", .Origin = "CortesiaAutorizacao.DataValidade", .DataType = ftDate,
             .DisplayLabel = "Data de validade", .DefaultValue = Variant(FDataValidade), .Flags = kGravado,
             .OnSetText = [](Field& f, const QString& t) { GetEvento().DataSetText(f, t); }},
            {.FieldName = "Confirmada", .Origin = "CortesiaAutorizacao.Confirmada", .DataType = ftInteger,
             .Alignment = faLeft, .DisplayLabel = "Confirmada?", .DefaultValue = 0, .Flags = kGravado | ffReadOnly,
             .OnGetText = [](Field& f, QString& t, bool) {
                 // Null and 0 both read "NÃO", any other number "SIM", so a new record not yet
                 // confirmed never shows an empty answer.
                 t = !f.IsNull() && f.AsInteger() != 0 ? QStringLiteral("SIM") : QStringLiteral("NÃO");
             }},
            {.FieldName = "Observacao", .Origin = "CortesiaAutorizacao.Observacao", .DataType = ftString,
             .DisplayLabel = "Observação", .Flags = kGravado},
            {.FieldName = "Emitente_Id", .Origin = "CortesiaAutorizacao.Emitente_Id", .DataType = ftInteger,
             .DisplayLabel = "Solicitante", .Flags = kGravado | ffRequired | ffHide},
            {.FieldName = "Emitente_Codigo", .Origin = "Emitente.Codigo", .DataType = ftString,
             .DisplayLabel = "Solicitante", .Flags = ffRequired, .OnSetText = secao("Emitente")},
            {.FieldName = "Emitente_Nome", .Origin = "Emitente.Nome", .DataType = ftString,
             .DisplayLabel = "Nome do solicitante", .Flags = ffReadOnly},
            {.FieldName = "Emitente_CEEM", .Origin =
                "(SELECT CONCAT(CEEM.Codigo, ' - ', CEEM.Descricao) FROM PoloSeccionamento"
                " LEFT JOIN Polo ON Polo.Id = PoloSeccionamento.Polo_Id LEFT JOIN CEEM ON CEEM.Id = Polo.CEEM_Id"
                " WHERE PoloSeccionamento.Seccionamento_Id = CortesiaAutorizacao.Emitente_Id"
                " ORDER BY PoloSeccionamento.Id DESC LIMIT 1)",
             .DataType = ftString, .DisplayLabel = "CEEM", .Flags = ffReadOnly},
            {.FieldName = "Area_Id", .Origin = "CortesiaAutorizacao.Area_Id", .DataType = ftInteger,
             .DisplayLabel = "Área", .Flags = kGravado | ffRequired,
             .OnSetText = descricao("Area", "Área não cadastrado ou indisponível: %d")},
            {.FieldName = "Area_Descricao", .Origin = "Area.Descricao", .DataType = ftString,
             .DisplayLabel = "Descrição da área", .Flags = ffReadOnly},
            {.FieldName = "Departamento_Id", .Origin = "CortesiaAutorizacao.Departamento_Id", .DataType = ftInteger,
             .DisplayLabel = "Departamento", .Flags = kGravado | ffRequired,
             .OnSetText = descricao("Departamento", "Departamento não cadastrado ou indisponível: %d")},
            {.FieldName = "Departamento_Descricao", .Origin = "Departamento.Descricao", .DataType = ftString,
             .DisplayLabel = "Descrição do departamento", .Flags = ffReadOnly},
            {.FieldName = "Usuario_Id", .Origin = "CortesiaAutorizacao.Usuario_Id", .DataType = ftInteger,
             .DefaultValue = "{KySession.Usuario_Id}", .Flags = kGravado | ffRequired | ffHide},
            {.FieldName = "Usuario_Nome", .Origin = "CONCAT(Usuarios.Login, ' - ', Usuarios.Nome)",
             .DataType = ftString, .DisplayLabel = "Usuário",
             .DefaultValue = Variant(s.GetAsString("Usuario_Login") + QStringLiteral(" - ") + s.GetAsString("Usuario_Nome")),
             .Flags = ffReadOnly},
            {.FieldName = "Origem_Id", .Origin = "CortesiaAutorizacao.Origem_Id", .DataType = ftInteger,
             .DisplayLabel = "Origem", .Flags = kGravado | ffRequired | ffHide},
            {.FieldName = "Origem_Codigo", .Origin = "Origem.Codigo", .DataType = ftString, .DisplayLabel = "Origem",
             .Flags = ffRequired, .OnSetText = secao("Origem")},
            {.FieldName = "Origem_Nome", .Origin = "Origem.Nome", .DataType = ftString, .DisplayLabel = "Nome da origem",
             .Flags = ffReadOnly},
            {.FieldName = "Destino_Id", .Origin = "CortesiaAutorizacao.Destino_Id", .DataType = ftInteger,
             .DisplayLabel = "Destino", .Flags = kGravado | ffRequired | ffHide},
            {.FieldName = "Destino_Codigo", .Origin = "Destino.Codigo", .DataType = ftString, .DisplayLabel = "Destino",
             .Flags = ffRequired, .OnSetText = secao("Destino")},
            {.FieldName = "Destino_Nome", .Origin = "Destino.Nome", .DataType = ftString,
             .DisplayLabel = "Nome do destino", .Flags = ffReadOnly},
            {.FieldName = "Passageiro_Id", .Origin = "CortesiaAutorizacao.Passageiro_Id", .DataType = ftInteger,
             .DisplayLabel = "Passageiro", .Flags = kGravado | ffHide},
            {.FieldName = "Passageiro_CPF", .Origin = "PassageiroFisica.CPF", .DataType = ftString,
             .DisplayLabel = "CPF do passageiro", .Flags = ffRequired, .OnSetText = cpf("Passageiro")},
            {.FieldName = "Passageiro_Nome", .Origin = "Passageiro.Nome", .DataType = ftString,
             .DisplayLabel = "Nome do passageiro", .Flags = ffReadOnly},
            {.FieldName = "Autorizador_Id", .Origin = "CortesiaAutorizacao.Autorizador_Id", .DataType = ftInteger,
             .DisplayLabel = "Autorizador", .Flags = kGravado | ffHide},
            {.FieldName = "Autorizador_CPF", .Origin = "AutorizadorFisica.CPF", .DataType = ftString,
             .DisplayLabel = "CPF do autorizador", .Flags = ffRequired, .OnSetText = cpf("Autorizador")},
            {.FieldName = "Autorizador_Nome", .Origin = "Autorizador.Nome", .DataType = ftString,
             .DisplayLabel = "Nome do autorizador", .Flags = ffReadOnly},
            {.FieldName = "IsentarCobrancaImpostos", .Origin = "CortesiaAutorizacao.IsentarCobrancaImpostos",
             .DataType = ftInteger, .DefaultValue = 1, .Flags = kGravado | ffHide},
            {.FieldName = "TemPassagem", .Origin =
                "EXISTS (SELECT 1 FROM CortesiaAutorizacaoPassagem"
                " WHERE CortesiaAutorizacaoPassagem.CortesiaAutorizacao_Id = CortesiaAutorizacao.Id)",
             .DataType = ftInteger, .Flags = ffReadOnly | ffHide},
            {.FieldName = "TemCancelamento", .Origin =
                "EXISTS (SELECT 1 FROM CortesiaAutorizacaoCancelada"
                " WHERE CortesiaAutorizacaoCancelada.CortesiaAutorizacao_Id = CortesiaAutorizacao.Id)",
             .DataType = ftInteger, .Flags = ffReadOnly | ffHide},
        });

    // The inner join leaves out a link whose ticket row does not exist. Model and series are
    // trimmed in the select itself, so the grid and the call that opens the ticket's details both
    // receive them without padding.
    dsPassagem->Metadata().Describe(
        {.TableName = "CortesiaAutorizacaoPassagem",
         .Joins = "JOIN RoDaz.MVDQA50 AS Passagem ON Passagem.Id = CortesiaAutorizacaoPassagem.MVDQA50_Id",
         .Order = "CortesiaAutorizacaoPassagem.Id"},
        {
            {.FieldName = "Id", .Origin = "CortesiaAutorizacaoPassagem.Id", .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "CortesiaAutorizacao_Id", .Origin = "CortesiaAutorizacaoPassagem.CortesiaAutorizacao_Id",
             .DataType = ftInteger, .Flags = ffReadOnly | ffHide},
            {.FieldName = "Codigo", .Origin = "Passagem.Codigo", .DataType = ftString, .DisplayLabel = "Código",
             .DisplayWidth = 8, .Flags = ffReadOnly},
            {.FieldName = "Modelo", .Origin = "TRIM(Passagem.Modelo)", .DataType = ftString, .DisplayLabel = "Modelo",
             .DisplayWidth = 20, .Flags = ffReadOnly},
            {.FieldName = "Serie", .Origin = "TRIM(Passagem.Serie)", .DataType = ftString, .DisplayLabel = "Série",
             .DisplayWidth = 10, .Flags = ffReadOnly},
            {.FieldName = "Bilhete", .Origin = "Passagem.Bilhete", .DataType = ftString, .DisplayLabel = "N° bilhete",
             .DisplayWidth = 30, .Flags = ffReadOnly},
        });

    // This dataset serves twice: it shows the stored cancellation, and it lends its fields to the
    // dialog that asks for a new one. The moment and the user have defaults for that second use,
    // and the reason is the one visible field not marked read-only.
    dsCancelado->Metadata().Describe(
        {.TableName = "CortesiaAutorizacaoCancelada",
         .Joins = "LEFT JOIN Usuarios ON Usuarios.IdUser = CortesiaAutorizacaoCancelada.Usuario_Id",
         .Order = "CortesiaAutorizacaoCancelada.Id"},
        {
            {.FieldName = "Id", .Origin = "CortesiaAutorizacaoCancelada.Id", .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "CortesiaAutorizacao_Id", .Origin = "CortesiaAutorizacaoCancelada.CortesiaAutorizacao_Id",
             .DataType = ftInteger, .Flags = ffInsert | ffReadOnly | ffHide},
            {.FieldName = "DataHoraRegistro", .Origin = "CortesiaAutorizacaoCancelada.DataHoraRegistro",
             .DataType = ftDateTime, .DisplayLabel = "Data e hora do registro",
             .DefaultValue = Variant(FDataHoraPreparo), .Flags = ffInsert | ffReadOnly},
            {.FieldName = "Usuario_Id", .Origin = "CortesiaAutorizacaoCancelada.Usuario_Id", .DataType = ftInteger,
             .DisplayLabel = "Usuário", .DefaultValue = "{KySession.Usuario_Id}",
             .Flags = ffInsert | ffReadOnly | ffHistory},
            {.FieldName = "Usuario_Nome", .Origin = "Usuarios.Nome", .DataType = ftString, .DisplayLabel = "Nome",
             .DefaultValue = Variant(s.GetAsString("Usuario_Nome")), .Flags = ffReadOnly},
            {.FieldName = "Observacao", .Origin = "CortesiaAutorizacaoCancelada.Observacao", .DataType = ftString,
             .DisplayLabel = "Motivo ( Observação )", .Flags = ffInsert | ffHistory},
        });
    // clang-format on

    FCortesiaTipo = KyReadQuery(DM->ConnectionLeitura,
                                QStringLiteral("SELECT Id, Descricao FROM CortesiaTipo"
                                               " WHERE VinculoFuncionario = :Vinculo ORDER BY Descricao"),
                                {{"Vinculo", 1}});
    // The list opens on the kinds tied to employees, link 1, which suits a new record because its
    // Tipo starts at 0, the employee type. AbrirCortesiaTipo switches it later.
    FCortesiaTipo->Open();
    dtsCortesiaTipo->setDataSet(FCortesiaTipo.get());

    // One guard serves editing and deleting. It raises when the authorisation is no longer
    // pending, which stops the operation before anything is changed.
    const auto guarda = [this](DataSet&) { VerificarAlterar(); };
    dsMestre->BeforeEdit = guarda;
    dsMestre->BeforeDelete = guarda;
    // Again inside the write's own transaction, under the row's lock: confirmed meanwhile elsewhere.
    dsMestre->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        // An insert is let through because it has no stored row to lock or test. For a change or a
        // delete, the final argument asks for the check under the lock.
        if (kind != ukInsert)
            VerificarCortesiaPendente(*dsMestre->Connection(), CortesiaAtual(), true);
    };
    dsMestre->AfterOpen = [this](DataSet&) {
        const Field& tipo = dsMestre->FieldByName("Tipo");
        // The link runs opposite to the stored type: Tipo 0, employee, lists the kinds with link
        // 1, and Tipo 1, third party, those with link 0. An empty result or a null type falls to
        // the employee list, in line with the default of a new record.
        AbrirCortesiaTipo(!dsMestre->IsEmpty() && !tipo.IsNull() && tipo.AsInteger() != 0 ? 0 : 1);
    };
    // Moving to another record or changing a field decides again which pages are open, so the
    // detail pages do not stay enabled for a record that has no details.
    FEventos.Ligar(dtsMestre->OnDataChange, [this](DataSource&, Field*) { HabilitarPaginas(); });
    // Opened after the handlers are in place; otherwise the first opening would miss AfterOpen and
    // the kinds' list would not be matched to the record.
    dsMestre->Open();
}

int TformCadCortesiaAutorizacao::CortesiaAtual() const
{
    // Gives 0 when the master is closed, empty or inserting, for then there is no stored
    // authorisation to check, confirm or cancel. Callers take 0 as none. The state is tested as
    // well because a record being inserted has no stored Id yet.
    if (!dsMestre->Active() || dsMestre->IsEmpty() || dsMestre->State() == TDataSetState::dsInsert)
        return 0;
    return dsMestre->FieldByName("Id").AsInteger();
}

void TformCadCortesiaAutorizacao::HabilitarPaginas()
{
    // The base class sets its pages first, so the decisions made here for the two detail pages are
    // the ones that remain.
    TFBaseAssDBMap::HabilitarPaginas();
    // This can be called before the constructor has made the page or before the master is open,
    // and then there is no field to read.
    if (!pagPassagem || !dsMestre->Active())
        return;
    const bool registro = CortesiaAtual() > 0;
    // The ticket page opens for a stored authorisation with at least one linked ticket, the
    // cancellation page for one with a cancellation row. During an insert both stay shut, whatever
    // the flags hold.
    pagPassagem->setPageEnabled(registro && dsMestre->FieldByName("TemPassagem").AsInteger() != 0);
    pagCancelado->setPageEnabled(registro && dsMestre->FieldByName("TemCancelamento").AsInteger() != 0);
}

void TformCadCortesiaAutorizacao::VerificarAlterar()
{
    // A new record has nothing stored that could have been confirmed or cancelled, so it passes
    // without a query.
    const int id = CortesiaAtual();
    if (id <= 0)
        return;
    // This first check takes no lock and serves to refuse early; the one in BeforeUpdate decides.
    // On refusal the row is read again only while browsing and outside a transaction, so values
    // being typed are not overwritten and no open transaction is drawn in.
    try {
        VerificarCortesiaPendente(*dsMestre->Connection(), id);
    } catch (...) {
        // The screen shows the authorisation as it is stored now.
        if (dsMestre->State() == TDataSetState::dsBrowse && !dsMestre->Connection()->InTransaction())
            dsMestre->RefreshRecord();
        // The refusal goes on to the dataset's event, and without it the edit or delete would
        // proceed.
        throw;
    }
}

void TformCadCortesiaAutorizacao::AbrirCortesiaTipo(int Vinculo)
{
    // Until Preparar has created the query there is nothing to switch, so an early change of the
    // combo box is ignored.
    if (!FCortesiaTipo)
        return;
    // The query is closed before the new link is bound and then opened again, since rows already
    // fetched would still belong to the former link.
    FCortesiaTipo->Close();
    FCortesiaTipo->bind({{"Vinculo", Vinculo}});
    FCortesiaTipo->Open();
    // The combo box is given its source again after the reopening, so that it works from the new
    // list.
    if (cbxCortesiaTipo)
        cbxCortesiaTipo->setListSource(dtsCortesiaTipo);
}

void TformCadCortesiaAutorizacao::cbxTipoChange()
{
    // Reads the text on screen, not the field. The third-party word gives link 0; any other text,
    // blank included, gives the employee list, the same fallback as when the master opens.
    AbrirCortesiaTipo(cbxTipo->Text() == QString::fromUtf8(STipoCortesiaTerceiro) ? 0 : 1);
}

void TformCadCortesiaAutorizacao::EmitenteSetText(const QString& Text)
{
    // The shared lookup deals with the requester's Id, code and name. The CEEM below depends on
    // the Id it leaves, so the order cannot be turned round.
    GetEvento().SeccionamentoSetText(*dsMestre, QStringLiteral("Emitente_Id"), QStringLiteral("Emitente_Codigo"),
                                     QStringLiteral("Emitente_Nome"), Text, false);
    const Field& id = dsMestre->FieldByName("Emitente_Id");
    // The CEEM comes from a subquery and would otherwise keep the previous requester's value until
    // the record is read again, so it is forced here. Blank text or a requester without an Id
    // makes it null instead of querying.
    dsMestre->ForceValue(QStringLiteral("Emitente_CEEM"),
                         Text.trimmed().isEmpty() || id.IsNull()
                             ? Variant::null()
                             : CEEMSeccionamento(*dsMestre->Connection(), id.AsInteger()));
}

void TformCadCortesiaAutorizacao::CPFSetText(const char* Prefixo, const QString& Text)
{
    using cadCortesiaAutorizacao::nome;
    // Id, CPF and name are written or cleared together, so the stored Id cannot stay on one person
    // while the screen shows another.
    const auto preencher = [&](const std::optional<TPessoaCortesia>& p) {
        dsMestre->ForceValue(nome(Prefixo, "_Id"), p ? Variant(p->Id) : Variant::null());
        dsMestre->ForceValue(nome(Prefixo, "_CPF"), p ? Variant(p->CPF) : Variant::null());
        dsMestre->ForceValue(nome(Prefixo, "_Nome"), p ? Variant(p->Nome) : Variant::null());
    };
    // Editing starts before any value is forced. On a stored record this runs the BeforeEdit
    // guard, so an authorisation that is no longer pending raises here with its fields untouched.
    if (!dsMestre->IsEditing())
        dsMestre->Edit();
    // Clearing the CPF takes the person off the record without a lookup or a question.
    if (Text.trimmed().isEmpty()) {
        preencher(std::nullopt);
        return;
    }
    // The same normalised number serves both the lookup and the new-person dialog, so someone
    // registered from here starts with the number that was just searched.
    const QString digitos = DigitosDocumentoCortesia(Text);
    std::optional<TPessoaCortesia> p = LerPessoaCortesia(*dsMestre->Connection(), digitos);
    if (!p) {
        // An unknown CPF leads to an offer to register the person. The dialog must report success
        // and give an Id above zero, and the person is then read back by that Id, so the fields
        // show what was stored and not what was typed.
        int id = 0;
        if (cadCortesiaAutorizacao::perguntar(QStringLiteral("Pessoa não cadastrada. Deseja efetuar um novo cadastro?"))
            && ExecutarPessoaNovoDlg(ptCliente, digitos, id, true, true) && id > 0)
            p = LerPessoaCortesia(*dsMestre->Connection(), id);
    }
    // If the offer is declined or the dialog abandoned, the optional is still empty and the three
    // fields are cleared. An unregistered CPF therefore does not remain on screen without an Id
    // behind it.
    preencher(p);
}

void TformCadCortesiaAutorizacao::BuscarSeccionamento(const char* Prefixo)
{
    using cadCortesiaAutorizacao::nome;
    TSeccionamento s;
    // Giving up the search leaves the record as it was, without even starting an edit.
    if (!GetBusca().Seccionamento(s, false))
        return;
    // The field names are kept in named byte arrays because the list below takes raw pointers into
    // them. Calling constData on a temporary would leave those pointers dangling by the time they
    // are used.
    const QByteArray id = nome(Prefixo, "_Id").toLatin1(), codigo = nome(Prefixo, "_Codigo").toLatin1(),
                     nomeCampo = nome(Prefixo, "_Nome").toLatin1();
    PreencherDaBusca(*dsMestre, {{id.constData(), Variant(s.Id)},
                                 {codigo.constData(), Variant(s.Codigo)},
                                 {nomeCampo.constData(), Variant(s.Nome)}});
    // The search fills just the three sector fields, so the requester's CEEM must be set
    // separately, as EmitenteSetText does for a typed code. Origin and destination have no such
    // field.
    if (QLatin1String(Prefixo) == QLatin1String("Emitente"))
        dsMestre->ForceValue(QStringLiteral("Emitente_CEEM"), CEEMSeccionamento(*dsMestre->Connection(), s.Id));
}

void TformCadCortesiaAutorizacao::BuscarPessoa(const char* Prefixo)
{
    using cadCortesiaAutorizacao::nome;
    TPessoa p;
    // A search given up changes nothing. A chosen person already brings Id, CPF and name, so
    // unlike a typed CPF there is no second lookup and no offer to register.
    if (!GetBusca().Pessoa(p, false))
        return;
    // Named for the same reason as in BuscarSeccionamento: the pointers passed below must remain
    // valid through the call.
    const QByteArray id = nome(Prefixo, "_Id").toLatin1(), cpf = nome(Prefixo, "_CPF").toLatin1(),
                     nomeCampo = nome(Prefixo, "_Nome").toLatin1();
    PreencherDaBusca(
        *dsMestre,
        {{id.constData(), Variant(p.Id)}, {cpf.constData(), Variant(p.CPF)}, {nomeCampo.constData(), Variant(p.Nome)}});
}

void TformCadCortesiaAutorizacao::edtArea_IdButtonClick()
{
    TArea a;
    // The Id and its description are filled together because the description is a joined column
    // that the record does not work out while it is being edited.
    if (GetBusca().Area(a, false))
        PreencherDaBusca(*dsMestre, {{"Area_Id", Variant(a.Id)}, {"Area_Descricao", Variant(a.Descricao)}});
}

void TformCadCortesiaAutorizacao::edtDepartamento_IdButtonClick()
{
    // Same course as the area's search: nothing changes unless a department is chosen, and then
    // both fields are filled at once.
    TDepartamento d;
    if (GetBusca().Departamento(d, false))
        PreencherDaBusca(*dsMestre,
                         {{"Departamento_Id", Variant(d.Id)}, {"Departamento_Descricao", Variant(d.Descricao)}});
}

// Confirms the current authorisation in the order check, question, password, write. Nothing is
// stored until both answers are given.
void TformCadCortesiaAutorizacao::ConfirmarCortesia()
{
    VerificarRegistro();
    SqlConnection& c = *dsMestre->Connection();
    const int id = CortesiaAtual();
    // Checked before asking, so the user is not led through the question and the password for an
    // authorisation that can no longer be confirmed.
    VerificarCortesiaPendente(c, id);
    if (!cadCortesiaAutorizacao::perguntar(QStringLiteral("Deseja confirmar essa autorização de cortesia agora?"))
        || !ExecutarConfSenhaDlg())
        return;
    // A failed confirmation may mean that the row changed while the question was open. It is read
    // again before the error goes on, so the screen shows the stored state beside the message.
    try {
        ConfirmarCortesiaAutorizacao(c, id);
    } catch (...) {
        dsMestre->RefreshRecord();
        throw;
    }
    // The confirmation is written outside this dataset, so the record must be read again for
    // "Confirmada?" to turn to "SIM".
    dsMestre->RefreshRecord();
    InfoMsg(QStringLiteral("Autorização de cortesia confirmada com sucesso!"));
}

// Cancels the current authorisation with a reason typed in a dialog. The detail dataset lends the
// dialog an unsaved row; its values are copied out, the row is dropped, and
// CancelarCortesiaAutorizacao does the storing.
void TformCadCortesiaAutorizacao::popCancelarcortesiaClick()
{
    VerificarRegistro();
    SqlConnection& c = *dsMestre->Connection();
    const int id = CortesiaAtual();
    // Refuses an authorisation that cannot be cancelled before the user is asked anything or types
    // a reason.
    VerificarCancelamentoCortesia(c, id);
    if (!cadCortesiaAutorizacao::perguntar(QStringLiteral("Deseja cancelar a autorização de cortesia?")))
        return;
    // Remembers whether the dataset was already open, because its page opens and closes it too. If
    // the user gives up, it is closed only when it was opened here.
    const bool aberto = dsCancelado->Active();
    if (!aberto)
        dsCancelado->Open();
    // The inserted row exists to give the dialog editable fields with their defaults, and it is
    // cancelled on each way out below.
    dsCancelado->Insert();
    dsCancelado->ForceValue(QStringLiteral("DataHoraRegistro"), Variant(FDataHoraPreparo));
    bool concluido = false;
    try {
        concluido =
            TformCancelamentoDlg::Executar(QStringLiteral("Cancelamento de autorização de cortesia"), dsCancelado);
    } catch (...) {
        // An error in the dialog must not leave the dataset inserting, or the half-filled row
        // would still be pending when the cancellation page is next used.
        dsCancelado->Cancel();
        throw;
    }
    // The values are copied while the inserted row still exists, since the Cancel below discards
    // it along with the typed reason. The authorisation is the Id taken at the start, the same one
    // that was checked.
    const TCancelamentoCortesia cancelamento{.CortesiaAutorizacao_Id = id,
                                             .Usuario_Id = GetSession().GetAsInteger(QStringLiteral("Usuario_Id")),
                                             .DataHoraRegistro =
                                                 dsCancelado->FieldByName("DataHoraRegistro").AsDateTime(),
                                             .Observacao = dsCancelado->FieldByName("Observacao").AsString()};
    // The row is written by the one cancellation (its refusals under the lock), not by the dialog's record.
    dsCancelado->Cancel();
    // The dialog was closed without accepting: the row is already gone, so putting the dataset
    // back as it was found is all that remains.
    if (!concluido) {
        if (!aberto)
            dsCancelado->Close();
        return;
    }
    // If this refuses, the error leaves before the success message and the refreshes, with the
    // temporary row already dropped.
    CancelarCortesiaAutorizacao(c, cancelamento);
    InfoMsg(QStringLiteral("Cortesia autorizada cancelada com sucesso!"));
    // The master is read again first because TemCancelamento is part of its select. Once it holds
    // 1, HabilitarPaginas below can open the cancellation page; called earlier, it would decide on
    // the old value.
    dsMestre->RefreshRecord();
    // An open detail still holds the rows from before the cancellation, so it is read again in
    // full to bring in the new one.
    if (dsCancelado->Active())
        dsCancelado->RefreshAll();
    HabilitarPaginas();
}

void TformCadCortesiaAutorizacao::navMestreLocalizarClick()
{
    TCortesiaAutorizacao c;
    // The record found replaces the starting filter: Id 42 becomes "CortesiaAutorizacao.Id = 42".
    // Giving up the search keeps the present record.
    if (GetBusca().CortesiaAutorizacao(c, QString()))
        Filtrar(dsMestre, QStringLiteral("CortesiaAutorizacao.Id = ") + QString::number(c.Id));
}

void TformCadCortesiaAutorizacao::navPassagemDetalhesClick()
{
    // The button can be pressed with the dataset closed or without a ticket, and then there are no
    // keys to open.
    if (!dsPassagem->Active() || dsPassagem->IsEmpty())
        return;
    // The ticket is identified by its four keys, taken from the grid's current row as the select
    // returns them, not by the Id of the link.
    AbrirDetalhePassagem(dsPassagem->FieldByName("Codigo").AsString(), dsPassagem->FieldByName("Modelo").AsString(),
                         dsPassagem->FieldByName("Serie").AsString(), dsPassagem->FieldByName("Bilhete").AsString());
}

TformCadCortesiaAutorizacao* ExibirFormCadCortesiaAutorizacao()
{
    return ShowForm<TformCadCortesiaAutorizacao>(nullptr);
}

TformCadCortesiaAutorizacao* AbrirCortesiaAutorizacao(int Id)
{
    // The form is created and then shown on one authorisation by its filter, so a caller elsewhere
    // lands directly on that record instead of the empty start.
    auto* form = CreateForm<TformCadCortesiaAutorizacao>(nullptr);
    form->Exibir(QStringLiteral("cortesiaautorizacao.Id=") + QString::number(Id));
    return form;
}
