/*
 * Runs the wizard that turns chosen seats into passenger tickets: a parameters page, a modal
 * departure and seat lookup, then a page per ticket line. Leaving the parameters page validates
 * them, opens the lookup and, once it is accepted, builds the lines in cdsPassagem and the pages
 * over them. One panel of data-bound controls moves from page to page while the dataset's record
 * number follows. FEstado carries the choices to the rule, line-building and saving classes, so
 * atualizarEstado has to refresh it from the controls before they run. EAbort is the common way to
 * stop a step, and it leaves the wizard on the page it was on.
 */
#include "uConfirmarPassagem.h"

#include "ContingenciaBPe.h"
#include "DataModule.h"
#include "Exception.h"
#include "Formats.h"
#include "IdentificacaoPassageiro.h"
#include "KyConnect.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "JanelaPoltronas.h"
#include "KyWaitDlg.h"
#include "LinhasPassagem.h"
#include "RegrasMarcacao.h"
#include "uLigarCodigo.h"
#include "VerificacaoImpresso.h"
#include "uBusca.h"
#include "uConsHorarioDlg.h"
#include "uFrameVizoPoltrona.h"
#include "uMsgDadosDlg.h"
#include "uParametro.h"
#include "uPessoaDependente.h"
#include "uPessoaJovemDlg.h"
#include "uPessoaNovoDlg.h"
#include "uPessoaPassageiroDlg.h"
#include "uLayoutPagina.h"
#include "uServicos.h"
#include "uServicosBilhetes.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QTimer>

namespace confirmarPassagem {

const QString STitulo = QStringLiteral("Confirmar passagens");
const QString STituloContingencia = QStringLiteral("Venda de passagem contingência");
const QString SSim = QStringLiteral("Sim");
const QString SNao = QStringLiteral("Não");
const QString SCancelarOperacao = QStringLiteral("Deseja cancelar esta operação?");
const QString SConfirmarOperacao = QStringLiteral("Deseja confirmar esta operação?");
const QString SContinuarConfirmando = QStringLiteral("Deseja continuar confirmando?");
const QString SConcluida = QStringLiteral("Operação concluída com sucesso.");
const QString SBuscandoDados = QStringLiteral("Aguarde enquanto o sistema busca os dados...");
const QString SGravandoDados = QStringLiteral("Aguarde enquanto o sistema grava os dados...");
// The \r breaks the message into two lines on screen; the other messages with \r rely on the same
// convention.
const QString SDependentesSemCPF = QStringLiteral("Para cadastrar dependentes é preciso\rinformar o CPF do titular.");
// The placeholders are filled by position in AbrirConsultaHorario: Codigo, Modelo and Serie as
// text, then Bilhete as an integer for %d. Reordering the text means reordering that argument list
// too.
const QString SGratuidadeVinculada =
    QStringLiteral("Existe uma gratuidade vinculada a esta passagem!\rGratuidade Empresa: %s, Modelo: %s, Série: %s, "
                   "Número: %d.\r\rDeseja confirmar também esta gratuidade?");
// The single %s takes the company code of the departure leg, supplied by chaveLinha.
const QString SConexaoOutraEmpresa =
    QStringLiteral("Atenção!\r\rConexão de horários com viagem de empresa diferente do impresso informado.\rEmpresa da "
                   "viagem \"%s\".\rDeseja informar um novo impresso para continuar com a confirmação?");
// Only a confirmed authorisation that was not cancelled, is still valid and issued no ticket yet.
const QString SFiltroCortesia = QString::fromLatin1(SFiltroCortesiaDisponivel);
// The required flag of these fields is switched off while ConsHorarioConfirmar builds the lines,
// because the passenger is not known yet, and switched on again when a ticket page is activated.
const char* const SCamposObrigatorios[] = {"DataVenda", "Passageiro_CPF", "Passageiro_Nome", "Passageiro_OrgaoExp",
                                           "Passageiro_RG"};

// Compares the text and not the index, so anything other than exactly "Sim", an empty combo
// included, counts as no.
bool sim(const TKyComboBox* c)
{
    return c->Text() == SSim;
}

// Sets text and index together, which takes for granted that "Sim" is item 0 and "Não" item 1.
// Habilitado decides only whether the user may change the answer; a disabled combo still feeds its
// value to the line builder.
void definirSimNao(TKyComboBox* c, bool Sim, bool Habilitado)
{
    c->setText(Sim ? SSim : SNao);
    c->setItemIndex(Sim ? 0 : 1);
    c->setEnabled(Habilitado);
}

// Pads to at least two digits: seat 7 becomes "07", 12 stays "12", and 112 is not cut.
QString poltronaTexto(int Poltrona)
{
    return QString::number(Poltrona).rightJustified(2, QLatin1Char('0'));
}

} // namespace confirmarPassagem

using namespace confirmarPassagem;

// Builds the widgets and hooks only; values that need the session or the database wait for
// FormCreate. The dataset and its data source come first because criarPassagem binds its controls
// to dtsPassagem.
TFConfirmarPassagem::TFConfirmarPassagem(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FConfirmarPassagem"));
    setWindowTitle(STitulo);
    resize(820, 600);
    cdsPassagem = new TKyClientDataSet(this);
    cdsPassagem->setObjectName(QStringLiteral("cdsPassagem"));
    dtsPassagem = new TKyDataSource(cdsPassagem, this);
    dtsPassagem->setObjectName(QStringLiteral("dtsPassagem"));
    criarParametros();
    criarPassagem();

    // The lambda reads Relogio when it is called, not now, so the clock assigned at the end of
    // this constructor, or a replacement set later, is the one the countdown uses.
    FContagem = new TContagemSemaforo(this, QStringLiteral("lblTempoSemaforo"), [this] { return Relogio(); });
    lblTempoSemaforo = FContagem->Rotulo();
    TimerSemaforo = FContagem->Timer();

    // Finish writes and stays: the screen goes on (or back to its parameters) by itself.
    Assistente->button(WizardButtonKind::Finish)->setModalResult(0);
    Assistente->onFinishButtonClick = [this] { Gravar(); };
    FIdentificacao = std::make_unique<TIdentificacaoPassageiro>(FEstado);
    // Shows the candidates in a grid for the user to pick the holder or a dependent; the result
    // tells whether a choice was made, and the choice itself is left as the current row of Lista.
    FIdentificacao->OnEscolherDependente = [](TKyClientDataSet& Lista) {
        return MsgDadosSelecionar(&Lista, 420, 260, QStringLiteral("Escolha de passageiro"),
                                  QStringLiteral("Escolha o titular ou um dependente."));
    };
    // Student registration depends on a service that may not be registered in this program, so it
    // is offered only when it is. The other kinds use dialogs linked in directly and are reported
    // as available.
    FIdentificacao->OnCadastroDisponivel = [](TCadastroPessoa Tipo) {
        return Tipo != TCadastroPessoa::cpEstudante || TServico<IPessoaEstudante>::Registrado();
    };
    // Opens the registration dialog for the kind of person. Only the elderly and ordinary
    // passenger dialogs receive CPF and Pessoa_Id; the young person and student ones are called
    // without them, so this callback leaves Pessoa_Id untouched in those two cases.
    FIdentificacao->OnCadastrarPessoa = [](TCadastroPessoa Tipo, const QString& CPF, int& Pessoa_Id) {
        switch (Tipo) {
        case TCadastroPessoa::cpIdoso: return ExecutarPessoaNovoDlg(ptIdoso, CPF, Pessoa_Id, true, true);
        case TCadastroPessoa::cpJovem: return ExecutarPessoaJovemDlg();
        case TCadastroPessoa::cpEstudante: return TServico<IPessoaEstudante>::Obter().ExecutarPessoaEstudanteDlg();
        case TCadastroPessoa::cpPassageiro: return ExecutarPessoaPassageiroDlg(CPF, Pessoa_Id);
        }
        // Reached only for a value outside the four kinds, and reported as nothing registered.
        return false;
    };
    Relogio = [] { return TDateTime::now(); };
}

TFConfirmarPassagem::~TFConfirmarPassagem() = default;

// Lays out the parameters page from declarative rows. The code fields refresh their names and the
// list of ticket types from their validate handlers, and the agent's name is tied to its code by
// LigarCodigo, once both controls exist.
void TFConfirmarPassagem::criarParametros()
{
    pagMestre->setTitle(QStringLiteral("Parâmetros"));
    pagMestre->setSubtitle(QStringLiteral("Informe os parâmetros solicitados e clique em Avançar."));
    using K = WizardButtonKind;
    pagMestre->setVisibleButtons({K::Next, K::Cancel});
    pagMestre->setEnabledButtons({K::Next, K::Cancel});

    // Adapts an action without arguments to the control events, which pass the sender; the sender
    // is dropped.
    const auto evento = [](auto acao) { return [acao](QObject*) { acao(); }; };
    // clang-format off
    MontarControles(pagMestre, JuntarLinhas({
        LinhasCodigoNome({.Name = "edtEmpresa_Codigo", .Caption = "Empresa", .Width = 6,
                          .OnButtonClick = evento([this] { edtEmpresa_CodigoButtonClick(); }), .StrZero = 5,
                          .MaxLength = 5, .OnValidate = evento([this] { edtEmpresa_CodigoValidate(); }),
                          .Into = &edtEmpresa_Codigo},
                         "edtEmpresa_Nome", &edtEmpresa_Nome),
        {{.Name = "edtModelo", .Caption = "Modelo", .Width = 11, .CharCase = ecUpperCase, .MaxLength = 10,
          .OnValidate = evento([this] { edtModeloValidate(); }), .Into = &edtModelo},
         {.Name = "edtSerie", .Caption = "Série", .Width = 6, .Beside = true, .CharCase = ecUpperCase, .MaxLength = 5,
          .OnValidate = evento([this] { edtSerieValidate(); }), .Into = &edtSerie},
         {.Name = "edtBilheteInicial", .Caption = "Bilhete", .Width = 11, .Beside = true, .StrZero = 10,
          .MaxLength = 10, .ValidChars = "0123456789", .Into = &edtBilheteInicial}},
        LinhasCodigoNome({.Name = "edtAgencia_Codigo", .Caption = "Agência", .Width = 5,
                          .OnButtonClick = evento([this] { edtAgencia_CodigoButtonClick(); }), .StrZero = 4,
                          .MaxLength = 4, .OnValidate = evento([this] { edtAgencia_CodigoValidate(); }),
                          .Into = &edtAgencia_Codigo},
                         "edtAgencia_Nome", &edtAgencia_Nome),
        {{.Name = "edtPassagem_DataVenda", .Caption = "Data da venda", .Width = 17, .DataType = dtDateTime,
          .Into = &edtPassagem_DataVenda}},
        LinhasCodigoNome({.Name = "edtAgente_CodigoZVD", .Caption = "Agente", .Width = 7,
                          .CharCase = ecUpperCase, .MaxLength = 6,
                          .Into = &edtAgente_CodigoZVD},
                         "edtAgente_Nome", &edtAgente_Nome),
        {{.Kind = ckComboBox, .Name = "cbxTipoBilhete", .Caption = "Tipo de bilhete", .Width = 22,
          .Style = csDropDownList, .OnChange = evento([this] { cbxTipoBilheteChange(); }), .Into = &cbxTipoBilhete},
         LinhaSimNao({.Name = "cbxTemTaxaEmbarque", .Caption = "Tem taxa emb.?", .Into = &cbxTemTaxaEmbarque}),
         LinhaSimNao({.Name = "cbxTemSeguro", .Caption = "Tem seguro?", .Beside = true, .Into = &cbxTemSeguro}),
         LinhaSimNao({.Name = "cbxTemAdicional", .Caption = "Tem adicional?", .Beside = true,
                      .Into = &cbxTemAdicional})},
    }))->setObjectName(QStringLiteral("pnlParametros"));
    // clang-format on
    LigarCodigo(edtAgente_CodigoZVD, {edtAgente_Nome}, ligacaoCodigo::FuncionarioZVD());
    setActiveControl(edtEmpresa_Codigo->Editor());
}

