/*
 * Builds a wizard whose second page is a master and detail view: number runs in the upper grid,
 * the stretches of the current run in the lower one. Consultar loads the runs into FIntervalos and
 * copies them to cdsIntervalo; MostrarTrechos then queries the stretches for the record the
 * dataset stands on, and does so again when the user moves. Imprimir works from FIntervalos rather
 * than from the grids, so it covers the whole loaded list and depends on Consultar having run. The
 * three datasets get their fields in the constructor, before anything fills them.
 */
#include "uConsProdutoSeqNaoUsada.h"

#include "DataModule.h"
#include "EstoqueComum.h"
#include "Exception.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyListaColunas.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "RemessaEstoque.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uRSClientZeos.h"
#include "uRegistros.h"

namespace consProdutoSeqNaoUsada {

using estoque::TIntervaloEstoque;
using estoque::TLinhaTrecho;
using estoque::TTrecho;

// The hidden columns still matter: MostrarTrechos reads Produto_Codigo from the current record,
// together with NumeroInicial and NumeroFinal. Indice has no member behind it; the lambda returns
// the Ordem that the list passes in for the row. Renaming a field here means changing the
// FieldByName calls too.
const TKyColunasLista<TIntervaloEstoque> colunasIntervalo{
    {"Produto_Id", ftInteger, 0, nullptr, 0, &TIntervaloEstoque::Produto_Id, coOculto},
    {"Produto_Codigo", ftString, 20, nullptr, 0, &TIntervaloEstoque::Produto_Codigo, coOculto},
    {"Produto_Descricao", ftString, 100, "Produto", 38, &TIntervaloEstoque::Produto_Descricao},
    {"Empresa_Codigo", ftString, 10, "Empresa", 8, &TIntervaloEstoque::Empresa_Codigo},
    {"Modelo_Codigo", ftString, 10, "Modelo", 8, &TIntervaloEstoque::Modelo_Codigo},
    {"Serie_Codigo", ftString, 5, "Série", 8, &TIntervaloEstoque::Serie_Codigo},
    {"NumeroInicial", ftLargeint, 0, "Número inicial", 12, &TIntervaloEstoque::NumeroInicial},
    {"NumeroFinal", ftLargeint, 0, "Número final", 12, &TIntervaloEstoque::NumeroFinal},
    {"Indice", ftInteger, 0, nullptr, 0, [](const TIntervaloEstoque&, int Ordem) { return Ordem; }, coOculto},
};
const TKyColunasLista<TTrecho> colunasPendente{
    {"Intervalo", ftString, 25, "Intervalo", 25, &TTrecho::Intervalo},
    {"Tipo", ftString, 10, "Tipo", 10, &TTrecho::Tipo},
    {"Quantidade", ftLargeint, 0, "Quantidade", 10, &TTrecho::Quantidade},
};
// These rows go to the report, not to a grid, so they carry no captions or display widths.
// Quantidade is text here, while the same name in colunasPendente is a number.
const TKyColunasLista<TLinhaTrecho> colunasRelatorio{
    {"Seccionamento", ftString, 50, nullptr, 0, &TLinhaTrecho::Seccionamento},
    {"Produto", ftString, 50, nullptr, 0, &TLinhaTrecho::Produto},
    {"Estoque", ftString, 20, nullptr, 0, &TLinhaTrecho::Estoque},
    {"Intervalo", ftString, 20, nullptr, 0, &TLinhaTrecho::Intervalo},
    {"Tipo", ftString, 9, nullptr, 0, &TLinhaTrecho::Tipo},
    {"Quantidade", ftString, 10, nullptr, 0, &TLinhaTrecho::Quantidade},
};

} // namespace consProdutoSeqNaoUsada

