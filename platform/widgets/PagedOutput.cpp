/*
 * Draws a PagedDocument to a PDF file, to a printer or into a modal preview window, using the
 * document's own paint function for each of them. The outputs differ only in the paint device and
 * its resolution: the two writers loop over the pages, while PaperView paints the one page shown.
 * The preview's print button opens a dialog that ends in PagedSavePdf, in the caller's print
 * function or in PagedPrint. Failures come back as false with a text in Error, and the dialog
 * shows that text and stays open. The windows keep references to the caller's document and
 * options, which holds because each runs its own exec() before returning.
 */
#include "PagedOutput.h"

#include "OsFile.h"
#include "TextPrint.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// ExactMatch keeps the document's own measures; a fuzzy match could swap them for those of a
// standard size close by.
QPageSize pageSize(const PagedDocument& doc)
{
    return QPageSize(doc.pageInches, QPageSize::Inch, QString(), QPageSize::ExactMatch);
}

bool hasPages(const PagedDocument& doc, QString& Error)
{
    if (doc.pages > 0)
        return true;
    Error = QStringLiteral("o trabalho de impressão não tem páginas");
    return false;
}

// Grey around the paper, so that the page's edges show.
constexpr int PaperMargin = 12;

// One page on its paper at a zoom of the screen's resolution, with a found text marked.
class PaperView : public QWidget {
public:
    using Painting = std::function<void(QPainter&, int page, double dpi)>;

    // The inches are the whole paper, and the painting gets a painter whose origin is already at
    // the paper's corner.
    PaperView(QSizeF inches, Painting paint) : m_inches(inches), m_paint(std::move(paint))
    {
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(128, 128, 128));
        setPalette(pal);
        resizeToPaper();
    }

    // Dots per inch as drawn, zoom included: a screen of 96 at 150% gives 144. Both the widget's
    // size and the mark's place are worked out from it.
    double dpi() const { return logicalDpiX() * m_zoom; }
    int page() const { return m_page; }

    // The floor of 0.05 also catches the zero or negative zoom that zoomForWidth() gives when the
    // viewport is no wider than the two margins.
    void setZoom(double zoom)
    {
        m_zoom = std::max(0.05, zoom);
        resizeToPaper();
        update();
    }

    // Drops the mark, which belongs to the page left behind; a new mark therefore has to be set
    // after the page. The number is not checked here, the callers keep it in range.
    void setPage(int page)
    {
        m_page = page;
        m_mark = {};
        update();
    }

    // The mark over a found text, in inches on the paper; where it lies in the widget.
    QRect setMark(const QRectF& inches)
    {
        m_mark = inches;
        update();
        return toWidget(inches);
    }

    // The zoom at which the paper fills Width pixels.
    double zoomForWidth(int width) const { return (width - 2.0 * PaperMargin) / (m_inches.width() * logicalDpiX()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.translate(PaperMargin, PaperMargin);
        m_paint(p, m_page, dpi());
        // toWidget() already adds the margin, so the translation has to go before the mark is
        // drawn or it would be shifted twice.
        p.resetTransform();
        if (!m_mark.isEmpty())
            p.fillRect(toWidget(m_mark), QColor(255, 210, 0, 110));
    }

private:
    // Has to run after each change of zoom, since the scroll area scrolls by this fixed size.
    // Rounded up so that the last partial pixel is not cut: 8.27 inches at 96 dpi are 793.92, so
    // 794 pixels, and 818 with the two margins of 12.
    void resizeToPaper()
    {
        setFixedSize(int(std::ceil(m_inches.width() * dpi())) + 2 * PaperMargin,
                     int(std::ceil(m_inches.height() * dpi())) + 2 * PaperMargin);
    }

    // The aligned rectangle is the smallest whole-pixel one around the exact place, so the mark
    // does not cut into the text.
    QRect toWidget(const QRectF& inches) const
    {
        const double d = dpi();
        return QRectF(PaperMargin + inches.x() * d, PaperMargin + inches.y() * d, inches.width() * d,
                      inches.height() * d)
            .toAlignedRect();
    }

    QSizeF m_inches;
    Painting m_paint;
    double m_zoom = 1;
    int m_page = 0;
    QRectF m_mark;
};

