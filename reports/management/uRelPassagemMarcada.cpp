/*
 * Runs the report of marked tickets: filter pages come first, then result pages for totals,
 * tickets, passenger benefits, boarding tax and toll. Parametros gathers the filters from those
 * pages into one structure, and each load asks for it again, so a result reflects the current
 * choices. AssistenteActivePageChanging drives the flow, validating the page being left on the way
 * forward and loading the page being entered. The totals are kept until the user returns to a
 * filter page, while the other results are loaded at each entry. Printing and exporting then work
 * on the datasets those loads have filled.
 */
#include "uRelPassagemMarcada.h"

#include "DataModule.h"
#include "KyConnect.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyExtCtrls.h"
#include "KyFormUtils.h"
#include "KyGridExport.h"
#include "KyGridGrupos.h"
#include "KyGridTexts.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "KywwDBNavigator.h"
#include "BeneficiosPassagemMarcada.h"
#include "Formats.h"
#include "KySessionInfo.h"
#include "ListaPassagemMarcada.h"
#include "ReportTemplate.h"
#include "TaxaPedagioPassagemMarcada.h"
#include "ParametrosGestao.h"
#include "TotalPassagemMarcada.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uDetalhePassagem.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uPaginaAgencias.h"
#include "uPaginaGrupoLinha.h"
#include "uPaginaOrigemDestino.h"
#include "uPaginaTipoRmd.h"
#include "uPrincipalRelPassagem.h"
#include "uRSClientZeos.h"
#include "uTotaisClasses.h"

#include <QAction>
#include <QScopeGuard>
#include <QFileInfo>
#include <QLayout>
#include <QMenu>
#include <QStyle>

using namespace parametrosGestao;

namespace {

// The issuing agencies of the agency types, open to every sector, without groups.
constexpr TVarianteAgencias VarianteRelPassagemMarcada{.Pagina = "pagAgenciaEmitente",
                                                       .Subtitulo =
                                                           "Informe as agências emitentes e clique em Avançar.",
                                                       .RestringirSetor = false,
                                                       .TiposAgencia = TVarianteAgencias::Tipos::Agencias,
                                                       .ComGrupo = false};

// A read-only total below a list.
TKyLayoutRow Total(const char* Nome, const char* Rotulo, TKyEdit** Into, bool Beside = true)
{
    // Into is the address of a member pointer, filled when the page is mounted. Beside is true by
    // default, so the first total of a row has to pass false to start a new line.
    return LinhaLeitura({.Name = Nome, .Caption = Rotulo, .Width = 14, .Beside = Beside, .Into = Into});
}

// Groups thousands and shows no decimals; the closing 0 of the pattern makes an empty count read 0
// instead of blank.
void MostrarQtd(TKyEdit* Edit, int Qtd)
{
    Edit->setText(FormatFloat(QStringLiteral("#,##0"), Qtd));
}

// Shows two decimals in all cases, so 5 appears with two zeros after the separator and a zero
// amount is still printed.
void MostrarValor(TKyEdit* Edit, Currency Valor)
{
    Edit->setText(FormatCurr(QStringLiteral("#,##0.00"), Valor));
}

// Shared by the two ways carregarBeneficio reports an empty result, as an error or as a notice.
const QString SNenhumaPassagem = QStringLiteral("Nenhuma passagem encontrada!");

} // namespace

