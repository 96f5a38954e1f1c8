/*
 * Builds and drives a wizard that queries one of two kinds of integration for a period and shows
 * the results. Each forward move onto a result page goes through AssistenteActivePageChanging,
 * which checks the dates, fills that page's client datasets and only then attaches them to the
 * grids. On the two summary pages a row move starts a one-shot timer whose handler narrows the
 * detail to that row by a range. On the situation page a changed Reprocessar field is posted
 * locally, written to the database and put back if refused. FGravandoMarca marks the form's own
 * writes to that field, so that they do not start another update.
 */
#include "uConsIntegracaoERP.h"

#include "DataModule.h"
#include "Exception.h"
#include "FerramentasComum.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyExtCtrls.h"
#include "KyGridComandos.h"
#include "KyGridGrupos.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "KywwDBDateTimePicker.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uPaginaAgencias.h"

#include <QAction>
#include <QHeaderView>
#include <QLayout>
#include <QMenu>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QTimer>

using namespace erp;

namespace consErp {

const char* const SAguardeERP = "Aguarde enquanto o sistema busca os dados...";

// For the four grids that only display. The situation grid does not come through here, because its
// Reprocessar column has to stay editable.
void grade(TKyDBGrid* g)
{
    g->setReadOnly(true);
    g->setExOptions(g->ExOptions() << dgZebraColor >> dgAllowInsert >> dgAllowDelete);
    g->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// Somas may be empty, and FormatoContagem is read only when Contar is given. Pai must already have
// a layout, since the footer is appended to it.
TKyDBGridFooter* rodape(TKyDBGrid* g, QWidget* Pai, const QStringList& Somas, const char* Contar = nullptr,
                        const char* FormatoContagem = nullptr)
{
    auto* r = new TKyDBGridFooter(g, Pai);
    Pai->layout()->addWidget(r);
    for (const QString& campo : Somas)
        r->SetSum(campo, QStringLiteral("#,##0.00"));
    if (Contar)
        r->SetCount(QLatin1String(Contar), QLatin1String(FormatoContagem), Qt::AlignLeft);
    return r;
}

// The summary above (35 % of the page) and the detail below, with a splitter between.
void dividir(WizardPage* Pagina, TKyDBGrid* Resumo, QWidget* ResumoRodape, TKyDBGrid* Detalhe, QWidget* DetalheRodape)
{
    // Taken before any widget moves: adding the summary to the new layout gives it another parent,
    // and the page's content widget could no longer be reached through it.
    QWidget* conteudo = Resumo->parentWidget();
    auto* divisor = new QSplitter(Qt::Vertical, conteudo);
    divisor->setObjectName(Pagina->objectName() + QStringLiteral("Divisor"));
    // All four leave the page's layout before they enter the splitter's halves. The casts give the
    // braced list a single element type, without which the loop would not compile.
    for (QWidget* w : {static_cast<QWidget*>(Resumo), ResumoRodape, static_cast<QWidget*>(Detalhe), DetalheRodape})
        w->parentWidget()->layout()->removeWidget(w);
    auto* cima = new QWidget(divisor);
    auto* cimaLinhas = new QVBoxLayout(cima);
    cimaLinhas->setContentsMargins(0, 0, 0, 0);
    cimaLinhas->addWidget(Resumo);
    cimaLinhas->addWidget(ResumoRodape);
    auto* baixo = new QWidget(divisor);
    auto* baixoLinhas = new QVBoxLayout(baixo);
    baixoLinhas->setContentsMargins(0, 0, 0, 0);
    baixoLinhas->addWidget(Detalhe);
    baixoLinhas->addWidget(DetalheRodape);
    // The factors are relative weights: of 100 extra pixels in height, about 35 go to the summary
    // and 65 to the detail.
    divisor->setStretchFactor(0, 35);
    divisor->setStretchFactor(1, 65);
    conteudo->layout()->addWidget(divisor);
}

// A new load starts from the whole detail, the former row's range and order gone.
void soltarDetalhe(TKyClientDataSet& Detalhe)
{
    // Before the first load the detail is still closed, and there is no range or order to drop.
    if (!Detalhe.Active())
        return;
    // The range is expressed over the index fields, so it is cancelled before the index is
    // cleared.
    Detalhe.CancelRange();
    Detalhe.setIndexFieldNames(QString());
}

} // namespace consErp

using namespace consErp;

// The order matters: the parameter page, the agency page and the result pages are built in turn,
// and SelecionarTipo runs last because it shows or hides pages that must exist by then.
TFConsIntegracaoERP::TFConsIntegracaoERP(QWidget* AOwner, TDateTime Hoje) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FConsIntegracaoERP"));
    setWindowTitle(QStringLiteral("Consulta integração ERP"));
    setMinimumSize(765, 550);
    resize(765, 550);
    // Both dates start on the day before Hoje: with Hoje on the 10th, the period opens as the 9th
    // to the 9th.
    const Variant ontem(Hoje.datePart().addDays(-1));
    // Adapts an action without arguments to the page builder's handler, which receives the sender;
    // the sender is ignored.
    const auto evento = [](auto acao) { return [acao](QObject*) { acao(); }; };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em Avançar para gerar os dados",
        .Rows = JuntarLinhas({
            {{.Kind = ckRadioGroup, .Name = "rgpTipoIntegracao", .Caption = "Tipo da Integração",
              .Items = {"Voucher", "Cartões"}, .Default = 0, .Columns = 2,
              .OnChange = evento([this] { SelecionarTipo(); }), .Into = &rgpTipoIntegracao}},
            LinhasCodigoNome({.Name = "edtEmpresa_Codigo", .Caption = "Empresa", .Width = 8, .StrZero = 5,
                              .Into = &edtEmpresa_Codigo},
                             "edtEmpresa_Nome", &edtEmpresa_Nome),
            LinhasPeriodo({.Kind = ckDatePicker, .Name = "edtDataInicial", .Width = 12, .Default = ontem,
                           .Into = &edtDataInicial},
                          {.Kind = ckDatePicker, .Name = "edtDataFinal", .Width = 12, .Default = ontem,
                           .Into = &edtDataFinal}),
        })});
    // clang-format on
    TKyLigacaoCodigo empresa = ligacaoCodigo::Empresa();
    // An empty list means the code matched no company. The id then becomes 0 instead of keeping
    // the former one, so an unknown code is not mistaken for the company typed before it.
    empresa.Achado = [this](const QStringList& c) {
        FEmpresa_Id = c.isEmpty() ? 0 : DM->Empresa_Id(edtEmpresa_Codigo->Text().trimmed());
    };
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_Nome}, std::move(empresa));
    FAgencias = new TPaginaAgencias(this);
    pagAgencias = FAgencias->pagAgencias;
    criarResultados();
    SelecionarTipo();
}

