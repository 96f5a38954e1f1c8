#include "KyZDataSet.h"

#include "KyAuditoriaLote.h"

#include "Exception.h"
#include "Formats.h"
#include "KyDBUtils.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStrUtils.h"
#include "ResourceStrings.h"
#include "SqlQuery.h"
#include "SqlText.h"
#include "SqlTransaction.h"

#include <QHash>
#include <mysql.h>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScopedValueRollback>

#include <cmath>

namespace {

const QString SPropertyNotSet = QStringLiteral("Propriedade não configurada: %s");
const QString SNoMaster = QStringLiteral("Falta o registro principal.");
const QString SInclusao = QStringLiteral("Inclusao");
const QString SAlteracao = QStringLiteral("Alteracao");
const QString SExclusao = QStringLiteral("Exclusao");
const QString STempoLimiteConsulta = QStringLiteral(
    "A consulta excedeu o tempo limite de %d segundo(s) e foi interrompida. Refine o filtro e tente novamente.");

// The user of the audit rows: the one given, else the session's. A bare number: anything else in
// the user text cannot reach the row.
Variant auditUser(const QString& given)
{
    const QString user = given.isEmpty() ? GetSession().GetAsString(QStringLiteral("Usuario_Id")) : given;
    return Variant(static_cast<long long>(TryStrToInt64(user.trimmed()).value_or(0)));
}

QStringList splitDetail(const QString& names)
{
    QString s = names;
    s.replace(QLatin1Char(';'), QLatin1Char(','));
    QStringList out;
    for (const QString& n : s.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out << n.trimmed();
    return out;
}

QStringList splitMaster(const QString& names)
{
    QStringList out;
    for (const QString& n : names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out << n.trimmed();
    return out;
}

bool isZero(const Variant& v)
{
    switch (v.type()) {
    case Variant::Type::Bool: return !*v.get<bool>();
    case Variant::Type::Int: return *v.get<std::int64_t>() == 0;
    case Variant::Type::Double: return *v.get<double>() == 0.0;
    case Variant::Type::Currency: return v.get<Currency>()->raw() == 0;
    case Variant::Type::DateTime: return v.get<TDateTime>()->isZero();
    default: return false;
    }
}

// How the server tells a value a change stored equal to the one bound for it, strictly enough that
// equal means the program would find them the same too (None: the stored value is read back).
enum class Exact : std::uint8_t { None, Value, Text, Bytes, DateTime, Time };

Exact exactOf(const SqlColumn& c)
{
    switch (c.mysqlType) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_YEAR:
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
    case MYSQL_TYPE_DOUBLE:
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE: return Exact::Value;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_DATETIME2:
    case MYSQL_TYPE_TIMESTAMP:
    case MYSQL_TYPE_TIMESTAMP2: return Exact::DateTime;
    case MYSQL_TYPE_TIME:
    case MYSQL_TYPE_TIME2: return Exact::Time;
    case MYSQL_TYPE_VARCHAR:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_ENUM:
    case MYSQL_TYPE_SET:
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_JSON: return c.charset == 63 ? Exact::Bytes : Exact::Text;
    default: return Exact::None; // a bit, a single-precision float, ...
    }
}

// The server's test that a variable holds what the marker binds: texts as their characters
// (case, accents and trailing blanks count), dates and times to the microsecond.
QString sameAs(Exact exact, const QString& variable, const QString& marker)
{
    switch (exact) {
    case Exact::Value: return variable + QStringLiteral(" <=> ") + marker;
    case Exact::Text:
        return QStringLiteral("(BINARY CONVERT(%1 USING utf8mb4)) <=> (BINARY CONVERT(%2 USING utf8mb4))")
            .arg(variable, marker);
    case Exact::Bytes: return QStringLiteral("(BINARY %1) <=> (BINARY %2)").arg(variable, marker);
    case Exact::DateTime: return QStringLiteral("CAST(%1 AS DATETIME(6)) <=> %2").arg(variable, marker);
    case Exact::Time: return QStringLiteral("CAST(%1 AS TIME(6)) <=> %2").arg(variable, marker);
    case Exact::None: break;
    }
    return QStringLiteral("FALSE");
}

// The tables with a BEFORE UPDATE trigger, which may store other values than those bound, as the
// connection's server holds them; asked once per table and server session.
class TriggerTables final : public QObject {
public:
    using QObject::QObject;
    unsigned long session = 0;
    QHash<QString, bool> rewrites;
};

bool rewritesOnUpdate(SqlConnection& connection, const QString& table)
{
    auto* known = connection.findChild<TriggerTables*>(QString(), Qt::FindDirectChildrenOnly);
    if (!known)
        known = new TriggerTables(&connection);
    if (known->session != connection.ThreadId()) {
        known->rewrites.clear();
        known->session = connection.ThreadId();
    }
    QString name = table;
    name.remove(QLatin1Char('`'));
    if (auto it = known->rewrites.constFind(name.toLower()); it != known->rewrites.constEnd())
        return *it;
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    bool rewrites = true;
    try {
        rewrites = KyScalar(connection,
                            QStringLiteral("SELECT COUNT(*) FROM information_schema.TRIGGERS"
                                           " WHERE EVENT_OBJECT_SCHEMA = COALESCE(:Esquema, DATABASE())"
                                           " AND EVENT_OBJECT_TABLE = :Tabela AND ACTION_TIMING = 'BEFORE'"
                                           " AND EVENT_MANIPULATION = 'UPDATE'"),
                            {{"Esquema", dot < 0 ? Variant::null() : Variant(name.left(dot))},
                             {"Tabela", Variant(name.mid(dot + 1))}})
                       .toInt64()
                   != 0;
    } catch (const EDatabaseError&) {
        // Not known: the stored values are read back.
        return true;
    }
    known->rewrites.insert(name.toLower(), rewrites);
    return rewrites;
}

} // namespace

TKyZDataSet::TKyZDataSet(QObject* owner)
    : ClientDataSet(owner), m_metadata(std::make_unique<TKyMetadata>()), m_query(std::make_unique<SqlReadOnlyQuery>())
{
    // Its post writes the buffer's values to the database first.
    setPostsHeldValues(false);
}

// A change's compound statement with, for each of its markers in order, where its value comes
// from: a field's value when the edit began, its value now, or one of the audit rows' values.
struct TKyZDataSet::ChangePlans {
    enum class From { Nothing, Old, Now, Audit };
    struct Source {
        From from = From::Nothing;
        int index = 0;
    };
    struct Plan {
        QString sql;
        std::vector<Source> sources;
    };
    QHash<QString, Plan> byShape;
    // Per field, how the server tells its stored value equal to a bound one, by the field's column
    // in the open's result.
    std::vector<std::uint8_t> exact;
};

TKyZDataSet::~TKyZDataSet() = default;

bool TKyZDataSet::SameValue(const Variant& a, const Variant& b)
{
    const bool na = a.isNullOrUnassigned(), nb = b.isNullOrUnassigned();
    if (na || nb)
        return na && nb;
    const bool sa = a.type() == Variant::Type::String, sb = b.type() == Variant::Type::String;
    if (sa || sb)
        return sa && sb && *a.get<QString>() == *b.get<QString>();
    if (isZero(a) || isZero(b))
        return isZero(a) && isZero(b);
    return a.sameValue(b)
           || (a.type() == Variant::Type::DateTime && b.type() == Variant::Type::DateTime
               && a.get<TDateTime>()->value() == b.get<TDateTime>()->value());
}

void TKyZDataSet::ensureConnection() const
{
    if (!m_connection)
        throw Exception(Format(SPropertyNotSet, {QStringLiteral("Connection")}));
}

void TKyZDataSet::setDetailFields(const QString& fields)
{
    m_detailFields = fields;
    if (Active())
        ReOpen();
}

QString TKyZDataSet::detailCondition() const
{
    if (!MasterSource() || !MasterSource()->DataSet())
        return QString();
    QStringList parts;
    for (const QString& name : splitDetail(m_detailFields)) {
        if (const TKyMetaField* meta = m_metadata->FindField(name))
            parts << meta->GetOrigin() + QStringLiteral(" = :") + name;
    }
    return parts.join(QStringLiteral(" AND "));
}

QStringList TKyZDataSet::detailFieldList() const
{
    return splitDetail(m_detailFields);
}

void TKyZDataSet::Prepare()
{
    const QString sql = m_metadata->SelectSQL(detailCondition());
    if (sql != m_commandText)
        m_commandText = sql;
}

void TKyZDataSet::copyDataSetParams(::Params& params) const
{
    for (int i = 0; i < m_params.Count(); ++i) {
        if (Param* p = params.FindParam(m_params[i].Name())) {
            p->setDataType(m_params[i].DataType());
            p->setValue(m_params[i].Value());
        }
    }
}

void TKyZDataSet::copyMasterValues(SqlReadOnlyQuery& q) const
{
    ::DataSet* master = MasterSource() ? MasterSource()->DataSet() : nullptr;
    if (!master)
        return;
    const QStringList detail = splitDetail(m_detailFields);
    const QStringList masters = splitMaster(MasterFields());
    for (qsizetype i = 0; i < detail.size() && i < masters.size(); ++i) {
        Param& p = q.ParamByName(detail[i]);
        // A closed master has no fields: the detail then holds no rows.
        const Field* mf = master->Active() ? &master->FieldByName(masters[i]) : nullptr;
        if (mf)
            p.setDataType(mf->DataType());
        p.setValue(mf ? mf->Value() : Variant::null());
    }
}

void TKyZDataSet::fillParams(::Params& params, bool editing, bool withDataSetParams)
{
    if (withDataSetParams)
        copyDataSetParams(params);
    for (int i = 0; i < FieldCount(); ++i) {
        const Field& f = FieldAt(i);
        if (Param* p = params.FindParam(QStringLiteral("OLD_") + f.FieldName())) {
            p->setDataType(f.DataType());
            p->setValue(editing && std::size_t(i) < m_oldValues.size() ? m_oldValues[std::size_t(i)] : f.Value());
        }
        if (Param* p = params.FindParam(f.FieldName())) {
            p->setDataType(f.DataType());
            p->setValue(f.Value());
        }
    }
}

std::int64_t TKyZDataSet::execute(const QString& sql, bool editing, bool withDataSetParams, std::uint64_t* insertId)
{
    ensureConnection();
    m_query->Close();
    m_query->setConnection(m_connection);
    m_query->setSQL(sql);
    fillParams(m_query->params(), editing, withDataSetParams);
    m_query->ExecSQL();
    if (insertId)
        *insertId = m_query->LastInsertId();
    return m_query->RowsAffected();
}

void TKyZDataSet::DoBeforeOpen()
{
    Prepare();
    ClientDataSet::DoBeforeOpen();
}

void TKyZDataSet::createFields(const SqlResult& result)
{
    const auto& cols = result.columns();
    std::size_t next = 0;
    auto addColumn = [&](std::size_t c) {
        Field& f = addField(cols[c].name, cols[c].fieldType, cols[c].size);
        f.setPrecision(cols[c].precision);
        f.setScale(int(cols[c].decimals));
        f.setAutoGenerateValue(cols[c].isAutoIncrement());
        f.setIsKey(cols[c].isPrimaryKey());
    };
    // The SELECT lists the descriptions that are not calculated, in order; calculated ones take
    // their place between them.
    for (const auto& meta : m_metadata->Fields()) {
        if (meta->has(ffCalc)) {
            Field& f = addField(meta->FieldName, meta->DataType, meta->Size);
            f.setFieldKind(TFieldKind::Calculated);
        } else if (next < cols.size()) {
            addColumn(next++);
        }
    }
    while (next < cols.size())
        addColumn(next++);
    for (int i = 0; i < FieldCount(); ++i) {
        if (const TKyMetaField* meta = m_metadata->FindField(FieldAt(i).FieldName()))
            dress(FieldAt(i), *meta);
    }
    m_autoFields = true;
}

void TKyZDataSet::dress(Field& f, const TKyMetaField& m)
{
    if (m.has(ffCalc))
        f.setFieldKind(TFieldKind::Calculated);
    f.setRequired(m.has(ffRequired));
    f.setReadOnly(m.has(ffReadOnly));
    f.setVisible(!m.has(ffHide));
    switch (m.Alignment) {
    case faLeft: f.setAlignment(TAlignment::Left); break;
    case faRight: f.setAlignment(TAlignment::Right); break;
    case faCenter: f.setAlignment(TAlignment::Center); break;
    case faDefault: break;
    }
    f.setDisplayLabel(m.DisplayLabel);
    f.setDisplayWidth(m.DisplayWidth);
    if (isNumericType(f.DataType()) || isDateTimeType(f.DataType()))
        f.setDisplayFormat(m.DisplayFormat);
    if (!m.ValidChars.isEmpty())
        f.setValidChars(m.ValidChars);
    if (m.MinValue != 0 || m.MaxValue != 0) {
        const bool integral = isIntegerType(f.DataType());
        f.setMinValue(integral ? std::trunc(m.MinValue) : m.MinValue);
        f.setMaxValue(integral ? std::trunc(m.MaxValue) : m.MaxValue);
    }
    f.setEditMask(m.EditMask);
    f.OnChange = m.OnChange;
    f.OnGetText = m.OnGetText;
    f.OnSetText = m.OnSetText;
    if (m.has(ffSecret)) {
        // Neither the display nor the edit text carries the value, so no grid, copy, export or
        // editor ever holds it; the mask typed back (an editor left untouched) changes nothing.
        f.OnGetText = [inner = m.OnGetText](Field& field, QString& text, bool display) {
            if (inner)
                inner(field, text, display);
            if (!text.isEmpty())
                text = QString::fromLatin1(KyMascaraSecreta);
        };
        f.OnSetText = [inner = m.OnSetText](Field& field, const QString& text) {
            if (text == QLatin1String(KyMascaraSecreta))
                return;
            if (inner)
                inner(field, text);
            else if (text.isEmpty() && !isStringType(field.DataType()))
                field.Clear();
            else
                field.setAsString(text);
        };
    }
}

void TKyZDataSet::InternalOpen()
{
    ensureConnection();
    m_query->Close();
    m_query->setConnection(m_connection);
    // The limit holds for this statement only, on the server's side.
    m_query->setSQL(m_statementTimeout > 0
                        ? QStringLiteral("SET STATEMENT max_statement_time=%1 FOR ").arg(m_statementTimeout)
                              + m_commandText
                        : m_commandText);
    copyDataSetParams(m_query->params());
    copyMasterValues(*m_query);
    std::shared_ptr<SqlResult> result;
    try {
        result = m_query->Fetch();
    } catch (const ESqlError& e) {
        if (m_statementTimeout > 0 && e.StatementTimedOut())
            throw EDatabaseError(Format(STempoLimiteConsulta, {m_statementTimeout}));
        throw;
    }
    if (!result)
        throw EDatabaseError(QStringLiteral("A instrução não retorna um conjunto de registros"));
    if (FieldCount() == 0)
        createFields(*result);
    m_changePlans = std::make_unique<ChangePlans>();
    m_changePlans->exact.assign(std::size_t(FieldCount()), 0);
    for (const SqlColumn& column : result->columns()) {
        if (const Field* f = FindField(column.name))
            m_changePlans->exact[std::size_t(f->index())] = std::uint8_t(exactOf(column));
    }
    adoptResult(std::move(result));
    ClientDataSet::InternalOpen();
}

void TKyZDataSet::DoAfterOpen()
{
    ClientDataSet::DoAfterOpen();
    m_oldValues.assign(std::size_t(FieldCount()), Variant());
    m_masterValues = currentMasterValues();
}

void TKyZDataSet::DoBeforeClose()
{
    // Pending edits are written, not lost; a failing post keeps the dataset open.
    if (IsEditing())
        Post();
    ClientDataSet::DoBeforeClose();
}

void TKyZDataSet::DoAfterClose()
{
    // The plans name fields by position: a new open may bring other fields.
    m_changePlans.reset();
    m_oldValues.clear();
    m_masterValues.clear();
    ClientDataSet::DoAfterClose();
}

void TKyZDataSet::ReOpen()
{
    Close();
    Open();
}

void TKyZDataSet::DoBeforeInsert()
{
    ClientDataSet::DoBeforeInsert();
    ::DataSet* master = MasterSource() ? MasterSource()->DataSet() : nullptr;
    if (!master)
        return;
    if (m_masterPost && master->IsEditing())
        master->Post();
    const TDataSetState s = MasterSource()->State();
    if (master->IsEmpty() && s != TDataSetState::dsEdit && s != TDataSetState::dsInsert)
        throw Exception(SNoMaster);
}

void TKyZDataSet::DoNewRecord()
{
    const TDateTime now = TDateTime::now();
    for (int i = 0; i < FieldCount(); ++i) {
        Field& f = FieldAt(i);
        const TKyMetaField* meta = m_metadata->FindField(f.FieldName());
        if (!meta || meta->DefaultValue.isNullOrUnassigned())
            continue;
        if (meta->DefaultValue.type() != Variant::Type::String) {
            ForceValue(f, meta->DefaultValue);
            continue;
        }
        QString text = *meta->DefaultValue.get<QString>();
        text = ReplaceAllText(text, QStringLiteral("{DateTime}"),
                              FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), now));
        text = ReplaceAllText(text, QStringLiteral("{Date}"), FormatDateTime(QStringLiteral("dd/mm/yyyy"), now));
        text = ReplaceAllText(text, QStringLiteral("{Time}"), FormatDateTime(QStringLiteral("hh:nn:ss"), now));
        text = GetSession().ReplaceValues(text);
        ForceValue(f, Variant(text));
    }
    if (::DataSet* master = MasterSource() ? MasterSource()->DataSet() : nullptr) {
        const QStringList detail = splitDetail(m_detailFields);
        const QStringList masters = splitMaster(MasterFields());
        for (qsizetype i = 0; i < detail.size() && i < masters.size(); ++i)
            ForceValue(FieldByName(detail[i]), master->FieldByName(masters[i]).Value());
    }
    ClientDataSet::DoNewRecord();
}

