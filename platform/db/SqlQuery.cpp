#include "SqlQuery.h"

#include "Exception.h"
#include "Formats.h"
#include "ResourceStrings.h"
#include "SqlText.h"

#include <QHash>
#include <QRegularExpression>
#include <QScopedValueRollback>

#include <algorithm>
#include <memory>

namespace {

QString quoteIdent(const QString& name)
{
    QString s = name;
    s.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + s + QLatin1Char('`');
}

// A statement's markers and parameter names, as parse gives them; a kept one also holds its
// parameters as first built, for each query of the text to copy, and the parameter of each marker.
struct ParsedStatement {
    QString marked;
    QStringList names;
    std::shared_ptr<const ::Params> params;
    std::shared_ptr<const std::vector<int>> positions;
};

// What a kept parse holds: its text (the key) and the room of its marked text, each name (an allocation of its
// own with Qt's header and the allocator's, besides its place in the list), and each parameter
// to be built, with its folded name and its place in the index.
qsizetype keptBytes(const QString& sql, const ParsedStatement& p)
{
    constexpr qsizetype PerAllocation = 48;
    constexpr qsizetype PerParam = qsizetype(sizeof(Param)) + 2 * PerAllocation + 32;
    qsizetype bytes = 2 * (sql.size() + p.marked.capacity()) + 6 * PerAllocation + qsizetype(sizeof(ParsedStatement));
    for (const QString& name : p.names)
        bytes += qsizetype(sizeof(QString)) + PerAllocation + 4 * name.size();
    // The parameters, one a name at most, and each marker's place among them.
    return bytes + p.names.size() * (PerParam + qsizetype(sizeof(int)));
}

// Screens and the data module run the same few statement texts again and again, each through a
// query object of its own: the thread keeps their parse by text. A multi-row insert or a list of
// thousands bound by name gives the same long text whenever it has as many values (the same
// names), and its parse is the larger part of its binding: long texts are kept too, each counted
// by the memory it holds, all of them together within a bound, forgotten all at once past it.
ParsedStatement parsedStatement(const QString& sql)
{
    constexpr qsizetype MostKept = 1024;
    constexpr qsizetype MostKeptBytes = 8 * 1024 * 1024;
    // One text may take half the room, so that a long one is not kept at the price of all others.
    constexpr qsizetype LargestKeptBytes = MostKeptBytes / 2;
    // A text with no marker at all (values written in) needs neither the parse nor a place.
    if (!sql.contains(QLatin1Char(':')))
        return ParsedStatement{sql, {}, {}, {}};
    const auto parse = [&sql] {
        ParsedSql p = parseNamedParams(sql);
        return ParsedStatement{std::move(p.marked), std::move(p.names), {}, {}};
    };
    // Its text alone would take the room: not looked for, nor kept.
    if (4 * sql.size() > LargestKeptBytes)
        return parse();
    thread_local QHash<QString, ParsedStatement> kept;
    thread_local qsizetype keptBytesNow = 0;
    if (const auto found = kept.constFind(sql); found != kept.cend())
        return *found;
    ParsedStatement p = parse();
    const qsizetype bytes = keptBytes(sql, p);
    if (bytes > LargestKeptBytes)
        return p;
    auto params = std::make_shared<::Params>();
    auto positions = std::make_shared<std::vector<int>>();
    params->rebuild(p.names, positions.get());
    p.params = std::move(params);
    p.positions = std::move(positions);
    if (kept.size() >= MostKept || keptBytesNow + bytes > MostKeptBytes) {
        kept.clear();
        keptBytesNow = 0;
    }
    keptBytesNow += bytes;
    return *kept.insert(sql, std::move(p));
}

Param bindOf(const Variant& v, TFieldType type)
{
    Param p(QString{});
    if (type == ftDate || type == ftTime || isDateTimeType(type))
        p.setDataType(type);
    p.setValue(v);
    return p;
}

} // namespace

QString SqlProperties::value(const QString& name) const
{
    const QString prefix = name + QLatin1Char('=');
    for (const QString& line : m_lines) {
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            return line.mid(prefix.size());
    }
    return QString();
}

void SqlProperties::setValue(const QString& name, const QString& value)
{
    const QString prefix = name + QLatin1Char('=');
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].startsWith(prefix, Qt::CaseInsensitive)) {
            if (value.isEmpty())
                m_lines.removeAt(i);
            else
                m_lines[i] = prefix + value;
            return;
        }
    }
    if (!value.isEmpty())
        m_lines << prefix + value;
}

