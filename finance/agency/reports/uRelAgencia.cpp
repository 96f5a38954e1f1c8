/*
 * Builds a wizard of four pages and runs the job behind each one. The constructor lays the pages
 * out from row descriptions, which also fill the control pointers, and links code boxes to the
 * name boxes beside them. A print handler validates its controls, copies them into a parameter
 * struct, replaces FTrabalho with a new job, has it filled and calls Visualizar, which reads that
 * same member. The ticket file page has its own button and writes to a folder instead. On the RMD
 * page, finding an agency decides which fields show, and the print later reads that visibility
 * back.
 */
#include "uRelAgencia.h"

#include "ArquivoPassagens.h"
#include "DataModule.h"
#include "Exception.h"
#include "FechamentoCaixaAgente.h"
#include "uCargaDemonstrativo.h"
#include "uConfigLocal.h"
#include "KyExtCtrls.h"
#include "KyFileDlg.h"
#include "KyMessages.h"
#include "KyProgressDlg.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "KywwDBDateTimePicker.h"
#include "ProtocoloRequisitadas.h"
#include "RmdPassagens.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uParametro.h"
#include "uVerificarItens.h"

#include <QAction>
#include <QDir>
#include <QListWidget>
#include <QMenu>

namespace relAgencia {

using K = TKyJvWizardButtonKind;
// These are UTF-8 bytes, so they pass through QString::fromUtf8 before use. The single %s takes
// the one value listed at the raise: a label's caption in the first, the typed code in the other
// two.
const char* const SCampoEmBranco = "O campo '%s' não pode ficar em branco.";
const char* const SSeccionamento = "Seccionamento não cadastrado ou indisponível: %s";
const char* const SEmpresa = "Empresa não cadastrada ou indisponível: %s";

// A right of the catalogue held as these reports ask: its action both visible and enabled.
bool Direito(const char* Acao)
{
    // A name missing from the action list gives a null pointer and counts as a right not held.
    const QAction* a = DM->ActionList.Action(QLatin1String(Acao));
    return a && a->isVisible() && a->isEnabled();
}

// Agencies by code within the user's sectors (agency types only); the search keeps the same
// restriction, so a code outside them shows no name and the job refuses it.
TKyLigacaoCodigo LigacaoAgencia(std::function<void(const QStringList&)> Achado = {})
{
    // An empty name becomes nullopt, the sign for a code not found. The one string in the list on
    // success matches the one name box given to LigarCodigo.
    return {.Procurar = [](const Variant& c) -> std::optional<QStringList> {
                const QString nome = DM->SeccionamentoAgencia_Nome(c.toString(), true);
                return nome.isEmpty() ? std::nullopt : std::optional<QStringList>(QStringList{nome});
            },
            .Buscar = buscaCodigo::Seccionamento(true),
            .Achado = std::move(Achado)};
}

TKyLigacaoCodigo LigacaoEmpresa()
{
    // Same contract as the agency link, with an empty name meaning not found, but with no Achado
    // since nothing else on the pages depends on the company.
    return {.Procurar = [](const Variant& c) -> std::optional<QStringList> {
                const QString nome = DM->Empresa_NomeUsual(c.toString());
                return nome.isEmpty() ? std::nullopt : std::optional<QStringList>(QStringList{nome});
            },
            .Buscar = buscaCodigo::Empresa()};
}

// The code validated; its name left empty means not found (or outside the user's sectors).
void ValidarCodigo(TKyComboEdit* Codigo, TKyEdit* Nome, const char* Mensagem)
{
    // Validated first so that the name box answers for the code now typed, not for an earlier one.
    // The callers copy the code into their parameters right afterwards and count on the raise to
    // leave the handler.
    Codigo->Validate();
    if (Nome->Text().trimmed().isEmpty())
        RaiseControlErrorFmt(Codigo->Editor(), QString::fromUtf8(Mensagem), {Codigo->Text()});
}

void ValidarDatas(std::initializer_list<TKywwDBDateTimePicker*> Datas)
{
    // Checked in the order of the list, so with both dates empty the message names the first one
    // and puts the error on that picker.
    for (TKywwDBDateTimePicker* d : Datas)
        if (d->Date().isZero())
            RaiseControlErrorFmt(d, QString::fromUtf8(SCampoEmBranco), {d->LabelCaption()});
}

TKyLayoutRow Codigo(const char* Nome, const char* Rotulo, int StrZero, TKyComboEdit** Into,
                    TEditCharCase Caixa = ecNormal)
{
    // The box is three wider than the code it holds: a 4-digit agency gets 7, a 6-digit operator
    // 9. Into is the address of the form's pointer, which is null until MontarPagina has built the
    // row.
    return {.Kind = ckComboEdit,
            .Name = Nome,
            .Caption = Rotulo,
            .Width = StrZero + 3,
            .CharCase = Caixa,
            .StrZero = StrZero,
            .Into = Into};
}

TKyLayoutRow Marcar(const char* Nome, const char* Rotulo, bool Marcado, TKyCheckBox** Into, bool Ao = false)
{
    // Ao puts the box beside the previous one instead of below it, so the first box of a group
    // leaves it false.
    return {.Kind = ckCheckBox, .Name = Nome, .Caption = Rotulo, .Beside = Ao, .Default = Marcado, .Into = Into};
}

} // namespace relAgencia