// Calls back when the watched widget changes size.
class ResizeWatch : public QObject {
public:
    // Being a child of the watched object, the watch is deleted with it; callers create it with
    // new and keep no pointer.
    ResizeWatch(QObject* watched, std::function<void()> act) : QObject(watched), m_act(std::move(act))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize)
            m_act();
        // False lets the event go on to the widget, which still has to lay itself out.
        return false;
    }

private:
    std::function<void()> m_act;
};

QToolButton* toolButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

// The system's printers in a list, the current one chosen.
QListWidget* printerList(QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QStringLiteral("lstImpressoras"));
    list->addItems(TextPrinterNames());
    const QList<QListWidgetItem*> current = list->findItems(TextCurrentPrinter(), Qt::MatchExactly);
    // With no printer of the current name the first one is chosen; on an empty list item(0) is
    // null and nothing is current.
    list->setCurrentItem(current.isEmpty() ? list->item(0) : current.first());
    return list;
}

// Caps the wanted size at nine tenths of the screen's free area, in each direction by itself: 1200
// x 1400 wanted on a free area of 1920 x 1000 gives 1200 x 900. With no screen at all the cap is
// 1000 x 700.
void fitToScreen(QDialog& dlg, QSize wanted)
{
    const QScreen* screen = dlg.screen() ? dlg.screen() : QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableGeometry().size() * 0.9 : QSize(1000, 700);
    dlg.resize(wanted.boundedTo(room));
}

// Lets the user pick a printer or the PDF entry and runs the job from the OK button. The handler
// captures the locals by reference, which stay alive because exec() below returns only when the
// window closes.
void runPrintDialog(const PagedDocument& doc, const PagedPreviewOptions& options, QWidget* parent)
{
    const QString pdfEntry = QStringLiteral("PDF (arquivo)");
    QDialog dlg(parent);
    dlg.setObjectName(options.printObjectName);
    dlg.setWindowTitle(QStringLiteral("Imprimir"));
    auto* layout = new QVBoxLayout(&dlg);
    QListWidget* list = printerList(&dlg);
    list->addItem(pdfEntry);
    // On a system without printers the list was empty when its current item was chosen, so the PDF
    // entry just added is selected here.
    if (!list->currentItem())
        list->setCurrentRow(0);
    auto* error = new QLabel(&dlg);
    error->setObjectName(QStringLiteral("lblErro"));
    error->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    layout->addWidget(list);
    layout->addWidget(error);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, [&] {
        if (!list->currentItem())
            return;
        const QString name = list->currentItem()->text();
        QString reason;
        bool done = false;
        // A printer might bear the same name as the PDF entry, so the row has to be the last one
        // too, where the entry was added.
        if (name == pdfEntry && list->currentRow() == list->count() - 1) {
            const QString file = options.pdfFileName ? options.pdfFileName()
                                                     : QFileDialog::getSaveFileName(&dlg, QString(), QString(),
                                                                                    QStringLiteral("PDF (*.pdf)"));
            // No file chosen: back to the list, with nothing saved and no error shown.
            if (file.isEmpty())
                return;
            done = PagedSavePdf(doc, file, reason);
        } else {
            done = options.print ? options.print(name, reason) : PagedPrint(doc, name, reason);
        }
        if (done)
            dlg.accept();
        else
            error->setText(reason);
    });
    dlg.exec();
}

} // namespace

