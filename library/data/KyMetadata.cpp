#include "KyMetadata.h"

#include "Exception.h"
#include "Formats.h"

namespace {

const QString SMetaPropertyNotSet = QStringLiteral("Propriedade não configurada: %s.%s");
const QString SFieldNotFound = QStringLiteral("Campo não encontrado: %s");
const QString SBadCondition = QStringLiteral("Condição inválida no filtro: %s");

// True when the condition keeps to itself: balanced parentheses outside literals, no comment, no
// statement separator, no literal left open.
bool selfContained(const QString& c)
{
    int depth = 0;
    const qsizetype n = c.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = c[i];
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"') || ch == QLatin1Char('`')) {
            qsizetype j = i + 1;
            for (;; ++j) {
                if (j >= n)
                    return false;
                if (c[j] == QLatin1Char('\\') && ch != QLatin1Char('`')) {
                    ++j;
                    continue;
                }
                if (c[j] == ch) {
                    if (j + 1 < n && c[j + 1] == ch) {
                        ++j;
                        continue;
                    }
                    break;
                }
            }
            i = j;
            continue;
        }
        if (ch == QLatin1Char('(')) {
            ++depth;
        } else if (ch == QLatin1Char(')')) {
            if (--depth < 0)
                return false;
        } else if (ch == QLatin1Char(';') || ch == QLatin1Char('#')) {
            return false;
        } else if (i + 1 < n) {
            const QChar next = c[i + 1];
            if ((ch == QLatin1Char('-') && next == QLatin1Char('-')) || (ch == QLatin1Char('/') && next == QLatin1Char('*'))
                || (ch == QLatin1Char('*') && next == QLatin1Char('/')))
                return false;
        }
    }
    return depth == 0;
}

} // namespace

void TKyMetaField::Assign(const TKyMetaField& s)
{
    FieldName = s.FieldName;
    Origin = s.Origin;
    DataType = s.DataType;
    Size = s.Size;
    DefaultValue = s.DefaultValue;
    Alignment = s.Alignment;
    DisplayLabel = s.DisplayLabel;
    DisplayFormat = s.DisplayFormat;
    DisplayWidth = s.DisplayWidth;
    EditMask = s.EditMask;
    ValidChars = s.ValidChars;
    MinValue = s.MinValue;
    MaxValue = s.MaxValue;
    Flags = s.Flags;
    Modified = s.Modified;
    OnChange = s.OnChange;
    OnGetText = s.OnGetText;
    OnSetText = s.OnSetText;
}

QString TKyMetaField::GetOrigin() const
{
    return Origin.isEmpty() ? FieldName : Origin;
}

QString TKyMetaField::GetOriginField() const
{
    const QString o = GetOrigin();
    const qsizetype dot = o.indexOf(QLatin1Char('.'));
    return dot < 0 ? o : o.mid(dot + 1);
}

QString TKyMetaField::GetDisplayName() const
{
    if (!DisplayLabel.isEmpty())
        return DisplayLabel;
    if (!FieldName.isEmpty())
        return FieldName;
    return QStringLiteral("TKyMetaField");
}

TKyMetaFields& TKyMetaFields::operator=(const TKyMetaFields& other)
{
    if (this == &other)
        return *this;
    m_items.clear();
    for (const auto& f : other.m_items)
        Add().Assign(*f);
    return *this;
}

TKyMetaField& TKyMetaFields::Add()
{
    m_items.push_back(std::make_unique<TKyMetaField>(this));
    return *m_items.back();
}

TKyMetadata::TKyMetadata(QObject* owner) : QObject(owner), m_fields(this) {}

TKyMetadata::~TKyMetadata() = default;

TKyMetaField& TKyMetadata::AddField()
{
    return m_fields.Add();
}

TKyMetaField& TKyMetadata::AddField(const QString& fieldName, const QString& origin, TFieldType dataType,
                                    const QString& displayLabel, const QString& displayFormat, int displayWidth,
                                    TKyMetaFieldFlags flags)
{
    TKyMetaField& f = m_fields.Add();
    f.FieldName = fieldName;
    f.Origin = origin;
    f.DataType = dataType;
    f.DisplayLabel = displayLabel;
    f.DisplayFormat = displayFormat;
    f.DisplayWidth = displayWidth;
    f.Flags = flags;
    return f;
}

TKyMetaField& TKyMetadata::AddField(const QString& fieldName, TFieldType dataType, const QString& displayLabel,
                                    const QString& displayFormat, int displayWidth, TKyMetaFieldFlags flags)
{
    return AddField(fieldName, QString(), dataType, displayLabel, displayFormat, displayWidth, flags);
}

TKyMetaField& TKyMetadata::AddField(const QString& fieldName, TFieldType dataType, TKyMetaFieldFlags flags)
{
    return AddField(fieldName, QString(), dataType, QString(), QString(), 0, flags);
}

TKyMetaField& TKyMetadata::AddField(const QString& fieldName, const QString& origin, TFieldType dataType,
                                    TKyMetaFieldFlags flags)
{
    return AddField(fieldName, origin, dataType, QString(), QString(), 0, flags);
}

