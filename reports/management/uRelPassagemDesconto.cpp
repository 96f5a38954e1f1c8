/*
 * Asks for a sales period with an optional agency and agent, then shows the discounted tickets
 * with their totals on a second wizard page and prints them. Entering that page checks the
 * parameters and runs Carregar, which the refresh button also calls to repeat the query. The form
 * owns the open query in QPassagem; the data source and the stored report merely borrow it. For
 * that reason the source is detached before the query is replaced and attached again once fields
 * and totals are ready.
 */
#include "uLigarCodigo.h"
#include "uCargaDemonstrativo.h"
#include "uRelPassagemDesconto.h"

#include "DataModule.h"
#include "Formats.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyExtCtrls.h"
#include "KyFormUtils.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyZQuery.h"
#include "KywwDBNavigator.h"
#include "ParametrosGestao.h"
#include "uBusca.h"
#include "uLayoutPagina.h"
#include "uRSClientZeos.h"

#include <QStyle>

using namespace parametrosGestao;

TFRelPassagemDesconto::TFRelPassagemDesconto(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelPassagemDesconto"));
    setWindowTitle(QStringLiteral("Relatório de passagem com desconto"));
    resize(960, 560);
    pagMestre->setTitle(QStringLiteral("Principal"));
    pagMestre->setSubtitle(QStringLiteral("Informe os parâmetros e clique em avançar."));
    // clang-format off
    MontarControles(pagMestre, JuntarLinhas({
        LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtAgenciaEmitente_Codigo", .Caption = "Agência", .Width = 7,
                          .StrZero = 4, .Into = &edtAgenciaEmitente_Codigo},
                         "edtAgenciaEmitente_Nome", &edtAgenciaEmitente_Nome),
        {{.Kind = ckGroup, .Name = "grpPeriodo", .Caption = " Período ", .Stretch = 0, .Rows = LinhasPeriodo(
            {.Name = "edtDataInicial", .Into = &edtDataInicial}, {.Name = "edtDataFinal", .Into = &edtDataFinal})}},
        {{.Kind = ckRadioGroup, .Name = "grbOrdem", .Caption = " Ordernar por ", .Items = {"Agênte", "Venda"},
          .Default = 0, .Columns = 2, .Into = &grbOrdem}},
        LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtAgente_Codigo", .Caption = "Agente", .Width = 9,
                          .CharCase = ecUpperCase, .Into = &edtAgente_Codigo},
                         "edtAgente_Nome", &edtAgente_Nome),
    }));
    // clang-format on
    LigarCodigo(edtAgenciaEmitente_Codigo, {edtAgenciaEmitente_Nome}, ligacaoCodigo::Agencia(false));
    // An agent is matched by CodigoZVD, not by the database id, and the statement returns the one
    // column that fills the name box. The search below must therefore give back the same pair,
    // code first and name second.
    LigarCodigo(edtAgente_Codigo, {edtAgente_Nome},
                {.Consulta = R"(
                    SELECT Pessoa.Nome FROM PessoaFuncionario JOIN Pessoa ON Pessoa.Id = PessoaFuncionario.Pessoa_Id
                     WHERE PessoaFuncionario.CodigoZVD = :Codigo LIMIT 1)",
                 .Buscar = []() -> std::optional<TKyEscolhaCodigo> {
                     TFuncionario f;
                     // A cancelled search returns no choice, which is distinct from a choice with
                     // an empty code.
                     if (!GetBusca().Funcionario(f, false, QString()))
                         return std::nullopt;
                     return TKyEscolhaCodigo{f.CodigoZVD, {f.Nome}};
                 },
                 .Mensagem = "Funcionário não cadastrado ou indisponível: %s",
                 .Conexao = &DM->Connection});
    // FontePagina wants a dataset variable, but this page shows a query that does not exist yet.
    // The local is not kept, and Carregar points the source at QPassagem instead.
    TKyClientDataSet* nada = nullptr;
    dtsPassagem = FontePagina(this, "Passagem", nada, false);
    // Needed just long enough to hang the two buttons on it; MontarPagina fills it before they are
    // created.
    TKywwDBNavigator* nav = nullptr;
    // clang-format off
    PagDados = MontarPagina(this, {.Name = "PagDados", .Title = "Resultado",
        .Subtitle = "Resultado do relatório de passagem com desconto.", .VisibleButtons = {K::Back, K::Cancel},
        .EnabledButtons = {K::Back, K::Cancel}, .Source = dtsPassagem, .Rows = {
            {.Kind = ckNavigator, .Name = "navDados", .Buttons = {nbsCustom}, .Into = &nav},
            {.Kind = ckGrid, .Name = "grdDados", .Into = &grdDados},
            LinhaLeitura({.Name = "edtTarifaNormal", .Caption = "Tarifa normal", .Width = 14, .Into = &edtTarifaNormal}),
            LinhaLeitura({.Name = "edtTotalDesconto", .Caption = "Total desconto", .Width = 14, .Beside = true,
                          .Into = &edtTotalDesconto}),
            LinhaLeitura({.Name = "edtTarifaFinal", .Caption = "Tarifa final", .Width = 14, .Beside = true,
                          .Into = &edtTarifaFinal}),
            LinhaLeitura({.Name = "edtPeriodo", .Caption = "Período", .Width = 25, .Beside = true,
                          .Into = &edtPeriodo})}});
    // clang-format on
    navAtualizar = BotaoNavegador(nav, {.Name = "navAtualizar",
                                        .Caption = "Atualizar",
                                        .Icon = QStyle::SP_BrowserReload,
                                        .Hint = "Atualizar dados",
                                        .OnClick = [this] { Carregar(); }});
    navImprimir = BotaoNavegador(nav, {.Name = "navImprimir",
                                       .Caption = "Imprimir",
                                       .Icon = QStyle::SP_FileDialogDetailedView,
                                       .OnClick = [this] { navImprimirClick(); }});
    grdDados->setReadOnly(true);
}

