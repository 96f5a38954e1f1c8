/*
 * Builds a wizard that asks for company, agency, state, period and movement type, then shows the
 * movement as result pages up to a cash closing. Queries and sums live in the functions of the
 * demonstrativo namespace; the form supplies parameters, in-memory lists, grids and wait dialogs.
 * Moving forward triggers the loads: AssistenteActivePageChanging validates the first page, then
 * fills the list of the page being entered. Vouchers, refunds and occurrences come from the
 * database, the grouped list and the summary are computed from them, and the closing is computed
 * from the summary plus two queries. FCargas remembers the parameters behind a loaded list, so
 * later pages can tell whether their inputs still match the form.
 */
#include "uDemoMovimentoFinanceiro.h"

#include "DataModule.h"
#include "Exception.h"
#include "FerramentasComum.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyGridComandos.h"
#include "KyGridGrupos.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uDetalhePassagem.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uPaginaAgencias.h"
#include "ResumoMovimento.h"
#include "uMsgDadosDlg.h"

#include <QHeaderView>
#include <QLayout>

using namespace demonstrativo;

namespace demoMovimento {

const char* const SAguarde = "Aguarde enquanto o sistema busca os dados ...";

// A result page: its navigator (with "Detalhes da passagem" when Detalhes names its member), its
// read-only grid with the footer and the commands, grouped on the columns dragged above it.
struct TPaginaResultado {
    const char* Nome;
    const char* Titulo;
    const char* Subtitulo;
    const char* Grade;
    const char* Menu;
};

// Gives a result grid its common look and makes it display only: ExOptions adds the zebra
// colouring with << and takes away inserting and deleting with >>.
void grade(TKyDBGrid* g)
{
    g->setReadOnly(true);
    g->setExOptions(g->ExOptions() << dgZebraColor >> dgAllowInsert >> dgAllowDelete);
    g->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// The footer under the grid: the sums, and the count under its column (none when null).
TKyDBGridFooter* rodape(TKyDBGrid* g, const QStringList& somas, const char* contagem = "Bilhete")
{
    // The grid must already sit in a parent that has a layout, because the footer is appended to
    // that layout and the pointer is not checked. This is why the callers build the page first and
    // ask for the footer afterwards.
    auto* r = new TKyDBGridFooter(g, g->parentWidget());
    g->parentWidget()->layout()->addWidget(r);
    for (const QString& campo : somas)
        r->SetSum(campo, QStringLiteral("#,##0.00"));
    // A null column name leaves the footer without a count. The cash-closing grids use this, since
    // they put a label such as "Total Geral:" under their name column.
    if (contagem)
        r->SetCount(QLatin1String(contagem), QStringLiteral("QTD #,##0"), Qt::AlignLeft);
    return r;
}

} // namespace demoMovimento

namespace dm = demoMovimento;

// The order of the calls matters. The agency page must exist before CriarCampos takes its list,
// and the grids and data sources are created while the list members are not yet set. The click
// handlers and page loads registered on the way capture the form and read those members only when
// they run, so nothing may trigger them before CriarCampos has finished.
TFDemoMovimentoFinanceiro::TFDemoMovimentoFinanceiro(QWidget* AOwner, TDateTime Hoje) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FDemoMovimentoFinanceiro"));
    setWindowTitle(QStringLiteral("Demonstrativo de movimento financeiro"));
    setMinimumSize(765, 550);
    resize(765, 550);
    criarParametros(Hoje);
    FAgencias = new TPaginaAgencias(this);
    pagAgencias = FAgencias->pagAgencias;
    criarResultados();
    CriarCampos();
    // The cash-closing grids stay bound to their lists, which exist only from here on.
    dtsFaturamento->setDataSet(cdsFaturamento);
    dtsFormaPagamento->setDataSet(cdsFormaPagamento);
    dtsComissao->setDataSet(cdsComissao);
}