using namespace relAgencia;

// FHoje loses its time here because the page builders derive their default dates from it.
// FTrabalho starts as an unused job, so that Trabalho() has an object to refer to before the first
// print.
TFRelAgencia::TFRelAgencia(QWidget* AOwner, TDateTime Hoje)
    : TFBaseAssMap(AOwner), FHoje(Hoje.datePart()), FTrabalho(std::make_unique<TextJob>())
{
    setObjectName(QStringLiteral("FRelAgencia"));
    setWindowTitle(QStringLiteral("Relatórios de agência"));
    setBorderIcons(biSystemMenu | biMinimize);
    setFixedSize(630, 472);
    if (Vizo)
        Vizo->setFixedWidth(170);
    // Finish is the button that starts the print on the three report pages, hence its caption. The
    // ticket file page does not use it.
    Assistente->button(K::Finish)->setText(QStringLiteral("&Imprimir"));
    MontarFechamento();
    MontarPPR();
    MontarRmd();
    MontarGeradorTxt();
    // Must follow MontarFechamento, which gives this pointer its control.
    setActiveControl(edtFechaCaixa_AgenciaCodigo);
}

// The page's pointer, pagMestre, is not among this class's own members, so the result of
// MontarPagina is not stored as it is for the other pages. The two dates get no default here, and
// ValidarDatas refuses the print while either is empty.
void TFRelAgencia::MontarFechamento()
{
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Fechamento de caixa",
        .Subtitle = "Fechamento de caixa do operador.",
        .VisibleButtons = {K::Back, K::Next, K::Finish, K::Cancel},
        .Rows = JuntarLinhas({
            LinhasCodigoNome(Codigo("edtFechaCaixa_AgenciaCodigo", "Agência", 4, &edtFechaCaixa_AgenciaCodigo,
                                    ecUpperCase),
                             "edtFechaCaixa_AgenciaNome", &edtFechaCaixa_AgenciaNome),
            LinhasCodigoNome(Codigo("edtFechaCaixa_OperadorCodigo", "Operador", 6, &edtFechaCaixa_OperadorCodigo,
                                    ecUpperCase),
                             "edtFechaCaixa_OperadorNome", &edtFechaCaixa_OperadorNome),
            LinhasPeriodo({.Kind = ckDatePicker, .Name = "edtFechaCaixa_DataVendaInicial",
                           .Caption = "Data da venda inicial", .Width = 12, .Into = &edtFechaCaixa_DataVendaInicial},
                          {.Kind = ckDatePicker, .Name = "edtFechaCaixa_DataVendaFinal",
                           .Caption = "Data da venda final", .Width = 12, .Into = &edtFechaCaixa_DataVendaFinal}),
            {Marcar("chkDetalhado", "Detalhado", false, &chkDetalhado)},
        })});
    // clang-format on
    LigarCodigo(edtFechaCaixa_AgenciaCodigo, {edtFechaCaixa_AgenciaNome}, LigacaoAgencia());
    // The links come after MontarPagina because they need the controls it creates. The name box
    // passed here is the one ValidarCodigo later inspects, so the two calls must keep naming the
    // same pair.
    LigarCodigo(edtFechaCaixa_OperadorCodigo, {edtFechaCaixa_OperadorNome}, ligacaoCodigo::FuncionarioZVD());
    FEventos.Ligar(pagMestre->onFinishButtonClick, [this](bool&) { pagMestreFinishButtonClick(); });
}

