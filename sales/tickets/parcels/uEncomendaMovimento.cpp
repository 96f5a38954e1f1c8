/*
 * Provides one wizard for dispatching, receiving and delivering parcels, with TOperacaoEncomenda
 * deciding fields, captions, questions and what is written. A single row in cdsParametros holds
 * the choices; entering the list page posts it and loads cdsEncomendas, where the user ticks the
 * Selecao column. Finalizar collects the ticked ids and confirms. Dispatch and receipt then go
 * through GravarMovimentoEncomendas, while delivery goes through entregar, which also prints
 * receipts. The three derived forms set names and titles and replace the list page's button
 * handlers.
 */
#include "uEncomendaMovimento.h"

#include "DataModule.h"
#include "Field.h"
#include "ImpressaoEncomenda.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyDBUtils.h"
#include "KyMessages.h"
#include "KySessionInfo.h"
#include "KyStrUtils.h"
#include "KyWaitDlg.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "TextPrint.h"
#include "uAbridores.h"
#include "uBusca.h"
#include "uConfSenhaDlg.h"
#include "uLayoutPagina.h"
#include "uParametro.h"
#include "uRSImprimirZeos.h"
#include "uRastrearEncomenda.h"
#include "uRelEncomendasExpress.h"

#include <QStyle>
#include <QVBoxLayout>

namespace encomendaMovimentoTela {

const QString SCancelada = QStringLiteral("Impressão cancelada pelo usuário...");
const QString SConfigurar = QStringLiteral("Configurar impressora");

// No is the default button, so pressing Enter by reflex does not confirm an operation.
bool perguntar(const QString& Texto)
{
    return MessageDlgDef(Texto, mtConfirmation, {mbYes, mbNo}, mbNo) == mrYes;
}

// Raw text for the operation's dot-matrix printers, drawn through the driver for the others.
bool impressoraTexto(const QString& Impressora)
{
    return TextPrinterModel(Impressora) == QLatin1String("EPSON") || RsImpressoraTexto(Impressora);
}

// The printer chosen in the set-up; a cancelled set-up raises.
QString escolherImpressora(QWidget* Pai)
{
    // Raising on cancel spares the callers a test: whatever follows the call runs only with a
    // printer chosen.
    if (!TextPrinterSetup(SConfigurar, Pai))
        RaiseError(SCancelada);
    return TextCurrentPrinter();
}

} // namespace encomendaMovimentoTela