SqlQuery::SqlQuery(QObject* parent) : DataSet(parent) {}

SqlQuery::~SqlQuery() = default;

void SqlQuery::setSQL(const QString& sql)
{
    Close();
    m_sql = sql.isEmpty() ? QStringList() : QStringList{sql};
    parse();
}

void SqlQuery::addSQL(const QString& line)
{
    Close();
    m_sql << line;
    parse();
}

void SqlQuery::clearSQL()
{
    Close();
    m_sql.clear();
    parse();
}

void SqlQuery::parse()
{
    const ParsedStatement p = parsedStatement(m_sql.size() == 1 ? m_sql.front() : SQL());
    m_marked = p.marked;
    m_order = p.names;
    // A new query of a kept text copies its parameters as built, names folded and indexed once.
    if (p.params && m_params.Count() == 0) {
        m_params = *p.params;
        m_positions = p.positions;
    } else {
        auto positions = std::make_shared<std::vector<int>>();
        m_params.rebuild(p.names, positions.get());
        m_positions = std::move(positions);
    }
    m_positionsLayout = m_params.Layout();
}

std::vector<const Param*> SqlQuery::markerParams() const
{
    std::vector<const Param*> binds;
    binds.reserve(std::size_t(m_order.size()));
    // Parameters added or rebuilt by hand since the parse are found by name.
    if (m_positions && m_params.Layout() == m_positionsLayout) {
        for (const int i : *m_positions)
            binds.push_back(&m_params[i]);
    } else {
        for (const QString& name : m_order)
            binds.push_back(&m_params.ParamByName(name));
    }
    return binds;
}

std::unique_ptr<SqlResult> SqlQuery::execute(SqlRunInfo& info)
{
    RequireConnection(m_connection);
    if (std::ranges::all_of(
            m_sql, [](const QString& line) { return std::ranges::all_of(line, [](QChar c) { return c.isSpace(); }); }))
        throw EDatabaseError(QStringLiteral("A consulta não tem instrução SQL"));
    const std::vector<const Param*> binds = markerParams();
    if (m_connection->OnTrace) {
        // The trace shows the statement as written; the connection sees the marked form.
        const auto trace = m_connection->OnTrace;
        const QScopedValueRollback quiet(m_connection->OnTrace, {});
        trace(SQL());
        return m_connection->run(m_marked, binds, info);
    }
    // Without markers the marked text is the statement itself, shared with its kept parse: the
    // connection finds the text it sent before by that sharing.
    return m_connection->run(m_marked, binds, info);
}

std::unique_ptr<SqlResult> SqlQuery::Fetch()
{
    SqlRunInfo info;
    auto result = execute(info);
    m_rowsAffected = info.rowsAffected;
    return result;
}

void SqlQuery::ExecSQL()
{
    SqlRunInfo info;
    execute(info);
    m_rowsAffected = info.rowsAffected;
    m_insertId = info.insertId;
}

void SqlQuery::InternalOpen()
{
    SqlRunInfo info;
    auto result = execute(info);
    if (!result)
        throw EDatabaseError(QStringLiteral("A instrução não retorna um conjunto de registros"));
    m_rowsAffected = info.rowsAffected;
    clearFields();
    m_autoFields = true;
    QStringList used;
    for (const SqlColumn& c : result->columns()) {
        QString name = c.name;
        // Repeated labels get a suffix, so every field keeps a name of its own.
        for (int k = 1; used.contains(name, Qt::CaseInsensitive); ++k)
            name = c.name + QLatin1Char('_') + QString::number(k);
        used << name;
        Field& f = addField(name, c.fieldType, c.size);
        f.setPrecision(c.precision);
        f.setScale(int(c.decimals));
        f.setIsKey(c.isPrimaryKey());
        f.setAutoGenerateValue(c.isAutoIncrement());
        if (!c.orgTable.isEmpty())
            f.setOrigin((c.db.isEmpty() ? QString() : c.db + QLatin1Char('.')) + c.orgTable + QLatin1Char('.')
                        + c.orgName);
    }
    load(std::move(result));
}

void SqlQuery::load(std::unique_ptr<SqlResult> result)
{
    rowCellsChanged();
    m_result = std::move(result);
    m_edited.clear();
    m_rows.assign(std::size_t(m_result->rowCount()), Row{});
    for (int i = 0; i < m_result->rowCount(); ++i)
        m_rows[std::size_t(i)].raw = i;
}

void SqlQuery::InternalClose()
{
    rowCellsChanged();
    m_result.reset();
    m_rows.clear();
    m_edited.clear();
}