void TFRelAgencia::MontarPPR()
{
    // Used for both ends of the period, which makes it a single day: with FHoje on the 10th, the
    // page proposes the 9th to the 9th.
    const Variant ontem(FHoje.addDays(-1));
    // clang-format off
    pagPPR = MontarPagina(this, {.Name = "pagPPR", .Title = "PPR",
        .Subtitle = "Relatório de protocolo de passagem requisitada",
        .VisibleButtons = {K::Back, K::Next, K::Finish, K::Cancel},
        .Rows = JuntarLinhas({
            LinhasCodigoNome(Codigo("edtPPR_EmpresaCodigo", "Empresa", 5, &edtPPR_EmpresaCodigo),
                             "edtPPR_EmpresaNome", &edtPPR_EmpresaNome),
            LinhasCodigoNome(Codigo("edtPPR_AgenciaCodigo", "Agência", 4, &edtPPR_AgenciaCodigo),
                             "edtPPR_AgenciaNome", &edtPPR_AgenciaNome),
            LinhasPeriodo({.Kind = ckDatePicker, .Name = "edtPPR_DataVendaInicial", .Caption = "Data da venda inicial",
                           .Width = 12, .Default = ontem, .Into = &edtPPR_DataVendaInicial},
                          {.Kind = ckDatePicker, .Name = "edtPPR_DataVendaFinal", .Caption = "Data da venda final",
                           .Width = 12, .Default = ontem, .Into = &edtPPR_DataVendaFinal}),
            {{.Kind = ckGroup, .Name = "grpPPR_TipoLinha", .Caption = "  Tipo da linha  ", .Width = 28, .Rows = {
                Marcar("chkEstadual", "Estadual", true, &chkEstadual),
                Marcar("chkFederal", "Federal", true, &chkFederal, true)}}},
        })});
    // clang-format on
    edtPPR_AgenciaCodigo->setText(GetSession().GetAsString(QStringLiteral("Seccionamento_Codigo")));
    // Both links are made once the boxes exist and the session's agency is already in place. The
    // company has no such starting value and must be typed or searched.
    LigarCodigo(edtPPR_EmpresaCodigo, {edtPPR_EmpresaNome}, LigacaoEmpresa());
    LigarCodigo(edtPPR_AgenciaCodigo, {edtPPR_AgenciaNome}, LigacaoAgencia());
    FEventos.Ligar(pagPPR->onFinishButtonClick, [this](bool&) { pagPPRFinishButtonClick(); });
}

