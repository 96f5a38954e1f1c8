/*
 * Wizard that asks for the filters of the ticket refunds and shows the answer on four result
 * pages. Leaving the first page validates the edits, gathers them in a TParametrosDevolucao, runs
 * the query and copies its rows into cdsResultado. The four grids share that one data set through
 * dtsResultado, and a page shows its own rows by putting a range on the kind, so only the page in
 * view has the right range and footer. The row actions read the current row of the same data set.
 * The session's agency, the fields and the index must be set by Preparar before the first query.
 */
#include "uFormConsDevolucaoPassagem.h"

#include "BaixaManualReembolso.h"
#include "DataModule.h"
#include "Exception.h"
#include "FerramentasComum.h"
#include "Formats.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyEditDlg.h"
#include "KyGridComandos.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyStrUtils.h"
#include "KyValidation.h"
#include "KyZQuery.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uConsultaDlg.h"
#include "uDetalhePassagem.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"

#include <QAction>
#include <QHeaderView>
#include <QLayout>
#include <QMenu>

using namespace devolucao;

namespace consDevolucao {

// These three arrays, Grades, Rodapes, Comandos, the button arrays and kPaginasDevolucao are all
// read with the same page index, 0 to 3. Reordering one of them alone would put a kind's rows
// under another page's title.
const char* const kNomesPaginas[4] = {"pagDinheiro", "pagSolicitacao", "pagSCDBaixadas", "pagSCDEmitidas"};
const char* const kTitulosPaginas[4] = {"Dinheiro", "Solicitação", "SCD baixadas", "SCD emitidas"};
// Endings of the component names, without accents or spaces: index 1 gives navSolicitacao,
// cxGridSolicitacao and navSolicitacaoAtualizar.
const char* const kSufixos[4] = {"Dinheiro", "Solicitacao", "SCDBaixadas", "SCDEmitidas"};
// Shared by the sums the footer computes itself and by the texts mostrarPagina writes, so that all
// amounts in a footer look alike.
const QString SFormato = QStringLiteral("#,###,###,##0.00");

} // namespace consDevolucao

namespace cd = consDevolucao;

