#pragma once

// The program's statements sent bare: a statement with named parameters written out with its
// values as escaped literals, so that the bare side runs the very same text.

#include "Params.h"
#include "SqlText.h"

#include <QByteArray>
#include <QString>

#include <mysql.h>

#include <string>

// A statement of the program with its values written in as literals, for the bare side.
inline std::string comLiterais(MYSQL* m, const QString& sql, const SqlBinds& binds)
{
    const ParsedSql p = parseNamedParams(sql);
    std::string r;
    int k = 0;
    bool literal = false;
    for (QChar c : p.marked) {
        // A "?" inside a quoted literal is text ("'?'" for a missing name).
        if (c == QLatin1Char('\''))
            literal = !literal;
        if (c != QLatin1Char('?') || literal) {
            r += QString(c).toStdString();
            continue;
        }
        const QString nome = p.names.at(k++);
        for (const SqlBind& b : binds) {
            if (nome.compare(QLatin1String(b.name), Qt::CaseInsensitive) != 0)
                continue;
            if (b.value.isNullOrUnassigned()) {
                r += "NULL";
                break;
            }
            QByteArray valor;
            if (b.type == ftDate)
                valor = b.value.toDateTime().toQDate().toString(Qt::ISODate).toUtf8();
            else if (b.type == ftTime)
                valor = b.value.toDateTime().toQTime().toString(QStringLiteral("hh:mm:ss")).toUtf8();
            else
                valor = b.value.toString().toUtf8();
            std::string escapado(std::size_t(valor.size()) * 2 + 1, '\0');
            escapado.resize(
                mysql_real_escape_string(m, escapado.data(), valor.constData(), (unsigned long)valor.size()));
            r += "'" + escapado + "'";
            break;
        }
    }
    return r;
}