// The agency row is written out instead of using Codigo because it needs OnChange: the types
// listed belong to the agency found earlier, so any edit of the code empties them. Its width of 7
// follows the same rule, 4 digits plus 3. The list fills again when the link finds an agency and
// calls CarregarTiposRmd.
void TFRelAgencia::MontarRmd()
{
    const Variant ontem(FHoje.addDays(-1));
    // clang-format off
    pagRMD = MontarPagina(this, {.Name = "pagRMD", .Title = "RMD",
        .Subtitle = "Relatório de resumo do movimento diário",
        .VisibleButtons = {K::Back, K::Next, K::Finish, K::Cancel},
        .Rows = JuntarLinhas({
            LinhasCodigoNome(Codigo("edtRmd_EmpresaCodigo", "Empresa", 5, &edtRmd_EmpresaCodigo),
                             "edtRmd_EmpresaNome", &edtRmd_EmpresaNome),
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtRmd_AgenciaCodigo", .Caption = "Agência", .Width = 7,
                              .StrZero = 4, .OnChange = [this](QObject*) { chkRmd_Tipo->Clear(); },
                              .Into = &edtRmd_AgenciaCodigo},
                             "edtRmd_AgenciaNome", &edtRmd_AgenciaNome),
            {{.Kind = ckEdit, .Name = "edtRmd_ValorContabil", .Caption = "Valor contábil", .Width = 8,
              .DataType = dtInteger, .DisplayFormat = "#,##0%", .Default = 100, .Into = &edtRmd_ValorContabil}},
            LinhasPeriodo({.Kind = ckDatePicker, .Name = "edtRmd_DataInicial", .Width = 12, .Default = ontem,
                           .Into = &edtRmd_DataInicial},
                          {.Kind = ckDatePicker, .Name = "edtRmd_DataFinal", .Width = 12, .Default = ontem,
                           .Into = &edtRmd_DataFinal}),
            {{.Kind = ckGroup, .Name = "grpRmd_TipoLinha", .Caption = "Tipo da linha", .Width = 34, .Rows = {
                Marcar("chkRmd_Municipal", "Municipal", true, &chkRmd_Municipal),
                Marcar("chkRmd_Estadual", "Estadual", true, &chkRmd_Estadual, true),
                Marcar("chkRmd_Federal", "Federal", true, &chkRmd_Federal, true)}, .Into = &grpRmd_TipoLinha},
             {.Kind = ckGroup, .Name = "grpOpcao", .Caption = "Opções", .Beside = true, .Rows = {
                Marcar("chkVendaTelefone", "Venda por telefone", false, &chkVendaTelefone),
                Marcar("chkRmd_ListaPasTmp", "Pesquisar a lista de passageiros", false, &chkRmd_ListaPasTmp)}}},
            {{.Kind = ckGroup, .Name = "grpRmd_Tipo", .Caption = "Tipo do RMD", .Rows = {
                {.Kind = ckCheckListBox, .Name = "chkRmd_Tipo", .Lines = 4, .Into = &chkRmd_Tipo}},
              .Into = &grpRmd_Tipo}},
            {{.Kind = ckEdit, .Name = "edtRmd_Modelo", .Caption = "Modelo RMD", .Width = 11, .CharCase = ecUpperCase,
              .MaxLength = 10, .Into = &edtRmd_Modelo},
             {.Kind = ckEdit, .Name = "edtRmd_Serie", .Caption = "Série RMD", .Width = 6, .Beside = true,
              .CharCase = ecUpperCase, .MaxLength = 5, .Into = &edtRmd_Serie},
             {.Kind = ckEdit, .Name = "edtRmd_Numero", .Caption = "Número RMD", .Width = 7, .Beside = true,
              .CharCase = ecUpperCase, .MaxLength = 6, .Into = &edtRmd_Numero}},
        })});
    // clang-format on
    pagRMD->setPageEnabled(false);
    edtRmd_ValorContabil->setAlignment(TAlignment::Right);
    // The menu is a child of the list, which deletes it along with itself. Its two actions tick or
    // untick the whole list at once, useful because the types arrive all ticked.
    popRmd_Tipo = new QMenu(chkRmd_Tipo);
    popRmd_Tipo->setObjectName(QStringLiteral("popRmd_Tipo"));
    mniMarcarTodos = popRmd_Tipo->addAction(QStringLiteral("Marcar todos"));
    mniMarcarTodos->setObjectName(QStringLiteral("mniMarcarTodos"));
    mniDesmarcarTodos = popRmd_Tipo->addAction(QStringLiteral("Desmarcar todos"));
    mniDesmarcarTodos->setObjectName(QStringLiteral("mniDesmarcarTodos"));
    FEventos.Conectar(mniMarcarTodos, &QAction::triggered, this, [this] { chkRmd_Tipo->setAllChecked(true); });
    FEventos.Conectar(mniDesmarcarTodos, &QAction::triggered, this, [this] { chkRmd_Tipo->setAllChecked(false); });
    // Without this policy Qt does not emit customContextMenuRequested, and the menu below would
    // not open.
    chkRmd_Tipo->ListBox()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives a point relative to the list while popup expects screen coordinates, hence
    // mapToGlobal.
    FEventos.Conectar(chkRmd_Tipo->ListBox(), &QWidget::customContextMenuRequested, this,
                      [this](const QPoint& p) { popRmd_Tipo->popup(chkRmd_Tipo->ListBox()->mapToGlobal(p)); });
    // Hidden until AtualizarCamposRmd finds an agency whose CadRMD is not zero. This is more than
    // appearance: pagRMDFinishButtonClick takes the hidden state of edtRmd_Modelo as the answer to
    // whether the RMD is registered, so the three must show and hide together.
    for (TKyEdit* e : {edtRmd_Modelo, edtRmd_Serie, edtRmd_Numero})
        e->setVisible(false);
    // Without the right the box stays hidden, and the print then treats the option as off whatever
    // its tick says.
    chkRmd_ListaPasTmp->setVisible(Direito("actRmdListaPasTmp"));
    // Set before the link exists, so this change of text cannot reach the Achado callback passed
    // below. It may only touch controls already built, such as the type list that OnChange clears.
    edtRmd_AgenciaCodigo->setText(GetSession().GetAsString(QStringLiteral("Seccionamento_Codigo")));
    LigarCodigo(edtRmd_EmpresaCodigo, {edtRmd_EmpresaNome}, LigacaoEmpresa());
    // Runs when an agency is found. Both calls read the code from the box and not from the
    // callback's argument, and together they bring the page in line with the new agency: first the
    // registration fields, then the types.
    LigarCodigo(edtRmd_AgenciaCodigo, {edtRmd_AgenciaNome}, LigacaoAgencia([this](const QStringList&) {
                    AtualizarCamposRmd();
                    CarregarTiposRmd();
                }));
    FEventos.Ligar(pagRMD->onFinishButtonClick, [this](bool&) { pagRMDFinishButtonClick(); });
}