TFRelPassagemMarcada::TFRelPassagemMarcada(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FRelPassagemMarcada"));
    setWindowTitle(QStringLiteral("Relatório de passagens marcadas"));
    resize(1000, 640);
    Principal = new TPrincipalRelPassagem(this, -1);
    // clang-format off
    MontarControles(pagMestre, JuntarLinhas({
        {{.Kind = ckRadioGroup, .Name = "radAgruparPor", .Caption = " Agrupar e ordenar por ",
          .Items = {"Agência emitente", "Embarque", "Desembarque", "Itinerário", "UF"}, .Default = 0, .Columns = 5,
          .Into = &radAgruparPor}},
        {{.Kind = ckRadioGroup, .Name = "rgbOrdernar", .Caption = "Relatório idoso - Ordernar por: ",
          .Items = {"Passageiro", "Data emissão", "Data viagem", "Agência emitente"}, .Default = 0, .Columns = 4,
          .Into = &rgbOrdernar},
         {.Kind = ckRadioGroup, .Name = "rgbTipoIdoso", .Caption = "Relatório idoso - Tipo ", .Beside = true,
          .Items = {"Idoso gratuito", "Idoso parcial", "Idoso melhor idade", "Todos"}, .Default = 3, .Columns = 4,
          .Into = &rgbTipoIdoso}},
        LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtOperadorCodigo", .Caption = "Operador", .Width = 9,
                          .CharCase = ecUpperCase, .StrZero = 6, .Into = &edtOperadorCodigo},
                         "edtOperadorNome", &edtOperadorNome),
        {{.Kind = ckCheckBox, .Name = "chkListaEmbarcado", .Caption = "Listar passagens cobrador",
          .Into = &chkListaEmbarcado}},
    }));
    // clang-format on
    // The operator by the code of the sales terminals.
    LigarCodigo(edtOperadorCodigo, {edtOperadorNome}, ligacaoCodigo::FuncionarioZVD());

    // The filter pages are built before the result pages. The page change handler compares
    // positions with pagTotal and treats what lies before it as a filter, so a new filter page
    // belongs above montarTotal.
    Agencias = new TPaginaAgencias(this, VarianteRelPassagemMarcada);
    TiposRmd = new TPaginaTipoRmd(this);
    TiposRmd->pagTipoRmd->setTitle(QStringLiteral("Tipos de RMD"));
    GruposLinha = new TPaginaGrupoLinha(this, {});
    GruposLinha->pagGrupoLinha->setSubtitle(QStringLiteral("Informe os grupos de linhas e clique em Avançar."));
    // Regions, states, localities and sections use the same page class. They differ in Tipo, which
    // selects what is listed, and in Base, which tells their controls apart; each holds one
    // boarding and one alighting list.
    Regioes = new TPaginaOrigemDestino(
        this, {.Pagina = "pagRegiao",
               .Titulo = "Regiões",
               .Subtitulo = "Informe as regiões de embarque e desembarque e clique em Avançar.",
               .Tipo = TListaOrigemDestino::Regiao,
               .Base = "Regiao",
               .Embarque = "Regiões de embarque",
               .Desembarque = "Regiões de desembarque"});
    Estados = new TPaginaOrigemDestino(
        this, {.Pagina = "pagUF",
               .Titulo = "Estados",
               .Subtitulo = "Informe as unidades federativas de embarque e desembarque e clique em Avançar.",
               .Tipo = TListaOrigemDestino::UF,
               .Base = "UF",
               .Embarque = "Estados de embarque",
               .Desembarque = "Estados de desembarque"});
    Localidades = new TPaginaOrigemDestino(
        this, {.Pagina = "pagLocalidade",
               .Titulo = "Localidades",
               .Subtitulo = "Informe as cidades de embarque e desembarque e clique em Avançar.",
               .Tipo = TListaOrigemDestino::Localidade,
               .Base = "Localidade",
               .Embarque = "Localidades de embarque",
               .Desembarque = "Localidades de desembarque"});
    Seccionamentos = new TPaginaOrigemDestino(
        this, {.Pagina = "pagSeccionamento",
               .Titulo = "Seccionamentos",
               .Subtitulo = "Informe os seccionamentos de embarque e desembarque e clique em Avançar.",
               .Tipo = TListaOrigemDestino::Seccionamento,
               .Base = "Secc",
               .Embarque = "Seccionamentos de embarque",
               .Desembarque = "Seccionamentos de desembarque"});
    // Builds the result pages in the order totals, tickets, benefits, taxes.
    montarTotal();
    montarPassagem();
    montarBeneficios();
    montarTaxaPedagio();
}

TFRelPassagemMarcada::~TFRelPassagemMarcada() = default;

void TFRelPassagemMarcada::montarTotal()
{
    using K = TKyJvWizardButtonKind;
    // The source is local because the totals grid stays attached to it during loads; cdsTotal is
    // kept, since its state tells whether the totals are still valid.
    TKyDataSource* dtsTotal = FontePagina(this, "Total", cdsTotal, false);
    TKywwDBNavigator* nav = nullptr;
    pagTotal =
        MontarPagina(this, {.Name = "pagTotal",
                            .Title = "Totalização",
                            .Subtitle = "Totalização das passagens conforme os critérios informados.",
                            .VisibleButtons = {K::Back, K::Next, K::Cancel},
                            .EnabledButtons = {K::Back, K::Next, K::Cancel},
                            .Source = dtsTotal,
                            .Rows = {{.Kind = ckNavigator, .Name = "navTotal", .Buttons = {nbsCustom}, .Into = &nav},
                                     {.Kind = ckGrid, .Name = "grdTotal", .Into = &grdTotal}}});
    // The button reloads unconditionally, whereas entering the page reuses totals that are already
    // open and not empty.
    navTotalAtualizar = BotaoNavegador(
        nav, {.Name = "navTotalAtualizar", .Caption = "Atualizar", .Icon = QStyle::SP_BrowserReload, .OnClick = [this] {
                  CarregarTotalizacao();
              }});
    navTotalImprimir = BotaoNavegador(nav, {.Name = "navTotalImprimir",
                                            .Caption = "Imprimir",
                                            .Icon = QStyle::SP_FileDialogDetailedView,
                                            .OnClick = [this] { navTotalizacaoImprimirClick(); }});
    grdTotal->setReadOnly(true);
    LigarCoresTotais(*grdTotal);
}

