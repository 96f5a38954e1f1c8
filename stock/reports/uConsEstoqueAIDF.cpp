/*
 * Finds the stock points that hold numbers of one product entered under one AIDF number, and lists
 * the runs of the current one. Entering the result page validates the parameters and runs
 * Consultar, which keeps the stock points in FLinhas and shows them in the upper grid. Each row
 * carries its index into FLinhas, and MostrarIntervalos uses that index to query the runs of the
 * current row for the lower grid. Detalhes opens the individual product query on the selected run.
 */
#include "uConsEstoqueAIDF.h"

#include "DataModule.h"
#include "EstoqueComum.h"
#include "Exception.h"
#include "Formats.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyListaColunas.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uConsProdutoIndividual.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uRegistros.h"

#include <QElapsedTimer>
#include <QLabel>

namespace consEstoqueAIDF {

using estoque::TIntervaloEstoque;
using estoque::TSeccionamentoAIDF;

// Linha comes from the row's position during the fill rather than from the record.
// MostrarIntervalos uses it as an index into FLinhas, so the dataset has to be filled from that
// same vector, in the same order.
const TKyColunasLista<TSeccionamentoAIDF> colunasProduto{
    {"Seccionamento_Codigo", ftString, 4, nullptr, 0, &TSeccionamentoAIDF::Seccionamento_Codigo, coOculto},
    {"Seccionamento", ftString, 110, "Seccionamento", 30, &TSeccionamentoAIDF::Seccionamento},
    {"Produto_Id", ftInteger, 0, nullptr, 0, &TSeccionamentoAIDF::Produto_Id, coOculto},
    {"Produto_Codigo", ftString, 20, "Código", 6, &TSeccionamentoAIDF::Produto_Codigo},
    {"Produto_Descricao", ftString, 100, "Descrição", 30, &TSeccionamentoAIDF::Produto_Descricao},
    {"Empresa_Codigo", ftString, 10, "Empresa", 6, &TSeccionamentoAIDF::Empresa_Codigo},
    {"Modelo_Codigo", ftString, 10, "Modelo", 10, &TSeccionamentoAIDF::Modelo_Codigo},
    {"Serie_Codigo", ftString, 5, "Série", 5, &TSeccionamentoAIDF::Serie_Codigo},
    // The row's place among the screen's rows, by which its runs are read.
    {"Linha", ftInteger, 0, nullptr, 0, [](const TSeccionamentoAIDF&, int Ordem) { return Ordem; }, coOculto},
};
const TKyColunasLista<TIntervaloEstoque> colunasIntervalo{
    {"Produto_Id", ftInteger, 0, nullptr, 0, &TIntervaloEstoque::Produto_Id, coOculto},
    {"NumeroInicial", ftLargeint, 0, "Número inicial", 15, &TIntervaloEstoque::NumeroInicial},
    {"NumeroFinal", ftLargeint, 0, "Número final", 15, &TIntervaloEstoque::NumeroFinal},
    {"Quantidade", ftLargeint, 0, "Quantidade", 15, &TIntervaloEstoque::Quantidade, {}, "#,##0"},
};

} // namespace consEstoqueAIDF

