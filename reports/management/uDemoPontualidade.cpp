/*
 * Asks for a company or a list of companies, a line and a period, and shows the punctuality rows
 * in a grid. Entering the result page starts the load: the rows go into a fresh table under a wait
 * dialog, and only a complete table replaces the one on screen. The export and the clipboard copy
 * start from that grid and do not query again. Since cdsDados belongs to the form and dtsDados
 * merely points to it, the source must be detached before the table is replaced.
 */
#include "uDemoPontualidade.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyGridExport.h"
#include "KyGridGrupos.h"
#include "KyGridTexts.h"
#include "KyJvWizard.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "KywwDBDateTimePicker.h"
#include "Pontualidade.h"
#include "uCargaDemonstrativo.h"
#include "uKitDemonstrativo.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uPaginaEmpresas.h"

#include <QApplication>
#include <QClipboard>

using K = TKyJvWizardButtonKind;

TFDemoPontualidade::TFDemoPontualidade(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FDemoPontualidade"));
    setWindowTitle(QStringLiteral("Demonstrativo de pontualidade"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em Avançar para gerar o demonstrativo.",
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtEmpresa_Codigo", .Caption = "Empresa", .Width = 8, .StrZero = 5,
                              .Into = &edtEmpresa_Codigo},
                             "edtEmpresa_Nome", &edtEmpresa_Nome),
            LinhasCodigoNome({.Name = "edtLinha_Codigo", .Caption = "Linha", .Width = 8, .Into = &edtLinha_Codigo},
                             "edtLinha_Descricao", &edtLinha_Descricao),
            {{.Kind = ckGroup, .Name = "grpPeriodo", .Caption = " Período ", .Stretch = 0,
              .Rows = LinhasPeriodo({.Kind = ckDatePicker, .Name = "edtDataInicial", .Width = 12,
                                     .Into = &edtDataInicial},
                                    {.Kind = ckDatePicker, .Name = "edtDataFinal", .Width = 12,
                                     .Into = &edtDataFinal})}},
        })});
    // clang-format on
    // An unknown company leaves its name empty; an unknown line is refused on the edit.
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_Nome},
                {.Procurar = [](const Variant& c) -> std::optional<QStringList> {
                     const QString nome = DM->Empresa_NomeUsual(c.toString());
                     // The lookup reports an unknown company as an empty name, which becomes
                     // "nothing found" here.
                     if (nome.isEmpty())
                         return std::nullopt;
                     return QStringList{nome};
                 },
                 .Buscar = buscaCodigo::Empresa()});
    // The two result columns fill the two edits in order, so the code edit is rewritten with the
    // stored code and the other gets a text such as "CURITIBA X JOINVILLE". If several lines share
    // a code, the one with the lowest Id is taken. The inner joins make a line without one of its
    // end points count as not found.
    LigarCodigo(edtLinha_Codigo, {edtLinha_Codigo, edtLinha_Descricao},
                {.Consulta = "SELECT Linha.Codigo, CONCAT(Origem.Nome, ' X ', Destino.Nome) FROM Linha"
                             " JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id"
                             " JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id"
                             " WHERE Linha.Codigo = :Codigo ORDER BY Linha.Id LIMIT 1",
                 .Buscar = buscaCodigo::Linha(),
                 .Mensagem = "Seccionamento não disponível na linha: %s",
                 .Conexao = &DM->Connection});

    Empresas = new TPaginaEmpresas(
        this, {.Lista = "cdsEmpresa", .Fonte = "dtsEmpresa", .Navegador = "navEmpresaEmitente", .Grade = "grdEmpresa"});

    // This pointer only fills the parameter and is not used again; the table the page shows is
    // cdsDados, which exists after the first load.
    TKyClientDataSet* nada = nullptr;
    dtsDados = FontePagina(this, "Dados", nada, false);
    pagDados = MontarPagina(this, {.Name = "pagDados",
                                   .Title = "Dados",
                                   .Subtitle = "Resultado dos totais por agência.",
                                   .VisibleButtons = {K::Start, K::Back, K::Next, K::Cancel},
                                   .EnabledButtons = {K::Start, K::Back, K::Cancel},
                                   .Source = dtsDados,
                                   .Rows = {{.Kind = ckGrid, .Name = "grdDados", .Into = &grdDados}}});
    grdDados->setReadOnly(true);
    grdDados->setExOptions(grdDados->ExOptions() >> dgAllowInsert >> dgAllowDelete);
    KyCarregarTextosGrade(*grdDados);
    Grupos = KyAgrupamentoGrade(*grdDados);
    Assistente->button(K::Start)->setText(QStringLiteral("Exportar"));
    // The start button serves as the export button on this page, and the flag keeps the wizard's
    // own action for it from following.
    pagDados->onStartButtonClick = [this](bool& parar) {
        parar = true;
        AssistenteStartButtonClick();
    };
}

// Defined here and not in the header because cdsDados is a unique_ptr to a class that the header
// only declares; deleting it needs the full type.
TFDemoPontualidade::~TFDemoPontualidade() = default;

