/*
 * Lists the tickets of a company, state and period in a wizard, then turns the listed rows into a
 * text file. Moving forward to the result page empties the old list, checks the period, runs the
 * query and shows cdsDados in the grid through dtsDados. The export reads those same rows and does
 * not query them again. FCarregados holds the parameters they were loaded with, so the file name
 * matches its content even after the user edits the fields. The fields of cdsDados are prepared in
 * FormCreate, which has to run before the first load.
 */
#include "uDemoPasEscritaFiscal.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyFileDlg.h"
#include "KyConnect.h"
#include "KyGridComandos.h"
#include "KyGridGrupos.h"
#include "KyGridTexts.h"
#include "KyJvWizard.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "MenuGradeDemonstrativo.h"
#include "ParametrosGestao.h"
#include "uDetalhePassagem.h"
#include "uKitDemonstrativo.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"

#include <QAction>
#include <QLayout>
#include <QMenu>

using namespace parametrosGestao;

TFDemoPasEscritaFiscal::TFDemoPasEscritaFiscal(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FDemoPasEscritaFiscal"));
    setWindowTitle(QStringLiteral("Demonstrativo de passagem - Exportação Layout Escrita Fiscal"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em Avançar para gerar o demonstrativo.",
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtEmpresa_Codigo", .Caption = "Empresa", .Width = 8,
                              .StrZero = 5, .Into = &edtEmpresa_Codigo}, "edtEmpresa_Nome", &edtEmpresa_Nome),
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtUF_Sigla", .Caption = "UF", .Width = 8,
                              .CharCase = ecUpperCase, .Into = &edtUF_Sigla}, "edtUF_Nome", &edtUF_Nome),
            LinhasPeriodo({.Name = "edtDataInicial", .Into = &edtDataInicial},
                          {.Name = "edtDataFinal", .Into = &edtDataFinal}),
        })});
    // clang-format on
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_Nome},
                {.Procurar = [](const Variant& Codigo) -> std::optional<QStringList> {
                     // An empty name is how the lookup reports an unknown code, so it becomes
                     // nullopt, not a list holding an empty name.
                     const QString nome = DM->Empresa_NomeUsual(Codigo.toString());
                     if (nome.isEmpty())
                         return std::nullopt;
                     return QStringList{nome};
                 },
                 .Buscar = buscaCodigo::Empresa()});
    // The query yields two columns for two targets: nullptr drops Sigla, which the code edit
    // already shows, and Nome goes to the name edit.
    LigarCodigo(edtUF_Sigla, {nullptr, edtUF_Nome},
                {.Consulta = "SELECT Sigla, Nome FROM UF WHERE Sigla = :Codigo", .Buscar = buscaCodigo::UF()});

    // Sets cdsDados as well as returning its source, so it has to come before the page and the
    // grid that use dtsDados.
    dtsDados = FontePagina(this, "Dados", cdsDados, false);
    // clang-format off
    pagDados = MontarPagina(this, {.Name = "pagDados", .Title = "Demonstrativo",
        .Subtitle = "Total em vendas de passagens emitidas nas agências.", .Source = dtsDados,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navDados", .Buttons = {nbsCustom}, .Into = &navDados},
            {.Kind = ckGrid, .Name = "cxGridDados", .Into = &cxGridDados},
        }});
    // clang-format on
    navDadosDetalhes = BotaoNavegador(navDados, {.Name = "navDadosDetalhes",
                                                 .Caption = "Detalhes",
                                                 .Icon = QStyle::SP_FileDialogContentsView,
                                                 .Hint = "Detalhes",
                                                 .OnClick = [this] { navDadosDetalhesClick(); }});
    navDadosResumo = BotaoNavegador(navDados, {.Name = "navDadosResumo", .Caption = "Resumo"});
    navDadosResumo->setVisible(false);
    cxGridDados->setReadOnly(true);
    // Rows in alternating colours: info-tip yellow and white.
    cxGridDados->setZebraColor(QColor(255, 255, 225));
    // Added to the options already on, so that the grid's other settings stay as they are.
    cxGridDados->setExOptions(cxGridDados->ExOptions() << dgZebraColor);
    KyCarregarTextosGrade(*cxGridDados);
    // The footer shares the grid's parent and joins its layout after it, so both belong to the
    // same page.
    cxGridDadosRodape = new TKyDBGridFooter(cxGridDados, cxGridDados->parentWidget());
    cxGridDados->parentWidget()->layout()->addWidget(cxGridDadosRodape);
    KyAgrupamentoGrade(*cxGridDados)
        ->Grupos()
        .SetSoma(QStringLiteral("ValorPassagem"), QStringLiteral("Total pago: #,##0.00"));
    popDados = MenuGradeDemonstrativo(*cxGridDados, "Dados", false);
    popDados->Menu()->addSeparator();
    mniExportarTXT = popDados->Menu()->addAction(QStringLiteral("Exportar TXT"));
    mniExportarTXT->setObjectName(QStringLiteral("mniExportarTXT"));
    KyConnect(mniExportarTXT, &QAction::triggered, this, [this] { mniExportarTXTClick(); });
    VincularDetalhePassagem(navDadosDetalhes);
}