// PaginaLista is the object name given to the list page, which differs between the derived forms.
// The fields are not created here but in Preparar, called from FormCreate.
TFEncomendaMovimento::TFEncomendaMovimento(TOperacaoEncomenda Operacao, const char* PaginaLista, QWidget* AOwner)
    : TFBaseAssMap(AOwner), FOperacao(Operacao)
{
    using K = WizardButtonKind;
    resize(720, 460);
    // Both sources are made first because the parameter page, the navigator and the grid below are
    // bound to them.
    dtsParametros = FontePagina(this, "Parametros", cdsParametros);
    dtsEncomendas = FontePagina(this, "Encomendas", cdsEncomendas);

    const bool saida = Operacao == TOperacaoEncomenda::Saida;
    // The agency rows are common to the three operations. Dispatch adds departure date and time,
    // receipt adds the date received, and delivery keeps the agency alone.
    std::vector<TKyLayoutRow> linhas = {
        {.Kind = ckComboEdit,
         .Name = "edtAgencia_Codigo",
         .Field = "Agencia_Codigo",
         .Caption = saida ? "Agência emitente" : "Agência recebedora",
         .Width = 8,
         .OnButtonClick = [this](QObject*) { edtAgencia_CodigoButtonClick(); },
         .StrZero = 4,
         .Into = &edtAgencia_Codigo},
        {.Kind = ckEdit,
         .Name = "edtAgencia_Nome",
         .Field = "Agencia_Nome",
         .Beside = true,
         .ReadOnly = true,
         .TabStop = false},
    };
    if (saida) {
        linhas.push_back(
            {.Kind = ckDatePicker, .Name = "dtpDataSaida", .Field = "DataSaida", .Caption = "Data saída", .Width = 12});
        linhas.push_back({.Kind = ckEdit,
                          .Name = "edtHoraSaida",
                          .Field = "HoraSaida",
                          .Caption = "Hora saída",
                          .Width = 8,
                          .Beside = true});
    } else if (Operacao == TOperacaoEncomenda::Entrada) {
        // Into keeps a pointer to this picker so that AtualizarDados can point at it when the date
        // is missing. It is set for receipt only, and is used for receipt only.
        linhas.push_back({.Kind = ckDatePicker,
                          .Name = "dtpDataRecebimento",
                          .Field = "DataRecebimento",
                          .Caption = "Data recebimento",
                          .Width = 12,
                          .Into = &dtpDataRecebimento});
    }
    MontarPagina(this, {.Name = "pagMestre",
                        .Title = "Parâmetros",
                        .Subtitle = "Informe a agência para listar as encomendas.",
                        .Source = dtsParametros,
                        .Rows = linhas});

    pagLista = new WizardPage(Assistente);
    pagLista->setObjectName(QString::fromLatin1(PaginaLista));
    pagLista->setTitle(QStringLiteral("Encomendas"));
    pagLista->setSubtitle(QStringLiteral("Marque as encomendas da operação."));
    WizardButtons botoes{K::Back, K::Finish, K::Cancel};
    // Delivery shows no Start button, as there is no list to print in that operation;
    // ImprimirLista likewise returns at once for it.
    if (!saida && Operacao != TOperacaoEncomenda::Entrada)
        pagLista->setVisibleButtons(botoes);
    else
        pagLista->setVisibleButtons(botoes.with(K::Start, true));
    pagLista->setEnabledButtons(pagLista->visibleButtons());
    // The wizard's standard buttons are given new meanings: Start prints the list and Finish
    // carries out the operation.
    Assistente->button(K::Start)->setText(QStringLiteral("&Imprimir"));
    Assistente->button(K::Finish)->setText(saida                                     ? QStringLiteral("&Liberar")
                                           : Operacao == TOperacaoEncomenda::Entrada ? QStringLiteral("&Receber")
                                                                                     : QStringLiteral("&Entregar"));
    auto* layout = new QVBoxLayout(pagLista);
    // Only the two buttons that tick and untick the whole list show.
    navEncomendas = new TKywwDBNavigator(pagLista);
    navEncomendas->setObjectName(QStringLiteral("navEncomendas"));
    navEncomendas->setFixedHeight(44);
    // Runs before the two extra buttons are added; placed after them, it would hide those as well.
    for (int i = 0; i < navEncomendas->ButtonCount(); ++i)
        navEncomendas->Buttons(i)->setVisible(false);
    navTodos = navEncomendas->AddButton(QStringLiteral("navTodos"), QStringLiteral("Todos"),
                                        style()->standardIcon(QStyle::SP_DialogApplyButton));
    navNenhum = navEncomendas->AddButton(QStringLiteral("navNenhum"), QStringLiteral("Nenhum"),
                                         style()->standardIcon(QStyle::SP_DialogDiscardButton));
    for (TKywwNavButton* b : {navTodos, navNenhum})
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    navTodos->OnClick = [this](QObject*) { MarcarTodos(true); };
    navNenhum->OnClick = [this](QObject*) { MarcarTodos(false); };
    navEncomendas->setDataSource(dtsEncomendas);
    layout->addWidget(navEncomendas);
    grdEncomendas = new TKyDBGrid(pagLista);
    grdEncomendas->setObjectName(QStringLiteral("grdEncomendas"));
    // Inserting and deleting are switched off because the rows stand for parcels loaded from the
    // database; the user may tick them, not add or remove them.
    grdEncomendas->setExOptions(grdEncomendas->ExOptions() << dgZebraColor >> dgAllowInsert >> dgAllowDelete);
    grdEncomendas->setDataSource(dtsEncomendas);
    layout->addWidget(grdEncomendas, 1);
    // stop is set before the call, so that the wizard does not go on with its own finish, and
    // Finalizar decides which page comes next.
    pagLista->onFinishButtonClick = [this](bool& stop) {
        stop = true;
        Finalizar();
    };
    pagLista->onStartButtonClick = [this](bool& stop) {
        stop = true;
        ImprimirLista();
    };
}

