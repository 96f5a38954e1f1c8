/*
 * Draws one row per visible page of a wizard and turns a left click on a row into a page change.
 * Painting and hit testing both take their rows from nodePages and nodeRect, so what the user sees
 * and what a click finds agree. Nothing about the pages is stored between paints: titles, enabled
 * state and the active page are read from the wizard each time. A click needs press and release on
 * the same row before the wizard is asked to move.
 */
#include "WizardRouteMap.h"

#include "Wizard.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kTopMargin = 8;
constexpr int kMarkerWidth = 8;

} // namespace

WizardRouteMap::WizardRouteMap(Wizard* wizard)
    : QWidget(wizard), m_wizard(wizard), m_color(0, 121, 112), m_fontColor(Qt::white), m_selectedColor(255, 194, 0),
      m_disabledColor(170, 170, 170), m_lineColor(89, 89, 89)
{
    setObjectName(QStringLiteral("routeMap"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);
    setFixedWidth(135);
    if (wizard)
        wizard->attachRouteMap(this);
}

WizardRouteMap::~WizardRouteMap()
{
    if (m_wizard)
        m_wizard->detachRouteMap(this);
}

void WizardRouteMap::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void WizardRouteMap::setFontColor(const QColor& color)
{
    m_fontColor = color;
    update();
}

void WizardRouteMap::setSelectedColor(const QColor& color)
{
    m_selectedColor = color;
    update();
}

void WizardRouteMap::setDisabledColor(const QColor& color)
{
    m_disabledColor = color;
    update();
}

void WizardRouteMap::setLineColor(const QColor& color)
{
    m_lineColor = color;
    update();
}

void WizardRouteMap::setIndent(int indent)
{
    m_indent = qMax(0, indent);
    update();
}

void WizardRouteMap::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    update();
}

// Tests the page's own flag, not QWidget visibility, since inactive pages are hidden widgets too.
// Disabled pages keep their row.
QList<WizardPage*> WizardRouteMap::nodePages() const
{
    QList<WizardPage*> result;
    if (m_wizard)
        for (WizardPage* p : m_wizard->pages())
            if (p->isPageVisible())
                result.append(p);
    return result;
}

int WizardRouteMap::nodeHeight() const
{
    return fontMetrics().height() + 10;
}

// Rows count visible pages only, so hiding a page moves later ones up. With a font height of 13 a
// row is 23 high, and the third row starts at 8 + 2 * 23 = 54. A page without a row gives a null
// rectangle, which contains no point.
QRect WizardRouteMap::nodeRect(const WizardPage* page) const
{
    const int i = int(nodePages().indexOf(const_cast<WizardPage*>(page)));
    if (i < 0)
        return {};
    return QRect(0, kTopMargin + i * nodeHeight(), width(), nodeHeight());
}

WizardPage* WizardRouteMap::pageAt(const QPoint& pos) const
{
    const QList<WizardPage*> pages = nodePages();
    for (WizardPage* p : pages)
        if (nodeRect(p).contains(pos))
            return p;
    return nullptr;
}

QColor WizardRouteMap::nodeTextColor(const WizardPage* page) const
{
    // Tested before the enabled state, because setActivePage accepts a disabled page and the
    // active row must still stand out.
    if (m_wizard && page == m_wizard->activePage())
        return m_selectedColor;
    if (!page->isPageEnabled())
        return m_disabledColor;
    return m_fontColor;
}

void WizardRouteMap::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_color);
    const QList<WizardPage*> pages = nodePages();
    for (WizardPage* page : pages) {
        const QRect r = nodeRect(page);
        const QColor color = nodeTextColor(page);
        const bool active = m_wizard && page == m_wizard->activePage();
        if (active) {
            // A small arrow at the left marks the page the user is on.
            const int cy = r.center().y();
            const QPoint arrow[3] = {{m_indent, cy - 4}, {m_indent + 5, cy}, {m_indent, cy + 4}};
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            p.drawPolygon(arrow, 3);
        }
        // Set before the title is elided, as bold text is wider and must be measured in the font
        // it is drawn with.
        QFont f = font();
        f.setBold(active);
        p.setFont(f);
        p.setPen(color);
        const QRect text = r.adjusted(m_indent + kMarkerWidth, 0, -m_indent, 0);
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   p.fontMetrics().elidedText(page->title(), Qt::ElideRight, text.width()));
        p.setPen(m_lineColor);
        p.drawLine(m_indent, r.bottom(), width() - m_indent - 1, r.bottom());
    }
    if (!m_picture.isNull()) {
        // Logical size: a 200 x 100 pixmap with device pixel ratio 2 takes 100 x 50 here.
        const QSize s = m_picture.deviceIndependentSize().toSize();
        p.drawPixmap((width() - s.width()) / 2, height() - s.height() - kTopMargin, m_picture);
    }
}

void WizardRouteMap::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton ? pageAt(event->position().toPoint()) : nullptr;
    event->accept();
}

void WizardRouteMap::mouseReleaseEvent(QMouseEvent* event)
{
    WizardPage* page = m_pressed;
    m_pressed = nullptr;
    event->accept();
    // The pressed page is only compared until it is found among the current rows, so one removed
    // or hidden since the press is dropped here.
    if (!page || event->button() != Qt::LeftButton || pageAt(event->position().toPoint()) != page)
        return;
    if (m_wizard && m_wizard->isJumpTarget(page))
        m_wizard->runGuarded([&] { m_wizard->setActivePage(page); });
}