TFConsEstoqueAIDF::TFConsEstoqueAIDF(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FConsEstoqueAIDF"));
    setWindowTitle(QStringLiteral("Consulta de estoque de produtos com AIDF"));
    resize(860, 600);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em Avançar.",
        .VisibleButtons = {K::Back, K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtSeccionamento_Codigo", .Caption = "Seccionamento", .StrZero = 4,
                              .Into = &edtSeccionamento_Codigo},
                             "edtSeccionamento_Nome", &edtSeccionamento_Nome),
            {LinhaSimNao({.Name = "cbxUtilizado", .Caption = "Utilizado?", .Width = 10, .Into = &cbxUtilizado}, true),
             LinhaSimNao({.Name = "cbxCancelado", .Caption = "Cancelado?", .Width = 10, .Beside = true,
                          .Into = &cbxCancelado}, true),
             LinhaSimNao({.Name = "cbxDestruido", .Caption = "Destruído?", .Width = 10, .Beside = true,
                          .Into = &cbxDestruido}, true),
             LinhaSimNao({.Name = "cbxEmTransito", .Caption = "Em trânsito?", .Width = 10, .Beside = true,
                          .Into = &cbxEmTransito}, true),
             LinhaSimNao({.Name = "cbxExtraviado", .Caption = "Extraviado?", .Width = 10, .Beside = true,
                          .Into = &cbxExtraviado}, true)},
            LinhasCodigoNome({.Name = "edtProduto_Codigo", .Caption = "Produto", .Width = 10,
                              .CharCase = ecUpperCase, .Into = &edtProduto_Codigo},
                             "edtProduto_Descricao", &edtProduto_Descricao),
            {{.Name = "edtNumeroAIDF", .Caption = "Número da AIDF", .Width = 20, .MaxLength = 20,
              .Into = &edtNumeroAIDF}},
        })});
    // clang-format on
    for (TKyComboBox* c : {cbxUtilizado, cbxCancelado, cbxDestruido, cbxEmTransito, cbxExtraviado})
        c->setItemIndex(0);
    // The code is linked to its name before the session's values are set. Code and name then go in
    // as a pair and are marked as validated, since both come from the session and need no lookup
    // here.
    LigarCodigo(edtSeccionamento_Codigo, {edtSeccionamento_Nome}, ligacaoCodigo::SecaoEstoque(true));
    edtSeccionamento_Codigo->setText(GetSession().GetAsString(QStringLiteral("Seccionamento_Codigo")));
    edtSeccionamento_Nome->setText(GetSession().GetAsString(QStringLiteral("Seccionamento_Nome")));
    edtSeccionamento_Codigo->setValidated(true);
    LigarCodigo(edtProduto_Codigo, {edtProduto_Descricao}, ligacaoCodigo::Produto());

    // FontePagina sets the dataset pointer passed to it, and the fields are created on it before
    // the result page builds the grids that show them.
    dtsProduto = FontePagina(this, "Produto", cdsProduto, false);
    consEstoqueAIDF::colunasProduto.Criar(*cdsProduto);
    dtsIntervalo = FontePagina(this, "Intervalo", cdsIntervalo, false);
    consEstoqueAIDF::colunasIntervalo.Criar(*cdsIntervalo);
    TKywwDBNavigator* nav = nullptr;
    pagEstoque = MontarPagina(
        this, {.Name = "pagEstoque",
               .Title = "Estoque",
               .Subtitle = "Resultado da consulta de estoque.",
               .VisibleButtons = {K::Back, K::Cancel},
               .EnabledButtons = {K::Back, K::Cancel},
               .Rows = {{.Kind = ckGrid, .Name = "grdProduto", .Source = dtsProduto, .Into = &grdProduto},
                        {.Kind = ckLabel, .Name = "lblIntervalos", .Caption = "Intervalos"},
                        {.Kind = ckNavigator, .Name = "navIntervalo", .Source = dtsIntervalo, .Into = &nav},
                        {.Kind = ckGrid, .Name = "grdIntervalo", .Source = dtsIntervalo, .Into = &grdIntervalo},
                        {.Kind = ckLabel, .Name = "lblTempo", .Caption = "", .Into = &lblTempo},
                        {.Kind = ckLabel, .Name = "lblTotal", .Caption = "", .Beside = true, .Into = &lblTotal}}});
    // The navigator is kept just as a bar for the Detalhes button. Its own buttons are hidden
    // before that one is added, so the loop cannot hide it too.
    for (int i = 0; i < nav->ButtonCount(); ++i)
        nav->Buttons(i)->setVisible(false);
    navIntervaloDetalhes = BotaoNavegador(nav, {.Name = "navIntervaloDetalhes",
                                                .Caption = "Detalhes",
                                                .Icon = QStyle::SP_FileDialogContentsView,
                                                .Hint = "Detalhes do intervalo",
                                                .OnClick = [this] { Detalhes(); }});
    grdProduto->setReadOnly(true);
    grdIntervalo->setReadOnly(true);
    // A change with no field is taken as a change of row or of the whole dataset, which calls for
    // new runs; a change to a single field does not.
    FEventos.Conectar(dtsProduto, &DataSource::dataChange, this, [this](Field* f) {
        if (!f)
            MostrarIntervalos();
    });
}

// Checks stop at the first failure, because the raise functions throw, and the message is tied to
// the control at fault. The stock point may be left blank, but a code whose lookup leaves the name
// empty is refused. The AIDF number is required.
void TFConsEstoqueAIDF::ValidarParametros()
{
    edtSeccionamento_Codigo->Validate();
    if (!edtSeccionamento_Codigo->Text().trimmed().isEmpty() && edtSeccionamento_Nome->Text().isEmpty())
        RaiseControlErrorFmt(edtSeccionamento_Codigo->Editor(),
                             QStringLiteral("Seccionamento não cadastrado ou indisponível: %s"),
                             {edtSeccionamento_Codigo->Text().trimmed()});
    edtProduto_Codigo->Validate();
    if (edtProduto_Codigo->Text().trimmed().isEmpty() && edtProduto_Descricao->Text().isEmpty())
        RaiseControlErrorFmt(edtProduto_Codigo->Editor(), estoque::SCampoEmBranco, {QStringLiteral("Produto")});
    if (edtNumeroAIDF->Text().trimmed().isEmpty())
        RaiseControlErrorFmt(edtNumeroAIDF->Editor(), estoque::SCampoEmBranco, {QStringLiteral("Número da AIDF")});
}

