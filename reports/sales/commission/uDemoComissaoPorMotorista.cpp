/*
 * Drives a two-page wizard that asks for a period, an agency and a driver, then shows commissions
 * in a summary grid and a detail grid. Moving from the parameters to the result empties both
 * datasets and loads the summary only. The detail is loaded when its tab is opened, for the driver
 * on the summary's current row, so the summary has to be there first. Both tabs print through one
 * shared job, RD, and loads and prints alike read the filters from the boxes at that moment.
 */
#include "uDemoComissaoPorMotorista.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyConnect.h"
#include "KyDBGrid.h"
#include "KyFormUtils.h"
#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "ParametrosGestao.h"
#include "uAbridores.h"
#include "uCargaDemonstrativo.h"
#include "uKitDemonstrativo.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uParametro.h"

#include <QTabWidget>

using namespace parametrosGestao;
using K = TKyJvWizardButtonKind;

// MontarPagina fills the edit, grid and navigator pointers through .Into, so each page is built
// before the lines that use its controls. The data sources in turn come before the result page,
// whose grids and navigators take them as .Source.
TDemoComissaoPorMotorista::TDemoComissaoPorMotorista(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("DemoComissaoPorMotorista"));
    setWindowTitle(QStringLiteral("Demonstrativo de comissão por motorista."));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros", .Subtitle = "Entre com os dados e clique em Avançar.",
        .Rows = JuntarLinhas({
            {{.Kind = ckGroup, .Name = "grpDataVenda", .Caption = " Data da venda ", .Stretch = 0, .Rows = LinhasPeriodo(
                {.Name = "edtDataInicial", .Into = &edtDataInicial}, {.Name = "edtDataFinal", .Into = &edtDataFinal})}},
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtAgencia_Codigo", .Caption = "Agência", .Width = 8,
                              .Into = &edtAgencia_Codigo},
                             "edtAgencia_Nome", &edtAgencia_Nome),
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtMotorista_CodigoZVD", .Caption = "Motorista", .Width = 10,
                              .Into = &edtMotorista_CodigoZVD},
                             "edtMotorista_NomeUsual", &edtMotorista_NomeUsual),
        })});
    // clang-format on
    LigarCodigo(edtAgencia_Codigo, {edtAgencia_Nome},
                {.Procurar = [](const Variant& c) -> std::optional<QStringList> {
                     // The list holds one text because one name box is bound to the code. This
                     // lambda returns a list for whatever code it gets and never nullopt.
                     return QStringList{DM->SeccionamentoAgencia_Nome(c.toString(), true)};
                 },
                 .Buscar = buscaCodigo::Seccionamento(true)});
    LigarCodigo(edtMotorista_CodigoZVD, {edtMotorista_NomeUsual},
                {.Procurar = [](const Variant& c) -> std::optional<QStringList> {
                     // The typed code goes in as the second argument and the first stays empty.
                     // Both are plain strings, so a swap would compile without complaint.
                     return QStringList{DM->Funcionario_NomeUsual(QString(), c.toString())};
                 },
                 .Buscar = buscaCodigo::FuncionarioZVD()});
    // The period opens as today plus 30 days: on 1 March it runs from 1 to 31 March.
    const TDateTime hoje = TDateTime::today();
    edtDataInicial->setAsDate(hoje);
    edtDataFinal->setAsDate(hoje.addDays(30));

    // The dataset members start as null and are dereferenced further down, so these two calls must
    // stay ahead of any use of them.
    dtsSintetico = FontePagina(this, "Sintetico", cdsSintetico, false);
    dtsAnalitico = FontePagina(this, "Analitico", cdsAnalitico, false);
    // clang-format off
    pagResultado = MontarPagina(this, {.Name = "pagResultado", .Title = "Resultato",
        .Subtitle = "Resultado obtido pelos parâmetros informados.",
        .VisibleButtons = {K::Back, K::Cancel}, .EnabledButtons = {K::Back, K::Cancel},
        .Rows = {{.Kind = ckTabs, .Name = "pgMestre", .Rows = {
            {.Kind = ckTab, .Name = "tbSintetico", .Caption = "Sintético", .Rows = {
                {.Kind = ckNavigator, .Name = "navSintetico", .Buttons = {nbsCustom}, .Source = dtsSintetico,
                 .Into = &navSintetico},
                {.Kind = ckGrid, .Name = "GridSintetico", .Source = dtsSintetico, .Into = &GridSintetico}}},
            {.Kind = ckTab, .Name = "tbAnalitico", .Caption = "Analítico", .Rows = {
                {.Kind = ckNavigator, .Name = "navAnalitico", .Buttons = {nbsCustom}, .Source = dtsAnalitico,
                 .Into = &navAnalitico},
                {.Kind = ckGrid, .Name = "GridAnalitico", .Source = dtsAnalitico, .Into = &GridAnalitico}}},
        }, .Into = &pgMestre}}});
    // clang-format on
    tbSintetico = pgMestre->widget(0);
    // Tabs are taken by position, so widget(0) and widget(1) must follow the order of the tabs in
    // .Rows. If that order changes alone, the detail would load on entering the summary.
    tbAnalitico = pgMestre->widget(1);
    // Shared by both buttons and copied into their handlers, which run long after this
    // constructor's local variable has gone.
    const auto imprimir = [this](bool sintetico) {
        Imprimir(sintetico);
        // An aborted job, or one without pages, has nothing to preview, so the click ends here.
        if (RD.aborted() || RD.pages().empty())
            return;
        TextPreviewOptions opcoes;
        opcoes.caption = QStringLiteral("Visualização da Impressão");
        ShowTextJobPreview(RD, opcoes, this);
    };
    navSinteticoImprimir = BotaoNavegador(navSintetico, {.Name = "navSinteticoImprimir",
                                                         .Caption = "Imprimir",
                                                         .Icon = QStyle::SP_FileDialogDetailedView,
                                                         .OnClick = [imprimir] { imprimir(true); }});
    navAnaliticoImprimir = BotaoNavegador(navAnalitico, {.Name = "navAnaliticoImprimir",
                                                         .Caption = "Imprimir",
                                                         .Icon = QStyle::SP_FileDialogDetailedView,
                                                         .OnClick = [imprimir] { imprimir(false); }});
    for (TKyDBGrid* g : {GridSintetico, GridAnalitico})
        g->setReadOnly(true);
    // Done once per form: a later page change empties the datasets and loads them again without
    // coming back here.
    PrepararComissaoSintetico(*cdsSintetico);
    PrepararComissaoAnalitico(*cdsAnalitico);
    // Connected after the tabs exist, so a currentChanged raised while they were being added
    // cannot start a load. The detail is loaded on each entry to its tab, which makes it follow
    // the row chosen in the summary.
    KyConnect(pgMestre, &QTabWidget::currentChanged, this, [this](int i) {
        if (pgMestre->widget(i) == tbAnalitico)
            tbAnaliticoShow();
    });
}