void TFRelPassagemMarcada::montarPassagem()
{
    using K = TKyJvWizardButtonKind;
    // Kept as a member, unlike the source of the totals: CarregarPassagens detaches the grid and
    // needs this source to attach it again.
    dtsPassagem = FontePagina(this, "Passagem", cdsPassagem, false);
    TKywwDBNavigator* nav = nullptr;
    // clang-format off
    pagPassagem = MontarPagina(this, {.Name = "pagPassagem", .Title = "Passagens",
        .Subtitle = "Passagens conforme os critérios informados.", .VisibleButtons = {K::Back, K::Next, K::Cancel},
        .EnabledButtons = {K::Back, K::Next, K::Cancel}, .Source = dtsPassagem,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navPassagem", .Buttons = {nbsCustom}, .Into = &nav},
            {.Kind = ckGrid, .Name = "grdPassagem", .Into = &grdPassagem},
        }});
    // clang-format on
    navPassagemAtualizar = BotaoNavegador(nav, {.Name = "navPassagemAtualizar",
                                                .Caption = "Atualizar",
                                                .Icon = QStyle::SP_BrowserReload,
                                                .OnClick = [this] { CarregarPassagens(); }});
    navPassagemDetalhes = BotaoNavegador(nav, {.Name = "navPassagemDetalhes",
                                               .Caption = "Detalhes",
                                               .Icon = QStyle::SP_FileDialogContentsView,
                                               .OnClick = [this] { navPassagemDetalhesClick(); }});
    VincularServico<IDetalhePassagem>(navPassagemDetalhes);
    navPassagemImprimir = BotaoNavegador(nav, {.Name = "navPassagemImprimir",
                                               .Caption = "Imprimir",
                                               .Icon = QStyle::SP_FileDialogDetailedView,
                                               .OnClick = [this] { navPassagemImprimirClick(); }});
    navPassagemExportar = BotaoNavegador(nav, {.Name = "navPassagemExportar",
                                               .Caption = "Exportar",
                                               .Icon = QStyle::SP_DialogSaveButton,
                                               .OnClick = [this] { navPassagemExportarClick(); }});
    grdPassagem->setReadOnly(true);
    KyCarregarTextosGrade(*grdPassagem);
    // The footer is put into the layout of the grid's own parent, so it stays with the grid when
    // the page is resized.
    grdPassagemRodape = new TKyDBGridFooter(grdPassagem, grdPassagem->parentWidget());
    grdPassagem->parentWidget()->layout()->addWidget(grdPassagemRodape);
    // Counts tickets under the Bilhete column with QTD before the number, while the two money
    // columns get sums. CarregarPassagens has to call Recalculate after each load to renew them.
    grdPassagemRodape->SetCount(QStringLiteral("Bilhete"), QStringLiteral("QTD #,##0"), Qt::AlignLeft);
    for (const char* c : {"TotalPago", "ValorAcrescimo"})
        grdPassagemRodape->SetSum(QLatin1String(c), QStringLiteral("#,##0.00"));
    // When the user groups the grid, each group carries its own sum of TotalPago, apart from the
    // sum in the footer.
    TKyAgrupamentoGrade* grupos = KyAgrupamentoGrade(*grdPassagem);
    grupos->Grupos().SetSoma(QStringLiteral("TotalPago"), QStringLiteral("Total pago: #,##0.00"));
    // Extends the grid's own context menu instead of replacing it, so the standard entries stay
    // above the separator.
    popPassagem = grdPassagem->PrepareContextMenu();
    popPassagem->setObjectName(QStringLiteral("popPassagem"));
    popPassagem->addSeparator();
    mniExportar = popPassagem->addAction(QStringLiteral("Exportar"));
    mniExportar->setObjectName(QStringLiteral("mniExportar"));
    // Same handler as the export button, so both ways write the same kind of file.
    KyConnect(mniExportar, &QAction::triggered, this, [this] { navPassagemExportarClick(); });
}

// Builds one result page with its source, dataset, grid, optional navigator and total boxes, and
// returns the pointers together. Lista is the stem of the names: "Idoso" gives navIdoso and
// grdIdoso.
TFRelPassagemMarcada::TPaginaResultado TFRelPassagemMarcada::pagina(const char* Nome, const char* Titulo,
                                                                    const char* Subtitulo, const char* Lista,
                                                                    std::vector<TKyLayoutRow> Totais, bool Navegador)
{
    using K = TKyJvWizardButtonKind;
    TPaginaResultado r;
    r.Fonte = FontePagina(this, Lista, r.Dados, false);
    // The rows below take raw pointers into these two arrays, so they must live until MontarPagina
    // has returned.
    const QByteArray nav = QByteArray("nav") + Lista;
    const QByteArray grade = QByteArray("grd") + Lista;
    std::vector<TKyLayoutRow> linhas;
    // Without a navigator r.Nav is not filled, so no button may be added to such a page.
    if (Navegador)
        linhas.push_back({.Kind = ckNavigator, .Name = nav.constData(), .Buttons = {nbsCustom}, .Into = &r.Nav});
    linhas.push_back({.Kind = ckGrid, .Name = grade.constData(), .Into = &r.Grade});
    // Totais was taken by value, so its rows can be moved out; they follow the grid and appear
    // below it.
    for (TKyLayoutRow& t : Totais)
        linhas.push_back(std::move(t));
    // The rows hold addresses inside r, such as &r.Grade. They are written during this call,
    // before r is returned, so the result carries the finished pointers.
    r.Pagina = MontarPagina(this, {.Name = Nome,
                                   .Title = Titulo,
                                   .Subtitle = Subtitulo,
                                   .VisibleButtons = {K::Back, K::Next, K::Cancel},
                                   .EnabledButtons = {K::Back, K::Next, K::Cancel},
                                   .Source = r.Fonte,
                                   .Rows = std::move(linhas)});
    r.Grade->setReadOnly(true);
    return r;
}