// Works in dependent steps: datasets and sources first, since the grids are bound to the sources;
// then the pages; then the footers, which need the grids; then the splitters, which move both; and
// last the menus and timers.
void TFConsIntegracaoERP::criarResultados()
{
    // The pointers are taken by reference, so the call fills the form's members. A source starts
    // without a dataset; carregar attaches one after a successful load.
    const auto lista = [this](TKyClientDataSet*& l, TKyDataSource*& d, const char* nome) {
        l = new TKyClientDataSet(this);
        l->setObjectName(QStringLiteral("cds") + QLatin1String(nome));
        d = new TKyDataSource(nullptr, this);
        d->setObjectName(QStringLiteral("dts") + QLatin1String(nome));
        d->setAutoEdit(false);
    };
    lista(cdsVoucher, dtsVoucher, "Voucher");
    lista(cdsVoucherDetalhe, dtsVoucherDetalhe, "VoucherDetalhe");
    lista(cdsCartao, dtsCartao, "Cartao");
    lista(cdsCartaoDetalhe, dtsCartaoDetalhe, "CartaoDetalhe");
    lista(cdsSituacao, dtsSituacao, "Situacao");
    // The only source with automatic editing, so that a click on the tick can put the row in edit
    // mode by itself.
    dtsSituacao->setAutoEdit(true);

    // clang-format off
    pagVoucher = MontarPagina(this, {.Name = "pagVoucher", .Title = "Voucher", .Subtitle = "Integração de vouchers",
        .Rows = {{.Kind = ckGrid, .Name = "grdVoucher", .Source = dtsVoucher, .Into = &grdVoucher},
                 {.Kind = ckGrid, .Name = "grdVoucherDetalhe", .Source = dtsVoucherDetalhe,
                  .Into = &grdVoucherDetalhe}}});
    pagCartao = MontarPagina(this, {.Name = "pagCartao", .Title = "Cartões",
        .Subtitle = "Integração de cartões de crédito e débito",
        .Rows = {{.Kind = ckGrid, .Name = "grdCartao", .Source = dtsCartao, .Into = &grdCartao},
                 {.Kind = ckGrid, .Name = "grdCartaoDetalhe", .Source = dtsCartaoDetalhe,
                  .Into = &grdCartaoDetalhe}}});
    pagSituacao = MontarPagina(this, {.Name = "pagSituacao", .Title = "Situação",
        .Subtitle = "Situação das integrações realizadas",
        .Rows = {{.Kind = ckGrid, .Name = "grdSituacao", .Source = dtsSituacao, .Into = &grdSituacao}}});
    // clang-format on
    for (TKyDBGrid* g : {grdVoucher, grdVoucherDetalhe, grdCartao, grdCartaoDetalhe})
        grade(g);
    // The same options as grade gives, but without making the grid read-only. The other columns
    // are protected by the dataset's read-only fields.
    grdSituacao->setExOptions(grdSituacao->ExOptions() << dgZebraColor >> dgAllowInsert >> dgAllowDelete);
    grdSituacao->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The integer field is shown as a tick, 1 for marked and 0 for clear, the two values that
    // ReprocessarAlterado also assumes.
    grdSituacao->setBooleanFields({QStringLiteral("Reprocessar=1,0")});

    grdVoucherRodape =
        rodape(grdVoucher, grdVoucher->parentWidget(),
               {QStringLiteral("Dinheiro"), QStringLiteral("Pix"), QStringLiteral("CartaoDebito"),
                QStringLiteral("CartaoCredito"), QStringLiteral("TotalCartao"), QStringLiteral("CreditoDigital")});
    grdVoucherDetalheRodape =
        rodape(grdVoucherDetalhe, grdVoucherDetalhe->parentWidget(), {QStringLiteral("Valor")}, "Integracao_Id", "##0");
    grdCartaoRodape =
        rodape(grdCartao, grdCartao->parentWidget(),
               {QStringLiteral("CartaoCredito"), QStringLiteral("CartaoDebito"), QStringLiteral("TotalCartao")});
    grdCartaoDetalheRodape = rodape(grdCartaoDetalhe, grdCartaoDetalhe->parentWidget(),
                                    {QStringLiteral("Valor"), QStringLiteral("ValorBruto")}, "Integracao_Id", "#0");
    grdSituacaoRodape = rodape(grdSituacao, grdSituacao->parentWidget(), {}, "Id", "##0");
    // Runs after the footers are created, since it moves each of them together with its grid.
    dividir(pagVoucher, grdVoucher, grdVoucherRodape, grdVoucherDetalhe, grdVoucherDetalheRodape);
    dividir(pagCartao, grdCartao, grdCartaoRodape, grdCartaoDetalhe, grdCartaoDetalheRodape);

    KyComandosGrade(*grdVoucher, "popVoucher", grdVoucherRodape);
    // Only the detail grids can be grouped; each group shows its own total of Valor, and the
    // grouping is handed to the grid's commands.
    for (auto [g, r, nome] : {std::tuple{grdVoucherDetalhe, grdVoucherDetalheRodape, "popVoucherDetalhe"},
                              std::tuple{grdCartaoDetalhe, grdCartaoDetalheRodape, "popCartaoDetalhe"}}) {
        TKyGridComandos* c = KyComandosGrade(*g, nome, r);
        TKyAgrupamentoGrade* grupos = KyAgrupamentoGrade(*g);
        grupos->Grupos().SetSoma(QStringLiteral("Valor"), QStringLiteral("Total pago: #,##0.00"));
        c->SetAgrupamento(grupos);
    }
    KyComandosGrade(*grdCartao, "popCartao", grdCartaoRodape);
    popSituacao = KyComandosGrade(*grdSituacao, "popSituacao", grdSituacaoRodape);
    QAction* todos = popSituacao->Menu()->addAction(QStringLiteral("Reprocessar todos os não integrados"));
    todos->setObjectName(QStringLiteral("mniReprocessarTodos"));
    KyConnect(todos, &QAction::triggered, this, [this] { ReprocessarTodos(); });

    // Quick moves through a summary filter its detail once, 300 ms after the last.
    const auto temporizador = [this](QTimer*& t, const char* nome, void (TFConsIntegracaoERP::*f)()) {
        // Starting a running timer again restarts its count: moves at 0, 100 and 200 ms lead to
        // one filter, at 500 ms.
        t = new QTimer(this);
        t->setObjectName(QLatin1String(nome));
        t->setSingleShot(true);
        t->setInterval(300);
        // The member pointer is captured by value because the helper's parameters are gone when
        // the timer fires.
        KyConnect(t, &QTimer::timeout, this, [this, f] { (this->*f)(); });
    };
    temporizador(TmrFiltroVoucher, "TmrFiltroVoucher", &TFConsIntegracaoERP::FiltrarVoucher);
    temporizador(TmrFiltroCartao, "TmrFiltroCartao", &TFConsIntegracaoERP::FiltrarCartao);
    // A closed or empty detail has nothing to narrow, so a move through the summary does not start
    // the timer then.
    cdsVoucher->AfterScroll = [this](DataSet&) {
        if (cdsVoucherDetalhe->Active() && cdsVoucherDetalhe->StoredRecordCount() > 0)
            TmrFiltroVoucher->start();
    };
    cdsCartao->AfterScroll = [this](DataSet&) {
        if (cdsCartaoDetalhe->Active() && cdsCartaoDetalhe->StoredRecordCount() > 0)
            TmrFiltroCartao->start();
    };
}

