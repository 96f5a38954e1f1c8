#pragma once

// The program's statements sent bare: a statement with named parameters written out with its
// values as escaped literals, so that the bare side runs the very same text.

#include "Formats.h"
#include "Params.h"
#include "SqlConnection.h"
#include "SqlText.h"

#include <QByteArray>
#include <QScopeGuard>
#include <QString>

#include <mysql.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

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

// A bound value as a literal of the statement's text, as the server reads the bound value.
inline std::string literalDoValor(SqlConnection& c, const Param& p)
{
    const Variant& v = p.Value();
    switch (v.type()) {
    case Variant::Type::Unassigned:
    case Variant::Type::Null: return "NULL";
    case Variant::Type::Bool:
    case Variant::Type::Int: return std::to_string(v.toInt64());
    case Variant::Type::Double: return QString::number(v.toDouble(), 'g', 17).toStdString();
    case Variant::Type::Currency: return v.get<Currency>()->toFixed(4).toStdString();
    case Variant::Type::DateTime: {
        const TDateTime d = *v.get<TDateTime>();
        const QString f = p.DataType() == ftDate   ? QStringLiteral("yyyy-mm-dd")
                          : p.DataType() == ftTime ? QStringLiteral("hh:nn:ss")
                                                   : QStringLiteral("yyyy-mm-dd hh:nn:ss");
        return "'" + FormatDateTime(f, d).toStdString() + "'";
    }
    case Variant::Type::String:
    case Variant::Type::Bytes: break;
    }
    return c.QuotedString(v.toString()).toStdString();
}

// Every statement the program sends on the connection while Corpo runs (its transaction's own
// included), each with its values written in: the bare side replays the very same statements.
inline std::vector<std::string> capturarComandos(SqlConnection& c, const std::function<void()>& Corpo)
{
    std::vector<std::string> r;
    c.OnTraceValues = [&r, &c](const QString& sql, const std::vector<const Param*>& valores) {
        const std::string texto = sql.toStdString();
        std::string s;
        std::size_t k = 0;
        bool citado = false;
        for (char ch : texto) {
            // A "?" inside a quoted literal is text, not a marker.
            if (ch == '\'')
                citado = !citado;
            if (ch == '?' && !citado && k < valores.size())
                s += literalDoValor(c, *valores[k++]);
            else
                s += ch;
        }
        r.push_back(std::move(s));
    };
    {
        const auto soltar = qScopeGuard([&c] { c.OnTraceValues = nullptr; });
        Corpo();
    }
    return r;
}

// Sends the statements in order on the bare connection, every row of every result read.
inline void repetirComandos(MYSQL* m, const std::vector<std::string>& comandos)
{
    for (const std::string& s : comandos) {
        if (mysql_real_query(m, s.data(), (unsigned long)s.size()) != 0) {
            std::fprintf(stderr, "%s: %s\n", s.c_str(), mysql_error(m));
            std::abort();
        }
        do {
            if (MYSQL_RES* res = mysql_store_result(m)) {
                while (mysql_fetch_row(res)) {
                }
                mysql_free_result(res);
            }
        } while (mysql_next_result(m) == 0);
    }
}