void TKyZDataSet::DoAfterEdit()
{
    m_oldValues.resize(std::size_t(FieldCount()));
    for (int i = 0; i < FieldCount(); ++i)
        m_oldValues[std::size_t(i)] = FieldAt(i).Value();
    ClientDataSet::DoAfterEdit();
}

void TKyZDataSet::DoBeforePost()
{
    if (BeforeRequired)
        BeforeRequired(*this);
    CheckRequired();
    ClientDataSet::DoBeforePost();
}

void TKyZDataSet::DoBeforeUpdate(TUpdateKind kind)
{
    if (BeforeUpdate)
        BeforeUpdate(*this, kind);
}

void TKyZDataSet::DoAfterUpdate(TUpdateKind kind)
{
    if (AfterUpdate)
        AfterUpdate(*this, kind);
}

Field* TKyZDataSet::keyField() const
{
    return FindField(m_idField.isEmpty() ? QStringLiteral("Id") : m_idField);
}

int TKyZDataSet::InternalPost(bool inserting, int record, std::vector<Variant>& values)
{
    ensureConnection();
    Field* key = inserting ? keyField() : nullptr;
    const Variant keyBefore = key ? values[std::size_t(key->index())] : Variant();
    // A post that fails keeps the key the user had.
    auto restoreKey = qScopeGuard([&] {
        if (key)
            values[std::size_t(key->index())] = keyBefore;
    });
    std::vector<std::pair<std::size_t, Variant>> stored;
    // A deadlock or a lock-wait timeout of the post's own transaction starts it over, the checks
    // of the update hooks with it: a duplicate the other workstation wrote meanwhile is then the
    // hooks' refusal. Inside a caller's transaction the post runs once.
    KyRetryOnDeadlock(*m_connection, [&] {
        if (key)
            values[std::size_t(key->index())] = keyBefore;
        stored.clear();
        postToServer(inserting, record, values, key, stored);
    });
    restoreKey.dismiss();
    for (auto& [index, value] : stored)
        values[index] = std::move(value);
    return ClientDataSet::InternalPost(inserting, record, values);
}

