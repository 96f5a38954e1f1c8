/*
 * Implements the ticket-sales statement in two versions that share one form class and differ by
 * FVersao, split by sale date. Entering the statement page checks the parameters, turns the page
 * into a TParametrosDemoVenda, runs the query, classifies each ticket and writes the totals to
 * cdsDemo. Only then are the codes and dates kept for the printed header. The listing and the
 * payment summary start from the selected row but read the parameters from the page again. The
 * agent list, used as a filter in version 2, is filled by search or by typing a code.
 */
#include "uDemoVendaPas2.h"

#include "DataModule.h"
#include "Exception.h"
#include "KitDemonstrativo.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyExtCtrls.h"
#include "KyJvWizard.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyRadioDlg.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "ParametrosGestao.h"
#include "uAbridores.h"
#include "uBusca.h"
#include "uDemoVendaPasDetalhes.h"
#include "uDemonstrativosVenda.h"
#include "KyZQuery.h"
#include "uKitDemonstrativo.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uPaginaAgencias.h"
#include "uParametro.h"

#include <QAction>

#include <optional>
#include <QStyle>

using namespace parametrosGestao;

namespace {

using V = TVersaoDemoVenda;

const QString STitulo = QStringLiteral("DEMONSTRATIVO DE VENDA DE PASSAGEM");

// The first day of version 2 and the first day closed to version 1, so no date belongs to both:
// 07/09/2021 is accepted only by version 1 and 08/09/2021 only by version 2.
TDateTime limiteVersao()
{
    return TDateTime::fromDate(2021, 9, 8);
}

} // namespace