// Creates the permanent first ticket page and the one panel that serves the whole set of tickets.
// Further pages come from criarPaginas and hold no controls of their own until
// ativarPaginaPassagem moves this panel onto them.
void TFConfirmarPassagem::criarPassagem()
{
    pagPassagem = NovaPaginaPoltrona(Assistente, pagMestre, QStringLiteral("pagPassagem"));
    pagPassagem->setTitle(QStringLiteral("Passagem"));
    pagPassagem->setSubtitle(SSubtituloPoltronaUltima);
    // A new ticket page means unsaved work again, so the flag set by Gravar is cleared; otherwise
    // CancelarAtendimento would skip its question and leave the seats marked.
    pagPassagem->onEnterPage = [this](WizardPage*) { FOperacaoConcluida = false; };

    // Read-only: shown from the ticket, passed over by Tab.
    const bool so = true;
    // clang-format off
    pnlPassagem = MontarControles(pagPassagem, {
        {.Name = "edtBilhete_Numero", .Field = "Bilhete_Numero", .Caption = "Bilhete", .Width = 11, .ReadOnly = so, .TabStop = !so, .Into = &edtBilhete_Numero},
        {.Name = "edtPoltrona", .Field = "Poltrona", .Caption = "Poltrona", .Width = 4, .Beside = true, .ReadOnly = so, .TabStop = !so, .Into = &edtPoltrona},
        // The line's and the places' codes and names take what their lines leave, so they show whole.
        {.Name = "edtLinha_Descricao", .Field = "Linha_Descricao", .Caption = "Linha", .Beside = true, .ReadOnly = so, .TabStop = !so, .Into = &edtLinha_Descricao},
        {.Name = "edtSentido", .Field = "Sentido", .Caption = "Sentido", .Width = 7, .Beside = true, .ReadOnly = so, .TabStop = !so, .Into = &edtSentido},
        {.Name = "edtDataHoraViagem", .Field = "DataHoraViagem", .Caption = "Viagem", .Width = 17, .ReadOnly = so, .TabStop = !so, .Into = &edtDataHoraViagem},
        {.Name = "edtOrigem_Nome", .Field = "Origem_Nome", .Caption = "Origem", .Beside = true, .ReadOnly = so, .TabStop = !so, .Into = &edtOrigem_Nome},
        {.Name = "edtDestino_Nome", .Field = "Destino_Nome", .Caption = "Destino", .Beside = true, .ReadOnly = so, .TabStop = !so, .Into = &edtDestino_Nome},
        {.Name = "edtEmbarque_Nome", .Field = "Embarque_Nome", .Caption = "Embarque", .ReadOnly = so, .TabStop = !so, .Into = &edtEmbarque_Nome},
        {.Name = "edtDesembarque_Nome", .Field = "Desembarque_Nome", .Caption = "Desembarque", .Beside = true, .ReadOnly = so, .TabStop = !so, .Into = &edtDesembarque_Nome},
        {.Name = "edtPassagem_DataVendaLinha", .Field = "DataVenda", .Caption = "Data da venda", .Width = 11, .Into = &edtPassagem_DataVendaLinha},
        {.Kind = ckComboEdit, .Name = "edtPassageiro_CPF", .Field = "Passageiro_CPF", .Caption = "CPF", .Width = 16,
         .OnButtonClick = [this](QObject*) { edtPassageiro_CPFButtonClick(); }, .Beside = true, .Into = &edtPassageiro_CPF},
        {.Name = "edtPassageiro_Nome", .Field = "Passageiro_Nome", .Caption = "Nome do passageiro", .Width = 32, .Beside = true, .Into = &edtPassageiro_Nome},
        {.Kind = ckComboBox, .Name = "cbxPassageiro_OrgaoExp", .Field = "Passageiro_OrgaoExp", .Caption = "Tipo de documento", .Width = 14,
         .Items = {"RG", "CNH", "CTPS", "PASSAPORTE", "OUTROS"}, .Style = csDropDownList, .Into = &cbxPassageiro_OrgaoExp},
        {.Name = "edtPassageiro_RG", .Field = "Passageiro_RG", .Caption = "Número do documento", .Width = 17, .Beside = true, .Into = &edtPassageiro_RG},
        {.Name = "edtPassageiro_Telefone", .Field = "Passageiro_Telefone", .Caption = "Telefone", .Width = 17, .Beside = true, .Into = &edtPassageiro_Telefone},
        {.Name = "edtMotivoViagem", .Field = "MotivoViagem", .Caption = "Motivo da viagem", .Width = 30, .Beside = true, .ReadOnly = so, .TabStop = !so, .Into = &edtMotivoViagem},
        {.Name = "edtTarifaTela", .Field = "TarifaTela", .Caption = "Tarifa", .Width = 10, .Into = &edtTarifaTela},
        {.Name = "edtDescontoRecurso", .Field = "DescontoRecurso", .Caption = "Desc. recurso", .Width = 10, .Beside = true, .ReadOnly = so, .TabStop = !so, .Into = &edtDescontoRecurso},
        {.Name = "edtDescontoEfetivo", .Field = "DescontoEfetivo", .Caption = "Desc. efetivo", .Width = 10, .Beside = true, .ReadOnly = so, .TabStop = !so, .Into = &edtDescontoEfetivo},
        {.Name = "edtDescontoAutorizado", .Field = "DescontoAutorizado", .Caption = "Desc. autorizado", .Width = 10, .Beside = true, .ReadOnly = so, .TabStop = !so, .Into = &edtDescontoAutorizado},
        {.Name = "edtDescontoLimite", .Field = "DescontoLimite", .Caption = "Desc. limite", .Width = 10, .Beside = true, .Into = &edtDescontoLimite},
        {.Name = "edtTarifaLiquida", .Field = "TarifaLiquida", .Caption = "Tarifa líquida", .Width = 10, .ReadOnly = so, .TabStop = !so, .Into = &edtTarifaLiquida},
        {.Name = "edtSeguro", .Field = "Seguro", .Caption = "Seguro", .Width = 10, .Beside = true, .ReadOnly = so, .TabStop = !so, .Into = &edtSeguro},
        {.Name = "edtTaxaEmbarque", .Field = "TaxaEmbarque", .Caption = "Taxa emb.", .Width = 10, .Beside = true, .ReadOnly = so, .TabStop = !so, .Into = &edtTaxaEmbarque},
        {.Name = "edtAdicional", .Field = "Adicional", .Caption = "Adicionais", .Width = 10, .Beside = true, .ReadOnly = so, .TabStop = !so, .Into = &edtAdicional},
        {.Name = "edtTotal", .Field = "Total", .Caption = "Total", .Width = 10, .Beside = true, .ReadOnly = so, .TabStop = !so, .Into = &edtTotal},
        {.Kind = ckLabel, .Name = "lblTarifaPromocional", .Caption = "Bilhete com tarifa promocional", .Into = &lblTarifaPromocional},
        {.Kind = ckLabel, .Name = "lblTeclas", .Caption = "F2 - Dependentes  |  F3 - Motivo da viagem", .Into = &lblTeclas},
    }, dtsPassagem);
    // clang-format on
    pnlPassagem->setObjectName(QStringLiteral("pnlPassagem"));
    QPalette vermelho = lblTarifaPromocional->palette();
    vermelho.setColor(QPalette::WindowText, Qt::red);
    lblTarifaPromocional->setPalette(vermelho);
    QFont negrito = lblTarifaPromocional->font();
    negrito.setBold(true);
    lblTarifaPromocional->setFont(negrito);
    // Stays hidden until exibirTarifaPromocional finds a line whose fare calls for the label.
    lblTarifaPromocional->hide();
}

// Takes the kind of operation and the optional journey of the caller. It has to run after the form
// is created and before the wizard leaves the parameters page, since AbrirConsultaHorario branches
// on these values.
void TFConfirmarPassagem::Configurar(TConfirmarTipo ConfirmarTipo, TTipoAtendimento TipoAtendimento, int AlpPassagem_Id,
                                     const QString& AgenciaEmitente, const TConsultaDeHorario& ConsultaHorario)
{
    FEstado.ConfirmarTipo = ConfirmarTipo;
    FEstado.TipoAtendimento = TipoAtendimento;
    FEstado.AlpPassagem_Id = AlpPassagem_Id;
    FEstado.AgenciaEmitente = AgenciaEmitente;
    FConsultaHorario = ConsultaHorario;
    // Reapplies the rules of the selected ticket type, so that state and fee combos agree before
    // the first page change.
    cbxTipoBilheteChange();
}