void SqlQuery::Refresh()
{
    if (!Active()) {
        Open();
        return;
    }
    CheckBrowseMode();
    const int recNo = RecNo();
    SqlRunInfo info;
    auto result = execute(info);
    if (!result || result->columnCount() != FieldCount())
        throw EDatabaseError(QStringLiteral("A instrução não retorna um conjunto de registros"));
    load(std::move(result));
    resetCursor(recNo - 1);
}

Variant SqlQuery::InternalGetValue(int record, int field) const
{
    const Row& r = m_rows[std::size_t(record)];
    if (r.edited >= 0)
        return m_edited[std::size_t(r.edited)][std::size_t(field)];
    return m_result->value(r.raw, field);
}

bool SqlQuery::InternalGetCell(int record, int field, SqlCell& cell) const
{
    const Row& r = m_rows[std::size_t(record)];
    if (r.edited >= 0)
        return false;
    cell.data = m_result->cell(r.raw, field, &cell.length);
    cell.column = &m_result->columns()[std::size_t(field)];
    return true;
}

bool SqlQuery::InternalGetRowCells(int record, SqlRowCells& cells) const
{
    const Row& r = m_rows[std::size_t(record)];
    if (r.edited >= 0)
        return false;
    cells = m_result->rowCells(r.raw);
    return true;
}

bool SqlQuery::InternalGetKeptRow(int record, KeptRow& kept) const
{
    // A record written since keeps one value a field, in field order.
    const Row& r = m_rows[std::size_t(record)];
    if (r.edited < 0)
        return InternalGetRowCells(record, kept.cells);
    const std::vector<Variant>& values = m_edited[std::size_t(r.edited)];
    kept.values = values.data();
    kept.count = int(values.size());
    return true;
}

SqlQuery::Target SqlQuery::target() const
{
    Target t;
    if (!m_result)
        return t;
    const auto& cols = m_result->columns();
    const QStringList keyNames = m_properties.value(QStringLiteral("KeyFields"))
                                     .split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts);
    std::vector<int> keyFields;
    for (const QString& k : keyNames) {
        if (Field* f = FindField(k.trimmed()))
            keyFields.push_back(f->index());
        else
            throw EDatabaseError(Format(QStringLiteral("Campo chave '%s' não encontrado"), {k.trimmed()}));
    }
    int anchor = -1;
    for (int k : keyFields) {
        if (!cols[std::size_t(k)].orgTable.isEmpty()) {
            anchor = k;
            break;
        }
    }
    for (std::size_t i = 0; anchor < 0 && i < cols.size(); ++i) {
        if (!cols[i].orgTable.isEmpty())
            anchor = int(i);
    }
    if (anchor < 0)
        return t;
    t.db = cols[std::size_t(anchor)].db;
    t.table = cols[std::size_t(anchor)].orgTable;
    for (std::size_t i = 0; i < cols.size(); ++i) {
        const SqlColumn& c = cols[i];
        if (!c.orgName.isEmpty() && c.orgTable.compare(t.table, Qt::CaseInsensitive) == 0
            && c.db.compare(t.db, Qt::CaseInsensitive) == 0 && !FieldAt(int(i)).Calculated())
            t.columns.push_back(int(i));
    }
    if (!keyFields.empty()) {
        t.keys = keyFields;
    } else {
        for (int i : t.columns) {
            if (cols[std::size_t(i)].isPrimaryKey())
                t.keys.push_back(i);
        }
        if (t.keys.empty()) {
            t.keyIsWholeRow = true;
            for (int i : t.columns) {
                if (!isBlobType(FieldAt(i).DataType()) && FieldAt(i).DataType() != ftMemo)
                    t.keys.push_back(i);
            }
        }
    }
    return t;
}

QString SqlQuery::UpdateTable() const
{
    const Target t = target();
    if (t.table.isEmpty())
        return QString();
    return t.db.isEmpty() ? t.table : t.db + QLatin1Char('.') + t.table;
}

QString SqlQuery::whereClause(const Target& t, const std::vector<Variant>& keyValues, std::vector<Param>& binds) const
{
    QStringList parts;
    for (std::size_t k = 0; k < t.keys.size(); ++k) {
        const int i = t.keys[k];
        const QString col = quoteIdent(m_result->columns()[std::size_t(i)].orgName.isEmpty()
                                           ? FieldAt(i).FieldName()
                                           : m_result->columns()[std::size_t(i)].orgName);
        if (keyValues[k].isNullOrUnassigned()) {
            parts << col + QStringLiteral(" IS NULL");
        } else {
            parts << col + QStringLiteral(" = ?");
            binds.push_back(bindOf(keyValues[k], FieldAt(i).DataType()));
        }
    }
    return QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "))
           + (t.keyIsWholeRow ? QStringLiteral(" LIMIT 1") : QString());
}

