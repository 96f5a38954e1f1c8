/*
 * Searches the individual numbers of one product within an interval, filtered by stock point,
 * employee and five yes/no marks, and shows them in a two-page wizard. Moving to the result page
 * validates the parameters, may shorten the interval and loads cdsResultado, the dataset that the
 * grid, the menu, the run navigation and the detail dialogs share. The details combine the product
 * code still on the parameter page with the number of the current row. Callers that preset a
 * search fill the fields first and change to the result page last, since that change starts the
 * query.
 */
#include "uConsProdutoIndividual.h"

#include "ChavePassagem.h"
#include "DataModule.h"
#include "EstoqueComum.h"
#include "Exception.h"
#include "Formats.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyProgressDlg.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "Principal.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uConsultaDlg.h"
#include "uDetalhePassagem.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uRSClientZeos.h"
#include "uServicosEstoque.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace consProdutoIndividual {

constexpr int kRelatorio = 108;
// The two %d take the first number and the shortened last one, in that order.
const QString SIntervaloMaior =
    QStringLiteral("O intervalo informado é maior que o permitido.\rSerá considerado o intervalo de %d a %d.");
const QString SSeccionamentoNaoCadastrado = QStringLiteral("Seccionamento não cadastrado ou indisponível: %s");
const QString SFuncionarioNaoCadastrado = QStringLiteral("Funcionário não cadastrado ou indisponível: %s");
// These are field names of the result and also report parameter names. ParametrosRelatorio pairs
// them by index with its own array of combos, so a change of order here must be made there too.
const char* const kMarcas[] = {"Utilizado", "Cancelado", "Destruido", "EmTransito", "Extraviado"};

// A main-menu item counts as a right while it is visible and enabled.
const QAction* itemPrincipal(const char* nome)
{
    // Gives null while there is no main window, so callers test the pointer before using it.
    return FPrincipal ? FPrincipal->ItemMenu(QLatin1String(nome)) : nullptr;
}

// Any text other than Sim or Não gives no value, which means that the mark is not filtered. Não is
// compared as a QStringLiteral because its accented letter takes two bytes in UTF-8, which
// QLatin1String would read as two characters.
std::optional<bool> simNao(const TKyComboBox* c)
{
    if (c->Text() == QLatin1String("Sim"))
        return true;
    if (c->Text() == QStringLiteral("Não"))
        return false;
    return std::nullopt;
}

} // namespace consProdutoIndividual

using namespace consProdutoIndividual;