// Builds the pages and wires their events; session values and the result's fields come later, in
// Preparar. Only the date part of Hoje is kept, since it serves as a whole day both for the
// default period and for the validation.
TFormConsDevolucaoPassagem::TFormConsDevolucaoPassagem(QWidget* AOwner, TDateTime Hoje)
    : TFBaseAssMap(AOwner), FHoje(Hoje.datePart())
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FormConsDevolucaoPassagem"));
    setWindowTitle(QStringLiteral("Consultar devolução de passagem"));
    resize(900, 560);
    // Adapts an action without arguments to the event signature, which passes a QObject* that the
    // handlers here don't need.
    const auto evento = [](auto acao) { return [acao](QObject*) { acao(); }; };
    // Both ends of the period start on this day, so an untouched form asks for the refunds of a
    // single day.
    const Variant hoje(FHoje);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros para a consulta e clique em Avançar.",
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtAgenciaEmitente_Codigo", .Caption = "Agência", .Width = 8,
                              .StrZero = 4, .Into = &edtAgenciaEmitente_Codigo},
                             "edtAgenciaEmitente_Nome", &edtAgenciaEmitente_Nome),
            {{.Kind = ckEdit, .Name = "edtNumero", .Caption = "Número", .Width = 10, .DataType = dtInteger,
              .Into = &edtNumero}},
            LinhasPeriodo({.Kind = ckDatePicker, .Name = "edtDataInicial", .Width = 12, .Default = hoje,
                           .Into = &edtDataInicial},
                          {.Kind = ckDatePicker, .Name = "edtDataFinal", .Width = 12, .Default = hoje,
                           .Into = &edtDataFinal}),
            LinhasCodigoNome({.Name = "edtAgenteEmitente_Codigo", .Caption = "Agente", .Width = 8,
                              .Into = &edtAgenteEmitente_Codigo},
                             "edtAgenteEmitente_Nome", &edtAgenteEmitente_Nome),
            LinhasCodigoNome({.Name = "edtDevolucaoPassagemTipo_Id", .Caption = "Tipo", .Width = 8,
                              .DataType = dtInteger, .Into = &edtDevolucaoPassagemTipo_Id},
                             "edtDevolucaoPassagemTipo_Descricao", &edtDevolucaoPassagemTipo_Descricao),
            {{.Kind = ckEdit, .Name = "edtEstabelecimentoCodigo", .Caption = "Estabelecimento", .Width = 20,
              .Into = &edtEstabelecimentoCodigo}},
            LinhasCodigoNome({.Name = "edtPessoa_CPFCNPJ_Cliente", .Caption = "CPF/CNPJ", .Width = 20,
                              .OnButtonClick = evento([this] { edtPessoa_CPFCNPJ_ClienteButtonClick(); }),
                              .CharCase = ecUpperCase,
                              .OnValidate = evento([this] { edtPessoa_CPFCNPJ_ClienteValidate(); }),
                              .Into = &edtPessoa_CPFCNPJ_Cliente},
                             "edtPessoa_Nome_Cliente", &edtPessoa_Nome_Cliente),
        })});
    // clang-format on
    edtPessoa_Nome_Cliente->setLabelCaption(QStringLiteral("Cliente"));
    // The edits are passed by pointer, and those pointers are only filled through .Into by the
    // MontarPagina call above, so the look-ups must be linked after it.
    LigarCodigo(edtAgenciaEmitente_Codigo, {edtAgenciaEmitente_Nome},
                {.Procurar = [](const Variant& Codigo) -> std::optional<QStringList> {
                     // The code goes through the same CodigoSeccionamento as in Parametros, so the
                     // name shown belongs to the agency the query filters by. An empty name is
                     // reported as not found.
                     const QString nome = DM->Seccionamento_Nome(CodigoSeccionamento(Codigo.toString()), true);
                     if (nome.isEmpty())
                         return std::nullopt;
                     return QStringList{nome};
                 },
                 .Buscar = buscaCodigo::Seccionamento(true)});
    // If several employees carry the same code, the one with the lowest f.Id gives the name. The
    // name is only for display: Parametros sends the code's text, not an employee's id.
    LigarCodigo(edtAgenteEmitente_Codigo, {edtAgenteEmitente_Nome},
                {.Consulta = "SELECT p.NomeUsual FROM PessoaFuncionario f JOIN Pessoa p ON p.Id = f.Pessoa_Id"
                             " WHERE f.CodigoZVD = :Codigo ORDER BY f.Id LIMIT 1",
                 .Buscar = buscaCodigo::FuncionarioZVD(),
                 .Conexao = &DM->Connection});
    // A type of id 0 (or none) is no type: the edit is emptied.
    LigarCodigo(edtDevolucaoPassagemTipo_Id, {edtDevolucaoPassagemTipo_Descricao},
                {.Consulta = "SELECT Descricao FROM DevolucaoPassagemTipo WHERE Id = :Codigo",
                 .Buscar = []() -> std::optional<TKyEscolhaCodigo> {
                     TDevolucaoPassagemTipo t;
                     if (!GetBusca().DevolucaoPassagemTipo(t))
                         return std::nullopt;
                     return TKyEscolhaCodigo{t.Id, {t.Descricao}};
                 },
                 .Mensagem = "Tipo de devolução de passagem não cadastrado: %d",
                 .Conexao = &DM->Connection,
                 .Aceitar =
                     [this](const QString& Texto) {
                         // toInt gives 0 for an empty or non-numeric text as well, so "", "0" and
                         // "abc" all end as an empty edit, which Parametros turns into Tipo_Id 0,
                         // any type. A text such as "12" is left as it is.
                         if (Texto.toInt() == 0)
                             edtDevolucaoPassagemTipo_Id->setText(QString());
                         return true;
                     }});

    cdsResultado = new TKyClientDataSet(this);
    cdsResultado->setObjectName(QStringLiteral("cdsResultado"));
    dtsResultado = new TKyDataSource(nullptr, this);
    dtsResultado->setObjectName(QStringLiteral("dtsResultado"));
    // The rows are a local copy of the query's answer, so typing in a grid must not put the data
    // set into edit mode.
    dtsResultado->setAutoEdit(false);
    for (int i = 0; i < 4; ++i) {
        TKywwDBNavigator* nav = nullptr;
        // The page description holds bare char pointers into these two arrays, so they must stay
        // alive until MontarPagina returns.
        const QByteArray navegador = QByteArrayLiteral("nav") + cd::kSufixos[i];
        const QByteArray grade = QByteArrayLiteral("cxGrid") + cd::kSufixos[i];
        WizardPage* p = MontarPagina(
            this, {.Name = cd::kNomesPaginas[i],
                   .Title = cd::kTitulosPaginas[i],
                   .VisibleButtons = {K::Back, K::Next, K::Cancel},
                   .EnabledButtons = {K::Back, K::Next, K::Cancel},
                   .Source = dtsResultado,
                   .Rows = {{.Kind = ckNavigator, .Name = navegador.constData(), .Buttons = {nbsCustom}, .Into = &nav},
                            {.Kind = ckGrid, .Name = grade.constData(), .Into = &Grades[i]}}});
        (i == 0 ? pagDinheiro : i == 1 ? pagSolicitacao : i == 2 ? pagSCDBaixadas : pagSCDEmitidas) = p;
        const QByteArray atualizar = navegador + "Atualizar";
        btnAtualizar[i] = BotaoNavegador(
            nav, {.Name = atualizar.constData(), .Caption = "Atualizar", .Icon = QStyle::SP_BrowserReload});
        btnAtualizar[i]->setHint(QStringLiteral("Atualizar a consulta de devolução de passagem"));
        // Consultar doesn't validate. The parameter edits sit on the first page, and leaving that
        // page has already checked them by the time this button can be reached.
        btnAtualizar[i]->OnClick = [this](QObject*) { Consultar(); };
        const QByteArray detalhes = navegador + "Detalhes";
        btnDetalhes[i] = BotaoNavegador(
            nav,
            {.Name = detalhes.constData(), .Caption = "Detalhes passagem", .Icon = QStyle::SP_FileDialogContentsView});
        btnDetalhes[i]->setHint(QStringLiteral("Consultar os detalhes da passagem"));
        btnDetalhes[i]->OnClick = [this](QObject*) { DetalhesPassagem(); };
        VincularServico<IDetalhePassagem>(btnDetalhes[i]);
        // Index 1 is the "Solicitação" page, the only one that offers the manual write-off.
        if (i == 1) {
            btnBaixaManual = BotaoNavegador(
                nav,
                {.Name = "navSolicitacaoBaixaManual", .Caption = "Baixa manual", .Icon = QStyle::SP_DialogApplyButton});
            btnBaixaManual->setHint(
                QStringLiteral("Informar a baixa manual do reembolso do cartão de crédito da operadora ao cliente."));
            btnBaixaManual->OnClick = [this](QObject*) { BaixaManual(); };
        }
        TKyDBGrid* g = Grades[i];
        g->setReadOnly(true);
        g->setExOptions(g->ExOptions() << dgZebraColor >> dgAllowInsert >> dgAllowDelete);
        Rodapes[i] = new TKyDBGridFooter(g, g->parentWidget());
        g->parentWidget()->layout()->addWidget(Rodapes[i]);
        // These two amounts belong to the payment row, so the footer can add up every row. The
        // refund-level amounts repeat on each joined row and would be counted more than once this
        // way; mostrarPagina writes their totals as text.
        for (const char* f : {"Valor_Pagamento", "PagamentoValor"})
            Rodapes[i]->SetSum(QString::fromLatin1(f), cd::SFormato);
        Comandos[i] = KyComandosGrade(*g, "popDevolucao", Rodapes[i]);
        // The write-off moment is read on its page only, never copied out.
        g->SetCamposForaDasCopias({QStringLiteral("SCD_Baixa")});
        // A changed layout could bring back columns that the page must hide, so their visibility
        // is decided again each time. The index is captured by value because the loop variable is
        // gone when the event fires.
        g->OnLayoutChanged = [this, i](TKyDBGrid&) { ConfigurarGrade(i); };
    }
    // One item for every grid's menu, shown while the row's refund has refund payments.
    actDetalhesPagamento = new QAction(QStringLiteral("Visualizar detalhes de pagamento devolvido"), this);
    actDetalhesPagamento->setObjectName(QStringLiteral("actDetalhesPagamento"));
    FEventos.Conectar(actDetalhesPagamento, &QAction::triggered, this, [this](bool) { DetalhesPagamento(); });
    for (TKyGridComandos* c : Comandos) {
        // The same QAction sits in all four menus, so its visibility is common to them and has to
        // be worked out again whenever one of them opens.
        c->Menu()->addAction(actDetalhesPagamento);
        FEventos.Conectar(c->Menu(), &QMenu::aboutToShow, this, [this] {
            // An id of 0 stands for no current row. It hides the item, and the && below then skips
            // the count, so opening the menu over an empty grid costs no query.
            const int id = cdsResultado->Active() && !cdsResultado->IsEmpty()
                               ? cdsResultado->FieldByName("DevolucaoPassagem_Id").AsInteger()
                               : 0;
            actDetalhesPagamento->setVisible(id != 0
                                             && KyScalar(DM->Connection,
                                                         QStringLiteral("SELECT COUNT(*) FROM VendaPagamentoReembolso"
                                                                        " WHERE DevolucaoPassagem_Id = :Id"),
                                                         {{"Id", id}})
                                                        .toInt()
                                                    > 0);
        });
    }
}