// The dates are set on each showing and not in the constructor, so a window shown again returns to
// today.
void TFDemoPontualidade::FormShow()
{
    TFBaseAssMap::FormShow();
    edtDataInicial->setDate(TDateTime::today());
    edtDataFinal->setDate(TDateTime::today());
}

TParametrosPontualidade TFDemoPontualidade::Parametros()
{
    TParametrosPontualidade p;
    const QString empresa = edtEmpresa_Codigo->Text().trimmed();
    // An empty code does not go through KyPrepareText, so the test below still sees it as empty.
    p.Empresa_Codigo = empresa.isEmpty() ? QString() : KyPrepareText(empresa, true, 5);
    // A typed company wins: the marked list is read only when the edit is empty, and the two are
    // never sent together.
    if (p.Empresa_Codigo.isEmpty())
        p.Empresas = Empresas->Codigos();
    p.Linha_Codigo = edtLinha_Codigo->Text().trimmed();
    p.DataInicial = edtDataInicial->Date();
    p.DataFinal = edtDataFinal->Date();
    return p;
}

void TFDemoPontualidade::CarregarDados()
{
    // The question comes before anything is touched. A "no" raises the silent abort, which also
    // leaves the page-change handler, and the earlier result stays as it was.
    if (PeriodoLongoPontualidade(edtDataInicial->Date().toQDate(), edtDataFinal->Date().toQDate())
        && !ConfirmMsg(QStringLiteral("Atenção: Período maior que 5 dias, o relatório poderá demorar devido a"
                                      " quantidade de dias.\r\nDeseja continuar?")))
        throw EAbort();
    const TParametrosPontualidade p = Parametros();
    // The rows are loaded into a separate table, so an error half way leaves the current result in
    // the grid.
    auto dados = std::make_unique<TKyClientDataSet>();
    AguardarDemonstrativo({}, [&](TKyWaitDlg& espera) {
        CarregarPontualidade(*dados, DM->ConnectionLeitura, p, [&espera] { espera.Update(true); });
    });
    // Detached first because the next line destroys the old table, to which the source would
    // otherwise still point.
    dtsDados->setDataSet(nullptr);
    cdsDados = std::move(dados);
    // This grid has no footer and no summed columns, hence the null and the empty list.
    MostrarResultado(*grdDados, nullptr, *dtsDados, *cdsDados, QString(), QStringList{});
}

// Each move to the result page loads anew, whichever page it comes from, so changed parameters
// cannot meet old rows.
void TFDemoPontualidade::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (ToPage != pagDados)
        return;
    CarregarDados();
}

void TFDemoPontualidade::AssistenteStartButtonClick()
{
    // Before the first successful load there is no table, and the button does nothing.
    if (!cdsDados || !cdsDados->Active())
        return;
    TKyExportOptions opcoes;
    opcoes.Filter = KyExportFilterXls();
    KyExportarGrade(*grdDados, opcoes);
}

// Works on the live table and moves its cursor through all the rows, so the position is kept and
// restored around the loop.
void TFDemoPontualidade::CopiarDados1Click()
{
    try {
        QString texto;
        // The columns are chosen once, so captions and cells stay in step. Those without a field
        // are skipped, since the row loop uses the field without testing it.
        std::vector<const TColumn*> colunas;
        for (const TColumn* c : grdDados->Columns())
            if (c->Visible() && c->Field())
                colunas.push_back(c);
        // The tab follows each cell, the last one too, so two columns give "A", tab, "B", tab and
        // the line end. Rows use the same pattern and line up with the captions.
        for (const TColumn* c : colunas)
            texto += c->TitleCaption() + QLatin1Char('\t');
        texto += QLatin1Char('\n');
        if (cdsDados && cdsDados->Active()) {
            const TBookmark onde = cdsDados->GetBookmark();
            for (cdsDados->First(); !cdsDados->Eof(); cdsDados->Next()) {
                // DisplayText gives the value as formatted for display, so the pasted figures look
                // like those in the grid.
                for (const TColumn* c : colunas)
                    texto += c->Field()->DisplayText() + QLatin1Char('\t');
                texto += QLatin1Char('\n');
            }
            // A bookmark of zero or less marks no row to return to, and the cursor then stays
            // where the loop ended.
            if (onde > 0)
                cdsDados->GotoBookmark(onde);
        }
        // The clipboard is replaced only when the whole text is ready, so a failure on the way
        // leaves its former content.
        QApplication::clipboard()->setText(texto);
    } catch (const Exception& e) {
        throw Exception(QStringLiteral("Falha ao copiar dados para área de transferência: \r") + e.message());
    }
    // Outside the try block, so it appears only after a successful copy and its own errors do not
    // get the clipboard message.
    InfoMsg(QStringLiteral("Dados copiados com sucesso!"));
}

// The window is modeless: the call returns at once, with the form still open.
TFDemoPontualidade* ExibirDemoPontualidade()
{
    auto* f = CreateForm<TFDemoPontualidade>(nullptr);
    f->show();
    return f;
}