// Adds this statement's own rows to the parameters page and gives handlers to the buttons the base
// constructor created. The version is fixed here and decides which widgets exist, so code shared
// by both must not assume the version 2 ones.
TFDemoVendaPasComum::TFDemoVendaPasComum(TVersaoDemoVenda Versao, QWidget* AOwner)
    : TFBaseDemoVendaPas(AOwner), FVersao(Versao)
{
    const bool v2 = Versao == V::V2;
    const auto marca = [](const char* nome, const char* rotulo, TKyCheckBox** into, bool marcado, bool beside = false) {
        return TKyLayoutRow{
            .Kind = ckCheckBox, .Name = nome, .Caption = rotulo, .Beside = beside, .Default = marcado, .Into = into};
    };
    // Stays empty in version 1, so the joined layout below serves both versions and simply gains
    // the carrier's rows in version 2.
    std::vector<TKyLayoutRow> linhas;
    if (v2)
        linhas = LinhasCodigoNome({.Kind = ckComboEdit,
                                   .Name = "edtEmpresaTransportadora_codigo",
                                   .Caption = "Empresa Transportadora",
                                   .Width = 8,
                                   .StrZero = 5,
                                   .Into = &edtEmpresaTransportadora_codigo},
                                  "edtEmpresaTransportadora_Nome", &edtEmpresaTransportadora_Nome);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Rows = JuntarLinhas({
        linhas,
        LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtTipoBilhete_Codigo", .Caption = "Tipo de bilhete",
                          .Width = 8, .CharCase = ecUpperCase, .StrZero = 2, .Into = &edtTipoBilhete_Codigo},
                         "edtTipoBilhete_Descricao", &edtTipoBilhete_Descricao),
        {{.Kind = ckRadioGroup, .Name = "rgbTipoFiltro", .Caption = "Totalizar", .Stretch = 0,
          .Items = {"Totalizar por agência", "Totalizar por dia"}, .Default = 0, .Columns = 2,
          .OnChange = [this](QObject*) { rgbTipoFiltroClick(); }, .Into = &rgbTipoFiltro}},
        {{.Kind = ckGroup, .Name = "grpValores", .Caption = "  Valores  ", .Stretch = 0, .Rows = {
            marca("chkConsiderarTaxaEmbarque", "Acrescentar taxa de embarque", &chkConsiderarTaxaEmbarque, true),
            marca("chkConsiderarPedagio", "Acrescentar pedágio", &chkConsiderarPedagio, true),
            marca("chkConsiderarDevolucoes", "Acrescentar devoluções", &chkConsiderarDevolucoes, true),
            marca("chkConsiderarDescontos", "Subtrair valores de descontos", &chkConsiderarDescontos, true),
            marca("chkConsiderarTaxaServico", v2 ? "Acrescentar taxa de serviço" : "Acrescentar Taxa serviço",
                  &chkConsiderarTaxaServico, true)}},
         {.Kind = ckGroup, .Name = "grpTotalizar", .Caption = "  Totalizar  ", .Beside = true, .Rows = {
            marca("chkTotalizarRequisitada", "Totalizar as passagens requisitadas", &chkTotalizarRequisitada, false),
            marca("chkTotalizarCobrador", "Totalizar as passagens de cobrador", &chkTotalizarCobrador, false),
            marca("chkTotalizarECF", "Totalizar as passagens de ecf", &chkTotalizarECF, false),
            marca("chkTotalizarALPs", "Totalizar as passagens de alp, internet e televenda", &chkTotalizarALPs, false),
            marca("chkTotalizarOutros", "Totalizar as passagens canceladas e substituidas", &chkTotalizarOutros, true),
            marca("chkTotalizarDevolvidas", "Totalizar as passagens devolvidas", &chkTotalizarDevolvidas, false),
            marca("chkTotalizarInternacional", "Totalizar as passagens internacionais (Venezuela)",
                  &chkTotalizarInternacional, false),
            marca("chkTotalizarPorAgencia",
                  "Totalizar o resultado geral por agência (incluindo agências sem vendas)", &chkTotalizarPorAgencia,
                  false)}}},
    })});
    // clang-format on
    if (!v2)
        chkTotalizarDevolvidas->hide();
    // Version 2 asks for two companies, so the one from the base page gets a more exact label to
    // tell it from the carrier.
    if (v2) {
        edtEmpresa_Codigo->setLabelCaption(QStringLiteral("Empresa Agenciadora"));
        LigarCodigo(edtEmpresaTransportadora_codigo, {edtEmpresaTransportadora_Nome}, ligacaoCodigo::Empresa());
    }
    // The ticket type's description in capitals.
    LigarCodigo(edtTipoBilhete_Codigo, {edtTipoBilhete_Descricao},
                {.Procurar = [](const Variant& Codigo) -> std::optional<QStringList> {
                     // The description is put in capitals here and in the search below, so the
                     // edit shows the same text whichever way the code was chosen.
                     const Variant d =
                         KyScalar(DM->ConnectionLeitura,
                                  QStringLiteral("SELECT Descricao FROM TipoBilhete WHERE Codigo = :Codigo"),
                                  {{"Codigo", Codigo}});
                     // A null result counts as not found and leads to the message below, so a type
                     // whose Descricao is null is refused too.
                     if (d.isNullOrUnassigned())
                         return std::nullopt;
                     return QStringList{d.toString().toUpper()};
                 },
                 .Buscar = []() -> std::optional<TKyEscolhaCodigo> {
                     // Leaving the search without a choice returns nothing, as opposed to an empty
                     // code and description.
                     TTipoBilhete t;
                     if (!GetBusca().TipoBilhete(t))
                         return std::nullopt;
                     return TKyEscolhaCodigo{t.Codigo, {t.Descricao.toUpper()}};
                 },
                 .Mensagem = "Tipo de bilhete não cadastrado ou indisponivel: %s"});

    // The base made these buttons without handlers. The grid's edit button shares the handler of
    // the new-agent button, so both open the same search.
    navAgenteEmitenteNovo->OnClick = [this](QObject*) { navAgenteEmitenteNovoClick(); };
    navAgenteEmitenteLimpar->OnClick = [this](QObject*) { navAgenteEmitenteLimparClick(); };
    grdAgenteEmitente->OnEditButtonClick = [this](TDBGrid&) { navAgenteEmitenteNovoClick(); };
    navDemoImprimir->OnClick = [this](QObject*) { navDemoImprimirClick(); };
    // Both versions list and sum the same way; only the buttons' names differ.
    TKywwNavButton* listagem = BotaoNavegador(navItem, {.Name = v2 ? "navListagemPorPassagem" : "navItemButton",
                                                        .Caption = "Listagem por passagem",
                                                        .Icon = QStyle::SP_FileDialogListView,
                                                        .Hint = "Listagem por passagem",
                                                        .OnClick = [this] { navListagemPorPassagemClick(); }});
    // Each version knows its two buttons by its own member names. The conditional assignments
    // below set only that version's pair, so the other pair must not be used.
    TKywwNavButton* resumo = BotaoNavegador(navItem, {.Name = v2 ? "navResumoPorFormaDePagamento" : "navResumo",
                                                      .Caption = "Resumo por forma de pagamento",
                                                      .Icon = QStyle::SP_FileDialogInfoView,
                                                      .Hint = "Resumo por forma de pagamento",
                                                      .OnClick = [this] { navResumoPorFormaDePagamentoClick(); }});
    (v2 ? navListagemPorPassagem : navItemButton) = listagem;
    (v2 ? navResumoPorFormaDePagamento : navResumo) = resumo;
    // The statement's rows: TOTAL white on black, the detail rows on light green, an agency
    // without sales in red.
    grdItem->OnGetColor = [this](TKyDBGrid& g, const Field&, QColor& fundo, QColor& fonte) {
        // A negative row means there is no record to colour, and the default colours stay.
        const int r = g.DrawnRow();
        if (r < 0)
            return;
        // Values are read for the drawn row through ViewValue. FieldByName alone would give the
        // current record, and every line would take the colour of the selected one.
        const TCorLinhaDemoVenda cor =
            CorLinhaDemoVenda(FVersao, cdsDemo->ViewValue(r, cdsDemo->FieldByName("Tipo")).toString(),
                              cdsDemo->ViewValue(r, cdsDemo->FieldByName("Agencia_Id")).toInt(),
                              cdsDemo->ViewValue(r, cdsDemo->FieldByName("TotValor")).toCurrency());
        // Total wins over green for the background. Red is applied last and changes only the text,
        // so a green row marked red keeps its light green background.
        if (cor.Total) {
            fundo = Qt::black;
            fonte = Qt::white;
        } else if (cor.Verde) {
            fundo = QColor(192, 220, 192);
            fonte = Qt::black;
        }
        if (cor.Vermelho)
            fonte = Qt::red;
    };
    // The two texts differ in one item: version 2 also lists payment by link among the amounts
    // that are already part of the total.
    pagDemo->setSubtitle(
        v2 ? QStringLiteral("Total geral das vendas com base no período e filtro(s) escolhido(s). \n"
                            "** Os totais das vendas Parceiros, Taxa de intermediação e Pagamento por Link são "
                            "somente detalhamentos. \n"
                            "** Esses valores já estão inclusos no Total e não devem ser acrescidos novamente para "
                            "efeito de contabilidade.")
           : QStringLiteral("Total geral das vendas com base no período e filtro(s) escolhido(s). \n"
                            "** Os totais das vendas Parceiros e Taxa de intermediação são somente detalhamentos. \n"
                            "** Esses valores já estão inclusos no Total e não devem ser acrescidos novamente para "
                            "efeito de contabilidade."));
    // Undoes the longer title that version 1 sets when the statement is built, so going back to
    // the parameters restores the short one.
    pagMestre->onEnterPage = [this](WizardPage*) { pagDemo->setTitle(QStringLiteral("Demonstrativo")); };
    // The Finish button, captioned as print by the base, prints here. Setting parar stops the
    // wizard's own finish, so the statement stays open after the preview.
    pagDemo->onFinishButtonClick = [this](bool& parar) {
        parar = true;
        navDemoImprimirClick();
    };
}