void TFormConsDevolucaoPassagem::FormCreate()
{
    TFBaseAssMap::FormCreate();
    Preparar();
}

// Fills in what depends on the session and readies cdsResultado. It runs once, from FormCreate,
// after the base class has done its own part.
void TFormConsDevolucaoPassagem::Preparar()
{
    TKySession& s = GetSession();
    edtAgenciaEmitente_Codigo->setText(s.GetAsString(QStringLiteral("Seccionamento_Codigo")));
    edtAgenciaEmitente_Nome->setText(s.GetAsString(QStringLiteral("Seccionamento_Nome")));
    // Marks the agency as already checked, so that leaving the first page doesn't look up again
    // the name the session has just supplied.
    edtAgenciaEmitente_Codigo->setValidated(true);
    // Only a user not kept to his sectors chooses another agency.
    const bool livre = !DM->RestringirSetor();
    // The three settings go together: without typing, focus or a search button, the session's
    // agency stays in the edit, and that edit is where Parametros reads the filter from.
    edtAgenciaEmitente_Codigo->setReadOnly(!livre);
    edtAgenciaEmitente_Codigo->setFocusPolicy(livre ? Qt::StrongFocus : Qt::NoFocus);
    edtAgenciaEmitente_Codigo->setButtonVisible(livre);
    PrepararResultadoDevolucao(*cdsResultado);
    // mostrarPagina passes SetRange a single value, the kind, which is matched against this index.
    // With another index field the pages would no longer split the rows by kind.
    cdsResultado->setIndexFieldNames(QStringLiteral("DevolucaoTipo"));
}