void TKyZDataSet::postToServer(bool inserting, int record, std::vector<Variant>& values, Field* key,
                               std::vector<std::pair<std::size_t, Variant>>& stored)
{
    SqlTransaction tx(*m_connection);
    const TUpdateKind kind = inserting ? ukInsert : ukModify;
    DoBeforeUpdate(kind);
    QString sql;
    if (inserting) {
        sql = m_metadata->InsertSQL();
    } else {
        m_metadata->SetModified(false);
        for (int i = 0; i < FieldCount(); ++i) {
            const Field& f = FieldAt(i);
            const Variant old = std::size_t(i) < m_oldValues.size() ? m_oldValues[std::size_t(i)] : Variant();
            if (!SameValue(f.Value(), old))
                m_metadata->SetModified(f.FieldName(), true);
        }
        sql = m_metadata->ModifySQL();
    }
    if (!inserting && !sql.trimmed().isEmpty()) {
        // The audit rows go with the change.
        stored = postChange(sql);
    } else if (!sql.trimmed().isEmpty()) {
        std::uint64_t insertId = 0;
        try {
            execute(sql, false, false, &insertId);
        } catch (const ESqlError& e) {
            if (OnUpdateError)
                OnUpdateError(*this, kind, e);
            throw;
        }
        // Only a value the INSERT itself generated is the new key (a key given by the form
        // stays as it was).
        if (key && insertId != 0)
            values[std::size_t(key->index())] =
                coerceToFieldType(Variant(static_cast<long long>(insertId)), key->DataType());
        stored = readStored(inserting);
    }
    if (inserting || sql.trimmed().isEmpty())
        writeAudit(inserting ? SInclusao : SAlteracao, !inserting);
    if (m_replication)
        composeReplication(inserting ? SInclusao : SAlteracao, !inserting, false);
    DoAfterUpdate(kind);
    // Committed before the rows in memory change: a failed commit (a lost connection) leaves
    // them as they were and the record in edit, exactly as a failed statement does.
    CheckPost(inserting, record, values);
    tx.commit();
}

