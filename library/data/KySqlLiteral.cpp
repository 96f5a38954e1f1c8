/*
 * Turns bound values into SQL text. KySqlLiteral writes one value by its variant type, the field
 * type mattering only for dates and times; KySqlWithLiterals finds the markers with
 * parseNamedParams and puts such a literal in place of each one. The connection is needed to quote
 * texts.
 */
#include "KySqlLiteral.h"

#include "Exception.h"
#include "Formats.h"
#include "SqlConnection.h"
#include "SqlText.h"

#include <cmath>
#include <cstdint>

namespace {

// A time as its marker carries it: the whole value as a duration, which may pass 24 hours or be
// negative (a time of day is the same text as the clock's).
QString duration(const TDateTime& t)
{
    const double v = t.value();
    // Rounded to whole milliseconds before it is split, so that a carry reaches the minutes and
    // hours. A value of 1.5 days is 129600000 ms and gives "36:00:00"; -0.25 gives "-06:00:00".
    const auto ms = std::int64_t(std::llround(std::fabs(v) * 86400000.0));
    // A negative value that rounds to zero gets no sign.
    QString out = v < 0 && ms != 0 ? QStringLiteral("-") : QString();
    out += QStringLiteral("%1:%2:%3")
               .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
               .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
               .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'));
    if (ms % 1000)
        out += QStringLiteral(".%1").arg(ms % 1000, 3, 10, QLatin1Char('0'));
    return out;
}

} // namespace

QString KySqlLiteral(SqlConnection& Connection, const Variant& Value, TFieldType Type)
{
    switch (Value.type()) {
    case Variant::Type::Unassigned:
    case Variant::Type::Null: return QStringLiteral("NULL");
    case Variant::Type::Bool:
    case Variant::Type::Int: return QString::number(Value.toInt64());
    case Variant::Type::Double: {
        const double d = Value.toDouble();
        // SQL has no literal for an infinity or a NaN.
        if (!std::isfinite(d))
            throw EDatabaseError(QStringLiteral("Valor numérico inválido"));
        // Seventeen significant digits bring back exactly the same double when read.
        return QString::number(d, 'g', 17);
    }
    case Variant::Type::Currency: return Value.get<Currency>()->toFixed(4);
    case Variant::Type::DateTime: {
        const TDateTime t = *Value.get<TDateTime>();
        if (Type == ftDate)
            return QLatin1Char('\'') + t.toQDate().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
        if (Type == ftTime)
            return QLatin1Char('\'') + duration(t) + QLatin1Char('\'');
        const QTime hora = t.toQTime();
        const QString h = hora.toString(hora.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
        return QLatin1Char('\'') + t.toQDate().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + h
               + QLatin1Char('\'');
    }
    case Variant::Type::String: return Connection.QuotedString(*Value.get<QString>());
    case Variant::Type::Bytes: {
        const QByteArray& b = *Value.get<QByteArray>();
        return b.isEmpty() ? QStringLiteral("''")
                           : QStringLiteral("X'") + QString::fromLatin1(b.toHex()) + QLatin1Char('\'');
    }
    }
    return QStringLiteral("NULL");
}

QString KySqlWithLiterals(SqlConnection& Connection, const QString& Sql, const SqlBinds& Binds)
{
    const ParsedSql parsed = parseNamedParams(Sql);
    if (parsed.names.isEmpty())
        return Sql;
    // The marked text is the statement with each ":name" made "?" and all else copied, so the two
    // part only at a marker.
    QString out;
    out.reserve(Sql.size() + Sql.size() / 2);
    qsizetype i = 0;
    qsizetype j = 0;
    qsizetype k = 0;
    while (i < Sql.size()) {
        // A "?" already in the statement is equal in both texts and is copied like any other
        // character.
        if (j < parsed.marked.size() && Sql[i] == parsed.marked[j]) {
            out += Sql[i++];
            ++j;
            continue;
        }
        // One name is used up per marker, in order, so a marker repeated in the statement takes
        // its value again.
        const QString& name = parsed.names[k++];
        const SqlBind* bind = nullptr;
        // The first bind of that name wins.
        for (const SqlBind& b : Binds)
            if (name.compare(QLatin1String(b.name), Qt::CaseInsensitive) == 0) {
                bind = &b;
                break;
            }
        if (!bind)
            throw EDatabaseError(Format(QStringLiteral("Parâmetro '%s' não encontrado"), {name}));
        out += KySqlLiteral(Connection, bind->value, bind->type);
        // Skips the colon and the name in the statement but one "?" in the marked text: for "Dia =
        // :Dia" i goes from 6 to 10 and j from 6 to 7. The literal goes only to the output, so a
        // ":name" inside a value is not replaced.
        i += name.size() + 1;
        ++j;
    }
    return out;
}
