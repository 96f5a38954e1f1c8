#include "ClientDataSet.h"

#include "Exception.h"
#include "Formats.h"
#include "ResourceStrings.h"
#include "SqlConnection.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <utility>

namespace {

const QString SMissingData = QStringLiteral("Falta o provedor de dados ou o pacote de dados");
// The platform's text for a unique index violation; the error handler turns it into Portuguese.
const QString SKeyViolation = QStringLiteral("Key violation.");
const QString SReadOnly = QStringLiteral("Não é possível modificar um conjunto de dados somente leitura");
const QString SNotActive = QStringLiteral("Operação não permitida em um conjunto de dados fechado");

QStringList splitNames(const QString& names)
{
    QStringList out;
    for (const QString& n : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString t = n.trimmed();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

QCollator& collator(bool caseInsensitive)
{
    static QCollator sensitive = [] {
        QCollator c(QLocale(QLocale::Portuguese, QLocale::Brazil));
        c.setCaseSensitivity(Qt::CaseSensitive);
        return c;
    }();
    static QCollator insensitive = [] {
        QCollator c(QLocale(QLocale::Portuguese, QLocale::Brazil));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return caseInsensitive ? insensitive : sensitive;
}

bool isEmptyValue(const Variant& v)
{
    return v.isNullOrUnassigned() || (v.type() == Variant::Type::String && v.get<QString>()->isEmpty());
}

bool onlyDigits(const QString& s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

int compareValues(const Variant& a, const Variant& b, bool caseInsensitive)
{
    const bool ea = isEmptyValue(a), eb = isEmptyValue(b);
    if (ea || eb)
        return ea == eb ? 0 : (ea ? -1 : 1);
    if (a.type() == Variant::Type::String && b.type() == Variant::Type::String) {
        const QString& x = *a.get<QString>();
        const QString& y = *b.get<QString>();
        if (x == y)
            return 0;
        // Texts of digits alone (codes, seat numbers) collate as their characters compare, which
        // spares the collator on the commonest keys.
        if (onlyDigits(x) && onlyDigits(y))
            return x < y ? -1 : 1;
        return collator(caseInsensitive).compare(x, y);
    }
    if (a.type() == Variant::Type::String || b.type() == Variant::Type::String)
        return collator(caseInsensitive).compare(a.toString(), b.toString());
    if (a.type() == Variant::Type::Currency && b.type() == Variant::Type::Currency) {
        const Currency x = *a.get<Currency>(), y = *b.get<Currency>();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (a.type() == Variant::Type::Int && b.type() == Variant::Type::Int) {
        const auto x = *a.get<std::int64_t>(), y = *b.get<std::int64_t>();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (a.type() == Variant::Type::Bytes || b.type() == Variant::Type::Bytes) {
        const QByteArray x = a.toBytes(), y = b.toBytes();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : (y < x ? 1 : 0);
}

// Whether coerceToFieldType would give the value back unchanged.
bool ofFieldType(const Variant& v, TFieldType type)
{
    const Variant::Type t = v.type();
    if (t == Variant::Type::Null)
        return true;
    if (isStringType(type))
        return t == Variant::Type::String;
    if (isIntegerType(type))
        return t == Variant::Type::Int;
    if (isFloatType(type))
        return t == Variant::Type::Double;
    if (isDecimalType(type))
        return t == Variant::Type::Currency;
    if (type == ftBoolean)
        return t == Variant::Type::Bool;
    if (isDateTimeType(type))
        return t == Variant::Type::DateTime
               && (type != ftDate || v.get<TDateTime>()->datePart() == *v.get<TDateTime>());
    if (isBlobType(type))
        return t == Variant::Type::Bytes;
    return t != Variant::Type::Unassigned;
}

} // namespace

FieldDef& FieldDefs::Add(const QString& name, TFieldType type, int size, bool required)
{
    m_defs.push_back(FieldDef{name, type, size, required});
    return m_defs.back();
}

const FieldDef* FieldDefs::Find(const QString& name) const
{
    for (const FieldDef& d : m_defs) {
        if (d.name.compare(name, Qt::CaseInsensitive) == 0)
            return &d;
    }
    return nullptr;
}

ClientDataSet::ClientDataSet(QObject* parent) : DataSet(parent) {}

ClientDataSet::~ClientDataSet() = default;

Field& ClientDataSet::AddField(const QString& name, TFieldType type, int size, TFieldKind kind)
{
    if (Active())
        throw EDatabaseError(QStringLiteral("Não é possível criar campos em um conjunto de dados aberto"));
    Field& f = addField(name, type, size);
    f.setFieldKind(kind);
    return f;
}

void ClientDataSet::CreateDataSet()
{
    Close();
    if (FieldCount() == 0 && m_fieldDefs.Count() == 0)
        throw EDatabaseError(SMissingData);
    m_result.reset();
    m_rows.clear();
    m_edited.clear();
    m_pendingData = true;
    Open();
}

void ClientDataSet::CreateDataSetFrom(std::vector<std::vector<Variant>> records)
{
    Close();
    if (FieldCount() == 0) {
        for (int i = 0; i < m_fieldDefs.Count(); ++i) {
            const FieldDef& d = m_fieldDefs[i];
            addField(d.name, d.type, d.size).setRequired(d.required);
        }
        m_autoFields = true;
    }
    setRecords(std::move(records));
    Open();
}

void ClientDataSet::InternalOpen()
{
    if (FieldCount() == 0) {
        for (int i = 0; i < m_fieldDefs.Count(); ++i) {
            const FieldDef& d = m_fieldDefs[i];
            addField(d.name, d.type, d.size).setRequired(d.required);
        }
        m_autoFields = true;
    }
    if (!m_pendingData)
        throw EDatabaseError(SMissingData);
    m_pendingData = false;
    mapColumns();
    rebuildView();
}

void ClientDataSet::InternalClose()
{
    m_result.reset();
    m_rows.clear();
    m_edited.clear();
    m_view.clear();
    m_viewActive = false;
    m_pendingData = false;
}

void ClientDataSet::adoptResult(std::shared_ptr<const SqlResult> result)
{
    m_result = std::move(result);
    m_edited.clear();
    m_rows.clear();
    const int n = m_result ? m_result->rowCount() : 0;
    m_rows.resize(std::size_t(n));
    for (int i = 0; i < n; ++i)
        m_rows[std::size_t(i)] = Row{i, -1};
    m_pendingData = true;
}

void ClientDataSet::setRecords(std::vector<std::vector<Variant>> records)
{
    m_result.reset();
    m_rows.clear();
    mapColumns();
    m_edited.clear();
    m_edited.reserve(records.size());
    // Without calculated fields a record is stored in field order: it is kept as given, only the
    // values not of their field's type replaced, so a large load copies nothing.
    const bool asGiven = m_storeColumns == FieldCount();
    for (auto& rec : records) {
        if (asGiven) {
            rec.resize(std::size_t(FieldCount()), Variant::null());
            for (int f = 0; f < FieldCount(); ++f) {
                Variant& v = rec[std::size_t(f)];
                if (!ofFieldType(v, FieldAt(f).DataType()))
                    v = coerceToFieldType(v, FieldAt(f).DataType());
            }
            m_edited.push_back(std::move(rec));
            m_rows.push_back(Row{-1, std::int32_t(m_edited.size() - 1)});
            continue;
        }
        std::vector<Variant> stored(std::size_t(m_storeColumns), Variant::null());
        for (int f = 0; f < FieldCount() && std::size_t(f) < rec.size(); ++f) {
            if (m_storeColumn[std::size_t(f)] >= 0)
                stored[std::size_t(m_storeColumn[std::size_t(f)])] =
                    coerceToFieldType(rec[std::size_t(f)], FieldAt(f).DataType());
        }
        m_edited.push_back(std::move(stored));
        m_rows.push_back(Row{-1, std::int32_t(m_edited.size() - 1)});
    }
    m_pendingData = true;
}

void ClientDataSet::mapColumns()
{
    const int n = FieldCount();
    m_storeColumn.assign(std::size_t(n), -1);
    m_resultColumn.assign(std::size_t(n), -1);
    m_coerce.assign(std::size_t(n), false);
    m_storeColumns = 0;
    for (int f = 0; f < n; ++f) {
        const Field& field = FieldAt(f);
        if (field.Calculated())
            continue;
        m_storeColumn[std::size_t(f)] = m_storeColumns++;
        if (!m_result)
            continue;
        const auto& cols = m_result->columns();
        for (std::size_t c = 0; c < cols.size(); ++c) {
            if (cols[c].name.compare(field.FieldName(), Qt::CaseInsensitive) == 0) {
                m_resultColumn[std::size_t(f)] = int(c);
                m_coerce[std::size_t(f)] = cols[c].fieldType != field.DataType();
                break;
            }
        }
    }
    // A result's cell is read in place only as its field's own type; one of another is converted.
    m_valuePlace.assign(std::size_t(n), KeptRow::ByValue);
    m_cellPlace.assign(std::size_t(n), KeptRow::ByValue);
    for (int f = 0; f < n; ++f) {
        const std::size_t i = std::size_t(f);
        if (m_storeColumn[i] < 0)
            continue;
        m_valuePlace[i] = m_storeColumn[i];
        m_cellPlace[i] = m_resultColumn[i] < 0 ? KeptRow::Null : m_coerce[i] ? KeptRow::ByValue : m_resultColumn[i];
    }
}

Variant ClientDataSet::storedValue(const Row& row, int field) const
{
    const std::size_t f = std::size_t(field);
    if (row.edited >= 0) {
        const int col = m_storeColumn[f];
        return col < 0 ? Variant::null() : m_edited[std::size_t(row.edited)][std::size_t(col)];
    }
    if (row.raw < 0 || m_resultColumn[f] < 0)
        return Variant::null();
    Variant v = m_result->value(row.raw, m_resultColumn[f]);
    return m_coerce[f] ? coerceToFieldType(v, FieldAt(field).DataType()) : v;
}

int ClientDataSet::InternalRecordCount() const
{
    return m_viewActive ? int(m_view.size()) : int(m_rows.size());
}

Variant ClientDataSet::InternalGetValue(int record, int field) const
{
    return storedValue(m_rows[std::size_t(rowIndex(record))], field);
}

bool ClientDataSet::InternalGetKeptRow(int record, KeptRow& kept) const
{
    const Row& row = m_rows[std::size_t(rowIndex(record))];
    kept.count = int(m_valuePlace.size());
    if (row.edited >= 0) {
        kept.values = m_edited[std::size_t(row.edited)].data();
        kept.places = m_valuePlace.data();
        return true;
    }
    if (row.raw < 0 || !m_result)
        return false;
    kept.cells = m_result->rowCells(row.raw);
    kept.places = m_cellPlace.data();
    return true;
}

void ClientDataSet::InternalInitRecord(std::vector<Variant>& values)
{
    DataSet::InternalInitRecord(values);
    if (!rangeByMaster())
        return;
    const QStringList detail = detailFieldList();
    const std::vector<Variant> master = masterValues();
    for (qsizetype i = 0; i < detail.size() && std::size_t(i) < master.size(); ++i) {
        if (Field* f = FindField(detail[i]))
            values[std::size_t(f->index())] = coerceToFieldType(master[std::size_t(i)], f->DataType());
    }
}

void ClientDataSet::AdjustValue(const Field& field, Variant& value) const
{
    const TFieldType t = field.DataType();
    if ((t == ftString || t == ftFixedChar || t == ftWideString || t == ftFixedWideChar) && field.Size() > 0
        && value.type() == Variant::Type::String && value.get<QString>()->size() > field.Size())
        value = Variant(value.get<QString>()->left(field.Size()));
}

const IndexDef* ClientDataSet::activeIndex() const
{
    if (!m_indexFieldNames.trimmed().isEmpty())
        return &m_fieldNamesIndex;
    for (const IndexDef& d : m_indexes) {
        if (!m_indexName.isEmpty() && d.name.compare(m_indexName, Qt::CaseInsensitive) == 0)
            return &d;
    }
    return nullptr;
}

std::vector<int> ClientDataSet::indexFieldIndexes(const QString& names) const
{
    std::vector<int> out;
    for (const QString& n : splitNames(names))
        out.push_back(FieldByName(n).index());
    return out;
}

int ClientDataSet::compareRows(const Row& a, const Row& b, const std::vector<int>& fields, const IndexDef& index) const
{
    // Values written here are compared where they are stored; only a result's are decoded.
    const auto stored = [this](const Row& r, int f) -> const Variant* {
        const int col = m_storeColumn[std::size_t(f)];
        return r.edited >= 0 && col >= 0 ? &m_edited[std::size_t(r.edited)][std::size_t(col)] : nullptr;
    };
    for (int f : fields) {
        const Variant* x = stored(a, f);
        const Variant* y = stored(b, f);
        const int c = x && y ? compareValues(*x, *y, index.caseInsensitive)
                             : compareValues(storedValue(a, f), storedValue(b, f), index.caseInsensitive);
        if (c != 0)
            return index.descending ? -c : c;
    }
    return 0;
}

QStringList ClientDataSet::masterFieldList() const
{
    return splitNames(m_masterFields);
}

QStringList ClientDataSet::detailFieldList() const
{
    if (!m_masterSource || m_masterFields.isEmpty())
        return {};
    const IndexDef* index = activeIndex();
    if (!index)
        return {};
    QStringList fields = splitNames(index->fields);
    return fields.mid(0, masterFieldList().size());
}

std::vector<Variant> ClientDataSet::masterValues() const
{
    std::vector<Variant> out;
    ::DataSet* master = m_masterSource ? m_masterSource->DataSet() : nullptr;
    if (!master || !master->Active())
        return out;
    for (const QString& name : masterFieldList())
        out.push_back(master->FieldByName(name).Value());
    return out;
}

ClientDataSet::Limit ClientDataSet::currentLimit() const
{
    Limit limit;
    QStringList names;
    std::vector<Variant> values;
    if (rangeByMaster() && m_masterSource && !detailFieldList().isEmpty()) {
        names = detailFieldList();
        values = masterValues();
    } else if (m_rangeSet) {
        const IndexDef* index = activeIndex();
        if (!index)
            return limit;
        names = splitNames(index->fields).mid(0, qsizetype(m_range.size()));
        values = m_range;
    } else {
        return limit;
    }
    if (values.size() < std::size_t(names.size())) {
        limit.none = true;
        return limit;
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        const Field& f = FieldByName(names[i]);
        limit.fields.push_back(f.index());
        try {
            limit.values.push_back(coerceToFieldType(values[std::size_t(i)], f.DataType()));
        } catch (const EConvertError&) {
            limit.none = true;
            return limit;
        }
    }
    return limit;
}

bool ClientDataSet::inRange(const Row& row, const Limit& limit) const
{
    if (limit.none)
        return false;
    for (std::size_t i = 0; i < limit.fields.size(); ++i) {
        if (!storedValue(row, limit.fields[i]).sameValue(limit.values[i]))
            return false;
    }
    return true;
}

void ClientDataSet::rebuildView()
{
    const IndexDef* index = activeIndex();
    const Limit limit = currentLimit();
    const bool ranged = limit.none || !limit.fields.empty();
    m_viewActive = index || ranged;
    m_view.clear();
    if (!m_viewActive)
        return;
    m_view.reserve(m_rows.size());
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (!ranged || inRange(m_rows[i], limit))
            m_view.push_back(int(i));
    }
    if (index) {
        const std::vector<int> fields = indexFieldIndexes(index->fields);
        const auto before = [&](int a, int b) {
            return compareRows(m_rows[std::size_t(a)], m_rows[std::size_t(b)], fields, *index) < 0;
        };
        // Records often come in the index's order already (a query ordered alike), or as two such
        // runs one after the other: the run is checked, and two runs merged, in linear time. A
        // stable merge of stably ordered runs is what the full sort gives.
        const auto run = std::is_sorted_until(m_view.begin(), m_view.end(), before);
        if (run == m_view.end())
            return;
        if (std::is_sorted(run, m_view.end(), before))
            std::inplace_merge(m_view.begin(), run, m_view.end(), before);
        else
            std::stable_sort(m_view.begin(), m_view.end(), before);
    }
}

void ClientDataSet::rebuildKeepingCursor()
{
    const TBookmark b = GetBookmark();
    rebuildView();
    resetCursor(0);
    if (BookmarkValid(b))
        GotoBookmark(b);
}

void ClientDataSet::SetRange(std::vector<Variant> values)
{
    CheckBrowseMode();
    m_range = std::move(values);
    m_rangeSet = true;
    if (!Active())
        return;
    rebuildView();
    resetCursor(0);
}

void ClientDataSet::CancelRange()
{
    if (!m_rangeSet)
        return;
    m_rangeSet = false;
    m_range.clear();
    if (!Active())
        return;
    CheckBrowseMode();
    rebuildKeepingCursor();
}

void ClientDataSet::checkUnique(const std::vector<Variant>& values, int selfRow) const
{
    auto check = [&](const IndexDef& index) {
        if (!index.unique)
            return;
        const std::vector<int> fields = indexFieldIndexes(index.fields);
        for (std::size_t r = 0; r < m_rows.size(); ++r) {
            if (int(r) == selfRow)
                continue;
            bool same = true;
            for (int f : fields) {
                if (compareValues(storedValue(m_rows[r], f), values[std::size_t(f)], index.caseInsensitive) != 0) {
                    same = false;
                    break;
                }
            }
            if (same)
                throw EDatabaseError(SKeyViolation);
        }
    };
    for (const IndexDef& d : m_indexes)
        check(d);
}

void ClientDataSet::CheckPost(bool inserting, int record, const std::vector<Variant>& values) const
{
    checkUnique(values, inserting ? -1 : rowIndex(record));
}

int ClientDataSet::InternalPost(bool inserting, int record, std::vector<Variant>& values)
{
    const int selfRow = inserting ? -1 : rowIndex(record);
    checkUnique(values, selfRow);
    std::vector<Variant> stored(std::size_t(m_storeColumns), Variant::null());
    for (int f = 0; f < FieldCount(); ++f) {
        if (m_storeColumn[std::size_t(f)] >= 0)
            stored[std::size_t(m_storeColumn[std::size_t(f)])] = values[std::size_t(f)];
    }
    int placed;
    if (inserting) {
        m_edited.push_back(std::move(stored));
        const Row row{-1, std::int32_t(m_edited.size() - 1)};
        std::size_t at = m_rows.size();
        if (!m_viewActive)
            at = std::size_t(std::clamp(record, 0, int(m_rows.size())));
        else if (record >= 0 && std::size_t(record) < m_view.size())
            at = std::size_t(m_view[std::size_t(record)]);
        m_rows.insert(m_rows.begin() + std::ptrdiff_t(at), row);
        if (!m_viewActive)
            return int(at);
        if (at + 1 < m_rows.size()) {
            for (int& v : m_view) {
                if (v >= int(at))
                    ++v;
            }
        }
        placed = int(at);
    } else {
        Row& row = m_rows[std::size_t(selfRow)];
        if (row.edited >= 0) {
            m_edited[std::size_t(row.edited)] = std::move(stored);
        } else {
            m_edited.push_back(std::move(stored));
            row.edited = std::int32_t(m_edited.size() - 1);
        }
        if (!m_viewActive)
            return record;
        m_view.erase(m_view.begin() + record);
        placed = selfRow;
    }
    const int at = placeInView(placed);
    if (at >= 0)
        return at;
    // The record left the master's range: stay near where it was.
    return std::min(record, int(m_view.size()) - 1);
}

// One record put back where a rebuild of the view would put it: the view is in index order with
// ties in row order, so a binary search finds its place; posting stays cheap on a large index.
int ClientDataSet::placeInView(int rowIdx)
{
    const Limit limit = currentLimit();
    const bool ranged = limit.none || !limit.fields.empty();
    if (ranged && !inRange(m_rows[std::size_t(rowIdx)], limit))
        return -1;
    const IndexDef* index = activeIndex();
    const std::vector<int> fields = index ? indexFieldIndexes(index->fields) : std::vector<int>{};
    const auto before = [&](int a, int b) {
        if (index) {
            const int c = compareRows(m_rows[std::size_t(a)], m_rows[std::size_t(b)], fields, *index);
            if (c != 0)
                return c < 0;
        }
        return a < b;
    };
    const auto at = std::lower_bound(m_view.begin(), m_view.end(), rowIdx, before) - m_view.begin();
    m_view.insert(m_view.begin() + at, rowIdx);
    return int(at);
}

void ClientDataSet::replaceRecord(int record, std::vector<Variant> values)
{
    const int records = InternalRecordCount();
    values.resize(std::size_t(FieldCount()), Variant::null());
    const int at = ClientDataSet::InternalPost(false, record, values);
    recordRewritten(record, InternalRecordCount() == records ? at : -1);
}

void ClientDataSet::CheckAppendedRecord(const std::vector<Variant>& values) const
{
    for (int f = 0; f < FieldCount(); ++f) {
        const Field& field = FieldAt(f);
        if (field.Required() && !field.Calculated() && !field.AutoGenerateValue()
            && values[std::size_t(f)].isNullOrUnassigned())
            throw EDatabaseError(Format(resText(ResText::FieldRequired), {field.DisplayName()}));
    }
}

void ClientDataSet::AppendRecords(std::vector<std::vector<Variant>> records)
{
    if (!Active())
        throw EDatabaseError(SNotActive);
    CheckBrowseMode();
    if (!CanModify())
        throw EDatabaseError(SReadOnly);
    if (records.empty())
        return;
    for (auto& rec : records) {
        rec.resize(std::size_t(FieldCount()), Variant::null());
        for (int f = 0; f < FieldCount(); ++f) {
            const Field& field = FieldAt(f);
            Variant& v = rec[std::size_t(f)];
            if (field.Calculated()) {
                v = Variant::null();
                continue;
            }
            if (!ofFieldType(v, field.DataType()))
                v = coerceToFieldType(v, field.DataType());
            AdjustValue(field, v);
        }
        CheckAppendedRecord(rec);
    }
    const std::size_t rowsBefore = m_rows.size(), editedBefore = m_edited.size();
    m_rows.reserve(rowsBefore + records.size());
    m_edited.reserve(editedBefore + records.size());
    const bool asGiven = m_storeColumns == FieldCount();
    for (auto& rec : records) {
        if (asGiven) {
            m_edited.push_back(std::move(rec));
        } else {
            std::vector<Variant> stored(std::size_t(m_storeColumns), Variant::null());
            for (int f = 0; f < FieldCount(); ++f) {
                if (m_storeColumn[std::size_t(f)] >= 0)
                    stored[std::size_t(m_storeColumn[std::size_t(f)])] = std::move(rec[std::size_t(f)]);
            }
            m_edited.push_back(std::move(stored));
        }
        m_rows.push_back(Row{-1, std::int32_t(m_edited.size() - 1)});
    }
    // The records held were unique among themselves: one sort of the whole shows a new key
    // colliding with an old one or with another new one.
    for (const IndexDef& d : m_indexes) {
        if (!d.unique)
            continue;
        const std::vector<int> fields = indexFieldIndexes(d.fields);
        std::vector<int> order(m_rows.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        const auto cmp = [&](int a, int b) {
            return compareRows(m_rows[std::size_t(a)], m_rows[std::size_t(b)], fields, d);
        };
        std::sort(order.begin(), order.end(), [&](int a, int b) { return cmp(a, b) < 0; });
        for (std::size_t i = 1; i < order.size(); ++i) {
            if (cmp(order[i - 1], order[i]) == 0) {
                m_rows.resize(rowsBefore);
                m_edited.resize(editedBefore);
                throw EDatabaseError(SKeyViolation);
            }
        }
    }
    rebuildView();
    int last = int(m_rows.size()) - 1;
    if (m_viewActive) {
        const auto at = std::find(m_view.begin(), m_view.end(), last);
        // The last one outside the master's range or SetRange's: the cursor stays near the end.
        last = at != m_view.end() ? int(at - m_view.begin()) : int(m_view.size()) - 1;
    }
    resetCursor(last);
}

void ClientDataSet::SetAllValues(Field& field, const Variant& value)
{
    if (!Active())
        throw EDatabaseError(SNotActive);
    if (field.dataSet() != this || field.Calculated())
        throw EDatabaseError(
            Format(QStringLiteral("%s: o campo não guarda valores deste conjunto de dados"), {field.FieldName()}));
    CheckBrowseMode();
    Variant v = coerceToFieldType(value, field.DataType());
    AdjustValue(field, v);
    const std::size_t col = std::size_t(m_storeColumn[std::size_t(field.index())]);
    std::vector<Variant> previous;
    previous.reserve(m_rows.size());
    for (Row& row : m_rows) {
        if (row.edited < 0) {
            std::vector<Variant> stored(std::size_t(m_storeColumns), Variant::null());
            for (int f = 0; f < FieldCount(); ++f) {
                if (m_storeColumn[std::size_t(f)] >= 0)
                    stored[std::size_t(m_storeColumn[std::size_t(f)])] = storedValue(row, f);
            }
            m_edited.push_back(std::move(stored));
            row.edited = std::int32_t(m_edited.size() - 1);
        }
        previous.push_back(std::exchange(m_edited[std::size_t(row.edited)][col], v));
    }
    const auto has = [&field](const std::vector<int>& fields) {
        return std::find(fields.begin(), fields.end(), field.index()) != fields.end();
    };
    // Every record now holds the value: two records of a unique index over the field collide
    // when the index's other fields are alike, which neighbours in that index's order show.
    for (const IndexDef& d : m_indexes) {
        if (!d.unique)
            continue;
        const std::vector<int> fields = indexFieldIndexes(d.fields);
        if (!has(fields))
            continue;
        std::vector<int> order(m_rows.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        const auto cmp = [&](int a, int b) {
            return compareRows(m_rows[std::size_t(a)], m_rows[std::size_t(b)], fields, d);
        };
        std::sort(order.begin(), order.end(), [&](int a, int b) { return cmp(a, b) < 0; });
        for (std::size_t i = 1; i < order.size(); ++i) {
            if (cmp(order[i - 1], order[i]) == 0) {
                for (std::size_t r = 0; r < m_rows.size(); ++r)
                    m_edited[std::size_t(m_rows[r].edited)][col] = std::move(previous[r]);
                throw EDatabaseError(SKeyViolation);
            }
        }
    }
    const IndexDef* index = activeIndex();
    if ((index && has(indexFieldIndexes(index->fields))) || has(currentLimit().fields))
        rebuildKeepingCursor();
    else
        resetCursor(currentRecord());
}

void ClientDataSet::InternalDelete(int record)
{
    const int ri = rowIndex(record);
    m_rows.erase(m_rows.begin() + ri);
    if (m_viewActive) {
        m_view.erase(m_view.begin() + record);
        for (int& v : m_view) {
            if (v > ri)
                --v;
        }
    }
}

void ClientDataSet::EmptyDataSet()
{
    if (!Active())
        return;
    Cancel();
    m_result.reset();
    m_rows.clear();
    m_edited.clear();
    rebuildView();
    resetCursor(-1);
}

void ClientDataSet::setIndexFieldNames(const QString& names)
{
    m_indexFieldNames = names;
    m_fieldNamesIndex = IndexDef{QString(), names, false, false, false};
    m_rangeSet = false;
    m_range.clear();
    if (!names.isEmpty())
        m_indexName.clear();
    if (!Active())
        return;
    CheckBrowseMode();
    rebuildKeepingCursor();
}

void ClientDataSet::AddIndex(const QString& name, const QString& fields, bool unique, bool caseInsensitive,
                             bool descending)
{
    m_indexes.push_back(IndexDef{name, fields, unique, caseInsensitive, descending});
}

void ClientDataSet::setIndexName(const QString& name)
{
    m_indexName = name;
    m_rangeSet = false;
    m_range.clear();
    if (!name.isEmpty())
        m_indexFieldNames.clear();
    if (!Active())
        return;
    rebuildKeepingCursor();
}

bool ClientDataSet::FindKey(const std::vector<Variant>& values)
{
    const IndexDef* index = activeIndex();
    if (!index)
        throw EDatabaseError(QStringLiteral("Nenhum índice ativo"));
    const QStringList fields = splitNames(index->fields);
    return Locate(fields.mid(0, qsizetype(values.size())).join(QLatin1Char(';')), values,
                  LocateOptions{index->caseInsensitive, false});
}

void ClientDataSet::FindNearest(const std::vector<Variant>& values)
{
    CheckBrowseMode();
    const IndexDef* index = activeIndex();
    if (!index)
        throw EDatabaseError(QStringLiteral("Nenhum índice ativo"));
    std::vector<int> fields = indexFieldIndexes(index->fields);
    if (fields.size() > values.size())
        fields.resize(values.size());
    std::vector<Variant> keys;
    for (std::size_t k = 0; k < fields.size(); ++k)
        keys.push_back(coerceToFieldType(values[k], FieldAt(fields[k]).DataType()));
    const int n = InternalRecordCount();
    int target = n;
    for (int r = 0; r < n; ++r) {
        int c = 0;
        for (std::size_t k = 0; k < fields.size() && c == 0; ++k) {
            c = compareValues(InternalGetValue(r, fields[k]), keys[k], index->caseInsensitive);
            if (index->descending)
                c = -c;
        }
        if (c >= 0) {
            target = r + 1;
            break;
        }
    }
    setRecNo(target);
}

TBookmark ClientDataSet::GetBookmark() const
{
    if (!Active() || currentRecord() < 0 || currentRecord() >= InternalRecordCount())
        return -1;
    return m_rows[std::size_t(rowIndex(currentRecord()))].seq();
}

bool ClientDataSet::BookmarkValid(TBookmark bookmark) const
{
    if (bookmark < 0)
        return false;
    for (int i = 0; i < InternalRecordCount(); ++i) {
        if (m_rows[std::size_t(rowIndex(i))].seq() == bookmark)
            return true;
    }
    return false;
}

void ClientDataSet::GotoBookmark(TBookmark bookmark)
{
    for (int i = 0; i < InternalRecordCount(); ++i) {
        if (m_rows[std::size_t(rowIndex(i))].seq() == bookmark) {
            setRecNo(i + 1);
            return;
        }
    }
    throw EDatabaseError(QStringLiteral("Marcador de registro inválido"));
}

void ClientDataSet::setMasterSource(DataSource* source)
{
    for (auto& c : m_masterConnection)
        disconnect(c);
    m_masterSource = source;
    if (source) {
        m_masterConnection[0] = connect(source, &DataSource::dataChange, this, [this](Field* f) {
            if (!f)
                MasterChanged();
        });
        m_masterConnection[1] = connect(source, &DataSource::dataSetChange, this, [this] { MasterChanged(); });
        m_masterConnection[2] = connect(source, &DataSource::dataSetReplaced, this, [this] { MasterChanged(); });
    }
    MasterChanged();
}

void ClientDataSet::setMasterFields(const QString& fields)
{
    m_masterFields = fields;
    MasterChanged();
}

void ClientDataSet::MasterChanged()
{
    if (!Active() || IsEditing())
        return;
    rebuildView();
    resetCursor(0);
}

std::size_t ClientDataSet::memoryUsed() const
{
    std::size_t n =
        (m_result ? m_result->memoryUsed() : 0) + m_rows.capacity() * sizeof(Row) + m_view.capacity() * sizeof(int);
    for (const auto& e : m_edited)
        n += e.capacity() * sizeof(Variant);
    return n;
}
