#pragma once

// Characters as a width counts them: a surrogate pair is one character, as a server's column
// counts it and as a Windows-1252 file writes it (one "?"), where QString counts two code units.

#include <QString>
#include <QStringView>

// Text holds a half of a surrogate pair (plain texts, nearly all, need neither call below).
inline bool hasSurrogates(QStringView Text)
{
    bool any = false;
    for (QChar c : Text)
        any |= (c.unicode() & 0xF800) == 0xD800;
    return any;
}

// The code units of the first Width characters of Text, with Chars set to how many characters
// they are (fewer than Width when Text is shorter). A pair is never cut in two.
qsizetype characterPrefix(QStringView Text, qsizetype Width, qsizetype& Chars);

// Every lone half of a surrogate pair as U+FFFD, which a file writes as the same "?", so that two
// pieces of a line never join into one character.
void replaceLoneSurrogates(QString& Text);

// Every character in one code unit: a surrogate pair, or a lone half, as U+FFFD, for a record that
// holds one position a byte (the code page writes either as the same "?").
QString oneUnitPerCharacter(const QString& Text);