// Loads the starting values: agency and agent from the session, sale time from the database,
// ticket types and fee answers from the rules. The departure dialog is created once here and
// reused by later lookups, which is why AbrirConsultaHorario has to reset what an earlier one left
// in it.
void TFConfirmarPassagem::FormCreate()
{
    TFBaseAssMap::FormCreate();
    lblTempoSemaforo->hide();
    FBilheteInicial = 0;
    FPassagemRequisitada = false;
    FEstado.TipoBilheteJovemParcial = false;

    FConsHorario = CreateForm<TFConsHorarioDlg>(this);
    FConsHorario->setWindowTitle(windowTitle() + QStringLiteral(" :: ") + FConsHorario->windowTitle());

    edtAgencia_Codigo->setText(GetSession().GetAsString("Seccionamento_Codigo"));
    edtAgencia_Nome->setText(GetSession().GetAsString("Seccionamento_Nome"));
    // Code and name come from the session as a matching pair, so the field is marked validated;
    // AssistenteActivePageChanging would otherwise run its validation again on the way out of the
    // page.
    edtAgencia_Codigo->setValidated(true);
    edtAgente_CodigoZVD->setText(GetSession().GetAsString("Funcionario_CodigoZVD"));
    edtAgente_Nome->setText(GetSession().GetAsString("Funcionario_NomeUsual"));
    edtAgente_CodigoZVD->setValidated(true);
    const TDateTime agora = DM->Seccionamento_DataHora();
    // Prefers the date and time given by the database module and falls back to the local clock
    // when that comes back zero.
    edtPassagem_DataVenda->setAsDateTime(agora.isZero() ? TDateTime::now() : agora);
    cbxPassageiro_OrgaoExp->setItemIndex(0);
    CarregarTiposBilhete();
    for (TKyComboBox* c : {cbxTemTaxaEmbarque, cbxTemSeguro, cbxTemAdicional})
        definirSimNao(c, true, true);
    // The additional charge starts as "Sim" and locked, the same state cbxTipoBilheteChange gives
    // it for an ordinary ticket.
    cbxTemAdicional->setEnabled(false);
    // Has to follow the loop above, which enabled the boarding fee combo without looking at the
    // parameter.
    AplicarRegraTaxaEmbarque();
    Preparar();
}

// Prepares cdsPassagem once for the life of the form. The fields have to be created first, because
// the rules and handlers below attach to them by name.
void TFConfirmarPassagem::Preparar()
{
    CriarCamposPassagem(*cdsPassagem);
    LigarRegrasPassagem(*cdsPassagem, [this] { exibirTarifaPromocional(); });
    // Checks a line before it is stored. FPassagemRequisitada is read through this at the time of
    // the post, so the check follows the value set by the latest lookup, not the one in force
    // here.
    cdsPassagem->BeforePost = [this](DataSet& ds) { VerificarLinhaPassagem(ds, FEstado, FPassagemRequisitada); };
    // Text set on the CPF field goes through the identification step, so choosing a person or
    // reloading the dependents behaves like typing the number.
    cdsPassagem->FieldByName("Passageiro_CPF").OnSetText = [this](Field& f, const QString& t) { cpfSetText(f, t); };
    // Editable fare fields depend on the values of the line, so they are worked out again whenever
    // the data changes, not just on a page change.
    dtsPassagem->OnDataChange = [this](DataSource&, Field*) { aplicarCamposTarifa(); };
}

// ---- Parameters page

void TFConfirmarPassagem::edtEmpresa_CodigoValidate()
{
    // The name and the list of ticket types both depend on the company, so both are refreshed.
    edtEmpresa_Nome->setText(DM->Empresa_NomeUsual(edtEmpresa_Codigo->Text().trimmed()));
    CarregarTiposBilhete();
}

void TFConfirmarPassagem::edtEmpresa_CodigoButtonClick()
{
    TEmpresa e;
    if (!GetBusca().Empresa(e, false))
        return;
    edtEmpresa_Codigo->setText(e.Codigo);
    edtEmpresa_Nome->setText(e.NomeUsual);
    // The search returned code and name together; marking the field validated avoids a second
    // lookup, and the ticket types are then reloaded by hand because the validate handler will not
    // do it.
    edtEmpresa_Codigo->setValidated(true);
    CarregarTiposBilhete();
}

// Normalises the model, writes it back only when it differs from what was typed, and reloads the
// ticket types that depend on it.
void TFConfirmarPassagem::edtModeloValidate()
{
    const QString modelo = TVerificacaoImpresso::ModeloValidado(edtModelo->Text());
    if (modelo != edtModelo->Text()) {
        edtModelo->setText(modelo);
        edtModelo->setValidated(true);
    }
    CarregarTiposBilhete();
    // Must come after CarregarTiposBilhete, which ends by resetting the three fee combos for the
    // ticket type. For a connection model they are forced to "Não" and locked.
    if (TVerificacaoImpresso::ModeloConexao(modelo))
        for (TKyComboBox* c : {cbxTemTaxaEmbarque, cbxTemSeguro, cbxTemAdicional})
            definirSimNao(c, false, false);
}

void TFConfirmarPassagem::edtSerieValidate()
{
    CarregarTiposBilhete();
}

// Refreshes what depends on the agency: its name, whether an agent may be entered, and the ticket
// type with its fee rules. An agency the query does not find yields an empty type and is handled
// as an ordinary one.
void TFConfirmarPassagem::edtAgencia_CodigoValidate()
{
    const QString codigo = edtAgencia_Codigo->Text().trimmed();
    edtAgencia_Nome->setText(DM->Seccionamento_Nome(codigo, DM->RestringirSetor()));
    const QString tipo =
        KyScalar(DM->Connection, QStringLiteral("SELECT Tipo FROM Seccionamento WHERE Codigo = :Codigo"),
                 {{"Codigo", codigo}})
            .toString();
    // A tourism agency sells without an agent of the operator.
    const bool turismo = tipo.compare(QStringLiteral("Agência de turismo"), Qt::CaseInsensitive) == 0;
    // Read-only also tells the rules that a blank agent is acceptable: atualizarEstado copies it
    // to AgenteEditavel, which AbrirConsultaHorario tests before reporting the agent as missing.
    edtAgente_CodigoZVD->setReadOnly(turismo);
    edtAgente_CodigoZVD->setButtonVisible(!turismo);
    edtAgente_CodigoZVD->Editor()->setFocusPolicy(turismo ? Qt::NoFocus : Qt::StrongFocus);
    if (turismo) {
        edtAgente_CodigoZVD->setText(QString());
        edtAgente_Nome->setText(QString());
        // The field was emptied on purpose, so it is marked validated and will not be checked
        // again when the page is left.
        edtAgente_CodigoZVD->setValidated(true);
    }
    // Goes back to the first ticket type and runs the change handler by hand, so that state and
    // fees are recalculated even if the index was already 0.
    cbxTipoBilhete->setItemIndex(0);
    cbxTipoBilheteChange();
    AplicarRegraTaxaEmbarque();
}

void TFConfirmarPassagem::edtAgencia_CodigoButtonClick()
{
    TSeccionamento s;
    if (!GetBusca().Seccionamento(s, DM->RestringirSetor()))
        return;
    edtAgencia_Codigo->setText(s.Codigo);
    edtAgencia_Codigo->setValidated(true);
    // Called directly because the field has just been marked validated; it fills in the name and
    // applies the agent rule for the chosen agency.
    edtAgencia_CodigoValidate();
}

// The boarding fee defaults to "Sim", and the parameter decides only whether the user may change
// it: with the parameter on, the combo is open; with it off, the fee stays charged.
void TFConfirmarPassagem::AplicarRegraTaxaEmbarque()
{
    definirSimNao(cbxTemTaxaEmbarque, true, GetParametro().AsBoolean(QStringLiteral("IsentarCobrancaDaTaxaEmbarque")));
}

// Stores the ticket type in FEstado before testing it, then sets the three fee combos. Free
// elderly and military tickets get "Não" locked; young, partial student and promotional ones get
// "Sim" locked; partial elderly follows a parameter; other types leave the boarding fee and
// insurance to the user.
void TFConfirmarPassagem::cbxTipoBilheteChange()
{
    FEstado.TipoBilhete = cbxTipoBilhete->Text();
    if (FEstado.IdosoGratuito() || FEstado.Militar()) {
        for (TKyComboBox* c : {cbxTemTaxaEmbarque, cbxTemSeguro, cbxTemAdicional})
            definirSimNao(c, false, false);
    } else if (FEstado.Jovem() || FEstado.EstudanteParcial() || FEstado.AcaoPromocional()) {
        for (TKyComboBox* c : {cbxTemTaxaEmbarque, cbxTemSeguro, cbxTemAdicional})
            definirSimNao(c, true, false);
    } else if (FEstado.IdosoParcial()) {
        // Only the exact value "S" charges the fees; an empty or different value turns all three
        // to "Não".
        const bool cobrar = GetParametro().AsString(QStringLiteral("IdosoParcialCobrarTaxas")) == QLatin1String("S");
        for (TKyComboBox* c : {cbxTemTaxaEmbarque, cbxTemSeguro, cbxTemAdicional})
            definirSimNao(c, cobrar, false);
    } else {
        definirSimNao(cbxTemTaxaEmbarque, true, true);
        definirSimNao(cbxTemSeguro, true, true);
        definirSimNao(cbxTemAdicional, true, false);
        // Runs last in this branch because it may lock the boarding fee combo that was opened
        // three lines above.
        AplicarRegraTaxaEmbarque();
    }
}

// Rebuilds the ticket type list for the current company, model and series and selects the first
// entry. A fixed list means that the printed form dictates the type, so the combo is disabled.
void TFConfirmarPassagem::CarregarTiposBilhete()
{
    const TListaTiposBilhete l = TVerificacaoImpresso::CarregarTiposBilhete(
        edtEmpresa_Codigo->Text(), TVerificacaoImpresso::ModeloValidado(edtModelo->Text()), edtSerie->Text());
    // Filling the list and moving the index could fire the change handler on half-updated
    // contents. Signals are held back meanwhile, and the handler is then called once by hand with
    // the final selection.
    QSignalBlocker bloqueio(cbxTipoBilhete);
    cbxTipoBilhete->setItems(l.Itens);
    cbxTipoBilhete->setStyle(l.Fixa ? csSimple : csDropDownList);
    cbxTipoBilhete->setEnabled(!l.Fixa);
    cbxTipoBilhete->setItemIndex(0);
    FTipoBilheteFixo = l.Fixa;
    bloqueio.unblock();
    cbxTipoBilheteChange();
}