// Defined here rather than in the header, where TKyZReadOnlyQuery is merely declared: unique_ptr
// needs the complete type to delete the query.
TFRelPassagemDesconto::~TFRelPassagemDesconto() = default;

void TFRelPassagemDesconto::FormCreate()
{
    TFBaseAssMap::FormCreate();
    // Both ends start at today, so an untouched form asks for a period of a single day.
    edtDataInicial->setAsDate(TDateTime::today());
    edtDataFinal->setAsDate(TDateTime::today());
}

void TFRelPassagemDesconto::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Taken before the base call, and ToPage is tested after it, because the base receives the
    // target by reference and may change it.
    WizardPage* de = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (de == pagMestre && ToPage == PagDados) {
        // No result is tested in this block: a failed check has to leave by exception, which keeps
        // Carregar from running with bad parameters.
        ExigirPreenchido(edtDataInicial);
        ExigirPreenchido(edtDataFinal);
        // Validated first, so the name box answers to the code as typed when ExigirCadastrado
        // compares the two.
        edtAgenciaEmitente_Codigo->Validate();
        ExigirCadastrado(edtAgenciaEmitente_Codigo, edtAgenciaEmitente_Nome,
                         QStringLiteral("Agência não cadastrada ou indisponível: %s"));
        edtAgente_Codigo->Validate();
    }
    if (ToPage == PagDados)
        Carregar();
}

