/*
 * Implements a multi-page wizard: a stack of pages, each with its own header, above a bar of
 * buttons, with an optional route map beside them. A button click runs inside an exception guard
 * and goes first to the active page's handler, which can stop it; after that the wizard changes
 * page, calls its own handler or closes the dialog. Pages keep a back pointer to their wizard and
 * report state changes through it, and the wizard then works out its buttons again from the active
 * page. The page list and the page area must stay in the same order, and the back pointers are
 * cleared before the wizard goes away.
 */
#include "Wizard.h"

#include "Exception.h"
#include "ResourceStrings.h"
#include "WizardRouteMap.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

namespace {

QFont pixelFont(const QString& family, int pixels, bool bold = false)
{
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// One row per button kind, indexed by the kind's integer value. The caption is decoded as UTF-8
// because of its accents; the name becomes the button's object name.
struct ButtonDefaults {
    const char* name;
    const char* caption;
    int width;
};

// In the order of WizardButtonKind.
const ButtonDefaults kButtonDefaults[WizardButtonKindCount] = {
    {"btnStart", "Primeira", 85}, {"btnLast", "Última", 85},     {"btnBack", "< Voltar", 75},
    {"btnNext", "Avançar >", 75}, {"btnFinish", "Concluir", 75}, {"btnCancel", "Fechar", 75},
    {"btnHelp", "Ajuda", 75},
};

// In pixels; the default bar height of 42 leaves 17 to share above and below a button.
constexpr int kButtonHeight = 25;

// The scroll area around the pages: it asks for the whole size of its pages, as the pages alone
// would, until a limit makes it smaller; then the pages scroll inside it.
class PageScrollArea : public QScrollArea {
public:
    explicit PageScrollArea(QWidget* parent) : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
    }

    // updateGeometry makes the parent layout ask for the hints again; without it the new limit
    // would go unnoticed.
    void setLimit(const QSize& limit)
    {
        m_limit = limit;
        updateGeometry();
    }

    // QScrollArea's own hints do not ask for the whole inner widget, so both hints are taken from
    // that widget instead.
    QSize minimumSizeHint() const override { return bounded(widget() ? widget()->minimumSizeHint() : QSize()); }
    QSize sizeHint() const override { return bounded(widget() ? widget()->sizeHint() : QSize()); }

private:
    // Takes the smaller value in each direction: with a limit of 400 by 300, a hint of 600 by 200
    // becomes 400 by 200.
    QSize bounded(QSize s) const
    {
        if (!m_limit.isValid() || !s.isValid())
            return s;
        return s.boundedTo(m_limit);
    }

    // Invalid until setLimit is called, which means no limit.
    QSize m_limit;
};

// isVisibleTo tells whether the widget would show if the ancestor did, so a button counts as
// usable even before the window is on screen. isEnabled also takes disabled parents into account.
bool usable(const QWidget* w, const QWidget* ancestor)
{
    return w->isEnabled() && w->isVisibleTo(ancestor);
}

} // namespace

// ---------------------------------------------------------------------------------------------

WizardButton::WizardButton(WizardButtonKind kind, QWidget* parent) : QPushButton(parent), m_kind(kind)
{
    const ButtonDefaults& d = kButtonDefaults[int(kind)];
    setObjectName(QString::fromLatin1(d.name));
    setText(QString::fromUtf8(d.caption));
    setFixedSize(d.width, kButtonHeight);
    // Enter is the wizard's business (default button or focused button), not a dialog's.
    setAutoDefault(false);
    // A click on Cancel leaves the focus where it is: the field being left is not checked on the
    // way out of a window the user is giving up (Tab still reaches the button).
    if (kind == WizardButtonKind::Cancel)
        setFocusPolicy(Qt::TabFocus);
}

// Sets the wizard's own flag, not QPushButton's default property, which a surrounding QDialog
// would act on. The flag of the other buttons is not cleared; handleDialogKey takes the first
// usable button that has it.
void WizardButton::setDefaultButton(bool isDefault)
{
    m_default = isDefault;
    update();
}