TFEncomendaMovimento::~TFEncomendaMovimento() = default;

void TFEncomendaMovimento::FormCreate()
{
    TFBaseAssMap::FormCreate();
    FPageLinks->Add(pagMestre, {cdsParametros}, {paPost});
    // Makes the grid treat Selecao as a yes/no column. The name is added to the fields already
    // listed, not put in their place.
    grdEncomendas->setBooleanFields(grdEncomendas->BooleanFields() << QStringLiteral("Selecao"));
    Preparar();
}

void TFEncomendaMovimento::Preparar()
{
    // All five fields exist in all operations, even those without a control, so that shared code
    // such as Finalizar can read DataRecebimento without asking which operation it is.
    cdsParametros->Criar({{"Agencia_Codigo", ftString, 10,
                           FOperacao == TOperacaoEncomenda::Saida ? "Agência emitente" : "Agência recebedora"},
                          {"Agencia_Nome", ftString, 100, "Nome"},
                          {"DataSaida", ftDate, 0, "Data saída"},
                          {"HoraSaida", ftTime, 0, "Hora saída"},
                          {"DataRecebimento", ftDate, 0, "Data recebimento"}});
    cdsParametros->FieldByName("Agencia_Codigo").OnSetText = [this](Field&, const QString& t) { AgenciaSetText(t); };
    // The only parameter row. It stays in insert mode until the page link or AtualizarDados posts
    // it.
    cdsParametros->Append();
    const TKySession& s = GetSession();
    // The user's own agency is the starting value, and can be replaced by typing or by the search.
    cdsParametros->FieldByName("Agencia_Codigo").setAsString(s.GetAsString(QStringLiteral("Seccionamento_Codigo")));
    cdsParametros->FieldByName("Agencia_Nome").setAsString(s.GetAsString(QStringLiteral("Seccionamento_Nome")));
    // The default is today's date at the session's agency, which can differ from the
    // workstation's. The dispatch fields start empty, because there they are optional filters.
    if (FOperacao == TOperacaoEncomenda::Entrada)
        cdsParametros->FieldByName("DataRecebimento")
            .setAsDateTime(
                AgoraNoSeccionamento(DM->Connection, GetSession().GetAsInteger("Seccionamento_Id")).datePart());
    // Only shapes the list for the operation; its rows come later, from AtualizarDados.
    PrepararListaEncomendas(*cdsEncomendas, FOperacao);
}

void TFEncomendaMovimento::AgenciaSetText(const QString& Texto)
{
    DataSet& p = *cdsParametros;
    QString codigo = Texto.trimmed();
    // Purely numeric codes are padded to four digits: "12" becomes "0012" and " 7 " becomes
    // "0007", while "A12" is kept. The empty test has to come first, since an empty text equals
    // its own digits and would be padded as well.
    if (!codigo.isEmpty() && OnlyDigits(codigo) == codigo)
        codigo = StrZero(codigo, 4);
    // Depends on setAsString not passing through OnSetText: this method is that field's handler
    // and would otherwise call itself without end.
    p.FieldByName("Agencia_Codigo").setAsString(codigo);
    // An empty code clears the name without a lookup.
    p.FieldByName("Agencia_Nome")
        .setAsString(codigo.isEmpty() ? QString() : DM->SeccionamentoEstoque_Nome(codigo, true));
}

void TFEncomendaMovimento::edtAgencia_CodigoButtonClick()
{
    TSeccionamento s;
    if (!GetBusca().Seccionamento(s, false))
        return;
    // The row may already have been posted by an earlier visit to the list page, so it is put back
    // in edit before the picked agency is written.
    cdsParametros->EnsureEditing();
    cdsParametros->FieldByName("Agencia_Codigo").setAsString(s.Codigo);
    cdsParametros->FieldByName("Agencia_Nome").setAsString(s.Nome);
}