TFDemoVendaPasComum::~TFDemoVendaPasComum() = default;

// A right is held when its action in DM is both enabled and visible. A name with no action there
// counts as a right not held.
bool TFDemoVendaPasComum::direito(const char* Acao) const
{
    QAction* a = DM->ActionList.Action(QString::fromLatin1(Acao));
    return a && a->isEnabled() && a->isVisible();
}

// The base call comes first because it sets ExigirUF to true and, through CriarCamposDemo, defines
// the fields; changing the flag before it would be lost.
void TFDemoVendaPasComum::FormCreate()
{
    TFBaseDemoVendaPas::FormCreate();
    const TKySession& s = GetSession();
    // Code and name both come from the session, so the pair is marked as validated instead of
    // being looked up again. This is also the agency that a user without the section right keeps,
    // since the edit is disabled for him below.
    edtAgencia_Codigo->setText(s.GetAsString(QStringLiteral("Seccionamento_Codigo")));
    edtAgencia_Nome->setText(s.GetAsString(QStringLiteral("Seccionamento_Nome")));
    edtAgencia_Codigo->setValidated(true);
    ExigirUF = false;
    FAgencias->HabilitarBotoes();
    // Without the right to see every section the user works on his own agency or on the list.
    edtAgencia_Codigo->setEnabled(direito("actDemoVendaPas_SeccVinculo"));
    // Parametros reads the agents only in version 2, so version 1 does not offer their page.
    if (FVersao == V::V1)
        pagGrupoAgente->setEnabled(false);
    // No click has happened yet, so the handler is called once to bring the per-agency box in line
    // with the initial choice.
    rgbTipoFiltroClick();
}