// The base class fills the feature from QPushButton's own state, so it is overwritten afterwards
// in both directions to make the drawn frame follow m_default alone.
void WizardButton::initStyleOption(QStyleOptionButton* option) const
{
    QPushButton::initStyleOption(option);
    if (m_default)
        option->features |= QStyleOptionButton::DefaultButton;
    else
        option->features &= ~QStyleOptionButton::DefaultButton;
}

// ---------------------------------------------------------------------------------------------

WizardPageHeader::WizardPageHeader(WizardPage* page)
    : QWidget(page), m_page(page), m_title(new QLabel(this)), m_subtitle(new QLabel(this)), m_image(new QLabel(this))
{
    setObjectName(QStringLiteral("header"));
    m_title->setObjectName(QStringLiteral("headerTitle"));
    m_subtitle->setObjectName(QStringLiteral("headerSubtitle"));
    m_image->setObjectName(QStringLiteral("headerImage"));
    m_title->setFont(pixelFont(QStringLiteral("Tahoma"), 16, true));
    m_subtitle->setFont(pixelFont(QStringLiteral("Tahoma"), 11));
    m_subtitle->setWordWrap(true);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_subtitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_image->setAlignment(Qt::AlignCenter);
    m_image->hide();
    // Read once, so a later palette change does not recolour the header; setColor replaces it.
    m_color = palette().color(QPalette::Base);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    texts->addStretch(1);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(15, 8, 10, 4);
    m_row->setSpacing(10);
    // Stretch 1 gives the texts whatever width the image does not need.
    m_row->addLayout(texts, 1);
    placeImage();
}

// A negative height counts as 0. The page does the layout because the height also decides where
// its own contents begin.
void WizardPageHeader::setHeaderHeight(int height)
{
    m_height = qMax(0, height);
    m_page->layoutHeader();
}

void WizardPageHeader::setTitleIndent(int indent)
{
    m_titleIndent = indent;
    m_title->setContentsMargins(indent, 0, 0, 0);
}

// The indent is a margin inside the label, so every wrapped line moves with it and not just the
// first.
void WizardPageHeader::setSubtitleIndent(int indent)
{
    m_subtitleIndent = indent;
    m_subtitle->setContentsMargins(indent, 0, 0, 0);
}

void WizardPageHeader::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void WizardPageHeader::setShowDivider(bool show)
{
    m_showDivider = show;
    update();
}

QPixmap WizardPageHeader::image() const
{
    return m_image->pixmap();
}

// A null pixmap hides the label, and the row then gives its room to the texts.
void WizardPageHeader::setImage(const QPixmap& image)
{
    m_image->setPixmap(image);
    m_image->setVisible(!image.isNull());
}

// Left is chosen whenever its flag is present; any other value, centre included, counts as right.
void WizardPageHeader::setImageAlignment(Qt::Alignment alignment)
{
    m_imageAlignment = alignment & Qt::AlignLeft ? Qt::AlignLeft : Qt::AlignRight;
    placeImage();
}

// The image leaves the row before it is put back, so calling this again moves it instead of
// entering it twice. Index 0 is the place before the texts.
void WizardPageHeader::placeImage()
{
    m_row->removeWidget(m_image);
    if (m_imageAlignment == Qt::AlignLeft)
        m_row->insertWidget(0, m_image);
    else
        m_row->addWidget(m_image);
}

// QWidget's show and hide come through this virtual too, so the page follows either way. The base
// call goes first because layoutHeader reads the hidden flag it sets.
void WizardPageHeader::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    // The page's controls get the header's room (or give it back).
    m_page->layoutHeader();
}

void WizardPageHeader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_color);
    if (m_showDivider) {
        // The divider takes the last two pixel rows: in a header 60 high the dark line is at 58
        // and the light one at 59, which looks engraved.
        const int y = height() - 2;
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(0, y, width(), y);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(0, y + 1, width(), y + 1);
    }
}

