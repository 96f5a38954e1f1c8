#pragma once

// Panels that report the mouse entering and leaving, the panel that looks and acts like a
// hyperlink, and the labelled colour box.

#include "KyControls.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QSplitter>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

// A panel with a caption; OnMouseEnter and OnMouseLeave run after the platform's handling of the
// mouse entering or leaving it (sender: the panel).
class TKyCustomPanel : public QFrame {
    Q_OBJECT
public:
    explicit TKyCustomPanel(QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    Qt::Alignment Alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    QColor Color() const { return m_color; }
    void setColor(const QColor& color);
    // The parent's background colour and font reach the panel while these are on.
    bool ParentColor() const { return m_parentColor; }
    void setParentColor(bool parentColor);
    bool ParentFont() const { return m_parentFont; }
    void setParentFont(bool parentFont) { m_parentFont = parentFont; }

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TNotifyEvent OnClick;

protected:
    // The click: runs OnClick.
    virtual void Click();
    // The parent's colour or font reached the panel (with ParentColor or ParentFont on).
    virtual void ParentColorChanged(const QColor& color);
    virtual void ParentFontChanged(const QFont& font);
    // What the panel paints with.
    virtual QColor lookColor() const { return m_color; }
    virtual QFont lookFont() const { return font(); }
    virtual QColor lookFontColor() const { return palette().color(QPalette::WindowText); }

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

    void fire(const TNotifyEvent& event);

private:
    QString m_caption;
    Qt::Alignment m_alignment = Qt::AlignCenter;
    QColor m_color;
    bool m_parentColor = false;
    bool m_parentFont = true;
    bool m_pressed = false;
};

class TKyPanel : public TKyCustomPanel {
    Q_OBJECT
public:
    using TKyCustomPanel::TKyCustomPanel;
};

// A panel that shows HotFont and HotColor while the mouse is over it and NormalFont and
// NormalColor otherwise; a click runs OnClick and then opens URL through the desktop's default
// handler. The fonts carry their colours beside them (NormalFontColor, HotFontColor).
class TKyLinkPanel : public TKyCustomPanel {
    Q_OBJECT
public:
    explicit TKyLinkPanel(QWidget* parent = nullptr);

    QColor NormalColor() const { return m_normalColor; }
    void setNormalColor(const QColor& color);
    QColor HotColor() const { return m_hotColor; }
    void setHotColor(const QColor& color);
    QFont NormalFont() const { return m_normalFont; }
    void setNormalFont(const QFont& font);
    QColor NormalFontColor() const { return m_normalFontColor; }
    void setNormalFontColor(const QColor& color);
    QFont HotFont() const { return m_hotFont; }
    void setHotFont(const QFont& font);
    QColor HotFontColor() const { return m_hotFontColor; }
    void setHotFontColor(const QColor& color);
    QString URL() const { return m_url; }
    void setURL(const QString& url) { m_url = url; }
    // The mouse is over the panel.
    bool Active() const { return m_active; }

protected:
    void Click() override;
    void ParentColorChanged(const QColor& color) override;
    void ParentFontChanged(const QFont& font) override;
    QColor lookColor() const override { return m_active ? m_hotColor : m_normalColor; }
    QFont lookFont() const override { return m_active ? m_hotFont : m_normalFont; }
    QColor lookFontColor() const override { return m_active ? m_hotFontColor : m_normalFontColor; }

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QColor m_normalColor;
    QColor m_hotColor;
    QFont m_normalFont;
    QColor m_normalFontColor;
    QFont m_hotFont;
    QColor m_hotFontColor;
    QString m_url;
    bool m_active = false;
};

// The labelled colour box: the standard and extended colours with their swatches; a colour not
// in the list is added when selected.
class TKyColorBox : public QComboBox, public TKyLabelled {
    Q_OBJECT
public:
    explicit TKyColorBox(QWidget* parent = nullptr);

    QColor Selected() const;
    void setSelected(const QColor& color);

protected:
    void applyColor(const QColor& color) override;

private:
    void addColor(const QColor& color, const QString& name);
};

// A group of radio buttons, one per item, laid out in Columns columns; ItemIndex is the checked
// one (-1: none). OnClick runs when the user checks an item.
class TKyRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TKyRadioGroup(QWidget* parent = nullptr);

    QStringList Items() const { return m_items; }
    void setItems(const QStringList& items);
    int ItemIndex() const;
    void setItemIndex(int index);
    int Columns() const { return m_columns; }
    void setColumns(int columns);
    // The button of an item (none out of range); setItems and setColumns build new ones.
    QRadioButton* Button(int index) const;

    TNotifyEvent OnClick;

private:
    void rebuild(int index);

    QStringList m_items;
    int m_columns = 1;
    QButtonGroup* m_group;
    QGridLayout* m_layout;
};

// A picture; with AutoSize it takes the picture's size, with Stretch the picture takes its size.
class TKyImage : public QLabel {
    Q_OBJECT
public:
    explicit TKyImage(QWidget* parent = nullptr);

    QPixmap Picture() const { return m_picture; }
    void setPicture(const QPixmap& picture);
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);
    bool Stretch() const { return hasScaledContents(); }
    void setStretch(bool stretch) { setScaledContents(stretch); }
    bool Center() const { return alignment() & Qt::AlignCenter; }
    void setCenter(bool center) { setAlignment(center ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop); }

private:
    QPixmap m_picture;
    bool m_autoSize = false;
};

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

// A sunken or raised box, frame or line.
class TKyBevel : public QWidget {
    Q_OBJECT
public:
    explicit TKyBevel(QWidget* parent = nullptr) : QWidget(parent) {}

    TBevelShape Shape() const { return m_shape; }
    void setShape(TBevelShape shape);
    TBevelStyle Style() const { return m_style; }
    void setStyle(TBevelStyle style);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TBevelShape m_shape = bsBox;
    TBevelStyle m_style = bsLowered;
};

class TKySplitter : public QSplitter {
    Q_OBJECT
public:
    using QSplitter::QSplitter;
};