std::vector<std::pair<std::size_t, Variant>> TKyZDataSet::readStored(bool inserting)
{
    const QString sql = m_metadata->StoredSQL(inserting);
    if (sql.isEmpty())
        return {};
    m_query->Close();
    m_query->setConnection(m_connection);
    m_query->setSQL(sql);
    fillParams(m_query->params(), false, false);
    const std::unique_ptr<SqlResult> stored = m_query->Fetch();
    return stored ? storedValues(*stored) : std::vector<std::pair<std::size_t, Variant>>();
}

std::vector<std::pair<std::size_t, Variant>> TKyZDataSet::storedValues(const SqlResult& stored) const
{
    std::vector<std::pair<std::size_t, Variant>> out;
    // A key the server gave that no field holds finds nothing: the record stays as typed.
    if (stored.rowCount() != 1)
        return out;
    for (int c = 0; c < stored.columnCount(); ++c) {
        if (const Field* f = FindField(stored.columns()[std::size_t(c)].name))
            out.emplace_back(std::size_t(f->index()), coerceToFieldType(stored.value(0, c), f->DataType()));
    }
    return out;
}

bool TKyZDataSet::unchanged(const SqlResult& current) const
{
    if (current.rowCount() == 0)
        return false;
    for (int c = 0; c < current.columnCount(); ++c) {
        const Field* f = FindField(current.columns()[std::size_t(c)].name);
        if (!f)
            continue;
        const std::size_t i = std::size_t(f->index());
        const Variant old = i < m_oldValues.size() ? m_oldValues[i] : Variant();
        if (!SameValue(coerceToFieldType(current.value(0, c), f->DataType()), old))
            return false;
    }
    return true;
}

namespace {

// What a post sets aside before its compound statement, to undo just the compound inside a
// caller's transaction; in the post's own transaction the rollback undoes it anyway.
const QString SPontoGravacao = QStringLiteral("KyGravacaoRegistro");

} // namespace