void TFEncomendaMovimento::MarcarTodos(bool Marca)
{
    if (!cdsEncomendas->Active())
        return;
    // Keeps the grid still during the loop and returns the user to the same parcel afterwards.
    const DisabledControls quieto(*cdsEncomendas, DisabledControls::RestoreCursor);
    // Settles a tick still being edited before the cursor moves to the first row.
    cdsEncomendas->CheckBrowseMode();
    // Fetched once: the field object follows the cursor, so the same reference serves each row.
    Field& selecao = cdsEncomendas->FieldByName("Selecao");
    for (cdsEncomendas->First(); !cdsEncomendas->Eof(); cdsEncomendas->Next()) {
        cdsEncomendas->Edit();
        selecao.setAsBoolean(Marca);
        cdsEncomendas->Post();
    }
}

TFiltroListaEncomendas TFEncomendaMovimento::filtro() const
{
    const DataSet& p = *cdsParametros;
    TFiltroListaEncomendas f;
    f.Agencia_Codigo = p.FieldByName("Agencia_Codigo").AsString();
    // The session's agency goes along with the one typed on the page; they are separate values and
    // may differ.
    f.SecaoSessao_Id = GetSession().GetAsInteger("Seccionamento_Id");
    if (FOperacao == TOperacaoEncomenda::Saida) {
        if (!p.FieldByName("DataSaida").IsNull())
            f.DataSaida = p.FieldByName("DataSaida").AsDateTime();
        // A flag of its own says whether an hour was given, so that a departure at midnight is not
        // confused with a blank field. A blank date likewise leaves the filter's DataSaida
        // untouched.
        f.ComHoraSaida = !p.FieldByName("HoraSaida").IsNull();
        if (f.ComHoraSaida)
            f.HoraSaida = p.FieldByName("HoraSaida").AsDateTime();
    }
    return f;
}

void TFEncomendaMovimento::AtualizarDados()
{
    // Posts what was just typed, so that filtro reads settled values.
    if (cdsParametros->IsEditing())
        cdsParametros->Post();
    // Only receipt demands a date, because it is recorded with the parcels. The error is raised
    // before loading, so the list keeps its earlier rows.
    if (FOperacao == TOperacaoEncomenda::Entrada && cdsParametros->FieldByName("DataRecebimento").IsNull())
        RaiseControlErrorFmt(dtpDataRecebimento, QStringLiteral("O campo '%s' não pode ficar em branco."),
                             {QStringLiteral("Data recebimento")});
    CarregarListaEncomendas(DM->Connection, FOperacao, filtro(), *cdsEncomendas);
}

void TFEncomendaMovimento::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Read before the base class runs. The base receives ToPage by reference and may redirect it,
    // which is why the destination is tested only afterwards.
    WizardPage* daPagina = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Loads only on arrival from another page; loading again while already on the list would
    // discard the ticks.
    if (ToPage == pagLista && daPagina != pagLista)
        AtualizarDados();
}

void TFEncomendaMovimento::Finalizar()
{
    using namespace encomendaMovimentoTela;
    // An empty selection ends with a warning and the user stays on the list page.
    const QList<int> ids = EncomendasMarcadas(*cdsEncomendas);
    if (ids.isEmpty()) {
        WarningMsg(FOperacao == TOperacaoEncomenda::Entrada
                       ? QStringLiteral("Nenhuma encomenda selecionada. \r\rFavor selecionar para receber encomenda.")
                       : QStringLiteral("Nenhuma encomenda selecionada."));
        return;
    }
    // Dispatch needs a yes only, while receipt and delivery also need the password. The || stops
    // at the first refusal, so the password is not asked for after a No.
    switch (FOperacao) {
    case TOperacaoEncomenda::Saida:
        if (!perguntar(QStringLiteral("Deseja liberar encomenda?")))
            return;
        break;
    case TOperacaoEncomenda::Entrada:
        if (!perguntar(QStringLiteral("Deseja receber encomenda?"))
            || !ExecutarConfSenhaDlg(QStringLiteral("Confirme a senha para receber encomenda.")))
            return;
        break;
    case TOperacaoEncomenda::Entrega:
        if (!perguntar(QStringLiteral("Deseja entregar encomenda?"))
            || !ExecutarConfSenhaDlg(QStringLiteral("Entre com a senha para confirmar entrega.")))
            return;
        // Delivery leaves the common path here, since its writing is bound to the printing of
        // receipts.
        entregar(ids);
        Assistente->setActivePage(pagMestre);
        return;
    }
    TAutoriaMovimento autoria;
    autoria.Seccionamento_Id = GetSession().GetAsInteger("Seccionamento_Id");
    autoria.Usuario_Id = GetSession().GetAsInteger("Usuario_Id");
    // Has a value only for receipt; in a dispatch nothing on the screen fills this field.
    autoria.DataRecebimento = cdsParametros->FieldByName("DataRecebimento").AsDateTime();
    int gravadas = 0;
    {
        // The block closes the wait window before the success message appears, and also if the
        // writing raises.
        TKyWaitDlg espera;
        if (FOperacao == TOperacaoEncomenda::Saida)
            espera.Show(QStringLiteral("Aguarde liberando encomenda."));
        else
            espera.Show(QStringLiteral("Aguarde..."), QStringLiteral("Gravando recebimento de encomenda."));
        // The time recorded is that of the session's agency, taken after the questions, so time
        // spent answering them does not count.
        autoria.Momento = AgoraNoSeccionamento(DM->Connection, autoria.Seccionamento_Id);
        gravadas = GravarMovimentoEncomendas(DM->Connection, FOperacao, ids, autoria);
    }
    InfoMsg(MensagemSucessoEncomendas(FOperacao, gravadas));
    // Back to the parameters, so that returning to the list loads it anew instead of showing the
    // parcels just handled.
    Assistente->setActivePage(pagMestre);
}