void TFDemoMovimentoFinanceiro::criarParametros(TDateTime Hoje)
{
    // The time of day is dropped, and both date fields start with the same day, so an untouched
    // form asks for a one-day period.
    const Variant hoje(Hoje.datePart());
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em Avançar para gerar o demonstrativo.",
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtEmpresa_Codigo", .Caption = "Empresa", .Width = 8, .StrZero = 5,
                              .Into = &edtEmpresa_Codigo},
                             "edtEmpresa_Nome", &edtEmpresa_Nome),
            LinhasCodigoNome({.Name = "edtAgencia_Codigo", .Caption = "Agência", .Width = 8, .StrZero = 4,
                              .Into = &edtAgencia_Codigo},
                             "edtAgencia_Nome", &edtAgencia_Nome),
            LinhasCodigoNome({.Name = "edtUF_Sigla", .Caption = "UF", .Width = 8, .CharCase = ecUpperCase, .Into = &edtUF_Sigla},
                             "edtUF_Nome", &edtUF_Nome),
            LinhasPeriodo({.Kind = ckDatePicker, .Name = "edtDataInicial", .Width = 12, .Default = hoje,
                           .Into = &edtDataInicial},
                          {.Kind = ckDatePicker, .Name = "edtDataFinal", .Width = 12, .Default = hoje,
                           .Into = &edtDataFinal}),
            {{.Kind = ckComboBox, .Name = "cbxTipoMovimento", .Caption = "Tipo de movimento", .Width = 14,
              .Items = {"Ambos", "Tramela", "Gateway"}, .Style = csDropDownList, .Default = 0,
              .Into = &cbxTipoMovimento}},
        })});
    // clang-format on
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_Nome}, ligacaoCodigo::Empresa());
    LigarCodigo(edtAgencia_Codigo, {edtAgencia_Nome}, ligacaoCodigo::Seccionamento(true));
    LigarCodigo(edtUF_Sigla, {nullptr, edtUF_Nome}, ligacaoCodigo::UF());
}

void TFDemoMovimentoFinanceiro::criarResultados()
{
    // The voucher and refund sources start without a dataset because their lists are created
    // later, in CriarCampos. They are bound by recarregar, and only when a load has brought rows.
    dtsVoucher = new TKyDataSource(nullptr, this);
    dtsVoucher->setObjectName(QStringLiteral("dtsVoucher"));
    dtsVoucher->setAutoEdit(false);
    dtsReembolso = new TKyDataSource(nullptr, this);
    dtsReembolso->setObjectName(QStringLiteral("dtsReembolso"));
    dtsReembolso->setAutoEdit(false);

    using dm::grade;
    using dm::rodape;
    // Builds one page with a navigator above a grid, both on the same source. The navigator and
    // grid members are passed by address and filled by MontarPagina, so they may be used only
    // after this call returns.
    const auto lista = [this](TKyDataSource* fonte, const char* pagina, const char* titulo, const char* subtitulo,
                              const char* navegador, TKywwDBNavigator** nav, const char* nomeGrade, TKyDBGrid** g) {
        return MontarPagina(this,
                            {.Name = pagina,
                             .Title = titulo,
                             .Subtitle = subtitulo,
                             .Source = fonte,
                             .Rows = {{.Kind = ckNavigator, .Name = navegador, .Buttons = {nbsCustom}, .Into = nav},
                                      {.Kind = ckGrid, .Name = nomeGrade, .Into = g}}});
    };

    pagVoucher = lista(dtsVoucher, "pagVoucher", "Voucher", "Total em vendas de voucher emitidos nas agências.",
                       "navVoucher", &navVoucher, "cxGridVoucher", &cxGridVoucher);
    // The button is added to the navigator that the page has just created, so it must come after
    // the page. The same holds for the footer and the menu below, which need the finished grid.
    navVoucherDetalhes = BotaoNavegador(navVoucher, {.Name = "navVoucherDetalhes",
                                                     .Caption = "Detalhes da passagem",
                                                     .Icon = QStyle::SP_FileDialogContentsView,
                                                     .Hint = "Detalhes",
                                                     .OnClick = [this] { navVoucherDetalhesClick(); }});
    grade(cxGridVoucher);
    cxGridVoucherRodape = rodape(cxGridVoucher, CamposSomadosVoucher());
    popVoucher = KyComandosGrade(*cxGridVoucher, "popVoucher", cxGridVoucherRodape);

    pagReembolso =
        lista(dtsReembolso, "pagReembolso", "Reembolso", "Total em vendas com reembolso emitidos nas agências.",
              "navReembolso", &navReembolso, "cxGridReembolso", &cxGridReembolso);
    navReembolsoDetalhes = BotaoNavegador(navReembolso, {.Name = "navReembolsoDetalhes",
                                                         .Caption = "Detalhes da passagem",
                                                         .Icon = QStyle::SP_FileDialogContentsView,
                                                         .Hint = "Detalhes",
                                                         .OnClick = [this] { navReembolsoDetalhesClick(); }});
    grade(cxGridReembolso);
    cxGridReembolsoRodape = rodape(cxGridReembolso, CamposSomadosReembolso());
    popReembolso = KyComandosGrade(*cxGridReembolso, "popReembolso", cxGridReembolsoRodape);
    // Ticket management opens the row's ticket; without it the buttons stay hidden.
    VincularServico<IDetalhePassagem>(navVoucherDetalhes);
    VincularServico<IDetalhePassagem>(navReembolsoDetalhes);

    // Both grids can be grouped by the user, and a group shows the sum of its ValorPassagem. The
    // grouping is also handed to the grid's own menu, hence the choice of menu by grid.
    for (TKyDBGrid* g : {cxGridVoucher, cxGridReembolso}) {
        TKyAgrupamentoGrade* grupos = KyAgrupamentoGrade(*g);
        grupos->Grupos().SetSoma(QStringLiteral("ValorPassagem"), QStringLiteral("Total pago: #,##0.00"));
        (g == cxGridVoucher ? popVoucher : popReembolso)->SetAgrupamento(grupos);
    }

    criarPaginasResumo();
}