// Index 1 means cards; whatever else the group returns, also no selection, counts as vouchers.
TTipoIntegracao TFConsIntegracaoERP::Tipo() const
{
    return rgpTipoIntegracao->ItemIndex() == 1 ? TTipoIntegracao::Cartao : TTipoIntegracao::Voucher;
}

// Keeps the wizard in step with the chosen type. The company fields and the agency page are hidden
// for cards, for which Parametros does not pass them either. The situation page serves both types
// and is left alone.
void TFConsIntegracaoERP::SelecionarTipo()
{
    const bool voucher = Tipo() == TTipoIntegracao::Voucher;
    for (WizardPage* p : {pagAgencias, pagVoucher}) {
        p->setPageVisible(voucher);
        p->setPageEnabled(voucher);
    }
    pagCartao->setPageVisible(!voucher);
    pagCartao->setPageEnabled(!voucher);
    edtEmpresa_Codigo->setVisible(voucher);
    edtEmpresa_Nome->setVisible(voucher);
}

// Reads the controls anew at each call, and drops the time of day from both dates. What was typed
// for vouchers stays in the hidden controls but is left out for cards.
TParametrosERP TFConsIntegracaoERP::Parametros()
{
    TParametrosERP p;
    p.Tipo = Tipo();
    p.DataInicial = edtDataInicial->Date().datePart();
    p.DataFinal = edtDataFinal->Date().datePart();
    if (p.Tipo == TTipoIntegracao::Voucher) {
        // The text decides, not the stored id, which may still belong to a code since erased. A
        // blank code leaves the company without a value, while an unmatched one passes 0.
        if (!edtEmpresa_Codigo->Text().trimmed().isEmpty())
            p.Empresa_Id = FEmpresa_Id;
        p.Agencias = FAgencias->Ids();
    }
    return p;
}