// ---------------------------------------------------------------------------------------------

WizardPage::WizardPage(Wizard* wizard) : QWidget(nullptr), m_header(new WizardPageHeader(this))
{
    setAutoFillBackground(true);
    layoutHeader();
    // Adding the page makes it a child of the wizard's page area, which then owns it. A page made
    // without a wizard has no parent and stays the caller's to delete.
    if (wizard)
        wizard->addPage(this);
}

WizardPage::~WizardPage()
{
    // Keeps the wizard from holding a pointer to a dead page. When the wizard is the one being
    // destroyed it has already cleared m_wizard, and nothing is called.
    if (m_wizard)
        m_wizard->detachPage(this);
}

int WizardPage::pageIndex() const
{
    return m_wizard ? m_wizard->indexOf(this) : -1;
}

QString WizardPage::title() const
{
    return m_header->title()->text();
}

// Unlike a new subtitle, a new title is reported to the wizard, which repaints the route map.
void WizardPage::setTitle(const QString& text)
{
    m_header->title()->setText(text);
    notifyWizard();
}

QString WizardPage::subtitle() const
{
    return m_header->subtitle()->text();
}

void WizardPage::setSubtitle(const QString& text)
{
    m_header->subtitle()->setText(text);
}

// The area below the header, because layoutHeader reserves the header's height as the top contents
// margin.
QRect WizardPage::clientRect() const
{
    return contentsRect();
}

bool WizardPage::isPageEnabled() const
{
    // The page's own flag: a wizard disabled with its window leaves its pages enabled.
    return !testAttribute(Qt::WA_ForceDisabled);
}

// setEnabled also sets or clears the WA_ForceDisabled attribute that isPageEnabled reads.
void WizardPage::setPageEnabled(bool enabled)
{
    setEnabled(enabled); // notifies through changeEvent
}

// This flag concerns navigation, not the widget's own visibility: Back, Next, Start and Last pass
// over the page. An active page stays on screen when it is cleared, and setActivePage can still go
// to the page.
void WizardPage::setPageVisible(bool visible)
{
    if (m_pageVisible == visible)
        return;
    m_pageVisible = visible;
    notifyWizard();
}

// Only the Start and Last searches look at this flag; Back and Next ignore it.
void WizardPage::setEnableJumpToPage(bool enable)
{
    if (m_enableJumpToPage == enable)
        return;
    m_enableJumpToPage = enable;
    notifyWizard();
}

// The set shows on the bar only while this page is the active one, since refreshButtons reads the
// active page's sets.
void WizardPage::setVisibleButtons(WizardButtons buttons)
{
    if (m_visibleButtons == buttons)
        return;
    m_visibleButtons = buttons;
    notifyWizard();
}

void WizardPage::setEnabledButtons(WizardButtons buttons)
{
    if (m_enabledButtons == buttons)
        return;
    m_enabledButtons = buttons;
    notifyWizard();
}

void WizardPage::changeEvent(QEvent* event)
{
    // The event also comes when a parent is enabled or disabled; the refresh then still judges the
    // pages by their own flags.
    if (event->type() == QEvent::EnabledChange)
        notifyWizard();
    QWidget::changeEvent(event);
}

void WizardPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutHeader();
}

// The header belongs to no layout of the page: it is placed by hand over the full width, and its
// height becomes the top margin, so a layout set on the page starts below it. With a height of 60
// the contents start at 60, or at 0 when the header is hidden.
void WizardPage::layoutHeader()
{
    // isHidden rather than isVisible, because the header of a page that is not on screen is not
    // visible either but must keep its room.
    const int h = m_header->isHidden() ? 0 : m_header->headerHeight();
    m_header->setGeometry(0, 0, width(), m_header->headerHeight());
    // Puts the header behind its siblings, so a control placed over that area is neither covered
    // nor cut off from the mouse.
    m_header->lower();
    setContentsMargins(0, h, 0, 0);
}

