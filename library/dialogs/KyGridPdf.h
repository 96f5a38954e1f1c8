#pragma once

// A grid printed as a list of pages and saved as a PDF file: the page's title in the header band,
// the visible columns' titles on every page, the rows' display texts (a text wider than its
// column cut to fit) and "Página n de m" in the footer band. The columns share the printable
// width by their texts' widths, narrowed together when they do not fit.
//   KyExportarGradePdf(KyGridExportSource(*grade), {.Paisagem = true, .Titulo = "Listagem"});

#include "GridExport.h"

#include <QMarginsF>
#include <QSizeF>
#include <QString>

class QWidget;
struct PagedDocument;

struct TKyPaginaGrade {
    QSizeF PapelMm = {210, 297};
    bool Paisagem = false;
    // The printable area inside the paper; the header and footer bands lie in the top and bottom
    // margins, at these distances from the paper's edges.
    QMarginsF MargensMm = {12.7, 12.7, 12.7, 12.7};
    double CabecalhoMm = 6.35;
    double RodapeMm = 6.35;
    // The PDF's title and the header of each page.
    QString Titulo;
    // The name the save dialog proposes, without its extension.
    QString NomeArquivo;
};

// The pages of the grid's rows as they are now (read at once; later changes do not show). A grid
// without rows gives one page with the titles.
PagedDocument KyDocumentoGrade(const GridExportSource& Fonte, const TKyPaginaGrade& Pagina);

// Writes the pages into Pasta under Nome (".pdf" added when it has no extension), aside and moved
// into place. A name with a path separator or a name of "." or ".." is refused, so the file never
// lands outside the folder. False with the reason in Erro.
bool KyGravarGradePdf(const GridExportSource& Fonte, const TKyPaginaGrade& Pagina, const QString& Pasta,
                      const QString& Nome, QString& Erro);

// The save dialog "Exportar para PDF" (PDF files, the proposed name) and then the file. Cancelling
// writes nothing (false); a failure raises "Não foi possível gravar o arquivo %s: %s".
bool KyExportarGradePdf(const GridExportSource& Fonte, const TKyPaginaGrade& Pagina, QWidget* Parent = nullptr);