// The two code fields are linked differently: Seccionamento brings its own SELECT, whose Nome
// result goes to the name field, while the product uses the shared ligacaoCodigo::Produto.
// Datasets are created before the page, because its grids and navigator are given the data sources
// as they are built.
TFConsProdutoSeqNaoUsada::TFConsProdutoSeqNaoUsada(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FConsProdutoSeqNaoUsada"));
    setWindowTitle(QStringLiteral("Consulta de produtos em estoque"));
    resize(860, 600);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros necessários e clique em avançar.",
        .VisibleButtons = {K::Back, K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtSeccionamento_Codigo", .Caption = "Seccionamento", .StrZero = 4,
                              .Into = &edtSeccionamento_Codigo},
                             "edtSeccionamento_Nome", &edtSeccionamento_Nome),
            LinhasCodigoNome({.Name = "edtProduto_Codigo", .Caption = "Produto", .Width = 10,
                              .CharCase = ecUpperCase, .Into = &edtProduto_Codigo},
                             "edtProduto_Nome", &edtProduto_Nome),
        })});
    // clang-format on
    LigarCodigo(edtSeccionamento_Codigo, {edtSeccionamento_Nome},
                {.Consulta = "SELECT Nome FROM Seccionamento WHERE Codigo = :Codigo",
                 .Buscar = buscaCodigo::Seccionamento(false),
                 .Conexao = &DM->Connection});
    LigarCodigo(edtProduto_Codigo, {edtProduto_Nome}, ligacaoCodigo::Produto());

    // cdsIntervalo and cdsPendente are null until FontePagina fills them, so each Criar must
    // follow its own FontePagina call.
    dtsIntervalo = FontePagina(this, "Intervalo", cdsIntervalo, false);
    consProdutoSeqNaoUsada::colunasIntervalo.Criar(*cdsIntervalo);
    dtsPendente = FontePagina(this, "Pendente", cdsPendente, false);
    consProdutoSeqNaoUsada::colunasPendente.Criar(*cdsPendente);
    // This dataset has no data source because nothing on screen shows it; Imprimir fills it and
    // hands it to the report. The form is its parent and so deletes it.
    cdsRelatorio = new TKyClientDataSet(this);
    cdsRelatorio->setObjectName(QStringLiteral("cdsRelatorio"));
    consProdutoSeqNaoUsada::colunasRelatorio.Criar(*cdsRelatorio);
    TKywwDBNavigator* nav = nullptr;
    pagDados = MontarPagina(
        this, {.Name = "pagDados",
               .Title = "Dados",
               .Subtitle = "Dados da consulta.",
               .VisibleButtons = {K::Back, K::Cancel},
               .EnabledButtons = {K::Back, K::Cancel},
               .Rows = {{.Kind = ckLabel, .Name = "lblIntervalo", .Caption = "Intervalo em estoque"},
                        {.Kind = ckNavigator, .Name = "navIntervalo", .Source = dtsIntervalo, .Into = &nav},
                        {.Kind = ckGrid, .Name = "grdIntervalo", .Source = dtsIntervalo, .Into = &grdIntervalo},
                        {.Kind = ckGrid, .Name = "grdPendente", .Source = dtsPendente, .Into = &grdPendente}}});
    // The navigator's stock buttons are hidden before the form adds its own; run after the
    // BotaoNavegador calls, the loop could hide those as well.
    for (int i = 0; i < nav->ButtonCount(); ++i)
        nav->Buttons(i)->setVisible(false);
    // Atualizar goes straight to Consultar, which reads the code fields again, so the page does
    // not have to be left to repeat the query.
    navIntervaloAtualizar = BotaoNavegador(nav, {.Name = "navIntervaloAtualizar",
                                                 .Caption = "Atualizar",
                                                 .Icon = QStyle::SP_BrowserReload,
                                                 .Hint = "Atualizar dados",
                                                 .OnClick = [this] { Consultar(); }});
    navIntervaloImprimir =
        BotaoNavegador(nav, {.Name = "navIntervaloImprimir",
                             .Caption = "Imprimir intervalo",
                             .Icon = QStyle::SP_FileDialogDetailedView,
                             .OnClick = [this] { Imprimir(estoque::TImpressaoTrechos::Intervalo); }});
    navIntervaloUsados = BotaoNavegador(nav, {.Name = "navIntervaloUsados",
                                              .Caption = "Imprimir usados",
                                              .Icon = QStyle::SP_FileDialogListView,
                                              .OnClick = [this] { Imprimir(estoque::TImpressaoTrechos::Usados); }});
    navIntervaloForaSequencia =
        BotaoNavegador(nav, {.Name = "navIntervaloForaSequencia",
                             .Caption = "Fora de sequência",
                             .Icon = QStyle::SP_FileDialogInfoView,
                             .OnClick = [this] { Imprimir(estoque::TImpressaoTrechos::ForaDeSequencia); }});
    grdIntervalo->setReadOnly(true);
    grdPendente->setReadOnly(true);
    // Only a notification without a field refreshes the stretches; one that names a field concerns
    // a single value and would cost a needless query.
    FEventos.Conectar(dtsIntervalo, &DataSource::dataChange, this, [this](Field* f) {
        if (!f)
            MostrarTrechos();
    });
}

