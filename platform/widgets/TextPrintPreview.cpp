#include "TextPrint.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Grey around the paper, so that the page's edges show.
constexpr int PaperMargin = 12;

// One page on its paper at a zoom of the screen's resolution, with a found text marked.
class PaperView : public QWidget {
public:
    using Painting = std::function<void(QPainter&, int page, double dpi)>;

    PaperView(QSizeF inches, Painting paint) : m_inches(inches), m_paint(std::move(paint))
    {
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(128, 128, 128));
        setPalette(pal);
        resizeToPaper();
    }

    double dpi() const { return logicalDpiX() * m_zoom; }
    double zoom() const { return m_zoom; }
    int page() const { return m_page; }

    void setZoom(double zoom)
    {
        m_zoom = std::max(0.05, zoom);
        resizeToPaper();
        update();
    }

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
        p.resetTransform();
        if (!m_mark.isEmpty())
            p.fillRect(toWidget(m_mark), QColor(255, 210, 0, 110));
    }

private:
    void resizeToPaper()
    {
        setFixedSize(int(std::ceil(m_inches.width() * dpi())) + 2 * PaperMargin,
                     int(std::ceil(m_inches.height() * dpi())) + 2 * PaperMargin);
    }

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
    ResizeWatch(QObject* watched, std::function<void()> act) : QObject(watched), m_act(std::move(act))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize)
            m_act();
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
    list->setCurrentItem(current.isEmpty() ? list->item(0) : current.first());
    return list;
}

void fitToScreen(QDialog& dlg, QSize wanted)
{
    const QScreen* screen = dlg.screen() ? dlg.screen() : QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableGeometry().size() * 0.9 : QSize(1000, 700);
    dlg.resize(wanted.boundedTo(room));
}

// The printers and a PDF file; printing stays in the window until it succeeds or is cancelled,
// with the reason of a failure shown.
void runPrintDialog(const TextJob& job, const TextPreviewOptions& options, QWidget* parent)
{
    const QString pdfEntry = QStringLiteral("PDF (arquivo)");
    QDialog dlg(parent);
    dlg.setObjectName(QStringLiteral("TextJobPrintDialog"));
    dlg.setWindowTitle(QStringLiteral("Imprimir"));
    auto* layout = new QVBoxLayout(&dlg);
    QListWidget* list = printerList(&dlg);
    list->addItem(pdfEntry);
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
        if (name == pdfEntry && list->currentRow() == list->count() - 1) {
            const QString file = options.pdfFileName ? options.pdfFileName()
                                                     : QFileDialog::getSaveFileName(&dlg, QString(), QString(),
                                                                                    QStringLiteral("PDF (*.pdf)"));
            if (file.isEmpty())
                return;
            done = TextJobSavePdf(job, file, reason);
        } else {
            done = TextJobPrint(job, name, options.rawPrinter && options.rawPrinter(name), reason);
        }
        if (done)
            dlg.accept();
        else
            error->setText(reason);
    });
    dlg.exec();
}

bool runSetupDialog(const QString& caption, QWidget* parent)
{
    QDialog dlg(parent);
    dlg.setObjectName(QStringLiteral("TextJobSetupDialog"));
    dlg.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&dlg);
    QListWidget* list = printerList(&dlg);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    layout->addWidget(list);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    if (list->currentItem())
        TextSetCurrentPrinter(list->currentItem()->text());
    return true;
}

} // namespace

void ShowTextPagePreview(const TextPage& Page, const QString& Title, QWidget* Parent)
{
    QDialog dlg(Parent);
    dlg.setObjectName(QStringLiteral("TextPagePreview"));
    dlg.setWindowTitle(Title);
    auto* layout = new QVBoxLayout(&dlg);
    auto* scroll = new QScrollArea(&dlg);
    TextJobSettings sheet;
    sheet.lines = Page.lines();
    sheet.linesPerInch = Page.linesPerInch();
    sheet.formColumns = Page.columns();
    auto* view =
        new PaperView(TextJobPageInches(sheet), [&Page](QPainter& p, int, double dpi) { TextPagePaint(Page, p, dpi); });
    scroll->setWidget(view);
    layout->addWidget(scroll);
    fitToScreen(dlg, view->size() + QSize(40, 40));
    dlg.exec();
}

