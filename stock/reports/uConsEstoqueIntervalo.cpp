/*
 * Lists stock in runs of consecutive numbers, grouped by product or by agency according to Tipo,
 * and prints the result. The opener creates the form, sets Tipo and calls Preparar, which creates
 * the fields of the upper grid, before showing it. Entering the result page validates the
 * parameters and runs Consultar, which reads all the runs at once and keeps them grouped in
 * FGrupos. From then on MostrarIntervalos, Detalhes and the product report work from FGrupos,
 * while the agency report queries the database again.
 */
#include "uConsEstoqueIntervalo.h"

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
#include "KyWaitDlg.h"
#include "KyZQuery.h"
#include "KywwDBNavigator.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uConsProdutoIndividual.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uRSClientZeos.h"
#include "uRegistros.h"

#include <QElapsedTimer>
#include <QLabel>

#include <memory>

namespace consEstoqueIntervalo {

// Report numbers that Imprimir passes on: the first for the product grouping, the second for the
// agency grouping.
constexpr int kRelatorioProduto = 112;
constexpr int kRelatorioAgencia = 168;
const QString SSeccionamentoNaoCadastrado = QStringLiteral("Seccionamento não cadastrado ou indisponível: %s");
const QString SFuncionarioNaoCadastrado = QStringLiteral("Funcionário não cadastrado ou indisponível: %s");

// Formats a count with thousands separators and no decimals: 1234567 is shown as 1,234,567, with
// the separator in use.
QString total(long long n)
{
    return FormatFloat(QStringLiteral("#,##0"), double(n));
}

using estoque::TGrupoIntervalo;
using estoque::TIntervaloEstoque;

const TKyColunasLista<TIntervaloEstoque> colunasIntervalo{
    {"NumeroInicial", ftLargeint, 0, "Número inicial", 15, &TIntervaloEstoque::NumeroInicial},
    {"NumeroFinal", ftLargeint, 0, "Número final", 15, &TIntervaloEstoque::NumeroFinal},
    {"Quantidade", ftLargeint, 0, "Quantidade", 15, &TIntervaloEstoque::Quantidade, {}, "#,##0"},
    {"Validade", ftString, 12, "Validade", 12, &TIntervaloEstoque::Validade},
};

// The groups' rows keep their place among the screen's groups, by which a row finds its runs.
template <class M> TKyValorColuna<TGrupoIntervalo> cabeca(M TIntervaloEstoque::*Membro)
{
    // Turns a member of the run record into a column getter for a group, reading it from the
    // group's Cabeca. This lets both column lists below name the run's members directly. The
    // member pointer is captured by value, so the getter can outlive this call.
    return [Membro](const TGrupoIntervalo& g) { return g.Cabeca.*Membro; };
}
// The group's zero-based position during the fill, stored in the hidden Grupo field. It is valid
// only against the FGrupos the dataset was filled from.
const TKyValorColuna<TGrupoIntervalo> grupo = [](const TGrupoIntervalo&, int Ordem) { return Ordem; };
// Used when Tipo is ctAgencia. There are no product fields here, so Detalhes takes the product
// from the group's Cabeca instead of from the dataset.
const TKyColunasLista<TGrupoIntervalo> colunasAgencia{
    {"Agencia_Id", ftInteger, 0, nullptr, 0, cabeca(&TIntervaloEstoque::Agencia_Id), coOculto},
    {"Agencia_Codigo", ftString, 10, "Código", 4, cabeca(&TIntervaloEstoque::Agencia_Codigo)},
    {"Agencia_Nome", ftString, 100, "Agência", 65, cabeca(&TIntervaloEstoque::Agencia_Nome)},
    {"Grupo", ftInteger, 0, nullptr, 0, grupo, coOculto},
};
// Used for the product grouping. Grupo has the same name and meaning as in the agency list, so the
// code that finds the runs does not need to know which list is in use.
const TKyColunasLista<TGrupoIntervalo> colunasProduto{
    {"Produto_Id", ftInteger, 0, nullptr, 0, cabeca(&TIntervaloEstoque::Produto_Id), coOculto},
    {"Produto_Codigo", ftString, 20, "Código", 6, cabeca(&TIntervaloEstoque::Produto_Codigo)},
    {"Produto_Descricao", ftString, 100, "Descrição", 30, cabeca(&TIntervaloEstoque::Produto_Descricao)},
    {"Empresa_Codigo", ftString, 10, "Empresa", 6, cabeca(&TIntervaloEstoque::Empresa_Codigo)},
    {"Modelo_Codigo", ftString, 10, "Modelo", 10, cabeca(&TIntervaloEstoque::Modelo_Codigo)},
    {"Serie_Codigo", ftString, 5, "Série", 5, cabeca(&TIntervaloEstoque::Serie_Codigo)},
    {"Grupo", ftInteger, 0, nullptr, 0, grupo, coOculto},
};

} // namespace consEstoqueIntervalo