// Nothing is opened for a document without pages, so a file already there is left as it was. A
// failure before commit() ends the job with the new content not moved into place.
bool PagedSavePdf(const PagedDocument& Document, const QString& FileName, QString& Error)
{
    if (!hasPages(Document, Error))
        return false;
    OsSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly)) {
        Error = file.errorString();
        return false;
    }
    {
        // The painter and the writer live in a block of their own, so that both are finished with
        // the file before commit() below.
        QPdfWriter pdf(&file);
        pdf.setResolution(300);
        pdf.setTitle(Document.title);
        // The size is already given as width by height, so even wide paper stays Portrait;
        // Landscape would swap the two sides. Without margins the origin falls on the paper's
        // corner, where the document's paint function expects it.
        pdf.setPageLayout(QPageLayout(pageSize(Document), QPageLayout::Portrait, QMarginsF()));
        QPainter painter;
        if (!painter.begin(&pdf)) {
            Error = file.errorString().isEmpty() ? QStringLiteral("não foi possível gerar o PDF") : file.errorString();
            file.cancelWriting();
            return false;
        }
        for (int page = 0; page < Document.pages; ++page) {
            // begin() has already opened the first page, so a document of three pages needs two
            // calls; one more would add a blank sheet.
            if (page > 0)
                pdf.newPage();
            Document.paint(page, painter, pdf.resolution());
        }
        painter.end();
    }
    if (!file.commit()) {
        Error = file.errorString();
        return false;
    }
    return true;
}

// Runs one job either on an installed printer or, by the form of the name, into a PDF file; the
// drawing is the same for both.
bool PagedPrint(const PagedDocument& Document, const QString& Printer, QString& Error)
{
    if (!hasPages(Document, Error))
        return false;
    QPrinter printer(QPrinter::HighResolution);
    // A PDF named as the printer is drawn aside and moved into place when whole.
    std::optional<OsSaveFile> aside;
    // Both tests are needed: a bare "x.pdf" without a folder is looked up as a printer's name.
    const bool toPdf = QDir::isAbsolutePath(Printer) && Printer.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    if (toPdf) {
        aside.emplace(Printer);
        if (!aside->open(QIODevice::WriteOnly)) {
            Error = aside->errorString();
            return false;
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The printer opens the file itself by name, so it gets the temporary one and the final
        // name stays untouched until commit().
        printer.setOutputFileName(aside->temporaryFileName());
    } else {
        if (QPrinterInfo::printerInfo(Printer).isNull()) {
            Error = QStringLiteral("a impressora %1 não está instalada").arg(Printer);
            return false;
        }
        printer.setPrinterName(Printer);
    }
    printer.setDocName(Document.title);
    // Puts the origin at the paper's corner and not at the printable area's, which would shift the
    // whole page by the printer's margins.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(pageSize(Document), QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&printer)) {
        Error = QStringLiteral("a impressora %1 não aceitou o trabalho").arg(Printer);
        return false;
    }
    for (int page = 0; page < Document.pages; ++page) {
        if (page > 0)
            printer.newPage();
        Document.paint(page, painter, printer.resolution());
    }
    // A driver may report the failure only when the job is closed, so the result of end() counts
    // as much as that of begin().
    if (!painter.end()) {
        Error = QStringLiteral("a impressora %1 não aceitou o trabalho").arg(Printer);
        return false;
    }
    if (toPdf) {
        // The printer writes the file by its name and tells nothing of a short write: a PDF is
        // whole when its last line is there.
        QFile written(aside->temporaryFileName());
        // Six bytes hold the five of the end marker and one line break, which trimmed() removes. A
        // file shorter than that fails before the seek to a negative position.
        if (!written.open(QIODevice::ReadOnly) || written.size() < 6 || !written.seek(written.size() - 6)
            || !written.read(6).trimmed().endsWith("%%EOF")) {
            Error = QStringLiteral("o PDF não foi gravado inteiro no disco");
            return false;
        }
        // The bytes came from the printer and not through this object, so it has to take them over
        // before commit().
        aside->adoptWritten();
        if (!aside->commit()) {
            Error = aside->errorString();
            return false;
        }
    }
    return true;
}

bool PagedPrinterSetup(const QString& Caption, const QString& ObjectName, QWidget* Parent)
{
    QDialog dlg(Parent);
    dlg.setObjectName(ObjectName);
    dlg.setWindowTitle(Caption);
    auto* layout = new QVBoxLayout(&dlg);
    QListWidget* list = printerList(&dlg);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    layout->addWidget(list);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // With no printer in the list OK still returns true, and the current printer stays as it was.
    if (list->currentItem())
        TextSetCurrentPrinter(list->currentItem()->text());
    return true;
}