void TFEncomendaMovimento::entregar(const QList<int>& Encomendas)
{
    using namespace encomendaMovimentoTela;
    // What the receipt needs from outside is read first, then the printer is chosen: nothing is
    // written until the delivery can be printed.
    TDadosReciboEncomenda dados;
    dados.NomeEmpresa = GetParametro().AsString(QStringLiteral("NomeEmpresaSistema"));
    dados.Usuario_Nome = GetSession().GetAsString(QStringLiteral("Usuario_Nome"));
    // A cancelled choice raises here, before anything has been written.
    const QString impressora = escolherImpressora(this);
    TAutoriaMovimento autoria;
    autoria.Seccionamento_Id = GetSession().GetAsInteger("Seccionamento_Id");
    autoria.Usuario_Id = GetSession().GetAsInteger("Usuario_Id");
    int entregues = 0;
    {
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Aguarde..."), QStringLiteral("Gravando dados da encomenda."));
        autoria.Momento = AgoraNoSeccionamento(DM->Connection, autoria.Seccionamento_Id);
        // The receipt's date is derived from the moment that is recorded, so the two cannot fall
        // on different days around midnight.
        dados.Hoje = autoria.Momento.toQDateTime().date();
        // GravarEntregaEncomendas calls back with the ids whose receipts are to be printed, and
        // those are used instead of the ticked list. A failed print raises out of the callback, so
        // the failure reaches the writing routine instead of being passed over.
        entregues = GravarEntregaEncomendas(DM->Connection, Encomendas, autoria, [&](const QList<int>& ids) {
            TextJob job;
            MontarRecibosEncomenda(job, LerRecibosEncomenda(DM->Connection, ids), dados);
            QString erro;
            if (!TextJobPrint(job, impressora, impressoraTexto(impressora), erro))
                RaiseError(erro);
        });
    }
    InfoMsg(MensagemSucessoEncomendas(TOperacaoEncomenda::Entrega, entregues));
}

void TFEncomendaMovimento::MontarLista(TextJob& Job)
{
    // The date printed on the list is the agency's, not the workstation's.
    const TDateTime hoje = AgoraNoSeccionamento(DM->Connection, GetSession().GetAsInteger("Seccionamento_Id"));
    MontarListaEncomendas(Job, *cdsEncomendas, FOperacao, hoje.toQDateTime().date());
}