// Built afresh from the controls on each call, so the stock point query and the later run queries
// both follow what the parameter page holds at that moment.
estoque::TFiltroAIDF TFConsEstoqueAIDF::Filtro() const
{
    estoque::TFiltroAIDF f;
    f.Seccionamento_Codigo = edtSeccionamento_Codigo->Text().trimmed();
    f.Produto_Codigo = edtProduto_Codigo->Text().trimmed();
    f.NumeroAIDF = edtNumeroAIDF->Text().trimmed();
    f.Utilizado = estoque::SimNao(cbxUtilizado->Text());
    f.Cancelado = estoque::SimNao(cbxCancelado->Text());
    f.Destruido = estoque::SimNao(cbxDestruido->Text());
    f.EmTransito = estoque::SimNao(cbxEmTransito->Text());
    f.Extraviado = estoque::SimNao(cbxExtraviado->Text());
    return f;
}

// FLinhas is replaced first and the grid's dataset refilled from it afterwards, so that the Linha
// values match the vector when rows are read again.
void TFConsEstoqueAIDF::Consultar()
{
    AguardarDemonstrativo({.Cancelar = false},
                          [&](TKyWaitDlg&) { FLinhas = estoque::SeccionamentosAIDF(DM->Connection, Filtro()); });
    // Detached during the refill, so the grid and the row-change handler do not follow half-loaded
    // rows.
    dtsProduto->setDataSet(nullptr);
    consEstoqueAIDF::colunasProduto.Preencher(*cdsProduto, FLinhas);
    dtsProduto->setDataSet(cdsProduto);
    // Called directly as well, so that a search with no stock points also clears the previous runs
    // and total.
    MostrarIntervalos();
}

// Runs a database query for the current row, so each move in the upper grid costs one. With no
// current row the vector stays empty, the lower grid is emptied and the total reads 0.
void TFConsEstoqueAIDF::MostrarIntervalos()
{
    QElapsedTimer tempo;
    tempo.start();
    dtsIntervalo->setDataSet(nullptr);
    std::vector<estoque::TIntervaloEstoque> intervalos;
    if (cdsProduto->Active() && !cdsProduto->IsEmpty()) {
        // The at() call throws if Linha does not fit FLinhas, instead of reading past its end.
        const std::size_t n = std::size_t(cdsProduto->FieldByName("Linha").AsInteger());
        AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) {
            intervalos = estoque::IntervalosAIDF(DM->Connection, Filtro(), FLinhas.at(n));
        });
    }
    consEstoqueAIDF::colunasIntervalo.Preencher(*cdsIntervalo, intervalos);
    // Adds up the quantities of the runs shown: runs of 100 and 50 give "Total: 150 ".
    long long soma = 0;
    for (const estoque::TIntervaloEstoque& i : intervalos)
        soma += i.Quantidade;
    dtsIntervalo->setDataSet(cdsIntervalo);
    // Covers the query and the refill of the lower grid. Dividing by 1000.0 keeps the fraction,
    // and the mask shows at most one decimal: 1234 ms is shown as 1.2, with the separator in use.
    lblTempo->setText(QStringLiteral(" ") + FormatFloat(QStringLiteral("0.#"), double(tempo.elapsed()) / 1000.0)
                      + QStringLiteral(" segundo(s)"));
    lblTotal->setText(QStringLiteral("Total: ") + FormatFloat(QStringLiteral("#,##0"), double(soma))
                      + QStringLiteral(" "));
}

// Needs a current stock point and a current run, otherwise it raises the no-record error. The
// stock point passed on is the one typed on the parameter page, which may be blank, and not the
// one of the current row. The two empty strings are the holder's code and name, which this screen
// does not ask for.
void TFConsEstoqueAIDF::Detalhes()
{
    if (!cdsProduto->Active() || cdsProduto->IsEmpty() || cdsIntervalo->IsEmpty())
        RaiseError(estoque::SNenhumRegistro);
    ExibirConsProdutoIndividual()->PredefinirIntervalo(
        cdsProduto->FieldByName("Produto_Codigo").AsString(), cdsProduto->FieldByName("Produto_Descricao").AsString(),
        cdsIntervalo->FieldByName("NumeroInicial").AsInt64(), cdsIntervalo->FieldByName("NumeroFinal").AsInt64(),
        edtSeccionamento_Codigo->Text().trimmed(), edtSeccionamento_Nome->Text(), QString(), QString());
}

void TFConsEstoqueAIDF::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // The base goes first because ToPage is passed by reference and may be changed there; the test
    // below then sees the final page.
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (ToPage == pagEstoque) {
        // An invalid parameter raises here, so the query is not run with it.
        ValidarParametros();
        Consultar();
    }
}

TFConsEstoqueAIDF* ExibirConsEstoqueAIDF()
{
    return ShowForm<TFConsEstoqueAIDF>(nullptr);
}