// Creates the lists and gives them their columns once per form. Later loads only empty and refill
// them, so the column definitions survive from one load to the next. The agency list is the
// exception: it belongs to the agency page and is merely referenced here.
void TFDemoMovimentoFinanceiro::CriarCampos()
{
    cdsAgenciaEmitente = FAgencias->cdsAgenciaEmitente;
    // The pointer is taken by reference so the helper sets the form's member itself. The form is
    // passed as the owner of the new list.
    const auto criar = [this](TKyClientDataSet*& l, const char* nome) {
        l = new TKyClientDataSet(this);
        l->setObjectName(QLatin1String(nome));
    };
    criar(cdsVoucher, "cdsVoucher");
    criar(cdsReembolso, "cdsReembolso");
    criar(cdsAgrupado, "cdsAgrupado");
    criar(cdsOcorrencia, "cdsOcorrencia");
    criar(cdsResumo, "cdsResumo");
    criar(cdsFaturamento, "cdsFaturamento");
    criar(cdsFormaPagamento, "cdsFormaPagamento");
    criar(cdsComissao, "cdsComissao");
    CriarCamposVoucher(*cdsVoucher);
    CriarCamposReembolso(*cdsReembolso);
    CriarCamposAgrupado(*cdsAgrupado);
    CriarCamposOcorrencia(*cdsOcorrencia);
    CriarCamposResumo(*cdsResumo);
    CriarCamposFechamento(*cdsFaturamento, "Faturamento");
    CriarCamposFechamento(*cdsFormaPagamento, "Forma de Pagamento");
    CriarCamposFechamento(*cdsComissao, "Comissão");
}

// Reads the controls anew at every call, so two calls give different results if the user has
// edited a field in between. Loads that query the database therefore take one copy and use it
// throughout.
TParametrosDemonstrativo TFDemoMovimentoFinanceiro::Parametros()
{
    TParametrosDemonstrativo p;
    p.Empresa = KyPrepareText(edtEmpresa_Codigo->Text(), true, 5);
    // With nothing selected the index is -1, which becomes 0, the "Ambos" entry. The index is cast
    // straight to the enum, so the order of the combo's items in criarParametros must follow the
    // order of TTipoMovimento.
    p.Tipo = static_cast<TTipoMovimento>(std::max(0, cbxTipoMovimento->ItemIndex()));
    TParametrosMovimento& f = p.Filtro;
    // A typed agency takes precedence: the agencies chosen on the agency page are read only when
    // this code is empty. With 0002 typed and three others selected, the filter names 0002 alone.
    f.Agencia = CodigoSeccionamento(edtAgencia_Codigo->Text());
    if (f.Agencia.isEmpty())
        f.Agencias = FAgencias->Ids();
    f.UF = edtUF_Sigla->Text().trimmed().toUpper();
    // An empty date leaves the filter's own default in place. ValidarParametros refuses empty
    // dates when the first page is left, so the loads started from there have both.
    if (!edtDataInicial->Date().isZero())
        f.DataInicial = edtDataInicial->Date().toQDate();
    if (!edtDataFinal->Date().isZero())
        f.DataFinal = edtDataFinal->Date().toQDate();
    // A restricted user's statement keeps to his sectors when nothing names the agencies.
    if (f.Agencia.isEmpty() && f.Agencias.isEmpty() && DM->RestringirSetor())
        f.FiltroSetor = DM->FiltroSetor(QStringLiteral("<agency column>"));
    return p;
}

// Gives the parameters last recorded for a list, or null when none were. The pointer leads into
// FCargas itself, so compare or copy the value before a new load of the same list overwrites it.
const TParametrosDemonstrativo* TFDemoMovimentoFinanceiro::ParametrosCarga(const TKyClientDataSet* Lista) const
{
    const auto i = FCargas.find(Lista);
    return i == FCargas.end() ? nullptr : &i->second;
}