// Tipo is set after construction, so whatever depends on it is left to Preparar: the fields of
// cdsProduto, the title and the initial stock point.
TFConsEstoqueIntervalo::TFConsEstoqueIntervalo(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FConsEstoqueIntervalo"));
    setWindowTitle(QStringLiteral("Consulta de estoque por intervalo"));
    resize(860, 600);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em Avançar.",
        .VisibleButtons = {K::Back, K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtSeccionamento_Codigo", .Caption = "Seccionamento", .StrZero = 4,
                              .Into = &edtSeccionamento_Codigo},
                             "edtSeccionamento_Nome", &edtSeccionamento_Nome),
            LinhasCodigoNome({.Name = "edtFuncionario_Codigo", .Caption = "Funcionário", .StrZero = 6,
                              .Into = &edtFuncionario_Codigo},
                             "edtFuncionario_Nome", &edtFuncionario_Nome),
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
        })});
    // clang-format on
    for (TKyComboBox* c : {cbxUtilizado, cbxCancelado, cbxDestruido, cbxEmTransito, cbxExtraviado})
        c->setItemIndex(0);
    LigarCodigo(edtSeccionamento_Codigo, {edtSeccionamento_Nome}, ligacaoCodigo::SecaoEstoque(true));
    LigarCodigo(edtFuncionario_Codigo, {edtFuncionario_Nome}, ligacaoCodigo::Funcionario());
    LigarCodigo(edtProduto_Codigo, {edtProduto_Descricao}, ligacaoCodigo::Produto());

    // Only the fields of cdsIntervalo are created here, as they are the same for both groupings;
    // those of cdsProduto wait for Preparar.
    dtsProduto = FontePagina(this, "Produto", cdsProduto, false);
    dtsIntervalo = FontePagina(this, "Intervalo", cdsIntervalo, false);
    consEstoqueIntervalo::colunasIntervalo.Criar(*cdsIntervalo);
    TKywwDBNavigator* nav = nullptr;
    pagEstoque = MontarPagina(
        this, {.Name = "pagEstoque",
               .Title = "Estoque",
               .Subtitle = "Resultado da consulta de estoque.",
               .VisibleButtons = {K::Back, K::Finish, K::Cancel},
               .EnabledButtons = {K::Back, K::Finish, K::Cancel},
               .Rows = {{.Kind = ckGrid, .Name = "grdProduto", .Source = dtsProduto, .Into = &grdProduto},
                        {.Kind = ckLabel, .Name = "lblIntervalos", .Caption = "Intervalos"},
                        {.Kind = ckNavigator, .Name = "navIntervalo", .Source = dtsIntervalo, .Into = &nav},
                        {.Kind = ckGrid, .Name = "grdIntervalo", .Source = dtsIntervalo, .Into = &grdIntervalo},
                        {.Kind = ckLabel, .Name = "lblTempo", .Caption = "", .Into = &lblTempo},
                        {.Kind = ckLabel, .Name = "lblTotal", .Caption = "", .Beside = true, .Into = &lblTotal},
                        {.Kind = ckLabel, .Name = "lblGeral", .Caption = "", .Beside = true, .Into = &lblGeral}}});
    // The navigator's own buttons are hidden before Detalhes is added, so the loop does not touch
    // the new button.
    for (int i = 0; i < nav->ButtonCount(); ++i)
        nav->Buttons(i)->setVisible(false);
    navIntervaloDetalhes = BotaoNavegador(nav, {.Name = "navIntervaloDetalhes",
                                                .Caption = "Detalhes",
                                                .Icon = QStyle::SP_FileDialogContentsView,
                                                .Hint = "Detalhes do intervalo",
                                                .OnClick = [this] { Detalhes(); }});
    grdProduto->setReadOnly(true);
    grdIntervalo->setReadOnly(true);
    // A null field stands for a change of row or of the whole dataset. The runs are then taken
    // from memory, so moving through the upper grid costs no query.
    FEventos.Conectar(dtsProduto, &DataSource::dataChange, this, [this](Field* f) {
        if (!f)
            MostrarIntervalos();
    });
    // The wizard's finish button serves as the print button. Setting parar tells the wizard not to
    // go on with its own finish, so the result stays on screen after printing.
    Assistente->button(K::Finish)->setText(QStringLiteral("&Imprimir"));
    pagEstoque->onFinishButtonClick = [this](bool& parar) {
        parar = true;
        Imprimir();
    };
}

