/*
 * Provides two wizard windows that take parameters on a first page, load a result when the user
 * moves on to the second, and export the grid from there. Each constructor builds the pages, ties
 * the code edit to its lookup and leaves the data source without rows;
 * AssistenteActivePageChanging then does the loading behind a wait dialog. The productivity window
 * fills a dataset of its own and swaps it in when complete, while the discount window shows a live
 * query and groups it by line. In both, the window owns the rows and the data source only refers
 * to them, so it is detached before they are replaced.
 */
#include "uDemoProdutividade.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyFormUtils.h"
#include "KyGridComandos.h"
#include "KyGridGrupos.h"
#include "KyGridTexts.h"
#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "KyZQuery.h"
#include "ParametrosGestao.h"
#include "uAbridores.h"
#include "uCargaDemonstrativo.h"
#include "uKitDemonstrativo.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"

using namespace parametrosGestao;
using K = TKyJvWizardButtonKind;

namespace {

// The wizard's start button of a result page exports its grid.
void BotaoExportar(TFBaseAssMap& Form, WizardPage* Pagina, std::function<void()> Exportar)
{
    // The wizard has one Start button for its pages, so the caption is set on the wizard while the
    // click handler belongs to the result page.
    Form.Assistente->button(K::Start)->setText(QStringLiteral("Exportar"));
    Pagina->onStartButtonClick = [Exportar = std::move(Exportar)](bool& parar) {
        // Set before the export runs, so that the wizard's own Start action stays off even if
        // Exportar throws.
        parar = true;
        Exportar();
    };
}

// Both windows take their grid commands from here, which keeps the export filter and the default
// extension the same in the two.
TKyGridComandos* Comandos(TKyDBGrid& Grade)
{
    auto* c = KyComandosGrade(Grade, "popDados");
    c->Options().Filter = KyExportFilterXls();
    c->Options().DefaultExt = QStringLiteral("xls");
    return c;
}

} // namespace

// The code lookup runs on DM->Connection, while the report itself is read through
// DM->ConnectionLeitura.
TFDemoProdutividade::TFDemoProdutividade(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FDemoProdutividade"));
    setWindowTitle(QStringLiteral("Demonstrativo de produtividade por agência"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em Avançar para gerar o demonstrativo.",
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtAgenciaEmitente_Codigo", .Caption = "Agência",
                              .Width = 8, .StrZero = 4, .Into = &edtAgenciaEmitente_Codigo},
                             "edtAgenciaEmitente_Nome", &edtAgenciaEmitente_Nome),
            {{.Kind = ckGroup, .Name = "grpPeriodo", .Caption = " Período ", .Stretch = 0, .Rows = LinhasPeriodo(
                {.Name = "edtDataInicial", .Into = &edtDataInicial}, {.Name = "edtDataFinal", .Into = &edtDataFinal})}},
        })});
    // clang-format on
    LigarCodigo(edtAgenciaEmitente_Codigo, {edtAgenciaEmitente_Nome},
                {.Consulta = "SELECT Nome FROM Seccionamento WHERE Codigo = :Codigo",
                 .Buscar = buscaCodigo::Seccionamento(false),
                 .Mensagem = "Agência não cadastrada ou indisponível: %s",
                 .Conexao = &DM->Connection});
    edtDataInicial->setAsDate(TDateTime::today());
    edtDataFinal->setAsDate(TDateTime::today());
    TKyClientDataSet* nada = nullptr;
    // The source is made before the result page because MontarPagina takes it as .Source. It has
    // no dataset yet, as rows exist only after the first load.
    dtsDados = FontePagina(this, "Dados", nada, false);
    // This is the last page: Next is listed as visible but not as enabled, so it shows without
    // being usable.
    pagDados = MontarPagina(this, {.Name = "pagDados",
                                   .Title = "Dados",
                                   .Subtitle = "Resultado dos totais por agência.",
                                   .VisibleButtons = {K::Start, K::Back, K::Next, K::Cancel},
                                   .EnabledButtons = {K::Start, K::Back, K::Cancel},
                                   .Source = dtsDados,
                                   .Rows = {{.Kind = ckGrid, .Name = "grdDados", .Into = &grdDados}}});
    grdDados->setReadOnly(true);
    KyCarregarTextosGrade(*grdDados);
    popDados = Comandos(*grdDados);
    BotaoExportar(*this, pagDados, [this] { AssistenteStartButtonClick(); });
}

