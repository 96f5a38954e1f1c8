/*
 * Builds the wizard page that lists agencies in a read-only grid and exports the list to PDF or a
 * spreadsheet. The state and group buttons each turn the user's choice into a filter and end in
 * Listar, which fills the one shared dataset and hands it to the grid and its footer. Preparar has
 * to set up that dataset before a listing runs, and leaves the data source detached until a result
 * is shown. Both exports work from the grid, so they write what the last listing put there.
 */
#include "uRelListagemAgencias.h"

#include "DataModule.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyGridComandos.h"
#include "KyGridPdf.h"
#include "KyGridTexts.h"
#include "KyJvWizard.h"
#include "KyMessages.h"
#include "KywwDBNavigator.h"
#include "ListagemAgencias.h"
#include "MenuGradeDemonstrativo.h"
#include "SeccionamentosFiltro.h"
#include "uAreaTrabalho.h"
#include "uBusca.h"
#include "uKitDemonstrativo.h"
#include "uLayoutPagina.h"

#include <QAction>
#include <QGuiApplication>
#include <QLayout>
#include <QPalette>
#include <QPushButton>

TFRelListagemAgencias::TFRelListagemAgencias(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FRelListagemAgencias"));
    setWindowTitle(QStringLiteral("Listagem de seccionamentos"));
    Assistente->button(TKyJvWizardButtonKind::Finish)->setText(QStringLiteral("Imprimir"));
    // cdsAgenciaEmitente is still null here and receives its dataset through this call, so the
    // call must come before Preparar or a button handler dereferences it.
    dtsAgenciaEmitente = FontePagina(this, "AgenciaEmitente", cdsAgenciaEmitente, false);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Agências", .Subtitle = "Informe os parâmetros desejados.",
        .Source = dtsAgenciaEmitente,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navAgenciaEmitente", .Buttons = {nbsCustom}, .Into = &navAgenciaEmitente},
            {.Kind = ckGrid, .Name = "cxAgencias", .Into = &cxAgencias},
        }});
    // clang-format on
    const auto botao = [this](const char* Nome, const char* Texto, QStyle::StandardPixmap Icone, const char* Dica,
                              void (TFRelListagemAgencias::*Acao)()) {
        // The handler outlives the constructor, so it keeps the member pointer by value. The
        // navigator must already exist, which is why the buttons are added after MontarPagina has
        // filled navAgenciaEmitente.
        return BotaoNavegador(navAgenciaEmitente,
                              {.Name = Nome, .Caption = Texto, .Icon = Icone, .Hint = Dica, .OnClick = [this, Acao] {
                                   (this->*Acao)();
                               }});
    };
    navAgenciaEmitenteUF =
        botao("navAgenciaEmitenteUF", "UF", QStyle::SP_DirIcon, "Adicionar agências \npor unidade federativa",
              &TFRelListagemAgencias::navAgenciaEmitenteUFClick);
    navAgenciaEmitenteGrupo =
        botao("navAgenciaEmitenteGrupo", "Grupo", QStyle::SP_DirOpenIcon, "Adicionar grupo \nde agências",
              &TFRelListagemAgencias::navAgenciaEmitenteGrupoClick);
    navAgenciaEmitenteLimpar = botao("navAgenciaEmitenteLimpar", "Limpar", QStyle::SP_TrashIcon,
                                     "Excluir todos registros", &TFRelListagemAgencias::navAgenciaEmitenteLimparClick);
    navAgenciaEmitenteButton = botao("navAgenciaEmitenteButton", "Exportar PDF", QStyle::SP_FileDialogDetailedView,
                                     "Exportar para PDF", &TFRelListagemAgencias::navAgenciaEmitenteButtonClick);
    navAgenciaEmitenteButton1 = botao("navAgenciaEmitenteButton1", "Exportar Excel", QStyle::SP_DialogSaveButton,
                                      "Exportar Excel", &TFRelListagemAgencias::navAgenciaEmitenteButton1Click);

    cxAgencias->setReadOnly(true);
    // Takes insertion and deletion out of the grid's options, on top of the read-only state: rows
    // enter through Listar alone and leave through the handlers that empty the dataset.
    cxAgencias->setExOptions(cxAgencias->ExOptions() >> dgAllowInsert >> dgAllowDelete);
    // Every other row in the tooltip's background, the others white.
    cxAgencias->setZebraColor(QGuiApplication::palette().color(QPalette::ToolTipBase));
    cxAgencias->setExOptions(cxAgencias->ExOptions() << dgZebraColor);
    KyCarregarTextosGrade(*cxAgencias);
    // The footer shares the grid's parent and joins that parent's layout, so it sits with the grid
    // on the page and resizes with it.
    Rodape = new TKyDBGridFooter(cxAgencias, cxAgencias->parentWidget());
    cxAgencias->parentWidget()->layout()->addWidget(Rodape);
    popVoucher = MenuGradeDemonstrativo(*cxAgencias, "Voucher");
    popVoucher->ExportAction()->setObjectName(QStringLiteral("mniExportarXLS"));
    popVoucher->Options().Filter = KyExportFilterXlsx2007();
    popVoucher->Options().DefaultExt = QStringLiteral("xls");
    // The finish button prints: the list as the PDF export writes it.
    pagMestre->onFinishButtonClick = [this](bool& parar) {
        // Set before the export so that the wizard stops there instead of finishing; the list
        // stays open after printing.
        parar = true;
        navAgenciaEmitenteButtonClick();
    };

    CentrarNaAreaDeTrabalho(this);
}

