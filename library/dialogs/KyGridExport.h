#pragma once

// The "Exportar" of the result grids: the save dialog titled "Exportar dados", the export by the
// chosen file's extension (GridExport.h), the wait window and the completion message. Every
// screen calls KyExportarGrade with its grid and the filter it offers.

#include "GridExport.h"

#include <QString>
#include <QStringList>

class QWidget;
class TDBGrid;

// The file types the screens offer, in the dialog's own syntax (caption and pattern pairs
// separated by vertical bars).
// "Excel (*.xls) |*.xls|XML (*.xml) |*.xml|Arquivo Texto (*.txt) |*.txt|Página Web (*.html)|*.html"
QString KyExportFilterXls();
// "Excel - 2007 (*.xlsx) |*.xlsx|Excel - 2003 (*.xls) |*.xls|XML (*.xml) |*.xml|..."
QString KyExportFilterXlsx2007();
// "Excel XLSX (*.xlsx) |*.xlsx|Excel (*.xls) |*.xls|XML (*.xml) |*.xml|..."
QString KyExportFilterXlsx();

// The dialog's filter as the file chooser's name filters, "Caption (patterns)" each.
QStringList KyDialogNameFilters(const QString& filter);

struct TKyExportOptions {
    QString Filter = KyExportFilterXls();
    QString DefaultExt = QStringLiteral("xls"); // added when the typed name has no extension
    QString FileName;                           // the name proposed, if any
    // The wait window "Aguarde enquanto o sistema processa o arquivo..." with the file name while
    // the file is written, and "Operação concluída com sucesso." once it is written whole.
    bool Aguardar = false;
};

// Grids this large show a window with Cancel while they are written, keeping the program
// responsive; smaller ones are written at once.
constexpr int KyLongExportCells = 100000;

// Asks for the file and exports the source to it. Cancelling the dialog writes nothing and shows
// nothing (false); a name whose extension is of no format writes nothing and says so (false). A failure raises its
// message (EInOutError) and leaves no file behind; Cancel in the progress window raises EAbort.
bool KyExportarGrade(const GridExportSource& source, const TKyExportOptions& options = {}, QWidget* parent = nullptr);
// The same for a grid: its visible columns in the order they show, with their titles.
bool KyExportarGrade(TDBGrid& grid, const TKyExportOptions& options = {});

// The export to a file already chosen, with the windows of KyExportarGrade.
bool KyExportarArquivo(const GridExportSource& source, const QString& fileName, bool aguardar);
// The same in the format given whatever the name's extension (the SYLK text under ".xls").
bool KyExportarArquivo(const GridExportSource& source, const QString& fileName, GridExportFormat format, bool aguardar);

// What a grid exports: its model with the visible columns in their visual order and their titles.
GridExportSource KyGridExportSource(const TDBGrid& grid);