// Runs inside the base FormCreate, after the constructors, so FVersao and the data sets are ready.
// FMostrarValores is kept because Imprimir passes it on, which makes the paper follow the same
// right as the grid.
void TFDemoVendaPasComum::CriarCamposDemo()
{
    FMostrarValores = direito("actDemoVendaPas_MostrarValores");
    CriarCamposDemoVenda(*cdsDemo, FVersao,
                         {.MostrarValores = FMostrarValores,
                          .Intermediacao = direito("actDemoVendaPas_MostrarValoresIntermediacao"),
                          .TaxaServico = direito("actDemoVendaPas_MostrarValoresTaxaServico"),
                          .Acrescimos = direito("actDemoVendaPas_MostrarValoresAcrescimos")});
    // The sizes 6 and 70 are the lengths to which the code that fills these fields cuts its text;
    // change them together. The name is read-only because it always comes from the agent found.
    cdsAgenteEmitente->Criar({{"Id", ftInteger, 0, "Id", 0, coOculto},
                              {"CodigoZVD", ftString, 6, "Código de venda", 14},
                              {"Nome", ftString, 70, "Nome", 65, coSomenteLeitura}});
    // Being required, the code keeps a row without an agent from being posted.
    cdsAgenteEmitente->FieldByName("CodigoZVD").setRequired(true);
    cdsAgenteEmitente->setIndexFieldNames(QStringLiteral("Id"));
    // Typed text goes to CodigoZVDSetText, which looks up the agent and fills all three fields
    // instead of storing the code alone.
    cdsAgenteEmitente->FieldByName("CodigoZVD").OnSetText = [this](Field&, const QString& t) { CodigoZVDSetText(t); };
    grdAgenteEmitente->SetButtonStyle(QStringLiteral("CodigoZVD"), cbsEllipsis);
}

// The general result per agency only makes sense when totalling by agency, the first item. The
// mark is cleared on every change, so going to the daily total and back leaves the box enabled but
// unticked.
void TFDemoVendaPasComum::rgbTipoFiltroClick()
{
    chkTotalizarPorAgencia->setChecked(false);
    chkTotalizarPorAgencia->setEnabled(rgbTipoFiltro->ItemIndex() == 0);
}

// The general checks run first, so both dates are known to be filled in before they are compared
// with the version limit. The company is not among the checks.
void TFDemoVendaPasComum::VerificarParametros()
{
    const bool v2 = FVersao == V::V2;
    VerificarPaginaParametros({.Agencia = {edtAgencia_Codigo, edtAgencia_Nome},
                               .UF = {edtUF_Sigla, edtUF_Nome},
                               .DataInicial = edtDataInicial,
                               .DataFinal = edtDataFinal});
    const TDateTime inicial = Data(edtDataInicial), final = Data(edtDataFinal);
    if (v2) {
        // Version 2 accepts from the limit day on: 08/09/2021 passes and 07/09/2021 is refused.
        if (inicial < limiteVersao())
            RaiseControlError(edtDataInicial->Editor(),
                              QStringLiteral("Data inicial não pode ser menor que 08/09/2021."));
        if (final < limiteVersao())
            RaiseControlError(edtDataFinal->Editor(), QStringLiteral("Data final não pode ser menor que 08/09/2021."));
    } else {
        // The limit day itself is refused, hence >=. This matches the message, which names the day
        // before as the last one accepted.
        if (inicial >= limiteVersao())
            RaiseControlError(edtDataInicial->Editor(),
                              QStringLiteral("Data inicial não pode ser maior que 07/09/2021."));
        if (final >= limiteVersao())
            RaiseControlError(edtDataFinal->Editor(), QStringLiteral("Data final não pode ser maior que 07/09/2021."));
    }
}