void WizardPage::notifyWizard()
{
    if (m_wizard)
        m_wizard->pageStateChanged(this);
}

// Maps a kind to the page's handler for it. Help is returned after the switch so that every path
// has a value.
std::function<void(bool&)>& WizardPage::buttonEvent(WizardButtonKind kind)
{
    switch (kind) {
    case WizardButtonKind::Start: return onStartButtonClick;
    case WizardButtonKind::Last: return onLastButtonClick;
    case WizardButtonKind::Back: return onBackButtonClick;
    case WizardButtonKind::Next: return onNextButtonClick;
    case WizardButtonKind::Finish: return onFinishButtonClick;
    case WizardButtonKind::Cancel: return onCancelButtonClick;
    case WizardButtonKind::Help: break;
    }
    return onHelpButtonClick;
}

// ---------------------------------------------------------------------------------------------

Wizard::Wizard(QWidget* parent) : QWidget(parent)
{
    m_root = new QHBoxLayout(this);
    m_root->setContentsMargins(0, 0, 0, 0);
    m_root->setSpacing(0);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_root->addLayout(column, 1);
    // Kept because shrinkPageArea later swaps the page area for a scroll area in this layout.
    m_column = column;

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("pageArea"));
    // Only the page area stretches; the divider and the button bar keep their heights.
    column->addWidget(m_stack, 1);

    m_divider = new QFrame(this);
    m_divider->setObjectName(QStringLiteral("buttonBarDivider"));
    m_divider->setFrameShape(QFrame::HLine);
    m_divider->setFrameShadow(QFrame::Sunken);
    column->addWidget(m_divider);

    m_buttonBar = new QWidget(this);
    m_buttonBar->setObjectName(QStringLiteral("buttonBar"));
    m_buttonBar->setFixedHeight(42);
    column->addWidget(m_buttonBar);

    for (int k = 0; k < WizardButtonKindCount; ++k) {
        auto* b = new WizardButton(WizardButtonKind(k), m_buttonBar);
        m_buttons[k] = b;
        // The kind is captured by value because the loop variable is gone when the click comes.
        // runGuarded is needed because an exception must not escape from a slot into Qt's event
        // loop.
        connect(b, &QAbstractButton::clicked, this,
                [this, kind = WizardButtonKind(k)] { runGuarded([&] { pressButton(kind); }); });
    }
    // pressButton passes these results on to close the dialog once the handlers have run.
    button(WizardButtonKind::Finish)->setModalResult(WizardModalResultOk);
    button(WizardButtonKind::Cancel)->setModalResult(WizardModalResultCancel);
    button(WizardButtonKind::Cancel)->setCancelButton(true);
    button(WizardButtonKind::Next)->setDefaultButton(true);
    button(WizardButtonKind::Help)->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));

    auto* bar = new QHBoxLayout(m_buttonBar);
    bar->setContentsMargins(8, 0, 8, 0);
    bar->setSpacing(5);
    bar->addWidget(button(WizardButtonKind::Help));
    // The stretch pushes Help to one end of the bar and the other buttons to the opposite end.
    bar->addStretch(1);
    bar->addWidget(button(WizardButtonKind::Start));
    bar->addWidget(button(WizardButtonKind::Last));
    bar->addSpacing(10);
    bar->addWidget(button(WizardButtonKind::Back));
    bar->addWidget(button(WizardButtonKind::Next));
    bar->addSpacing(10);
    bar->addWidget(button(WizardButtonKind::Finish));
    bar->addWidget(button(WizardButtonKind::Cancel));

    refreshButtons();
}