namespace {

// The change as an UPDATE that notes what it found and stored, checked on the server, with the
// locked read and the read-back only when the check fails; empty when the change needs them.
QString checkedChange(const DataSet& ds, const TKyMetadata& metadata, const std::vector<std::uint8_t>& exacts,
                      SqlConnection& connection, const QString& modifySql)
{
    // The UPDATE notes each written column's value before it and what the column holds after it
    // (the assignments run left to right), then the key's own assignment, which changes nothing,
    // notes the new values and that the row was there. Only when one of them is not what the edit
    // began from or wrote, the UPDATE is undone and the change runs with the row read under its
    // lock and read back after, as every change of a table whose trigger may rewrite what it stores.
    const TKyMetaField* key = nullptr;
    QStringList keys, sets, after, same;
    int n = 0;
    for (const auto& meta : metadata.Fields()) {
        if (meta->has(ffKey)) {
            if (meta->Modified || meta->GetOrigin().contains(QLatin1Char('(')))
                return QString();
            key = key ? key : meta.get();
            keys << meta->GetOriginField() + QStringLiteral(" = :OLD_") + meta->FieldName;
        }
        if (!meta->has(ffModify) || !meta->Modified || meta->has(ffCalc))
            continue;
        const Field* f = ds.FindField(meta->FieldName);
        const std::size_t i = f ? std::size_t(f->index()) : exacts.size();
        const Exact exact = i < exacts.size() ? Exact(exacts[i]) : Exact::None;
        if (exact == Exact::None)
            return QString();
        const QString column = meta->GetOriginField();
        const QString before = QStringLiteral("@KyAntes%1").arg(n), now = QStringLiteral("@KyDepois%1").arg(n);
        const QString marker = QLatin1Char(':') + meta->FieldName;
        sets << QStringLiteral("%1 = IF(ISNULL(%2 := %1), %3, %3)").arg(column, before, marker);
        after << QStringLiteral("ISNULL(%1 := %2)").arg(now, column);
        same << QLatin1Char('(') + sameAs(exact, before, QStringLiteral(":OLD_") + meta->FieldName) + QLatin1Char(')')
             << QLatin1Char('(') + sameAs(exact, now, marker) + QLatin1Char(')');
        ++n;
    }
    if (!key || n == 0 || rewritesOnUpdate(connection, metadata.UpdateTable()))
        return QString();
    const QString keyColumn = key->GetOriginField();
    sets << QStringLiteral("%1 = IF(%2 + (@KyAchou := 1), %1, %1)").arg(keyColumn, after.join(QStringLiteral(" + ")));
    QStringList slow{QStringLiteral("ROLLBACK TO SAVEPOINT ") + SPontoGravacao, metadata.LockSQL(), modifySql};
    const QString storedSql = metadata.StoredSQL(false);
    if (!storedSql.isEmpty())
        slow << storedSql;
    return QStringLiteral("SET @KyAchou = 0;\nUPDATE ") + metadata.UpdateTable() + QStringLiteral(" SET ")
           + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + keys.join(QStringLiteral(" AND "))
           + QStringLiteral(";\nIF NOT (@KyAchou AND ") + same.join(QStringLiteral(" AND ")) + QStringLiteral(") THEN ")
           + slow.join(QStringLiteral("; ")) + QStringLiteral("; END IF");
}

} // namespace

std::vector<std::pair<std::size_t, Variant>> TKyZDataSet::postChange(const QString& modifySql)
{
    std::vector<Param> audit;
    const QString auditSql = auditInsert(SAlteracao, true, audit);
    if (!m_changePlans)
        m_changePlans = std::make_unique<ChangePlans>();
    // The UPDATE and the audit INSERT tell the whole compound: the lock's and the read-back's
    // columns are the UPDATE's.
    const QString shape = modifySql + QLatin1Char('\n') + auditSql;
    auto plan = m_changePlans->byShape.constFind(shape);
    if (plan == m_changePlans->byShape.constEnd()) {
        QStringList steps{QStringLiteral("SAVEPOINT ") + SPontoGravacao};
        const QString checked = checkedChange(*this, *m_metadata, m_changePlans->exact, *m_connection, modifySql);
        if (!checked.isEmpty()) {
            steps << checked;
        } else {
            steps << m_metadata->LockSQL() << modifySql;
            const QString storedSql = m_metadata->StoredSQL(false);
            if (!storedSql.isEmpty())
                steps << storedSql;
        }
        if (!auditSql.isEmpty())
            steps << auditSql;
        const ParsedSql parsed = parseNamedParams(steps.join(QStringLiteral(";\n")));
        ChangePlans::Plan made{parsed.marked, {}};
        // Each marker's value as fillParams gives it (a later field's match wins), the audit's
        // own values over those.
        for (const QString& name : parsed.names) {
            ChangePlans::Source source;
            for (int i = 0; i < FieldCount(); ++i) {
                const QString& field = FieldAt(i).FieldName();
                if (name.compare(QStringLiteral("OLD_") + field, Qt::CaseInsensitive) == 0)
                    source = {ChangePlans::From::Old, i};
                if (name.compare(field, Qt::CaseInsensitive) == 0)
                    source = {ChangePlans::From::Now, i};
            }
            for (std::size_t k = 0; k < audit.size(); ++k) {
                if (name.compare(audit[k].Name(), Qt::CaseInsensitive) == 0)
                    source = {ChangePlans::From::Audit, int(k)};
            }
            made.sources.push_back(source);
        }
        plan = m_changePlans->byShape.insert(shape, std::move(made));
    }
    std::vector<Param> values;
    values.reserve(plan->sources.size());
    for (const ChangePlans::Source& source : plan->sources) {
        Param& p = values.emplace_back(QString());
        switch (source.from) {
        case ChangePlans::From::Nothing: break;
        case ChangePlans::From::Old:
        case ChangePlans::From::Now: {
            const Field& f = FieldAt(source.index);
            const std::size_t i = std::size_t(source.index);
            p.setDataType(f.DataType());
            p.setValue(source.from == ChangePlans::From::Old && i < m_oldValues.size() ? m_oldValues[i] : f.Value());
            break;
        }
        case ChangePlans::From::Audit: p = audit[std::size_t(source.index)]; break;
        }
    }
    std::vector<const Param*> binds;
    binds.reserve(values.size());
    for (const Param& p : values)
        binds.push_back(&p);
    std::vector<std::pair<std::size_t, Variant>> stored;
    int results = 0;
    bool changed = false;
    try {
        m_connection->runSteps(plan->sql, binds, [&](std::unique_ptr<SqlResult> result) {
            if (results++ == 0) {
                // The row as it stood under the lock, before the UPDATE: gone or changed elsewhere,
                // the change must not stand.
                if (!unchanged(*result)) {
                    changed = true;
                    throw EDatabaseError(resText(ResText::RecordChanged));
                }
            } else {
                stored = storedValues(*result);
            }
        });
    } catch (const EDatabaseError& e) {
        if (!m_connection->TransactionLost() && m_connection->Connected() && m_connection->InTransaction()) {
            try {
                m_connection->RollbackToSavepoint(SPontoGravacao);
            } catch (const EDatabaseError&) {
                // The compound may have failed before its savepoint: the transaction's own
                // rollback undoes it.
            }
        }
        const auto* sqlError = dynamic_cast<const ESqlError*>(&e);
        if (sqlError && !changed && OnUpdateError)
            OnUpdateError(*this, ukModify, *sqlError);
        throw;
    }
    return stored;
}