// Calls TFBaseAssMap directly and passes over the parent's version, whose ValidarParametros would
// demand a company. VerificarParametros takes its place.
void TFDemoVendaPasComum::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* de = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (de == pagMestre && ToPage != pagMestre)
        VerificarParametros();
    // What follows builds the statement, and it happens again on every move to pagDemo, so changed
    // parameters or lists always take effect.
    if (ToPage != pagDemo)
        return;
    // Ends a pending edit first, so that an agency still being typed in the grid counts in the
    // emptiness test.
    cdsAgenciaEmitente->CheckBrowseMode();
    // With no agency in the list, the agency edit is the only agency filter. It is checked again
    // here because the user may be arriving from a page other than the parameters.
    if (cdsAgenciaEmitente->IsEmpty())
        VerificarPaginaParametros({.Agencia = {edtAgencia_Codigo, edtAgencia_Nome}});
    if (FVersao == V::V1)
        pagDemo->setTitle(QStringLiteral("Demonstrativo de vendas de passagens"));
    CalcularDemonstrativo();
    // Stored only after the build has succeeded. The printed header takes its codes and dates from
    // here, so later typing on the parameters page does not alter them for the rows already shown.
    FEmpresa_Codigo = edtEmpresa_Codigo->Text().trimmed();
    FAgencia_Codigo = edtAgencia_Codigo->Text().trimmed();
    FUF_Sigla = edtUF_Sigla->Text().trimmed();
    FDataInicial = Data(edtDataInicial);
    FDataFinal = Data(edtDataFinal);
}

// Takes a snapshot of the page at the moment of the call. The build, the listing and the summary
// each take their own, so the last two follow the page as it stands when their button is clicked.
// Though const, it ends a pending edit in the agent list and moves its cursor.
TParametrosDemoVenda TFDemoVendaPasComum::Parametros() const
{
    TParametrosDemoVenda p;
    p.Versao = FVersao;
    p.Empresa_Codigo = edtEmpresa_Codigo->Text().trimmed();
    // This edit is created only in version 2; in version 1 the carrier code stays at its default.
    if (edtEmpresaTransportadora_codigo)
        p.EmpresaTransportadora_Codigo = edtEmpresaTransportadora_codigo->Text().trimmed();
    p.Agencia_Codigo = edtAgencia_Codigo->Text().trimmed();
    p.Agencias = FAgencias->Ids();
    p.UF_Sigla = edtUF_Sigla->Text().trimmed();
    p.TipoBilhete_Codigo = edtTipoBilhete_Codigo->Text().trimmed();
    // The pending row is settled before the loop so that its code is included. Agents are passed
    // by CodigoZVD, not by Id, and an empty list adds no codes.
    if (FVersao == V::V2) {
        cdsAgenteEmitente->CheckBrowseMode();
        for (cdsAgenteEmitente->First(); !cdsAgenteEmitente->Eof(); cdsAgenteEmitente->Next())
            p.Agentes << cdsAgenteEmitente->FieldByName("CodigoZVD").AsString();
    }
    p.DataInicial = Data(edtDataInicial);
    p.DataFinal = Data(edtDataFinal);
    // Index 1 is the second item of the group, the total by day; anything else, including no
    // selection, means by agency.
    p.PorDia = rgbTipoFiltro->ItemIndex() == 1;
    p.ConsiderarTaxaEmbarque = chkConsiderarTaxaEmbarque->isChecked();
    p.ConsiderarPedagio = chkConsiderarPedagio->isChecked();
    p.ConsiderarDevolucoes = chkConsiderarDevolucoes->isChecked();
    p.ConsiderarDescontos = chkConsiderarDescontos->isChecked();
    p.ConsiderarTaxaServico = chkConsiderarTaxaServico->isChecked();
    p.TotalizarRequisitada = chkTotalizarRequisitada->isChecked();
    p.TotalizarCobrador = chkTotalizarCobrador->isChecked();
    p.TotalizarECF = chkTotalizarECF->isChecked();
    p.TotalizarALPs = chkTotalizarALPs->isChecked();
    p.TotalizarOutros = chkTotalizarOutros->isChecked();
    // The box is hidden in version 1, so its state is ignored there whatever it holds.
    p.TotalizarDevolvidas = FVersao == V::V2 && chkTotalizarDevolvidas->isChecked();
    p.TotalizarInternacional = chkTotalizarInternacional->isChecked();
    p.TotalizarPorAgencia = chkTotalizarPorAgencia->isChecked();
    p.MostrarIntermediacao = direito("actDemoVendaPas_MostrarValoresIntermediacao");
    if (p.TotalizarInternacional) {
        // Read only when asked for: an operator without international lines need not set them.
        TParametro parametro(&DM->Connection);
        p.CodigoPaisVenezuela = parametro.AsInteger(QStringLiteral("CodigoPaisVenezuela"));
        p.CodigoPaisBrasil = parametro.AsInteger(QStringLiteral("CodigoPaisBrasil"));
    }
    return p;
}