// Undoes the lock a fixed ticket type puts on the combo and returns to the first entry, ready for
// the next ticket. The list itself is kept, not reloaded.
void TFConfirmarPassagem::resetarTipoBilhete()
{
    QSignalBlocker bloqueio(cbxTipoBilhete);
    cbxTipoBilhete->setStyle(csDropDownList);
    cbxTipoBilhete->setEnabled(true);
    cbxTipoBilhete->setItemIndex(0);
    bloqueio.unblock();
    cbxTipoBilheteChange();
}

// Collects the page into a plain structure, lets TVerificacaoImpresso judge it and turns a rule
// failure into an error on the matching control. The captions travel along so that the messages
// can name the fields as the user sees them.
void TFConfirmarPassagem::ValidarParametros()
{
    TParametrosConfirmacao p;
    p.Empresa_Codigo = edtEmpresa_Codigo->Text();
    p.Modelo = TVerificacaoImpresso::ModeloValidado(edtModelo->Text());
    p.Serie = edtSerie->Text();
    p.Bilhete = edtBilheteInicial->Text();
    p.Agencia_Codigo = edtAgencia_Codigo->Text();
    p.DataVendaInformada = !edtPassagem_DataVenda->IsNull();
    p.Agente_CodigoZVD = edtAgente_CodigoZVD->Text();
    p.RotuloEmpresa = edtEmpresa_Codigo->LabelCaption();
    p.RotuloModelo = edtModelo->LabelCaption();
    p.RotuloSerie = edtSerie->LabelCaption();
    p.RotuloBilhete = edtBilheteInicial->LabelCaption();
    p.RotuloAgencia = edtAgencia_Codigo->LabelCaption();
    p.RotuloDataVenda = edtPassagem_DataVenda->LabelCaption();
    // Maps the field named by a rule failure to the widget that should be pointed out; Nenhum, a
    // failure tied to no field, gives a null pointer.
    const auto controle = [this](TCampoParametro c) -> QWidget* {
        switch (c) {
        case TCampoParametro::Empresa: return edtEmpresa_Codigo->Editor();
        case TCampoParametro::Modelo: return edtModelo->Editor();
        case TCampoParametro::Serie: return edtSerie->Editor();
        case TCampoParametro::Bilhete: return edtBilheteInicial->Editor();
        case TCampoParametro::Agencia: return edtAgencia_Codigo->Editor();
        case TCampoParametro::DataVenda: return edtPassagem_DataVenda->Editor();
        case TCampoParametro::Agente: return edtAgente_CodigoZVD->Editor();
        case TCampoParametro::TipoBilhete: return cbxTipoBilhete->ComboBox();
        case TCampoParametro::Nenhum: break;
        }
        return nullptr;
    };
    try {
        const QString fixo = TVerificacaoImpresso::ValidarParametros(p);
        // A non-empty result is a ticket type imposed by the printed form. It is added to the list
        // if absent, selected and locked, and the change handler then sets the matching fees.
        if (!fixo.isEmpty()) {
            QSignalBlocker bloqueio(cbxTipoBilhete);
            if (!cbxTipoBilhete->Items().contains(fixo))
                cbxTipoBilhete->AddItem(fixo);
            cbxTipoBilhete->setItemIndex(int(cbxTipoBilhete->Items().indexOf(fixo)));
            cbxTipoBilhete->setStyle(csSimple);
            cbxTipoBilhete->setEnabled(false);
            bloqueio.unblock();
            cbxTipoBilheteChange();
        }
        // Must follow the imposed type above, since the test for a promotional ticket below reads
        // FEstado and not the combo.
        atualizarEstado();
        // Clears the choice of an earlier ticket; it stays empty unless a promotional action is
        // picked below.
        FEstado.VendaBilhete_TipoBilhete.clear();
        if (FEstado.AcaoPromocional()) {
            const auto acoes = TVerificacaoImpresso::AcoesPromocionais(p.Agencia_Codigo);
            // With no action registered for the agency the flow goes on with an empty code. With
            // one or more, even a single one, the user has to pick, and closing the list aborts
            // the step.
            if (acoes->RecordCount() >= 1) {
                if (!MsgDadosSelecionar(acoes.get(), 460, 280, QStringLiteral("Ação promocional"),
                                        QStringLiteral("Escolha uma opção e clique em Ok para continuar.")))
                    throw EAbort();
                FEstado.VendaBilhete_TipoBilhete = acoes->FieldByName("TipoBilhete_Codigo").AsString();
            }
        }
        TVerificacaoImpresso::VerificarBloqueioBPe(p.Empresa_Codigo, p.Modelo, p.Serie, p.Agencia_Codigo);
    } catch (const EParametroConfirmacao& e) {
        // Rule failures carry their field, which allows the error to be shown at the right
        // control; exceptions of other types, such as the EAbort raised above, are not caught by
        // this clause.
        RaiseControlError(controle(e.Campo()), e.message());
    }
}

// ---- The state the engines read

void TFConfirmarPassagem::atualizarEstado()
{
    // Copies the controls into FEstado, with codes trimmed and the model normalised. Nothing keeps
    // the two in step between calls, so it is called again before each use by the lookup, seat,
    // line-building and saving steps.
    FEstado.Empresa_Codigo = edtEmpresa_Codigo->Text().trimmed();
    FEstado.Modelo = TVerificacaoImpresso::ModeloValidado(edtModelo->Text());
    FEstado.Serie = edtSerie->Text().trimmed();
    FEstado.Agencia_Codigo = edtAgencia_Codigo->Text().trimmed();
    // An empty date field becomes a zero TDateTime, and the same convention is used for the travel
    // date below.
    FEstado.DataVenda = edtPassagem_DataVenda->IsNull() ? TDateTime() : edtPassagem_DataVenda->AsDateTime();
    FEstado.Agente_CodigoZVD = edtAgente_CodigoZVD->Text().trimmed();
    FEstado.AgenteEditavel = !edtAgente_CodigoZVD->ReadOnly();
    FEstado.TipoBilhete = cbxTipoBilhete->Text();
    // The departure dialog exists only after FormCreate; before that, the fields below keep their
    // earlier values.
    if (FConsHorario) {
        FEstado.ConsHorario_Agencia = FConsHorario->edtAgencia_Codigo->Text().trimmed();
        FEstado.ConsHorario_DataViagem =
            FConsHorario->edtDataViagem->IsNull() ? TDateTime() : FConsHorario->edtDataViagem->AsDate().datePart();
        TFrameVizoPoltrona* f = frameAtual();
        FEstado.PodeSobreporReserva = f->PodeSobreporReserva;
        FEstado.TipoAproveitamento = f->PoltronaAproveitamento;
        FEstado.LinhaConexao = linhaConexao();
    }
}

// True when the current row of the departure dialog belongs to a connection. A missing dialog, a
// closed dataset or an empty one gives false, so it can be asked at any stage.
bool TFConfirmarPassagem::linhaConexao() const
{
    const TKyClientDataSet* h = FConsHorario ? FConsHorario->cdsHorario : nullptr;
    return h && h->Active() && !h->IsEmpty() && h->FieldByName(QStringLiteral("Conexao_Id")).AsInteger() > 0;
}

// Needs the departure dialog to exist already; atualizarEstado calls it only inside its check for
// that.
TFrameVizoPoltrona* TFConfirmarPassagem::frameAtual() const
{
    return FConsHorario->FrameVizoPoltrona;
}

// ---- The departure lookup

void TFConfirmarPassagem::definirParada(TKyComboEdit* Codigo, const QString& Valor)
{
    // Puts a stop code into a lookup field. A code is run through the field's own validation, as
    // if the user had typed it, while a blank one is just marked validated so that no lookup is
    // made for nothing.
    Codigo->setText(Valor.trimmed());
    if (!Valor.trimmed().isEmpty())
        Codigo->Validate();
    else
        Codigo->setValidated(true);
}