TKyMetaField* TKyMetadata::FindField(const QString& fieldName) const
{
    const QString wanted = fieldName.toUpper();
    for (const auto& f : m_fields) {
        if (f->FieldName.toUpper() == wanted)
            return f.get();
    }
    return nullptr;
}

TKyMetaField& TKyMetadata::FieldByName(const QString& fieldName) const
{
    if (TKyMetaField* f = FindField(fieldName))
        return *f;
    throw Exception(Format(SFieldNotFound, {fieldName}));
}

void TKyMetadata::SetModified(bool modified)
{
    for (const auto& f : m_fields)
        f->Modified = modified;
}

void TKyMetadata::SetModified(const QString& fieldName, bool modified)
{
    if (TKyMetaField* f = FindField(fieldName))
        f->Modified = modified;
}

void TKyMetadata::check() const
{
    if (m_tableName.trimmed().isEmpty())
        throw Exception(Format(SMetaPropertyNotSet, {QStringLiteral("TKyMetadata"), QStringLiteral("TableName")}));
    if (m_fields.Count() == 0)
        throw Exception(Format(SMetaPropertyNotSet, {objectName(), QStringLiteral("Fields")}));
}

QString TKyMetadata::ComposeConditions(const QStringList& conditions)
{
    QString built;
    for (const QString& c : conditions) {
        if (c.trimmed().isEmpty())
            continue;
        if (!selfContained(c))
            throw Exception(Format(SBadCondition, {c}));
        if (!built.isEmpty())
            built = QLatin1Char('(') + built + QStringLiteral(") AND ");
        built += QLatin1Char('(') + c + QLatin1Char(')');
    }
    return built;
}

QString TKyMetadata::columnList(const QString& sep) const
{
    QStringList items;
    for (const auto& f : m_fields) {
        if (f->has(ffCalc))
            continue;
        QString item = f->GetOrigin();
        if (f->FieldName != f->GetOriginField())
            item += QStringLiteral(" AS ") + f->FieldName;
        items << item;
    }
    return items.join(sep);
}

QString TKyMetadata::fromClause() const
{
    QString s = QStringLiteral(" FROM ") + m_tableName;
    if (!m_joins.join(QLatin1Char('\n')).trimmed().isEmpty()) {
        s += QLatin1Char(' ');
        for (const QString& line : m_joins)
            s += line + QLatin1Char('\n');
    }
    return s;
}

QString TKyMetadata::keyList(bool old) const
{
    QStringList keys;
    for (const auto& f : m_fields) {
        if (f->has(ffKey))
            keys << (old ? f->GetOriginField() + QStringLiteral(" = :OLD_") : f->GetOrigin() + QStringLiteral(" = :")) + f->FieldName;
    }
    return keys.join(QStringLiteral(" AND "));
}

QString TKyMetadata::SelectSQL(const QString& addFilter) const
{
    check();
    QString sql = QStringLiteral("SELECT ") + columnList(QStringLiteral(",")) + fromClause();
    const QString where = ComposeConditions({m_constFilter, m_filter, addFilter});
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!m_order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + m_order;
    return sql;
}

QString TKyMetadata::RefreshSQL(const QString& addFilter) const
{
    check();
    QString sql = QStringLiteral("SELECT ") + columnList(QStringLiteral(", ")) + fromClause();
    const QString keys = keyList(false);
    QString where = keys;
    if (!addFilter.trimmed().isEmpty()) {
        const QString extra = ComposeConditions({addFilter});
        where = keys.isEmpty() ? extra : QLatin1Char('(') + keys + QStringLiteral(") AND ") + extra;
    }
    sql += QStringLiteral(" WHERE ") + where;
    if (!m_order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + m_order;
    return sql;
}

QString TKyMetadata::InsertSQL() const
{
    check();
    QStringList cols, values;
    for (const auto& f : m_fields) {
        if (!f->has(ffInsert) || f->has(ffCalc))
            continue;
        cols << f->GetOriginField();
        values << QStringLiteral(" :") + f->FieldName;
    }
    if (cols.isEmpty())
        return QString();
    return QStringLiteral("INSERT INTO ") + UpdateTable() + QLatin1Char('(') + cols.join(QStringLiteral(", "))
        + QStringLiteral(") VALUES(") + values.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString TKyMetadata::ModifySQL() const
{
    check();
    QStringList sets;
    for (const auto& f : m_fields) {
        if (f->has(ffModify) && f->Modified && !f->has(ffCalc))
            sets << f->GetOriginField() + QStringLiteral(" = :") + f->FieldName;
    }
    if (sets.isEmpty())
        return QString();
    return QStringLiteral("UPDATE ") + UpdateTable() + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
        + QStringLiteral(" WHERE ") + keyList(true);
}

QString TKyMetadata::DeleteSQL() const
{
    check();
    return QStringLiteral("DELETE FROM ") + UpdateTable() + QStringLiteral(" WHERE ") + keyList(true);
}