void ShowTextJobPreview(const TextJob& job, const TextPreviewOptions& options, QWidget* Parent)
{
    QDialog dlg(Parent);
    dlg.setObjectName(QStringLiteral("TextJobPreview"));
    dlg.setWindowTitle(options.caption);
    const int pages = int(job.pages().size());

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

    auto* scroll = new QScrollArea(&dlg);
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* view = new PaperView(TextJobPageInches(job.settings()),
                               [&job](QPainter& p, int page, double dpi) { TextJobPaint(job, page, p, dpi); });
    scroll->setWidget(view);

    auto* layout = new QVBoxLayout(&dlg);
    layout->addLayout(bar);
    layout->addWidget(scroll, 1);
    layout->addWidget(findLabel);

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

    const double zooms[] = {0.5, 0.75, 1.0, 1.5, 2.0};
    auto applyZoom = [&] {
        const int i = zoom->currentIndex();
        view->setZoom(i >= 0 && i < 5 ? zooms[i] : view->zoomForWidth(scroll->viewport()->width()));
    };
    zoom->setCurrentIndex(2);
    QObject::connect(zoom, &QComboBox::currentIndexChanged, &dlg, applyZoom);
    new ResizeWatch(scroll->viewport(), [&] {
        if (zoom->currentIndex() == 5)
            applyZoom();
    });

    // The next run holding the text, in reading order, from the one found last on the shown page.
    struct Found {
        int page = -1;
        int order = -1;
    } found;
    auto findNext = [&] {
        const QString needle = findText->text();
        if (needle.isEmpty())
            return;
        int from = found.page == view->page() ? found.order + 1 : 0;
        for (int page = view->page(); page < pages; ++page, from = 0) {
            const std::vector<TextRun>& runs = job.pages()[std::size_t(page)].runs;
            std::vector<int> order(runs.size());
            for (int i = 0; i < int(order.size()); ++i)
                order[std::size_t(i)] = i;
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                const TextRun& ra = runs[std::size_t(a)];
                const TextRun& rb = runs[std::size_t(b)];
                return ra.line != rb.line ? ra.line < rb.line : ra.x < rb.x;
            });
            for (int k = from; k < int(order.size()); ++k) {
                const TextRun& run = runs[std::size_t(order[std::size_t(k)])];
                if (!job.expanded(run, page + 1).contains(needle, Qt::CaseInsensitive))
                    continue;
                show(page);
                found = {page, k};
                const QRect mark = view->setMark(TextJobRunInches(job, page, run));
                scroll->ensureVisible(mark.center().x(), mark.center().y(), mark.width() / 2 + 20, mark.height() + 20);
                findLabel->clear();
                return;
            }
        }
        findLabel->setText(QStringLiteral("Texto não encontrado."));
    };
    QObject::connect(find, &QToolButton::clicked, &dlg, findNext);
    QObject::connect(findText, &QLineEdit::returnPressed, &dlg, findNext);
    QObject::connect(findText, &QLineEdit::textChanged, &dlg, [&] { found = {}; });

    QObject::connect(print, &QToolButton::clicked, &dlg, [&] { runPrintDialog(job, options, &dlg); });
    QObject::connect(setup, &QToolButton::clicked, &dlg, [&] { runSetupDialog(options.setupCaption, &dlg); });

    show(0);
    fitToScreen(dlg, view->size() + QSize(60, 100));
    dlg.exec();
}

bool TextPrinterSetup(const QString& Caption, QWidget* Parent)
{
    return runSetupDialog(Caption, Parent);
}