void TFConfirmarPassagem::AbrirConsultaHorario()
{
    // Prepares the departure dialog for this ticket and runs it modally. The stops come from one
    // of several sources: a courtesy, the registered ticket, the contract, or the agency as
    // starting point; the journey passed by the caller overrides them for a contingency ticket of
    // type ctALP.
    TFConsHorarioDlg* d = FConsHorario;
    // Linked ticket, courtesy, printed form and request flags belong to a single ticket, so they
    // are cleared before anything below can set them again.
    FEstado.PassagemVinculada_Id = 0;
    FEstado.PassagemVinculada_Gravar = false;
    FEstado.PassagemCortesiaAutorizada = false;
    FEstado.DadosCortesia = TCortesiaAutorizacao();
    FEstado.Impresso = TImpresso();
    FPassagemRequisitada = false;
    FAssumirMarcacaoUnica = false;
    // Leading zeros disappear in the conversion, so "0000000123" becomes 123; a blank field gives
    // 0.
    FBilheteInicial = edtBilheteInicial->Text().trimmed().toInt();
    atualizarEstado();
    const bool confirmacao = FEstado.ConfirmarTipo == ctConfirmacao;

    d->MaxMarcacaoPoltrona = 0;
    d->LinhaPermitida.clear();
    // The dialog is reused, so the locks, seat limit and allowed line of the previous lookup are
    // lifted before new ones are applied.
    d->HabilitarAgencia(false);
    d->HabilitarItinerario(true);
    for (TKyComboEdit* c : {d->edtEmbarque_Codigo, d->edtDesembarque_Codigo})
        c->setReadOnly(false);
    // Code and name are both known from the parameters page, so they are copied and marked
    // validated without a lookup.
    d->edtOrigem_Codigo->setText(FEstado.Agencia_Codigo);
    d->edtOrigem_Nome->setText(edtAgencia_Nome->Text());
    d->edtOrigem_Codigo->setValidated(true);
    d->MarcacaoIdosoParcial = FEstado.IdosoParcial();
    d->MarcacaoMilitar = FEstado.Militar();

    // Remembers that the stops came from the registered ticket, so the default block further down
    // does not overwrite them.
    bool registradaUsada = false;
    if (confirmacao) {
        const int numero = FBilheteInicial;
        // Comes before the other steps because it receives FEstado.Impresso, which
        // VerificarPassagemDigitada needs below to decide about this ticket.
        TVerificacaoImpresso::VerificarImpresso(FEstado.Empresa_Codigo, FEstado.Modelo, numero, FEstado.Serie,
                                                FEstado.Agencia_Codigo, false, FEstado.Impresso);
        TVerificacaoImpresso::RegistrarForaSequencia(FEstado.Empresa_Codigo, FEstado.Modelo, FEstado.Serie,
                                                     edtBilheteInicial->Text(), FEstado.Agencia_Codigo,
                                                     FEstado.SemSequencia());
        d->HabilitarItinerario(true);
        const TPassagemDigitada p =
            TVerificacaoImpresso::LerPassagemDigitada(FEstado.Empresa_Codigo, FEstado.Modelo, FEstado.Serie, numero);
        d->LinhaPermitida = p.CodLin.toUpper();
        // A blank agent counts as missing only where the user could have filled it in; at a
        // tourism agency the field is read-only and blank by design.
        const bool agenteVazio = FEstado.AgenteEditavel && FEstado.Agente_CodigoZVD.isEmpty();
        const TDecisaoPassagem decisao =
            TVerificacaoImpresso::VerificarPassagemDigitada(p, FEstado.Impresso, FEstado.Modelo, numero, agenteVazio);
        if (decisao.PedirCortesia) {
            TCortesiaAutorizacao c;
            // Offers only the authorisations that pass the filter. Leaving the search without a
            // choice aborts the whole lookup, since this ticket cannot go on without one.
            if (!GetBusca().CortesiaAutorizacao(c, SFiltroCortesia))
                throw EAbort();
            FEstado.DadosCortesia = c;
            FEstado.PassagemCortesiaAutorizada = true;
            // The authorisation gives just an origin and a destination, so they also serve as
            // boarding and alighting stops.
            definirParada(d->edtOrigem_Codigo, c.Origem_Codigo);
            definirParada(d->edtEmbarque_Codigo, c.Origem_Codigo);
            definirParada(d->edtDestino_Codigo, c.Destino_Codigo);
            definirParada(d->edtDesembarque_Codigo, c.Destino_Codigo);
            // One authorisation covers one passenger, so the seat limit below becomes 1 instead of
            // the number the printed form allows.
            FAssumirMarcacaoUnica = true;
        }
        if (decisao.UsarParadasRegistradas) {
            registradaUsada = true;
            FPassagemRequisitada = decisao.Requisitada;
            // The stops already recorded for the ticket replace those typed here. Boarding and
            // alighting stops that have a value are then locked, while blank ones stay open to the
            // user.
            definirParada(d->edtOrigem_Codigo, p.Origem_Codigo);
            definirParada(d->edtDestino_Codigo, p.Destino_Codigo);
            definirParada(d->edtEmbarque_Codigo, p.Embarque_Codigo);
            definirParada(d->edtDesembarque_Codigo, p.Desembarque_Codigo);
            for (auto [c, v] : {std::pair{d->edtEmbarque_Codigo, p.Embarque_Codigo},
                                std::pair{d->edtDesembarque_Codigo, p.Desembarque_Codigo}})
                if (!v.trimmed().isEmpty()) {
                    c->setReadOnly(true);
                    c->setButtonVisible(false);
                    // Without this, Tab would still stop on a field that can no longer be changed.
                    c->Editor()->setFocusPolicy(Qt::NoFocus);
                }
        }
        if (p.PassagemVinculada_Id > 0) {
            const auto v =
                KyOpenQuery(DM->Connection,
                            QStringLiteral("SELECT Codigo, Modelo, Serie, Bilhete FROM RoDaz.MVDQA50 WHERE Id = :Id"),
                            {{"Id", p.PassagemVinculada_Id}});
            if (v->IsEmpty())
                RaiseError(QStringLiteral("Passagem não encontrada no sistema."));
            // The link is stored whatever the user answers; PassagemVinculada_Gravar alone says
            // whether the free ticket is to be confirmed as well.
            FEstado.PassagemVinculada_Id = p.PassagemVinculada_Id;
            if (MessageDlgDef(Format(SGratuidadeVinculada, {v->FieldByName("Codigo").AsString(),
                                                            v->FieldByName("Modelo").AsString().trimmed(),
                                                            v->FieldByName("Serie").AsString().trimmed(),
                                                            v->FieldByName("Bilhete").AsString().toInt()}),
                              mtConfirmation, {mbYes, mbNo}, mbYes)
                == mrYes) {
                FEstado.PassagemVinculada_Gravar = true;
                // Confirming the pair ties the operation to a single passenger, so only one seat
                // may be marked.
                FAssumirMarcacaoUnica = true;
            }
        }
        // Asks the printed form rules for the limit only when no single-seat case was found above.
        d->MaxMarcacaoPoltrona = FAssumirMarcacaoUnica
                                     ? 1
                                     : TVerificacaoImpresso::MaxMarcacaoPoltrona(FEstado.Empresa_Codigo, FEstado.Modelo,
                                                                                 FEstado.Serie, numero);
    }
    // Default stops, used when neither a courtesy nor the registered ticket supplied them. A
    // contract with an itinerary fixes the stops and the number of seats and locks the itinerary;
    // otherwise the destination is left blank and boarding starts at the agency.
    if (!FEstado.PassagemCortesiaAutorizada && !registradaUsada) {
        const TContrato& k = FEstado.Contrato;
        if (k.Itinerario_Id > 0) {
            d->MaxMarcacaoPoltrona = k.Itinerario_Qtd;
            // The contract has no separate boarding and alighting stops, so origin and destination
            // fill both pairs.
            for (auto [c, v] :
                 {std::pair{d->edtOrigem_Codigo, k.Origem_Codigo}, std::pair{d->edtEmbarque_Codigo, k.Origem_Codigo},
                  std::pair{d->edtDestino_Codigo, k.Destino_Codigo},
                  std::pair{d->edtDesembarque_Codigo, k.Destino_Codigo}})
                definirParada(c, v);
            d->HabilitarItinerario(false);
        } else {
            for (TKyComboEdit* c : {d->edtDestino_Codigo, d->edtDesembarque_Codigo}) {
                c->setText(QString());
                // The blank is deliberate; marking it validated keeps the field from being looked
                // up before the user enters a destination.
                c->setValidated(true);
            }
            d->edtDestino_Nome->setText(QString());
            d->edtDesembarque_Nome->setText(QString());
            d->edtEmbarque_Codigo->setText(FEstado.Agencia_Codigo);
            d->edtEmbarque_Nome->setText(edtAgencia_Nome->Text());
            d->edtEmbarque_Codigo->setValidated(true);
        }
    }
    // The passenger already chose the journey before this screen, so its stops and date replace
    // whatever was set above and the itinerary is locked.
    if (FEstado.ConfirmarTipo == ctBPeContingencia && FEstado.TipoAtendimento == ctALP) {
        definirParada(d->edtOrigem_Codigo, FConsultaHorario.Origem_Codigo);
        definirParada(d->edtDestino_Codigo, FConsultaHorario.Destino_Codigo);
        definirParada(d->edtEmbarque_Codigo, FConsultaHorario.Embarque_Codigo);
        definirParada(d->edtDesembarque_Codigo, FConsultaHorario.Desembarque_Codigo);
        // A zero date means that the caller gave none, and the date already in the dialog is then
        // kept.
        if (!FConsultaHorario.DataViagem.isZero())
            d->edtDataViagem->setAsDate(FConsultaHorario.DataViagem);
        d->HabilitarItinerario(false);
    }
    d->IncluirCarroDigitado = DM->ActionList.Permitido(QStringLiteral("actConfirmarPassagemEmHorarioDigitado"));
    // These tickets are made one at a time. The test comes after the other limits so that it wins:
    // a contract for 4 seats combined with a young person's ticket still allows 1.
    if (FPassagemRequisitada || FEstado.Jovem() || FEstado.Militar() || FEstado.EstudanteParcial()
        || FEstado.AcaoPromocional() || FEstado.Modelo.toUpper().startsWith(QLatin1String("ECF")))
        d->MaxMarcacaoPoltrona = 1;
    d->TipoVendaBilhete = FEstado.AcaoPromocional() ? FEstado.VendaBilhete_TipoBilhete : QString();
    d->MinMarcacaoPoltrona = 1;
    d->PodeSobreporReserva = true;
    // Reserved seats of each special kind may be taken only by a ticket of that same kind, so each
    // permission mirrors the ticket type in FEstado.
    d->PodeSobreporReservaIdoso = FEstado.IdosoGratuito();
    d->PodeSobreporReservaJovem = FEstado.Jovem();
    d->PodeSobreporReservaAcaoPromocional = FEstado.AcaoPromocional();
    d->OnMarcarPoltrona = [this](QObject* Sender) { ConsHorarioMarcarPoltrona(Sender); };
    d->OnConfirmar = [this](QObject*) { ConsHorarioConfirmar(); };
    // The dialog may still be on a later page from the previous lookup, so it is sent back to its
    // first one before being shown.
    d->Assistente->setActivePage(d->pagMestre);
    // Leaving without OK raises EAbort, which ends the page change in AssistenteActivePageChanging
    // before any ticket page is built.
    if (d->ShowModal() != mrOk)
        throw EAbort();
}