// Runs the query with the parameters now on the main page, dresses its fields for the grid, adds
// up the totals and shows it all. With no tickets the summing loop does not run, the totals read
// zero and the empty query is still attached.
void TFRelPassagemDesconto::Carregar()
{
    TParametrosDesconto p;
    p.Agencia_Codigo = edtAgenciaEmitente_Codigo->Text();
    p.Funcionario_CodigoZVD = edtAgente_Codigo->Text();
    p.DataInicial = Data(edtDataInicial);
    p.DataFinal = Data(edtDataFinal);
    // Item 0 orders by agent and item 1 by sale, so this is true for the second choice alone.
    p.PorVenda = grbOrdem->ItemIndex() == 1;
    // The assignment below destroys the previous query. Without this line the source and the grid
    // would go on pointing at a deleted dataset after a refresh.
    dtsPassagem->setDataSet(nullptr);
    AguardarDemonstrativo(
        {.Texto = QStringLiteral("Aguarde enquanto o sistema processa os dados..."), .Cancelar = false},
        [&](TKyWaitDlg&) { QPassagem = AbrirPassagemDesconto(DM->Connection, p); });
    // One grid column: the field's name in the query, its heading and its width in characters.
    struct Rotulo {
        const char *campo, *texto;
        int largura;
    };
    // The first entry names its type so that the compiler can deduce the list's element type; the
    // rest may then be bare braces. Each name has to be a field of the query.
    for (const Rotulo& r : {Rotulo{"Periodo", "Período", 25},
                            {"Venda", "Data venda", 10},
                            {"TipoBilh", "Tipo bilhete", 10},
                            {"SitBilh", "Sit. bilhete ", 10},
                            {"CodOrig", "Origem", 6},
                            {"CodDes", "Destino", 7},
                            {"CodEmb", "Embarque", 8},
                            {"Desemb", "Desembarque", 11},
                            {"Categ", "Categoria", 9},
                            {"CodLin", "Linha", 8},
                            {"Codigo", "Código", 6},
                            {"Modelo", "Modelo", 8},
                            {"Serie", "Série", 5},
                            {"Bilhete", "Bilhete", 12},
                            {"TarifaNormal", "Tarifa normal", 15},
                            {"ValorDesconto", "Valor desconto", 15},
                            {"TarifaFinal", "Tarifa final", 15},
                            {"Diferenca", "Difierença", 10},
                            {"AgenciaEmitente", "Agência", 40},
                            {"AgenteEmitente", "Agênte", 40},
                            {"NumeroRecibo", "Recibo", 8}}) {
        // The query is built anew on each load, so labels, widths and formats have to be set again
        // each time.
        Field& f = QPassagem->FieldByName(r.campo);
        f.setDisplayLabel(QString::fromUtf8(r.texto));
        f.setDisplayWidth(r.largura);
    }
    for (const char* c : {"TarifaNormal", "ValorDesconto", "TarifaFinal"})
        QPassagem->FieldByName(c).setDisplayFormat(QStringLiteral("#,##0.00"));
    // These two are hidden from the grid but remain in the dataset that navImprimirClick hands to
    // the report.
    QPassagem->FieldByName("Periodo").setVisible(false);
    QPassagem->FieldByName("Diferenca").setVisible(false);
    // Each total sums its own column; the final fare is not worked out from the other two. Tickets
    // of 100 less 30 and 50 less 10, with final fares 70 and 40, give totals of 150, 40 and 110.
    Currency normal, desconto, final;
    for (QPassagem->First(); !QPassagem->Eof(); QPassagem->Next()) {
        normal += QPassagem->FieldByName("TarifaNormal").AsCurrency();
        desconto += QPassagem->FieldByName("ValorDesconto").AsCurrency();
        final += QPassagem->FieldByName("TarifaFinal").AsCurrency();
    }
    // The loop ends past the last row, so the cursor goes back before the grid is attached and
    // opens on the first ticket.
    QPassagem->First();
    edtTarifaNormal->setText(FormatCurr(QStringLiteral("#,##0.00"), normal));
    edtTotalDesconto->setText(FormatCurr(QStringLiteral("#,##0.00"), desconto));
    edtTarifaFinal->setText(FormatCurr(QStringLiteral("#,##0.00"), final));
    // Copies the dates as they stand at loading, so the result page states the period its rows
    // were read for.
    edtPeriodo->setText(edtDataInicial->Text() + QStringLiteral(" até ") + edtDataFinal->Text());
    // Attached last: the grid sees neither the walk over the rows nor half-prepared fields.
    dtsPassagem->setDataSet(QPassagem.get());
}

void TFRelPassagemDesconto::navImprimirClick()
{
    // QPassagem is null until the first load has succeeded, and there is nothing to print before
    // that.
    if (!QPassagem)
        return;
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    rs.setRelatorio(127);
    // The report gets a plain pointer while the form keeps ownership, so the query must stay alive
    // until Execute returns.
    rs.setDataSet(QPassagem.get());
    rs.Execute();
}

TFRelPassagemDesconto* ExibirRelPassagemDesconto()
{
    return ShowForm<TFRelPassagemDesconto>(nullptr);
}