TFDemoPasEscritaFiscal::~TFDemoPasEscritaFiscal() = default;

// Both dates start at today, so an untouched form asks for a period of one day.
void TFDemoPasEscritaFiscal::FormCreate()
{
    TFBaseAssMap::FormCreate();
    CriarCamposDados();
    edtDataInicial->setAsDate(TDateTime::today());
    edtDataFinal->setAsDate(TDateTime::today());
}

void TFDemoPasEscritaFiscal::CriarCamposDados()
{
    PrepararDadosEscritaFiscal(*cdsDados);
}

// Reads the edits as they stand at the call. Codes are trimmed, so one made only of spaces counts
// as left empty.
TParametrosEscritaFiscal TFDemoPasEscritaFiscal::Parametros() const
{
    return {.Empresa_Codigo = edtEmpresa_Codigo->Text().trimmed(),
            .UF_Sigla = edtUF_Sigla->Text().trimmed(),
            .DataInicial = Data(edtDataInicial),
            .DataFinal = Data(edtDataFinal)};
}

// The dates must both be filled before they can be compared. Equal dates pass: 10 March to 10
// March is a one-day period, while 10 March to 9 March is refused, with the error placed on the
// first date.
void TFDemoPasEscritaFiscal::ValidarPeriodo()
{
    ExigirPreenchido(edtDataInicial);
    ExigirPreenchido(edtDataFinal);
    if (Data(edtDataFinal) < Data(edtDataInicial))
        RaiseControlError(edtDataInicial->Editor(), QStringLiteral("Período inválido."));
}

// Expects a checked period and an emptied cdsDados, since the rows are appended to whatever is
// there. The parameters are read once, so the query and FCarregados cannot differ.
void TFDemoPasEscritaFiscal::CarregarDados()
{
    const TParametrosEscritaFiscal p = Parametros();
    SqlBinds binds;
    const QString sql = SqlEscritaFiscal(p, binds);
    std::vector<std::vector<Variant>> linhas;
    // The lambda owns its reader and is mutable, so what the reader keeps from one row is still
    // there for the next. The rows go to a local list and reach cdsDados only after the whole read
    // has succeeded.
    CarregarDemonstrativo(
        DM->ConnectionLeitura, sql, binds, {},
        [&linhas, leitor = TLeitorEscritaFiscal()](const DataSet& q) mutable { linhas.push_back(leitor(q)); });
    cdsDados->AppendRecords(std::move(linhas));
    // Set last: if the load raises an error, FCarregados stays blank, as the page change left it.
    FCarregados = p;
}