// No Finish handler is linked for this page: its job starts from btnGerarArquivo, placed as the
// first row.
void TFRelAgencia::MontarGeradorTxt()
{
    const Variant ontem(FHoje.addDays(-1));
    // clang-format off
    pagGeradorTxt = MontarPagina(this, {.Name = "pagGeradorTxt", .Title = "Gerar arquivo .txt",
        .Subtitle = "Gera um arquivo txt das passagens emitidas pela agência.",
        .Rows = JuntarLinhas({
            {LinhaBotao({.Name = "btnGerarArquivo", .Caption = "Gerar arquivo .txt", .Into = &btnGerarArquivo},
                        [this] { btnGerarArquivoClick(); })},
            LinhasPeriodo({.Kind = ckDatePicker, .Name = "edtDataInicial", .Width = 12, .Default = ontem,
                           .Into = &edtDataInicial},
                          {.Kind = ckDatePicker, .Name = "edtDataFinal", .Width = 12, .Default = ontem,
                           .Into = &edtDataFinal}),
            LinhasCodigoNome(Codigo("edtAgencia_Codigo", "Agência", 4, &edtAgencia_Codigo), "edtAgencia_Nome",
                             &edtAgencia_Nome),
        })});
    // clang-format on
    pagGeradorTxt->setPageEnabled(false);
    LigarCodigo(edtAgencia_Codigo, {edtAgencia_Nome}, LigacaoAgencia());
}

// Makes Finish the default button, the one Enter presses in a dialog. The others are cleared first
// so that only one holds the role. In that loop a button the wizard does not have is skipped.
void TFRelAgencia::BotaoPadrao()
{
    for (WizardButtonKind k : {K::Start, K::Last, K::Back, K::Next, K::Finish, K::Cancel, K::Help})
        if (WizardButton* b = Assistente->button(k))
            b->setDefault(false);
    Assistente->button(K::Finish)->setDefault(true);
}

void TFRelAgencia::FormShow()
{
    // The base goes first, so that the default button and the value set below are the ones that
    // remain.
    TFBaseAssMap::FormShow();
    BotaoPadrao();
    // Put back to 100 at each show: a 50 typed earlier does not carry over when the form is shown
    // again.
    edtRmd_ValorContabil->setAsInteger(100);
}

void TFRelAgencia::AssistenteActivePageChanged()
{
    // The default button is set again after the base has handled the change of page, so Finish
    // keeps that role on the page just opened.
    TFBaseAssMap::AssistenteActivePageChanged();
    BotaoPadrao();
}

void TFRelAgencia::AtualizarCamposRmd()
{
    // Any value other than 0 means that the agency has registered RMDs, whose model, series and
    // number the user must then type.
    const bool cadRmd =
        KyScalar(DM->ConnectionLeitura, QStringLiteral("SELECT CadRMD FROM Seccionamento WHERE Codigo = :Codigo"),
                 {{"Codigo", edtRmd_AgenciaCodigo->Text().trimmed()}})
            .toInt()
        != 0;
    for (TKyEdit* e : {edtRmd_Modelo, edtRmd_Serie, edtRmd_Numero})
        e->setVisible(cadRmd);
}

void TFRelAgencia::CarregarTiposRmd()
{
    // Cleared before the test, so an empty agency code leaves an empty list and not the types of
    // the previous agency.
    chkRmd_Tipo->Clear();
    const QString agencia = edtRmd_AgenciaCodigo->Text().trimmed();
    if (agencia.isEmpty())
        return;
    // A row with no agency is common to all of them, while the others belong to the agency asked
    // for. The order by code is the order of the list.
    auto q = KyOpenQuery(DM->ConnectionLeitura,
                         QStringLiteral("SELECT cCodAg, cDescri FROM RoDaz.MZVDA18"
                                        " WHERE cAgenci IS NULL OR cAgenci = :Agencia ORDER BY cCodAg"),
                         {{"Agencia", agencia}});
    // Items enter ticked, so an untouched list selects the types on offer. Code 12 with the
    // description Balcão reads "12 - Balcão".
    for (q->First(); !q->Eof(); q->Next())
        chkRmd_Tipo->AddItem(q->FieldAt(0).AsString() + QStringLiteral(" - ") + q->FieldAt(1).AsString(), true);
}