// Rebuilds cdsDemo from scratch: reads the tickets one by one, lets TDemoVendaPas sort them into
// its totals and writes the result in one go at the end.
void TFDemoVendaPasComum::CalcularDemonstrativo()
{
    const TParametrosDemoVenda p = Parametros();
    std::vector<TAgenciaDemo> agencias;
    // The agency list is collected only in ModoA; otherwise Gravar receives an empty one. The
    // order is that of the data set.
    if (p.ModoA())
        for (cdsAgenciaEmitente->First(); !cdsAgenciaEmitente->Eof(); cdsAgenciaEmitente->Next())
            agencias.push_back({cdsAgenciaEmitente->FieldByName("Id").AsInteger(),
                                cdsAgenciaEmitente->FieldByName("Codigo").AsString(),
                                cdsAgenciaEmitente->FieldByName("Nome").AsString()});
    // A guard object, in force until the method ends even if the query throws. It keeps the grid
    // detached from dtsDemo while the rows are removed and written.
    const TDBGridsOff desligada({{grdItem, dtsDemo}});
    cdsDemo->EmptyDataSet();
    {
        TDemoVendaPas demo(p);
        const TConsultaDemoVenda c = ConsultaDemoVendaPas(p);
        // The reader needs the query's data set, which exists only inside the callback. It is
        // therefore built on the first row and reused for the rest; with no rows it is never
        // built.
        std::optional<TLeitorPassagem> leitor;
        CarregarDemonstrativo(DM->ConnectionLeitura, c.Sql, c.Binds, {}, [&](const DataSet& q) {
            if (!leitor)
                leitor.emplace(q);
            demo.Classificar((*leitor)());
        });
        // Written once after the last ticket, because the totals are not complete before that. It
        // also runs when the query brought no rows.
        demo.Gravar(*cdsDemo, agencias);
    }
}

// Prints the rows already in cdsDemo without running the query again. RD is opened, filled and
// finished here, which leaves it ready for VisualizarImpressao.
void TFDemoVendaPasComum::Imprimir()
{
    AbrirImpressaoDemoVenda(RD, QStringLiteral("Visualização do relatório"));
    try {
        ImprimirDemonstrativoVenda(RD, STitulo,
                                   {.Empresa_Codigo = FEmpresa_Codigo,
                                    .Empresa_Nome = edtEmpresa_Nome->Text(),
                                    .Agencia_Codigo = FAgencia_Codigo,
                                    .Agencia_Nome = edtAgencia_Nome->Text(),
                                    .UF_Sigla = FUF_Sigla,
                                    .UF_Nome = edtUF_Nome->Text(),
                                    .DataInicial = FDataInicial,
                                    .DataFinal = FDataFinal},
                                   *cdsDemo, FMostrarValores);
    } catch (...) {
        // Closes the half-made job before passing the same exception on, so RD is not left open
        // for the next print.
        RD.abort();
        throw;
    }
    RD.finish();
}

// Used by the navigator button and by the wizard's Finish. If printing throws, the preview is not
// opened.
void TFDemoVendaPasComum::navDemoImprimirClick()
{
    Imprimir();
    VisualizarImpressao();
}