// Must run after Tipo is set and before the first query, because Consultar fills cdsProduto with
// the column list chosen here by the same test.
void TFConsEstoqueIntervalo::Preparar()
{
    TFBaseAssMap::Preparar();
    if (Tipo == ctAgencia) {
        setWindowTitle(QStringLiteral("Consulta de estoque por agência"));
        lblGeral->setToolTip(QStringLiteral("Estoque geral"));
        consEstoqueIntervalo::colunasAgencia.Criar(*cdsProduto);
        // By agency the search starts with no stock point, so it is not narrowed to the session's
        // own.
        edtSeccionamento_Codigo->setText(QString());
    } else {
        consEstoqueIntervalo::colunasProduto.Criar(*cdsProduto);
        edtSeccionamento_Codigo->setText(GetSession().GetAsString(QStringLiteral("Seccionamento_Codigo")));
        edtSeccionamento_Nome->setText(GetSession().GetAsString(QStringLiteral("Seccionamento_Nome")));
        // Code and name come together from the session, so the pair is marked as validated without
        // a lookup.
        edtSeccionamento_Codigo->setValidated(true);
    }
}

void TFConsEstoqueIntervalo::ValidarParametros()
{
    // Shared check for a code and its name. Validate refreshes the name, and a code that still has
    // none is refused as unknown. A blank code passes, since whether it is required depends on
    // Tipo and is decided below.
    const auto cadastro = [](TKyComboEdit* codigo, TKyEdit* nome, const QString& mensagem) {
        codigo->Validate();
        if (!codigo->Text().trimmed().isEmpty() && nome->Text().isEmpty())
            RaiseControlErrorFmt(codigo->Editor(), mensagem, {codigo->Text().trimmed()});
    };
    cadastro(edtSeccionamento_Codigo, edtSeccionamento_Nome, consEstoqueIntervalo::SSeccionamentoNaoCadastrado);
    cadastro(edtFuncionario_Codigo, edtFuncionario_Nome, consEstoqueIntervalo::SFuncionarioNaoCadastrado);
    cadastro(edtProduto_Codigo, edtProduto_Descricao, estoque::SProdutoNaoCadastrado);
    // By agency the product is required, while the stock point and the holder are optional.
    if (Tipo == ctAgencia && edtProduto_Codigo->Text().trimmed().isEmpty())
        RaiseControlError(edtProduto_Codigo->Editor(), estoque::SParametrosInsuficientes);
    // By product, a stock point or a holder is enough: holder 000123 with a blank stock point
    // passes, and with both blank the error goes to the stock point.
    if (Tipo == ctProduto && edtSeccionamento_Codigo->Text().trimmed().isEmpty()
        && edtFuncionario_Codigo->Text().trimmed().isEmpty())
        RaiseControlError(edtSeccionamento_Codigo->Editor(), estoque::SParametrosInsuficientes);
}