// The order of the steps matters: MontarPagina fills the control pointers through Into, so the
// pages are built before anything is linked to their controls, and the result's fields are created
// before handlers are attached to them by name.
TFConsProdutoIndividual::TFConsProdutoIndividual(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FConsProdutoIndividual"));
    setWindowTitle(QStringLiteral("Consulta de produtos individuais"));
    resize(840, 580);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros para a consulta e clique em Avançar.",
        .VisibleButtons = {K::Back, K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtProduto_Codigo", .Caption = "Produto", .Width = 10,
                              .CharCase = ecUpperCase, .Into = &edtProduto_Codigo},
                             "edtProduto_Descricao", &edtProduto_Descricao),
            {{.Name = "edtNumeroInicial", .Caption = "Nº inicial", .Width = 10, .DataType = dtInteger,
              .Into = &edtNumeroInicial},
             {.Name = "edtNumeroFinal", .Caption = "Nº final", .Width = 10, .Beside = true, .DataType = dtInteger,
              .Into = &edtNumeroFinal}},
            LinhasCodigoNome({.Name = "edtSeccionamento_Codigo", .Caption = "Seccionamento", .StrZero = 4,
                              .Into = &edtSeccionamento_Codigo},
                             "edtSeccionamento_Nome", &edtSeccionamento_Nome),
            LinhasCodigoNome({.Name = "edtFuncionario_Codigo", .Caption = "Funcionário", .StrZero = 6,
                              .Into = &edtFuncionario_Codigo},
                             "edtFuncionario_Nome", &edtFuncionario_Nome),
            {LinhaSimNao({.Name = "cbxCancelado", .Caption = "Cancelado?", .Width = 10, .Into = &cbxCancelado}, true),
             LinhaSimNao({.Name = "cbxUtilizado", .Caption = "Utilizado?", .Width = 10, .Beside = true,
                          .Into = &cbxUtilizado}, true),
             LinhaSimNao({.Name = "cbxDestruido", .Caption = "Destruído?", .Width = 10, .Beside = true,
                          .Into = &cbxDestruido}, true),
             LinhaSimNao({.Name = "cbxEmTransito", .Caption = "Em trânsito?", .Width = 10, .Beside = true,
                          .Into = &cbxEmTransito}, true),
             LinhaSimNao({.Name = "cbxExtraviado", .Caption = "Extraviado?", .Width = 10, .Beside = true,
                          .Into = &cbxExtraviado}, true)},
        })});
    // clang-format on
    for (TKyComboBox* c : {cbxCancelado, cbxUtilizado, cbxDestruido, cbxEmTransito, cbxExtraviado})
        c->setItemIndex(0);

    // The name beside a code also serves as proof that the code exists: ValidarParametros refuses
    // a filled code whose name is empty.
    LigarCodigo(edtProduto_Codigo, {edtProduto_Descricao}, ligacaoCodigo::Produto());
    LigarCodigo(edtSeccionamento_Codigo, {edtSeccionamento_Nome}, ligacaoCodigo::SecaoEstoque(true));
    LigarCodigo(edtFuncionario_Codigo, {edtFuncionario_Nome}, ligacaoCodigo::Funcionario());
    // The session's section is the first stock point asked for.
    edtSeccionamento_Codigo->setText(GetSession().GetAsString(QStringLiteral("Seccionamento_Codigo")));
    edtSeccionamento_Nome->setText(GetSession().GetAsString(QStringLiteral("Seccionamento_Nome")));
    // Code and name both come from the session, so the pair is marked as already validated.
    edtSeccionamento_Codigo->setValidated(true);

    dtsResultado = FontePagina(this, "Resultado", cdsResultado, false);
    // Creates the fields that the OnGetText loop further down looks up by name.
    produtoIndividual::CriarResultado(*cdsResultado);
    TKywwDBNavigator* navResultado = nullptr;
    pagResultado = MontarPagina(
        this,
        {.Name = "pagResultado",
         .Title = "Resultado",
         .Subtitle = "Por questão de segurança e desempenho, são exibidas no máximo 1000 linhas no resultado da "
                     "consulta.",
         .VisibleButtons = {K::Back, K::Finish, K::Cancel},
         .EnabledButtons = {K::Back, K::Finish, K::Cancel},
         .Source = dtsResultado,
         .Rows = {{.Kind = ckNavigator, .Name = "navResultado", .Into = &navResultado},
                  {.Kind = ckGrid, .Name = "grdResultado", .Into = &grdResultado},
                  {.Kind = ckLabel, .Name = "lblTempo", .Caption = "", .Into = &lblTempo},
                  {.Kind = ckLabel, .Name = "lblRegistros", .Caption = "", .Beside = true, .Into = &lblRegistros}}});
    // Hides the navigator's own buttons. This runs before the page adds its four, which therefore
    // stay visible.
    for (int i = 0; i < navResultado->ButtonCount(); ++i)
        navResultado->Buttons(i)->setVisible(false);
    // Repeats the query with the parameters as they stand, without going through ValidarParametros
    // again; the change to this page has already validated them and shortened the interval if
    // needed.
    navResultadoAtualizar = BotaoNavegador(navResultado, {.Name = "navResultadoAtualizar",
                                                          .Caption = "Atualizar",
                                                          .Icon = QStyle::SP_BrowserReload,
                                                          .OnClick = [this] { ExecutarConsulta(); }});
    navResultadoProximo = BotaoNavegador(navResultado, {.Name = "navResultadoProximo",
                                                        .Caption = "Próximo intervalo",
                                                        .Icon = QStyle::SP_ArrowDown,
                                                        .OnClick = [this] { ProximoIntervalo(); }});
    navResultadoAnterior = BotaoNavegador(navResultado, {.Name = "navResultadoAnterior",
                                                         .Caption = "Intervalo anterior",
                                                         .Icon = QStyle::SP_ArrowUp,
                                                         .OnClick = [this] { IntervaloAnterior(); }});
    // Gets no click handler yet because popResultado doesn't exist at this point; it is set once
    // the menu is filled.
    navResultadoMenu = BotaoNavegador(
        navResultado, {.Name = "navResultadoMenu", .Caption = "Menu", .Icon = QStyle::SP_TitleBarUnshadeButton});
    grdResultado->setReadOnly(true);

    popResultado = new QMenu(this);
    popResultado->setObjectName(QStringLiteral("popResultado"));
    // Creates one menu action and wires it. The action is added to the popup to be seen there and
    // to the page so that its shortcut works while the focus is inside the page, even with the
    // popup closed.
    const auto item = [this](const char* nome, const char* texto, std::function<void()> f,
                             const QKeySequence& atalho = QKeySequence()) {
        auto* a = new QAction(QString::fromUtf8(texto), popResultado);
        a->setObjectName(QString::fromLatin1(nome));
        a->setShortcut(atalho);
        // The shortcuts act while the result page is shown.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        popResultado->addAction(a);
        pagResultado->addAction(a);
        // The state is refreshed before f runs, because a shortcut can fire without the menu
        // having been opened. An action that the refresh disables or hides does nothing.
        FEventos.Conectar(a, &QAction::triggered, this, [this, a, f] {
            AtualizarMenu();
            if (a->isEnabled() && a->isVisible())
                f();
        });
        return a;
    };
    mniDetalhesPassagem = item(
        "mniDetalhesPassagem", "Detalhes da passagem", [this] { mniDetalhesPassagemClick(); }, Qt::Key_F5);
    // The first text is the motive handed to AbrirBaixa, the second just the dialog's title. The
    // three write-off items differ in these two texts alone.
    mniDetalhesCancelamento = item("mniDetalhesCancelamento", "Detalhes do cancelamento", [this] {
        DetalhesBaixa(QStringLiteral("Cancelamento"), QStringLiteral("Detalhes do cancelamento"));
    });
    mniDetalhesExtravio = item("mniDetalhesExtravio", "Detalhes do extravio", [this] {
        DetalhesBaixa(QStringLiteral("Extravio"), QStringLiteral("Detalhes do extravio"));
    });
    mniDetalhesDestruicao = item("mniDetalhesDestruicao", "Detalhes da destruição", [this] {
        DetalhesBaixa(QStringLiteral("Destruição"), QStringLiteral("Detalhes da destruição"));
    });
    popResultado->addSeparator();
    mniRecebimentoPendente = item(
        "mniRecebimentoPendente", "Recebimento de remessa pendente", [this] { mniRecebimentoPendenteClick(); },
        Qt::Key_F6);
    mniMovimentacaoIndividual =
        item("mniMovimentacaoIndividual", "Movimentação individual", [this] { mniMovimentacaoIndividualClick(); });
    FEventos.Conectar(popResultado, &QMenu::aboutToShow, this, [this] { AtualizarMenu(); });
    // Opens the menu at the button's lower left corner, so that it drops down below it.
    navResultadoMenu->OnClick = [this](QObject*) {
        popResultado->popup(navResultadoMenu->mapToGlobal(QPoint(0, navResultadoMenu->height())));
    };
    // With this policy Qt emits customContextMenuRequested instead of handling the menu itself.
    // The position arrives in the grid's own coordinates and has to be mapped to the screen.
    grdResultado->setContextMenuPolicy(Qt::CustomContextMenu);
    FEventos.Conectar(grdResultado, &QWidget::customContextMenuRequested, this,
                      [this](const QPoint& p) { popResultado->popup(grdResultado->mapToGlobal(p)); });
    // Keeps the actions in step with the current row when the data source reports a change.
    FEventos.Conectar(dtsResultado, &DataSource::dataChange, this, [this](Field*) { AtualizarMenu(); });

    // A true flag in red, the odd runs in the alternate colour.
    const QColor alternada = palette().color(QPalette::AlternateBase);
    // Painting concerns the row being drawn, not the dataset's current row, so values are read
    // with ViewValue and DrawnRow. A negative DrawnRow has no record to read.
    grdResultado->OnGetColor = [this, alternada](TKyDBGrid& g, const Field& f, QColor& fundo, QColor& fonte) {
        if (g.DrawnRow() < 0)
            return;
        // Runs 0, 2 and 4 keep the normal background; 1, 3 and 5 get the alternate one, so
        // neighbouring runs can be told apart.
        if (cdsResultado->ViewValue(g.DrawnRow(), cdsResultado->FieldByName(QStringLiteral("Intervalo"))).toInt() % 2)
            fundo = alternada;
        // Only the cell of the mark itself turns red, not the whole row.
        for (const char* m : kMarcas)
            if (f.FieldName() == QLatin1String(m) && cdsResultado->ViewValue(g.DrawnRow(), f).toInt() != 0)
                fonte = QColor(Qt::red);
    };
    // Changes the displayed text only: the stored value stays a number, which AtualizarMenu and
    // the colouring go on testing against 0. A null shows as blank rather than as Não.
    for (const char* m : kMarcas)
        cdsResultado->FieldByName(QLatin1String(m)).OnGetText = [](Field& f, QString& texto, bool) {
            texto = f.IsNull() ? QString() : f.AsInteger() != 0 ? QStringLiteral("Sim") : QStringLiteral("Não");
        };

    Assistente->button(K::Finish)->setText(QStringLiteral("&Imprimir"));
    // Finish acts as the print button on this page, so parar is set to hold back the wizard's own
    // finish. It is set before Imprimir, and so stays set even if printing raises.
    pagResultado->onFinishButtonClick = [this](bool& parar) {
        parar = true;
        Imprimir();
    };
    // With no result loaded yet, this leaves the row actions disabled from the start.
    AtualizarMenu();
}

