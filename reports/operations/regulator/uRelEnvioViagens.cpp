/*
 * Shows a fixed-size window with two tabs of the same shape, one for trips and one for sales, each
 * with a period, a search button and a grid. Both searches go through Pesquisar, which replaces
 * the tab's query behind its data source and restores the button afterwards. The form owns the two
 * queries, and the grids read them through the data sources, so a source must be detached before
 * its query is replaced. One popup menu serves both grids and exports the tab that is current.
 * Showing the form sets both periods to the current month.
 */
#include "uRelEnvioViagens.h"

#include "DataModule.h"
#include "Formats.h"
#include "KyDB.h"
#include "KyComCtrls.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyFileDlg.h"
#include "KyGridExport.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "uLayoutPagina.h"

#include <QCoreApplication>
#include <QDate>
#include <QMenu>
#include <QScopeGuard>
#include <QTabWidget>

#include <functional>

namespace {

// One tab's search: the button says it is working until the search ends, however it ends.
void Pesquisar(TKyButton& Botao, TKyDataSource& Fonte, std::unique_ptr<TKyZReadOnlyQuery>& Q,
               const std::function<std::unique_ptr<TKyZReadOnlyQuery>()>& Abrir)
{
    // Disabled before the events are processed, so a second click on this button cannot start the
    // same search inside this one.
    Botao.setEnabled(false);
    Botao.setText(QStringLiteral("Gerando..."));
    // Lets the new caption be painted now, since the search then holds this thread until it
    // returns.
    QCoreApplication::processEvents();
    // Runs on leaving the function, also when Abrir throws, so the button does not stay disabled.
    const auto fim = qScopeGuard([&Botao] {
        Botao.setText(QStringLiteral("&Pesquisar"));
        Botao.setEnabled(true);
    });
    // The assignment below destroys the previous query, which the grid would otherwise still be
    // reading through this source.
    Fonte.setDataSet(nullptr);
    Q = Abrir();
    Fonte.setDataSet(Q.get());
    // The empty query stays attached; the message is an addition, not an error.
    if (Q->IsEmpty())
        InfoMsg(QStringLiteral("Nenhum registro encontrado para o período selecionado."));
}

} // namespace