// Reads the edits as they stand, without checking them. Numbers left empty become 0 and texts left
// empty stay empty, both meaning any.
TParametrosDevolucao TFormConsDevolucaoPassagem::Parametros() const
{
    TParametrosDevolucao p;
    // An empty picker leaves the QDate null, which lets ValidarParametrosDevolucao report the
    // missing date instead of receiving a made-up one.
    if (!edtDataInicial->Date().isZero())
        p.DataInicial = edtDataInicial->Date().toQDate();
    if (!edtDataFinal->Date().isZero())
        p.DataFinal = edtDataFinal->Date().toQDate();
    p.Agencia = CodigoSeccionamento(edtAgenciaEmitente_Codigo->Text());
    p.Agente = edtAgenteEmitente_Codigo->Text().trimmed();
    p.Estabelecimento = edtEstabelecimentoCodigo->Text().trimmed();
    p.Tipo_Id = edtDevolucaoPassagemTipo_Id->Text().trimmed().toInt();
    p.Numero = edtNumero->Text().trimmed().toInt();
    // The client comes from the id kept by the search or the validation, not from the document's
    // text, so that edit must have been validated before this is called.
    p.Cliente_Id = FCliente_Id;
    return p;
}

// Shows all the problems in one message, one per line, then throws EAbort to stop the caller. In
// AssistenteActivePageChanging this is what keeps Consultar from running with bad parameters.
void TFormConsDevolucaoPassagem::ValidarParametros()
{
    const QStringList linhas = ValidarParametrosDevolucao(Parametros(), FHoje.toQDate());
    if (linhas.isEmpty())
        return;
    InfoMsg(QStringLiteral("Não foi possível executar a consulta.\n") + linhas.join(QLatin1Char('\n')));
    throw EAbort();
}