// Makes the page area smaller by the excess in each direction, where a negative excess counts as 0
// and neither side goes below 80. A page area of 700 by 500 with an excess of 0 by 120 is limited
// to 700 by 380.
void Wizard::shrinkPageArea(const QSize& excess)
{
    const QSize now = m_stack->size();
    // The pages keep what they have now (controls placed by position ask for no size of their own)
    // inside a scroll area that takes their place; a window that fits never gets one.
    m_stack->setMinimumSize(now.expandedTo(m_stack->minimumSizeHint()));
    if (!m_scroll) {
        auto* scroll = new PageScrollArea(this);
        // replaceWidget hands back the old layout item, which the layout no longer owns, hence the
        // delete. The page area itself survives and becomes the scroll area's widget on the next
        // line.
        delete m_column->replaceWidget(m_stack, scroll);
        scroll->setWidget(m_stack);
        scroll->viewport()->setAutoFillBackground(false);
        // A child added to a window already on screen stays hidden until it is shown; before that
        // it appears together with the window.
        if (isVisible())
            scroll->show();
        m_scroll = scroll;
    }
    static_cast<PageScrollArea*>(m_scroll)->setLimit(
        QSize(qMax(80, now.width() - qMax(0, excess.width())), qMax(80, now.height() - qMax(0, excess.height()))));
    // Before the window first shows, a new size hint reaches no layout by itself: each widget up to
    // the window drops the sizes its layouts and its parent's layout keep of it.
    for (QWidget* w = m_scroll; w; w = w->parentWidget()) {
        w->updateGeometry();
        if (QLayout* l = w->layout()) {
            // Nested layouts, as m_column is in m_root, keep cached sizes of their own, so they
            // are invalidated along with the outer one.
            for (QLayout* dentro : l->findChildren<QLayout*>())
                dentro->invalidate();
            l->invalidate();
        }
        if (w->isWindow())
            break;
    }
}

Wizard::~Wizard()
{
    // The pages die with the page area after this; they must not call back into a half-gone wizard.
    for (WizardPage* p : std::as_const(m_pages))
        p->m_wizard = nullptr;
    m_pages.clear();
    m_active = nullptr;
    // The route map may still be alive after this body, so its pointer to the wizard is cleared as
    // well.
    if (m_routeMap)
        m_routeMap->m_wizard = nullptr;
}

void Wizard::addPage(WizardPage* page)
{
    insertPage(pageCount(), page);
}

// A page already in this wizard stays where it is, and one from another wizard is taken out of it
// first. The index is clamped: with 3 pages, 9 means 3, the end.
void Wizard::insertPage(int index, WizardPage* page)
{
    if (!page || page->m_wizard == this)
        return;
    if (page->m_wizard)
        page->m_wizard->removePage(page);
    index = qBound(0, index, pageCount());
    m_pages.insert(index, page);
    page->m_wizard = this;
    m_stack->insertWidget(index, page);
    // The first page becomes active here without any of the page-change events that setActivePage
    // raises.
    if (!m_active) {
        m_active = page;
        m_stack->setCurrentWidget(page);
    }
    refreshButtons();
    refreshRouteMap();
}

// The page is not deleted: it becomes a hidden child of the wizard and dies with it unless it gets
// another parent.
void Wizard::removePage(WizardPage* page)
{
    if (!page || page->m_wizard != this)
        return;
    detachPage(page);
    page->hide();
    page->setParent(this);
}

// Shared by removePage and the page's destructor, so it must not rely on the page living on
// afterwards.
void Wizard::detachPage(WizardPage* page)
{
    m_pages.removeOne(page);
    page->m_wizard = nullptr;
    // The page area must drop the page before currentWidget is asked below; it then gives the page
    // shown instead, or null when none is left.
    m_stack->removeWidget(page);
    if (m_active == page) {
        // No events: the page is gone, there is nothing to leave; the page area's next page shows.
        m_active = qobject_cast<WizardPage*>(m_stack->currentWidget());
    }
    refreshButtons();
    refreshRouteMap();
}

WizardPage* Wizard::page(int index) const
{
    return index >= 0 && index < pageCount() ? m_pages.at(index) : nullptr;
}