// Raises at the first field that fails, naming its control, so the query after it runs only with
// complete parameters. Product and both numbers are required; stock point and employee may be
// blank, but a filled code must have found its name.
void TFConsProdutoIndividual::ValidarParametros()
{
    // Clearing the flag makes Validate look the product up again, even if a caller had marked it
    // as validated. Predefinir depends on this, as it sets the code without a description.
    edtProduto_Codigo->setValidated(false);
    edtProduto_Codigo->Validate();
    const auto emBranco = [](TKyEdit* e, const char* rotulo) {
        if (e->IsNull())
            RaiseControlErrorFmt(e->Editor(), estoque::SCampoEmBranco, {QString::fromUtf8(rotulo)});
    };
    emBranco(edtProduto_Codigo, "Produto");
    if (edtProduto_Descricao->Text().isEmpty())
        RaiseControlErrorFmt(edtProduto_Codigo->Editor(), estoque::SProdutoNaoCadastrado,
                             {edtProduto_Codigo->Text().trimmed()});
    edtNumeroInicial->Validate();
    edtNumeroFinal->Validate();
    emBranco(edtNumeroInicial, "Nº inicial");
    emBranco(edtNumeroFinal, "Nº final");
    // Kept as long long so that the count below can't overflow: 0 to 2147483647 is 2147483648
    // numbers, one more than a 32-bit int holds.
    const long long inicial = edtNumeroInicial->AsInteger();
    const long long final = edtNumeroFinal->AsInteger();
    // Equal ends are accepted and mean a single number.
    if (final < inicial)
        RaiseControlError(edtNumeroInicial->Editor(), estoque::SIntervaloInvalido);
    // Too long an interval is shortened with a warning, not refused. With a limit of 1000, 5001 to
    // 7000 has 2000 numbers and becomes 5001 to 6000, since 5001 + 1000 - 1 = 6000.
    if (final - inicial + 1 > produtoIndividual::kLimite) {
        const long long limite = inicial + produtoIndividual::kLimite - 1;
        WarningMsgFmt(SIntervaloMaior, {Variant(inicial), Variant(limite)});
        // Written back to the field, so the query, the report and the user see the same interval.
        edtNumeroFinal->setAsInteger(int(limite));
    }
    edtSeccionamento_Codigo->Validate();
    // A blank code means no filter, while a code without a name was not found.
    if (!edtSeccionamento_Codigo->IsNull() && edtSeccionamento_Nome->Text().isEmpty())
        RaiseControlErrorFmt(edtSeccionamento_Codigo->Editor(), SSeccionamentoNaoCadastrado,
                             {edtSeccionamento_Codigo->Text().trimmed()});
    edtFuncionario_Codigo->Validate();
    if (!edtFuncionario_Codigo->IsNull() && edtFuncionario_Nome->Text().isEmpty())
        RaiseControlErrorFmt(edtFuncionario_Codigo->Editor(), SFuncionarioNaoCadastrado,
                             {edtFuncionario_Codigo->Text().trimmed()});
}