// Called by the dialog when a seat is about to be marked. It copies the departure, the seat counts
// and the selected seat into a plain structure and lets TRegrasMarcacao decide, so the rules
// themselves need no access to the screen.
void TFConfirmarPassagem::ConsHorarioMarcarPoltrona(QObject* Sender)
{
    TFConsHorarioDlg* d = FConsHorario;
    // The rules read FEstado as well, and the seat frame's settings may have changed since the
    // lookup was opened.
    atualizarEstado();
    TMarcacaoPoltrona m;
    const auto dado = [d](const char* campo) { return d->PegaDado(QLatin1String(campo)); };
    m.Sentido = dado("Sentido").toString();
    m.Linha_Codigo = dado("Linha_Codigo").toString();
    m.Categoria_Codigo = dado("Categoria_Codigo").toString();
    m.DataHoraViagem = dado("DataHoraViagem").toDateTime();
    m.DataHoraSaida = dado("DataHoraSaida").toDateTime();
    m.DataHoraInicial = dado("DataHoraInicial").toDateTime();
    m.Empresa_Codigo = dado("Empresa_Codigo").toString();
    m.Viagem_Id = dado("Viagem_Id").toInt();
    m.Conexao_Id = d->cdsHorario->FieldByName(QStringLiteral("Conexao_Id")).AsInteger();
    m.PoltronaEspecialIdoso = dado("PoltronaEspecialIdoso").toInt();
    m.PoltronaEspecialJovem = dado("PoltronaEspecialJovem").toInt();
    m.PoltronaEspecialDeficiente = dado("PoltronaEspecialDeficiente").toInt();
    m.PoltronaEspecialIdosoIdent = dado("PoltronaEspecialIdosoIdent").toString();
    m.PoltronaEspecialJovemIdent = dado("PoltronaEspecialJovemIdent").toString();
    m.Embarque_Codigo = d->edtEmbarque_Codigo->Text().trimmed();
    m.Desembarque_Codigo = d->edtDesembarque_Codigo->Text().trimmed();
    m.MarcacoesNovas = d->QuantidadePoltronaMarcada(QStringLiteral("Nova"));
    m.PoltronasLivres = d->QuantidadePoltronaLivre();
    m.QtdPoltronaIdosoIdentDisp = d->QtdPoltronaIdosoIdentDisp;
    m.QtdPoltronaJovemIdentDisp = d->QtdPoltronaJovemIdentDisp;
    m.QtdPoltronaAcaoPromocionalIdentDisp = d->QtdPoltronaAcaoPromocionalIdentDisp;
    // The seat may come from a frame other than the main one. The cast gives null for a sender
    // that is not a seat frame, and the dialog's main frame is then used.
    const auto* frame = qobject_cast<TFrameVizoPoltrona*>(Sender);
    m.PoltronaSelecionada = (frame ? frame : d->FrameVizoPoltrona)->PegarPoltronaSelecionada();
    const TMarcacaoPoltronaResultado r = TRegrasMarcacao::ConsHorarioMarcarPoltrona(m, FEstado);
    // Only ever turned on here, so one partial young seat is enough to mark the operation; Gravar
    // and FormCreate turn it off.
    if (r.JovemParcial)
        FEstado.TipoBilheteJovemParcial = true;
    // Reached only if the rules did not raise an error. Starting at 120, two accepted seats leave
    // it at 122. The ticket numbers of the lines do not come from this counter:
    // ConsHorarioConfirmar starts again from the number in the field.
    ++FBilheteInicial;
}

// Settles the key (company, model, series, number) of one line while the lines are being built.
// Contingency tickets reserve a new key, manual confirmations check the printed form, and other
// kinds keep the key they were given.
void TFConfirmarPassagem::chaveLinha(const TMarcacaoLinha& Marcacao, TChaveLinha& Chave)
{
    if (FEstado.ConfirmarTipo == ctBPeContingencia) {
        ReservarChaveContingencia(Marcacao, FEstado.AgenciaEmitente, FEstado.BPeContingencia, Chave);
        // Kept together with its key because FEstado.BPeContingencia is passed again for the next
        // line; repassarReservas later finds the data by this key.
        FReservasBPe.emplace_back(Chave, FEstado.BPeContingencia);
        return;
    }
    if (FEstado.ConfirmarTipo != ctConfirmacao)
        return;
    // On a connection, a leg may be run by a company other than the owner of the printed form.
    // With a form of company 00001 and a leg of 00002, the user has to supply another form or give
    // up the confirmation.
    if (linhaConexao() && Marcacao.Empresa_Codigo != Chave.Empresa) {
        // Without the printed-form picker the user could only answer No.
        if (!TServico<ISelecionarImpresso>::Registrado())
            throw EAbort();
        if (MessageDlgDef(Format(SConexaoOutraEmpresa, {Marcacao.Empresa_Codigo}), mtWarning, {mbYes, mbNo}, mbYes)
            != mrYes)
            throw EAbort();
        TImpresso novo;
        // Only the company is filled in beforehand, which ties the picker to the operator of this
        // leg.
        novo.Empresa_Codigo = Marcacao.Empresa_Codigo;
        if (!TServico<ISelecionarImpresso>::Obter().SelecionarImpresso(novo))
            throw EAbort();
        // The whole key is replaced, since a number has meaning only within its own company, model
        // and series.
        Chave.Empresa = novo.Empresa_Codigo;
        Chave.Modelo = novo.Modelo_Codigo;
        Chave.Serie = novo.Serie_Codigo;
        Chave.Numero = novo.Bilhete_Numero;
    }
    // Runs after a possible replacement, so the form that is checked is the one the line will
    // really use.
    TVerificacaoImpresso::VerificarImpresso(Chave.Empresa, Chave.Modelo, Chave.Numero, Chave.Serie,
                                            FEstado.Agencia_Codigo, linhaConexao(), FEstado.Impresso);
}

// Turns the marked seats into the lines of cdsPassagem once the dialog is confirmed.
// TMontagemLinhas does the work and calls back to start the countdown and to settle each key;
// flags needed later by the ticket pages are kept in members.
void TFConfirmarPassagem::ConsHorarioConfirmar()
{
    TKyWaitDlg espera;
    espera.Show(SBuscandoDados);
    atualizarEstado();
    TFConsHorarioDlg* d = FConsHorario;
    TContextoLinhas c;
    // Only a manual confirmation starts from a typed number; the other kinds pass 0.
    c.BilheteInicial = FEstado.ConfirmarTipo == ctConfirmacao ? edtBilheteInicial->Text().trimmed().toInt() : 0;
    c.TemTaxaEmbarque = sim(cbxTemTaxaEmbarque);
    c.TemSeguro = sim(cbxTemSeguro);
    c.TemAdicional = sim(cbxTemAdicional);
    c.ItinerarioConsulta.Origem_Codigo = d->edtOrigem_Codigo->Text().trimmed();
    c.ItinerarioConsulta.Destino_Codigo = d->edtDestino_Codigo->Text().trimmed();
    c.ItinerarioConsulta.Embarque_Codigo = d->edtEmbarque_Codigo->Text().trimmed();
    c.ItinerarioConsulta.Desembarque_Codigo = d->edtDesembarque_Codigo->Text().trimmed();
    c.Conexao_Id = d->cdsHorario->FieldByName(QStringLiteral("Conexao_Id")).AsInteger();
    // Must be emptied before Montar, because chaveLinha adds one entry per contingency line and
    // leftovers of an earlier build would be searched too.
    FReservasBPe.clear();
    // The passenger becomes required on the ticket pages, not while the lines are built.
    for (const char* campo : SCamposObrigatorios)
        cdsPassagem->FieldByName(campo).setRequired(false);
    TMontagemLinhas montagem(*cdsPassagem, FEstado, c);
    // The callbacks have to be attached before Montar, which is where the lines are built.
    montagem.OnSemaforosAtualizados = [this] { IniciarContagem(); };
    montagem.OnChaveLinha = [this](const TMarcacaoLinha& m, TChaveLinha& k) { chaveLinha(m, k); };
    // A connection collects its marks over several legs in a dataset of the dialog itself, while a
    // plain departure keeps them in the seat frame. The casts give both branches the common base
    // type.
    DataSet& marcacoes = linhaConexao() ? static_cast<DataSet&>(*d->cdsMarcacaoConexao)
                                        : static_cast<DataSet&>(*d->FrameVizoPoltrona->cdsMarcacaoNova);
    montagem.Montar(MarcacoesNovas(marcacoes));
    // Holds one flag per line in line order; ativarPaginaPassagem reads it by position.
    FCPFEditavel = montagem.CPFEditavel();
    const TPermissaoTarifa permissao = PermissaoTarifa(FEstado.Agencia_Codigo);
    FPodeDigitarTarifa = permissao.PodeDigitarTarifa;
    FPodeDescontoLimite = permissao.PodeDescontoLimite;
    // Building leaves the cursor wherever it ended, and criarPaginas and the first page both count
    // from the first record.
    cdsPassagem->First();
}

// ---- Ticket pages

void TFConfirmarPassagem::criarPaginas()
{
    // Gives each line of cdsPassagem its own page, after dropping those of the previous ticket.
    // With 3 lines the pages are pagPassagem, pagPassagem2 and pagPassagem3; the first is the
    // permanent page and the others are new.
    liberarPaginas();
    using K = WizardButtonKind;
    const int n = cdsPassagem->RecordCount();
    FPaginas.push_back(pagPassagem);
    for (int i = 1; i < n; ++i) {
        WizardPage* p = NovaPaginaPoltrona(Assistente, pagMestre, QStringLiteral("pagPassagem%1").arg(i + 1));
        p->onEnterPage = [this](WizardPage*) { FOperacaoConcluida = false; };
        FPaginas.push_back(p);
    }
    int i = 0;
    // Walks records and pages side by side, so the page at position i belongs to record i + 1.
    // That pairing is what ativarPaginaPassagem relies on.
    for (cdsPassagem->First(); !cdsPassagem->Eof(); cdsPassagem->Next(), ++i) {
        WizardPage* p = FPaginas[std::size_t(i)];
        // Only the last page offers Finish and only the others offer Next, so the user passes
        // through the tickets in order before saving.
        const bool ultima = i == n - 1;
        TitularPaginaPoltrona(p, poltronaTexto(cdsPassagem->FieldByName("Poltrona").AsInteger()), ultima);
        p->setVisibleButtons({K::Back, K::Next, K::Finish, K::Cancel});
        p->setEnabledButtons(WizardButtons{K::Back, K::Cancel}.with(K::Next, !ultima).with(K::Finish, ultima));
    }
    cdsPassagem->First();
}