void TFDemoMovimentoFinanceiro::GuardarParametros(const TKyClientDataSet* Lista, const TParametrosDemonstrativo& P)
{
    FCargas[Lista] = P;
}

// Registers what to run when the page is entered moving forward. A page has one load, and a second
// call for the same page replaces the first.
void TFDemoMovimentoFinanceiro::DefinirCarga(WizardPage* Pagina, std::function<void()> Carga)
{
    FCargasPaginas[Pagina] = std::move(Carga);
}

// Stops the page change by raising an error on the offending field. Dates are checked before the
// agency, the initial one first, so only the first problem is reported.
void TFDemoMovimentoFinanceiro::ValidarParametros()
{
    for (TKywwDBDateTimePicker* d : {edtDataInicial, edtDataFinal})
        if (d->Date().isZero())
            RaiseControlError(d, QStringLiteral("O campo '%1' não pode ficar em branco.").arg(d->LabelCaption()));
    // An agency typed and not found, or outside the user's sectors, names nothing the user may see.
    const QString agencia = CodigoSeccionamento(edtAgencia_Codigo->Text());
    if (!agencia.isEmpty() && DM->Seccionamento_Nome(agencia, DM->RestringirSetor()).isEmpty())
        RaiseControlError(edtAgencia_Codigo, QStringLiteral("Agência não cadastrada ou indisponível: %1").arg(agencia));
}

// Fills the list but does not empty it or touch the grid; call it through recarregar or its two
// conditional forms, which do both. The same copy of the parameters is recorded and queried, so
// the record describes exactly what was asked for.
void TFDemoMovimentoFinanceiro::CarregarVoucher()
{
    const TParametrosDemonstrativo p = Parametros();
    AguardarDemonstrativo({.Texto = QStringLiteral("Aguarde enquanto o sistema busca os dados de voucher vendidos...")},
                          [&](TKyWaitDlg& espera) {
                              GuardarParametros(cdsVoucher, p);
                              demonstrativo::CarregarVoucher(DM->ConnectionLeitura, p, *cdsVoucher,
                                                             [&espera] { espera.Update(true); });
                          });
}

void TFDemoMovimentoFinanceiro::CarregarReembolso()
{
    const TParametrosDemonstrativo p = Parametros();
    AguardarDemonstrativo({.Texto = QStringLiteral("Aguarde enquanto o sistema busca as devoluções de voucher...")},
                          [&](TKyWaitDlg& espera) {
                              GuardarParametros(cdsReembolso, p);
                              // The callback lets the loader keep the wait dialog refreshed while
                              // it works. It refers to a dialog that lives only for this call, so
                              // the loader must not keep it.
                              demonstrativo::CarregarReembolso(DM->ConnectionLeitura, p, *cdsReembolso,
                                                               [&espera] { espera.Update(true); });
                          });
}

// The one path by which a list is refilled. The grid is detached first, so it does not follow the
// list while it is emptied and filled. If the load throws, the grid stays detached and the caller
// gets the exception. A null source is allowed for a list without a grid.
void TFDemoMovimentoFinanceiro::recarregar(TKyClientDataSet* Lista, TKyDataSource* Fonte,
                                           const std::function<void()>& Carga)
{
    if (Fonte)
        Fonte->setDataSet(nullptr);
    Lista->EmptyDataSet();
    Carga();
    // A load without rows leaves the grid unbound; the columns of an earlier load stay.
    if (Fonte && !Lista->IsEmpty())
        Fonte->setDataSet(Lista);
    // Puts the cursor back on the first row, as filling may have left it elsewhere. The details
    // buttons work on the list's current row, so this decides which ticket they open until the
    // user moves.
    Lista->First();
}

// Looks only at whether the list has rows, not at the parameters behind them. Where those matter,
// use carregarSeOutra.
void TFDemoMovimentoFinanceiro::carregarSeVazia(TKyClientDataSet* Lista, TKyDataSource* Fonte,
                                                void (TFDemoMovimentoFinanceiro::*Carga)())
{
    if (Lista->IsEmpty())
        recarregar(Lista, Fonte, [this, Carga] { (this->*Carga)(); });
}