void SqlQuery::runWrite(const QString& sql, std::vector<Param>& binds, SqlRunInfo& info)
{
    RequireConnection(m_connection);
    std::vector<const Param*> ptrs;
    ptrs.reserve(binds.size());
    for (const Param& p : binds)
        ptrs.push_back(&p);
    m_connection->run(sql, ptrs, info);
}

int SqlQuery::InternalPost(bool inserting, int record, std::vector<Variant>& values)
{
    const Target t = target();
    if (t.table.isEmpty() || (!inserting && t.keys.empty()))
        throw EDatabaseError(
            QStringLiteral("Não é possível gravar: os registros desta consulta não vêm de uma tabela"));
    const QString table = (t.db.isEmpty() ? QString() : quoteIdent(t.db) + QLatin1Char('.')) + quoteIdent(t.table);
    const auto& cols = m_result->columns();
    std::vector<Param> binds;
    SqlRunInfo info;
    if (inserting) {
        QStringList names, marks;
        for (int i : t.columns) {
            if (values[std::size_t(i)].isNullOrUnassigned())
                continue; // the column's default applies
            names << quoteIdent(cols[std::size_t(i)].orgName);
            marks << QStringLiteral("?");
            binds.push_back(bindOf(values[std::size_t(i)], FieldAt(i).DataType()));
        }
        runWrite(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + names.join(QStringLiteral(", "))
                     + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                 binds, info);
        for (int i : t.columns) {
            if (cols[std::size_t(i)].isAutoIncrement() && values[std::size_t(i)].isNullOrUnassigned()
                && info.insertId != 0)
                values[std::size_t(i)] = Variant(static_cast<long long>(info.insertId));
        }
        rowCellsChanged();
        m_edited.push_back(values);
        m_rows.insert(m_rows.begin() + record, Row{-1, int(m_edited.size()) - 1});
        return record;
    }
    QStringList sets;
    for (int i : t.columns) {
        const Variant old = InternalGetValue(record, i);
        const Variant& now = values[std::size_t(i)];
        if (old.sameValue(now) && old.type() == now.type())
            continue;
        sets << quoteIdent(cols[std::size_t(i)].orgName) + QStringLiteral(" = ?");
        binds.push_back(bindOf(now, FieldAt(i).DataType()));
    }
    if (!sets.isEmpty()) {
        std::vector<Variant> keyValues;
        for (int k : t.keys)
            keyValues.push_back(InternalGetValue(record, k));
        const QString where = whereClause(t, keyValues, binds);
        runWrite(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) + where,
                 binds, info);
        if (info.rowsAffected == 0)
            throw EDatabaseError(resText(ResText::RecordChanged));
    }
    rowCellsChanged();
    Row& r = m_rows[std::size_t(record)];
    if (r.edited >= 0) {
        m_edited[std::size_t(r.edited)] = values;
    } else {
        m_edited.push_back(values);
        r.edited = int(m_edited.size()) - 1;
    }
    return record;
}

void SqlQuery::InternalDelete(int record)
{
    const Target t = target();
    if (t.table.isEmpty() || t.keys.empty())
        throw EDatabaseError(
            QStringLiteral("Não é possível excluir: os registros desta consulta não vêm de uma tabela"));
    const QString table = (t.db.isEmpty() ? QString() : quoteIdent(t.db) + QLatin1Char('.')) + quoteIdent(t.table);
    std::vector<Variant> keyValues;
    for (int k : t.keys)
        keyValues.push_back(InternalGetValue(record, k));
    std::vector<Param> binds;
    const QString where = whereClause(t, keyValues, binds);
    SqlRunInfo info;
    runWrite(QStringLiteral("DELETE FROM ") + table + where, binds, info);
    if (info.rowsAffected == 0)
        throw EDatabaseError(resText(ResText::RecordChanged));
    rowCellsChanged();
    m_rows.erase(m_rows.begin() + record);
}

SqlConnection& RequireConnection(SqlConnection* connection)
{
    if (!connection)
        throw EDatabaseError(QStringLiteral("A consulta não tem uma conexão com o banco de dados"));
    return *connection;
}
