#include "SqlText.h"

#include <QSet>

#include <algorithm>

namespace {

bool isIdentChar(QChar c)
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
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Everything up to `copied` is in `marked` already; text between markers is copied in runs.
    qsizetype copied = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            // A literal or quoted identifier: a backslash escapes the next character inside
            // string literals (not inside backquotes); a doubled quote stands for itself.
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == QLatin1Char('\\') && c != QLatin1Char('`')) {
                    j += 2;
                    continue;
                }
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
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
            || (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')
                && (i + 2 >= n || sql[i + 2].isSpace()))) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < n && isIdentChar(sql[i + 1]) && sql[i + 1] != QLatin1Char('$')
            && (i == 0 || (!isIdentChar(sql[i - 1]) && sql[i - 1] != QLatin1Char(':')))) {
            qsizetype j = i + 1;
            while (j < n && isIdentChar(sql[j]))
                ++j;
            if (copied == 0)
                out.marked.reserve(n);
            out.marked += QStringView(sql).mid(copied, i - copied);
            out.marked += QLatin1Char('?');
            out.names << sql.mid(i + 1, j - i - 1);
            i = copied = j;
            continue;
        }
        ++i;
    }
    if (copied == 0)
        out.marked = sql;
    else
        out.marked += QStringView(sql).mid(copied);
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
