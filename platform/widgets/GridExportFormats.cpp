#include "GridExportFormats.h"

#include "DateTime.h"
#include "Exception.h"
#include "OsFile.h"
#include "XlsWriter.h"

#include <QLocale>

#include <cstdio>

namespace gridexport {

[[noreturn]] void writeFailed(const QString& fileName, const QString& reason)
{
    throw EInOutError(QStringLiteral("Não foi possível gravar o arquivo \"%1\".\n%2").arg(fileName, reason));
}

// ---- Texts ----

// A spreadsheet cell holds at most 32,767 characters; a surrogate pair is not split.
QString sheetText(const QString& text)
{
    if (text.size() <= XlsWriter::MaxTextLength)
        return text;
    QString cut = text.left(XlsWriter::MaxTextLength);
    if (cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

// A line of the text file stays one line and its columns stay apart.
QString plainText(const QString& text)
{
    QString s = text;
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : s) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    return s;
}

QString htmlText(const QString& text)
{
    QString s = text.toHtmlEscaped();
    s.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    s.replace(QLatin1Char('\r'), QLatin1String("<br>"));
    s.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return s;
}

// The text without the characters XML cannot carry: controls other than tab and line breaks,
// U+FFFE, U+FFFF and surrogates that are not a pair.
QString xmlCharacters(const QString& text)
{
    // Most texts hold none of them and are kept as they are.
    const auto carried = [](char16_t u) {
        return u >= 0x20 ? u < 0xD800 || (u > 0xDFFF && u < 0xFFFE) : u == u'\t' || u == u'\n' || u == u'\r';
    };
    if (std::all_of(text.begin(), text.end(), [&](QChar c) { return carried(c.unicode()); }))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF)
            continue;
        if (c.isHighSurrogate()) {
            if (i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                out += c;
                out += text[++i];
            }
            continue;
        }
        if (c.isLowSurrogate())
            continue;
        out += c;
    }
    return out;
}

// Escaped for XML text and attributes; characters XML cannot carry are left out.
QString xmlText(const QString& text)
{
    QString out;
    const QString chars = xmlCharacters(text);
    out.reserve(chars.size());
    for (const QChar c : chars) {
        switch (c.unicode()) {
        case u'&': out += QLatin1String("&amp;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        case u'"': out += QLatin1String("&quot;"); break;
        case u'\r': out += QLatin1String("&#13;"); break;
        case u'\n': out += QLatin1String("&#10;"); break;
        case u'\t': out += QLatin1String("&#9;"); break;
        default: out += c; break;
        }
    }
    return out;
}

QByteArray numberText(double value)
{
    return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

// "yyyy-mm-ddThh:nn:ss.zzz" of a serial; a time alone sits on the spreadsheets' day zero.
QByteArray isoDateTime(double serial)
{
    const TDateTime::Parts p = TDateTime(serial).decode();
    const bool timeOnly = serial >= 0 && serial < 1;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", timeOnly ? 1899 : p.year,
                  timeOnly ? 12 : p.month, timeOnly ? 31 : p.day, p.hour, p.minute, p.second, p.msec);
    return QByteArray(buf);
}

QString htmlColor(int rgb)
{
    return QStringLiteral("#%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

} // namespace gridexport