// Takes a copy of the fields for the query. Blank numbers leave the defaults of TParametros in
// place, and a combo without Sim or Não leaves its mark without a value.
produtoIndividual::TParametros TFConsProdutoIndividual::Parametros() const
{
    produtoIndividual::TParametros p;
    p.Produto_Codigo = edtProduto_Codigo->Text().trimmed();
    if (!edtNumeroInicial->IsNull())
        p.NumeroInicial = edtNumeroInicial->AsInteger();
    if (!edtNumeroFinal->IsNull())
        p.NumeroFinal = edtNumeroFinal->AsInteger();
    p.Seccionamento_Codigo = edtSeccionamento_Codigo->Text().trimmed();
    p.Funcionario_Codigo = edtFuncionario_Codigo->Text().trimmed();
    p.Cancelado = simNao(cbxCancelado);
    p.Utilizado = simNao(cbxUtilizado);
    p.Destruido = simNao(cbxDestruido);
    p.EmTransito = simNao(cbxEmTransito);
    p.Extraviado = simNao(cbxExtraviado);
    return p;
}

// Works in two phases: the query is opened under a wait dialog that can't be cancelled, then its
// rows are copied to cdsResultado under a progress dialog that can.
void TFConsProdutoIndividual::ExecutarConsulta()
{
    // Started before the query is opened, so the time shown covers both phases.
    QElapsedTimer tempo;
    tempo.start();
    // Declared outside the lambda because the loading phase still reads from the query after the
    // wait dialog has gone.
    std::unique_ptr<TKyZReadOnlyQuery> numeros;
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) {
        numeros = produtoIndividual::AbrirNumeros(DM->Connection, Parametros());
    });
    TKyProgressDlg progresso;
    progresso.setShowCancel(true);
    progresso.setMax(numeros->RecordCount());
    progresso.Show();
    // The data source is detached while rows are loaded, so the grid and the dataChange handler
    // don't react to every row; it is attached again afterwards.
    dtsResultado->setDataSet(nullptr);
    // The callback returns false once the user cancels, which is how the load learns of it. The
    // labels below then describe the rows that cdsResultado holds at that moment.
    produtoIndividual::CarregarResultado(*cdsResultado, *numeros, [&progresso] {
        progresso.StepIt(false);
        return !progresso.Canceled();
    });
    progresso.Close();
    dtsResultado->setDataSet(cdsResultado);
    // Milliseconds become seconds with at most one decimal: 2340 is shown as 2.3, with the decimal
    // sign that FormatFloat uses.
    lblTempo->setText(FormatFloat(QStringLiteral("0.#"), double(tempo.elapsed()) / 1000.0)
                      + QStringLiteral(" segundo(s)"));
    lblRegistros->setText(QString::number(cdsResultado->RecordCount()) + QStringLiteral(" registro(s)"));
    AtualizarMenu();
}