int Wizard::indexOf(const WizardPage* page) const
{
    return page ? int(m_pages.indexOf(const_cast<WizardPage*>(page))) : -1;
}

// Raises onActivePageChanging, the old page's onExitPage, then after the switch the new page's
// onEnterPage and onPage, and last onActivePageChanged. An exception in the first two leaves the
// old page active. Whether the target is visible or enabled is not checked here; the searches that
// choose a page do that.
bool Wizard::setActivePage(WizardPage* to)
{
    if (!to || to == m_active || to->m_wizard != this)
        return false;
    // Copies of the handlers: a handler may replace itself while it runs.
    if (const auto changing = onActivePageChanging) {
        changing(to);
        // The conditions are tested again because the handler may have changed the active page or
        // taken the target out of the wizard.
        if (!to || to == m_active || to->m_wizard != this)
            return false;
    }
    // Read only now, since the handler above may have moved the wizard to another page.
    WizardPage* from = m_active;
    if (from)
        if (const auto exit = from->onExitPage)
            exit(to);

    // The handlers below may delete the wizard or the page; the guarded pointers turn null then,
    // and the remaining events of whichever is gone are skipped.
    QPointer<Wizard> self(this);
    QPointer<WizardPage> target(to);
    // The switch is complete, buttons included, before the enter handler runs, so that handler
    // finds its own page active.
    m_active = to;
    m_stack->setCurrentWidget(to);
    refreshButtons();
    refreshRouteMap();

    if (const auto enter = to->onEnterPage)
        enter(from);
    if (target)
        if (const auto shown = target->onPage)
            shown();
    if (self)
        if (const auto changed = onActivePageChanged)
            changed();
    return true;
}

// An index out of range gives a null page, which setActivePage answers with false.
bool Wizard::setActivePageIndex(int index)
{
    return setActivePage(page(index));
}

// Finds the nearest visible and enabled page in the direction of step, of which only the sign
// counts. With page 1 of pages 0 to 2 hidden, a step of 1 from page 0 gives page 2. Null means
// there is none, or that the starting page is not in this wizard.
WizardPage* Wizard::findNextPage(const WizardPage* from, int step) const
{
    if (step == 0)
        return nullptr;
    step = step > 0 ? 1 : -1;
    // Without a starting page the search begins just outside the list, so the first step lands on
    // page 0 going forward or on the last page going back.
    int i = from ? indexOf(from) : (step > 0 ? -1 : pageCount());
    if (from && i < 0)
        return nullptr;
    for (i += step; i >= 0 && i < pageCount(); i += step) {
        WizardPage* p = m_pages.at(i);
        if (p->isPageVisible() && p->isPageEnabled())
            return p;
    }
    return nullptr;
}

// Past the last usable page the search gives null, setActivePage returns false and the current
// page stays.
bool Wizard::selectNextPage()
{
    return setActivePage(findNextPage(m_active, 1));
}

bool Wizard::selectPriorPage()
{
    return setActivePage(findNextPage(m_active, -1));
}

bool Wizard::isJumpTarget(const WizardPage* page) const
{
    return page && page->m_wizard == this && page->isPageVisible() && page->isPageEnabled() && page->enableJumpToPage();
}

// Goes to the first page that accepts jumps, which need not be page 0. When that page is already
// active the answer is false and no other page is tried.
bool Wizard::selectFirstPage()
{
    for (WizardPage* p : std::as_const(m_pages))
        if (isJumpTarget(p))
            return setActivePage(p);
    return false;
}

bool Wizard::selectLastPage()
{
    for (auto it = m_pages.crbegin(); it != m_pages.crend(); ++it)
        if (isJumpTarget(*it))
            return setActivePage(*it);
    return false;
}

