/*
 * Draws and drives small widgets: caption panels, a hyperlink panel, a colour list, a radio group,
 * a picture and a bevel. The base panel does all the painting and asks virtual look functions for
 * colour and font, so the link panel changes its look just by answering from a hover flag. Press
 * and release meet in the base panel, which calls the virtual Click. Palette and font changes from
 * the parent arrive in changeEvent and go to two virtual hooks. The radio group keeps its checked
 * state in the button group, where each button's id is its item's index.
 */
#include "KyExtCtrls.h"

#include "KyConnect.h"

#include <QButtonGroup>
#include <QDesktopServices>
#include <QGridLayout>
#include <QRadioButton>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QUrl>

// ---- TKyCustomPanel ----

TKyCustomPanel::TKyCustomPanel(QWidget* parent) : QFrame(parent), m_color(clBtnFace())
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
}

void TKyCustomPanel::setCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

void TKyCustomPanel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

// Stops following the parent, so that a later palette change does not overwrite the colour given
// here.
void TKyCustomPanel::setColor(const QColor& color)
{
    m_parentColor = false;
    m_color = color;
    update();
}

void TKyCustomPanel::setParentColor(bool parentColor)
{
    m_parentColor = parentColor;
    // Turning it on takes the current window colour at once; turning it off keeps the last colour.
    if (parentColor)
        ParentColorChanged(palette().color(QPalette::Window));
}

void TKyCustomPanel::ParentColorChanged(const QColor& color)
{
    // Stored directly: going through setColor would clear m_parentColor and end the following
    // after one change.
    m_color = color;
    update();
}

// Nothing to store, as lookFont reads the widget's font at each paint.
void TKyCustomPanel::ParentFontChanged(const QFont&)
{
    update();
}

void TKyCustomPanel::fire(const TNotifyEvent& event)
{
    if (!event)
        return;
    // Qt does not support exceptions passing through its event handling, so a handler's exception
    // ends here.
    try {
        event(this);
    } catch (...) {
        HandleControlException();
    }
}

void TKyCustomPanel::Click()
{
    fire(OnClick);
}

void TKyCustomPanel::enterEvent(QEnterEvent* event)
{
    QFrame::enterEvent(event);
    fire(OnMouseEnter);
}

void TKyCustomPanel::leaveEvent(QEvent* event)
{
    QFrame::leaveEvent(event);
    fire(OnMouseLeave);
}

void TKyCustomPanel::mousePressEvent(QMouseEvent* event)
{
    QFrame::mousePressEvent(event);
    // Pressing another button while the left one is held clears the flag, and the click is
    // dropped.
    m_pressed = event->button() == Qt::LeftButton;
}

void TKyCustomPanel::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    // A press on the panel released outside it is no click.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click) {
        // fire already guards OnClick; this guards whatever else an override of Click does.
        try {
            Click();
        } catch (...) {
            HandleControlException();
        }
    }
}

void TKyCustomPanel::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    // A palette or font the panel was not given itself came from its parent.
    if (event->type() == QEvent::PaletteChange && m_parentColor && !testAttribute(Qt::WA_SetPalette))
        ParentColorChanged(palette().color(QPalette::Window));
    else if (event->type() == QEvent::FontChange && m_parentFont && !testAttribute(Qt::WA_SetFont))
        ParentFontChanged(font());
}

void TKyCustomPanel::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends this painter before QFrame::paintEvent opens its own on the same
        // widget.
        QPainter p(this);
        p.fillRect(contentsRect(), lookColor());
        if (!m_caption.isEmpty()) {
            p.setFont(lookFont());
            p.setPen(lookFontColor());
            p.drawText(contentsRect().adjusted(2, 0, -2, 0), int(m_alignment | Qt::TextSingleLine), m_caption);
        }
    }
    QFrame::paintEvent(event);
}

// ---- TKyLinkPanel ----

TKyLinkPanel::TKyLinkPanel(QWidget* parent)
    : TKyCustomPanel(parent), m_normalColor(clBtnFace()), m_hotColor(clBtnFace()), m_normalFont(font()),
      m_normalFontColor(palette().color(QPalette::WindowText)), m_hotFont(font()), m_hotFontColor(Qt::blue)
{
    // With both backgrounds starting alike, the underline and the blue text are what mark the
    // hover at first.
    m_hotFont.setUnderline(true);
    setCursor(Qt::PointingHandCursor);
}

void TKyLinkPanel::setNormalColor(const QColor& color)
{
    // Comes before the comparison, so that setting even the same colour stops the parent's from
    // replacing it.
    setParentColor(false);
    if (m_normalColor == color)
        return;
    m_normalColor = color;
    update();
}

