#pragma once

// A scroll box that can be told not to scroll to the control that gets the focus.

#include <QScrollArea>

class TKyScrollBox : public QScrollArea {
    Q_OBJECT
public:
    explicit TKyScrollBox(QWidget* parent = nullptr);
    ~TKyScrollBox() override;

    // True (the default): a child control that gets the focus is scrolled into view.
    bool ScrollToFocus() const { return m_scrollToFocus; }
    void setScrollToFocus(bool scroll) { m_scrollToFocus = scroll; }

protected:
    bool focusNextPrevChild(bool next) override;

private:
    bool m_scrollToFocus = true;
    QMetaObject::Connection m_focusConnection;
};