void TKyZDataSet::DoBeforeDelete()
{
    ensureConnection();
    SqlTransaction tx(*m_connection);
    ClientDataSet::DoBeforeDelete();
    DoBeforeUpdate(ukDelete);
    const std::int64_t rows = execute(m_metadata->DeleteSQL(), false, true);
    if (rows == 0)
        throw EDatabaseError(resText(ResText::RecordChanged));
    writeAudit(SExclusao, false);
    if (m_replication)
        composeReplication(SExclusao, false, true);
    DoAfterUpdate(ukDelete);
    tx.commit();
}

namespace {

// The column an audit row names: the origin's column when the origin is a column ("Tabela.Coluna"
// or "Coluna"); the field's name when it is an expression, whose text after its first "." would
// name nothing.
QString auditAttribute(const TKyMetaField& meta)
{
    static const QRegularExpression coluna(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    return coluna.match(meta.GetOrigin().trimmed()).hasMatch() ? meta.GetOriginField() : meta.FieldName;
}

} // namespace

QString TKyZDataSet::auditInsert(const QString& operation, bool onlyChanged, std::vector<Param>& values)
{
    struct Entry {
        QString attribute;
        QString value;
        int type;
    };
    std::vector<Entry> entries;
    for (int i = 0; i < FieldCount(); ++i) {
        Field& f = FieldAt(i);
        const TKyMetaField* meta = m_metadata->FindField(f.FieldName());
        if (!meta || !meta->has(ffHistory))
            continue;
        if (onlyChanged) {
            const Variant old = std::size_t(i) < m_oldValues.size() ? m_oldValues[std::size_t(i)] : Variant();
            if (SameValue(f.Value(), old))
                continue;
        }
        QString text;
        if (meta->has(ffSecret))
            text = f.IsNull() || f.AsString().isEmpty() ? QString() : QString::fromLatin1(KyAuditoriaSecreta);
        else
            text = AuditText ? AuditText(f) : f.AsString();
        entries.push_back({auditAttribute(*meta), text, int(f.DataType())});
    }
    if (entries.empty())
        return QString();
    // One row per audited field in one statement; what the rows share is bound once, under names
    // no field of a dataset takes, as the statement may share its markers with the post's own.
    QStringList rows;
    for (std::size_t k = 0; k < entries.size(); ++k)
        rows << QStringLiteral("(:KyAudOperacao, :KyAudEntidade, :KyAudChave, :KyAudAtributo%1, :KyAudValor%1, "
                               ":KyAudTipo%1, :KyAudData, :KyAudHora, :KyAudUsuario)")
                    .arg(k);
    const TDateTime now = TDateTime::now();
    const TDateTime::Parts clock = now.decode();
    const Field& key = FieldByName(m_idField.isEmpty() ? QStringLiteral("Id") : m_idField);
    values.reserve(6 + 3 * entries.size());
    const auto set = [&values](const QString& name, const Variant& value, TFieldType type = ftUnknown) {
        Param& p = values.emplace_back(name);
        p.setDataType(type);
        p.setValue(value);
    };
    set(QStringLiteral("KyAudOperacao"), operation);
    set(QStringLiteral("KyAudEntidade"), m_metadata->UpdateTable());
    set(QStringLiteral("KyAudChave"), Variant(static_cast<long long>(key.AsInt64())));
    // The workstation's day and whole second, as dates travel.
    set(QStringLiteral("KyAudData"), now.datePart(), ftDate);
    set(QStringLiteral("KyAudHora"), TDateTime::fromTime(clock.hour, clock.minute, clock.second), ftTime);
    set(QStringLiteral("KyAudUsuario"), auditUser(m_user));
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const QString n = QString::number(k);
        set(QStringLiteral("KyAudAtributo") + n, entries[k].attribute);
        set(QStringLiteral("KyAudValor") + n, entries[k].value);
        set(QStringLiteral("KyAudTipo") + n, entries[k].type);
    }
    return QStringLiteral("INSERT INTO Historico.Historico(Operacao, Entidade, Chave, Atributo, Valor, Tipo, "
                          "DataOperacao, HoraOperacao, Usuario)\n        VALUES ")
           + rows.join(QStringLiteral(",\n               "));
}

void TKyZDataSet::writeAudit(const QString& operation, bool onlyChanged)
{
    std::vector<Param> values;
    const QString sql = auditInsert(operation, onlyChanged, values);
    if (sql.isEmpty())
        return;
    auto q = KyReadQuery(*m_connection, sql);
    for (const Param& value : values) {
        Param& p = q->ParamByName(value.Name());
        p.setDataType(value.DataType());
        p.setValue(value.Value());
    }
    q->ExecSQL();
}

