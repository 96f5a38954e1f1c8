#pragma once

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class Wizard;
class WizardPage;

// The route map: a panel at the left of the wizard listing its visible pages (by title) top down.
// The active page is drawn in the selected-node colour, disabled pages in the disabled colour;
// clicking a page that may be jumped to (Wizard::isJumpTarget) makes it the active page, through
// the wizard's usual page change. Object name "routeMap"; 135 pixels wide unless set.
class WizardRouteMap : public QWidget {
    Q_OBJECT
public:
    // Attaches itself to the wizard's left side (a route map attached before is freed).
    explicit WizardRouteMap(Wizard* wizard);
    ~WizardRouteMap() override;

    Wizard* wizard() const { return m_wizard; }

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    // The text colour of enabled pages (the font is the widget's own: Tahoma, 11 pixels).
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor& color);
    QColor selectedColor() const { return m_selectedColor; }
    void setSelectedColor(const QColor& color);
    QColor disabledColor() const { return m_disabledColor; }
    void setDisabledColor(const QColor& color);
    QColor lineColor() const { return m_lineColor; }
    void setLineColor(const QColor& color);
    // Space at the left of each node's text.
    int indent() const { return m_indent; }
    void setIndent(int indent);
    // Drawn centred at the bottom, with its transparency.
    QPixmap picture() const { return m_picture; }
    void setPicture(const QPixmap& picture);

    // The pages shown, in order, and where each node lies (empty when the page is not shown).
    QList<WizardPage*> nodePages() const;
    QRect nodeRect(const WizardPage* page) const;
    WizardPage* pageAt(const QPoint& pos) const;
    // The colour a node's text is drawn in.
    QColor nodeTextColor(const WizardPage* page) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class Wizard;
    int nodeHeight() const;

    QPointer<Wizard> m_wizard;
    QPointer<WizardPage> m_pressed;
    QColor m_color;
    QColor m_fontColor;
    QColor m_selectedColor;
    QColor m_disabledColor;
    QColor m_lineColor;
    int m_indent = 4;
    QPixmap m_picture;
};