// Scans from the first row and stops at the first one of the following run, leaving the dataset
// there: from any row of run 2 it goes to the start of run 3. The cursor is itself the result, so
// a successful search returns without restoring it.
void TFConsProdutoIndividual::ProximoIntervalo()
{
    if (!cdsResultado->Active() || cdsResultado->IsEmpty())
        return;
    const int atual = cdsResultado->FieldByName("Intervalo").AsInteger();
    const int numero = cdsResultado->FieldByName("Numero").AsInteger();
    for (cdsResultado->First(); !cdsResultado->Eof(); cdsResultado->Next())
        if (cdsResultado->FieldByName("Intervalo").AsInteger() == atual + 1)
            return;
    // No later run: back where it was.
    cdsResultado->Locate(QStringLiteral("Numero"), Variant(numero));
}

// Goes to the first row of the previous run, not its last. Unlike ProximoIntervalo it has no step
// back, as it relies on runs being numbered from 0 without gaps: a current run above 0 then has a
// predecessor to stop at.
void TFConsProdutoIndividual::IntervaloAnterior()
{
    if (!cdsResultado->Active() || cdsResultado->IsEmpty())
        return;
    const int atual = cdsResultado->FieldByName("Intervalo").AsInteger();
    if (atual == 0)
        return;
    for (cdsResultado->First(); !cdsResultado->Eof(); cdsResultado->Next())
        if (cdsResultado->FieldByName("Intervalo").AsInteger() == atual - 1)
            return;
}