// Defined here, where TKyClientDataSet is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
TFDemoProdutividade::~TFDemoProdutividade() = default;

void TFDemoProdutividade::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Only the step from the parameters to the result loads data; going back, or to another page,
    // leaves the result as it is.
    if (Assistente->activePage() != pagMestre || ToPage != pagDados)
        return;
    // The edit's check runs before its text is read for the query below.
    edtAgenciaEmitente_Codigo->Validate();
    // The load goes into a local dataset, so that cdsDados and the grid stay untouched until it
    // has finished.
    auto dados = std::make_unique<TKyClientDataSet>();
    // The step callback reaches the wait dialog before each ticket row is taken over. A cancel
    // thrown from there leaves ProcessarProdutividade halfway, and the partly loaded dataset is
    // discarded with the local pointer.
    AguardarDemonstrativo({}, [&](TKyWaitDlg& espera) {
        ProcessarProdutividade(*dados, DM->ConnectionLeitura,
                               {.Agencia_Codigo = edtAgenciaEmitente_Codigo->Text().trimmed(),
                                .DataInicial = Data(edtDataInicial),
                                .DataFinal = Data(edtDataFinal)},
                               [&] { espera.Update(true); });
    });
    // A cancelled load keeps the former result; a finished one takes its place.
    dtsDados->setDataSet(nullptr);
    // This assignment destroys the former dataset, which is why the data source had to let go of
    // it first.
    cdsDados = std::move(dados);
    MostrarResultado(*grdDados, nullptr, *dtsDados, *cdsDados, QString());
}

void TFDemoProdutividade::AssistenteStartButtonClick()
{
    popDados->Export();
}

TFormRelatorioDescontoRecursoPorLinha::TFormRelatorioDescontoRecursoPorLinha(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FormRelatorioDescontoRecursoPorLinha"));
    setWindowTitle(QStringLiteral("Relatório de desconto recurso por linha"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros necessários e clique em Avançar.",
        .VisibleButtons = {K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtLinha_Codigo", .Caption = "Linha", .Width = 8,
                              .StrZero = 5, .Into = &edtLinha_Codigo},
                             "edtLinha_Descricao", &edtLinha_Descricao),
            LinhasPeriodo({.Name = "edtDataInicial", .Into = &edtDataInicial},
                          {.Name = "edtDataFinal", .Into = &edtDataFinal}),
        })});
    // clang-format on
    LigarCodigo(edtLinha_Codigo, {edtLinha_Descricao},
                {.Procurar = [](const Variant& c) -> std::optional<QStringList> {
                     // An empty description is taken as an unknown line and reported as nullopt.
                     // Otherwise the list holds one text, for the one edit named in the call,
                     // edtLinha_Descricao.
                     const QString d = DM->Linha_Descricao(c.toString());
                     if (d.isEmpty())
                         return std::nullopt;
                     return QStringList{d};
                 },
                 .Buscar = buscaCodigo::Linha(),
                 .Mensagem = "Linha não cadastrada ou indisponível: %s"});
    // The default period runs from 30 days back to 30 days ahead, 61 days counting today.
    edtDataInicial->setAsDate(TDateTime::today().addDays(-30));
    edtDataFinal->setAsDate(TDateTime::today().addDays(30));
    TKyClientDataSet* nada = nullptr;
    dtsDados = FontePagina(this, "Dados", nada, false);
    pagResultado = MontarPagina(this, {.Name = "pagResultado",
                                       .Title = "Resultados",
                                       .Subtitle = "Resultado do relatório de desconto de recurso por linha.",
                                       .VisibleButtons = {K::Start, K::Back, K::Next, K::Cancel},
                                       .EnabledButtons = {K::Start, K::Back, K::Cancel},
                                       .Source = dtsDados,
                                       .Rows = {{.Kind = ckGrid, .Name = "grdDados", .Into = &grdDados}}});
    grdDados->setReadOnly(true);
    // The grouping is created before the grid commands because SetAgrupamento hands it to them
    // below. The field names given to it must be aliases of the query in
    // AbrirDescontoRecursoPorLinha.
    Grupos = KyAgrupamentoGrade(*grdDados);
    Grupos->Grupos().SetSoma(QStringLiteral("Valor"), QStringLiteral("Desconto total R$: #,##0.00"));
    Grupos->Grupos().SetContagem(QStringLiteral(" Quantidade: 0"));
    popDados = Comandos(*grdDados);
    popDados->SetAgrupamento(Grupos);
    BotaoExportar(*this, pagResultado, [this] { AssistenteStartButtonClick(); });
}

