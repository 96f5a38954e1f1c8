/*
 * Keeps a set of records in memory and shows them ordered by an index, limited to a range or to a
 * master's current record. An entry of m_rows points at a row of the query result, at a record in
 * m_store, or at both, and then the kept record wins. While an index or a limit is active, m_view
 * lists row numbers in display order; otherwise a record number is a row number. Data arrive
 * through adoptResult or setRecords before opening, which maps fields to columns and then builds
 * the view.
 */
#include "ClientDataSet.h"

#include "Characters.h"
#include "Exception.h"
#include "Formats.h"
#include "ResourceStrings.h"
#include "SqlConnection.h"

#include <mysql.h>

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
    // Blank names are dropped both before and after trimming, so "A; ;B " gives A and B. The order
    // is kept, because index, range and master fields are paired by position.
    QStringList out;
    for (const QString& n : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString t = n.trimmed();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

using recordstore::compareValues;

// Room for one more element, growing as push_back would, so that inserting it cannot fail.
template <typename T> void roomForOneMore(std::vector<T>& v)
{
    // Reserving just one more place would copy the whole vector at each insert; doubling keeps the
    // cost per insert constant on average. A full vector of 16 goes to 32.
    if (v.size() == v.capacity())
        v.reserve(std::max<std::size_t>(16, v.capacity() * 2));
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

ClientDataSet::ClientDataSet(QObject* parent) : DataSet(parent)
{
    // A post keeps the values copied from fetched cells as they were held, without a Variant.
    setPostsHeldValues(true);
}

ClientDataSet::~ClientDataSet() = default;

Field& ClientDataSet::AddField(const QString& name, TFieldType type, int size, TFieldKind kind)
{
    // The per-field arrays that mapColumns fills are sized at opening, so a field added later
    // would have no entry in them.
    if (Active())
        throw EDatabaseError(QStringLiteral("Não é possível criar campos em um conjunto de dados aberto"));
    Field& f = addField(name, type, size);
    f.setFieldKind(kind);
    return f;
}

void ClientDataSet::CreateDataSet()
{
    // Closing comes first because InternalClose drops the records and clears m_pendingData.
    // Setting the flag afterwards is what lets InternalOpen accept a set with no records at all.
    Close();
    if (FieldCount() == 0 && m_fieldDefs.Count() == 0)
        throw EDatabaseError(SMissingData);
    m_result.reset();
    m_rows.clear();
    m_store.clear();
    m_pendingData = true;
    Open();
}

void ClientDataSet::CreateDataSetFrom(std::vector<std::vector<Variant>> records)
{
    // The fields must exist before setRecords runs, since it sizes each record to FieldCount and
    // converts every value to its field's type.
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
    // The flag is used up by one opening. Closing throws the records away, so opening again needs
    // adoptResult, setRecords or CreateDataSet to supply data first. The columns are mapped before
    // the view is built because filtering and sorting read those maps.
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
    m_store.clear();
    m_view.clear();
    m_viewActive = false;
    m_pendingData = false;
}

void ClientDataSet::adoptResult(std::shared_ptr<const SqlResult> result)
{
    // No cell is copied here: each row just remembers its number in the shared result, with -1 for
    // "no kept record". A record gets bytes of its own in m_store when it is first edited. A null
    // result gives a set with no rows.
    m_result = std::move(result);
    m_store.clear();
    m_rows.clear();
    const int n = m_result ? m_result->rowCount() : 0;
    m_rows.resize(std::size_t(n));
    for (int i = 0; i < n; ++i)
        m_rows[std::size_t(i)] = Row{i, -1};
    m_pendingData = true;
}

void ClientDataSet::setRecords(std::vector<std::vector<Variant>> records)
{
    // The store is emptied before mapColumns, which gives it a new layout only when it holds
    // nothing. Encoding below depends on that layout.
    m_result.reset();
    m_rows.clear();
    m_store.clear();
    mapColumns();
    m_rows.reserve(records.size());
    for (auto& rec : records) {
        // Records are indexed by field: a short one is filled up with nulls and a longer one is
        // cut. The encoder asks by store column instead, so m_storeField translates the column
        // back to a field.
        rec.resize(std::size_t(FieldCount()), Variant::null());
        for (int f = 0; f < FieldCount(); ++f) {
            Variant& v = rec[std::size_t(f)];
            if (m_storeColumn[std::size_t(f)] >= 0 && !ofFieldType(v, FieldAt(f).DataType()))
                v = coerceToFieldType(v, FieldAt(f).DataType());
        }
        const int id = m_store.add(
            m_store.encode([&](int c) -> const Variant& { return rec[std::size_t(m_storeField[std::size_t(c)])]; }));
        m_rows.push_back(Row{-1, id});
        // The given record goes as soon as it is kept, so a large load never holds both.
        rec = {};
    }
    m_pendingData = true;
}

void ClientDataSet::mapColumns()
{
    // Calculated fields take no store column, so field and column numbers can differ. With fields
    // A, B (calculated) and C, m_storeColumn is 0, -1, 1 and m_storeField is 0, 2. Every array
    // indexed by field is rebuilt here together, and a -1 in either column map means the field has
    // nothing there.
    const int n = FieldCount();
    m_storeColumn.assign(std::size_t(n), -1);
    m_resultColumn.assign(std::size_t(n), -1);
    m_coerce.assign(std::size_t(n), false);
    m_storeColumns = 0;
    m_storeField.clear();
    m_cellColumns.clear();
    std::vector<bool> texts;
    for (int f = 0; f < n; ++f) {
        const Field& field = FieldAt(f);
        if (field.Calculated())
            continue;
        m_storeColumn[std::size_t(f)] = m_storeColumns++;
        m_storeField.push_back(f);
        texts.push_back(isStringType(field.DataType()));
        // A text cell as a fetched one of the field's type reads.
        SqlColumn cell;
        cell.name = field.FieldName();
        cell.fieldType = field.DataType();
        cell.mysqlType = MYSQL_TYPE_VAR_STRING;
        cell.charset = 45;
        cell.size = field.Size();
        m_cellColumns.push_back(std::move(cell));
        if (!m_result)
            continue;
        const auto& cols = m_result->columns();
        for (std::size_t c = 0; c < cols.size(); ++c) {
            // Names are matched without regard to case and the first match wins. A field with no
            // match keeps -1 and reads as null from a result row. A differing type is noted so
            // that refValue converts each value read.
            if (cols[c].name.compare(field.FieldName(), Qt::CaseInsensitive) == 0) {
                m_resultColumn[std::size_t(f)] = int(c);
                m_coerce[std::size_t(f)] = cols[c].fieldType != field.DataType();
                break;
            }
        }
    }
    // Records already kept (opening what setRecords gave) keep their layout.
    if (m_store.count() == 0)
        m_store.reset(m_storeColumns, std::move(texts));
    // A result's cell is read in place only as its field's own type; one of another is converted.
    m_valuePlace.assign(std::size_t(n), KeptRow::ByValue);
    m_cellPlace.assign(std::size_t(n), KeptRow::ByValue);
    for (int f = 0; f < n; ++f) {
        const std::size_t i = std::size_t(f);
        if (m_storeColumn[i] < 0)
            continue;
        m_valuePlace[i] = m_storeColumn[i];
        // Four cases: a calculated field was skipped above and stays ByValue, a field absent from
        // the result is Null, one of another type is ByValue so that it gets converted, and the
        // rest give the result's column to read in place.
        m_cellPlace[i] = m_resultColumn[i] < 0 ? KeptRow::Null : m_coerce[i] ? KeptRow::ByValue : m_resultColumn[i];
    }
    // Forgetting the oddTexts value the text places were built for makes the next call build them
    // for the new layout instead of returning early.
    m_textPlaceOdd = -1;
    refreshTextPlaces();
}

void ClientDataSet::refreshTextPlaces() const
{
    // The places are a cache tied to m_store.oddTexts(), rebuilt only when that number changes. A
    // field whose column does not pass textCells stays ByValue, so its text is not taken from the
    // cell.
    if (m_textPlaceOdd == m_store.oddTexts())
        return;
    m_textPlace.assign(m_valuePlace.size(), KeptRow::ByValue);
    for (std::size_t f = 0; f < m_valuePlace.size(); ++f) {
        const int col = m_valuePlace[f];
        if (col >= 0 && m_store.textCells(col))
            m_textPlace[f] = col;
    }
    m_textPlaceOdd = m_store.oddTexts();
}

Variant ClientDataSet::refValue(RecordRef r, int field) const
{
    // A kept record is asked first, since it replaces the result's row after an edit. Its values
    // were converted before being stored; a result's value is converted here when the column's
    // type differs from the field's.
    const std::size_t f = std::size_t(field);
    if (r.record) {
        const int col = m_storeColumn[f];
        return col < 0 ? Variant::null() : m_store.value(r.record, col);
    }
    if (r.raw < 0 || m_resultColumn[f] < 0)
        return Variant::null();
    Variant v = m_result->value(r.raw, m_resultColumn[f]);
    return m_coerce[f] ? coerceToFieldType(v, FieldAt(field).DataType()) : v;
}

recordstore::Operand ClientDataSet::operand(RecordRef r, int field, QString& scratch) const
{
    // Values kept here are compared where they are; only a result's are decoded.
    const int col = m_storeColumn[std::size_t(field)];
    if (r.record && col >= 0)
        return recordstore::operandOf(m_store.at(r.record, col), scratch);
    recordstore::Operand o;
    o.own = refValue(r, field);
    o.type = o.own.type();
    if (const QString* s = o.own.get<QString>())
        o.text = *s;
    return o;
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
    // A kept record is offered in two forms, text cells with their places and raw values with
    // their kinds and columns, while a result row offers its cells alone. False means the row has
    // neither source. The pointers lead into this object's own arrays, so they last only until the
    // layout or the records change.
    const Row& row = m_rows[std::size_t(rowIndex(record))];
    kept.count = int(m_valuePlace.size());
    if (row.edited >= 0) {
        const char* record = m_store.record(row.edited);
        // Must come before m_textPlace.data() is taken, because a refresh reassigns that vector.
        // Inside this block `record` is the kept bytes and no longer the record number.
        refreshTextPlaces();
        kept.cells = m_store.cells(record, m_cellColumns.data());
        kept.places = m_textPlace.data();
        kept.kinds = recordstore::kinds(record, m_store.values());
        kept.columns = m_valuePlace.data();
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
    // A new detail record starts with the master's values, so that it falls within the range being
    // shown. The lists are paired by position: with index fields ORDER;LINE and master field ID,
    // ORDER takes the master's ID. With the master closed there are no values and nothing is
    // filled.
    const QStringList detail = detailFieldList();
    const std::vector<Variant> master = masterValues();
    for (qsizetype i = 0; i < detail.size() && std::size_t(i) < master.size(); ++i) {
        if (Field* f = FindField(detail[i]))
            values[std::size_t(f->index())] = coerceToFieldType(master[std::size_t(i)], f->DataType());
    }
}

void ClientDataSet::AdjustValue(const Field& field, Variant& value) const
{
    // Comparing the length in UTF-16 units first saves counting: a character takes one or two
    // units, so a text with no more units than Size surely fits. With Size 3, "a", a surrogate
    // pair and "b" make 4 units but 3 characters, so nothing is cut. A Size of 0 means no limit.
    const TFieldType t = field.DataType();
    // The size counts characters as the server's column does: a surrogate pair is one, never cut.
    if ((t == ftString || t == ftFixedChar || t == ftWideString || t == ftFixedWideChar) && field.Size() > 0
        && value.type() == Variant::Type::String && value.get<QString>()->size() > field.Size()) {
        const QString& s = *value.get<QString>();
        qsizetype chars = 0;
        const qsizetype units = characterPrefix(s, field.Size(), chars);
        if (units < s.size())
            value = Variant(s.left(units));
    }
}

const IndexDef* ClientDataSet::activeIndex() const
{
    // Field names given directly take precedence over a named index. A name that matches no index
    // gives null, as having no index does: records then stay in row order and master linking finds
    // no detail fields.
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

int ClientDataSet::compareRows(RecordRef a, RecordRef b, const std::vector<int>& fields, const IndexDef& index) const
{
    for (int f : fields) {
        // Two kept values are first compared in their stored form; when compareKept cannot decide,
        // or a value comes from the result, both become operands. Each operand has its own scratch
        // text, as both are in use during one comparison. A descending index flips the sign of the
        // whole result.
        const int col = m_storeColumn[std::size_t(f)];
        int c = 0;
        if (!a.record || !b.record || col < 0
            || !recordstore::compareKept(m_store.at(a.record, col), m_store.at(b.record, col), c))
            c = recordstore::compare(operand(a, f, m_compareText[0]), operand(b, f, m_compareText[1]),
                                     index.caseInsensitive);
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
    // The link runs over the leading fields of the active index, as many as there are master
    // fields. Master field ID with index fields ORDER;LINE links on ORDER alone, and without an
    // active index there is no link.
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
    // The result has three meanings: no fields and `none` unset is no limit, `none` means no
    // record qualifies, and otherwise each listed field must equal its value. A link to a master
    // takes precedence over SetRange.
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
    // Happens when the master is closed and gives no values: the detail then shows no records
    // rather than all of them. A range cannot get here, as its names were cut to the number of its
    // values.
    if (values.size() < std::size_t(names.size())) {
        limit.none = true;
        return limit;
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        const Field& f = FieldByName(names[i]);
        limit.fields.push_back(f.index());
        // A value that cannot be converted to the field's type cannot equal any value in it, so
        // the limit matches nothing instead of raising an error.
        try {
            limit.values.push_back(coerceToFieldType(values[std::size_t(i)], f.DataType()));
        } catch (const EConvertError&) {
            limit.none = true;
            return limit;
        }
    }
    return limit;
}

bool ClientDataSet::inRange(RecordRef r, const Limit& limit) const
{
    if (limit.none)
        return false;
    for (std::size_t i = 0; i < limit.fields.size(); ++i) {
        const int col = m_storeColumn[std::size_t(limit.fields[i])];
        const bool same = r.record && col >= 0
                              ? recordstore::sameValue(m_store.at(r.record, col), limit.values[i], m_compareText[0])
                              : refValue(r, limit.fields[i]).sameValue(limit.values[i]);
        if (!same)
            return false;
    }
    return true;
}

void ClientDataSet::rebuildView()
{
    const IndexDef* index = activeIndex();
    const Limit limit = currentLimit();
    const bool ranged = limit.none || !limit.fields.empty();
    m_indexFields = index ? indexFieldIndexes(index->fields) : std::vector<int>{};
    m_viewActive = index || ranged;
    m_view.clear();
    if (!m_viewActive)
        return;
    m_view.reserve(m_rows.size());
    // Rows are listed in ascending order and the sort below is stable, so records with equal keys
    // stay in row order. viewPlace relies on this when it breaks ties by row number.
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (!ranged || inRange(m_rows[i], limit))
            m_view.push_back(int(i));
    }
    if (index) {
        const auto before = [&](int a, int b) {
            return compareRows(ref(m_rows[std::size_t(a)]), ref(m_rows[std::size_t(b)]), m_indexFields, *index) < 0;
        };
        // Records often come in the index's order already (a query ordered alike), or as two such
        // runs one after the other: the run is checked, and two runs merged, in linear time. A
        // stable merge of stably ordered runs is what the full sort gives.
        const auto run = std::is_sorted_until(m_view.begin(), m_view.end(), before);
        if (run == m_view.end())
            return;
        // Keys 1 4 7 2 5 form two runs and are merged. In 1 4 2 5 3 the part after the first run
        // is not in order, so the whole goes through the full sort.
        if (std::is_sorted(run, m_view.end(), before))
            std::inplace_merge(m_view.begin(), run, m_view.end(), before);
        else
            std::stable_sort(m_view.begin(), m_view.end(), before);
    }
}

void ClientDataSet::rebuildKeepingCursor()
{
    // The bookmark is taken first, while the current position still fits the view. It names the
    // row and not its position, so it survives reordering. If the record is no longer shown, the
    // cursor stays on the first one.
    const TBookmark b = GetBookmark();
    rebuildView();
    resetCursor(0);
    if (BookmarkValid(b))
        GotoBookmark(b);
}

void ClientDataSet::SetRange(std::vector<Variant> values)
{
    // The values pair with the leading fields of the active index and must equal them. A range set
    // while closed is kept and applied when opening builds the view; with no active index it
    // limits nothing.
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
        // The scan covers m_rows and not m_view, so a clash with a record hidden by the current
        // range is found too. An edited record skips its own row; an insert passes -1, which
        // matches no row.
        for (std::size_t r = 0; r < m_rows.size(); ++r) {
            if (int(r) == selfRow)
                continue;
            bool same = true;
            for (int f : fields) {
                if (recordstore::compare(operand(ref(m_rows[r]), f, m_compareText[0]),
                                         recordstore::operandOf(values[std::size_t(f)]), index.caseInsensitive)
                    != 0) {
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
    // `record` is a position in the view, while selfRow and `at` are rows in m_rows. The return
    // value is again a view position, the one where the record now stands.
    const int selfRow = inserting ? -1 : rowIndex(record);
    // A unique index compares the record's Variants.
    if (std::any_of(m_indexes.begin(), m_indexes.end(), [](const IndexDef& d) { return d.unique; }))
        decodeHeldValues();
    checkUnique(values, selfRow);
    const char* bytes = nullptr;
    const recordstore::Held* held = heldValues(bytes);
    const char* encoded = m_store.encode(held, bytes, m_storeField.data(), values);
    // Where the record goes is found before anything changes, so a post that raises meanwhile leaves
    // the records and the view as they were.
    std::size_t at = m_rows.size();
    // Without a view the new row goes at the record number itself. With one, it takes the row of
    // the record it is inserted before, or the end when there is none.
    if (inserting && !m_viewActive)
        at = std::size_t(std::clamp(record, 0, int(m_rows.size())));
    else if (inserting && record >= 0 && std::size_t(record) < m_view.size())
        at = std::size_t(m_view[std::size_t(record)]);
    bool shown = true;
    int place = -1;
    if (m_viewActive) {
        const RecordRef candidate{encoded, -1};
        const Limit limit = currentLimit();
        shown = !(limit.none || !limit.fields.empty()) || inRange(candidate, limit);
        if (shown)
            place = viewPlace(candidate, inserting ? int(at) : selfRow, inserting, record);
        roomForOneMore(m_view);
    }
    roomForOneMore(m_rows);
    if (inserting) {
        const int id = m_store.add(encoded);
        m_rows.insert(m_rows.begin() + std::ptrdiff_t(at), Row{-1, id});
        if (!m_viewActive)
            return int(at);
        // View entries are row numbers, so the ones at or after the new row move up by one. With
        // `at` 2, a view of 4 0 2 becomes 5 0 3. A row added at the end moves nothing.
        if (at + 1 < m_rows.size()) {
            for (int& v : m_view) {
                if (v >= int(at))
                    ++v;
            }
        }
    } else {
        Row& row = m_rows[std::size_t(selfRow)];
        // A row that came from the result gets a kept record the first time and has it replaced on
        // later edits. Its result row number stays, but readers look at the kept record first.
        if (row.edited >= 0)
            m_store.set(row.edited, encoded);
        else
            row.edited = m_store.add(encoded);
        m_store.compact();
        if (!m_viewActive)
            return record;
        // The old entry goes before the new one is put in, because viewPlace counts an edited
        // record's place as if its own entry were already gone.
        m_view.erase(m_view.begin() + record);
    }
    if (!shown) {
        // The record left the master's range: stay near where it was.
        return std::min(record, int(m_view.size()) - 1);
    }
    m_view.insert(m_view.begin() + place, inserting ? int(at) : selfRow);
    return place;
}

int ClientDataSet::viewPlace(RecordRef candidate, int row, bool inserting, int record) const
{
    const IndexDef* index = activeIndex();
    // Whether the view's entry goes before the candidate. An insert takes row `row` and the rows
    // from it on move one down, so in both cases a tie goes by the entry's row against `row`.
    const auto before = [&](int v) {
        // Without an index, or with equal keys, the row number decides. That gives the same order
        // a stable sort in rebuildView would, so posting one record and rebuilding the view agree.
        if (index) {
            const int c = compareRows(ref(m_rows[std::size_t(v)]), candidate, m_indexFields, *index);
            if (c != 0)
                return c < 0;
        }
        return v < row;
    };
    const auto first = m_view.begin();
    if (inserting) {
        // Found by galloping from where the last record went: records that come in order, or
        // near the one before, take a few comparisons of records still in the cache.
        const int n = int(m_view.size());
        // The view may have shrunk since the hint was stored, hence the clamp. A poor hint costs
        // comparisons but does not change the place found. When the hint is right, neither branch
        // runs and lo equals hi.
        const int hint = std::clamp(m_placeHint, 0, n);
        int lo = hint, hi = hint;
        if (hint > 0 && !before(m_view[std::size_t(hint - 1)])) {
            hi = hint - 1;
            // Steps back 1, 2, 4 and so on until an entry sorts before the candidate. With hint
            // 100 and true place 90, it probes 98, 96, 92 and 84, which leaves 85 to 92 for the
            // binary search.
            for (int step = 1;; step *= 2) {
                const int probe = hi - step;
                if (probe < 0) {
                    lo = 0;
                    break;
                }
                if (before(m_view[std::size_t(probe)])) {
                    lo = probe + 1;
                    break;
                }
                hi = probe;
            }
        } else if (hint < n && before(m_view[std::size_t(hint)])) {
            lo = hint + 1;
            // The same going forward. With hint 10 and true place 16, it probes 11, 13 and 17,
            // which leaves 14 to 17 to search.
            for (int step = 1;; step *= 2) {
                const int probe = lo - 1 + step;
                if (probe >= n) {
                    hi = n;
                    break;
                }
                if (!before(m_view[std::size_t(probe)])) {
                    hi = probe;
                    break;
                }
                lo = probe + 1;
            }
        }
        const int place = int(std::partition_point(first + lo, first + hi, before) - first);
        // The next record of an ordered load belongs just after this one.
        m_placeHint = place + 1;
        return place;
    }
    // The edited record's own entry, at `record`, is left out.
    const auto left = std::partition_point(first, first + record, before);
    if (left != first + record)
        return int(left - first);
    // The 1 taken off is the record's own entry, erased before the insert. If record 2 of 5 now
    // belongs after entry 3, the search gives 4 and the place is 3.
    return int(std::partition_point(first + record + 1, m_view.end(), before) - first) - 1;
}

void ClientDataSet::replaceRecord(int record, std::vector<Variant> values)
{
    const int records = InternalRecordCount();
    values.resize(std::size_t(FieldCount()), Variant::null());
    // The qualified name calls this class's post even when a derived class overrides it. A record
    // count that has dropped shows that the record left the current range, which is reported as
    // -1.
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
    // Every record is converted and checked before the first is stored, so a bad value or an empty
    // required field raises while the set is still unchanged.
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
    const std::size_t rowsBefore = m_rows.size();
    const int storedBefore = m_store.count();
    m_rows.reserve(rowsBefore + records.size());
    try {
        for (auto& rec : records) {
            const int id = m_store.add(m_store.encode(
                [&](int c) -> const Variant& { return rec[std::size_t(m_storeField[std::size_t(c)])]; }));
            m_rows.push_back(Row{-1, id});
            rec = {};
        }
    } catch (...) {
        // Rows and store are cut back together to their earlier lengths. The view needs no repair,
        // since it is not rebuilt until everything has succeeded.
        m_rows.resize(rowsBefore);
        m_store.truncate(storedBefore);
        throw;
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
            return compareRows(ref(m_rows[std::size_t(a)]), ref(m_rows[std::size_t(b)]), fields, d);
        };
        std::sort(order.begin(), order.end(), [&](int a, int b) { return cmp(a, b) < 0; });
        for (std::size_t i = 1; i < order.size(); ++i) {
            // After sorting, equal keys stand next to each other, so comparing neighbours is
            // enough. That avoids scanning all records once for each new one, as checkUnique
            // would.
            if (cmp(order[i - 1], order[i]) == 0) {
                m_rows.resize(rowsBefore);
                m_store.truncate(storedBefore);
                throw EDatabaseError(SKeyViolation);
            }
        }
    }
    rebuildView();
    // The cursor goes to the last appended record. Its row number has to be turned into a view
    // position when a view is active.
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
    const int col = m_storeColumn[std::size_t(field.index())];
    // Each record's former one is kept (its room is not taken back before the end) to put back on
    // a refusal; a result's row is made a record of its own first.
    std::vector<const char*> previous;
    previous.reserve(m_rows.size());
    for (Row& row : m_rows) {
        if (row.edited < 0)
            row.edited =
                m_store.add(m_store.encode([&](int c) { return storedValue(row, m_storeField[std::size_t(c)]); }));
        // These pointers stay good only until the store is compacted, so compact is called after
        // the unique check has passed or after the former records are back.
        const char* former = m_store.record(row.edited);
        previous.push_back(former);
        m_store.set(row.edited, m_store.encodeReplacing(former, col, v));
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
        // An index without the field keeps its keys as they were. For one over A;B, setting A to 5
        // everywhere turns (1,7) and (2,7) into the same key (5,7), which is refused.
        if (!has(fields))
            continue;
        std::vector<int> order(m_rows.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        const auto cmp = [&](int a, int b) {
            return compareRows(ref(m_rows[std::size_t(a)]), ref(m_rows[std::size_t(b)]), fields, d);
        };
        std::sort(order.begin(), order.end(), [&](int a, int b) { return cmp(a, b) < 0; });
        for (std::size_t i = 1; i < order.size(); ++i) {
            if (cmp(order[i - 1], order[i]) == 0) {
                for (std::size_t r = 0; r < m_rows.size(); ++r)
                    m_store.restore(m_rows[r].edited, previous[r]);
                m_store.compact();
                throw EDatabaseError(SKeyViolation);
            }
        }
    }
    m_store.compact();
    const IndexDef* index = activeIndex();
    // Order and membership can change only when the field belongs to the active index or to the
    // current limit. Otherwise the view stands and the cursor is just reset at its present record.
    if ((index && has(indexFieldIndexes(index->fields))) || has(currentLimit().fields))
        rebuildKeepingCursor();
    else
        resetCursor(currentRecord());
}

void ClientDataSet::InternalDelete(int record)
{
    // The row number is read first because it is found through the view, which changes below. The
    // query result itself is not altered; only the row pointing into it goes.
    const int ri = rowIndex(record);
    if (m_rows[std::size_t(ri)].edited >= 0)
        m_store.remove(m_rows[std::size_t(ri)].edited);
    m_rows.erase(m_rows.begin() + ri);
    m_store.compact();
    if (m_viewActive) {
        m_view.erase(m_view.begin() + record);
        // Rows after the deleted one moved down. Deleting row 2 turns a view of 4 2 0 into 3 0.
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
    // The set stays open with its column maps, so records can be added straight away. The cursor
    // is put at -1, as there is no current record.
    Cancel();
    m_result.reset();
    m_rows.clear();
    m_store.clear();
    rebuildView();
    resetCursor(-1);
}

void ClientDataSet::setIndexFieldNames(const QString& names)
{
    m_indexFieldNames = names;
    m_fieldNamesIndex = IndexDef{QString(), names, false, false, false};
    // The range's values were paired with the former index's fields, so they are dropped. A
    // non-empty list of names also clears the index name, and setIndexName does the reverse, so
    // the last one set is in force.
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
    // Fewer values than index fields search on the leading fields alone: one value against
    // ORDER;LINE looks at ORDER.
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
    // Starts at the last record, where the cursor lands if every key comes before the wanted one.
    // For keys 10 20 30, looking for 15 stops at record 2 and looking for 40 goes to record 3. A
    // descending index flips each comparison, so "at or after" follows the displayed order.
    // setRecNo counts from 1.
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
    // Without a current record the bookmark is -1, which BookmarkValid refuses.
    if (!Active() || currentRecord() < 0 || currentRecord() >= InternalRecordCount())
        return -1;
    return m_rows[std::size_t(rowIndex(currentRecord()))].seq();
}

bool ClientDataSet::BookmarkValid(TBookmark bookmark) const
{
    if (bookmark < 0)
        return false;
    // Only records in the current view are searched, so a bookmark on one hidden by a range or
    // master is not valid until it is shown again.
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
    // The former source is disconnected first, or it would go on refiltering this set. A change
    // that names a field is ignored; one without a field refilters the detail. MasterChanged also
    // runs for a null source, which lifts the link's limit.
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
    // Rebuilding during an edit would move the record being edited to another position. A closed
    // set needs nothing, since opening reads the master's values anyway.
    if (!Active() || IsEditing())
        return;
    rebuildView();
    resetCursor(0);
}

std::size_t ClientDataSet::memoryUsed() const
{
    // Capacities are counted rather than sizes, so room reserved but not yet used is included.
    return (m_result ? m_result->memoryUsed() : 0) + m_rows.capacity() * sizeof(Row) + m_view.capacity() * sizeof(int)
           + m_store.memoryUsed();
}