// Runs the query and refills cdsResultado; used both on leaving the first page and by the refresh
// buttons. The grids are detached first so that they don't follow the row-by-row copy, and
// attached again once the rows are complete.
void TFormConsDevolucaoPassagem::Consultar()
{
    dtsResultado->setDataSet(nullptr);
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) {
        auto q = ConsultarDevolucoes(DM->ConnectionLeitura, Parametros());
        // With no rows in the answer, those of the previous query are dropped before the error is
        // raised, so they can't pass for the result of the new parameters.
        if (q->IsEmpty()) {
            cdsResultado->EmptyDataSet();
            RaiseError(QStringLiteral("A consulta não retornou dados."));
        }
        CopiarResultadoDevolucao(*q, *cdsResultado);
    });
    dtsResultado->setDataSet(cdsResultado);
    // On a refresh the active page is a result page, whose range and totals must be redone for the
    // new rows. On the first run it is still the parameters page, pagina gives -1, and
    // AssistenteActivePageChanging shows the target page afterwards.
    const int atual = pagina(Assistente->activePage());
    if (atual >= 0)
        mostrarPagina(atual);
    // All four grids hang on the data source just reattached, so the columns of each are set
    // again, not only those of the page in view.
    for (int i = 0; i < 4; ++i)
        ConfigurarGrade(i);
    cdsResultado->First();
}

// Gives the index, 0 to 3, used by the page arrays, or -1 for a page that shows no results, such
// as pagMestre. Callers must test for -1 before indexing.
int TFormConsDevolucaoPassagem::pagina(WizardPage* Pagina) const
{
    const WizardPage* paginas[4] = {pagDinheiro, pagSolicitacao, pagSCDBaixadas, pagSCDEmitidas};
    for (int i = 0; i < 4; ++i)
        if (paginas[i] == Pagina)
            return i;
    return -1;
}

void TFormConsDevolucaoPassagem::ConfigurarGrade(int Pagina)
{
    // "Baixa SCD" says nothing of a card refund; the SCD's identifier is shown on the SCD pages
    // only, and only to whom the right lets see it.
    const bool identificador = Pagina >= 2 && DM->ActionList.Permitido("actExibirIdentificadorSCD");
    const std::vector<TColumn*> colunas = Grades[Pagina]->Columns();
    for (TColumn* c : colunas) {
        if (c->FieldName() == QStringLiteral("Identificador"))
            c->setVisible(identificador);
        else if (c->FieldName() == QStringLiteral("SCD_Baixa"))
            c->setVisible(Pagina != 1);
    }
}

// Narrows the shared data set to one kind and renews that page's subtitle and footer. Pagina must
// be 0 to 3 and cdsResultado open.
void TFormConsDevolucaoPassagem::mostrarPagina(int Pagina)
{
    cdsResultado->SetRange({QString::fromUtf8(kPaginasDevolucao[Pagina].Tipo)});
    const WizardPage* paginas[4] = {pagDinheiro, pagSolicitacao, pagSCDBaixadas, pagSCDEmitidas};
    const_cast<WizardPage*>(paginas[Pagina])
        ->setSubtitle(QString::fromUtf8(kPaginasDevolucao[Pagina].Titulo) + QLatin1Char('\n')
                      + QStringLiteral("Passagens devolvidas no período de ") + edtDataInicial->Text()
                      + QStringLiteral(" até ") + edtDataFinal->Text());
    // Must follow SetRange, since it sums the rows in view. A refund with a fine of 10.00 and two
    // payment rows of 50.00 adds 10.00 to the fines, not 20.00. The two payment totals it also
    // returns aren't used here, as the footer sums those columns itself.
    const TTotaisDevolucao t = TotalizarDevolucoes(*cdsResultado);
    for (const auto& [campo, valor] : {std::pair{"DevolucaoPassagem_ValorMulta", t.ValorMulta},
                                       std::pair{"DevolucaoPassagem_ValorViaAgencia", t.ValorViaAgencia},
                                       std::pair{"DevolucaoPassagem_ValorViaFatura", t.ValorViaFatura},
                                       std::pair{"Venda_ValorTotal", t.VendaValorTotal}})
        Rodapes[Pagina]->SetText(QString::fromLatin1(campo), FormatCurr(cd::SFormato, valor), Qt::AlignRight);
    cdsResultado->First();
}