void TFEncomendaMovimento::ImprimirLista()
{
    using namespace encomendaMovimentoTela;
    if (FOperacao == TOperacaoEncomenda::Entrega)
        return;
    // Held by a pointer because only receipt shows it. It closes when the method ends, whether by
    // a No, a cancelled printer choice or the normal end.
    std::unique_ptr<TKyWaitDlg> espera;
    if (FOperacao == TOperacaoEncomenda::Entrada) {
        espera = std::make_unique<TKyWaitDlg>();
        espera->Show(QStringLiteral("Configurando impressão..."));
    }
    if (!perguntar(QStringLiteral("Deseja imprimir lista de encomendas do carro?")))
        return;
    // The returned name is not needed here; the call is made for the choice itself and for the
    // raise on cancel.
    escolherImpressora(this);
    // Settles the tick being edited, so that the printed list reflects it.
    cdsEncomendas->CheckBrowseMode();
    TextJob job;
    MontarLista(job);
    TextPreviewOptions opcoes;
    opcoes.caption = QStringLiteral("Relatório de Encomendas express");
    opcoes.setupCaption = SConfigurar;
    // The function itself is handed over, not its result, so that the preview can ask about
    // whichever printer it ends up using.
    opcoes.rawPrinter = impressoraTexto;
    ShowTextJobPreview(job, opcoes, this);
}

TFEncomendaSaida::TFEncomendaSaida(QWidget* AOwner)
    : TFEncomendaMovimento(TOperacaoEncomenda::Saida, "pagLista", AOwner)
{
    setObjectName(QStringLiteral("FEncomendaSaida"));
    setWindowTitle(QStringLiteral("Encomenda express: Despachar"));
    // Assigning replaces the handler set by the base constructor, so a click goes to this form's
    // own method and not straight to Finalizar. The same applies to the Start button below.
    pagLista->onFinishButtonClick = [this](bool& stop) {
        stop = true;
        pagListaFinishButtonClick();
    };
    pagLista->onStartButtonClick = [this](bool& stop) {
        stop = true;
        pagListaStartButtonClick();
    };
}

TFEncomendaEntrada::TFEncomendaEntrada(QWidget* AOwner)
    : TFEncomendaMovimento(TOperacaoEncomenda::Entrada, "pagEncomendas", AOwner)
{
    setObjectName(QStringLiteral("FEncomendaEntrada"));
    setWindowTitle(QStringLiteral("Encomendas express: Receber"));
    // Here too the base's handlers give way to this form's own, for receiving and for printing.
    pagLista->onFinishButtonClick = [this](bool& stop) {
        stop = true;
        pagEncomendasFinishButtonClick();
    };
    pagLista->onStartButtonClick = [this](bool& stop) {
        stop = true;
        pagEncomendasStartButtonClick();
    };
}

TFEncomendaEntrega::TFEncomendaEntrega(QWidget* AOwner)
    : TFEncomendaMovimento(TOperacaoEncomenda::Entrega, "pagEncomendas", AOwner)
{
    setObjectName(QStringLiteral("FEncomendaEntrega"));
    setWindowTitle(QStringLiteral("Encomendas express: Entregar"));
    pagLista->onFinishButtonClick = [this](bool& stop) {
        stop = true;
        pagEncomendasFinishButtonClick();
    };
    // Drops the print handler inherited from the base constructor, in keeping with the Start
    // button this operation does not show.
    pagLista->onStartButtonClick = nullptr;
}

TFEncomendaSaida* ExibirEncomendaSaida()
{
    return ShowForm<TFEncomendaSaida>(nullptr);
}

TFEncomendaEntrada* ExibirEncomendaEntrada()
{
    return ShowForm<TFEncomendaEntrada>(nullptr);
}

TFEncomendaEntrega* ExibirEncomendaEntrega()
{
    return ShowForm<TFEncomendaEntrega>(nullptr);
}

void RegistrarMovimentoEncomendas()
{
    // Each opener is registered under the name of the function it calls, and the lambda discards
    // the returned form pointer. The tracking screen and the report are registered here too,
    // although they do not derive from the wizard above.
    RegistrarAbridor(QStringLiteral("ExibirEncomendaSaida"), [] { ExibirEncomendaSaida(); });
    RegistrarAbridor(QStringLiteral("ExibirEncomendaEntrada"), [] { ExibirEncomendaEntrada(); });
    RegistrarAbridor(QStringLiteral("ExibirEncomendaEntrega"), [] { ExibirEncomendaEntrega(); });
    RegistrarAbridor(QStringLiteral("ExibirRastrearEncomenda"), [] { ExibirRastrearEncomenda(); });
    RegistrarAbridor(QStringLiteral("ExibirRelEncomendasExpress"), [] { ExibirRelEncomendasExpress(); });
}
