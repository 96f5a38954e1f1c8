/*
 * Puts single text pages and text print jobs onto the shared preview and printer dialogs of
 * PagedOutput. A page is handed over as a paper size and a paint callback, a job as a paged
 * document with options.
 */
#include "TextPrint.h"

#include "PagedOutput.h"

void ShowTextPagePreview(const TextPage& Page, const QString& Title, QWidget* Parent)
{
    TextJobSettings sheet;
    sheet.lines = Page.lines();
    sheet.linesPerInch = Page.linesPerInch();
    sheet.formColumns = Page.columns();
    ShowPagedSheet(
        TextJobPageInches(sheet), [&Page](QPainter& p, double dpi) { TextPagePaint(Page, p, dpi); }, Title,
        QStringLiteral("TextPagePreview"), Parent);
}

void ShowTextJobPreview(const TextJob& job, const TextPreviewOptions& options, QWidget* Parent)
{
    PagedPreviewOptions paged;
    paged.caption = options.caption;
    paged.setupCaption = options.setupCaption;
    paged.objectName = QStringLiteral("TextJobPreview");
    paged.printObjectName = QStringLiteral("TextJobPrintDialog");
    paged.setupObjectName = QStringLiteral("TextJobSetupDialog");
    paged.pdfFileName = options.pdfFileName;
    // Holds references to the job and the options, so both must last as long as the preview can
    // print. Without a rawPrinter callback the job is drawn through the driver.
    paged.print = [&](const QString& printer, QString& error) {
        return TextJobPrint(job, printer, options.rawPrinter && options.rawPrinter(printer), error);
    };
    ShowPagedPreview(TextJobDocument(job), paged, Parent);
}

bool TextPrinterSetup(const QString& Caption, QWidget* Parent)
{
    return PagedPrinterSetup(Caption, QStringLiteral("TextJobSetupDialog"), Parent);
}
