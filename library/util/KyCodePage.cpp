#include "KyCodePage.h"

namespace {

// Characters of the bytes 0x80 to 0x9F; 0 marks the bytes left undefined.
constexpr char16_t HighTable[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

QString Win1252ToString(const QByteArray& Bytes)
{
    QString out;
    out.reserve(Bytes.size());
    for (char ch : Bytes) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b <= 0x9F && HighTable[b - 0x80] != 0)
            out += QChar(HighTable[b - 0x80]);
        else
            out += QChar(char16_t(b));
    }
    return out;
}

QByteArray StringToWin1252(const QString& Text)
{
    QByteArray out;
    AppendWin1252(out, Text);
    return out;
}

void AppendWin1252(QByteArray& Into, QStringView Text)
{
    // Written into room for the text's size (one byte a character at most) and cut after.
    const qsizetype de = Into.size();
    const qsizetype n = Text.size();
    Into.resize(de + n);
    char* p = Into.data() + de;
    const char16_t* s = Text.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        // Plain ASCII, nearly every character of a file, goes a block at a time.
        while (i + 16 <= n) {
            char16_t any = 0;
            for (int k = 0; k < 16; ++k)
                any |= s[i + k];
            if (any >= 0x80)
                break;
            for (int k = 0; k < 16; ++k)
                p[k] = char(s[i + k]);
            p += 16;
            i += 16;
        }
        if (i >= n)
            break;
        const char16_t c = s[i];
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            *p++ = char(c);
            continue;
        }
        if (c >= 0x80 && c <= 0x9F) {
            // Only the undefined bytes stand for themselves.
            *p++ = HighTable[c - 0x80] == 0 ? char(c) : '?';
            continue;
        }
        char byte = '?';
        for (int k = 0; k < 32; ++k)
            if (HighTable[k] == c) {
                byte = char(0x80 + k);
                break;
            }
        // A surrogate pair is one character.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1]))
            ++i;
        *p++ = byte;
    }
    Into.truncate(p - Into.data());
}