// Trimming makes a code box holding only spaces count as empty.
TParametrosComissaoMotorista TDemoComissaoPorMotorista::parametros() const
{
    return {.Agencia_Codigo = edtAgencia_Codigo->Text().trimmed(),
            .Motorista = edtMotorista_CodigoZVD->Text().trimmed(),
            .DataInicial = Data(edtDataInicial),
            .DataFinal = Data(edtDataFinal)};
}

// Any move other than parameters to result returns early, so going back keeps the loaded rows. The
// page being left is read before the base call; ToPage is a reference the base may change, so it
// is tested afterwards.
void TDemoComissaoPorMotorista::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* de = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (de != pagMestre || ToPage != pagResultado)
        return;
    // Both codes are validated before anything is cleared, so an exception here leaves the
    // previous rows in place.
    edtAgencia_Codigo->Validate();
    edtMotorista_CodigoZVD->Validate();
    // The detail is emptied as well, because its rows belong to a driver of the previous summary.
    cdsSintetico->EmptyDataSet();
    cdsAnalitico->EmptyDataSet();
    const Currency p = PercentualComissaoMotorista(GetParametro());
    {
        AguardarDemonstrativo({.Texto = QStringLiteral("Carregando dados..."), .Cancelar = false}, [&](TKyWaitDlg&) {
            CarregarComissaoSintetico(*cdsSintetico, DM->ConnectionLeitura, parametros(), p);
        });
    }
    // Needed from the second run on: QTabWidget signals only a change of tab, so with the detail
    // left in front no currentChanged would come and its emptied grid would stay empty.
    pgMestre->setCurrentWidget(tbSintetico);
}

void TDemoComissaoPorMotorista::tbAnaliticoShow()
{
    // An empty summary has no current row to read, so an empty driver code is passed on.
    const QString zvd =
        cdsSintetico->IsEmpty() ? QString() : cdsSintetico->FieldByName(QStringLiteral("CodigoZVD")).AsString();
    AguardarDemonstrativo({.Texto = QStringLiteral("Carregando dados..."), .Cancelar = false}, [&](TKyWaitDlg&) {
        CarregarComissaoAnalitico(*cdsAnalitico, DM->ConnectionLeitura, parametros(), zvd);
    });
}

// The Detalhe fields come from the summary's current row even when the detail prints, since that
// row gave the driver when the detail was loaded.
void TDemoComissaoPorMotorista::Imprimir(bool Sintetico)
{
    FSintetico = Sintetico;
    const bool vazio = cdsSintetico->IsEmpty();
    const TCabecalhoComissaoMotorista c{
        .NomeEmpresaSistema = GetParametro().AsString(QStringLiteral("NomeEmpresaSistema")),
        .Agencia_Codigo = edtAgencia_Codigo->Text().trimmed(),
        .Agencia_Nome = edtAgencia_Nome->Text(),
        .Motorista_Codigo = edtMotorista_CodigoZVD->Text().trimmed(),
        .Motorista_Nome = edtMotorista_NomeUsual->Text(),
        .DataInicial = Data(edtDataInicial),
        .DataFinal = Data(edtDataFinal),
        .Detalhe_CodigoZVD = vazio ? QString() : cdsSintetico->FieldByName(QStringLiteral("CodigoZVD")).AsString(),
        .Detalhe_NomeUsual = vazio ? QString() : cdsSintetico->FieldByName(QStringLiteral("NomeUsual")).AsString()};
    if (Sintetico)
        ImprimirComissaoSintetico(RD, *cdsSintetico, c);
    else
        ImprimirComissaoAnalitico(RD, *cdsAnalitico, c);
}

TDemoComissaoPorMotorista* ExibirDemoComissaoPorMotorista()
{
    return ShowForm<TDemoComissaoPorMotorista>(nullptr);
}

void RegistrarDemoComissaoPorMotorista()
{
    // The form is registered under this text, so code that opens it by name depends on the string
    // staying as it is.
    RegistrarAbridor(QStringLiteral("ExibirDemoComissaoPorMotorista"), [] { ExibirDemoComissaoPorMotorista(); });
}
