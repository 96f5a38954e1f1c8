/*
 * Drives a wizard that searches the ticket history of an issuing agency for one month, then shows,
 * prints and details what it found. The constructor builds the parameter page and the result page;
 * entering the result page runs BuscarDados, which validates the fields and opens a query from
 * Parametros(). FQ owns that query while dtsQ only points at it for the grid, so both have to be
 * changed together and in order. Printing and the ticket detail work on FQ and do nothing while it
 * is missing, closed or empty.
 */
#include "uConsHistoricoPassagens.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyExtCtrls.h"
#include "KyFormUtils.h"
#include "KyGridTexts.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KyZQuery.h"
#include "KywwDBNavigator.h"
#include "ParametrosGestao.h"
#include "TextPrint.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uConsDetalhePassagem.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uParametro.h"
#include "uRSImprimirZeos.h"

using namespace parametrosGestao;

TfrmConsHistoricoPassagens::TfrmConsHistoricoPassagens(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("frmConsHistoricoPassagens"));
    setWindowTitle(QStringLiteral("Consultar históricos da passagem"));
    resize(820, 560);
    MontarParametros();
    MontarResultado();
}

// Defined here rather than in the header because FQ's deleter needs the full TKyZReadOnlyQuery
// type, which the header only declares.
TfrmConsHistoricoPassagens::~TfrmConsHistoricoPassagens() = default;

void TfrmConsHistoricoPassagens::MontarParametros()
{
    using K = TKyJvWizardButtonKind;
    std::vector<const char*> opcoes;
    // The page description takes plain char pointers, so the UTF-8 bytes need an owner. Being
    // static and never changed after the first use, this vector keeps those pointers valid beyond
    // this method and for every later instance of the form.
    static const std::vector<QByteArray> textos = [] {
        std::vector<QByteArray> r;
        for (const QString& o : OpcoesHistoricoPassagens())
            r.push_back(o.toUtf8());
        return r;
    }();
    for (const QByteArray& t : textos)
        opcoes.push_back(t.constData());
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Entre com os parâmetros e clique em \"avançar\".",
        .VisibleButtons = {K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
        .Rows = JuntarLinhas({
            {{.Kind = ckGroup, .Name = "grpPeriodo", .Caption = "  Período da busca  ", .Rows = {
                {.Name = "cbxAnoAtual", .Caption = "Ano", .Width = 6, .DataType = dtInteger, .Into = &cbxAnoAtual},
                {.Kind = ckComboBox, .Name = "cbxMesInicial", .Caption = "Mês", .Width = 14, .Beside = true,
                 .Items = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho", "Agosto", "Setembro",
                           "Outubro", "Novembro", "Dezembro"},
                 .Style = csDropDownList, .Into = &cbxMesInicial},
             }},
             {.Kind = ckRadioGroup, .Name = "rdgTipo", .Caption = "  Selecione a opção desejada  ", .Items = opcoes,
              .Default = 1, .Columns = 2, .Into = &rdgTipo}},
            LinhasCodigoNome({.Name = "edtAgenciaEmitente_Codigo", .Caption = "Agência emitente",
                              .CharCase = ecUpperCase, .StrZero = 4, .Into = &edtAgenciaEmitente_Codigo},
                             "edtAgenciaEmitente_Nome", &edtAgenciaEmitente_Nome),
            LinhasCodigoNome({.Name = "edtAgente_Codigo", .Caption = "Agente emitente", .CharCase = ecUpperCase,
                              .Into = &edtAgente_Codigo},
                             "edtAgente_Nome", &edtAgente_Nome),
            LinhasCodigoNome({.Name = "edtTipoBilhete_Codigo", .Caption = "Tipo de bilhete", .Width = 5,
                              .CharCase = ecUpperCase, .StrZero = 2, .Into = &edtTipoBilhete_Codigo},
                             "edtTipoBilhete_Descricao", &edtTipoBilhete_Descricao),
        })});
    // clang-format on
    // The month of the section's own day, not the workstation's clock.
    const TDateTime hoje = DM->Seccionamento_DataHora();
    // A zero date from the section falls back to the workstation's, so the page still opens on a
    // real month and year.
    const TDateTime::Parts dia = (hoje.isZero() ? TDateTime::today() : hoje).decode();
    cbxAnoAtual->setAsInteger(dia.year);
    // Months run from 1 to 12 and items from 0 to 11: March, 3, selects item 2. Parametros() adds
    // the 1 back.
    cbxMesInicial->setItemIndex(dia.month - 1);

    // The issuing agency among the user's sectors, typed or searched alike.
    LigarCodigo(edtAgenciaEmitente_Codigo, {edtAgenciaEmitente_Nome},
                {.Procurar = procuraCodigo::Seccionamento(true),
                 .Buscar = buscaCodigo::SeccionamentoAgencia(true),
                 .Mensagem = "Seccionamento não cadastrado ou indisponivel: %s"});
    LigarCodigo(edtAgente_Codigo, {edtAgente_Nome}, ligacaoCodigo::Funcionario());
    LigarCodigo(edtTipoBilhete_Codigo, {edtTipoBilhete_Descricao}, ligacaoCodigo::TipoBilhete());
}

