#pragma once

// What the look-ups and the field text handlers share.

#include <QString>

// Leading and trailing blanks and control characters removed.
inline QString AparaTexto(const QString& s)
{
    qsizetype i = 0;
    qsizetype f = s.size();
    while (i < f && s[i].unicode() <= 32)
        ++i;
    while (f > i && s[f - 1].unicode() <= 32)
        --f;
    return s.mid(i, f - i);
}