// Sets the state of the menu actions from the current row and the main menu. The write-off and
// pending receipt items need their mark on the row; the two items that open other windows also
// follow their counterparts in the main menu.
void TFConsProdutoIndividual::AtualizarMenu()
{
    const bool linha = cdsResultado->Active() && !cdsResultado->IsEmpty();
    // Tests linha first, so no field is read without a current row.
    const auto marca = [&](const char* nome) {
        return linha && cdsResultado->FieldByName(QLatin1String(nome)).AsInteger() != 0;
    };
    mniDetalhesCancelamento->setEnabled(marca("Cancelado"));
    mniDetalhesExtravio->setEnabled(marca("Extraviado"));
    mniDetalhesDestruicao->setEnabled(marca("Destruido"));
    mniRecebimentoPendente->setEnabled(marca("EmTransito"));
    const QAction* detalhe = itemPrincipal("mniConsDetalhePassagem");
    // The item is hidden when the service isn't registered or the main menu item is missing or
    // invisible. A true value therefore guarantees that detalhe isn't null, which the enabled test
    // below depends on.
    const bool detalheVisivel = TServico<IDetalhePassagem>::Registrado() && detalhe && detalhe->isVisible();
    mniDetalhesPassagem->setVisible(detalheVisivel);
    mniDetalhesPassagem->setEnabled(detalheVisivel && detalhe->isEnabled() && marca("Utilizado"));
    const QAction* movimentacao = itemPrincipal("mniConsProdutoIndividualMov");
    const bool movimentacaoVisivel =
        TServico<IMovimentacaoIndividual>::Registrado() && movimentacao && movimentacao->isVisible();
    mniMovimentacaoIndividual->setVisible(movimentacaoVisivel);
    // Needs just a current row, whatever its marks.
    mniMovimentacaoIndividual->setEnabled(movimentacaoVisivel && movimentacao->isEnabled() && linha);
}

QString TFConsProdutoIndividual::subtitulo() const
{
    return QStringLiteral("Produto: ") + edtProduto_Codigo->Text().trimmed() + QStringLiteral(" - ")
           + edtProduto_Descricao->Text() + QStringLiteral("  Número: ")
           + cdsResultado->FieldByName("Numero").AsString();
}

