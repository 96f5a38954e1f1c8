#pragma once

// The texts of a rendered template that its boxes clip: each as its page, text, box and the room
// the text takes, to read in a failure.

#include "ReportTemplate.h"

#include <QStringList>

inline QStringList ReportClippedTexts(const ReportRendering& Rendering)
{
    QStringList clipped;
    for (int p = 0; p < int(Rendering.pages.size()); ++p)
        for (const ReportItem& i : Rendering.pages[std::size_t(p)].items)
            if (!ReportTextFits(Rendering, i)) {
                const QSizeF used = ReportTextSizeMm(Rendering, i);
                clipped << QStringLiteral("page %1 \"%2\" at %3,%4 box %5x%6 mm needs %7x%8 mm")
                               .arg(p + 1)
                               .arg(i.text)
                               .arg(i.mm.x())
                               .arg(i.mm.y())
                               .arg(i.mm.width())
                               .arg(i.mm.height())
                               .arg(used.width() + 1, 0, 'f', 1)
                               .arg(used.height(), 0, 'f', 1);
            }
    return clipped;
}
