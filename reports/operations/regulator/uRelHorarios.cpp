/*
 * Exports the integrated schedules to an xlsx file through a grid that is kept hidden. A click on
 * the button opens the query, binds it to dtsHorarios and hands the grid to the export as its
 * source. QHorarios owns the result and has to live as long as the data source points at it.
 */
#include "uRelHorarios.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyFileDlg.h"
#include "KyGridExport.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "uLayoutPagina.h"

#include <QCoreApplication>
#include <QScopeGuard>

TFRelHorarios::TFRelHorarios(QWidget* AOwner) : TFBase(AOwner)
{
    setObjectName(QStringLiteral("FRelHorarios"));
    setWindowTitle(QStringLiteral("Relatório de horários integrados"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    dtsHorarios = new TKyDataSource(this);
    TKyLabel* titulo = nullptr;
    MontarControles(
        this,
        {
            {.Kind = ckLabel, .Name = "lblTitulo", .Caption = "Relatório de horários integrados", .Into = &titulo},
            {.Kind = ckLabel,
             .Name = "lblSubTitulo",
             .Caption = "Listagem dos horários integrados para envio de dados ao Monitriip."},
            LinhaBotao({.Name = "btnGerar", .Caption = "&Gerar", .Into = &btnGerar}, [this] { btnGerarClick(); }),
            {.Kind = ckGrid, .Name = "grdHorarios", .Source = dtsHorarios, .Into = &grdHorarios},
        });
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    // It only serves the export.
    grdHorarios->setVisible(false);
    grdHorarios->setReadOnly(true);
    setFixedSize(520, 160);
}

void TFRelHorarios::FormShow()
{
    // The title is set again after the base's FormShow, so this text has the last word.
    TFBase::FormShow();
    setWindowTitle(QStringLiteral("Relatório de horários integrados"));
}

void TFRelHorarios::btnGerarClick()
{
    btnGerar->setEnabled(false);
    btnGerar->setText(QStringLiteral("Gerando..."));
    // Lets the button repaint before the query holds up the event loop. It is already disabled, so
    // a click waiting in the queue can't start a second run.
    QCoreApplication::processEvents();
    // Restores the button on every way out: no rows, a cancelled save dialog, an exception or the
    // normal end.
    const auto fim = qScopeGuard([this] {
        btnGerar->setText(QStringLiteral("&Gerar"));
        btnGerar->setEnabled(true);
    });
    // Detached first, because the assignment below destroys the former query.
    dtsHorarios->setDataSet(nullptr);
    QHorarios = AbrirHorariosIntegrados(DM->Connection);
    dtsHorarios->setDataSet(QHorarios.get());
    if (QHorarios->IsEmpty()) {
        InfoMsg(QStringLiteral("Nenhum registro encontrado."));
        return;
    }
    QString arquivo;
    if (!TKySaveDlg::ClassExecute(QStringLiteral("Salvar"), QStringLiteral("Excel|*.xlsx"), arquivo))
        return;
    if (KyExportarArquivo(KyGridExportSource(*grdHorarios), arquivo, false))
        InfoMsg(QStringLiteral("Planilha gerada com sucesso!"));
}

TFRelHorarios* ExibirRelHorarios()
{
    return ShowForm<TFRelHorarios>(nullptr);
}