// With checkDisabled, hidden and disabled pages do not count: page 1 is first when page 0 is
// hidden. Without it only the position matters. A page of another wizard is never first.
bool Wizard::isFirstPage(const WizardPage* page, bool checkDisabled) const
{
    const int i = indexOf(page);
    if (i < 0)
        return false;
    return checkDisabled ? findNextPage(page, -1) == nullptr : i == 0;
}

bool Wizard::isLastPage(const WizardPage* page, bool checkDisabled) const
{
    const int i = indexOf(page);
    if (i < 0)
        return false;
    return checkDisabled ? findNextPage(page, 1) == nullptr : i == pageCount() - 1;
}

// Performs a real click, so the guard and the page's handler apply as they do for the mouse; a
// hidden or disabled button does nothing.
void Wizard::clickButton(WizardButtonKind kind)
{
    WizardButton* b = button(kind);
    if (usable(b, this))
        b->click();
}

int Wizard::buttonBarHeight() const
{
    return m_buttonBar->height();
}

void Wizard::setButtonBarHeight(int height)
{
    m_buttonBar->setFixedHeight(qMax(0, height));
}

// Reads the divider's own flag, so the answer is right even before the window is shown.
bool Wizard::showDivider() const
{
    return !m_divider->isHidden();
}

void Wizard::setShowDivider(bool show)
{
    m_divider->setVisible(show);
}

void Wizard::pressButton(WizardButtonKind kind)
{
    WizardPage* page = m_active;
    QPointer<Wizard> self(this);
    if (page) {
        bool stop = false;
        // The page change below starts from whatever page is active after this handler. A handler
        // that changes page itself must set its stop flag, or Next goes one page further.
        if (const auto event = page->buttonEvent(kind))
            event(stop);
        if (stop || !self)
            return;
    }
    switch (kind) {
    case WizardButtonKind::Start: selectFirstPage(); break;
    case WizardButtonKind::Last: selectLastPage(); break;
    case WizardButtonKind::Back: selectPriorPage(); break;
    case WizardButtonKind::Next: selectNextPage(); break;
    case WizardButtonKind::Finish:
    case WizardButtonKind::Cancel: {
        // Read before the handler runs, because the button may be gone with the wizard afterwards.
        const int result = button(kind)->modalResult();
        const auto event = kind == WizardButtonKind::Finish ? onFinishButtonClick : onCancelButtonClick;
        if (event)
            event();
        // Only a click that went through closes the dialog: an error above keeps it open.
        if (self)
            applyModalResult(result);
        break;
    }
    case WizardButtonKind::Help:
        if (const auto event = onHelpButtonClick)
            event();
        break;
    }
}

// A result of 0 closes nothing. When onModalResult is set it replaces the closing altogether;
// otherwise only a modal QDialog is ended, and any other window stays open.
void Wizard::applyModalResult(int result)
{
    if (result == 0)
        return;
    if (onModalResult) {
        onModalResult(result);
        return;
    }
    if (auto* dialog = qobject_cast<QDialog*>(window()); dialog && dialog->isModal())
        dialog->done(result);
}

// Returns true when a button took the key. Presses with Shift, Ctrl or Alt are declined, while the
// keypad flag is ignored so that the keypad's Enter works too.
bool Wizard::handleDialogKey(QKeyEvent* event)
{
    if (event->type() != QEvent::KeyPress || (event->modifiers() & ~Qt::KeypadModifier))
        return false;
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // A focused button takes Enter ahead of the default button, but only if it lies inside the
        // wizard; others in the same window are left alone.
        if (auto* focused = qobject_cast<QPushButton*>(window()->focusWidget());
            focused && isAncestorOf(focused) && usable(focused, this)) {
            focused->click();
            return true;
        }
        for (WizardButton* b : m_buttons)
            if (b->isDefaultButton() && usable(b, this)) {
                b->click();
                return true;
            }
    } else if (key == Qt::Key_Escape) {
        for (WizardButton* b : m_buttons)
            if (b->isCancelButton() && usable(b, this)) {
                b->click();
                return true;
            }
    }
    return false;
}