// Relies on the raise to stop its caller: in carregar, a bad date ends the page change before a
// query runs.
void TFConsIntegracaoERP::ValidarParametros()
{
    if (const auto erro = erp::ValidarParametros(Parametros()))
        RaiseControlError(erro->Campo == 0 ? edtDataInicial : edtDataFinal, erro->Mensagem);
}

void TFConsIntegracaoERP::ConsultarVoucher()
{
    const TParametrosERP p = Parametros();
    // Drops a filter still pending from the former result, so that it does not act on the detail
    // being replaced.
    TmrFiltroVoucher->stop();
    soltarDetalhe(*cdsVoucherDetalhe);
    AguardarDemonstrativo({.Texto = QString::fromUtf8(SAguardeERP), .Cancelar = false}, [&](TKyWaitDlg&) {
        erp::ConsultarVoucher(DM->ConnectionLeitura, p, *cdsVoucher, *cdsVoucherDetalhe);
        // The raise also leaves carregar before it attaches the datasets, so the grids stay
        // detached when there is nothing to show.
        if (cdsVoucher->IsEmpty())
            RaiseError(SMsgSemDados);
        // FiltrarVoucher passes a single value to SetRange, which is matched against this index
        // field. Without the index the range would have no key to work on.
        cdsVoucherDetalhe->setIndexFieldNames(QStringLiteral("Integracao_Id"));
    });
}