// Shows whatever FTrabalho holds, so a handler calls it last, after its print has filled the new
// job. An exception on the way skips it.
void TFRelAgencia::Visualizar()
{
    TextPreviewOptions preview;
    preview.caption = QStringLiteral("Visualização da Impressão");
    preview.setupCaption = QStringLiteral("Configurar impressora");
    ShowTextJobPreview(*FTrabalho, preview, this);
}

void TFRelAgencia::pagMestreFinishButtonClick()
{
    // The two codes and the dates are checked before anything is read from the database for the
    // report, and the first failure ends the handler.
    ValidarCodigo(edtFechaCaixa_AgenciaCodigo, edtFechaCaixa_AgenciaNome, SSeccionamento);
    ValidarCodigo(edtFechaCaixa_OperadorCodigo, edtFechaCaixa_OperadorNome,
                  "Funcionário não cadastrado ou indisponível: %s");
    ValidarDatas({edtFechaCaixa_DataVendaInicial, edtFechaCaixa_DataVendaFinal});
    TFechamentoCaixaAgente p;
    p.Agencia = edtFechaCaixa_AgenciaCodigo->Text().trimmed();
    p.AgenciaNome = edtFechaCaixa_AgenciaNome->Text();
    p.Operador = edtFechaCaixa_OperadorCodigo->Text().trimmed();
    p.OperadorNome = edtFechaCaixa_OperadorNome->Text();
    p.DataInicial = edtFechaCaixa_DataVendaInicial->Date().datePart();
    p.DataFinal = edtFechaCaixa_DataVendaFinal->Date().datePart();
    p.Detalhado = chkDetalhado->isChecked();
    // The right named here exempts its holder from the check. It runs before FTrabalho is
    // replaced, so if it raises, the job of the last print stays available through Trabalho().
    if (!Direito("actImprimirFechamentoSemRemessa"))
        VerificarItensEmPoderDoAgente(p.Agencia, p.Operador, p.DataInicial, p.DataFinal);
    p.NomeEmpresaSistema = GetParametro().AsString(QStringLiteral("NomeEmpresaSistema"));
    p.Emissao = QDateTime::currentDateTime();
    // A new job for each print, so that pages from an earlier run are not followed by the new
    // ones.
    FTrabalho = std::make_unique<TextJob>();
    ImprimirFechamentoCaixaAgente(DM->ConnectionLeitura, p, NomesDoBanco(), *FTrabalho);
    Visualizar();
}

void TFRelAgencia::pagPPRFinishButtonClick()
{
    ValidarCodigo(edtPPR_EmpresaCodigo, edtPPR_EmpresaNome, SEmpresa);
    ValidarCodigo(edtPPR_AgenciaCodigo, edtPPR_AgenciaNome, SSeccionamento);
    ValidarDatas({edtPPR_DataVendaInicial, edtPPR_DataVendaFinal});
    // Equal dates pass and stand for one day. From the 10th to the 9th is refused, with the error
    // placed on the initial date.
    if (edtPPR_DataVendaFinal->Date().datePart() < edtPPR_DataVendaInicial->Date().datePart())
        RaiseControlError(edtPPR_DataVendaInicial, QStringLiteral("Período inválido."));
    TProtocoloRequisitadas p;
    p.Empresa = edtPPR_EmpresaCodigo->Text().trimmed();
    p.Agencia = edtPPR_AgenciaCodigo->Text().trimmed();
    p.AgenciaNome = edtPPR_AgenciaNome->Text();
    p.DataInicial = edtPPR_DataVendaInicial->Date().datePart();
    p.DataFinal = edtPPR_DataVendaFinal->Date().datePart();
    p.Estadual = chkEstadual->isChecked();
    p.Federal = chkFederal->isChecked();
    p.NomeEmpresaSistema = GetParametro().AsString(QStringLiteral("NomeEmpresaSistema"));
    p.Emissao = QDateTime::currentDateTime();
    FTrabalho = std::make_unique<TextJob>();
    {
        // The dialog lives only in this block, so it is gone before the preview opens.
        TKyProgressDlg progresso;
        progresso.setCaption(QStringLiteral("Processando "));
        progresso.setShowCancel(true);
        ImprimirProtocoloRequisitadas(DM->ConnectionLeitura, p, *FTrabalho, [&progresso](int atual, int total) {
            // The call with 0 brings the total, so the maximum is set and the dialog shown at that
            // moment, not before. The same call goes on to make the first step.
            if (atual == 0) {
                progresso.setMax(total);
                progresso.Show();
            }
            // Cancelling raises EAbort from StepIt. It is caught here and handed to the print as
            // false, which lets the print end in its own way instead of having an exception pass
            // through it.
            try {
                progresso.StepIt(true);
            } catch (const EAbort&) {
                return false;
            }
            return true;
        });
    }
    Visualizar();
}