// Builds the four benefit pages and then their buttons. The total boxes of each page are handed to
// carregarBeneficio as a list, in the same order as they are laid out here: the free group first,
// then the 50% group.
void TFRelPassagemMarcada::montarBeneficios()
{
    // clang-format off
    Idoso = pagina("pagIdoso", "Idosos", "Viagens de idoso conforme critérios informados.", "Idoso", {
        {.Kind = ckGroup, .Name = "grpIdosoGratuito", .Caption = " Gratuito ", .Stretch = 0, .Rows = {
            Total("edtQtdIdosoGratuito", "Qtd total", &edtQtdIdosoGratuito, false),
            Total("edtAdicionaisIdosoGratuito", "Total adicionais", &edtAdicionaisIdosoGratuito)}},
        {.Kind = ckGroup, .Name = "grpIdoso50Porcento", .Caption = " 50% ", .Stretch = 0, .Beside = true, .Rows = {
            Total("edtQtd50PorcentoIdoso", "Qtd total", &edtQtd50PorcentoIdoso, false),
            Total("edtTarifa50PorcentoIdoso", "Tarifa total", &edtTarifa50PorcentoIdoso),
            Total("edtAdicionais50PorcentoIdoso", "Total adicionais", &edtAdicionais50PorcentoIdoso)}}}, true);
    Deficiente = pagina("pagDeficiente", "Deficientes", "Viagens de deficientes conforme critérios informados.",
        "Deficiente", {
        {.Kind = ckGroup, .Name = "grpDeficienteGratuito", .Caption = " Gratuito ", .Stretch = 0, .Rows = {
            Total("edtQtdDeficiente", "Qtd total", &edtQtdDeficiente, false),
            Total("edtAdicionaisDeficiente", "Total adicionais", &edtAdicionaisDeficiente)}}}, true);
    // Passes false for the navigator, so this page has no buttons and is loaded by entering it.
    Jovem = pagina("pagJovem", "Jovens", "Viagens de jovem conforme critérios informados.", "Jovem", {
        {.Kind = ckGroup, .Name = "grpJovemGratuito", .Caption = " Gratuito ", .Stretch = 0, .Rows = {
            Total("edtQtdJovemGratuito", "Qtd total", &edtQtdJovemGratuito, false),
            Total("edtAdicionaisJovemGratuito", "Total adicionais", &edtAdicionaisJovemGratuito)}},
        {.Kind = ckGroup, .Name = "grpJovem50Porcento", .Caption = " 50% ", .Stretch = 0, .Beside = true, .Rows = {
            Total("edtQtd50PorcentoJovem", "Qtd total", &edtQtd50PorcentoJovem, false),
            Total("edtTarifa50PorcentoJovem", "Tarifa total", &edtTarifa50PorcentoJovem),
            Total("edtAdicionais50PorcentoJovem", "Total adicionais", &edtAdicionais50PorcentoJovem)}}}, false);
    EstudanteParcial = pagina("pagEstudanteParcial", "Estudante parcial",
        "Passagens de estudante parcial conforme critérios informados.", "EstudanteParcial", {
        {.Kind = ckGroup, .Name = "grpEstudanteParcial50Porcento", .Caption = " 50% ", .Stretch = 0, .Rows = {
            Total("edtEstudanteParcial_QtdTotal", "Qtd total", &edtEstudanteParcial_QtdTotal, false),
            Total("edtEstudanteParcial_TotalTarifa", "Tarifa total", &edtEstudanteParcial_TotalTarifa),
            Total("edtEstudanteParcial_TotalAdicionais", "Total adicionais",
                  &edtEstudanteParcial_TotalAdicionais)}}}, true);
    // clang-format on
    pagIdoso = Idoso.Pagina;
    // These members point at the same objects as the page structures and own nothing of their own.
    cdsIdoso = Idoso.Dados;
    pagDeficiente = Deficiente.Pagina;
    cdsDeficiente = Deficiente.Dados;
    pagJovem = Jovem.Pagina;
    cdsJovem = Jovem.Dados;
    pagEstudanteParcial = EstudanteParcial.Pagina;
    cdsEstudanteParcial = EstudanteParcial.Dados;
    // Has no page or grid: it exists to feed the report of elderly passengers by agency. The form
    // is its parent and destroys it.
    cdsIdosoPorAgencia = new TKyClientDataSet(this);
    cdsIdosoPorAgencia->setObjectName(QStringLiteral("cdsIdosoPorAgencia"));
    navIdosoAtualizar = BotaoNavegador(
        Idoso.Nav, {.Name = "navIdosoAtualizar", .Caption = "Atualizar", .Icon = QStyle::SP_BrowserReload});
    // Reloads both datasets, so the two reports in the print menu come from the same filters. If
    // the first load finds nothing it raises, and the second is not reached.
    navIdosoAtualizar->OnClick = [this](QObject*) {
        CarregarIdosos();
        CarregarIdososPorAgencia();
    };
    navIdosoDetalhes = BotaoNavegador(
        Idoso.Nav, {.Name = "navIdosoDetalhes", .Caption = "Detalhes", .Icon = QStyle::SP_FileDialogContentsView});
    navIdosoDetalhes->OnClick = [this](QObject*) {
        // A button can be pressed before a load or on an empty list, when there is no current row
        // to open.
        if (cdsIdoso->Active() && !cdsIdoso->IsEmpty())
            AbrirDetalhePassagemDaLinha(*cdsIdoso, {.Codigo = "Empresa"});
    };
    VincularServico<IDetalhePassagem>(navIdosoDetalhes);
    navIdosoImprimir = BotaoNavegador(
        Idoso.Nav, {.Name = "navIdosoImprimir", .Caption = "Imprimir", .Icon = QStyle::SP_FileDialogDetailedView});
    // The print button opens this menu instead of printing, because the page has two reports with
    // different datasets: the list itself and the summary by agency.
    popIdosoImprimir = new QMenu(this);
    popIdosoImprimir->setObjectName(QStringLiteral("popIdosoImprimir"));
    mniRelatorioIdoso = popIdosoImprimir->addAction(QStringLiteral("Relatório de idoso"));
    mniRelatorioIdoso->setObjectName(QStringLiteral("mniRelatorioIdoso"));
    mniRelatorioIdosoAgencia = popIdosoImprimir->addAction(QStringLiteral("Relatório de idoso por agência"));
    mniRelatorioIdosoAgencia->setObjectName(QStringLiteral("mniRelatorioIdosoAgencia"));
    KyConnect(mniRelatorioIdoso, &QAction::triggered, this, [this] { ImprimirRelatorio(155, cdsIdoso); });
    KyConnect(mniRelatorioIdosoAgencia, &QAction::triggered, this,
              [this] { ImprimirRelatorio(152, cdsIdosoPorAgencia); });
    navIdosoImprimir->OnClick = [this](QObject*) {
        // Opens at the button's lower right corner, aligned to its right.
        const QPoint canto =
            navIdosoImprimir->mapToGlobal(QPoint(navIdosoImprimir->width(), navIdosoImprimir->height()));
        // The menu's size hint is used because it may not have been laid out yet. With the corner
        // at x = 800 and a menu 200 wide, it opens at 600 and ends at 800, level with the button's
        // edge.
        popIdosoImprimir->popup(canto - QPoint(popIdosoImprimir->sizeHint().width(), 0));
    };
    navDeficienteImprimir =
        BotaoNavegador(Deficiente.Nav, {.Name = "navDeficienteImprimir",
                                        .Caption = "Imprimir",
                                        .Icon = QStyle::SP_FileDialogDetailedView,
                                        .OnClick = [this] { ImprimirRelatorio(164, cdsDeficiente); }});
    navEstudanteParcialDetalhes = BotaoNavegador(EstudanteParcial.Nav, {.Name = "navEstudanteParcialDetalhes",
                                                                        .Caption = "Detalhes da passagem",
                                                                        .Icon = QStyle::SP_FileDialogContentsView});
    navEstudanteParcialDetalhes->OnClick = [this](QObject*) {
        // Same guard as on the page for the elderly: the detail needs a current row.
        if (cdsEstudanteParcial->Active() && !cdsEstudanteParcial->IsEmpty())
            AbrirDetalhePassagemDaLinha(*cdsEstudanteParcial, {.Codigo = "Empresa"});
    };
    VincularServico<IDetalhePassagem>(navEstudanteParcialDetalhes);
}