void TKyLinkPanel::setHotColor(const QColor& color)
{
    setParentColor(false);
    if (m_hotColor == color)
        return;
    m_hotColor = color;
    update();
}

void TKyLinkPanel::setNormalFont(const QFont& font)
{
    setParentFont(false);
    m_normalFont = font;
    update();
}

void TKyLinkPanel::setNormalFontColor(const QColor& color)
{
    // The colour counts as part of the font: setting it also stops the parent's font from coming
    // in.
    setParentFont(false);
    m_normalFontColor = color;
    update();
}

// ParentFontChanged leaves the hot font alone, so following the parent can stay on.
void TKyLinkPanel::setHotFont(const QFont& font)
{
    m_hotFont = font;
    update();
}

void TKyLinkPanel::setHotFontColor(const QColor& color)
{
    m_hotFontColor = color;
    update();
}

void TKyLinkPanel::ParentColorChanged(const QColor& color)
{
    TKyCustomPanel::ParentColorChanged(color);
    // Both colours take the parent's, so the background does not change under the mouse.
    m_normalColor = color;
    m_hotColor = color;
    update();
}

void TKyLinkPanel::ParentFontChanged(const QFont& font)
{
    m_normalFont = font;
    update();
}

void TKyLinkPanel::enterEvent(QEnterEvent* event)
{
    // Set before the base call, which runs OnMouseEnter, so the handler already sees Active() as
    // true.
    m_active = true;
    update();
    TKyCustomPanel::enterEvent(event);
}

void TKyLinkPanel::leaveEvent(QEvent* event)
{
    m_active = false;
    update();
    TKyCustomPanel::leaveEvent(event);
}

void TKyLinkPanel::Click()
{
    // OnClick runs first and may still set or clear the address tested below.
    TKyCustomPanel::Click();
    if (!m_url.isEmpty())
        QDesktopServices::openUrl(QUrl::fromUserInput(m_url));
}

// ---- TKyColorBox ----

namespace {

// The table's order is the list's order, and the box starts on the first row.
struct NamedColor {
    const char* name;
    int r, g, b;
};

// The standard colours, then the extended ones.
const NamedColor BoxColors[] = {
    {"Black", 0, 0, 0},
    {"Maroon", 128, 0, 0},
    {"Green", 0, 128, 0},
    {"Olive", 128, 128, 0},
    {"Navy", 0, 0, 128},
    {"Purple", 128, 0, 128},
    {"Teal", 0, 128, 128},
    {"Gray", 128, 128, 128},
    {"Silver", 192, 192, 192},
    {"Red", 255, 0, 0},
    {"Lime", 0, 255, 0},
    {"Yellow", 255, 255, 0},
    {"Blue", 0, 0, 255},
    {"Fuchsia", 255, 0, 255},
    {"Aqua", 0, 255, 255},
    {"White", 255, 255, 255},
    {"Money Green", 192, 220, 192},
    {"Sky Blue", 166, 202, 240},
    {"Cream", 255, 251, 240},
    {"Medium Gray", 160, 160, 164},
};

} // namespace

TKyColorBox::TKyColorBox(QWidget* parent) : QComboBox(parent), TKyLabelled(this, poLeftCenter, false)
{
    for (const NamedColor& c : BoxColors)
        addColor(QColor(c.r, c.g, c.b), QString::fromLatin1(c.name));
    setCurrentIndex(0);
    initLabelled(this);
}

// The colour itself is kept as the item's data, which Selected and setSelected read; the name is
// for display.
void TKyColorBox::addColor(const QColor& color, const QString& name)
{
    QPixmap swatch(iconSize());
    swatch.fill(color);
    {
        QPainter p(&swatch);
        p.setPen(Qt::black);
        // A one-pixel outline reaches one pixel past the rectangle's width and height, hence the
        // -1.
        p.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    }
    addItem(QIcon(swatch), name, color);
}

QColor TKyColorBox::Selected() const
{
    // Without a current item the result is an invalid QColor.
    return currentIndex() < 0 ? QColor() : currentData().value<QColor>();
}

void TKyColorBox::setSelected(const QColor& color)
{
    for (int i = 0; i < count(); ++i) {
        // Equality includes alpha, so the same red, green and blue with another alpha gets its own
        // item.
        if (itemData(i).value<QColor>() == color) {
            setCurrentIndex(i);
            return;
        }
    }
    // Named by its hex code: 1, 2, 255 becomes "#0102FF".
    addColor(color, color.name().toUpper());
    setCurrentIndex(count() - 1);
}

void TKyColorBox::applyColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Button, color);
    setPalette(p);
}