// Has three outcomes: false when there is no row to work from, an EAbort when the user declines,
// and true with Linha and SoAgencia filled in. Callers may use the two outputs only after true.
bool TFDemoVendaPasComum::linhaAtual(const TParametrosDemoVenda& P, TLinhaSelecionada& Linha, bool& SoAgencia)
{
    if (!cdsDemo->Active() || cdsDemo->IsEmpty())
        return false;
    Linha = {cdsDemo->FieldByName("Tipo").AsString(), cdsDemo->FieldByName("Quebra").AsInteger()};
    SoAgencia = false;
    // PerguntarAgencia decides whether the row calls for the question. Declining cancels the whole
    // action and does not fall back to listing every agency, so SoAgencia is true only after a
    // yes.
    if (PerguntarAgencia(P, Linha)) {
        if (!ConfirmMsg(QStringLiteral("%1\rDeseja listar apenas as passagens desta agência?").arg(Linha.Tipo)))
            throw EAbort();
        SoAgencia = true;
    }
    return true;
}

// Parameters come first because linhaAtual needs them to decide on the question. The query then
// combines them with the selected row, so the listing covers that row and not the whole statement.
void TFDemoVendaPasComum::navListagemPorPassagemClick()
{
    const TParametrosDemoVenda p = Parametros();
    TLinhaSelecionada linha;
    bool soAgencia = false;
    if (!linhaAtual(p, linha, soAgencia))
        return;
    const bool v2 = FVersao == V::V2;
    const TConsultaDemoVenda c = ConsultaListagemDemoVenda(p, linha, soAgencia);
    // Version 1 shows the server's message as it is, and no totals.
    auto listagem = AbrirDemonstrativo(
        DM->Connection, c.Sql, c.Binds,
        {.ExigirRegistros = true, .PrefixoErro = v2 ? QStringLiteral("Problemas ao listar passagens: ") : QString()});
    // The visible columns are set before the window opens and depend on the user's right to see
    // surcharges.
    ExibirCamposListagem(*listagem, direito("actDemoVendaPas_MostrarValoresAcrescimos"), FVersao);
    ExibirDemoVendaPasDetalhes(*listagem, 790, 470, v2, false,
                               QStringLiteral("Detalhes do demonstrativo das vendas de passagens."),
                               QStringLiteral("Demonstrativo"));
}

// Follows the same path as the listing, with the same row and question, but with the summary query
// and columns. Version 1 passes an empty prefix, so the error text stands alone.
void TFDemoVendaPasComum::navResumoPorFormaDePagamentoClick()
{
    const TParametrosDemoVenda p = Parametros();
    TLinhaSelecionada linha;
    bool soAgencia = false;
    if (!linhaAtual(p, linha, soAgencia))
        return;
    const TConsultaDemoVenda c = ConsultaResumoDemoVenda(p, linha, soAgencia);
    auto resumo = AbrirDemonstrativo(
        DM->Connection, c.Sql, c.Binds,
        {.ExigirRegistros = true,
         .PrefixoErro = FVersao == V::V2 ? QStringLiteral("Problemas ao rodar a query: ") : QString()});
    ExibirCamposResumo(*resumo);
    ExibirDemoVendaPasDetalhes(*resumo, 790, 470, false, true, QStringLiteral("Resumo por forma de pagamento."),
                               QStringLiteral("Demonstrativo"));
}

// Asks for the kind of user, then opens the search and adds the agent chosen. Cancelling the first
// dialog aborts the action, while leaving the search without a choice just returns; neither
// touches the list.
void TFDemoVendaPasComum::navAgenteEmitenteNovoClick()
{
    int tipo = 0;
    if (!TKyRadioDlg::ClassExecute(
            QStringLiteral("Escolha um tipo"),
            {QStringLiteral("&Usuário do Tramela"), QStringLiteral("&Usuário do Orvita Parceiro")}, tipo)
        || tipo < 0)
        throw EAbort();
    TFuncionario f;
    // The second option, index 1, switches the search to the other kind of user.
    if (!GetBusca().AgenteDeVendas(f, QString(), tipo == 1))
        return;
    // Settles a row still being edited before a new one is added. The agent found always goes into
    // a new row, even when the search was opened from the button of an existing one.
    cdsAgenteEmitente->CheckBrowseMode();
    cdsAgenteEmitente->Append();
    cdsAgenteEmitente->FieldByName("Id").setAsInteger(f.Id);
    // Cut to the field size: a code ABCDEFGH would be kept as ABCDEF.
    cdsAgenteEmitente->FieldByName("CodigoZVD").setAsString(f.CodigoZVD.left(6));
    cdsAgenteEmitente->FieldByName("Nome").setAsString(f.Nome.left(70));
    cdsAgenteEmitente->Post();
}