void TFRelAgencia::pagRMDFinishButtonClick()
{
    ValidarCodigo(edtRmd_EmpresaCodigo, edtRmd_EmpresaNome, SEmpresa);
    ValidarCodigo(edtRmd_AgenciaCodigo, edtRmd_AgenciaNome, SSeccionamento);
    ValidarDatas({edtRmd_DataInicial, edtRmd_DataFinal});
    TRmdPassagens p;
    // Read after the agency is validated, because finding an agency is what shows or hides the
    // field. The test is isHidden and not isVisible: in Qt a widget inside a page that is not
    // showing is not visible even if nobody hid it, while isHidden tells only of the widget's own
    // state.
    p.Registrada = !edtRmd_Modelo->isHidden();
    if (p.Registrada)
        for (TKyEdit* e : {edtRmd_Modelo, edtRmd_Serie, edtRmd_Numero}) {
            // The trimmed text goes back into the box, so a field with only spaces counts as empty
            // and the parameters filled further down take the same clean value. For an
            // unregistered RMD the three are not required, since the user does not see them.
            e->setText(e->Text().trimmed());
            if (e->Text().isEmpty())
                RaiseControlErrorFmt(e, QString::fromUtf8(SCampoEmBranco), {e->LabelCaption()});
        }
    // At least one kind of line must be ticked. The error names the group and is not tied to a
    // control, as no single box is at fault.
    if (!chkRmd_Municipal->isChecked() && !chkRmd_Estadual->isChecked() && !chkRmd_Federal->isChecked())
        RaiseErrorFmt(QStringLiteral("Valor inválido no campo '%s'"), {QStringLiteral("Tipo da linha")});
    p.Empresa = edtRmd_EmpresaCodigo->Text().trimmed();
    p.EmpresaNome = edtRmd_EmpresaNome->Text();
    p.Agencia = edtRmd_AgenciaCodigo->Text().trimmed();
    p.AgenciaNome = edtRmd_AgenciaNome->Text();
    // An emptied box counts as 0, not as the 100 it starts with.
    p.ValorContabil = edtRmd_ValorContabil->IsNull() ? 0 : edtRmd_ValorContabil->AsInteger();
    p.DataInicial = edtRmd_DataInicial->Date().datePart();
    p.DataFinal = edtRmd_DataFinal->Date().datePart();
    p.Municipal = chkRmd_Municipal->isChecked();
    p.Estadual = chkRmd_Estadual->isChecked();
    p.Federal = chkRmd_Federal->isChecked();
    p.Tipos = chkRmd_Tipo->CheckedItems();
    p.VendaTelefone = chkVendaTelefone->isChecked();
    // Both conditions are needed: a tick in a hidden box must not turn on an option the user has
    // no right to.
    p.ListaPasTmp = !chkRmd_ListaPasTmp->isHidden() && chkRmd_ListaPasTmp->isChecked();
    p.Modelo = edtRmd_Modelo->Text();
    p.Serie = edtRmd_Serie->Text();
    p.Numero = edtRmd_Numero->Text();
    p.Emissao = QDateTime::currentDateTime();
    // For the four settings below, the value p already holds is passed as the fallback, so the
    // defaults stay in TRmdPassagens and the local configuration only replaces them.
    TConfigLocal& c = GetConfigLocal();
    p.UFsIsentas = c.ReadString(QStringLiteral("RelAgenciaRmdUFsIsentas"), p.UFsIsentas);
    p.AgenciasIsentas = c.ReadString(QStringLiteral("RelAgenciaRmdAgenciasIsentas"), p.AgenciasIsentas);
    p.GrupoA = c.ReadString(QStringLiteral("RelAgenciaRmdTrechoGrupoA"), p.GrupoA);
    p.GrupoB = c.ReadString(QStringLiteral("RelAgenciaRmdTrechoGrupoB"), p.GrupoB);
    FTrabalho = std::make_unique<TextJob>();
    try {
        // Cancel shows once the checks are done, while the tickets are read.
        AguardarDemonstrativo(
            {.Texto = QStringLiteral("Aguarde enquanto o sistema verifica os dados..."), .Cancelar = false},
            [&](TKyWaitDlg& espera) {
                // The day passed is the eve of the period: a report starting on the 10th asks
                // about items up to the 9th. Holders of the right skip the check, as on the cash
                // closing page.
                if (!Direito("actImprimirRmdSemRemessa"))
                    VerificarItensNaoConferidos(p.Empresa, p.Agencia, p.DataInicial.addDays(-1));
                espera.setShowCancel(true);
                espera.setMsg(QStringLiteral("Aguarde enquanto o sistema busca os dados..."));
                // Same conversion as on the PPR page: the EAbort raised by a cancel becomes false,
                // and the print decides how to stop.
                const auto continuar = [&espera] {
                    try {
                        espera.Update(true);
                    } catch (const EAbort&) {
                        return false;
                    }
                    return true;
                };
                // This print works on DM->Connection, while the other three jobs use
                // ConnectionLeitura. Here only the localities are looked up through the latter.
                // The two callbacks let it log and notice a cancel without knowing the form.
                const TRmdImpresso r = ImprimirRmdPassagens(
                    DM->Connection, p, *FTrabalho, LocalidadesDoBanco(DM->ConnectionLeitura),
                    [](const QString& texto) {
                        DM->LogBanco(QStringLiteral("QBX"), QStringLiteral("RMD"), texto, QString(), 1);
                    },
                    continuar);
                // An unregistered RMD gets its number from the print, not from the user. It stays
                // in the hidden box until the preview returns.
                if (!p.Registrada)
                    edtRmd_Numero->setText(r.Numero);
            });
    } catch (...) {
        // Clears the number on a failure or cancel too, then rethrows, so the error still reaches
        // the caller and no preview opens. Left in place, it would go into p.Numero at the next
        // print.
        if (!p.Registrada)
            edtRmd_Numero->setText(QString());
        throw;
    }
    Visualizar();
    // Same clearing after a normal run. The number typed for a registered RMD is kept.
    if (!p.Registrada)
        edtRmd_Numero->setText(QString());
}