// Finds the company, model and series of the product and joins them with the row's number to form
// the ticket's key. The inner joins give no row for a product without a printed form, which ends
// in the error below. If several products share the code, the one with the lowest id is taken.
void TFConsProdutoIndividual::mniDetalhesPassagemClick()
{
    const auto q = KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT PessoaEmpresa.Codigo AS Empresa, ModeloImpresso.Codigo AS Modelo, SerieImpresso.Codigo AS Serie
          FROM Produto
          JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
          JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id
          JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
          JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id
         WHERE Produto.Codigo = :Codigo
         ORDER BY Produto.Id
         LIMIT 1)"),
                               {{"Codigo", edtProduto_Codigo->Text().trimmed()}});
    if (q->IsEmpty())
        RaiseError(estoque::SNenhumRegistro);
    // Company and number pass through the ChavePassagem conversions, while model and series are
    // merely trimmed. The service is present because the action's handler checks its visibility
    // just before this runs.
    TServico<IDetalhePassagem>::Obter().AbrirDetalhePassagem(
        {ChavePassagemEmpresa(q->FieldByName("Empresa").AsString()), q->FieldByName("Modelo").AsString().trimmed(),
         q->FieldByName("Serie").AsString().trimmed(),
         ChavePassagemBilhete(cdsResultado->FieldByName("Numero").AsInt64())});
}

// Shared by cancellation, loss and destruction; Motivo selects which write-off is looked for. The
// dialog receives a plain pointer, and q keeps the query alive until the call returns.
void TFConsProdutoIndividual::DetalhesBaixa(const QString& Motivo, const QString& Titulo)
{
    const auto q = produtoIndividual::AbrirBaixa(DM->Connection, edtProduto_Codigo->Text().trimmed(),
                                                 cdsResultado->FieldByName("Numero").AsInt64(), Motivo);
    if (q->IsEmpty())
        RaiseError(estoque::SNenhumRegistro);
    ConsultaRegistroDlg(q.get(), 490, 310, Titulo, subtitulo());
}

void TFConsProdutoIndividual::mniRecebimentoPendenteClick()
{
    const auto q = produtoIndividual::AbrirRemessasPendentes(DM->Connection, edtProduto_Codigo->Text().trimmed(),
                                                             cdsResultado->FieldByName("Numero").AsInt64());
    if (q->IsEmpty())
        RaiseError(estoque::SNenhumRegistro);
    // A single shipment is shown as a record, several as a list.
    if (q->RecordCount() == 1)
        ConsultaRegistroDlg(q.get(), 410, 360, QStringLiteral("Remessa com recebimento pendente"), subtitulo());
    else
        ConsultaDlg(q.get(), 750, 400, QStringLiteral("Remessas com recebimento pendente"), subtitulo());
}

void TFConsProdutoIndividual::mniMovimentacaoIndividualClick()
{
    TServico<IMovimentacaoIndividual>::Obter().AbrirMovimentacao(edtProduto_Codigo->Text().trimmed(),
                                                                 edtProduto_Descricao->Text(),
                                                                 cdsResultado->FieldByName("Numero").AsInt64());
}

// Builds the report's parameters from the fields, not from the loaded rows. Filters left blank are
// omitted instead of being sent empty.
Params TFConsProdutoIndividual::ParametrosRelatorio() const
{
    Params p;
    const auto texto = [&p](const char* nome, const TKyEdit* e) {
        if (!e->IsNull())
            p.Add(QLatin1String(nome)).setAsString(e->Text().trimmed());
    };
    texto("Produto_Codigo", edtProduto_Codigo);
    if (!edtNumeroInicial->IsNull())
        p.Add(QStringLiteral("NumeroInicial")).setAsInteger(edtNumeroInicial->AsInteger());
    if (!edtNumeroFinal->IsNull())
        p.Add(QStringLiteral("NumeroFinal")).setAsInteger(edtNumeroFinal->AsInteger());
    texto("Seccionamento_Codigo", edtSeccionamento_Codigo);
    texto("Funcionario_Codigo", edtFuncionario_Codigo);
    // Same order as kMarcas, which differs from the order of the combos on the page.
    const TKyComboBox* marcas[] = {cbxUtilizado, cbxCancelado, cbxDestruido, cbxEmTransito, cbxExtraviado};
    // The condition tests whether a choice was made, not what it was: Não still adds the
    // parameter, with 0, while a combo without a choice adds none.
    for (int i = 0; i < 5; ++i)
        if (const std::optional<bool> v = simNao(marcas[i]))
            p.Add(QLatin1String(kMarcas[i])).setAsInteger(*v ? 1 : 0);
    return p;
}