// ---- TKyRadioGroup ----

TKyRadioGroup::TKyRadioGroup(QWidget* parent)
    : QGroupBox(parent), m_group(new QButtonGroup(this)), m_layout(new QGridLayout(this))
{
    m_group->setExclusive(true);
    // idClicked comes from clicks and not from setChecked, so setItemIndex does not run OnClick;
    // clicking the item already checked does.
    KyConnect(m_group, &QButtonGroup::idClicked, this, [this](int) {
        if (OnClick)
            OnClick(this);
    });
}

int TKyRadioGroup::ItemIndex() const
{
    // The buttons themselves say which is checked: code may check one without a click.
    return m_group->checkedId();
}

void TKyRadioGroup::setItems(const QStringList& items)
{
    // Read before rebuild deletes the buttons. The same position is checked again, whatever its
    // new text; if the new list is too short, none is.
    const int index = ItemIndex();
    m_items = items;
    rebuild(index);
}

void TKyRadioGroup::setItemIndex(int index)
{
    if (QAbstractButton* b = m_group->button(index)) {
        b->setChecked(true);
    } else if (QAbstractButton* checked = m_group->checkedButton()) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for a
        // moment.
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
    }
}

QRadioButton* TKyRadioGroup::Button(int index) const
{
    // The cast holds because rebuild puts only radio buttons in the group.
    return static_cast<QRadioButton*>(m_group->button(index));
}

void TKyRadioGroup::setColumns(int columns)
{
    const int index = ItemIndex();
    // At least 1, since rebuild divides by it.
    m_columns = std::max(columns, 1);
    rebuild(index);
}

void TKyRadioGroup::rebuild(int index)
{
    for (QAbstractButton* b : m_group->buttons()) {
        m_group->removeButton(b);
        delete b;
    }
    // Rounded up, and filled downwards: 7 items in 3 columns give 3 per column, so item 6 lands in
    // row 0 of column 2. Some columns may stay unused: 5 items in 4 columns give 2 per column and
    // fill three.
    const int perColumn = (int(m_items.size()) + m_columns - 1) / m_columns;
    for (int i = 0; i < int(m_items.size()); ++i) {
        auto* b = new QRadioButton(m_items[i], this);
        m_group->addButton(b, i);
        m_layout->addWidget(b, perColumn > 0 ? i % perColumn : 0, perColumn > 0 ? i / perColumn : 0);
    }
    setItemIndex(index);
}

// ---- TKyImage ----

TKyImage::TKyImage(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TKyImage::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    setPixmap(picture);
    // A null picture leaves the widget's size as it was.
    if (m_autoSize && !picture.isNull())
        resize(picture.size());
}

void TKyImage::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    if (autoSize && !m_picture.isNull())
        resize(m_picture.size());
}

// ---- TKyBevel ----

void TKyBevel::setShape(TBevelShape shape)
{
    m_shape = shape;
    update();
}

void TKyBevel::setStyle(TBevelStyle style)
{
    m_style = style;
    update();
}

void TKyBevel::paintEvent(QPaintEvent*)
{
    if (m_shape == bsSpacer)
        return;
    QPainter p(this);
    const QColor dark = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    // The first colour is for the top and left edges: dark there looks sunken, light looks raised.
    const QColor first = m_style == bsLowered ? dark : light;
    const QColor second = m_style == bsLowered ? light : dark;
    const QRect r = rect();
    auto hline = [&](int y) {
        p.setPen(first);
        p.drawLine(r.left(), y, r.right(), y);
        p.setPen(second);
        p.drawLine(r.left(), y + 1, r.right(), y + 1);
    };
    auto vline = [&](int x) {
        p.setPen(first);
        p.drawLine(x, r.top(), x, r.bottom());
        p.setPen(second);
        p.drawLine(x + 1, r.top(), x + 1, r.bottom());
    };
    switch (m_shape) {
    case bsBox:
        p.setPen(first);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(second);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        break;
    case bsFrame:
        p.setPen(first);
        // Two outlines one pixel apart: in a 10 by 10 widget the first spans 0 to 8 and the second
        // 1 to 9.
        p.drawRect(r.adjusted(0, 0, -2, -2));
        p.setPen(second);
        p.drawRect(r.adjusted(1, 1, -1, -1));
        break;
    case bsTopLine: hline(r.top()); break;
    // hline also draws y + 1, so it starts one pixel above the bottom edge.
    case bsBottomLine: hline(r.bottom() - 1); break;
    case bsLeftLine: vline(r.left()); break;
    case bsRightLine: vline(r.right() - 1); break;
    case bsSpacer: break;
    }
}