TFRelEnvioViagens::TFRelEnvioViagens(QWidget* AOwner) : TFBase(AOwner)
{
    setObjectName(QStringLiteral("FRelEnvioViagens"));
    setWindowTitle(QStringLiteral("Relatório de envio de viagens e vendas"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The sources must exist before the controls are described, because the grids' descriptions
    // take these pointers by value.
    dtsViagens = new TKyDataSource(this);
    dtsVendas = new TKyDataSource(this);
    // Needed just long enough to make the titles bold, so they are locals and not members.
    TKyLabel* tituloViagens = nullptr;
    TKyLabel* tituloVendas = nullptr;
    // clang-format off
    MontarControles(this, {
        {.Kind = ckTabs, .Name = "pgcRelatorios", .Rows = {
            {.Kind = ckTab, .Name = "tabViagens", .Caption = "Relatório de envio de viagens", .Rows = {
                {.Kind = ckLabel, .Name = "lblTituloViagens", .Caption = "Relatório de envio de viagens",
                 .Into = &tituloViagens},
                {.Kind = ckLabel, .Name = "lblSubTituloViagens", .Caption = "Informe o período da pesquisa"},
                {.Kind = ckDateTimePicker, .Name = "dtpInicialViagens", .Caption = "Data Inicial", .Width = 30,
                 .Into = &dtpInicialViagens},
                {.Kind = ckDateTimePicker, .Name = "dtpFinalViagens", .Caption = "Data Final", .Width = 30,
                 .Beside = true, .Into = &dtpFinalViagens},
                LinhaBotao({.Name = "btnPesqViagens", .Caption = "&Pesquisar", .Beside = true,
                            .Into = &btnPesqViagens}, [this] { PesquisarViagens(); }),
                {.Kind = ckGrid, .Name = "cxGridViagens", .Source = dtsViagens, .Into = &cxGridViagens}}},
            {.Kind = ckTab, .Name = "tabVendas", .Caption = "Relatório de envio de vendas", .Rows = {
                {.Kind = ckLabel, .Name = "lblTituloVendas", .Caption = "Relatório de envio de vendas",
                 .Into = &tituloVendas},
                {.Kind = ckLabel, .Name = "lblSubTituloVendas", .Caption = "Informe o período da pesquisa"},
                {.Kind = ckDateTimePicker, .Name = "dtpInicialVendas", .Caption = "Data Inicial", .Width = 30,
                 .Into = &dtpInicialVendas},
                {.Kind = ckDateTimePicker, .Name = "dtpFinalVendas", .Caption = "Data Final", .Width = 30,
                 .Beside = true, .Into = &dtpFinalVendas},
                LinhaBotao({.Name = "btnPesqVendas", .Caption = "&Pesquisar", .Beside = true,
                            .Into = &btnPesqVendas}, [this] { PesquisarVendas(); }),
                {.Kind = ckGrid, .Name = "cxGridVendas", .Source = dtsVendas, .Into = &cxGridVendas}}}},
         .Into = &pgcRelatorios},
    });
    // clang-format on
    for (TKyLabel* t : {tituloViagens, tituloVendas}) {
        // A changed copy is set back, which keeps the label's family and size and alters the
        // weight alone.
        QFont f = t->font();
        f.setBold(true);
        t->setFont(f);
    }
    for (TKyDateTimePicker* d : {dtpInicialViagens, dtpFinalViagens, dtpInicialVendas, dtpFinalVendas})
        d->setDisplayFormat(formatSettings().longDateFormat);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("popExportar"));
    ExportarparaExcel1 = menu->addAction(QStringLiteral("Exportar para Excel"));
    ExportarparaExcel1->setObjectName(QStringLiteral("ExportarparaExcel1"));
    // The handler is not told which grid was clicked; it goes by the current tab.
    KyConnect(ExportarparaExcel1, &QAction::triggered, this, [this] { ExportarparaExcel1Click(); });
    for (TKyDBGrid* g : {cxGridViagens, cxGridVendas}) {
        g->setReadOnly(true);
        g->setPopupMenu(menu);
    }
    setFixedSize(1000, 560);
}

// Opened on 15 February 2024, both tabs run from 1 February 00:00:00 to 29 February 23:59:59.
// Dates typed earlier are overwritten whenever the form is shown. The times do not reach the
// searches, which send the dates alone.
void TFRelEnvioViagens::FormShow()
{
    TFBase::FormShow();
    pgcRelatorios->setCurrentIndex(0);
    // Read once, so that both ends come from the same month even when the form opens at midnight.
    const QDate hoje = QDate::currentDate();
    const QDateTime inicio(QDate(hoje.year(), hoje.month(), 1), QTime(0, 0));
    const QDateTime fim(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()), QTime(23, 59, 59));
    for (TKyDateTimePicker* d : {dtpInicialViagens, dtpInicialVendas})
        d->setDateTime(inicio);
    for (TKyDateTimePicker* d : {dtpFinalViagens, dtpFinalVendas})
        d->setDateTime(fim);
    setWindowTitle(QStringLiteral("Relatório de envio de viagens e vendas"));
}

void TFRelEnvioViagens::PesquisarViagens()
{
    // The pickers are read when Pesquisar calls the lambda, after the pending events have been
    // processed.
    Pesquisar(*btnPesqViagens, *dtsViagens, QEnvioViagens,
              [this] { return AbrirEnvioViagens(DM->Connection, dtpInicialViagens->Date(), dtpFinalViagens->Date()); });
}

void TFRelEnvioViagens::PesquisarVendas()
{
    Pesquisar(*btnPesqVendas, *dtsVendas, QEnvioVendas,
              [this] { return AbrirEnvioVendas(DM->Connection, dtpInicialVendas->Date(), dtpFinalVendas->Date()); });
}

void TFRelEnvioViagens::ExportarparaExcel1Click()
{
    // Index 1 is the sales tab by the order of the tabs in the constructor; reordering them there
    // would export the wrong grid.
    const bool vendas = pgcRelatorios->currentIndex() == 1;
    TKyDBGrid* grade = vendas ? cxGridVendas : cxGridViagens;
    TKyZReadOnlyQuery* q = vendas ? QEnvioVendas.get() : QEnvioViagens.get();
    // Covers a tab not searched yet as well as a search without rows, and returns before a file
    // name is asked for.
    if (!q || q->IsEmpty())
        return;
    QString arquivo;
    if (!TKySaveDlg::ClassExecute(QStringLiteral("Salvar"), QStringLiteral("Excel|*.xlsx"), arquivo))
        return;
    // The success message depends on the export returning true; a false result ends here without a
    // message from this method.
    if (KyExportarArquivo(KyGridExportSource(*grade), arquivo, false))
        InfoMsg(QStringLiteral("Planilha gerada com sucesso!"));
}

TFRelEnvioViagens* ExibirRelEnvioViagens()
{
    return ShowForm<TFRelEnvioViagens>(nullptr);
}