// Follows the same steps as ConsultarVoucher, but on the main connection instead of the read one.
void TFConsIntegracaoERP::ConsultarCartao()
{
    const TParametrosERP p = Parametros();
    TmrFiltroCartao->stop();
    soltarDetalhe(*cdsCartaoDetalhe);
    AguardarDemonstrativo({.Texto = QString::fromUtf8(SAguardeERP), .Cancelar = false}, [&](TKyWaitDlg&) {
        erp::ConsultarCartao(DM->Connection, p, *cdsCartao, *cdsCartaoDetalhe);
        if (cdsCartao->IsEmpty())
            RaiseError(SMsgSemDados);
        cdsCartaoDetalhe->setIndexFieldNames(QStringLiteral("Integracao_Id"));
    });
}

void TFConsIntegracaoERP::ConsultarSituacao()
{
    const TParametrosERP p = Parametros();
    AguardarDemonstrativo({.Texto = QString::fromUtf8(SAguardeERP), .Cancelar = false}, [&](TKyWaitDlg&) {
        erp::ConsultarSituacao(DM->Connection, p, *cdsSituacao);
        if (cdsSituacao->IsEmpty())
            RaiseError(SMsgSemDados);
        // Done after every load, because the query delivers a new copy of the dataset and the
        // handler has to sit on its current field.
        prepararSituacao();
    });
}

void TFConsIntegracaoERP::prepararSituacao()
{
    Field& marca = cdsSituacao->FieldByName(QStringLiteral("Reprocessar"));
    // The grid's tick is written at once.
    marca.OnChange = [this](Field&) {
        if (!FGravandoMarca)
            ReprocessarAlterado();
    };
}

// Stops the timer first because it can also be called directly, and a pending shot would then
// repeat the work.
void TFConsIntegracaoERP::FiltrarVoucher()
{
    TmrFiltroVoucher->stop();
    if (!cdsVoucher->Active() || cdsVoucher->IsEmpty())
        return;
    AguardarDemonstrativo({.Texto = QString::fromUtf8(SAguardeERP), .Cancelar = false}, [&](TKyWaitDlg&) {
        // The voucher summary carries the integration's key as Id, the detail as Integracao_Id.
        // The card summary names it Integracao_Id on both sides.
        cdsVoucherDetalhe->SetRange({cdsVoucher->FieldByName(QStringLiteral("Id")).Value()});
    });
}

void TFConsIntegracaoERP::FiltrarCartao()
{
    TmrFiltroCartao->stop();
    if (!cdsCartao->Active() || cdsCartao->IsEmpty())
        return;
    AguardarDemonstrativo({.Texto = QString::fromUtf8(SAguardeERP), .Cancelar = false}, [&](TKyWaitDlg&) {
        cdsCartaoDetalhe->SetRange({cdsCartao->FieldByName(QStringLiteral("Integracao_Id")).Value()});
    });
}

void TFConsIntegracaoERP::restaurarMarca(int Valor)
{
    // Puts the previous value back on every exit, also when the edit or the post raises, so the
    // field's handler cannot stay muted.
    const QScopedValueRollback gravando(FGravandoMarca, true);
    if (!cdsSituacao->IsEditing())
        cdsSituacao->Edit();
    cdsSituacao->ForceValue(QStringLiteral("Reprocessar"), Valor);
    cdsSituacao->Post();
}

// Expects the new mark already posted in the current row, and Anterior to hold the value before
// it. When the database refuses or fails, the row returns to Anterior, so the list does not show a
// mark that was not stored.
bool TFConsIntegracaoERP::reprocessarAtual(int Anterior)
{
    const int id = cdsSituacao->FieldByName(QStringLiteral("Id")).AsInteger();
    const int marca = cdsSituacao->FieldByName(QStringLiteral("Reprocessar")).AsInteger();
    bool gravou = false;
    try {
        // Lives inside the try block, so the wait window is closed before an error message or the
        // refusal is shown.
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Aguarde. Atualizando registro..."));
        gravou = ReprocessarRegistro(DM->Connection, Tipo(), id, marca);
    } catch (const Exception& e) {
        // The row keeps the mark the database holds.
        restaurarMarca(Anterior);
        InfoMsg(QStringLiteral("Erro ao atualizar registro: ") + e.message());
        return false;
    }
    // No error, but the newest attempt had succeeded by the time of the update: the loaded list
    // can be older than the database.
    if (!gravou) {
        restaurarMarca(Anterior);
        InfoMsg(SMsgJaIntegrado);
    }
    return gravou;
}

