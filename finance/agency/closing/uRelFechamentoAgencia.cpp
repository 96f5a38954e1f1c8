/*
 * Runs a two-page wizard that lists agency closings for a company and a date range and offers
 * actions on the selected row. Entering the result page validates the dates and runs Consultar,
 * which fills FDados through a local query and hands it to configurarGrade, which binds it to
 * dtsDados and the grid. The object owns the rows through FDados, while dtsDados holds a bare
 * pointer to them, so the source has to be detached before the query is freed. Moves within the
 * data call AtualizarAcoes, which derives the buttons from the current row, and the action methods
 * check that row again before using it.
 */
#include "uRelFechamentoAgencia.h"

#include "DataModule.h"
#include "FechamentoAgencia.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyFormUtils.h"
#include "KyGridComandos.h"
#include "KyMessages.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyZQuery.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "ReportTemplate.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uConsultaDlg.h"
#include "uDetalheFechamento.h"
#include "uExtratoComissao.h"
#include "uLancarPagamentoBoleto.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uRegistros.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLayout>

namespace relFechamentoAgencia {

const char* const Modelo = "FECHAMENTOAGENCIA.json";

} // namespace relFechamentoAgencia

TFRelFechamentoAgencia::TFRelFechamentoAgencia(QWidget* AOwner, TDateTime Hoje) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelFechamentoAgencia"));
    setWindowTitle(QStringLiteral("Relatório fechamento agência"));
    resize(860, 560);
    // Both dates start on the same day: with Hoje at 10 March 14:30, datePart drops the time and
    // one day back gives 9 March.
    const Variant ontem(Hoje.datePart().addDays(-1));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros desejados e clique em Avançar.",
        .VisibleButtons = {K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtEmpresa_Codigo", .Caption = "Empresa", .Width = 8, .StrZero = 5,
                              .Into = &edtEmpresa_Codigo},
                             "edtEmpresa_Nome", &edtEmpresa_Nome),
            {{.Kind = ckDatePicker, .Name = "edtDataInicial", .Caption = "Data inicial", .Width = 12,
              .Default = ontem, .Into = &edtDataInicial},
             {.Kind = ckDatePicker, .Name = "edtDataFinal", .Caption = "Data final", .Width = 12, .Beside = true,
              .Default = ontem, .Into = &edtDataFinal}},
        })});
    // clang-format on
    TKyLigacaoCodigo empresa = ligacaoCodigo::Empresa();
    // FEmpresa_Id is what the query uses, not the text of the box, so an empty result list has to
    // bring it back to 0 or the previous company would stay in force.
    empresa.Achado = [this](const QStringList& c) {
        FEmpresa_Id = c.isEmpty() ? 0 : DM->Empresa_Id(edtEmpresa_Codigo->Text().trimmed());
    };
    // Has to follow MontarPagina, which fills edtEmpresa_Codigo and edtEmpresa_Nome through their
    // Into pointers. The link object is moved away here and must not be used afterwards.
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_Nome}, std::move(empresa));
    // Created before the result page because MontarPagina takes it as the page's Source.
    dtsDados = new TKyDataSource(nullptr, this);
    dtsDados->setObjectName(QStringLiteral("dtsDados"));
    dtsDados->setAutoEdit(false);
    TKywwDBNavigator* navDados = nullptr;
    pagResultado = MontarPagina(
        this, {.Name = "pagResultado",
               .Title = "Resultado",
               .Subtitle = "Resultado encontrado para a consulta realizada.",
               .VisibleButtons = {K::Back, K::Cancel},
               .EnabledButtons = {K::Back, K::Cancel},
               .Source = dtsDados,
               .Rows = {{.Kind = ckNavigator, .Name = "navDados", .Buttons = {nbsCustom}, .Into = &navDados},
                        {.Kind = ckGrid, .Name = "cxGridDados", .Into = &cxGridDados}}});
    // navDados is a local that MontarPagina has just filled, so the buttons can be added only
    // after the page exists.
    btnLancarPagamento = BotaoNavegador(navDados, {.Name = "btnLancarPagamento",
                                                   .Caption = "Lançar pagamento",
                                                   .Icon = QStyle::SP_DialogApplyButton,
                                                   .OnClick = [this] { LancarPagamento(); }});
    btnDetalhesFechamento = BotaoNavegador(navDados, {.Name = "btnDetalhesFechamento",
                                                      .Caption = "Detalhes do fechamento",
                                                      .Icon = QStyle::SP_FileDialogDetailedView,
                                                      .OnClick = [this] { DetalhesFechamento(); }});
    btnExtratoComissao = BotaoNavegador(navDados, {.Name = "btnExtratoComissao",
                                                   .Caption = "Extrato de comissão",
                                                   .Icon = QStyle::SP_FileDialogContentsView,
                                                   .OnClick = [this] { ExtratoComissao(); }});
    btnSaldoAcumulado = BotaoNavegador(navDados, {.Name = "btnSaldoAcumulado",
                                                  .Caption = "Detalhes do saldo acumulado",
                                                  .Icon = QStyle::SP_FileDialogInfoView,
                                                  .OnClick = [this] { SaldoAcumulado(); }});
    btnImprimir = BotaoNavegador(
        navDados,
        {.Name = "btnImprimir", .Caption = "Imprimir", .Icon = QStyle::SP_FileIcon, .OnClick = [this] { Imprimir(); }});
    btnHistorico = BotaoNavegador(navDados, {.Name = "btnHistorico",
                                             .Caption = "Histórico",
                                             .Icon = QStyle::SP_FileDialogListView,
                                             .OnClick = [this] { Historico(); }});

    cxGridDados->setReadOnly(true);
    // The << operator adds zebra striping, and each >> takes an option out: rows can be neither
    // inserted nor deleted from the grid.
    cxGridDados->setExOptions(cxGridDados->ExOptions() << dgZebraColor >> dgAllowInsert >> dgAllowDelete);
    // Headers to the left, over money to the right.
    cxGridDados->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Placed in the layout that already holds the grid, so that the totals sit beneath it and
    // share its parent.
    cxGridDadosRodape = new TKyDBGridFooter(cxGridDados, cxGridDados->parentWidget());
    cxGridDados->parentWidget()->layout()->addWidget(cxGridDadosRodape);
    for (const char* campo : CamposSomadosFechamento)
        cxGridDadosRodape->SetSum(QString::fromLatin1(campo), QStringLiteral("#,##0.00"));
    popDados = KyComandosGrade(*cxGridDados, "popDados", cxGridDadosRodape);
    // Both signals are needed: one follows the current record, the other a change of the data set
    // itself, such as the detaching done before each query.
    FEventos.Conectar(dtsDados, &DataSource::dataChange, this, [this](Field*) { AtualizarAcoes(); });
    FEventos.Conectar(dtsDados, &DataSource::dataSetChange, this, [this] { AtualizarAcoes(); });
    // FDados is still null here, so the buttons start from a default TAcoesFechamento.
    AtualizarAcoes();
}