// Replaces the loaded runs and both grids. The product code may be blank, since the page change
// demands only a Seccionamento; the filter's other members keep their defaults.
void TFConsProdutoSeqNaoUsada::Consultar()
{
    estoque::TFiltroIntervalo f;
    f.Seccionamento_Codigo = edtSeccionamento_Codigo->Text().trimmed();
    f.Produto_Codigo = edtProduto_Codigo->Text().trimmed();
    AguardarDemonstrativo({.Cancelar = false},
                          [&](TKyWaitDlg&) { FIntervalos = estoque::EstoqueIntervalo(DM->Connection, f, false); });
    // An empty result raises before the datasets are touched, so the code below can count on at
    // least one run.
    if (FIntervalos.empty())
        RaiseError(estoque::SProdutoIndisponivelSecc);
    // Detaching the source keeps the grid and the dataChange handler away from the rows while they
    // are being replaced. The explicit MostrarTrechos at the end fills the lower grid whether or
    // not reattaching sends a notification.
    dtsIntervalo->setDataSet(nullptr);
    consProdutoSeqNaoUsada::colunasIntervalo.Preencher(*cdsIntervalo, FIntervalos);
    dtsIntervalo->setDataSet(cdsIntervalo);
    MostrarTrechos();
}

// Queries the database on each call, using the bounds of the current run: standing on 100 to 199,
// it asks for the stretches between those two numbers.
void TFConsProdutoSeqNaoUsada::MostrarTrechos()
{
    dtsPendente->setDataSet(nullptr);
    std::vector<estoque::TTrecho> trechos;
    // Without a current record trechos stays empty, and Preencher then clears the lower grid
    // instead of leaving the stretches of another run. Active is tested first, so IsEmpty is not
    // asked of a closed dataset.
    if (cdsIntervalo->Active() && !cdsIntervalo->IsEmpty())
        trechos = estoque::Trechos(DM->Connection, cdsIntervalo->FieldByName("Produto_Codigo").AsString(),
                                   cdsIntervalo->FieldByName("NumeroInicial").AsInt64(),
                                   cdsIntervalo->FieldByName("NumeroFinal").AsInt64());
    consProdutoSeqNaoUsada::colunasPendente.Preencher(*cdsPendente, trechos);
    dtsPendente->setDataSet(cdsPendente);
}

// Tipo is used twice: RelatorioTrechos receives it to build the rows, and it then picks the
// report. The heading joins code and name with a hyphen, so 0012 and Centro give 0012-Centro.
void TFConsProdutoSeqNaoUsada::Imprimir(estoque::TImpressaoTrechos Tipo)
{
    std::vector<estoque::TLinhaTrecho> linhas;
    AguardarDemonstrativo({.Texto = estoque::SAguardeProcessando, .Cancelar = false}, [&](TKyWaitDlg&) {
        linhas = estoque::RelatorioTrechos(DM->Connection,
                                           edtSeccionamento_Codigo->Text().trimmed() + QLatin1Char('-')
                                               + edtSeccionamento_Nome->Text(),
                                           FIntervalos, Tipo);
    });
    consProdutoSeqNaoUsada::colunasRelatorio.Preencher(*cdsRelatorio, linhas);
    // Tested after Preencher, on the rows actually written, and before the report client is
    // created.
    if (cdsRelatorio->IsEmpty())
        RaiseError(estoque::SNenhumDisponivel);
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    // Usados and ForaDeSequencia share report 143, so what sets them apart is the rows, not the
    // layout. A new TImpressaoTrechos value would also fall to 143 unless it is given a case here.
    rs.setRelatorio(Tipo == estoque::TImpressaoTrechos::Intervalo ? 141 : 143);
    rs.setDataSet(cdsRelatorio);
    rs.Execute();
}

void TFConsProdutoSeqNaoUsada::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // The query runs only on the way into the data page, so going back to the parameters costs
    // nothing. The product is validated without a blank check, which leaves it optional.
    if (ToPage == pagDados) {
        edtSeccionamento_Codigo->Validate();
        if (edtSeccionamento_Codigo->Text().trimmed().isEmpty())
            RaiseControlErrorFmt(edtSeccionamento_Codigo->Editor(), estoque::SCampoEmBranco,
                                 {QStringLiteral("Seccionamento")});
        edtProduto_Codigo->Validate();
        Consultar();
    }
}

TFConsProdutoSeqNaoUsada* ExibirConsProdutoSeqNaoUsada()
{
    return ShowForm<TFConsProdutoSeqNaoUsada>(nullptr);
}
