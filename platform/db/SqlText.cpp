#include "SqlText.h"

#include <QSet>

namespace {

bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

} // namespace

ParsedSql parseNamedParams(const QString& sql)
{
    ParsedSql out;
    out.marked.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto copyUntil = [&](qsizetype end) {
        out.marked += QStringView(sql).mid(i, end - i);
        i = end;
    };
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
            copyUntil(std::min(j + 1, n));
            continue;
        }
        if (c == QLatin1Char('#')
            || (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')
                && (i + 2 >= n || sql[i + 2].isSpace()))) {
            qsizetype j = i;
            while (j < n && sql[j] != QLatin1Char('\n'))
                ++j;
            copyUntil(j);
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            copyUntil(end < 0 ? n : end + 2);
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < n && isIdentChar(sql[i + 1]) && sql[i + 1] != QLatin1Char('$')
            && (i == 0 || (!isIdentChar(sql[i - 1]) && sql[i - 1] != QLatin1Char(':')))) {
            qsizetype j = i + 1;
            while (j < n && isIdentChar(sql[j]))
                ++j;
            out.names << sql.mid(i + 1, j - i - 1);
            out.marked += QLatin1Char('?');
            i = j;
            continue;
        }
        out.marked += c;
        ++i;
    }
    return out;
}

QStringList distinctParamNames(const QStringList& names)
{
    QStringList out;
    QSet<QString> seen;
    for (const QString& name : names) {
        if (!seen.contains(name.toCaseFolded())) {
            seen.insert(name.toCaseFolded());
            out << name;
        }
    }
    return out;
}