// The report runs on its own from the parameters, so it doesn't depend on which rows the grid
// holds, for instance after a cancelled load.
void TFConsProdutoIndividual::Imprimir()
{
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    rs.setRelatorio(kRelatorio);
    rs.Params() = ParametrosRelatorio();
    rs.Execute();
}

// Goes back to the parameter page first, so that the last step is a real page change even if the
// window already shows a result.
void TFConsProdutoIndividual::Predefinir(const QString& Produto_Codigo, long long NumeroInicial, long long NumeroFinal)
{
    Assistente->setActivePage(pagMestre);
    edtProduto_Codigo->setText(Produto_Codigo);
    // The caller gives no description, so the code is left unvalidated and ValidarParametros looks
    // it up.
    edtProduto_Codigo->setValidated(false);
    edtNumeroInicial->setAsInteger(int(NumeroInicial));
    edtNumeroFinal->setAsInteger(int(NumeroFinal));
    // The constructor puts the session's stock point here; left in place, it would narrow the
    // search to that stock point.
    edtSeccionamento_Codigo->setText(QString());
    edtSeccionamento_Nome->setText(QString());
    edtFuncionario_Codigo->setText(QString());
    edtFuncionario_Nome->setText(QString());
    for (TKyComboBox* c : {cbxCancelado, cbxUtilizado, cbxDestruido, cbxEmTransito, cbxExtraviado})
        c->setItemIndex(0);
    // Must stay last: the query reads the fields as they are when the page changes.
    Assistente->setActivePage(pagResultado);
}

// Like Predefinir, but the caller also supplies the names and may narrow the search to a stock
// point and an employee. Empty codes leave these two filters off.
void TFConsProdutoIndividual::PredefinirIntervalo(const QString& Produto_Codigo, const QString& Produto_Descricao,
                                                  long long NumeroInicial, long long NumeroFinal,
                                                  const QString& Seccionamento_Codigo,
                                                  const QString& Seccionamento_Nome, const QString& Funcionario_Codigo,
                                                  const QString& Funcionario_Nome)
{
    Assistente->setActivePage(pagMestre);
    edtProduto_Codigo->setText(Produto_Codigo);
    edtProduto_Descricao->setText(Produto_Descricao);
    edtProduto_Codigo->setValidated(true);
    edtNumeroInicial->setAsInteger(int(NumeroInicial));
    edtNumeroFinal->setAsInteger(int(NumeroFinal));
    edtSeccionamento_Codigo->setText(Seccionamento_Codigo);
    edtSeccionamento_Nome->setText(Seccionamento_Nome);
    // Name and code arrive together, so the pair counts as validated. The product's flag is
    // different: ValidarParametros clears it and looks the product up again.
    edtSeccionamento_Codigo->setValidated(true);
    edtFuncionario_Codigo->setText(Funcionario_Codigo);
    edtFuncionario_Nome->setText(Funcionario_Nome);
    edtFuncionario_Codigo->setValidated(true);
    for (TKyComboBox* c : {cbxCancelado, cbxUtilizado, cbxDestruido, cbxEmTransito, cbxExtraviado})
        c->setItemIndex(0);
    Assistente->setActivePage(pagResultado);
}

// The base class runs first and receives ToPage by reference, so the test applies to the page it
// leaves there. Validation comes before the query because it may shorten the interval, and an
// error in it keeps the query from running.
void TFConsProdutoIndividual::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (ToPage == pagResultado) {
        ValidarParametros();
        ExecutarConsulta();
    }
}

TFConsProdutoIndividual* ExibirConsProdutoIndividual()
{
    return ShowForm<TFConsProdutoIndividual>(nullptr);
}

// The window is shown before the search is preset, so warnings and errors from validation appear
// over an open form.
TFConsProdutoIndividual* ExibirConsProdutoIndividual(const QString& Produto_Codigo, long long NumeroInicial,
                                                     long long NumeroFinal)
{
    TFConsProdutoIndividual* f = ExibirConsProdutoIndividual();
    f->Predefinir(Produto_Codigo, NumeroInicial, NumeroFinal);
    return f;
}
