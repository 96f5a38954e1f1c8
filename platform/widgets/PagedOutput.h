#pragma once

// A document of pages that one painting routine draws, shared by every output: a PDF file, a
// printer through its driver and the preview window (navigation, zoom, find, print and printer
// set-up). The text-mode jobs and the report templates are both drawn through it.

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QPainter;
class QWidget;

struct PagedDocument {
    QString title;
    int pages = 0;
    QSizeF pageInches; // every page's paper
    // Draws page `page` (from 0) with the painter's origin at the paper's top-left corner and
    // `dpi` device units per inch.
    std::function<void(int page, QPainter& painter, double dpi)> paint;
    // The texts of a page in reading order with where each prints, in inches from the paper's
    // top-left corner (for the preview's find); none when not set.
    std::function<std::vector<std::pair<QString, QRectF>>(int page)> texts;
};

// Writes the pages as a PDF file, one PDF page per page, aside and moved into place; false with
// the reason in Error.
bool PagedSavePdf(const PagedDocument& Document, const QString& FileName, QString& Error);

// Draws the pages through the printer's driver (a printer named by an absolute path ending in
// ".pdf" is that PDF file, written aside and moved into place). False with the reason in Error.
bool PagedPrint(const PagedDocument& Document, const QString& Printer, QString& Error);

// The preview window `caption` with the object name `objectName`; its print window offers the
// system's printers and a PDF file ("PDF (arquivo)") and stays open until printing succeeds or is
// cancelled. `print` sends the pages to a printer (PagedPrint when not set); `pdfFileName`, when
// set, names the PDF file in place of the file dialog (empty: not saved); set-up chooses the
// process's current printer in the window `setupCaption`. Modal.
struct PagedPreviewOptions {
    QString caption;
    QString setupCaption;
    QString objectName = QStringLiteral("PagedPreview");
    QString printObjectName = QStringLiteral("PagedPrintDialog");
    QString setupObjectName = QStringLiteral("PagedSetupDialog");
    std::function<bool(const QString& printer, QString& error)> print;
    std::function<QString()> pdfFileName;
};
void ShowPagedPreview(const PagedDocument& Document, const PagedPreviewOptions& Options, QWidget* Parent = nullptr);

// The printer set-up window "Caption" choosing among the system's printers: false when the user
// cancels it, otherwise the chosen printer is the process's current one (TextCurrentPrinter).
bool PagedPrinterSetup(const QString& Caption, const QString& ObjectName, QWidget* Parent = nullptr);

// A page of `inches` shown at the screen's resolution, with no tool bar (a single form).
void ShowPagedSheet(const QSizeF& Inches, const std::function<void(QPainter&, double dpi)>& Paint, const QString& Title,
                    const QString& ObjectName, QWidget* Parent = nullptr);
