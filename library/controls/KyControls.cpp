/*
 * Keeps a caption label and linked controls in place around a widget, colours its background by
 * its state, and carries errors out of event handlers to the user. PlaceControl does the geometry
 * for labels and linked controls alike. A filter on the widget passes its events to
 * TKyLabelled::controlEvent, which chooses what to update; label and colour updates do nothing
 * until initLabelled has set m_ready. Errors take a separate path: HandleControlException queues
 * the current exception, dispatch sorts it by type, and deliver gives it to ApplicationOnException
 * or to a message box.
 */
#include "KyControls.h"

#include "KyMessages.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <QVariant>
#include <QWidget>

#include <exception>

// The palette is read at each call, but a TKyLabelled copies this colour and clWindow in its
// constructor and keeps those copies until its setters change them.
QColor clBtnFace()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Button);
}

QColor clWindow()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Base);
}

QColor clGrayText()
{
    return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
}

// -------------------------------------------------------------------------------------------------
// Placement

void PlaceControl(QWidget* master, QWidget* placed, TKyPosition position, bool stretch, int space)
{
    if (!master || !placed)
        return;
    // Measuring comes before stretching, since adjustSize would otherwise undo the stretched size.
    if (placed->property("AutoSize").toBool())
        placed->adjustSize();

    // The master's rectangle in the placed control's parent (normally both have the same one).
    QRect m = master->geometry();
    QWidget* mp = master->parentWidget();
    QWidget* pp = placed->parentWidget();
    // With different parents the two coordinate systems differ, so the corner goes through global
    // coordinates; the size needs no conversion.
    if (mp != pp && mp && pp)
        m.moveTopLeft(pp->mapFromGlobal(mp->mapToGlobal(m.topLeft())));

    // Relies on the order of TKyPosition: the positions left and right of the master must come
    // before poTopLeft, those above and below from it onwards.
    const bool sideways = position >= poTopLeft;
    if (stretch) {
        if (sideways)
            placed->resize(m.width(), placed->height());
        else
            placed->resize(placed->width(), m.height());
    }
    // Read only now, because measuring and stretching may both have changed the size that the
    // offsets below depend on.
    const int w = placed->width();
    const int h = placed->height();

    // For a master at left 100, width 80, and a placed control 30 wide with space 5: to the left
    // gives 100 - 5 - 30 = 65, to the right 185, centred 125, right-aligned 150.
    int left = 0;
    switch (position) {
    case poLeftTop:
    case poLeftCenter:
    case poLeftBottom: left = m.left() - space - w; break;
    case poRightTop:
    case poRightCenter:
    case poRightBottom: left = m.left() + m.width() + space; break;
    case poTopLeft:
    case poBottomLeft: left = m.left(); break;
    case poTopCenter:
    case poBottomCenter: left = m.left() + (m.width() - w) / 2; break;
    case poTopRight:
    case poBottomRight: left = m.left() + m.width() - w; break;
    }
    // For a master at top 40, height 20, and a placed control 14 high with space 3: centred gives
    // 43, above 40 - 3 - 14 = 23, below 63.
    int top = 0;
    switch (position) {
    case poLeftTop:
    case poRightTop: top = m.top(); break;
    case poLeftCenter:
    case poRightCenter: top = m.top() + (m.height() - h) / 2; break;
    case poLeftBottom:
    case poRightBottom: top = m.top() + m.height() - h; break;
    case poTopLeft:
    case poTopCenter:
    case poTopRight: top = m.top() - space - h; break;
    case poBottomLeft:
    case poBottomCenter:
    case poBottomRight: top = m.top() + m.height() + space; break;
    }
    placed->move(left, top);
}

// -------------------------------------------------------------------------------------------------
// Linked controls

void TKyLinkControl::setControl(QWidget* control)
{
    m_control = control;
    Adjust();
}

void TKyLinkControl::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    Adjust();
}

void TKyLinkControl::setPosition(TKyPosition position)
{
    m_position = position;
    Adjust();
}

void TKyLinkControl::setSpace(int space)
{
    m_space = space;
    Adjust();
}

void TKyLinkControl::Adjust()
{
    // The item's m_autoSize is passed as the stretch flag, so it fits the control to the master's
    // size; measuring by contents depends on the control's own "AutoSize" property.
    PlaceControl(m_collection ? m_collection->Master() : nullptr, m_control, m_position, m_autoSize, m_space);
}

TKyLinkControl& TKyLinkControls::Add()
{
    // Each item has its own allocation, so the returned reference stays valid while the list
    // grows, until that item is deleted or the list is cleared or assigned.
    m_items.push_back(std::make_unique<TKyLinkControl>(this));
    return *m_items.back();
}

TKyLinkControl& TKyLinkControls::Add(QWidget* control)
{
    TKyLinkControl& item = Add();
    item.setControl(control);
    return item;
}