// Loads only on a forward move to the result page. Going back, or having no active page yet,
// leaves the list alone.
void TFDemoPasEscritaFiscal::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // The page being left. The base handler takes ToPage by reference and may change it, so the
    // destination is tested only after that call.
    WizardPage* de = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (ToPage != pagDados || !de || Assistente->indexOf(ToPage) <= Assistente->indexOf(de))
        return;
    // The source is detached first, so the grid does not follow the emptying and refilling.
    // Clearing comes before the period check, so a refused period leaves neither old rows nor old
    // parameters for the export to use.
    dtsDados->setDataSet(nullptr);
    cdsDados->EmptyDataSet();
    FCarregados = {};
    ValidarPeriodo();
    CarregarDados();
    MostrarResultado(*cxGridDados, cxGridDadosRodape, *dtsDados, *cdsDados, QStringLiteral("Bilhete"),
                     {QStringLiteral("Tarifa"), QStringLiteral("ValorPassagem"), QStringLiteral("ValorICMS")});
}

void TFDemoPasEscritaFiscal::navDadosDetalhesClick()
{
    // With no rows there is no current ticket to open.
    if (!cdsDados->Active() || cdsDados->IsEmpty())
        return;
    AbrirDetalhePassagemDaLinha(*cdsDados);
}

// Runs its checks from cheapest to last: state, rows, confirmation. The content is then built in
// memory, and the disk is touched only once a folder is chosen.
void TFDemoPasEscritaFiscal::mniExportarTXTClick()
{
    // The file is named after the state of the rows listed: it must be one that is registered.
    const QString uf = FCarregados.UF_Sigla;
    // Tests the state the rows were loaded with, not the one now in the edit. Typing a state after
    // loading is therefore not enough: the list must be loaded again.
    if (uf.isEmpty())
        RaiseControlErrorFmt(edtUF_Sigla->Editor(), QStringLiteral("O campo '%s' não pode ficar em branco."),
                             {edtUF_Sigla->LabelCaption()});
    // The file name takes the state as the table spells it, and an empty result means it is not
    // registered.
    const QString sigla =
        KyScalar(DM->ConnectionLeitura, QStringLiteral("SELECT Sigla FROM UF WHERE Sigla = :Sigla"), {{"Sigla", uf}})
            .toString();
    if (sigla.isEmpty())
        RaiseControlErrorFmt(edtUF_Sigla->Editor(),
                             QStringLiteral("Unidade federativa não cadastrada ou indisponível: %s"), {uf});
    if (!cdsDados->Active() || cdsDados->IsEmpty()) {
        InfoMsg(QStringLiteral("Nenhum registro encontrado."));
        return;
    }
    if (!WarningConfirmMsg(QStringLiteral("Deseja gerar o arquivo TXT de integração agora?")))
        return;
    QByteArray conteudo;
    {
        AguardarDemonstrativo(
            {.Texto = QStringLiteral("Aguarde enquanto o sistema gera o arquivo..."), .Cancelar = false},
            [&](TKyWaitDlg&) {
                // Keeps the bound controls still while the rows are walked and puts the cursor
                // back on the user's row. It ends with the lambda, before the folder dialog opens.
                const DisabledControls quieto(*cdsDados, DisabledControls::RestoreCursor);
                conteudo = ArquivoEscritaFiscal(*cdsDados);
            });
    }
    QString pasta;
    // Cancelling here drops the content built so far, and no file is written.
    if (!SelectClientFolder(pasta))
        return;
    const QString arquivo = NomeArquivoEscritaFiscal(pasta, sigla, FCarregados.DataInicial, FCarregados.DataFinal);
    GravarArquivoEscritaFiscal(arquivo, conteudo);
    InfoMsgFmt(QStringLiteral("Arquivo gravado com sucesso.\r%s"), {arquivo});
    // A backward move, so it does not reload. Going forward again runs the query anew.
    Assistente->setActivePage(pagMestre);
}

TFDemoPasEscritaFiscal* ExibirDemoPasEscritaFiscal()
{
    return ShowForm<TFDemoPasEscritaFiscal>(nullptr);
}