TFRelFechamentoAgencia::~TFRelFechamentoAgencia() = default;

// Puts the focus on the date at fault and then raises, so that the caller stops before querying. A
// valid period returns without touching anything.
void TFRelFechamentoAgencia::ValidarParametros()
{
    const auto erro = ValidarParametrosFechamento(edtDataInicial->Date(), edtDataFinal->Date());
    if (!erro)
        return;
    (erro->Campo == TCampoFechamento::DataInicial ? edtDataInicial : edtDataFinal)->setFocus();
    RaiseError(erro->Mensagem);
}

void TFRelFechamentoAgencia::Consultar()
{
    // No earlier rows stay behind a failed or empty query.
    dtsDados->setDataSet(nullptr);
    // Freed only after dtsDados has let go of it, otherwise the grid would point at a destroyed
    // query.
    FDados.reset();
    std::unique_ptr<TKyZReadOnlyQuery> dados;
    // The result goes into a local first: if the query raises or comes back empty, FDados stays
    // null and QDados reports no list.
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) {
        dados = ConsultarFechamentos(DM->ConnectionLeitura, FEmpresa_Id, edtDataInicial->Date(), edtDataFinal->Date());
    });
    if (dados->IsEmpty())
        RaiseError(QStringLiteral("A consulta não retornou dados."));
    FDados = std::move(dados);
    configurarGrade();
}

// Fields are configured before the data set is attached, so that the grid meets them already
// formatted. FDados keeps ownership; dtsDados gets only the raw pointer.
void TFRelFechamentoAgencia::configurarGrade()
{
    if (!FDados)
        return;
    ConfigurarCamposFechamento(*FDados);
    dtsDados->setDataSet(FDados.get());
    AtualizarAcoes();
}

void TFRelFechamentoAgencia::AtualizarAcoes()
{
    // Evaluated against the row FDados stands on, hence the call after each move. Without a query
    // the default value decides.
    const TAcoesFechamento a = FDados ? AcoesFechamento(*FDados) : TAcoesFechamento{};
    btnLancarPagamento->setEnabled(a.LancarPagamento);
    btnDetalhesFechamento->setEnabled(a.DetalhesFechamento);
    btnExtratoComissao->setEnabled(a.ExtratoComissao);
    btnSaldoAcumulado->setEnabled(a.SaldoAcumulado);
    btnImprimir->setEnabled(a.Imprimir);
    // Stays enabled even with no rows, because Historico handles that case itself with id 0.
    btnHistorico->setEnabled(true);
}

void TFRelFechamentoAgencia::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Read before the base class handles the change, so that the test below compares against the
    // page being left.
    WizardPage* daPagina = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (ToPage == pagResultado && daPagina != pagResultado) {
        // Runs ahead of Consultar because the code link sets FEmpresa_Id, and the query reads that
        // id.
        edtEmpresa_Codigo->Validate();
        // Empties the grid before the dates are checked, so that a rejected period does not show
        // the previous rows.
        dtsDados->setDataSet(nullptr);
        ValidarParametros();
        Consultar();
    }
}

