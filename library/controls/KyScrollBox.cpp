#include "KyScrollBox.h"

#include <QApplication>

TKyScrollBox::TKyScrollBox(QWidget* parent) : QScrollArea(parent)
{
    // Focus reached by a click or by code is scrolled into view too, not only Tab's.
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (m_scrollToFocus && now && widget() && widget()->isAncestorOf(now))
            ensureWidgetVisible(now);
    });
}

TKyScrollBox::~TKyScrollBox()
{
    // The focus moves while the children go; the box is no longer there to follow it.
    disconnect(m_focusConnection);
}

bool TKyScrollBox::focusNextPrevChild(bool next)
{
    if (m_scrollToFocus)
        return QScrollArea::focusNextPrevChild(next);
    // The focus moves on; the scroll position stays.
    return QWidget::focusNextPrevChild(next);
}