void TFormConsDevolucaoPassagem::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // The page being left is still the active one during the change. It is read before the base
    // call, while ToPage, a reference the base class may alter, is tested after it.
    WizardPage* daPagina = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (daPagina == pagMestre && ToPage != pagMestre) {
        // An edit whose text hasn't been checked yet gets its look-up now, so that the values
        // Parametros reads, FCliente_Id above all, match what is typed. The casts give the list
        // one common element type.
        for (TKyEdit* e :
             {static_cast<TKyEdit*>(edtAgenciaEmitente_Codigo), static_cast<TKyEdit*>(edtAgenteEmitente_Codigo),
              static_cast<TKyEdit*>(edtDevolucaoPassagemTipo_Id), static_cast<TKyEdit*>(edtPessoa_CPFCNPJ_Cliente)})
            if (!e->Validated())
                e->Validate();
        ValidarParametros();
        Consultar();
    }
    // Also runs when moving between result pages, where no new query is made and only the range
    // changes. Going back to the parameters gives -1 and leaves the data set alone.
    const int alvo = pagina(ToPage);
    if (alvo >= 0 && cdsResultado->Active())
        mostrarPagina(alvo);
}

// Records a manual write-off for the refund payment of the current row, after a confirmation and
// an optional note, and then queries again.
void TFormConsDevolucaoPassagem::BaixaManual()
{
    if (!cdsResultado->Active() || cdsResultado->IsEmpty()
        || cdsResultado->FieldByName("VendaPagamentoReembolso_Id").AsInteger() == 0) {
        WarningMsg(QStringLiteral("Não existe pagamento reembolso lançado para essa devolução"));
        return;
    }
    // The write-off goes by the refund payment's id, while the question shows the id of the
    // refund, which can have more than one such payment.
    const int reembolso = cdsResultado->FieldByName("VendaPagamentoReembolso_Id").AsInteger();
    if (!ConfirmMsg(QStringLiteral("Deseja informar a baixa manual da devolução ident.: ")
                    + cdsResultado->FieldByName("DevolucaoPassagem_Id").AsString()))
        return;
    const QString ja = QStringLiteral("Já existe um lançamento de reembolso.");
    // An early check that spares the user the note when any situation is already recorded for this
    // payment. It doesn't settle the matter: a row may still arrive while the dialog is open,
    // hence the result of InserirBaixaManual is tested too.
    if (KyScalar(DM->Connection,
                 QStringLiteral(
                     "SELECT COUNT(*) FROM VendaPagamentoReembolsoSituacao WHERE VendaPagamentoReembolso_Id = :Id"),
                 {{"Id", reembolso}})
            .toInt()
        > 0) {
        WarningMsg(ja);
        return;
    }
    QString obs = QStringLiteral("Baixa manual");
    // Declining the dialog only discards the suggested text; the write-off goes on with an empty
    // note.
    if (!TKyEditDlg::ClassExecute(QStringLiteral("Informe uma observação"), QStringLiteral("Obs:"), obs))
        obs.clear();
    bool inserida = false;
    try {
        inserida =
            InserirBaixaManual(DM->Connection, reembolso, GetSession().GetAsInteger(QStringLiteral("Usuario_Id")),
                               cdsResultado->FieldByName("PagamentoValor").AsCurrency(), obs);
    } catch (const EAbort&) {
        // Handlers are tried in order, so an EAbort passes through unchanged here instead of being
        // reported as a recording problem below.
        throw;
    } catch (const Exception& e) {
        RaiseError(QStringLiteral("Problemas ao gravar venda pagamento reembolso situação: ") + e.message());
    }
    // Another workstation's write-off may have landed meanwhile: the lock decided.
    if (!inserida) {
        WarningMsg(ja);
        return;
    }
    InfoMsg(QStringLiteral("Baixa manual inserida com sucesso!"));
    // The list is a copy taken before the insert, so it is queried again to show the effect of the
    // write-off.
    Consultar();
}

void TFormConsDevolucaoPassagem::DetalhesPagamento()
{
    if (!cdsResultado->Active() || cdsResultado->IsEmpty())
        return;
    // The LEFT JOIN keeps payments that have no item, with the item columns null. Valor is the
    // payment's amount and repeats for each item: a payment of 100.00 with two items shows two
    // rows of 100.00. The aliases serve as column names, and a gateway not listed in the CASE
    // keeps its stored name.
    auto q = KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT p.Tipo AS "Tipo Pagamento", p.Valor AS Valor, i.EstabelecimentoCodigo AS "Código Estabelecimento",
               i.AutorizacaoCodigo AS "Código Autorização",
               CASE i.Gateway WHEN 'paymentcielo' THEN 'Cielo' WHEN 'paymentpaymee' THEN 'Paymee' ELSE i.Gateway END
                   AS Gateway,
               i.Operadora AS Operadora
          FROM VendaPagamentoReembolso r
          JOIN VendaPagamento p ON p.Id = r.VendaPagamento_Id
          LEFT JOIN VendaPagamentoItem i ON i.VendaPagamento_Id = p.Id
         WHERE r.DevolucaoPassagem_Id = :Id
         ORDER BY p.Id, i.Id)"),
                         {{"Id", cdsResultado->FieldByName("DevolucaoPassagem_Id").AsInteger()}});
    q->FieldByName("Valor").setDisplayFormat(QStringLiteral("#,##0.00"));
    ConsultaDlg(q.get(), 700, 350, QStringLiteral("Detalhes de pagamentos devolvidos"), QString());
}