void TFDemoMovimentoFinanceiro::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // The page being left is read before the base class runs. ToPage is a reference that the base
    // may change, so it is tested and used only after that call.
    WizardPage* daPagina = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    TKyWaitDlg espera;
    espera.Show(QString::fromUtf8(dm::SAguarde));
    // Going back, staying on the page or having no target loads nothing, so earlier pages show the
    // rows they already had.
    if (!daPagina || !ToPage || Assistente->indexOf(ToPage) <= Assistente->indexOf(daPagina))
        return;
    if (daPagina == pagMestre) {
        // The wait dialog is taken down while the fields are checked, because a check can end in
        // an error for the user. It is shown again once the parameters have passed.
        espera.Close();
        // A code field whose text has not been validated yet is validated now, before
        // ValidarParametros and the loads read it.
        for (TKyEdit* e : {static_cast<TKyEdit*>(edtEmpresa_Codigo), static_cast<TKyEdit*>(edtAgencia_Codigo),
                           static_cast<TKyEdit*>(edtUF_Sigla)})
            if (!e->Validated())
                e->Validate();
        ValidarParametros();
        espera.Show(QString::fromUtf8(dm::SAguarde));
    }
    // Voucher and refund pages are handled by name below; the other result pages registered their
    // loads in criarPaginasResumo. A page with neither, such as the agency page, is entered
    // without loading.
    const auto carga = FCargasPaginas.find(ToPage);
    if (ToPage == pagVoucher) {
        // Entering this page forward queries again even when rows are present, so changed
        // parameters take effect here. The refund page does the same.
        recarregar(cdsVoucher, dtsVoucher, [this] { CarregarVoucher(); });
    } else if (ToPage == pagReembolso) {
        recarregar(cdsReembolso, dtsReembolso, [this] { CarregarReembolso(); });
    } else if (ToPage == pagAgrupado || ToPage == pagResumo) {
        // The grouped list and the summary are both derived from vouchers and refunds, so these
        // must be filled before the page's own load runs. For the summary that load then also
        // compares the parameters.
        carregarSeVazia(cdsVoucher, dtsVoucher, &TFDemoMovimentoFinanceiro::CarregarVoucher);
        carregarSeVazia(cdsReembolso, dtsReembolso, &TFDemoMovimentoFinanceiro::CarregarReembolso);
        if (carga != FCargasPaginas.end())
            carga->second();
    } else if (carga != FCargasPaginas.end()) {
        carga->second();
    }
}

// ---- The grouped, occurrence, summary and cash-closing pages