// Removes the extra ticket pages but keeps the one at position 0, which is the permanent
// pagPassagem. With an empty list the loop does not run, so it can be called at any time.
void TFConfirmarPassagem::liberarPaginas()
{
    for (std::size_t i = 1; i < FPaginas.size(); ++i) {
        WizardPage* p = FPaginas[i];
        // The shared panel may sit on a page about to go. As a Qt child it would be destroyed
        // along with it, so it is first returned to the permanent page.
        if (pnlPassagem->parent() == p) {
            pnlPassagem->setParent(pagPassagem);
            pagPassagem->layout()->addWidget(pnlPassagem);
            // Qt hides a widget when its parent changes, so it has to be shown again.
            pnlPassagem->show();
        }
        Assistente->removePage(p);
        // Deletion waits for the event loop, because this can run inside an event of the very page
        // being removed.
        p->deleteLater();
    }
    FPaginas.clear();
}

void TFConfirmarPassagem::AtualizarBotoes()
{
    // The base class sets its general button states first; the ticket pages then override them
    // below.
    TFBaseAssMap::AtualizarBotoes();
    using K = WizardButtonKind;
    WizardPage* a = Assistente->activePage();
    const auto it = std::find(FPaginas.begin(), FPaginas.end(), a);
    // The parameters page is not in the list and keeps what the base class decided.
    if (it == FPaginas.end())
        return;
    const bool ultima = it + 1 == FPaginas.end();
    a->setButtonEnabled(K::Back, true);
    a->setButtonEnabled(K::Next, !ultima);
    a->setButtonEnabled(K::Finish, ultima);
    // Makes Enter follow the flow: on to the next ticket, and to Finish on the last one.
    Assistente->SetDefaultButton(ultima ? K::Finish : K::Next);
}

// Locks or opens the passenger's name, document and telephone together; the CPF is handled apart.
// Locked fields take focus by mouse but not by Tab, so their text can still be reached.
void TFConfirmarPassagem::habilitarPassageiro(bool Editavel)
{
    for (TKyDBEdit* e : {edtPassageiro_Nome, edtPassageiro_RG, edtPassageiro_Telefone}) {
        e->setReadOnly(!Editavel);
        e->Editor()->setFocusPolicy(Editavel ? Qt::StrongFocus : Qt::ClickFocus);
    }
    cbxPassageiro_OrgaoExp->setReadOnly(!Editavel);
    // The combo loses its drop-down style while locked, so it shows the value without offering a
    // choice.
    cbxPassageiro_OrgaoExp->setStyle(Editavel ? csDropDownList : csSimple);
    cbxPassageiro_OrgaoExp->ComboBox()->setFocusPolicy(Editavel ? Qt::StrongFocus : Qt::ClickFocus);
}

// Brings the shared panel to the active ticket page, moves the dataset to its line and resets what
// may be edited. The record has to move before the fare fields are evaluated, since those rules
// read the current line.
void TFConfirmarPassagem::ativarPaginaPassagem()
{
    WizardPage* a = Assistente->activePage();
    const auto it = std::find(FPaginas.begin(), FPaginas.end(), a);
    if (it == FPaginas.end())
        return;
    if (pnlPassagem->parent() != a) {
        pnlPassagem->setParent(a);
        a->layout()->addWidget(pnlPassagem);
        pnlPassagem->show();
    }
    // From here on a line cannot be left without the passenger's data; the flags were off while
    // the lines were being built.
    for (const char* campo : SCamposObrigatorios)
        cdsPassagem->FieldByName(campo).setRequired(true);
    // The wizard index doubles as the record number, which starts at 1. This holds while
    // pagMestre, at index 0, is the one page ahead of the tickets; another page before them would
    // shift every line.
    const int indice = Assistente->indexOf(a);
    cdsPassagem->setRecNo(indice);
    const std::size_t linha = std::size_t(it - FPaginas.begin());
    // A line without an entry in the list is treated as editable.
    const bool cpf = linha < FCPFEditavel.size() ? FCPFEditavel[linha] : true;
    edtPassageiro_CPF->setReadOnly(!cpf);
    edtPassageiro_CPF->setButtonVisible(cpf);
    edtPassageiro_CPF->Editor()->setFocusPolicy(cpf ? Qt::StrongFocus : Qt::ClickFocus);
    // The name starts locked, and cpfSetText decides whether to open it once a CPF is given;
    // document and telephone can be filled in at once. With a courtesy authorisation all of them
    // stay locked.
    if (!FEstado.PassagemCortesiaAutorizada) {
        edtPassageiro_Nome->setReadOnly(true);
        for (TKyDBEdit* e : {edtPassageiro_RG, edtPassageiro_Telefone})
            e->setReadOnly(false);
        cbxPassageiro_OrgaoExp->setReadOnly(false);
        cbxPassageiro_OrgaoExp->setStyle(csDropDownList);
    } else {
        habilitarPassageiro(false);
    }
    aplicarCamposTarifa();
    exibirTarifaPromocional();
    // With the CPF locked there is nothing to type first, so focus is left where the wizard put
    // it.
    if (cpf)
        edtPassageiro_CPF->Editor()->setFocus();
}

// Applies the fare rules of the current line together with the agency permissions loaded in
// ConsHorarioConfirmar. It is called on each data change, so it has to tolerate a dataset that is
// closed or empty.
void TFConfirmarPassagem::aplicarCamposTarifa()
{
    if (!cdsPassagem->Active() || cdsPassagem->IsEmpty())
        return;
    const TCamposTarifa c = HabilitarCamposTarifa(*cdsPassagem, FEstado, FPodeDigitarTarifa, FPodeDescontoLimite);
    edtTarifaTela->setReadOnly(c.TarifaSomenteLeitura);
    edtDescontoLimite->setReadOnly(!c.DescontoLimiteEditavel);
}

// Chooses which fare the screen shows by binding the edits to other fields; no amount is changed.
// Connections are left out, and an empty result keeps the current display.
void TFConfirmarPassagem::exibirTarifaPromocional()
{
    if (!cdsPassagem->Active() || cdsPassagem->IsEmpty() || linhaConexao())
        return;
    const std::optional<TExibicaoTarifa> e = ExibirTarifaPromocional(*cdsPassagem);
    if (!e)
        return;
    edtTarifaTela->setDataField(e->TarifaMostraReal ? QStringLiteral("TarifaReal") : QStringLiteral("TarifaTela"));
    edtTarifaLiquida->setDataField(e->LiquidaMostraReal ? QStringLiteral("TarifaReal")
                                                        : QStringLiteral("TarifaLiquida"));
    lblTarifaPromocional->setVisible(e->RotuloPromocional);
}

// Runs the identification for the CPF entered and applies the outcome to the controls. The order
// counts: habilitarPassageiro(false) locks the document fields too, and the steps after it reopen
// them when only the document may be edited.
void TFConfirmarPassagem::cpfSetText(Field& Sender, const QString& Text)
{
    const TEstadoPassageiro e = FIdentificacao->PassageiroCPFSetText(Sender, Text);
    habilitarPassageiro(e.PassageiroEditavel);
    if (e.DocumentoEditavel)
        for (TKyDBEdit* c : {edtPassageiro_RG, edtPassageiro_Telefone})
            c->setReadOnly(false);
    if (e.DocumentoEditavel) {
        cbxPassageiro_OrgaoExp->setReadOnly(false);
        cbxPassageiro_OrgaoExp->setStyle(csDropDownList);
    }
    // Focus moves once the current event has finished, so that the control still handling the CPF
    // does not take it back. Using the editor as context drops the call if the widget is destroyed
    // first.
    if (e.FocarNome)
        QTimer::singleShot(0, edtPassageiro_Nome->Editor(), [w = edtPassageiro_Nome->Editor()] { w->setFocus(); });
}

void TFConfirmarPassagem::edtPassageiro_CPFButtonClick()
{
    TPessoa p;
    if (!GetBusca().Pessoa(p, false))
        return;
    // A field can be changed only while its record is in edit mode, so that is entered first if
    // needed.
    if (!cdsPassagem->IsEditing())
        cdsPassagem->Edit();
    // Goes through setText so that the handler attached in Preparar identifies the passenger. The
    // CPF is preferred, and CPF_CNPJ is used when it is blank.
    cdsPassagem->FieldByName("Passageiro_CPF").setText(p.CPF.isEmpty() ? p.CPF_CNPJ : p.CPF);
}

void TFConfirmarPassagem::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    TFBaseAssMap::FormKeyDown(Key, Shift);
    // Only the bare keys count: with Shift, Ctrl or Alt held down, F2 and F3 are left alone.
    if (Shift != Qt::NoModifier || (Key != Qt::Key_F2 && Key != Qt::Key_F3))
        return;
    if (std::find(FPaginas.begin(), FPaginas.end(), Assistente->activePage()) == FPaginas.end()
        || !cdsPassagem->Active() || cdsPassagem->IsEmpty())
        return;
    const int tecla = Key;
    // Marks the key as handled. It is copied beforehand because the test below still needs to know
    // which one it was.
    Key = 0;
    Field& cpf = cdsPassagem->FieldByName("Passageiro_CPF");
    if (tecla == Qt::Key_F2) {
        const QString titular = cpf.AsString().trimmed();
        if (titular.isEmpty())
            RaiseFieldError(&cpf, SDependentesSemCPF);
        ExecutarPessoaDependente(titular);
        // The dependents dialog may have changed the list. Setting the same CPF again repeats the
        // identification, so that the new dependents can be offered.
        if (!cdsPassagem->IsEditing())
            cdsPassagem->Edit();
        cpf.setText(titular);
        return;
    }
    const TViagemMotivoTipo motivo = DM->PegarMotivo_Lista();
    // An Id of 0 means that no reason was chosen, and the line stays as it was.
    if (motivo.Id == 0)
        return;
    if (!cdsPassagem->IsEditing())
        cdsPassagem->Edit();
    cdsPassagem->FieldByName("MotivoViagem").setAsString(motivo.Descricao);
    // The reason is stored at once instead of waiting for the page change, and
    // VerificarLinhaPassagem runs through BeforePost here too.
    cdsPassagem->Post();
}

// ---- Page flow