// Builds the boarding tax and toll pages, each with a grid and one total box. They differ in
// printing: the tax uses a template file read here, the toll a stored report.
void TFRelPassagemMarcada::montarTaxaPedagio()
{
    TaxaEmb = pagina("pagTaxaEmb", "Taxa Embarque", "Taxa de embarque por agência conforme clitérios informados.",
                     "TaxaEmb", {Total("edtTotalTaxaEmb", "Total", &edtTotalTaxaEmb, false)}, true);
    Pedagio = pagina("pagPedagio", "Pedágio", "Pedágio por agência conforme clitérios informados.", "Pedagio",
                     {Total("edtPedagioTotal", "Total", &edtPedagioTotal, false)}, true);
    pagTaxaEmb = TaxaEmb.Pagina;
    cdsTaxaEmb = TaxaEmb.Dados;
    pagPedagio = Pedagio.Pagina;
    cdsPedagio = Pedagio.Dados;
    navTaxaEmbAtualizar = BotaoNavegador(TaxaEmb.Nav, {.Name = "navTaxaEmbAtualizar",
                                                       .Caption = "Atualizar",
                                                       .Icon = QStyle::SP_BrowserReload,
                                                       .OnClick = [this] { CarregarTaxaEmbarque(); }});
    navImprimirTaxaEmb = BotaoNavegador(TaxaEmb.Nav, {.Name = "navImprimirTaxaEmb",
                                                      .Caption = "Imprimir",
                                                      .Icon = QStyle::SP_FileDialogDetailedView,
                                                      .OnClick = [this] { navImprimirTaxaEmbClick(); }});
    navPedagioAtualizar = BotaoNavegador(Pedagio.Nav, {.Name = "navPedagioAtualizar",
                                                       .Caption = "Atualizar",
                                                       .Icon = QStyle::SP_BrowserReload,
                                                       .OnClick = [this] { CarregarPedagio(); }});
    navPedagioImprimir = BotaoNavegador(Pedagio.Nav, {.Name = "navPedagioImprimir",
                                                      .Caption = "Imprimir",
                                                      .Icon = QStyle::SP_FileDialogDetailedView,
                                                      .OnClick = [this] { navPedagioImprimirClick(); }});
}

void TFRelPassagemMarcada::FormCreate()
{
    TFBaseAssMap::FormCreate();
    // Runs once the base form is ready. The four origin and destination pages are prepared after
    // it, and all of them must be ready before Parametros reads them.
    Principal->Iniciar();
    for (TPaginaOrigemDestino* p : {Regioes, Estados, Localidades, Seccionamentos})
        p->Preparar();
    // The ticket detail follows the main menu's item.
    navPassagemDetalhes->setVisible(ItemPrincipalVisivel("mniConsDetalhePassagem"));
    // Visibility and permission are separate: an item that is visible but not permitted leaves the
    // button shown and disabled, and a hidden item hides it.
    navPassagemDetalhes->setEnabled(ItemPrincipalVisivel("mniConsDetalhePassagem")
                                    && ItemPrincipalPermitido("mniConsDetalhePassagem"));
}