void TKyZDataSet::composeReplication(const QString& operation, bool onlyChanged, bool isDelete)
{
    m_replicationDML.clear();
    m_replicationTable.clear();
    m_replicationOperation.clear();
    const QString table = m_metadata->UpdateTable().toLower();
    auto literal = [&](const Field& f) -> QString {
        const QString text = f.AsString();
        if (text.isEmpty())
            return QStringLiteral("NULL");
        const TFieldType t = f.DataType();
        if (isIntegerType(t))
            return text;
        if (isFloatType(t))
            return QString::number(f.AsFloat(), 'g', 15);
        if (isDecimalType(t))
            return f.AsCurrency().toString();
        if (t == ftDate)
            return m_connection->QuotedString(FormatDateTime(QStringLiteral("yyyy-mm-dd"), f.AsDateTime()));
        if (isDateTimeType(t))
            return m_connection->QuotedString(FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), f.AsDateTime()));
        return m_connection->QuotedString(text);
    };
    auto metaOf = [&](const Field& f) { return m_metadata->FindField(f.FieldName()); };
    QString dml;
    if (isDelete) {
        if (FieldCount() == 0)
            return;
        const Field& k = FieldAt(0);
        const TKyMetaField* meta = metaOf(k);
        if (!meta || !(meta->Flags & (ffKey | ffInsert | ffModify)))
            return;
        dml = QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + meta->GetOriginField()
              + QStringLiteral(" = ") + literal(k);
    } else {
        QStringList cols, vals, sets;
        QString keyCol, keyVal;
        for (int i = 0; i < FieldCount(); ++i) {
            const Field& f = FieldAt(i);
            const TKyMetaField* meta = metaOf(f);
            if (!meta || !(meta->Flags & (ffKey | ffInsert | ffModify)))
                continue;
            if (meta->has(ffKey) && keyCol.isEmpty()) {
                keyCol = meta->GetOriginField();
                keyVal = literal(f);
            }
            cols << meta->GetOriginField();
            vals << literal(f);
            const Variant old = std::size_t(i) < m_oldValues.size() ? m_oldValues[std::size_t(i)] : Variant();
            if (!onlyChanged || !SameValue(f.Value(), old))
                sets << meta->GetOriginField() + QStringLiteral(" = ") + literal(f);
        }
        if (operation == SInclusao)
            dml = QStringLiteral("INSERT INTO ") + table + QLatin1Char('(') + cols.join(QStringLiteral(", "))
                  + QStringLiteral(") VALUES (") + vals.join(QStringLiteral(", ")) + QLatin1Char(')');
        else if (!sets.isEmpty())
            dml = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
                  + QStringLiteral(" WHERE ") + keyCol + QStringLiteral(" = ") + keyVal;
    }
    if (dml.isEmpty())
        return;
    m_replicationDML = dml;
    m_replicationTable = table;
    m_replicationOperation = operation;
}

Variant TKyZDataSet::OldValue(const QString& fieldName) const
{
    const Field& f = FieldByName(fieldName);
    if (std::size_t(f.index()) >= m_oldValues.size())
        return Variant::null();
    return m_oldValues[std::size_t(f.index())];
}

bool TKyZDataSet::FieldModified(const QString& fieldName) const
{
    return !SameValue(FieldByName(fieldName).Value(), OldValue(fieldName));
}

void TKyZDataSet::ForceValue(Field& field, const Variant& value)
{
    ForceFieldValue(field, value, false);
}

void TKyZDataSet::ForceValue(const QString& fieldName, const Variant& value)
{
    ForceFieldValue(FieldByName(fieldName), value, false);
}

void TKyZDataSet::PostValue(const QString& fieldName, const Variant& value)
{
    Edit();
    try {
        ForceValue(fieldName, value);
        Post();
    } catch (...) {
        if (IsEditing())
            Cancel();
        throw;
    }
}

void TKyZDataSet::ForceText(Field& field, const QString& text)
{
    ForceFieldValue(field, Variant(text), true);
}

void TKyZDataSet::ForceText(const QString& fieldName, const QString& text)
{
    ForceFieldValue(FieldByName(fieldName), Variant(text), true);
}

void TKyZDataSet::FocusFirstEditField()
{
    for (int i = 0; i < FieldCount(); ++i) {
        Field& f = FieldAt(i);
        if (f.Visible() && !f.ReadOnly() && f.FieldKind() == TFieldKind::Data) {
            FocusFieldControl(&f);
            return;
        }
    }
}

void TKyZDataSet::CheckRequired()
{
    CheckRequiredFields(*this);
}

void TKyZDataSet::RefreshAll()
{
    const int recNo = RecNo();
    {
        // AfterOpen runs once, after the record is back in place.
        DisabledControls quiet(*this);
        const QScopedValueRollback noAfterOpen(AfterOpen, {});
        ReOpen();
        if (recNo > 0 && !IsEmpty())
            setRecNo(std::min(recNo, RecordCount()));
    }
    notifyDataSetChanged();
    ClientDataSet::DoAfterOpen();
}

void TKyZDataSet::RefreshRecord()
{
    if (IsEditing())
        Post();
    if (IsEmpty())
        return;
    ensureConnection();
    m_query->Close();
    m_query->setConnection(m_connection);
    m_query->setSQL(m_metadata->RefreshSQL(detailCondition()));
    copyDataSetParams(m_query->params());
    copyMasterValues(*m_query);
    fillParams(m_query->params(), false, false);
    std::unique_ptr<SqlResult> result = m_query->Fetch();
    if (!result || result->rowCount() == 0)
        throw EDatabaseError(resText(ResText::RecordChanged));
    // The row as the server has it, converted as a field converts a value, over the record's own.
    std::vector<Variant> values(std::size_t(FieldCount()), Variant::null());
    for (int i = 0; i < FieldCount(); ++i) {
        if (!FieldAt(i).Calculated())
            values[std::size_t(i)] = FieldAt(i).Value();
    }
    for (int c = 0; c < result->columnCount(); ++c) {
        if (Field* f = FindField(result->columns()[std::size_t(c)].name); f && !f->Calculated()) {
            Variant v = coerceToFieldType(result->value(0, c), f->DataType());
            AdjustValue(*f, v);
            values[std::size_t(f->index())] = std::move(v);
        }
    }
    replaceRecord(currentRecord(), std::move(values));
}