// Used by both the screen query and the agency report. It reads the controls on each call, so the
// report gets the parameters as they stand when it is printed.
estoque::TFiltroIntervalo TFConsEstoqueIntervalo::Filtro() const
{
    estoque::TFiltroIntervalo f;
    f.Seccionamento_Codigo = edtSeccionamento_Codigo->Text().trimmed();
    f.Funcionario_Codigo = edtFuncionario_Codigo->Text().trimmed();
    f.Produto_Codigo = edtProduto_Codigo->Text().trimmed();
    f.Utilizado = estoque::SimNao(cbxUtilizado->Text());
    f.Cancelado = estoque::SimNao(cbxCancelado->Text());
    f.Destruido = estoque::SimNao(cbxDestruido->Text());
    f.EmTransito = estoque::SimNao(cbxEmTransito->Text());
    f.Extraviado = estoque::SimNao(cbxExtraviado->Text());
    return f;
}

// Reads all the runs in one query and groups them in memory. Tipo goes to both the query and the
// grouping, which have to agree on what a group is.
void TFConsEstoqueIntervalo::Consultar()
{
    QElapsedTimer tempo;
    tempo.start();
    std::vector<estoque::TIntervaloEstoque> intervalos;
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) {
        intervalos = estoque::EstoqueIntervalo(DM->Connection, Filtro(), Tipo == ctAgencia);
    });
    // Replaced before the upper dataset is refilled, because each row's Grupo is an index into
    // this vector.
    FGrupos = estoque::AgruparIntervalos(intervalos, Tipo == ctAgencia);
    // Detached during the refill, so the grid and the row-change handler do not work on a partly
    // filled dataset.
    dtsProduto->setDataSet(nullptr);
    (Tipo == ctAgencia ? consEstoqueIntervalo::colunasAgencia : consEstoqueIntervalo::colunasProduto)
        .Preencher(*cdsProduto, FGrupos);
    // Sum of the group totals, shown for the agency grouping only: agencies with 300 and 200 give
    // 500. By product the label is cleared.
    long long geral = 0;
    for (const estoque::TGrupoIntervalo& g : FGrupos)
        geral += g.Total;
    dtsProduto->setDataSet(cdsProduto);
    lblGeral->setText(Tipo == ctAgencia ? consEstoqueIntervalo::total(geral) : QString());
    // The time covers the query, the grouping and the fill of the upper grid, with at most one
    // decimal: 2480 ms is shown as 2.5.
    lblTempo->setText(QStringLiteral(" ") + FormatFloat(QStringLiteral("0.#"), double(tempo.elapsed()) / 1000.0)
                      + QStringLiteral(" segundo(s)"));
    // Called directly too, so that an empty result also clears the runs and the total of the
    // previous search.
    MostrarIntervalos();
}

// Shows the runs of the current group without copying them: the pointer refers either to a vector
// inside FGrupos or to the shared empty one, so the code below needs no null test. It must not be
// kept beyond this call, as the next Consultar replaces FGrupos.
void TFConsEstoqueIntervalo::MostrarIntervalos()
{
    dtsIntervalo->setDataSet(nullptr);
    static const std::vector<estoque::TIntervaloEstoque> nenhum;
    const std::vector<estoque::TIntervaloEstoque>* intervalos = &nenhum;
    if (cdsProduto->Active() && !cdsProduto->IsEmpty()) {
        const int g = cdsProduto->FieldByName("Grupo").AsInteger();
        // A Grupo outside FGrupos leaves the empty list in place instead of indexing past the end.
        if (g >= 0 && g < int(FGrupos.size()))
            intervalos = &FGrupos[std::size_t(g)].Intervalos;
    }
    consEstoqueIntervalo::colunasIntervalo.Preencher(*cdsIntervalo, *intervalos);
    // Total of the current group alone; lblGeral holds the sum over all groups.
    long long soma = 0;
    for (const estoque::TIntervaloEstoque& i : *intervalos)
        soma += i.Quantidade;
    dtsIntervalo->setDataSet(cdsIntervalo);
    lblTotal->setText(QStringLiteral("Total: ") + consEstoqueIntervalo::total(soma) + QStringLiteral(" "));
}