void TFRelAgencia::btnGerarArquivoClick()
{
    ValidarDatas({edtDataInicial, edtDataFinal});
    // The file names passengers: a code outside the user's sectors is refused like an unknown one.
    ValidarCodigo(edtAgencia_Codigo, edtAgencia_Nome, SSeccionamento);
    TArquivoPassagens p;
    p.Agencia = edtAgencia_Codigo->Text().trimmed();
    p.DataInicial = edtDataInicial->Date().datePart();
    p.DataFinal = edtDataFinal->Date().datePart();
    p.CodigoEmpresa = GetParametro().AsString(QStringLiteral("CodigoEmpresaGeradorTxt"));
    // The folder is asked for only after dates and agency have passed. Giving up the choice ends
    // the handler with nothing read or written.
    QString pasta;
    if (!SelectClientFolder(pasta))
        return;
    // Serves the messages only: the writing function receives the folder, so the path shown is
    // right as long as it uses the same SArquivoPassagens name.
    const QString arquivo = QDir(pasta).filePath(SArquivoPassagens);
    QByteArray conteudo;
    int registros = 0;
    {
        // Confined to this block so that the wait window closes before the final message, and also
        // when the error below is raised.
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Aguarde enquanto o sistema carrega o arquivo...\n")
                    + QDir::toNativeSeparators(arquivo));
        // Fills registros with the number of tickets, which decides the closing message.
        conteudo = ConteudoArquivoPassagens(DM->ConnectionLeitura, p, registros);
        // A period without tickets still leaves its (empty) file: whoever reads the folder finds it.
        QString erro;
        if (!GravarArquivoPassagens(conteudo, pasta, erro))
            RaiseError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                           .arg(QDir::toNativeSeparators(arquivo), erro));
    }
    // No tickets is a warning and not an error, because the file has been written by now. The text
    // names its path so that the user knows an empty file is there.
    if (registros == 0)
        WarningMsg(QStringLiteral("Nenhuma passagem encontrada no período: o arquivo %1 foi gravado vazio.")
                       .arg(QDir::toNativeSeparators(arquivo)));
    else
        InfoMsg(QStringLiteral("Arquivo gerado com sucesso!"));
}

TFRelAgencia* ExibirRelAgencia()
{
    return ShowForm<TFRelAgencia>(nullptr);
}