// Collects the choices of all filter pages into one value. It cannot be const in effect, as
// reading the RMD types moves that list's cursor.
TParametrosPassagemMarcada TFRelPassagemMarcada::Parametros()
{
    TParametrosPassagemMarcada p;
    p.Principal = Principal->Parametros();
    // The boarding and alighting states come from this form's own page and replace what Principal
    // put in those two fields, so this must follow the assignment above.
    p.Principal.UFEmbarque = Estados->IdsEmbarque();
    p.Principal.UFDesembarque = Estados->IdsDesembarque();
    p.ListaEmbarcado = chkListaEmbarcado->isChecked();
    p.Agencias = Agencias->Ids();
    p.Linhas = GruposLinha->Ids();
    // Settles a row still being edited before the walk, so that a type just typed is among the
    // codes collected.
    TiposRmd->cdsTipoRmd->CheckBrowseMode();
    for (TiposRmd->cdsTipoRmd->First(); !TiposRmd->cdsTipoRmd->Eof(); TiposRmd->cdsTipoRmd->Next())
        p.TiposRmd << TiposRmd->cdsTipoRmd->FieldByName("Codigo").AsString();
    p.RegiaoEmbarque = Regioes->IdsEmbarque();
    p.RegiaoDesembarque = Regioes->IdsDesembarque();
    p.LocalidadeEmbarque = Localidades->IdsEmbarque();
    p.LocalidadeDesembarque = Localidades->IdsDesembarque();
    p.SeccEmbarque = Seccionamentos->IdsEmbarque();
    p.SeccDesembarque = Seccionamentos->IdsDesembarque();
    p.Operador = edtOperadorCodigo->Text().trimmed();
    // This choice and the two below travel as item positions, so reordering the captions in the
    // constructor would change their meaning. Here 0 is free, 1 partial, 2 melhor idade and 3 all.
    p.TipoIdoso = rgbTipoIdoso->ItemIndex();
    p.Ordenar = rgbOrdernar->ItemIndex();
    p.AgruparPor = radAgruparPor->ItemIndex();
    return p;
}

// Checks the page the user is leaving. The main page validates its fields, and the list pages
// close a pending edit so that the ids read afterwards include it.
void TFRelPassagemMarcada::ValidarPagina(WizardPage* Pagina)
{
    if (Pagina == pagMestre) {
        Principal->Validar();
        edtOperadorCodigo->Validate();
        return;
    }
    if (Pagina == Agencias->pagAgencias)
        Agencias->cdsAgenciaEmitente->CheckBrowseMode();
    else if (Pagina == TiposRmd->pagTipoRmd)
        TiposRmd->cdsTipoRmd->CheckBrowseMode();
    // The same page class serves four pages; the one being left has both its boarding and its
    // alighting list settled.
    for (TPaginaOrigemDestino* p : {Regioes, Estados, Localidades, Seccionamentos})
        if (Pagina == p->Pagina)
            for (TKyClientDataSet* l : {p->Embarque, p->Desembarque})
                l->CheckBrowseMode();
}

void TFRelPassagemMarcada::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Read first, since the base call further down may change the target and the checks concern
    // the page being left.
    WizardPage* de = Assistente->activePage();
    // With no page on either side there are no positions to compare, so the base alone handles the
    // change.
    if (!de || !ToPage)
        return TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Going back skips the checks, so a half-filled page does not trap the user. An exception from
    // ValidarPagina ends the handler before the base call and before any load.
    if (Assistente->indexOf(ToPage) > Assistente->indexOf(de))
        ValidarPagina(de);
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Every page before the totals changes what is counted.
    if (Assistente->indexOf(ToPage) < Assistente->indexOf(pagTotal) && cdsTotal->Active())
        cdsTotal->Close();
    // Totals are loaded when closed or empty. Coming back from the tickets finds them open and
    // keeps them; going back to a filter page closes them, and the next way forward counts again.
    if (ToPage == pagTotal && (!cdsTotal->Active() || cdsTotal->IsEmpty()))
        CarregarTotalizacao();
    else if (ToPage == pagPassagem)
        CarregarPassagens();
    else if (ToPage == pagIdoso) {
        // The list goes first because it raises when it finds nothing, which leaves the page
        // change and the summary by agency undone.
        CarregarIdosos();
        CarregarIdososPorAgencia();
    } else if (ToPage == pagDeficiente)
        CarregarDeficientes();
    else if (ToPage == pagJovem)
        CarregarJovens();
    else if (ToPage == pagEstudanteParcial)
        CarregarEstudanteParcial();
    else if (ToPage == pagTaxaEmb)
        CarregarTaxaEmbarque();
    else if (ToPage == pagPedagio)
        CarregarPedagio();
}