void TKyLinkControls::Delete(int index)
{
    // The index must lie from 0 to Count() - 1. Only the link is freed; the control itself stays
    // where it is.
    m_items.erase(m_items.begin() + index);
}

void TKyLinkControls::Clear()
{
    m_items.clear();
}

void TKyLinkControls::AdjustControls()
{
    for (const auto& item : m_items)
        item->Adjust();
}

void TKyLinkControls::Assign(const TKyLinkControls& other)
{
    if (&other == this)
        return;
    // The new list is built aside, so an exception while copying leaves the old items in place.
    // Items are created with this collection as owner, so they follow this master, and fields are
    // copied directly because the setters would re-place the control at every step.
    std::vector<std::unique_ptr<TKyLinkControl>> items;
    for (const auto& source : other.m_items) {
        auto item = std::make_unique<TKyLinkControl>(this);
        item->m_control = source->m_control;
        item->m_autoSize = source->m_autoSize;
        item->m_position = source->m_position;
        item->m_space = source->m_space;
        items.push_back(std::move(item));
    }
    m_items = std::move(items);
    AdjustControls();
}

// -------------------------------------------------------------------------------------------------
// Labelled controls

// Watches the control for the changes that move the label or change the colour.
class TKyLabelledFilter : public QObject {
public:
    explicit TKyLabelledFilter(TKyLabelled* owner) : m_owner(owner) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_owner->m_self)
            m_owner->controlEvent(event);
        // The event is only observed; returning true would keep it from the control.
        return false;
    }

private:
    TKyLabelled* m_owner;
};

namespace {

// The caption label: tells its control when its font changed, once it has measured the new font.
class TKyCaptionLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> onFontChange;

protected:
    void changeEvent(QEvent* event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange && onFontChange)
            onFontChange();
    }
};

} // namespace

// The widget base must be listed before TKyLabelled, as in TKyDateTimePicker, because self is
// already used here. m_color is initialised from m_enabledColor and so must stay declared after
// it.
TKyLabelled::TKyLabelled(QWidget* self, TKyPosition labelPos, bool hasLinkControls)
    : m_self(self), m_linkControls(std::make_unique<TKyLinkControls>(self)), m_hasLinkControls(hasLinkControls),
      m_labelPos(labelPos), m_disabledColor(clBtnFace()), m_enabledColor(clWindow()), m_color(m_enabledColor)
{
    auto* label = new TKyCaptionLabel(self->parentWidget());
    label->onFontChange = [this] { AdjustLabel(); };
    m_label = label;
    m_label->setTextFormat(Qt::PlainText);
    // PlaceControl reads this property, and so re-measures the label each time it is placed; the
    // zero width below lasts only until then.
    m_label->setProperty("AutoSize", true);
    m_label->resize(0, m_label->sizeHint().height());
    m_filter = std::make_unique<TKyLabelledFilter>(this);
    self->installEventFilter(m_filter.get());
}

// Runs while the widget base is still alive, as bases are destroyed in reverse order. The label
// may already be gone with its parent, which the QPointer shows as null.
TKyLabelled::~TKyLabelled()
{
    m_ready = false;
    m_self->removeEventFilter(m_filter.get());
    if (m_label) {
        static_cast<TKyCaptionLabel*>(m_label.data())->onFontChange = nullptr;
        delete m_label;
    }
}

void TKyLabelled::initLabelled(QWidget* editor)
{
    m_editor = editor;
    if (m_label)
        m_label->setBuddy(editor ? editor : m_self);
    // Must precede the three calls below, which return at once while it is false.
    m_ready = true;
    UpdateColor();
    UpdateLabelVisibility();
    AdjustLabel();
}

QString TKyLabelled::LabelCaption() const
{
    return m_label ? m_label->text() : QString();
}

void TKyLabelled::setLabelCaption(const QString& caption)
{
    if (!m_label || m_label->text() == caption)
        return;
    m_label->setText(caption);
    AdjustLabel();
}

QFont TKyLabelled::LabelFont() const
{
    return m_label ? m_label->font() : QFont();
}

void TKyLabelled::setLabelFont(const QFont& font)
{
    if (!m_label)
        return;
    m_label->setFont(font);
    AdjustLabel();
}

void TKyLabelled::setLabelVisible(bool visible)
{
    if (m_labelVisible == visible)
        return;
    m_labelVisible = visible;
    UpdateLabelVisibility();
}

void TKyLabelled::setLabelPos(TKyPosition position)
{
    if (m_labelPos == position)
        return;
    m_labelPos = position;
    AdjustLabel();
}

void TKyLabelled::setLabelSpace(int space)
{
    // Clamped before the comparison, so 300 becomes 255 and counts as no change if the gap is
    // already 255.
    space = std::clamp(space, 0, 255);
    if (m_labelSpace == space)
        return;
    m_labelSpace = space;
    AdjustLabel();
}