void TFConfirmarPassagem::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Decides on each page change before it happens. There are three cases: leaving the parameters
    // starts a new lookup, returning to them cancels the operation, and moving between tickets
    // stores the current line. An exception or a null ToPage keeps the user where they are.
    WizardPage* de = Assistente->activePage();
    if (de == pagMestre && ToPage && ToPage != pagMestre) {
        lblTempoSemaforo->hide();
        // Only the manual confirmation takes its parameters from this page; the other kinds were
        // configured by their caller and go straight to the lookup.
        if (FEstado.ConfirmarTipo == ctConfirmacao) {
            for (TKyEdit* e : {static_cast<TKyEdit*>(edtEmpresa_Codigo), edtModelo, edtSerie, edtBilheteInicial,
                               static_cast<TKyEdit*>(edtAgencia_Codigo), static_cast<TKyEdit*>(edtAgente_CodigoZVD)})
                if (!e->Validated())
                    e->Validate();
            ValidarParametros();
        }
        TFBaseAssMap::AssistenteActivePageChanging(ToPage);
        // Modal; it returns only after the seats were confirmed and the lines built, and
        // criarPaginas needs those lines. If the user gives up, EAbort skips the rest and the
        // parameters page stays.
        AbrirConsultaHorario();
        lblTempoSemaforo->show();
        criarPaginas();
        // The pages have just been rebuilt, so the target is set to the first ticket whatever the
        // wizard had proposed.
        ToPage = pagPassagem;
        return;
    }
    if (ToPage == pagMestre) {
        // A sale has no parameters page to go back to, so the move is refused without a question.
        if (FEstado.ConfirmarTipo == ctVenda) {
            ToPage = nullptr;
            return;
        }
        // Raises EAbort if the user chooses to go on, which stops the move. After a successful
        // save it returns at once, because FOperacaoConcluida is set.
        CancelarAtendimento();
        return;
    }
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Stores the line before the record moves, so the checks in BeforePost report an error while
    // its page is still in view.
    if (cdsPassagem->Active() && cdsPassagem->IsEditing())
        cdsPassagem->Post();
}

// Runs after the change has taken place: back on the parameters page it clears the ticket pages,
// and on a ticket page it brings in the panel and the line.
void TFConfirmarPassagem::AssistenteActivePageChanged()
{
    TFBaseAssMap::AssistenteActivePageChanged();
    if (Assistente->activePage() == pagMestre) {
        voltarParametros();
        return;
    }
    ativarPaginaPassagem();
}

void TFConfirmarPassagem::voltarParametros()
{
    liberarPaginas();
    // criarPaginas retitled the permanent page for a seat; the general title returns with the
    // parameters.
    pagPassagem->setTitle(QStringLiteral("Passagem"));
}

// Asks before giving up an unfinished operation, then releases the seats, stops the countdown and
// unlocks the ticket type. Answering No raises EAbort, which the callers turn into staying on the
// page or keeping the window open.
void TFConfirmarPassagem::CancelarAtendimento()
{
    // There is nothing to undo after a save, on the parameters page, or before the dialog exists,
    // so no question is asked.
    if (FOperacaoConcluida || Assistente->activePage() == pagMestre || !FConsHorario)
        return;
    if (MessageDlgDef(SCancelarOperacao, mtWarning, {mbYes, mbNo}, mbNo) != mrYes)
        throw EAbort();
    // The pending edit is dropped rather than posted, as a post would run the checks on a line
    // that is being abandoned.
    if (cdsPassagem->Active() && cdsPassagem->IsEditing())
        cdsPassagem->Cancel();
    FConsHorario->DesmarcarPoltronas();
    PararContagem();
    resetarTipoBilhete();
}

// ---- Countdown

void TFConfirmarPassagem::IniciarContagem()
{
    // Called from the line builder each time it reports the seat locks as updated.
    FContagem->Iniciar();
}

// Hides the label as well, so that a stopped time does not remain on screen.
void TFConfirmarPassagem::PararContagem()
{
    FContagem->Parar();
    lblTempoSemaforo->hide();
}

void TFConfirmarPassagem::TimerSemaforoTimer()
{
    FContagem->Passo();
}

// ---- Finish and close

void TFConfirmarPassagem::Gravar()
{
    // Runs from the Finish button, which changes no page, so the last line has to be posted here
    // before it can be saved.
    if (cdsPassagem->IsEditing())
        cdsPassagem->Post();
    if (MessageDlgDef(SConfirmarOperacao, mtConfirmation, {mbYes, mbNo}, mbYes) != mrYes)
        return;
    // Taken after the confirmation, so the save works with the current values of the controls.
    atualizarEstado();
    TResultadoGravacao r;
    {
        TKyWaitDlg espera;
        espera.setShowCancel(true);
        espera.Show(SGravandoDados);
        TGravacaoConfirmacao gravacao;
        // The progress callback refreshes the wait window and returns false once the user presses
        // Cancel, which asks the save to stop. The inner block closes that window before any
        // message below appears.
        r = gravacao.Gravar(*cdsPassagem, FEstado, [&espera](int, int) {
            espera.Update(false);
            return !espera.Canceled();
        });
    }
    // Must happen before the lookup is cleared and the screen moves on, because the reserved data
    // is matched against the lines still in cdsPassagem.
    if (FEstado.ConfirmarTipo == ctBPeContingencia)
        repassarReservas(r);
    FEstado.TipoBilheteJovemParcial = false;
    // Has to be set before the return to the parameters page below: that change calls
    // CancelarAtendimento, which would otherwise ask whether to cancel what has just been saved.
    FOperacaoConcluida = true;
    PararContagem();
    FConsHorario->DesmarcarPoltronas();
    // A manual confirmation goes back for the next ticket. The other kinds stay on their last
    // page, and the window can then close without the cancel question.
    if (FEstado.ConfirmarTipo == ctConfirmacao) {
        InfoMsg(SConcluida);
        resetarTipoBilhete();
        Assistente->setActivePage(pagMestre);
    }
}

// Shows the attendant the reserved contingency data of each saved ticket, in seat order, so seats
// saved as 12, 3 and 7 come up as 3, 7 and 12. It works on a copy of the list and puts the dataset
// back on its record at the end.
void TFConfirmarPassagem::repassarReservas(const TResultadoGravacao& Resultado)
{
    std::vector<TPassagemGravada> passagens = Resultado.Passagens;
    // The stable sort keeps tickets with the same seat number, as the legs of a connection can
    // have, in the order they were saved.
    std::stable_sort(passagens.begin(), passagens.end(),
                     [](const TPassagemGravada& a, const TPassagemGravada& b) { return a.Poltrona < b.Poltrona; });
    const int atual = cdsPassagem->RecNo();
    for (const TPassagemGravada& p : passagens) {
        // Linha is the record number of the line, and the key and text below are read from that
        // current record.
        cdsPassagem->setRecNo(p.Linha);
        const TChaveLinha chave{cdsPassagem->FieldByName(QStringLiteral("Bilhete_Empresa")).AsString(),
                                cdsPassagem->FieldByName(QStringLiteral("Bilhete_Modelo")).AsString(),
                                cdsPassagem->FieldByName(QStringLiteral("Bilhete_Serie")).AsString(),
                                cdsPassagem->FieldByName(QStringLiteral("Bilhete_Numero")).AsInteger()};
        const auto reserva =
            std::find_if(FReservasBPe.begin(), FReservasBPe.end(), [&](const auto& r) { return r.first == chave; });
        // A saved line without a reservation of its own has nothing to show and is skipped.
        if (reserva == FReservasBPe.end())
            continue;
        const QString dv = TDM::BPe_GerarDigitoVerificador(*cdsPassagem, reserva->second);
        const QString texto = TextoReservaBPe(*cdsPassagem, reserva->second, dv);
        // The empty body is deliberate: the same text comes back until it is confirmed, so the
        // data cannot be dismissed by accident.
        while (!ConfirmMsg(texto)) {
        }
    }
    // A position of 0 or less means there was no current record to return to.
    if (atual > 0)
        cdsPassagem->setRecNo(atual);
}

// Closing passes through three gates: the base class, an open sale still to be received, and the
// question about an unfinished operation. An EAbort that reaches the outer handler keeps the
// window open.
void TFConfirmarPassagem::FormCloseQuery(bool& CanClose)
{
    TFBaseAssMap::FormCloseQuery(CanClose);
    if (!CanClose)
        return;
    try {
        // Only these two kinds look for an open sale of this agency and employee; the others go
        // straight to the cancel check.
        if (FEstado.ConfirmarTipo == ctConfirmacao || FEstado.ConfirmarTipo == ctBPeContingencia) {
            const int venda =
                DM->VerificarVendaAberta(QStringLiteral("Confirmação"), edtAgencia_Codigo->Text().trimmed(),
                                         GetSession().GetAsInteger(QStringLiteral("Funcionario_Id")));
            if (venda > 0) {
                // Yes means carrying on with more tickets in the same sale, so the window stays.
                // No, the default, moves on to receiving it.
                if (MessageDlgDef(SContinuarConfirmando, mtConfirmation, {mbYes, mbNo}, mbNo) == mrYes) {
                    CanClose = false;
                    return;
                }
                try {
                    // Giving up the payment is caught right here, so it does not prevent the
                    // window from closing.
                    TGravacaoConfirmacao().ReceberVenda(venda, FEstado);
                    InfoMsg(SConcluida);
                } catch (const EAbort&) {
                    // The sale stays open; the next close offers it again.
                }
            }
        }
        CancelarAtendimento();
    } catch (const EAbort&) {
        CanClose = false;
    }
}

// ---- Opener

void AbrirConfirmarPassagem(TConfirmarTipo ConfirmarTipo, TTipoAtendimento TipoAtendimento, int AlpPassagem_Id,
                            const QString& AgenciaEmitente, const TConsultaDeHorario& ConsultaHorario)
{
    // Creates the form, configures it and runs it modally; the unique_ptr destroys it on each way
    // out, the early returns included.
    std::unique_ptr<TFConfirmarPassagem> f(CreateForm<TFConfirmarPassagem>(nullptr));
    // Must come before selectNextPage, which opens the departure lookup with these settings.
    f->Configurar(ConfirmarTipo, TipoAtendimento, AlpPassagem_Id, AgenciaEmitente, ConsultaHorario);
    if (ConfirmarTipo == ctBPeContingencia)
        f->setWindowTitle(STituloContingencia);
    // A manual ticket starts on its parameters page; the other kinds go straight to the seats.
    if (ConfirmarTipo != ctConfirmacao) {
        try {
            // Opens the lookup before the form itself is shown. If it is cancelled, whether as a
            // false result or as EAbort, the function ends without ever showing the window.
            if (!f->Assistente->selectNextPage())
                return;
        } catch (const EAbort&) {
            return;
        }
    }
    f->ShowModal();
}