void TFDemoMovimentoFinanceiro::criarPaginasResumo()
{
    using K = TKyJvWizardButtonKind;
    using dm::grade;
    using dm::rodape;
    // The sources are created before the pages because MontarPagina receives the pointers by
    // value; a page built earlier would get an unset source.
    const auto fonte = [this](TKyDataSource*& d, const char* nome) {
        d = new TKyDataSource(nullptr, this);
        d->setObjectName(QLatin1String(nome));
        d->setAutoEdit(false);
    };
    fonte(dtsAgrupado, "dtsAgrupado");
    fonte(dtsOcorrencia, "dtsOcorrencia");
    fonte(dtsResumo, "dtsResumo");
    fonte(dtsFaturamento, "dtsFaturamento");
    fonte(dtsFormaPagamento, "dtsFormaPagamento");
    fonte(dtsComissao, "dtsComissao");

    // clang-format off
    pagAgrupado = MontarPagina(this, {.Name = "pagAgrupado", .Title = "Resumo Agrupado",
        .Subtitle = "Total em vouchers e reembolsos emitidos nas agências.", .Source = dtsAgrupado,
        .Rows = {{.Kind = ckNavigator, .Name = "navAgrupado", .Buttons = {nbsCustom}, .Into = &navAgrupado},
                 {.Kind = ckGrid, .Name = "cxGridAgrupado", .Into = &cxGridAgrupado}}});
    pagOcorrencia = MontarPagina(this, {.Name = "pagOcorrencia", .Title = "Ocorrência",
        .Subtitle = "Total em ocorrências emitidas nas agências.", .Source = dtsOcorrencia,
        .Rows = {{.Kind = ckGrid, .Name = "cxGridOcorrencia", .Into = &cxGridOcorrencia}}});
    pagResumo = MontarPagina(this, {.Name = "pagResumo", .Title = "Resumo",
        .Subtitle = "Resumo total das vendas e reembolsos emitidos nas agências.", .Source = dtsResumo,
        .Rows = {{.Kind = ckNavigator, .Name = "navResumo", .Buttons = {nbsCustom}, .Into = &navResumo},
                 {.Kind = ckGrid, .Name = "cxGridResumo", .Into = &cxGridResumo}}});
    // The last step of the wizard, so it offers only Back and Cancel. Its three grids have a
    // source each, given per row instead of for the whole page.
    pagFechamentoCaixa = MontarPagina(this, {.Name = "pagFechamentoCaixa", .Title = "Fechamento de caixa",
        .Subtitle = "Fechamento de caixa das vendas e reembolsos emitidos nas agências.",
        .VisibleButtons = {K::Back, K::Cancel}, .EnabledButtons = {K::Back, K::Cancel},
        .Rows = {
            {.Kind = ckGrid, .Name = "cxGridFaturamento", .Lines = 6, .Source = dtsFaturamento,
             .Into = &cxGridFaturamento},
            {.Kind = ckGrid, .Name = "cxGridFormaPagamento", .Lines = 6, .Source = dtsFormaPagamento,
             .Into = &cxGridFormaPagamento},
            {.Kind = ckGrid, .Name = "cxGridComissao", .Lines = 4, .Source = dtsComissao, .Into = &cxGridComissao},
            LinhaLeitura({.Name = "edtDiferenca", .Caption = "Diferença (Faturamento - Forma de pagamento)",
                          .Width = 15, .DataType = dtCurrency, .DisplayFormat = "#,##0.00", .Into = &edtDiferenca}),
            LinhaLeitura({.Name = "edtAcerto", .Caption = "Acerto", .Width = 15, .Beside = true,
                          .DataType = dtCurrency, .DisplayFormat = "#,##0.00", .Into = &edtAcerto}),
        }});
    // clang-format on
    for (TKyDBGrid* g :
         {cxGridAgrupado, cxGridOcorrencia, cxGridResumo, cxGridFaturamento, cxGridFormaPagamento, cxGridComissao})
        grade(g);

    navAgrupadoDetalhes = BotaoNavegador(navAgrupado, {.Name = "navAgrupadoDetalhes",
                                                       .Caption = "Detalhes da passagem",
                                                       .Icon = QStyle::SP_FileDialogContentsView,
                                                       .Hint = "Detalhes",
                                                       .OnClick = [this] { navAgrupadoDetalhesClick(); }});
    VincularServico<IDetalhePassagem>(navAgrupadoDetalhes);
    cxGridAgrupadoRodape = rodape(cxGridAgrupado, CamposSomadosAgrupado());
    popAgrupado = KyComandosGrade(*cxGridAgrupado, "popAgrupado", cxGridAgrupadoRodape);
    cxGridAgrupadoGrupos = KyAgrupamentoGrade(*cxGridAgrupado);
    cxGridAgrupadoGrupos->Grupos().SetSoma(QStringLiteral("ValorPassagem"), QStringLiteral("Total pago: #,##0.00"));
    popAgrupado->SetAgrupamento(cxGridAgrupadoGrupos);

    // Occurrences have no Bilhete count here, so the number of rows is shown under DataMovimento
    // instead.
    cxGridOcorrenciaRodape = rodape(cxGridOcorrencia, {QStringLiteral("Valor")}, "DataMovimento");
    popOcorrencia = KyComandosGrade(*cxGridOcorrencia, "popOcorrencia", cxGridOcorrenciaRodape);

    navResumoResumo = BotaoNavegador(navResumo, {.Name = "navResumoResumo",
                                                 .Caption = "Resumo das formas de pagamentos",
                                                 .Icon = QStyle::SP_FileDialogDetailedView});
    navResumoResumo->setMinimumWidth(180);
    navResumoResumo->OnClick = [this](QObject*) { navResumoResumoClick(); };
    // The summary holds one row per agency, so the count under Emissor_UF is the number of
    // agencies.
    cxGridResumoRodape = rodape(cxGridResumo, CamposSomadosResumo(), "Emissor_UF");
    popResumo = KyComandosGrade(*cxGridResumo, "popResumo", cxGridResumoRodape);

    // Shared setup of the three cash-closing grids: a sum of Valor, a label under Nome and a menu.
    // The menu goes into the caller's member by reference, while the footer is the return value.
    const auto fechamento = [](TKyDBGrid* g, const char* total, TKyGridComandos*& menu, const char* nomeMenu) {
        TKyDBGridFooter* r = rodape(g, {QStringLiteral("Valor")}, nullptr);
        r->SetText(QStringLiteral("Nome"), QString::fromUtf8(total));
        menu = KyComandosGrade(*g, nomeMenu, r);
        return r;
    };
    cxGridFaturamentoRodape = fechamento(cxGridFaturamento, "Total Geral:", popFaturamento, "popFaturamento");
    cxGridFormaPagamentoRodape =
        fechamento(cxGridFormaPagamento, "Total Geral:", popFormaPagamento, "popFormaPagamento");
    cxGridComissaoRodape = fechamento(cxGridComissao, "Diferença:", popComissao, "popComissao");

    // The grouped list is rebuilt on every forward entry, which is why no parameters are recorded
    // for it.
    DefinirCarga(pagAgrupado, [this] { recarregar(cdsAgrupado, dtsAgrupado, [this] { CarregarAgrupado(); }); });
    DefinirCarga(pagOcorrencia, [this] { recarregar(cdsOcorrencia, dtsOcorrencia, [this] { CarregarOcorrencia(); }); });
    // The summary and the cash closing never mix two loads: an input list loaded with other
    // parameters than the current ones, or empty, is loaded again first.
    DefinirCarga(pagResumo, [this] {
        // The three inputs must be up to date before the last line, as the summary is computed
        // from the lists in memory and not from the database.
        carregarSeOutra(cdsVoucher, dtsVoucher, &TFDemoMovimentoFinanceiro::CarregarVoucher);
        carregarSeOutra(cdsReembolso, dtsReembolso, &TFDemoMovimentoFinanceiro::CarregarReembolso);
        carregarSeOutra(cdsOcorrencia, dtsOcorrencia, &TFDemoMovimentoFinanceiro::CarregarOcorrencia);
        recarregar(cdsResumo, dtsResumo, [this] { CarregarResumo(); });
    });
    DefinirCarga(pagFechamentoCaixa, [this] {
        // The call stands to the left of || in the next two lines on purpose. With outra first, a
        // reloaded voucher list would short-circuit the expression, and the refunds and
        // occurrences would not be checked at all.
        bool outra = carregarSeOutra(cdsVoucher, dtsVoucher, &TFDemoMovimentoFinanceiro::CarregarVoucher);
        outra = carregarSeOutra(cdsReembolso, dtsReembolso, &TFDemoMovimentoFinanceiro::CarregarReembolso) || outra;
        outra = carregarSeOutra(cdsOcorrencia, dtsOcorrencia, &TFDemoMovimentoFinanceiro::CarregarOcorrencia) || outra;
        // One reloaded input makes the summary outdated even if its own recorded parameters match,
        // so it is rebuilt unconditionally. If no input changed, it is rebuilt only when empty or
        // loaded with other parameters. Reaching this page straight from a current summary thus
        // reloads none of the four lists.
        if (outra)
            recarregar(cdsResumo, dtsResumo, [this] { CarregarResumo(); });
        else
            carregarSeOutra(cdsResumo, dtsResumo, &TFDemoMovimentoFinanceiro::CarregarResumo);
        CarregarFechamentoCaixa();
    });
}