// Reuses PaperView for a single sheet at zoom 1; the page number it passes is dropped.
void ShowPagedSheet(const QSizeF& Inches, const std::function<void(QPainter&, double dpi)>& Paint, const QString& Title,
                    const QString& ObjectName, QWidget* Parent)
{
    QDialog dlg(Parent);
    dlg.setObjectName(ObjectName);
    dlg.setWindowTitle(Title);
    auto* layout = new QVBoxLayout(&dlg);
    auto* scroll = new QScrollArea(&dlg);
    auto* view = new PaperView(Inches, [&Paint](QPainter& p, int, double dpi) { Paint(p, dpi); });
    scroll->setWidget(view);
    layout->addWidget(scroll);
    // The 40 pixels leave room for the window's margins and the scroll area's frame, so paper that
    // fits the screen shows whole.
    fitToScreen(dlg, view->size() + QSize(40, 40));
    dlg.exec();
}

void ShowPagedPreview(const PagedDocument& Document, const PagedPreviewOptions& Options, QWidget* Parent)
{
    QDialog dlg(Parent);
    dlg.setObjectName(Options.objectName);
    dlg.setWindowTitle(Options.caption);
    const int pages = Document.pages;

    auto* bar = new QHBoxLayout;
    QToolButton* first = toolButton(QStringLiteral("btnPrimeira"), QStringLiteral("|<"), &dlg);
    QToolButton* previous = toolButton(QStringLiteral("btnAnterior"), QStringLiteral("<"), &dlg);
    auto* pageLabel = new QLabel(&dlg);
    pageLabel->setObjectName(QStringLiteral("lblPagina"));
    QToolButton* next = toolButton(QStringLiteral("btnProxima"), QStringLiteral(">"), &dlg);
    QToolButton* last = toolButton(QStringLiteral("btnUltima"), QStringLiteral(">|"), &dlg);
    auto* zoom = new QComboBox(&dlg);
    zoom->setObjectName(QStringLiteral("cboZoom"));
    zoom->addItems({QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"), QStringLiteral("150%"),
                    QStringLiteral("200%"), QStringLiteral("Largura da página")});
    auto* findText = new QLineEdit(&dlg);
    findText->setObjectName(QStringLiteral("edtLocalizar"));
    QToolButton* find = toolButton(QStringLiteral("btnLocalizar"), QStringLiteral("Localizar"), &dlg);
    auto* findLabel = new QLabel(&dlg);
    findLabel->setObjectName(QStringLiteral("lblLocalizar"));
    QToolButton* print = toolButton(QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"), &dlg);
    QToolButton* setup = toolButton(QStringLiteral("btnSetup"), QStringLiteral("Configurar"), &dlg);
    for (QWidget* w : std::initializer_list<QWidget*>{first, previous, pageLabel, next, last, zoom, findText, find})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(print);
    bar->addWidget(setup);
    // Without a texts function there is nothing to search, so the find controls are hidden.
    findText->setVisible(bool(Document.texts));
    find->setVisible(bool(Document.texts));

    auto* scroll = new QScrollArea(&dlg);
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The guard matters for a document of no pages: the view still stands on page 0, which must
    // not be asked for.
    auto* view = new PaperView(Document.pageInches, [&Document](QPainter& p, int page, double dpi) {
        if (page < Document.pages)
            Document.paint(page, p, dpi);
    });
    scroll->setWidget(view);

    auto* layout = new QVBoxLayout(&dlg);
    layout->addLayout(bar);
    layout->addWidget(scroll, 1);
    layout->addWidget(findLabel);

    // The single way to change page, so that label and buttons agree with the view. Out-of-range
    // numbers are clamped; with no pages the label reads 0 of 0 and the four buttons are off,
    // since 0 is not below -1.
    auto show = [&](int page) {
        view->setPage(std::clamp(page, 0, std::max(0, pages - 1)));
        pageLabel->setText(QStringLiteral("Página %1 de %2").arg(pages == 0 ? 0 : view->page() + 1).arg(pages));
        first->setEnabled(view->page() > 0);
        previous->setEnabled(view->page() > 0);
        next->setEnabled(view->page() < pages - 1);
        last->setEnabled(view->page() < pages - 1);
    };
    QObject::connect(first, &QToolButton::clicked, &dlg, [&] { show(0); });
    QObject::connect(previous, &QToolButton::clicked, &dlg, [&] { show(view->page() - 1); });
    QObject::connect(next, &QToolButton::clicked, &dlg, [&] { show(view->page() + 1); });
    QObject::connect(last, &QToolButton::clicked, &dlg, [&] { show(pages - 1); });

    // In the order of the combo box entries; the sixth, index 5, is the page width and is computed
    // from the viewport. A new entry has to be added to both lists and to the two tests on the
    // index.
    const double zooms[] = {0.5, 0.75, 1.0, 1.5, 2.0};
    auto applyZoom = [&] {
        const int i = zoom->currentIndex();
        view->setZoom(i >= 0 && i < 5 ? zooms[i] : view->zoomForWidth(scroll->viewport()->width()));
    };
    // Set before the signal is connected, so no zoom is applied here; entry 2 is 100%, which is
    // the view's initial zoom.
    zoom->setCurrentIndex(2);
    QObject::connect(zoom, &QComboBox::currentIndexChanged, &dlg, applyZoom);
    // Only the page-width entry depends on the window, so the fixed zooms ignore a resize.
    new ResizeWatch(scroll->viewport(), [&] {
        if (zoom->currentIndex() == 5)
            applyZoom();
    });

    // The next text holding the needle, in reading order, from the one found last on the shown page.
    struct Found {
        int page = -1;
        int order = -1;
    } found;
    auto findNext = [&] {
        const QString needle = findText->text();
        if (needle.isEmpty() || !Document.texts)
            return;
        // A repeat on the same page goes on after the last hit: found as text 3, the search starts
        // at 4. After the user has changed page it starts at that page's first text.
        int from = found.page == view->page() ? found.order + 1 : 0;
        // Only the first page starts at from, the later ones at 0. The search runs to the last
        // page and does not go round to the first.
        for (int page = view->page(); page < pages; ++page, from = 0) {
            const std::vector<std::pair<QString, QRectF>> texts = Document.texts(page);
            for (int k = from; k < int(texts.size()); ++k) {
                if (!texts[std::size_t(k)].first.contains(needle, Qt::CaseInsensitive))
                    continue;
                // The page first, because setPage() clears the mark; the mark's returned place is
                // then in the coordinates the scroll area needs.
                show(page);
                found = {page, k};
                const QRect mark = view->setMark(texts[std::size_t(k)].second);
                scroll->ensureVisible(mark.center().x(), mark.center().y(), mark.width() / 2 + 20, mark.height() + 20);
                findLabel->clear();
                return;
            }
        }
        findLabel->setText(QStringLiteral("Texto não encontrado."));
    };
    QObject::connect(find, &QToolButton::clicked, &dlg, findNext);
    QObject::connect(findText, &QLineEdit::returnPressed, &dlg, findNext);
    // A changed needle makes the old position meaningless, so the next search starts at the top of
    // the shown page.
    QObject::connect(findText, &QLineEdit::textChanged, &dlg, [&] { found = {}; });

    QObject::connect(print, &QToolButton::clicked, &dlg, [&] { runPrintDialog(Document, Options, &dlg); });
    QObject::connect(setup, &QToolButton::clicked, &dlg,
                     [&] { PagedPrinterSetup(Options.setupCaption, Options.setupObjectName, &dlg); });

    // Needed once before the window opens, to fill the label and set the buttons.
    show(0);
    fitToScreen(dlg, view->size() + QSize(60, 100));
    dlg.exec();
}