void TFConsIntegracaoERP::ReprocessarAlterado()
{
    const int marca = cdsSituacao->FieldByName(QStringLiteral("Reprocessar")).AsInteger();
    // The field has just changed between two values, so the former one is the opposite: a tick
    // that gives 1 restores to 0, a cleared one to 1.
    const int anterior = marca == 0 ? 1 : 0;
    {
        // The post happens under the flag, so a change it causes in the field does not call this
        // method again.
        const QScopedValueRollback gravando(FGravandoMarca, true);
        if (cdsSituacao->IsEditing())
            cdsSituacao->Post();
    }
    // Answers from the loaded list without going to the database. A row integrated after the load
    // passes here and is refused by ReprocessarRegistro.
    if (cdsSituacao->FieldByName(QStringLiteral("Integrado")).AsString() == QStringLiteral("Sim")) {
        restaurarMarca(anterior);
        InfoMsg(SMsgJaIntegrado);
        return;
    }
    reprocessarAtual(anterior);
}

void TFConsIntegracaoERP::ReprocessarTodos()
{
    if (!cdsSituacao->Active() || !ConfirmMsg(SPerguntaReprocessar))
        return;
    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Aguarde. Atualizando registros..."));
    // Keeps the grid from following the loop row by row, and brings the cursor back to the user's
    // row at the end.
    const DisabledControls quieto(*cdsSituacao, DisabledControls::RestoreCursor);
    for (cdsSituacao->First(); !cdsSituacao->Eof(); cdsSituacao->Next()) {
        // Takes only rows whose newest attempt failed. Those already integrated are skipped, and
        // so are those without an attempt, whose Integrado is empty.
        if (cdsSituacao->FieldByName(QStringLiteral("Integrado")).AsString() != QStringLiteral("Não"))
            continue;
        // Read before the mark is overwritten. Here it cannot be derived as in
        // ReprocessarAlterado, since a row may already hold 1.
        const int anterior = cdsSituacao->FieldByName(QStringLiteral("Reprocessar")).AsInteger();
        // Sets the mark without firing the field's handler, which would otherwise write the row a
        // second time.
        restaurarMarca(1);
        // The result is not used: a refused or failed row gets its former mark and message, and
        // the loop goes on to the next.
        reprocessarAtual(anterior);
    }
}

void TFConsIntegracaoERP::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* daPagina = Assistente->activePage();
    // The base class receives ToPage by reference and may change or clear it, so the tests below
    // come after this call.
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Only forward moves validate and load; going back keeps the results as they are.
    if (!daPagina || !ToPage || Assistente->indexOf(ToPage) <= Assistente->indexOf(daPagina))
        return;
    // A code typed but not yet validated has not reached FEmpresa_Id; validating here makes the
    // query use the company on screen.
    if (daPagina == pagMestre && !edtEmpresa_Codigo->Validated())
        edtEmpresa_Codigo->Validate();
    const auto carregar = [this](TKyDataSource* resumo, TKyDataSource* detalhe, TKyClientDataSet* r,
                                 TKyClientDataSet* d, void (TFConsIntegracaoERP::*consulta)()) {
        // Detached before validation and query, so the grids do not follow datasets being refilled
        // and show no old rows if either raises.
        resumo->setDataSet(nullptr);
        if (detalhe)
            detalhe->setDataSet(nullptr);
        ValidarParametros();
        (this->*consulta)();
        resumo->setDataSet(r);
        if (detalhe && !d->IsEmpty())
            detalhe->setDataSet(d);
        r->First();
    };
    // Each result page runs its own query on arrival. A move from the parameters to another page,
    // such as the agencies, still checks the dates, so a wrong period is reported at once.
    if (ToPage == pagVoucher)
        carregar(dtsVoucher, dtsVoucherDetalhe, cdsVoucher, cdsVoucherDetalhe, &TFConsIntegracaoERP::ConsultarVoucher);
    else if (ToPage == pagCartao)
        carregar(dtsCartao, dtsCartaoDetalhe, cdsCartao, cdsCartaoDetalhe, &TFConsIntegracaoERP::ConsultarCartao);
    else if (ToPage == pagSituacao)
        carregar(dtsSituacao, nullptr, cdsSituacao, nullptr, &TFConsIntegracaoERP::ConsultarSituacao);
    else if (daPagina == pagMestre)
        ValidarParametros();
}

TFConsIntegracaoERP* ExibirConsIntegracaoERP()
{
    return ShowForm<TFConsIntegracaoERP>(nullptr);
}