void TFDemoVendaPasComum::navAgenteEmitenteLimparClick()
{
    if (!ConfirmMsg(QStringLiteral("Deseja excluir todos registros?")))
        return;
    // Drops the pending edit instead of posting it, since a half-filled row could fail on the
    // required code and block the clearing.
    cdsAgenteEmitente->Cancel();
    cdsAgenteEmitente->EmptyDataSet();
}

// Handles a code typed in the agent grid: finds the agent and fills the row's three fields, so
// that Id and name always belong to the code beside them.
void TFDemoVendaPasComum::CodigoZVDSetText(const QString& Texto)
{
    TKyClientDataSet& l = *cdsAgenteEmitente;
    const QString codigo = Texto.trimmed();
    // Erasing the code clears Id and name as well, so that no agent stays behind without a code.
    if (codigo.isEmpty()) {
        for (const char* c : {"Id", "CodigoZVD", "Nome"})
            l.FieldByName(c).Clear();
        return;
    }
    // The code may be the agent's CodigoZVD or the user's CodigoParceiro. The left joins keep
    // users without a PessoaFuncionario row, who can then still be found by the second. At most
    // one row comes back.
    auto q = KyOpenQuery(DM->ConnectionLeitura,
                         QStringLiteral("SELECT Pessoa.Id, UPPER(Pessoa.Nome) AS Nome FROM Usuarios "
                                        "LEFT JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = "
                                        "Usuarios.Pessoa_Id_Funcionario "
                                        "LEFT JOIN Pessoa ON Pessoa.Id = Usuarios.Pessoa_Id_Funcionario "
                                        "WHERE PessoaFuncionario.CodigoZVD = :Codigo OR Usuarios.CodigoParceiro = "
                                        ":Codigo LIMIT 1"),
                         {{"Codigo", codigo}});
    // Raised before any field is written, so a wrong code leaves the row's earlier values in
    // place.
    if (q->IsEmpty())
        RaiseError(QStringLiteral("Agente de vendas não cadastrado ou indisponível: %1").arg(codigo));
    l.FieldByName("Id").setAsInteger(q->FieldByName("Id").AsInteger());
    // Stores the code as typed, trimmed and cut to six characters, even when the match came
    // through CodigoParceiro.
    l.FieldByName("CodigoZVD").setAsString(codigo.left(6));
    l.FieldByName("Nome").setAsString(q->FieldByName("Nome").AsString().left(70));
}

// Adds nothing to the common form but the version and the object name; differences in behaviour
// belong in TFDemoVendaPasComum, under FVersao.
TFDemoVendaPas2::TFDemoVendaPas2(QWidget* AOwner) : TFDemoVendaPasComum(TVersaoDemoVenda::V2, AOwner)
{
    setObjectName(QStringLiteral("FDemoVendaPas2"));
}

// The version 1 counterpart, for sales up to 07/09/2021.
TFDemoVendaPas::TFDemoVendaPas(QWidget* AOwner) : TFDemoVendaPasComum(TVersaoDemoVenda::V1, AOwner)
{
    setObjectName(QStringLiteral("FDemoVendaPas"));
}

TFDemoVendaPas2* ExibirDemoVendaPas2()
{
    return ShowForm<TFDemoVendaPas2>(nullptr);
}

TFDemoVendaPas* ExibirDemoVendaPas()
{
    return ShowForm<TFDemoVendaPas>(nullptr);
}

// Makes both statements available to be opened by name, along with the details window their
// listings use. The names are the keys for opening them, so a change here must be matched wherever
// they are called.
void RegistrarDemonstrativosVenda()
{
    RegistrarDemoVendaPasDetalhes();
    RegistrarAbridor(QStringLiteral("ExibirDemoVendaPas2"), [] { ExibirDemoVendaPas2(); });
    RegistrarAbridor(QStringLiteral("ExibirDemoVendaPas"), [] { ExibirDemoVendaPas(); });
}
