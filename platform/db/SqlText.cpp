#include "SqlText.h"

#include <QSet>

#include <algorithm>
#include <array>

namespace {

inline bool isIdentChar(QChar c)
{
    // Statement texts are nearly all ASCII: Qt's character tables only for the rest.
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '$';
    return c.isLetterOrNumber();
}

} // namespace

ParsedSql parseNamedParams(const QString& sql)
{
    ParsedSql out;
    const QChar* s = sql.constData();
    const qsizetype n = sql.size();
    // The characters that may open a literal, a comment or a marker; every other one is passed over
    // by one look-up, as a list of thousands of markers is mostly ordinary text.
    static constexpr auto opens = [] {
        std::array<bool, 128> t{};
        for (const char c : {'\'', '"', '`', '#', '-', '/', ':'})
            t[std::size_t(c)] = true;
        return t;
    }();
    qsizetype i = 0;
    // Everything up to `copied` is in `marked` (written up to `written`) already; text between
    // markers is copied in runs, into room for the whole text, since markers only shorten it.
    qsizetype copied = 0, written = 0;
    QChar* marked = nullptr;
    while (i < n) {
        const char16_t u = s[i].unicode();
        if (u >= 0x80 || !opens[u]) {
            ++i;
            continue;
        }
        const QChar c = s[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            // A literal or quoted identifier: a backslash escapes the next character inside
            // string literals (not inside backquotes); a doubled quote stands for itself.
            qsizetype j = i + 1;
            while (j < n) {
                if (s[j] == QLatin1Char('\\') && c != QLatin1Char('`')) {
                    j += 2;
                    continue;
                }
                if (s[j] == c) {
                    if (j + 1 < n && s[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            i = std::min(j + 1, n);
            continue;
        }
        if (c == QLatin1Char('#')
            || (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')
                && (i + 2 >= n || s[i + 2].isSpace()))) {
            while (i < n && s[i] != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < n && isIdentChar(s[i + 1]) && s[i + 1] != QLatin1Char('$')
            && (i == 0 || (!isIdentChar(s[i - 1]) && s[i - 1] != QLatin1Char(':')))) {
            qsizetype j = i + 1;
            while (j < n && isIdentChar(s[j]))
                ++j;
            if (!marked) {
                out.marked.resize(n);
                marked = out.marked.data();
                // At most one name a colon left: the list grows once.
                out.names.reserve(QStringView(s + i, n - i).count(QLatin1Char(':')));
            }
            std::copy(s + copied, s + i, marked + written);
            written += i - copied;
            marked[written++] = QLatin1Char('?');
            out.names.emplaceBack(s + i + 1, j - i - 1);
            i = copied = j;
            continue;
        }
        ++i;
    }
    if (!marked) {
        out.marked = sql;
    } else {
        std::copy(s + copied, s + n, marked + written);
        out.marked.truncate(written + (n - copied));
    }
    return out;
}

QString foldedParamName(const QString& name)
{
    bool upper = false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u >= 0x80)
            return name.toCaseFolded();
        upper = upper || (u >= 'A' && u <= 'Z');
    }
    if (!upper)
        return name;
    QString out = name;
    for (QChar& c : out)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(char16_t(c.unicode() + ('a' - 'A')));
    return out;
}

QStringList distinctParamNames(const QStringList& names)
{
    QStringList out;
    QSet<QString> seen;
    seen.reserve(names.size());
    for (const QString& name : names) {
        const QString folded = foldedParamName(name);
        if (!seen.contains(folded)) {
            seen.insert(folded);
            out << name;
        }
    }
    return out;
}
