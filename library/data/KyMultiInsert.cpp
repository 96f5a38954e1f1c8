#include "KyMultiInsert.h"

#include "KyQuery.h"
#include "KySqlLiteral.h"
#include "SqlConnection.h"

namespace {

// A value's size on the wire at its widest: three bytes per UTF-16 unit of a text.
std::size_t widestBytes(const Variant& v)
{
    switch (v.type()) {
    case Variant::Type::String: return std::size_t(v.get<QString>()->size()) * 3;
    case Variant::Type::Bytes: return std::size_t(v.get<QByteArray>()->size());
    default: return 16;
    }
}

// The model with each %N (N from 1) put in place by the N-th text, in one pass: a text that holds
// a "%2" of its own is not taken for the next value's place, as it was by one arg() a value.
QString placed(const QString& model, const QStringList& texts)
{
    qsizetype size = model.size();
    for (const QString& t : texts)
        size += t.size();
    QString r;
    r.reserve(size);
    const QChar* p = model.constData();
    const qsizetype n = model.size();
    qsizetype from = 0;
    for (qsizetype i = 0; i + 1 < n; ++i) {
        if (p[i] != u'%' || !p[i + 1].isDigit())
            continue;
        qsizetype j = i + 1;
        int k = 0;
        while (j < n && j < i + 3 && p[j] >= u'0' && p[j] <= u'9')
            k = k * 10 + (p[j++].unicode() - u'0');
        if (k < 1 || k > texts.size())
            continue;
        r.append(p + from, i - from);
        r += texts[k - 1];
        from = j;
        i = j - 1;
    }
    r.append(p + from, n - from);
    return r;
}

} // namespace

KyMultiInsert::KyMultiInsert(SqlConnection& Connection, QString Insert, QString Suffix, KyMultiInsertLimits Limits)
    : m_connection(Connection), m_insert(std::move(Insert)), m_suffix(std::move(Suffix)), m_limits(Limits)
{
}

void KyMultiInsert::Add(const std::vector<KyInsertValue>& Values, const QString& Model)
{
    std::size_t bytes = std::size_t(Model.size()) + 4;
    // A literal text may double in escaping.
    for (const KyInsertValue& v : Values)
        bytes += widestBytes(v.value) * (m_limits.literals ? 2 : 1) + 12;
    if (!m_rows.isEmpty()
        && (m_values + m_binds.size() + Values.size() > m_limits.values || m_bytes + bytes > m_limits.bytes))
        Send();
    if (m_rows.isEmpty())
        m_bytes = std::size_t(m_insert.size() + m_suffix.size()) + 8;
    // The markers are numbered within the statement, so their names repeat from one to the next
    // and stay as few as the limit of values.
    QStringList markers;
    markers.reserve(qsizetype(Values.size()));
    for (const KyInsertValue& v : Values) {
        if (m_limits.literals) {
            markers << KySqlLiteral(m_connection, v.value, v.type);
            ++m_values;
            continue;
        }
        const char* name = KeptBindName(QByteArrayLiteral("KyMi") + QByteArray::number(qulonglong(m_binds.size())));
        m_binds.push_back({name, v.value, v.type});
        markers << QLatin1Char(':') + QString::fromLatin1(name);
    }
    if (Model.isEmpty()) {
        m_rows << QLatin1Char('(') + markers.join(QStringLiteral(", ")) + QLatin1Char(')');
    } else {
        m_rows << placed(Model, markers);
    }
    m_bytes += bytes;
    m_rowsText += std::size_t(m_rows.constLast().size()) + (m_rows.size() > 1 ? 2 : 0);
    if (m_limits.rowsText != 0 && m_rowsText >= m_limits.rowsText)
        Send();
}

void KyMultiInsert::Send()
{
    if (m_rows.isEmpty())
        return;
    QString sql = m_insert + QStringLiteral(" VALUES ") + m_rows.join(QStringLiteral(", "));
    if (!m_suffix.isEmpty())
        sql += QLatin1Char(' ') + m_suffix;
    const SqlBinds binds = std::move(m_binds);
    m_rows.clear();
    m_binds.clear();
    m_values = 0;
    m_bytes = 0;
    m_rowsText = 0;
    // Literal rows hold no markers: a colon inside a text is then no parameter.
    m_affected += m_limits.literals ? m_connection.ExecuteDirect(sql) : KyExecSQL(m_connection, sql, binds);
    ++m_statements;
}