// Opens the individual product query on the current run. Both datasets need a row, otherwise the
// no-record error is raised, and that check must come before FGrupos is indexed.
void TFConsEstoqueIntervalo::Detalhes()
{
    if (!cdsProduto->Active() || cdsProduto->IsEmpty() || cdsIntervalo->IsEmpty())
        RaiseError(estoque::SNenhumRegistro);
    const estoque::TIntervaloEstoque& c = FGrupos[std::size_t(cdsProduto->FieldByName("Grupo").AsInteger())].Cabeca;
    ExibirConsProdutoIndividual()->PredefinirIntervalo(
        c.Produto_Codigo, c.Produto_Descricao, cdsIntervalo->FieldByName("NumeroInicial").AsInt64(),
        cdsIntervalo->FieldByName("NumeroFinal").AsInt64(),
        Tipo == ctAgencia ? c.Agencia_Codigo : edtSeccionamento_Codigo->Text().trimmed(),
        Tipo == ctAgencia ? c.Agencia_Nome : edtSeccionamento_Nome->Text(), edtFuncionario_Codigo->Text().trimmed(),
        edtFuncionario_Nome->Text());
}

// Prints by one of two routes. The agency report runs its own query with the current filter; the
// product report is built from the runs already in FGrupos, so it prints what the last search
// found. In both, the wait window is closed before the report is executed.
void TFConsEstoqueIntervalo::Imprimir()
{
    TKyWaitDlg espera;
    espera.Show(estoque::SAguardeBuscando);
    // The order matters: the agency report receives the texts in this sequence, and the product
    // report maps positions 0 to 4 to Utilizado, Cancelado, Destruido, EmTransito and Extraviado.
    const TKyComboBox* marcas[] = {cbxUtilizado, cbxCancelado, cbxDestruido, cbxEmTransito, cbxExtraviado};
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    if (Tipo == ctAgencia) {
        std::vector<QString> textos;
        for (const TKyComboBox* m : marcas)
            textos.push_back(m->Text());
        // q owns the dataset and rs is given a bare pointer to it, so q has to stay in scope until
        // Execute returns.
        const auto q = estoque::RelatorioEstoqueAgencia(
            DM->Connection, Filtro(),
            edtFuncionario_Codigo->Text().trimmed() + QLatin1Char(' ') + edtFuncionario_Nome->Text(), textos);
        espera.Close();
        rs.setRelatorio(consEstoqueIntervalo::kRelatorioAgencia);
        rs.setDataSet(q.get());
        rs.Execute();
        return;
    }
    // The page's choices, the same on every row.
    const QString secao =
        edtSeccionamento_Codigo->Text().trimmed() + QStringLiteral(" - ") + edtSeccionamento_Nome->Text();
    const QString funcionario =
        edtFuncionario_Codigo->Text().trimmed() + QStringLiteral(" - ") + edtFuncionario_Nome->Text();
    QString marca[5];
    // The report's flag fields are one character wide: a choice left blank becomes "?", and any
    // other is cut to its first letter, so "Sim" prints as "S".
    for (int m = 0; m < 5; ++m)
        marca[m] = marcas[m]->Text().isEmpty() ? QStringLiteral("?") : marcas[m]->Text().left(1);
    using estoque::TIntervaloEstoque;
    // Makes a getter that ignores the row and returns the same text for each one. The text is
    // captured by value, so the column does not depend on the variable it was made from.
    const auto fixo = [](const QString& Texto) { return [Texto](const TIntervaloEstoque&) { return Texto; }; };
    const TKyColunasLista<TIntervaloEstoque> colunas{
        {"Seccionamento", ftString, 40, nullptr, 0, fixo(secao)},
        {"Funcionario", ftString, 60, nullptr, 0, fixo(funcionario)},
        {"Utilizado", ftString, 1, nullptr, 0, fixo(marca[0])},
        {"Cancelado", ftString, 1, nullptr, 0, fixo(marca[1])},
        {"Destruido", ftString, 1, nullptr, 0, fixo(marca[2])},
        {"EmTransito", ftString, 1, nullptr, 0, fixo(marca[3])},
        {"Extraviado", ftString, 1, nullptr, 0, fixo(marca[4])},
        {"Produto_Codigo", ftString, 20, nullptr, 0, &TIntervaloEstoque::Produto_Codigo},
        {"Produto_Descricao", ftString, 100, nullptr, 0, &TIntervaloEstoque::Produto_Descricao},
        {"Empresa_Codigo", ftString, 10, nullptr, 0, &TIntervaloEstoque::Empresa_Codigo},
        {"Modelo_Codigo", ftString, 10, nullptr, 0, &TIntervaloEstoque::Modelo_Codigo},
        {"Serie_Codigo", ftString, 5, nullptr, 0, &TIntervaloEstoque::Serie_Codigo},
        {"NumeroInicial", ftLargeint, 0, nullptr, 0, &TIntervaloEstoque::NumeroInicial},
        {"Numerofinal", ftLargeint, 0, nullptr, 0, &TIntervaloEstoque::NumeroFinal},
        {"Quantidade", ftLargeint, 0, nullptr, 0, &TIntervaloEstoque::Quantidade},
        {"Validade", ftString, 12, nullptr, 0, &TIntervaloEstoque::Validade},
    };
    // Flattens the groups into pointers to the runs in FGrupos. No run is copied, so FGrupos must
    // stay unchanged until Carregar has read them.
    std::vector<const estoque::TIntervaloEstoque*> linhas;
    for (const estoque::TGrupoIntervalo& g : FGrupos)
        for (const estoque::TIntervaloEstoque& i : g.Intervalos)
            linhas.push_back(&i);
    // Orders the rows by company, model, series and first number, whatever group they came from:
    // within one series, a run starting at 1 precedes one starting at 500. Rows equal in all four
    // keep their order on screen.
    std::stable_sort(linhas.begin(), linhas.end(), [](const auto* a, const auto* b) {
        return std::tie(a->Empresa_Codigo, a->Modelo_Codigo, a->Serie_Codigo, a->NumeroInicial)
               < std::tie(b->Empresa_Codigo, b->Modelo_Codigo, b->Serie_Codigo, b->NumeroInicial);
    });
    // rs is given the address of this local dataset, so it has to live until Execute has finished.
    TKyClientDataSet dados;
    colunas.Carregar(dados, linhas);
    espera.Close();
    rs.setRelatorio(consEstoqueIntervalo::kRelatorioProduto);
    rs.setDataSet(&dados);
    rs.Execute();
}

void TFConsEstoqueIntervalo::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // The base may change ToPage, which is passed by reference, so it runs before the page is
    // tested.
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (ToPage == pagEstoque) {
        // Raises on a bad parameter, which keeps Consultar from running with it.
        ValidarParametros();
        Consultar();
    }
}

// The order is fixed: Tipo first, then Preparar, which reads it, and only then the modal display.
// The form is owned here and destroyed when ShowModal returns.
void AbrirConsEstoqueIntervaloTipo(TConsEstoqueIntervaloTipo Tipo)
{
    std::unique_ptr<TFConsEstoqueIntervalo> f(CreateForm<TFConsEstoqueIntervalo>(nullptr));
    f->Tipo = Tipo;
    f->Preparar();
    f->ShowModal();
}

// The variant without an argument opens the product grouping.
void AbrirConsEstoqueIntervalo()
{
    AbrirConsEstoqueIntervaloTipo(ctProduto);
}
