/*
 * Walks UTF-16 text so that a surrogate pair counts as one character, whether measuring, repairing
 * or flattening it.
 */
#include "Characters.h"

#include <algorithm>

qsizetype characterPrefix(QStringView Text, qsizetype Width, qsizetype& Chars)
{
    const qsizetype n = Text.size();
    if (Width <= 0) {
        Chars = 0;
        return 0;
    }
    // Without surrogates in reach, units and characters are the same number.
    if (!hasSurrogates(Text.first(std::min(n, Width)))) {
        Chars = std::min(n, Width);
        return Chars;
    }
    // For a width of 2, a letter followed by a pair gives 3 units and 2 characters; a lone half
    // counts as one.
    qsizetype i = 0, c = 0;
    for (; c < Width && i < n; ++c)
        i += (Text[i].isHighSurrogate() && i + 1 < n && Text[i + 1].isLowSurrogate()) ? 2 : 1;
    Chars = c;
    return i;
}

void replaceLoneSurrogates(QString& Text)
{
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text.at(i);
        if (!c.isSurrogate())
            continue;
        if (c.isHighSurrogate() && i + 1 < Text.size() && Text.at(i + 1).isLowSurrogate())
            ++i;
        else
            Text[i] = QChar(QChar::ReplacementCharacter);
    }
}

QString oneUnitPerCharacter(const QString& Text)
{
    if (!hasSurrogates(Text))
        return Text;
    QString r;
    r.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        if (Text[i].isSurrogate()) {
            // Skipping the second half makes a pair yield a single replacement.
            if (Text[i].isHighSurrogate() && i + 1 < Text.size() && Text[i + 1].isLowSurrogate())
                ++i;
            r += QChar(QChar::ReplacementCharacter);
        } else {
            r += Text[i];
        }
    }
    return r;
}
