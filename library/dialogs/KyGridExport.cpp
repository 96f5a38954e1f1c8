/*
 * Turns a description of a grid's data into a file the user picks. A grid is first reduced to a
 * source (model, visible columns, titles), the save dialog supplies the name, and the name's
 * extension selects the format. All routes end in the overload that takes a format, which counts
 * the cells to decide which window, if any, accompanies ExportGrid. A failure travels up as an
 * exception, so the false result is left for a cancelled dialog, an unknown extension or an
 * ExportGrid that reports false.
 */
#include "KyGridExport.h"

#include "DBGrid.h"
#include "Formats.h"
#include "KyMessages.h"
#include "KyProgressDlg.h"
#include "KyWaitDlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QRegularExpression>

namespace {

const QString WaitText = QStringLiteral("Aguarde enquanto o sistema processa o arquivo...\n%s");
const QString UnknownExtensionText = QStringLiteral("O arquivo \"%s\" não foi gravado: escolha um dos tipos oferecidos "
                                                    "(.xlsx, .xls, .xml, .txt ou .html).");
// The windows repaint and take a cancel this often while a long export runs.
constexpr qint64 UpdateEveryMs = 100;

// Multiplies in 64 bits and caps the result, so 100000 rows by 30000 columns gives 2147483647
// instead of a negative number that would pass for a small export. Without a model the count is 0.
int cellCount(const GridExportSource& source)
{
    if (!source.model)
        return 0;
    const qint64 columns = source.columns ? qint64(source.columns->size()) : qint64(source.model->columnCount());
    // The source's own row count holds only together with a cell or modelRow callback; otherwise
    // the model is asked. The progress window's maximum below uses the same test, and the two must
    // stay alike.
    const int rows =
        source.rowCount >= 0 && (source.cell || source.modelRow) ? source.rowCount : source.model->rowCount();
    return int(std::min<qint64>(qint64(rows) * columns, std::numeric_limits<int>::max()));
}

} // namespace

QString KyExportFilterXls()
{
    // The first pair of each filter is the one KyExportarGrade preselects, so the order of the
    // pairs matters.
    return QStringLiteral(
        "Excel (*.xls) |*.xls|XML (*.xml) |*.xml|Arquivo Texto (*.txt) |*.txt|Página Web (*.html)|*.html");
}

QString KyExportFilterXlsx2007()
{
    return QStringLiteral("Excel - 2007 (*.xlsx) |*.xlsx|Excel - 2003 (*.xls) |*.xls|XML (*.xml) |*.xml|"
                          "Arquivo Texto (*.txt) |*.txt|Página Web (*.html)|*.html");
}

QString KyExportFilterXlsx()
{
    return QStringLiteral("Excel XLSX (*.xlsx) |*.xlsx|Excel (*.xls) |*.xls|XML (*.xml) |*.xml|"
                          "Arquivo Texto (*.txt) |*.txt|Página Web (*.html)|*.html");
}

QStringList KyDialogNameFilters(const QString& filter)
{
    // Removes only the last parenthesised group, since the patterns are added again from the
    // second half of the pair: "Excel (*.xls) " becomes "Excel".
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // A last part without a partner is dropped, and an empty filter splits into one part and so
    // gives an empty list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString caption = parts[i];
        caption.remove(trailingPatterns);
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns)
            p = p.trimmed();
        // Qt separates patterns by spaces, so "*.htm;*.html" ends up as "(*.htm *.html)".
        out << caption.trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out;
}

bool KyExportarArquivo(const GridExportSource& source, const QString& fileName, bool aguardar)
{
    const GridExportFormat format = GridExportFormatOf(fileName);
    if (format == GridExportFormat::None) {
        // Said, so that nobody looks for a file that was never written.
        WarningMsgFmt(UnknownExtensionText, {QFileInfo(fileName).fileName()});
        return false;
    }
    return KyExportarArquivo(source, fileName, format, aguardar);
}