// Qt passes a key the focused child ignores up to its parents, which is how Enter and Esc typed in
// a page arrive here.
void Wizard::keyPressEvent(QKeyEvent* event)
{
    if (handleDialogKey(event))
        return;
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
        && !(event->modifiers() & ~Qt::KeypadModifier)) {
        // With no button for the key nothing happens: a dialog around the wizard must not close
        // on Esc of its own accord once no button answers it.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Wizard::runGuarded(const std::function<void()>& action)
{
    try {
        action();
    } catch (...) {
        eventError(std::current_exception());
    }
}

// Rethrows the stored exception to find its type. EAbort ends the action without a message and is
// caught first so that no wider clause takes it; EInformation gets an information box and the rest
// an error box. An empty text shows nothing.
void Wizard::eventError(std::exception_ptr error)
{
    QString text;
    bool information = false;
    try {
        std::rethrow_exception(error);
    } catch (const EAbort&) {
        return;
    } catch (const Exception& e) {
        text = e.message();
        information = dynamic_cast<const EInformation*>(&e) != nullptr;
    } catch (const std::exception& e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = QStringLiteral("Unknown error");
    }
    if (text.isEmpty())
        return;
    if (information)
        QMessageBox::information(window(), ProgramTitle(), text);
    else
        QMessageBox::critical(window(), ProgramTitle(), text);
}

void Wizard::pageStateChanged(WizardPage*)
{
    // Another page going or coming decides whether Back has a page to go to.
    refreshButtons();
    refreshRouteMap();
}

// Works out every button afresh from the active page, so it must run after each change to the
// pages or to the active page.
void Wizard::refreshButtons()
{
    const WizardButtons visible = m_active ? m_active->visibleButtons() : WizardButtons{};
    WizardButtons enabled = m_active ? m_active->enabledButtons() : WizardButtons{};
    // There is nothing to go back to before the first page.
    if (m_active && !findNextPage(m_active, -1))
        enabled = enabled.with(WizardButtonKind::Back, false);
    // With more than one page, the buttons that come and go keep their places, so that Next and
    // Finish never take each other's place from one page to the next.
    const bool paginas = pageCount() > 1;
    for (WizardButton* b : m_buttons) {
        const WizardButtonKind k = b->kind();
        if (k == WizardButtonKind::Back || k == WizardButtonKind::Next || k == WizardButtonKind::Finish) {
            QSizePolicy politica = b->sizePolicy();
            // With a single page no place is kept, and a hidden button leaves no gap in the bar.
            politica.setRetainSizeWhenHidden(paginas);
            b->setSizePolicy(politica);
        }
        b->setVisible(visible.contains(k));
        // Finish needs both the page's consent and that of offersFinish, when set; the callback is
        // not asked if the page already disables the button. A changed answer shows only at the
        // next refresh.
        b->setEnabled(enabled.contains(k)
                      && (k != WizardButtonKind::Finish || !offersFinish || offersFinish(m_active)));
    }
}

void Wizard::refreshRouteMap()
{
    if (m_routeMap)
        m_routeMap->update();
}

// The wizard holds one map at a time. The former one is detached before it is deleted, so neither
// side still points at the other while it is destroyed.
void Wizard::attachRouteMap(WizardRouteMap* map)
{
    if (m_routeMap == map)
        return;
    if (m_routeMap) {
        WizardRouteMap* old = m_routeMap;
        detachRouteMap(old);
        delete old;
    }
    m_routeMap = map;
    m_root->insertWidget(0, map);
}

// Ignores a map that is not the attached one. The map is neither deleted nor given another parent;
// only the layout entry and the two pointers go.
void Wizard::detachRouteMap(WizardRouteMap* map)
{
    if (m_routeMap != map)
        return;
    m_root->removeWidget(map);
    m_routeMap = nullptr;
    map->m_wizard = nullptr;
}