void TfrmConsHistoricoPassagens::MontarResultado()
{
    using K = TKyJvWizardButtonKind;
    // Created before the page because MontarPagina takes it as the page's source. It has no
    // dataset until the first search.
    dtsQ = new TKyDataSource(nullptr, this);
    dtsQ->setObjectName(QStringLiteral("dtsQ"));
    // The result is a read-only query, so the controls must not try to put it into edit mode.
    dtsQ->setAutoEdit(false);
    // clang-format off
    pagResultado = MontarPagina(this, {.Name = "pagResultado", .Title = "Resultado", .Subtitle = "Resultado da busca.",
        .VisibleButtons = {K::Back, K::Cancel}, .EnabledButtons = {K::Back, K::Cancel}, .Source = dtsQ, .Rows = {
            {.Kind = ckNavigator, .Name = "navResultado", .Buttons = {nbsCustom}, .Into = &navResultado},
            {.Kind = ckGrid, .Name = "grdResultado", .Into = &grdResultado},
        }});
    // clang-format on
    btnImprimir = BotaoNavegador(navResultado, {.Name = "btnImprimir",
                                                .Caption = "Imprimir",
                                                .Icon = QStyle::SP_FileDialogDetailedView,
                                                .OnClick = [this] { btnImprimirClick(); }});
    // The buttons hang on navResultado, which is set through .Into while the page is built, so
    // they can only be added after it.
    btnDetalhes = BotaoNavegador(navResultado, {.Name = "btnDetalhes",
                                                .Caption = "Passagem",
                                                .Icon = QStyle::SP_FileDialogContentsView,
                                                .OnClick = [this] { btnDetalhesClick(); }});
    grdResultado->setReadOnly(true);
    KyCarregarTextosGrade(*grdResultado);
}

// Reads the fields as they stand, without validating them; BuscarDados does that first.
// MontarImpressao calls it again, so the listing receives the values on the page at printing time,
// not a copy kept from the search.
TParametrosHistoricoPassagens TfrmConsHistoricoPassagens::Parametros() const
{
    TParametrosHistoricoPassagens p;
    p.AgenciaEmitente_Codigo = edtAgenciaEmitente_Codigo->Text().trimmed();
    p.AgenciaEmitente_Nome = edtAgenciaEmitente_Nome->Text();
    // The item position becomes the month number: January, item 0, gives 1.
    p.Mes = cbxMesInicial->ItemIndex() + 1;
    // A blank year is passed on as 0.
    p.Ano = cbxAnoAtual->IsNull() ? 0 : cbxAnoAtual->AsInteger();
    // The position in OpcoesHistoricoPassagens(), whose order filled the radio group, so the
    // search has to read it against that same order.
    p.Opcao = rdgTipo->ItemIndex();
    p.Agente_Codigo = edtAgente_Codigo->Text().trimmed();
    p.Agente_Nome = edtAgente_Nome->Text();
    p.TipoBilhete_Codigo = edtTipoBilhete_Codigo->Text().trimmed();
    return p;
}