// Shared loader of the benefit pages: it fills the page's dataset, shows its totals and returns
// the number of rows, 0 when none were found. Cancelling leaves by exception, and so does an empty
// result when ErroSeVazio is set. Totais must hold the boxes in the order the switch below expects
// for that benefit.
int TFRelPassagemMarcada::carregarBeneficio(int Beneficio, TPaginaResultado& Pagina,
                                            const std::vector<TKyEdit*>& Totais, bool ErroSeVazio)
{
    const TParametrosPassagemMarcada p = Parametros();
    // Read once so that the loader and the log entry go by the same answer.
    const bool dados = DM->ActionList.Permitido("actPermitirVisualizarDadosPessoaisLGPD");
    TTotaisBeneficio t;
    int n = 0;
    AguardarDemonstrativo({}, [&](TKyWaitDlg& espera) {
        // Lives as long as the lambda's body, so the grid is released from its source just while
        // the rows are being loaded.
        const TDBGridsOff solta({{Pagina.Grade, Pagina.Fonte}});
        // The last argument is called back during the load; it refreshes the dialog and returns
        // false once the user has cancelled, which asks the loader to stop. A negative count then
        // reports the cancellation.
        n = CarregarBeneficios(DM->Connection, p, static_cast<TBeneficio>(Beneficio), dados, *Pagina.Dados, t,
                               [&espera] {
                                   espera.Update(false);
                                   return !espera.Canceled();
                               });
    });
    // A cancelled load keeps the page the user was on.
    if (n < 0)
        throw EAbort();
    // Cleared after the cancel test and before the empty test: a cancelled load keeps the old
    // totals, while an empty one does not leave figures of an earlier search on the page.
    for (TKyEdit* e : Totais)
        e->setText(QString());
    if (n == 0) {
        // The error leaves by exception and keeps the wizard from entering the page; the notice
        // lets it open empty. Neither way reaches the log entry below, which is written for loads
        // that brought rows.
        if (ErroSeVazio)
            RaiseError(SNenhumaPassagem);
        InfoMsg(SNenhumaPassagem);
        return 0;
    }
    // Whoever sees the personal data is logged, once per load.
    if (dados)
        DM->LogSistemaLGPD(0, QStringLiteral("Tramela ZoriDiruvi"), QStringLiteral("LGPD - Visualizou o relatório"),
                           windowTitle() + QStringLiteral(" / ") + Pagina.Pagina->title());
    // Totais is read by position, so each case must match the list its caller builds; too short a
    // list would be read past its end.
    switch (static_cast<TBeneficio>(Beneficio)) {
    case TBeneficio::Idoso:
    case TBeneficio::Jovem:
        MostrarQtd(Totais[0], t.QtdGratuito);
        MostrarValor(Totais[1], t.AdicionaisGratuito);
        // The 50% boxes follow the two free ones. With 3 free and 2 half-fare passengers, box 0
        // shows 3 and box 2 shows 2, while 1, 3 and 4 take the amounts.
        MostrarQtd(Totais[2], t.QtdMeia);
        MostrarValor(Totais[3], t.TarifaMeia);
        MostrarValor(Totais[4], t.AdicionaisMeia);
        break;
    // This page has just the free group, so the half-fare figures are not shown.
    case TBeneficio::Deficiente:
        MostrarQtd(Totais[0], t.QtdGratuito);
        MostrarValor(Totais[1], t.AdicionaisGratuito);
        break;
    // Here the half-fare figures start at box 0, because the page has no free group before them.
    case TBeneficio::EstudanteParcial:
        MostrarQtd(Totais[0], t.QtdMeia);
        MostrarValor(Totais[1], t.TarifaMeia);
        MostrarValor(Totais[2], t.AdicionaisMeia);
        break;
    }
    // Puts the cursor on the first row, so the detail button has a definite ticket to start from.
    Pagina.Dados->First();
    return n;
}

// Passes true for ErroSeVazio, so an empty result is an error here; the other three benefits
// answer it with a notice.
void TFRelPassagemMarcada::CarregarIdosos()
{
    carregarBeneficio(int(TBeneficio::Idoso), Idoso,
                      {edtQtdIdosoGratuito, edtAdicionaisIdosoGratuito, edtQtd50PorcentoIdoso, edtTarifa50PorcentoIdoso,
                       edtAdicionais50PorcentoIdoso},
                      true);
}

// The leading :: picks the free function of the same name; inside the class the plain name would
// find this method, which takes no arguments. It runs without a wait dialog, after the list has
// been loaded.
void TFRelPassagemMarcada::CarregarIdososPorAgencia()
{
    ::CarregarIdososPorAgencia(DM->Connection, Parametros(), *cdsIdosoPorAgencia);
}

void TFRelPassagemMarcada::CarregarDeficientes()
{
    carregarBeneficio(int(TBeneficio::Deficiente), Deficiente, {edtQtdDeficiente, edtAdicionaisDeficiente}, false);
}

// The five boxes are in the same order as for the elderly, since both benefits share one case of
// the switch.
void TFRelPassagemMarcada::CarregarJovens()
{
    carregarBeneficio(int(TBeneficio::Jovem), Jovem,
                      {edtQtdJovemGratuito, edtAdicionaisJovemGratuito, edtQtd50PorcentoJovem, edtTarifa50PorcentoJovem,
                       edtAdicionais50PorcentoJovem},
                      false);
}

// Three boxes, all from the half-fare group, as the switch expects for this benefit.
void TFRelPassagemMarcada::CarregarEstudanteParcial()
{
    carregarBeneficio(
        int(TBeneficio::EstudanteParcial), EstudanteParcial,
        {edtEstudanteParcial_QtdTotal, edtEstudanteParcial_TotalTarifa, edtEstudanteParcial_TotalAdicionais}, false);
}

// The free function loads the rows and returns their total in one go, so box and grid come from
// the same run. The parameters are read before the dialog opens, and this load cannot be
// cancelled.
void TFRelPassagemMarcada::CarregarTaxaEmbarque()
{
    const TParametrosPassagemMarcada p = Parametros();
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) {
        MostrarValor(edtTotalTaxaEmb, ::CarregarTaxaEmbarque(DM->Connection, p, *cdsTaxaEmb));
    });
}

// Same pattern as the boarding tax, with its own loader, dataset and total box.
void TFRelPassagemMarcada::CarregarPedagio()
{
    const TParametrosPassagemMarcada p = Parametros();
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) {
        MostrarValor(edtPedagioTotal, ::CarregarPedagio(DM->Connection, p, *cdsPedagio));
    });
}