bool KyExportarArquivo(const GridExportSource& source, const QString& fileName, GridExportFormat format, bool aguardar)
{
    // 10000 rows of 10 columns reach the limit and count as long; 9999 rows do not. A long export
    // also implies a model, which the progress branch relies on when it asks for the row count.
    const bool longExport = cellCount(source) >= KyLongExportCells;
    const QString waitText = Format(WaitText, {fileName});
    QElapsedTimer sinceUpdate;
    bool written = false;
    if (aguardar) {
        // The window is local to this block, so an exception from ExportGrid destroys it on the
        // way out and skips the completion message.
        TKyWaitDlg wait;
        wait.setShowCancel(longExport);
        wait.Show(waitText);
        sinceUpdate.start();
        written = ExportGrid(source, fileName, format, [&](int, int) {
            // A cancel already noted does not wait for the interval to pass.
            if (wait.Canceled() || sinceUpdate.elapsed() >= UpdateEveryMs) {
                wait.Update(true);
                sinceUpdate.restart();
            }
        });
        wait.Close();
    } else if (longExport) {
        TKyProgressDlg progress;
        progress.setTitle(QStringLiteral("Exportar dados"));
        progress.setCaption(waitText);
        progress.setMax(source.rowCount >= 0 && (source.cell || source.modelRow) ? source.rowCount
                                                                                 : source.model->rowCount());
        progress.Show();
        sinceUpdate.start();
        int shown = 0;
        written = ExportGrid(source, fileName, format, [&](int done, int) {
            if (progress.Canceled() || sinceUpdate.elapsed() >= UpdateEveryMs) {
                // The callback gives a running total while the window advances by steps: with 4000
                // shown and 4650 done, the step is 650.
                progress.setStep(done - shown);
                progress.StepIt(true);
                shown = done;
                sinceUpdate.restart();
            }
        });
        progress.Close();
    } else {
        written = ExportGrid(source, fileName, format);
    }
    if (written && aguardar)
        InfoMsg(QStringLiteral("Operação concluída com sucesso."));
    return written;
}

bool KyExportarGrade(const GridExportSource& source, const TKyExportOptions& options, QWidget* parent)
{
    QFileDialog dlg(parent ? parent : QApplication::activeWindow());
    dlg.setWindowTitle(QStringLiteral("Exportar dados"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    // Choosing an existing file replaces it, as the screens have always done.
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = KyDialogNameFilters(options.Filter);
    dlg.setNameFilters(filters);
    // An empty filter leaves no first entry to select.
    if (!filters.isEmpty())
        dlg.selectNameFilter(filters.constFirst());
    dlg.setDefaultSuffix(options.DefaultExt);
    if (!options.FileName.isEmpty())
        dlg.selectFile(options.FileName);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return false;
    return KyExportarArquivo(source, dlg.selectedFiles().constFirst(), options.Aguardar);
}

// Walks the header by visual position but stores logical indexes, which are what the model
// understands: with column 2 dragged to the front and column 1 hidden, the result is 2, 0.
GridExportSource KyGridExportSource(const TDBGrid& grid)
{
    GridExportSource source;
    source.model = grid.dataSetModel();
    std::vector<GridExportColumn> columns;
    const QHeaderView* header = grid.horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        // The range check comes first because the logical index is used below to index Columns().
        if (logical < 0 || logical >= grid.ColumnCount() || grid.isColumnHidden(logical))
            continue;
        const TColumn* column = grid.Columns()[std::size_t(logical)];
        if (column->Visible())
            columns.push_back({logical, column->TitleCaption()});
    }
    // Set even when empty, so that a grid with no visible column counts as zero columns and not as
    // all those of the model.
    source.columns = std::move(columns);
    return source;
}

bool KyExportarGrade(TDBGrid& grid, const TKyExportOptions& options)
{
    return KyExportarGrade(KyGridExportSource(grid), options, grid.window());
}