int TKyLabelled::LabelWidth() const
{
    if (!m_label || m_labelAutoSize)
        return 0;
    return m_label->width();
}

void TKyLabelled::setLabelWidth(int width)
{
    if (!m_label)
        return;
    // Zero or less returns to automatic width; 120 fixes the label at 120 pixels and clears the
    // property, so that PlaceControl stops re-measuring it.
    m_labelAutoSize = width <= 0;
    m_label->setProperty("AutoSize", m_labelAutoSize);
    if (!m_labelAutoSize)
        m_label->resize(width, m_label->height());
    AdjustLabel();
}

void TKyLabelled::setDisabledColor(const QColor& color)
{
    if (m_disabledColor == color)
        return;
    m_disabledColor = color;
    UpdateColor();
}

void TKyLabelled::setEnabledColor(const QColor& color)
{
    if (m_enabledColor == color)
        return;
    m_enabledColor = color;
    UpdateColor();
}

void TKyLabelled::AdjustLabel()
{
    if (!m_ready)
        return;
    PlaceControl(m_self, m_label, m_labelPos, false, m_labelSpace);
}

void TKyLabelled::AdjustControls()
{
    if (m_ready && m_hasLinkControls)
        m_linkControls->AdjustControls();
}

bool TKyLabelled::ownVisible() const
{
    // A child not yet shown is still visible for its own part: it appears with its parent.
    return !m_self->isHidden() || !m_self->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

void TKyLabelled::UpdateLabelVisibility()
{
    if (!m_ready || !m_label)
        return;
    // A label switched off is detached from the parent, and then only this object owns it. Qt
    // hides a widget when its parent changes, so setVisible has to follow setParent.
    QWidget* parent = m_labelVisible ? m_self->parentWidget() : nullptr;
    if (m_label->parentWidget() != parent)
        m_label->setParent(parent);
    // A label without a parent would be a window of its own.
    m_label->setVisible(parent && m_labelVisible && ownVisible());
    AdjustLabel();
}

bool TKyLabelled::colorDisabled() const
{
    return !m_self->isEnabled();
}

void TKyLabelled::applyColor(const QColor& color)
{
    QWidget* target = m_editor ? m_editor.data() : m_self;
    // Works on a copy of the palette and replaces only the Base role, in all colour groups, so the
    // colour also shows while the editor is disabled.
    QPalette p = target->palette();
    p.setColor(QPalette::Base, color);
    target->setPalette(p);
}

void TKyLabelled::UpdateColor()
{
    if (!m_ready)
        return;
    m_color = colorDisabled() ? m_disabledColor : m_enabledColor;
    applyColor(m_color);
}

// ShowToParent and HideToParent report the control's own visibility even while its parent is
// hidden, so the label is already right when the parent appears. If a linked control is itself a
// TKyLabelled, its own filter sees the move made here and its label follows.
void TKyLabelled::controlEvent(QEvent* event)
{
    if (!m_ready)
        return;
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        AdjustLabel();
        AdjustControls();
        break;
    case QEvent::ParentChange:
    case QEvent::ShowToParent:
    case QEvent::HideToParent: UpdateLabelVisibility(); break;
    case QEvent::EnabledChange: UpdateColor(); break;
    default: break;
    }
}

// -------------------------------------------------------------------------------------------------
// The application's exception event

std::function<void(const Exception&)> ApplicationOnException;

namespace {

// A set handler receives everything, empty messages included; the other branches apply only
// without one. The exception must arrive by reference, since a copy would lose the type that the
// EInformation test looks for.
void deliver(const Exception& e)
{
    try {
        if (ApplicationOnException)
            ApplicationOnException(e);
        else if (e.message().isEmpty())
            return;
        else if (dynamic_cast<const EInformation*>(&e))
            InfoMsg(e.message());
        else
            ErrorMsg(e.message());
    } catch (...) {
        // The handler of errors has nobody to report its own to.
    }
}

// Rethrows the stored exception to sort it by type. EAbort ends here silently, and a standard
// exception is wrapped in an Exception, so that deliver handles a single type.
void dispatch(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        deliver(e);
    } catch (const std::exception& e) {
        deliver(Exception(QString::fromUtf8(e.what())));
    } catch (...) {
    }
}

} // namespace

void HandleControlException()
{
    // The exception_ptr keeps the exception alive after the caller's catch block ends, which the
    // queued call needs. It is null outside a catch block, and then nothing happens.
    const std::exception_ptr error = std::current_exception();
    if (!error)
        return;
    // Without an application object there is no event queue to post to, so the error is delivered
    // at once.
    if (!qApp) {
        dispatch(error);
        return;
    }
    QMetaObject::invokeMethod(
        qApp, [error] { dispatch(error); }, Qt::QueuedConnection);
}