TFRelListagemAgencias::~TFRelListagemAgencias() = default;

void TFRelListagemAgencias::FormCreate()
{
    TFBaseAssMap::FormCreate();
    Preparar();
}

void TFRelListagemAgencias::Preparar()
{
    TFBaseAssMap::Preparar();
    PrepararListagemAgencias(*cdsAgenciaEmitente);
    // Detached once the dataset is prepared, so the grid starts without a result; Listar hands the
    // source to MostrarResultado when there is something to show.
    dtsAgenciaEmitente->setDataSet(nullptr);
}

// The paper is given upright, 210 by 297 mm, and Paisagem turns it. Across the long side the
// margins leave 297 - 2 x 12.7 = 271.6 mm for the columns.
TKyPaginaGrade TFRelListagemAgencias::PaginaPdf()
{
    return {.PapelMm = {210, 297},
            .Paisagem = true,
            .MargensMm = {12.7, 12.7, 12.7, 12.7},
            .CabecalhoMm = 6.35,
            .RodapeMm = 6.35,
            .Titulo = QStringLiteral("Listagem de Agências"),
            .NomeArquivo = QStringLiteral("ListagemAgencia")};
}

// Common end of the state and group searches. Grupo_Id is the group mark passed on with the
// filter, and 0 stands for a listing that belongs to no group, as the state search does.
void TFRelListagemAgencias::Listar(const TFiltroSeccionamentos& Filtro, int Grupo_Id)
{
    {
        // The inner block ends this object's life before MostrarResultado runs, so the controls
        // respond again by the time the result is shown.
        const DisabledControls quieto(*cdsAgenciaEmitente);
        try {
            ListarAgencias(*cdsAgenciaEmitente, DM->ConnectionLeitura, Filtro, Grupo_Id);
        } catch (...) {
            // A failed load may leave the cursor anywhere among the rows already read; it goes
            // back to the first one and the error travels on to the caller, skipping
            // MostrarResultado.
            cdsAgenciaEmitente->First();
            throw;
        }
    }
    MostrarResultado(*cxAgencias, Rodape, *dtsAgenciaEmitente, *cdsAgenciaEmitente, QString());
}

void TFRelListagemAgencias::navAgenciaEmitenteUFClick()
{
    // The list is detached and emptied first: a cancelled search leaves it so.
    dtsAgenciaEmitente->setDataSet(nullptr);
    cdsAgenciaEmitente->EmptyDataSet();
    TUF uf;
    if (GetBusca().UF(uf))
        Listar(TFiltroSeccionamentos::DaUF(uf.Id), 0);
}

void TFRelListagemAgencias::navAgenciaEmitenteGrupoClick()
{
    // Asked before anything is cleared: a negative answer returns with the current list untouched,
    // unlike a search cancelled further down.
    const int tipo = DM->Verificar_TipoGrupoSeccionamento();
    if (tipo < 0)
        return;
    dtsAgenciaEmitente->setDataSet(nullptr);
    cdsAgenciaEmitente->EmptyDataSet();
    // Type 0 lists by poles: the call fills ceem and returns the chosen pole ids, so ceem.Id may
    // be read only after it. An empty choice leaves the grid empty.
    if (tipo == 0) {
        TCEEM ceem;
        const QList<int> polos = DM->Verificar_ListaPoloIds(ceem);
        if (!polos.isEmpty())
            Listar(TFiltroSeccionamentos::DosPolos(polos), ceem.Id);
        return;
    }
    // For the other types one group id serves twice, as the filter and as the group mark.
    TGrupoSeccionamento grupo;
    if (GetBusca().GrupoSeccionamento(grupo))
        Listar(TFiltroSeccionamentos::DoGrupo(grupo.Id), grupo.Id);
}

void TFRelListagemAgencias::navAgenciaEmitenteLimparClick()
{
    // Empties the rows without closing the dataset or detaching its source, so a new search can
    // follow at once.
    if (ConfirmMsg(QStringLiteral("Deseja excluir todos registros?")))
        cdsAgenciaEmitente->EmptyDataSet();
}

void TFRelListagemAgencias::navAgenciaEmitenteButtonClick()
{
    KyExportarGradePdf(KyGridExportSource(*cxAgencias), PaginaPdf(), this);
}

void TFRelListagemAgencias::navAgenciaEmitenteButton1Click()
{
    popVoucher->Export();
}

TFRelListagemAgencias* ExibirRelListagemAgencias()
{
    return ShowForm<TFRelListagemAgencias>(nullptr);
}