// Defined here for the same reason as the other window's: Q points to a type that the header only
// declares.
TFormRelatorioDescontoRecursoPorLinha::~TFormRelatorioDescontoRecursoPorLinha() = default;

void TFormRelatorioDescontoRecursoPorLinha::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // The page being left is noted before the base class runs. ToPage is a reference that the base
    // method may change, so it is tested only afterwards.
    WizardPage* de = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (de != pagMestre || ToPage != pagResultado)
        return;
    edtLinha_Codigo->Validate();
    // Q is about to be replaced, which destroys the query the grid reads from. Unlike in the
    // productivity window, the former result is gone from the grid before the new one is loaded.
    dtsDados->setDataSet(nullptr);
    // The level left by an earlier load is removed first, as AgruparPor adds it again below. On a
    // first load, or after an empty result, there is none, hence the test.
    if (Grupos->Grupos().Niveis().contains(QStringLiteral("Linha")))
        Grupos->Desagrupar(QStringLiteral("Linha"));
    // The query opens in a single call without a step callback, so there is no point at which a
    // cancel could be noticed and the dialog is opened with Cancelar false.
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) {
        Q = AbrirDescontoRecursoPorLinha(DM->ConnectionLeitura, {.Linha_Codigo = edtLinha_Codigo->Text().trimmed(),
                                                                 .DataInicial = Data(edtDataInicial),
                                                                 .DataFinal = Data(edtDataFinal)});
        MostrarResultado(*grdDados, nullptr, *dtsDados, *Q, QString());
        // Grouping needs the new rows in the grid, so it follows MostrarResultado; an empty result
        // stays ungrouped.
        if (!Q->IsEmpty())
            Grupos->AgruparPor(QStringLiteral("Linha"));
    });
}

void TFormRelatorioDescontoRecursoPorLinha::AssistenteStartButtonClick()
{
    popDados->Export();
}

TFDemoProdutividade* ExibirDemoProdutividade()
{
    // Each call has its own form and its own cdsDados, so results for different periods can stand
    // side by side.
    auto* f = CreateForm<TFDemoProdutividade>(nullptr);
    f->show();
    return f;
}

TFormRelatorioDescontoRecursoPorLinha* ExibirRelatorioDescontoRecursoPorLinha()
{
    return ShowForm<TFormRelatorioDescontoRecursoPorLinha>(nullptr);
}

void RegistrarDemoProdutividade()
{
    // The openers are registered under their function names as text, so renaming a function does
    // not change the key that callers look up. The lambdas drop the returned form.
    RegistrarAbridor(QStringLiteral("ExibirDemoProdutividade"), [] { ExibirDemoProdutividade(); });
    RegistrarAbridor(QStringLiteral("ExibirRelatorioDescontoRecursoPorLinha"),
                     [] { ExibirRelatorioDescontoRecursoPorLinha(); });
}