void TFormConsDevolucaoPassagem::DetalhesPassagem()
{
    if (!cdsResultado->Active())
        return;
    AbrirDetalhePassagemDaLinha(*cdsResultado, {.Codigo = "MVDQA50_Codigo",
                                                .Modelo = "MVDQA50_Modelo",
                                                .Serie = "MVDQA50_Serie",
                                                .Bilhete = "MVDQA50_Bilhete"});
}

// ---- The parameters' look-ups

void TFormConsDevolucaoPassagem::edtPessoa_CPFCNPJ_ClienteButtonClick()
{
    TPessoa p;
    if (!GetBusca().Pessoa(p, false))
        return;
    // Takes the first document that is filled in: the common field, then the CPF, then the CNPJ.
    const QString documento = !p.CPF_CNPJ.isEmpty() ? p.CPF_CNPJ : !p.CPF.isEmpty() ? p.CPF : p.CNPJ;
    FCliente_Id = p.Id;
    edtPessoa_Nome_Cliente->setText(p.Nome);
    edtPessoa_CPFCNPJ_Cliente->setText(FormatCPFCNPJ(OnlyDigits(documento)));
    // Keeps the person picked in the search. Left unvalidated, the edit would go through
    // edtPessoa_CPFCNPJ_ClienteValidate, which clears a client without a document and, where
    // several persons share one, takes the lowest id.
    edtPessoa_CPFCNPJ_Cliente->setValidated(true);
}

// Turns a typed document into the client's id and name. Punctuation is ignored on input, and an
// emptied edit resets the id to 0, any client.
void TFormConsDevolucaoPassagem::edtPessoa_CPFCNPJ_ClienteValidate()
{
    const QString digitos = OnlyDigits(edtPessoa_CPFCNPJ_Cliente->Text());
    if (digitos.isEmpty()) {
        FCliente_Id = 0;
        edtPessoa_CPFCNPJ_Cliente->setText(QString());
        edtPessoa_Nome_Cliente->setText(QString());
        return;
    }
    if (!ValidCPFCNPJ(digitos))
        RaiseControlError(edtPessoa_CPFCNPJ_Cliente, QStringLiteral("Número de CPF ou CNPJ inválido: %1").arg(digitos));
    // The formatted text, not the bare digits, is also what the query compares with the stored
    // documents, so a change of format here would affect the match.
    const QString formatado = FormatCPFCNPJ(digitos);
    edtPessoa_CPFCNPJ_Cliente->setText(formatado);
    // A CPF has 11 digits and is sought among PessoaFisica; any other length that passed the check
    // is taken as a CNPJ and sought in PessoaJuridica.
    const bool cpf = digitos.size() == 11;
    auto q =
        KyOpenQuery(DM->Connection,
                    cpf ? QStringLiteral("SELECT p.Id, p.Nome FROM PessoaFisica f JOIN Pessoa p ON p.Id = f.Pessoa_Id"
                                         " WHERE f.CPF = :D ORDER BY p.Id LIMIT 1")
                        : QStringLiteral("SELECT p.Id, p.Nome FROM PessoaJuridica j JOIN Pessoa p ON p.Id = j.Pessoa_Id"
                                         " WHERE j.CNPJ = :D ORDER BY p.Id LIMIT 1"),
                    {{"D", formatado}});
    // A document of nobody registered leaves the client chosen before.
    if (q->IsEmpty())
        return;
    FCliente_Id = q->FieldByName("Id").AsInteger();
    edtPessoa_Nome_Cliente->setText(q->FieldByName("Nome").AsString());
}

TFormConsDevolucaoPassagem* ExibirConsDevolucaoPassagem()
{
    return ShowForm<TFormConsDevolucaoPassagem>(nullptr);
}