void TKyZDataSet::Refresh()
{
    if (m_refreshType == rtAll)
        RefreshAll();
    else
        RefreshRecord();
}

std::vector<TKyFieldValue> TKyZDataSet::currentMasterValues() const
{
    std::vector<TKyFieldValue> out;
    ::DataSet* master = MasterSource() ? MasterSource()->DataSet() : nullptr;
    if (!master || !master->Active())
        return out;
    for (const QString& name : splitMaster(MasterFields())) {
        if (Field* f = master->FindField(name))
            out.push_back({name, f->Value()});
    }
    return out;
}

void TKyZDataSet::MasterChanged()
{
    if (!Active())
        return;
    const std::vector<TKyFieldValue> now = currentMasterValues();
    bool same = now.size() == m_masterValues.size();
    for (std::size_t i = 0; same && i < now.size(); ++i)
        same = now[i].Name.compare(m_masterValues[i].Name, Qt::CaseInsensitive) == 0
               && SameValue(now[i].Value, m_masterValues[i].Value);
    if (!same)
        ReOpen();
}

namespace {

// What every audit row written set-based shares, bound once: the operation, the entity, the
// workstation's day and whole second (typed, as a post binds them) and the user.
SqlBinds auditoriaEmLote(const SqlBinds& Binds, const QString& Operacao, const QString& Entidade,
                         const QString& Usuario)
{
    const TDateTime now = TDateTime::now();
    const TDateTime::Parts clock = now.decode();
    SqlBinds binds = Binds;
    binds.push_back({"KyAudOperacao", Operacao});
    binds.push_back({"KyAudEntidade", Entidade});
    binds.push_back({"KyAudData", now.datePart(), ftDate});
    binds.push_back({"KyAudHora", TDateTime::fromTime(clock.hour, clock.minute, clock.second), ftTime});
    binds.push_back({"KyAudUsuario", auditUser(Usuario)});
    return binds;
}

} // namespace

std::int64_t KyAuditarEmLote(SqlConnection& Connection, const QString& Operacao, const QString& Entidade,
                             const QString& Atributo, TFieldType Tipo, const QString& Linhas, const SqlBinds& Binds,
                             const QString& Usuario)
{
    SqlBinds binds = auditoriaEmLote(Binds, Operacao, Entidade, Usuario);
    binds.push_back({"KyAudAtributo", Atributo});
    binds.push_back({"KyAudTipo", int(Tipo)});
    return KyExecSQL(Connection, QStringLiteral(R"(
        INSERT INTO Historico.Historico(Operacao, Entidade, Chave, Atributo, Valor, Tipo, DataOperacao, HoraOperacao, Usuario)
        SELECT :KyAudOperacao, :KyAudEntidade, Linhas.Chave, :KyAudAtributo, Linhas.Valor, :KyAudTipo, :KyAudData,
               :KyAudHora, :KyAudUsuario
          FROM ()") + Linhas + QStringLiteral(") AS Linhas"),
                     binds);
}

std::int64_t KyAuditarAtributosEmLote(SqlConnection& Connection, const QString& Operacao, const QString& Entidade,
                                      const std::vector<TKyAtributoAuditado>& Atributos, const QString& Linhas,
                                      const SqlBinds& Binds, const QString& Usuario)
{
    if (Atributos.empty())
        return 0;
    SqlBinds binds = auditoriaEmLote(Binds, Operacao, Entidade, Usuario);
    // Each row of the statement is joined to the attributes' numbers, 1, 2, ..., each with its
    // field type; the name and the value are picked by the number.
    QStringList numeros, nomes, valores;
    for (std::size_t i = 0; i < Atributos.size(); ++i) {
        const QString n = QString::number(i + 1);
        const char* nome = KeptBindName("KyAudAtributo" + n.toLatin1());
        binds.push_back({nome, Atributos[i].Atributo});
        numeros << QStringLiteral("SELECT %1 AS n, %2 AS Tipo").arg(n).arg(int(Atributos[i].Tipo));
        nomes << QLatin1Char(':') + QLatin1String(nome);
        valores << QStringLiteral("Linhas.Valor") + n;
    }
    // Without a join buffer for the attributes the server takes them row by row, so a row's audit
    // rows are written together, as its post writes them; one attribute after the other over all
    // the rows, the second's entries of the key index fell between the first's.
    return KyExecSQL(Connection,
                     QStringLiteral(R"(
        SET STATEMENT optimizer_switch = 'outer_join_with_cache=off' FOR
        INSERT INTO Historico.Historico(Operacao, Entidade, Chave, Atributo, Valor, Tipo, DataOperacao, HoraOperacao, Usuario)
        SELECT :KyAudOperacao, :KyAudEntidade, Linhas.Chave, ELT(Atributos.n, %1), ELT(Atributos.n, %2),
               Atributos.Tipo, :KyAudData, :KyAudHora, :KyAudUsuario
          FROM ()")
                             .arg(nomes.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")))
                         + Linhas
                         + QStringLiteral(") AS Linhas LEFT JOIN (%1) AS Atributos ON 1 = 1")
                               .arg(numeros.join(QStringLiteral(" UNION ALL "))),
                     binds);
}

std::int64_t KyAuditarAlteracaoEmLote(SqlConnection& Connection, const QString& Entidade, const QString& Atributo,
                                      TFieldType Tipo, const QString& Valor, const QString& Chaves,
                                      const SqlBinds& Binds, const QString& Usuario)
{
    SqlBinds binds = Binds;
    binds.push_back({"KyAudValor", Valor});
    return KyAuditarEmLote(Connection, SAlteracao, Entidade, Atributo, Tipo,
                           QStringLiteral("SELECT Chaves.Chave, :KyAudValor AS Valor FROM (") + Chaves
                               + QStringLiteral(") AS Chaves"),
                           binds, Usuario);
}

bool KyCampoSecreto(const Field& field)
{
    const auto* ds = dynamic_cast<const TKyZDataSet*>(field.dataSet());
    const TKyMetaField* meta = ds ? ds->Metadata().FindField(field.FieldName()) : nullptr;
    return meta && meta->has(ffSecret);
}