// Returns true when it reloaded the list, so callers know that anything derived from it is
// outdated. Rows loaded for agency 0002 while the form now names 0003 are replaced; rows with
// equal parameters are kept. An empty list counts as not loaded, so a period without movements is
// queried again at each check.
bool TFDemoMovimentoFinanceiro::carregarSeOutra(TKyClientDataSet* Lista, TKyDataSource* Fonte,
                                                void (TFDemoMovimentoFinanceiro::*Carga)())
{
    const TParametrosDemonstrativo* antes = ParametrosCarga(Lista);
    if (!Lista->IsEmpty() && antes && *antes == Parametros())
        return false;
    recarregar(Lista, Fonte, [this, Carga] { (this->*Carga)(); });
    return true;
}

void TFDemoMovimentoFinanceiro::CarregarAgrupado()
{
    AguardarDemonstrativo({.Texto = QStringLiteral("Aguarde enquanto o sistema busca os dados do agrupamento...")},
                          [&](TKyWaitDlg& espera) {
                              demonstrativo::CarregarAgrupado(*cdsVoucher, *cdsReembolso, *cdsAgrupado,
                                                              [&espera] { espera.Update(true); });
                          });
}

void TFDemoMovimentoFinanceiro::CarregarOcorrencia()
{
    const TParametrosDemonstrativo p = Parametros();
    AguardarDemonstrativo(
        {.Texto = QStringLiteral("Aguarde enquanto o sistema busca os dados das ocorrências lançadas...")},
        [&](TKyWaitDlg& espera) {
            GuardarParametros(cdsOcorrencia, p);
            demonstrativo::CarregarOcorrencia(DM->ConnectionLeitura, p, *cdsOcorrencia,
                                              [&espera] { espera.Update(true); });
        });
}

void TFDemoMovimentoFinanceiro::CarregarResumo()
{
    AguardarDemonstrativo({.Texto = QStringLiteral("Aguarde enquanto o sistema busca os dados do resumo...")},
                          [&](TKyWaitDlg& espera) {
                              // The summary runs no query with these parameters. They are recorded
                              // so that the cash closing can tell whether it still fits the form,
                              // which holds because the inputs were matched to the same parameters
                              // beforehand.
                              GuardarParametros(cdsResumo, Parametros());
                              demonstrativo::CarregarResumo(*cdsVoucher, *cdsReembolso, *cdsOcorrencia, *cdsResumo,
                                                            [&espera] { espera.Update(true); });
                          });
}

