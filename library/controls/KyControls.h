#pragma once

// What every labelled control of the library shares: the caption label it owns and places beside
// itself, the controls linked to it and placed the same way, the background that shows whether it
// can be edited, and the route by which an error raised inside one of its events reaches the
// user.

#include "Exception.h"
#include "KyTypes.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QEvent;
class QObject;
class QWidget;

// A handler of the form that gets the control whose event fired.
using TNotifyEvent = std::function<void(QObject* Sender)>;

// The system's colours: button face (the background of what cannot be edited), window (of what
// can) and grey text (of disabled text).
QColor clBtnFace();
QColor clWindow();
QColor clGrayText();

// Places `placed` beside `master` at `position`, `space` pixels away; with `stretch` it takes the
// master's width (above or below) or height (left or right). A placed control whose "AutoSize"
// property is true re-measures itself to its contents first. Either missing: nothing happens.
void PlaceControl(QWidget* master, QWidget* placed, TKyPosition position, bool stretch, int space);

class TKyLinkControls;

// One control kept beside a master control. A destroyed control drops out (Control() becomes
// null); the item stays. Changing any property re-places the control at once.
class TKyLinkControl {
public:
    explicit TKyLinkControl(TKyLinkControls* collection) : m_collection(collection) {}
    TKyLinkControl(const TKyLinkControl&) = delete;
    TKyLinkControl& operator=(const TKyLinkControl&) = delete;

    QWidget* Control() const { return m_control; }
    void setControl(QWidget* control);
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);
    TKyPosition Position() const { return m_position; }
    void setPosition(TKyPosition position);
    int Space() const { return m_space; }
    void setSpace(int space);

    // Places the control beside the master.
    void Adjust();

private:
    friend class TKyLinkControls;
    TKyLinkControls* m_collection;
    QPointer<QWidget> m_control;
    bool m_autoSize = false;
    TKyPosition m_position = poRightCenter;
    int m_space = 5;
};

// The linked controls of one master control, placed in index order.
class TKyLinkControls {
public:
    explicit TKyLinkControls(QWidget* master) : m_master(master) {}
    TKyLinkControls(const TKyLinkControls&) = delete;

    QWidget* Master() const { return m_master; }
    int Count() const { return int(m_items.size()); }
    TKyLinkControl& Items(int index) const { return *m_items.at(std::size_t(index)); }
    TKyLinkControl& Add();
    // Add() with the control set.
    TKyLinkControl& Add(QWidget* control);
    void Delete(int index);
    void Clear();
    void AdjustControls();
    // Takes a copy of the other collection's items and re-places them all.
    void Assign(const TKyLinkControls& other);
    TKyLinkControls& operator=(const TKyLinkControls& other)
    {
        Assign(other);
        return *this;
    }

private:
    QWidget* m_master;
    std::vector<std::unique_ptr<TKyLinkControl>> m_items;
};

class TKyLabelledFilter;

// The caption label, linked controls and colours of a library control, mixed into its widget
// class. The label is a sibling of the control (same parent), owned by it: freed with it, focusing
// it through an accelerator of the caption, sizing itself to its caption unless given a width,
// and re-placed whenever the control moves or resizes, changes parent or visibility, or the
// label's font or caption changes.
class TKyLabelled {
public:
    TKyLabelled(const TKyLabelled&) = delete;
    TKyLabelled& operator=(const TKyLabelled&) = delete;
    virtual ~TKyLabelled();

    QLabel* Label() const { return m_label; }
    QString LabelCaption() const;
    void setLabelCaption(const QString& caption);
    QFont LabelFont() const;
    void setLabelFont(const QFont& font);
    bool LabelVisible() const { return m_labelVisible; }
    void setLabelVisible(bool visible);
    TKyPosition LabelPos() const { return m_labelPos; }
    void setLabelPos(TKyPosition position);
    // Gap between label and control, 0 to 255 pixels.
    int LabelSpace() const { return m_labelSpace; }
    void setLabelSpace(int space);
    // 0: the label sizes itself to its caption; above 0: the label's fixed width.
    int LabelWidth() const;
    void setLabelWidth(int width);

    // Background while disabled (or read-only, where the control has that state) and otherwise.
    QColor DisabledColor() const { return m_disabledColor; }
    void setDisabledColor(const QColor& color);
    QColor EnabledColor() const { return m_enabledColor; }
    void setEnabledColor(const QColor& color);
    // The background in force.
    QColor Color() const { return m_color; }

    void AdjustLabel();
    void UpdateLabelVisibility();
    void UpdateColor();

protected:
    // `self` is the control's widget; `hasLinkControls` whether it keeps linked controls.
    TKyLabelled(QWidget* self, TKyPosition labelPos, bool hasLinkControls);
    // The end of the control's construction: `editor` is the widget the label focuses and whose
    // background shows the colour. Runs UpdateColor, UpdateLabelVisibility, AdjustLabel.
    void initLabelled(QWidget* editor);

    // Controls with linked controls make these public.
    TKyLinkControls& LinkControls() { return *m_linkControls; }
    const TKyLinkControls& LinkControls() const { return *m_linkControls; }
    void setLinkControls(const TKyLinkControls& controls) { m_linkControls->Assign(controls); }
    void AdjustControls();

    // Whether the control shows DisabledColor: by default when it is disabled.
    virtual bool colorDisabled() const;
    // Paints the colour into the editor's background.
    virtual void applyColor(const QColor& color);

    QWidget* labelledSelf() const { return m_self; }
    QWidget* labelledEditor() const { return m_editor; }

private:
    friend class TKyLabelledFilter;
    void controlEvent(QEvent* event);
    bool ownVisible() const;

    QWidget* m_self;
    QPointer<QWidget> m_editor;
    QPointer<QLabel> m_label;
    std::unique_ptr<TKyLinkControls> m_linkControls;
    std::unique_ptr<TKyLabelledFilter> m_filter;
    bool m_hasLinkControls;
    bool m_ready = false;
    bool m_labelVisible = true;
    TKyPosition m_labelPos;
    int m_labelSpace = 3;
    bool m_labelAutoSize = true;
    QColor m_disabledColor;
    QColor m_enabledColor;
    QColor m_color;
};

// The application's exception event: every error that a control's event lets escape (a failed
// validation on leaving an edit, a button handler of the form) ends here, since it cannot travel
// through Qt's event loop. Without a handler the message is shown in an error box; an empty
// message shows nothing. The silent abort never reaches it.
extern std::function<void(const Exception&)> ApplicationOnException;
// Inside a catch block: hands the error being handled to the application's exception event once
// the event now being processed has returned.
void HandleControlException();