void TfrmConsHistoricoPassagens::BuscarDados()
{
    // The new query stays in this local until it is open, so an error raised during the search
    // leaves FQ and the grid with the previous result.
    std::unique_ptr<TKyZReadOnlyQuery> resultado;
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) {
        // The fields are validated before Parametros() reads them. The casts bring the combo edits
        // and the plain edit to one pointer type, which the braced list needs.
        for (TKyEdit* e : {static_cast<TKyEdit*>(edtAgenciaEmitente_Codigo), static_cast<TKyEdit*>(edtAgente_Codigo),
                           static_cast<TKyEdit*>(edtTipoBilhete_Codigo), cbxAnoAtual})
            e->Validate();
        // The agency is the one code the search insists on; agent and ticket type may stay blank.
        if (edtAgenciaEmitente_Codigo->Text().trimmed().isEmpty())
            RaiseControlError(edtAgenciaEmitente_Codigo->Editor(),
                              QStringLiteral("Favor informar a agência emitente!"));
        resultado = AbrirHistoricoPassagens(DM->Connection, Parametros());
    });
    // The order matters. The grid is detached while the dataset changes, and dtsQ is pointed at
    // the new query before the move, because the move destroys the old query and leaves resultado
    // null. Moving first would leave dtsQ pointing at a destroyed query.
    grdResultado->setDataSource(nullptr);
    dtsQ->setDataSet(resultado.get());
    FQ = std::move(resultado);
    grdResultado->setDataSource(dtsQ);
    FQ->First();
}

void TfrmConsHistoricoPassagens::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // The page being left is noted before the base class runs. ToPage is a reference the base may
    // change, so it is tested only afterwards, and the search runs for the page really being
    // entered.
    WizardPage* daPagina = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Each entry from another page searches again, so going back, changing a field and advancing
    // replaces the old result.
    if (ToPage == pagResultado && daPagina != pagResultado)
        BuscarDados();
}

void TfrmConsHistoricoPassagens::MontarImpressao(TextJob& Job, const QDateTime& Agora)
{
    // Dereferences FQ, so a search must have succeeded first; Imprimir checks this before calling.
    MontarImpressaoHistoricoPassagens(Job, *FQ, Parametros(),
                                      GetParametro().AsString(QStringLiteral("NomeEmpresaSistema")), Agora);
}

void TfrmConsHistoricoPassagens::Imprimir()
{
    // With nothing to print it returns before the printer setup opens. The pointer is tested
    // first, as the other two tests go through it.
    if (!FQ || !FQ->Active() || FQ->IsEmpty())
        return;
    if (!TextPrinterSetup(QStringLiteral("Configurar impressora"), this))
        RaiseError(QStringLiteral("Impressão cancelada pelo usuário..."));
    // The listing carries the section's date and time, or the workstation's when the section gives
    // zero.
    const TDateTime agora = DM->Seccionamento_DataHora();
    TextJob job;
    MontarImpressao(job, (agora.isZero() ? TDateTime::now() : agora).toQDateTime());
    TextPreviewOptions opcoes;
    opcoes.caption = QStringLiteral("Visualização do relatório");
    opcoes.setupCaption = QStringLiteral("Configurar impressora");
    opcoes.rawPrinter = RsImpressoraTexto;
    ShowTextJobPreview(job, opcoes, this);
}

void TfrmConsHistoricoPassagens::btnImprimirClick()
{
    Imprimir();
}

void TfrmConsHistoricoPassagens::btnDetalhesClick()
{
    // Same guard as in Imprimir: without a current row there is no ticket to open.
    if (!FQ || !FQ->Active() || FQ->IsEmpty())
        return;
    const DataSet& d = *FQ;
    // The grid moves FQ's own cursor through dtsQ, so the current record is the row selected on
    // screen; after a search that is the first one. The four fields together identify the ticket,
    // and their order must match the parameters of AbrirDetalhePassagem.
    AbrirDetalhePassagem(d.FieldByName("CCodigo").AsString(), d.FieldByName("CMod").AsString(),
                         d.FieldByName("CSerie").AsString(), d.FieldByName("CBilhet").AsString());
}

TfrmConsHistoricoPassagens* ExibirFrmConsHistoricoPassagens()
{
    return ShowForm<TfrmConsHistoricoPassagens>(nullptr);
}