// Expects cdsResumo to be current already; the page's load sees to that. Billing, payment forms
// and the difference come from the summary, while commission and settlement are queried with one
// shared copy of the parameters.
void TFDemoMovimentoFinanceiro::CarregarFechamentoCaixa()
{
    const TParametrosDemonstrativo p = Parametros();
    // These three lists are emptied here and not through recarregar, because their grids stay
    // bound and the fill functions only need an empty list.
    for (TKyClientDataSet* l : {cdsFaturamento, cdsFormaPagamento, cdsComissao})
        l->EmptyDataSet();
    const TFechamentoCaixa f = CalcularFechamentoCaixa(*cdsResumo);
    PreencherFechamento(f.Faturamento, *cdsFaturamento);
    PreencherFechamento(f.FormaPagamento, *cdsFormaPagamento);
    edtDiferenca->setAsCurrency(f.Diferenca);
    AguardarDemonstrativo({.Texto = QStringLiteral("Aguarde enquanto o sistema busca os dados da comissão...")},
                          [&](TKyWaitDlg& espera) {
                              const TComissaoPeriodo c = ConsultarComissao(DM->ConnectionLeitura, p);
                              espera.Update(true);
                              PreencherFechamento(LinhasComissao(c), *cdsComissao);
                          });
    // The field is set to zero before the query, so a failed query does not leave the previous
    // period's settlement next to the new figures.
    edtAcerto->setAsCurrency(Currency());
    Currency acerto;
    AguardarDemonstrativo({.Texto = QStringLiteral("Aguarde enquanto o sistema busca os dados do acerto...")},
                          [&](TKyWaitDlg& espera) {
                              acerto = ConsultarAcerto(DM->ConnectionLeitura, p);
                              espera.Update(true);
                          });
    edtAcerto->setAsCurrency(acerto);
}

void TFDemoMovimentoFinanceiro::navResumoResumoClick()
{
    // The list exists only for this dialog and is rebuilt at each click from the vouchers and the
    // summary in memory, without a query.
    TKyClientDataSet lista;
    PreencherFormasPagamento(ResumoFormasPagamento(*cdsVoucher, *cdsResumo), lista);
    MsgDadosSelecionar(&lista, 700, 450, QStringLiteral("Resumo das formas de pagamentos"),
                       QStringLiteral("Total de saldo"));
}

void TFDemoMovimentoFinanceiro::navAgrupadoDetalhesClick()
{
    // Opens the ticket of the grouped list's current row, which can be a voucher or a refund.
    AbrirDetalhePassagemDaLinha(*cdsAgrupado);
}

void TFDemoMovimentoFinanceiro::navVoucherDetalhesClick()
{
    AbrirDetalhePassagemDaLinha(*cdsVoucher);
}

void TFDemoMovimentoFinanceiro::navReembolsoDetalhesClick()
{
    AbrirDetalhePassagemDaLinha(*cdsReembolso);
}

TFDemoMovimentoFinanceiro* ExibirDemoMovimentoFinanceiro()
{
    return ShowForm<TFDemoMovimentoFinanceiro>(nullptr);
}

// Opens the statement for one company, agency and day, directly at the cash closing when possible.
// The form is owned here and destroyed when the dialog closes or an exception leaves the function.
void ExibirFechamentoCaixa(const QString& Empresa, const QString& Agencia, TDateTime Data)
{
    std::unique_ptr<TFDemoMovimentoFinanceiro> f(CreateForm<TFDemoMovimentoFinanceiro>());
    f->Assistente->setActivePage(f->pagMestre);
    f->edtEmpresa_Codigo->setText(Empresa);
    // Text set by code is validated explicitly, so the linked name is looked up as if the user had
    // typed the code.
    f->edtEmpresa_Codigo->Validate();
    f->edtAgencia_Codigo->setText(Agencia);
    f->edtAgencia_Codigo->Validate();
    f->edtDataInicial->setDate(Data.datePart());
    f->edtDataFinal->setDate(Data.datePart());
    // With a blank company or agency the form simply opens on the parameters page. Otherwise it
    // walks forward one page at a time, so the checks and loads of the pages in between take
    // place. A page that refuses to advance ends the walk with EAbort, which also prevents an
    // endless loop, and the form is then not shown.
    if (!Empresa.trimmed().isEmpty() && !Agencia.trimmed().isEmpty())
        while (f->Assistente->activePage() != f->pagFechamentoCaixa)
            if (!f->Assistente->selectNextPage())
                throw EAbort();
    f->ShowModal();
}