// Opens the payment for the current closing and, when it was recorded, queries again and returns
// to about the same position. The action rule is tested here too, since the method is public and
// can be called without its button.
void TFRelFechamentoAgencia::LancarPagamento()
{
    if (!FDados || FDados->IsEmpty() || !AcoesFechamento(*FDados).LancarPagamento)
        return;
    // Kept as a position because Consultar destroys the query. If row 5 of 5 was selected and 4
    // rows come back, min(5, 4) selects the last one.
    const int registro = FDados->RecNo();
    const int id = FDados->FieldByName(QStringLiteral("Id")).AsInteger();
    if (!LancarPagamentoBoleto(id))
        return;
    Consultar();
    if (FDados && !FDados->IsEmpty())
        FDados->setRecNo(std::min(registro, FDados->RecordCount()));
    AtualizarAcoes();
}

void TFRelFechamentoAgencia::DetalhesFechamento()
{
    // An Id of zero or less means that the row has no stored closing, so there is no detail to
    // open.
    if (!FDados || FDados->IsEmpty() || FDados->FieldByName(QStringLiteral("Id")).AsInteger() <= 0)
        return;
    ExibirDetalheFechamento(FDados->FieldByName(QStringLiteral("Id")).AsInteger(),
                            FDados->FieldByName(QStringLiteral("DataFechamentoInicial")).AsDateTime(),
                            FDados->FieldByName(QStringLiteral("DataFechamentoFinal")).AsDateTime());
}

void TFRelFechamentoAgencia::ExtratoComissao()
{
    if (!FDados || FDados->IsEmpty())
        return;
    const int id = FDados->FieldByName(QStringLiteral("Id")).AsInteger();
    // Rows without a stored closing get the pending statement, found by company, agency and final
    // date; the others are found by closing id alone.
    if (id < 1)
        ExibirExtratoComissaoPendente(FDados->FieldByName(QStringLiteral("Empresa_Id")).AsInteger(),
                                      FDados->FieldByName(QStringLiteral("Seccionamento_Id")).AsInteger(),
                                      FDados->FieldByName(QStringLiteral("DataFechamentoFinal")).AsDateTime());
    else
        ExibirExtratoComissao(id, 0);
}

void TFRelFechamentoAgencia::SaldoAcumulado()
{
    if (!FDados || FDados->IsEmpty() || FDados->FieldByName(QStringLiteral("Id")).AsInteger() <= 0)
        return;
    // The query is held by saldo until the dialog call returns, since ConsultaDlg receives only a
    // raw pointer.
    auto saldo = SaldoAcumuladoFechamento(DM->ConnectionLeitura, FDados->FieldByName(QStringLiteral("Id")).AsInteger());
    ConsultaDlg(saldo.get(), 500, 400, QStringLiteral("Detalhes do saldo acumulado"), QString());
}

void TFRelFechamentoAgencia::Historico()
{
    // Without a current row the id is 0 and the history query still runs; an empty answer then
    // ends in the warning below.
    const int id = FDados && !FDados->IsEmpty() ? FDados->FieldByName(QStringLiteral("Id")).AsInteger() : 0;
    auto historico = HistoricoFechamento(DM->ConnectionLeitura, id);
    if (historico->IsEmpty()) {
        WarningMsg(QStringLiteral("Não existe histórico no momento..."));
        return;
    }
    ConsultaDlg(historico.get(), 900, 250, QStringLiteral("Histórico"), QString());
}

// Fills the report template with the listed rows and opens the preview. A missing template gives a
// message and returns, while one that fails to load raises its own error text.
void TFRelFechamentoAgencia::Imprimir()
{
    if (!FDados || FDados->IsEmpty())
        return;
    // Read from the templates' folder only, never from wherever the program was started.
    const QString nome = QString::fromLatin1(relFechamentoAgencia::Modelo);
    const QString arquivo = ReportTemplatePath(nome);
    if (arquivo.isEmpty() || !QFileInfo(arquivo).isFile()) {
        ErrorMsg(QStringLiteral("Arquivo: %1 não encontrado!").arg(nome));
        return;
    }
    ReportTemplate modelo;
    QString erro;
    if (!modelo.load(arquivo, erro))
        RaiseError(erro);
    modelo.setMemoText(QStringLiteral("mmUsuario"),
                       QStringLiteral(" | Usuário: ") + GetSession().GetAsString("Usuario_Login") + QLatin1Char(' '));
    modelo.setMemoText(QStringLiteral("mmSistema"), QStringLiteral("Tramela ZoriDiruvi"));
    // The template reads from FDados itself, so the query has to stay alive until render has
    // finished.
    modelo.setDataSet(QStringLiteral("consulta"), FDados.get());
    const ReportRendering paginas = modelo.render();
    ShowReportPreview(paginas, windowTitle(), this);
}

TFRelFechamentoAgencia* ExibirRelFechamentoAgencia()
{
    return ShowForm<TFRelFechamentoAgencia>(nullptr);
}