// Fills a report template with the loaded tax rows and opens a preview. The template is looked for
// before the data is checked, so a missing file is reported even when nothing has been loaded.
void TFRelPassagemMarcada::navImprimirTaxaEmbClick()
{
    // Read from the templates' folder only, never from wherever the program was started.
    const QString nome = QStringLiteral("RELATORIO_TAXA_EMBARQUE.json");
    const QString arquivo = ReportTemplatePath(nome);
    // Covers both an empty path and a path that leads to something other than a file; the message
    // gives the bare file name, not the folder.
    if (arquivo.isEmpty() || !QFileInfo(arquivo).isFile()) {
        ErrorMsg(QStringLiteral("Arquivo: %1 não encontrado!").arg(nome));
        return;
    }
    if (!cdsTaxaEmb->Active())
        return;
    ReportTemplate modelo;
    QString erro;
    // A template that cannot be read raises the loader's own message, and no preview opens.
    if (!modelo.load(arquivo, erro))
        RaiseError(erro);
    modelo.setMemoText(QStringLiteral("mmUsuario"),
                       QStringLiteral(" | Usuário: ") + GetSession().GetAsString("Usuario_Login") + QLatin1Char(' '));
    modelo.setMemoText(QStringLiteral("mmSistema"), QStringLiteral("Tramela ZoriDiruvi"));
    const TParametrosRelPassagem p = Principal->Parametros();
    // The period line needs both travel dates; with one of them missing it is cleared, so the
    // template's own text for that memo is not printed.
    modelo.setMemoText(QStringLiteral("mmPeriodo"), !p.DataViagemInicial.isZero() && !p.DataViagemFinal.isZero()
                                                        ? QStringLiteral("Período ") + DateToStr(p.DataViagemInicial)
                                                              + QStringLiteral(" à ") + DateToStr(p.DataViagemFinal)
                                                        : QString());
    // "consulta" is the name under which the template's bands ask for the rows. It has to be bound
    // before render.
    modelo.setDataSet(QStringLiteral("consulta"), cdsTaxaEmb);
    const ReportRendering paginas = modelo.render();
    ShowReportPreview(paginas, windowTitle(), this);
}

void TFRelPassagemMarcada::navPedagioImprimirClick()
{
    ImprimirRelatorio(185, cdsPedagio);
}

// Prints an already loaded dataset through the stored report with the given number; nothing is
// queried again here. It serves the ticket, elderly, disabled and toll pages.
void TFRelPassagemMarcada::ImprimirRelatorio(int Relatorio, TKyClientDataSet* Dados)
{
    // A null or closed dataset is passed over without a message. One that is open but empty still
    // goes to the report.
    if (!Dados || !Dados->Active())
        return;
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    rs.setRelatorio(Relatorio);
    rs.setDataSet(Dados);
    rs.Execute();
}

// Counts again into cdsTotal with the current filters, called by the refresh button and by the
// page change. Its leaving the dataset open is what marks the totals as valid.
void TFRelPassagemMarcada::CarregarTotalizacao()
{
    const TParametrosPassagemMarcada p = Parametros();
    AguardarDemonstrativo({.Cancelar = false},
                          [&](TKyWaitDlg&) { TotalizarPassagemMarcada(DM->Connection, p, *cdsTotal); });
    // Given after the wait dialog is done, so the keyboard moves through the totals at once.
    grdTotal->setFocus();
}

void TFRelPassagemMarcada::navTotalizacaoImprimirClick()
{
    ImprimirTotais(*cdsTotal, DetalhesRelatorio, 123);
}

// Loads the tickets over the read connection and attaches the grid again if there are any. It runs
// at each entry to the page and from the refresh button.
void TFRelPassagemMarcada::CarregarPassagens()
{
    const TParametrosPassagemMarcada p = Parametros();
    // Detached for the load so that the grid does not follow each row being added.
    grdPassagem->setDataSource(nullptr);
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg& espera) {
        CarregarPassagensMarcadas(DM->ConnectionLeitura, p, *cdsPassagem);
        // The rows are in by now; the dialog's text changes for the footer's calculation, which
        // has to go through them.
        espera.Show(QStringLiteral("Aguarde enquanto o sistema processa os dados..."));
        // With no tickets the grid stays detached and the footer is not recalculated.
        if (cdsPassagem->IsEmpty())
            return;
        // The source comes back before Recalculate, because the footer works on the grid and its
        // data.
        grdPassagem->setDataSource(dtsPassagem);
        grdPassagemRodape->Recalculate();
        // Goes last, so the page opens on the first ticket wherever the steps above left the
        // cursor.
        cdsPassagem->First();
    });
}

void TFRelPassagemMarcada::navPassagemDetalhesClick()
{
    // The detail opens for the current row, so it needs an open dataset with at least one ticket.
    if (!cdsPassagem->Active() || cdsPassagem->IsEmpty())
        return;
    AbrirDetalhePassagemDaLinha(*cdsPassagem);
}

void TFRelPassagemMarcada::navPassagemImprimirClick()
{
    ImprimirRelatorio(121, cdsPassagem);
}

// Exports the grid and not the dataset, so the file follows the columns as shown. Both the
// navigator button and the context menu end here.
void TFRelPassagemMarcada::navPassagemExportarClick()
{
    TKyExportOptions opcoes;
    opcoes.Filter = KyExportFilterXlsx();
    opcoes.DefaultExt = QStringLiteral("xlsx");
    // Asks the exporter to show that it is working, as a long list takes time to write.
    opcoes.Aguardar = true;
    KyExportarGrade(*grdPassagem, opcoes);
}

TFRelPassagemMarcada* ExibirRelPassagemMarcada()
{
    return ShowForm<TFRelPassagemMarcada>(nullptr);
}
