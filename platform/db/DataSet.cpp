/*
 * Runs a cursor over numbered records with browsing, editing and inserting states, while storage
 * is left to the Internal methods that subclasses override. An edit fills m_buffer, field setters
 * change it through setFieldValue, and Post hands it to InternalPost. Reads go through fieldValue,
 * which chooses between a row being read for a view, calculated values, the edit buffer and the
 * stored record. When m_postsHeld is set, copied cells can wait as raw bytes beside the buffer,
 * and then win over it. Views follow by signals, which are merged into one round while controls
 * are disabled.
 */
#include "DataSet.h"

#include <QMetaMethod>
#include <QScopedValueRollback>

#include <algorithm>
#include <cstring>
#include <exception>
#include <utility>

#include "Exception.h"
#include "Formats.h"
#include "RecordStore.h"
#include "ResourceStrings.h"
#include "SqlCellRead.h"

namespace {

const QString MsgNotActive = QStringLiteral("Operação não permitida em um conjunto de dados fechado");
const QString MsgNotEditing = QStringLiteral("O conjunto de dados não está em modo de edição ou inserção");
const QString MsgReadOnly = QStringLiteral("Não é possível modificar um conjunto de dados somente leitura");
const QString MsgEmpty = QStringLiteral("Não é possível executar esta operação em um conjunto de dados vazio");

void fire(const DataSetNotifyEvent& ev, DataSet& ds)
{
    if (ev)
        ev(ds);
}

} // namespace

// Points the fields at a record and its calculated values for one read, and back after it.
class DataSet::RowRead {
public:
    // A record of -1 with no calculated values points back at the live record, for use inside
    // another row's read. The rollbacks bring back the earlier pair also when a handler throws, so
    // reads can nest.
    RowRead(DataSet& ds, int record, std::vector<Variant>* calc)
        : m_record(ds.m_readRecord, record), m_calc(ds.m_readCalc, calc)
    {
    }

private:
    QScopedValueRollback<int> m_record;
    QScopedValueRollback<std::vector<Variant>*> m_calc;
};

DataSet::DataSet(QObject* parent) : QObject(parent) {}

DataSet::~DataSet() = default;

// Names of another length never match, even ignoring case (the case folding keeps UTF-16
// lengths), so most fields are passed over without a case-insensitive compare.
Field* DataSet::FindField(const QString& name) const
{
    // Fields are tried in the order they were added, so where two names differ only in case the
    // first one is found.
    for (const auto& f : m_fields) {
        const QString& n = f->FieldName();
        if (n.size() == name.size() && (n == name || n.compare(name, Qt::CaseInsensitive) == 0))
            return f.get();
    }
    return nullptr;
}

// A name written in the program is nearly always ASCII: compared as it is, without making a
// QString of it on every call.
Field* DataSet::FindField(const char* name) const
{
    const std::size_t length = std::strlen(name);
    // Beyond ASCII a byte count is not a text length: "ã" is two UTF-8 bytes but one UTF-16 unit,
    // so the length test below would pass over the right field. Such names are decoded first.
    if (std::any_of(name, name + length, [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return FindField(QString::fromUtf8(name, qsizetype(length)));
    const QLatin1StringView ascii(name, qsizetype(length));
    for (const auto& f : m_fields) {
        const QString& n = f->FieldName();
        if (n.size() == ascii.size() && (n == ascii || n.compare(ascii, Qt::CaseInsensitive) == 0))
            return f.get();
    }
    return nullptr;
}

Field& DataSet::FieldByName(const char* name) const
{
    if (Field* f = FindField(name))
        return *f;
    return FieldByName(QString::fromUtf8(name));
}

Field& DataSet::FieldByName(const QString& name) const
{
    if (Field* f = FindField(name))
        return *f;
    QString owner = objectName();
    throw EDatabaseError(owner.isEmpty() ? Format(QStringLiteral("Campo '%s' não encontrado"), {name})
                                         : Format(QStringLiteral("%s: Campo '%s' não encontrado"), {owner, name}));
}

QStringList DataSet::FieldNames() const
{
    QStringList names;
    for (const auto& f : m_fields)
        names << f->FieldName();
    return names;
}

// The index is the field's place in m_fields, and the edit buffer, the held cells and the
// calculated values are all addressed by it. m_calcValues grows here as well, so that a slot
// exists for the new field.
Field& DataSet::addField(std::unique_ptr<Field> field)
{
    field->m_index = int(m_fields.size());
    m_fields.push_back(std::move(field));
    m_hasCalculated = m_hasCalculated || m_fields.back()->Calculated();
    m_calcValues.resize(m_fields.size());
    return *m_fields.back();
}

Field& DataSet::addField(const QString& name, TFieldType type, int size)
{
    return addField(std::make_unique<Field>(this, name, type, size));
}

// Destroys the fields, so a Field pointer kept from before no longer points at anything. The
// calculated values go too, since they are laid out by field index.
void DataSet::clearFields()
{
    m_fields.clear();
    m_hasCalculated = false;
    m_calcValues.clear();
    m_rowCalc.clear();
}

void DataSet::checkActive() const
{
    if (!Active())
        throw EDatabaseError(MsgNotActive);
}

// Tells the views only of a real change. An insert, Post and Cancel set m_state themselves
// instead, because there the row signal has to go out before the state signal.
void DataSet::setState(TDataSetState s)
{
    if (m_state == s)
        return;
    m_state = s;
    notifyState();
}

// More than a test: a call while controls are disabled notes that something went unheard, which
// makes EnableControls signal later. Ask it only when there is something to tell.
bool DataSet::controlsQuiet()
{
    if (!ControlsDisabled())
        return false;
    m_pendingNotify = true;
    return true;
}

void DataSet::notifyState()
{
    if (!controlsQuiet())
        emit stateChanged();
}

void DataSet::notifyRecord(Field* field)
{
    // Without a listener the signal costs a scroll more than all else it does.
    if (!controlsQuiet() && m_recordHeard.load(std::memory_order_relaxed))
        emit recordChanged(field);
}

// Qt calls this in the thread that makes the connection, which need not be the dataset's own;
// hence the atomic flag. Nothing here turns it off again, so after a disconnect the signal is
// merely sent to nobody.
void DataSet::connectNotify(const QMetaMethod& signal)
{
    if (signal == QMetaMethod::fromSignal(&DataSet::recordChanged))
        m_recordHeard.store(true, std::memory_order_relaxed);
    QObject::connectNotify(signal);
}

void DataSet::notifyDataSetChanged()
{
    if (controlsQuiet())
        return;
    emit dataSetChanged();
    emit recordChanged(nullptr);
}

// `from` is the row before the change and `to` the row after it, negative when it is gone;
// `rowsBefore` is the view's count from before. The count now must fit a change of one row, else
// the views are told to reread everything: of 10 rows with one removed, 9 gives rowsRemoved and 8
// gives dataSetChanged. m_state must already be the new one, as ViewRowCount reads it.
void DataSet::notifyRow(int from, int to, int rowsBefore)
{
    if (controlsQuiet())
        return;
    if (ViewRowCount() != rowsBefore - (to < 0 ? 1 : 0)) {
        emit dataSetChanged();
        return;
    }
    if (to < 0)
        emit rowsRemoved(from, from);
    else if (to == from)
        emit rowsChanged(from, from);
    else
        emit rowMoved(from, to);
}

// Keeps the cached calculated values in step with the records; a negative `from` is a new record
// and a negative `to` a removed one. `to` counts places after the removal: with entries a b c d, a
// move from 1 to 3 erases b, giving a c d, then puts an empty entry at 3. An empty entry means
// "not computed yet".
void DataSet::recordMoved(int from, int to)
{
    if (m_rowCalc.empty())
        return;
    const int n = int(m_rowCalc.size());
    if (from == to && from >= 0 && from < n) {
        m_rowCalc[std::size_t(from)].clear();
    } else {
        if (from >= 0 && from < n)
            m_rowCalc.erase(m_rowCalc.begin() + from);
        if (to >= 0 && to <= int(m_rowCalc.size()))
            m_rowCalc.emplace(m_rowCalc.begin() + to);
    }
    // A change the entries cannot follow: they are computed again.
    if (m_rowCalc.size() != std::size_t(InternalRecordCount()))
        m_rowCalc.clear();
}

void DataSet::DisableControls()
{
    ++m_disableCount;
}

// Calls nest, and only the last one to leave signals; a call without a matching DisableControls is
// ignored. What exactly changed was not kept, so the round sent here makes the views reread the
// state, the rows and the record.
void DataSet::EnableControls()
{
    if (m_disableCount == 0)
        return;
    if (--m_disableCount == 0 && m_pendingNotify) {
        m_pendingNotify = false;
        emit stateChanged();
        emit dataSetChanged();
        emit recordChanged(nullptr);
    }
}

void DataSet::DoBeforeOpen()
{
    fire(BeforeOpen, *this);
}
void DataSet::DoAfterOpen()
{
    fire(AfterOpen, *this);
}
void DataSet::DoBeforeClose()
{
    fire(BeforeClose, *this);
}
void DataSet::DoAfterClose()
{
    fire(AfterClose, *this);
}
void DataSet::DoBeforeInsert()
{
    fire(BeforeInsert, *this);
}
void DataSet::DoNewRecord()
{
    fire(OnNewRecord, *this);
}
void DataSet::DoBeforeEdit()
{
    fire(BeforeEdit, *this);
}
void DataSet::DoAfterEdit()
{
    fire(AfterEdit, *this);
}
void DataSet::DoBeforePost()
{
    fire(BeforePost, *this);
}
void DataSet::DoAfterPost()
{
    fire(AfterPost, *this);
}
void DataSet::DoBeforeDelete()
{
    fire(BeforeDelete, *this);
}
void DataSet::DoAfterDelete()
{
    fire(AfterDelete, *this);
}
void DataSet::DoBeforeCancel()
{
    fire(BeforeCancel, *this);
}
void DataSet::DoAfterCancel()
{
    fire(AfterCancel, *this);
}

// The base keeps the value as it is. Setters call this after the conversion to the field's type
// and before the range check, so an override also decides what is checked and stored.
void DataSet::AdjustValue(const Field&, Variant&) const {}

// Here a bookmark is taken as a record number counted from 1. A subclass whose records change
// places has to override this along with the other bookmark methods.
void DataSet::GotoBookmark(TBookmark bookmark)
{
    if (!BookmarkValid(bookmark))
        throw EDatabaseError(QStringLiteral("Marcador de registro inválido"));
    setRecNo(int(bookmark));
}

// A record being inserted has a row in the views before it exists in storage, hence the extra one.
int DataSet::ViewRowCount() const
{
    return RecordCount() + (m_state == TDataSetState::dsInsert ? 1 : 0);
}

int DataSet::ViewCurrentRow() const
{
    if (m_state == TDataSetState::dsInsert)
        return m_insertAt;
    return m_current;
}

// Turns a view row into a stored record, LiveRow for the row shown from the fields, or -1 for no
// record. Inserting at row 2 among 5 records: row 1 is record 1, row 2 is live, row 3 is record 2,
// row 5 is record 4, and row 6 would be record 5, so -1.
int DataSet::viewRecord(int row) const
{
    if (!Active() || row < 0)
        return -1;
    int record = row;
    if (m_state == TDataSetState::dsInsert) {
        if (row == m_insertAt)
            return LiveRow;
        if (row > m_insertAt)
            --record;
    } else if (row == m_current) {
        return LiveRow;
    }
    return record < InternalRecordCount() ? record : -1;
}

void DataSet::recountCalculated()
{
    m_hasCalculated = std::any_of(m_fields.begin(), m_fields.end(), [](const auto& f) { return f->Calculated(); });
}

// Computes a row's calculated values on first need and keeps them until the record changes.
// `record` must be an existing one. The reference points into m_rowCalc, so it holds only until
// that vector is changed.
std::vector<Variant>& DataSet::rowCalcValues(int record)
{
    const std::size_t n = std::size_t(InternalRecordCount());
    if (m_rowCalc.size() != n) {
        m_rowCalc.clear();
        m_rowCalc.resize(n);
    }
    if (m_rowCalc[std::size_t(record)].empty()) {
        std::vector<Variant> values(m_fields.size(), Variant::null());
        {
            // For the length of the handler the fields read this record, and what it assigns to
            // calculated fields lands in `values`. A local is used because the handler may cause
            // m_rowCalc itself to be resized.
            RowRead read(*this, record, &values);
            runCalcFields(values);
        }
        // The handler may have read other rows meanwhile; the entries still stand for the records.
        if (m_rowCalc.size() != n)
            m_rowCalc.resize(n);
        m_rowCalc[std::size_t(record)] = std::move(values);
    }
    return m_rowCalc[std::size_t(record)];
}

Variant DataSet::ViewValue(int row, const Field& field)
{
    const int record = viewRecord(row);
    if (record == LiveRow) {
        // A view may ask from within another row's read; without this the live row would show that
        // other record's values.
        RowRead live(*this, -1, nullptr);
        return fieldValue(field);
    }
    if (record < 0)
        return Variant::null();
    if (!field.Calculated())
        return InternalGetValue(record, field.index());
    return rowCalcValues(record)[std::size_t(field.index())];
}

bool DataSet::ViewKeptRow(int row, KeptRow& kept) const
{
    int record = viewRecord(row);
    // The current record, while browsing, shows what is kept.
    if (record == LiveRow && m_state == TDataSetState::dsBrowse)
        record = m_current;
    if (record < 0)
        return false;
    kept = {};
    return InternalGetKeptRow(record, kept);
}

QString DataSet::ViewText(int row, Field& field, bool display)
{
    const int record = viewRecord(row);
    if (record == LiveRow || !Active()) {
        RowRead live(*this, -1, nullptr);
        return display ? field.DisplayText() : field.Text();
    }
    if (record < 0)
        return QString();
    // A text handler may read the row's calculated fields as well as the field's own.
    std::vector<Variant>* calc = nullptr;
    // The values are asked for only when the text can depend on them, since computing them runs
    // OnCalcFields for the row.
    if (field.Calculated() || (field.OnGetText && hasCalculatedFields()))
        calc = &rowCalcValues(record);
    RowRead read(*this, record, calc);
    return display ? field.DisplayText() : field.Text();
}

void DataSet::Open()
{
    if (Active())
        return;
    DoBeforeOpen();
    try {
        InternalOpen();
    } catch (...) {
        // An error of the clean-up is dropped, so that the caller gets the one that stopped the
        // open. The state was not changed yet, so the dataset is still inactive.
        try {
            InternalClose();
        } catch (...) {
        }
        if (m_autoFields)
            clearFields();
        m_autoFields = false;
        rowCellsChanged();
        recountCalculated();
        throw;
    }
    rowCellsChanged();
    recountCalculated();
    // One slot per field must be there before calculateFields below writes by field index. The
    // state also has to be set before it, because fieldValue answers Null while the dataset is not
    // active.
    m_calcValues.assign(m_fields.size(), Variant::null());
    m_rowCalc.clear();
    m_current = InternalRecordCount() > 0 ? 0 : -1;
    m_bof = true;
    m_eof = m_current < 0;
    m_modified = false;
    setState(TDataSetState::dsBrowse);
    calculateFields();
    DoAfterOpen();
    notifyDataSetChanged();
}

// An edit under way is thrown away with its buffers and without the cancel events. BeforeClose
// runs first, while the records and the edit can still be read.
void DataSet::Close()
{
    if (!Active())
        return;
    DoBeforeClose();
    m_buffer.clear();
    m_oldBuffer.clear();
    InternalClose();
    rowCellsChanged();
    m_rowCalc.clear();
    if (m_autoFields)
        clearFields();
    m_autoFields = false;
    m_current = -1;
    m_bof = m_eof = true;
    setState(TDataSetState::dsInactive);
    DoAfterClose();
    notifyDataSetChanged();
}

int DataSet::RecordCount() const
{
    return Active() ? InternalRecordCount() : 0;
}

// During a row read this is the number of the row being read, so a calculated field or text
// handler sees its own row and not the cursor's. Numbers start at 1; 0 means no record.
int DataSet::RecNo() const
{
    const int record = m_readRecord >= 0 ? m_readRecord : m_current;
    if (!Active() || record < 0)
        return 0;
    return record + 1;
}

void DataSet::setCurrentRecord(int record)
{
    m_current = record;
}

// For records replaced or reordered as a whole: the cursor is held within what is there now, so
// place 7 among 5 records becomes 4, and -1 when there are none. All cached calculated values are
// dropped, and no scroll events fire.
void DataSet::resetCursor(int record)
{
    const int n = InternalRecordCount();
    rowCellsChanged();
    m_current = n == 0 ? -1 : std::clamp(record, 0, n - 1);
    m_bof = m_current <= 0;
    m_eof = n == 0;
    m_rowCalc.clear();
    calculateFields();
    notifyDataSetChanged();
}

// Called after the storage has changed; `to` is negative when the record left the view.
void DataSet::recordRewritten(int from, int to)
{
    // The earlier row count is worked out from the present one, 9 rows and one gone making 10, so
    // notifyRow finds the count it expects and sends the signal for a single row.
    const int rowsBefore = ViewRowCount() + (to < 0 ? 1 : 0);
    rowCellsChanged();
    recordMoved(from, to);
    const bool current = m_current == from;
    if (current) {
        const int n = InternalRecordCount();
        // The cursor follows its record to the new place. When the record is gone the cursor stays
        // at the same place, now the next record's, or takes the last one.
        m_current = to >= 0 ? to : (n == 0 ? -1 : std::min(from, n - 1));
        m_eof = n == 0;
        m_bof = m_current <= 0;
    } else if (m_current >= 0) {
        // Another record: it slides over the one that left its place and the one that came.
        if (m_current > from)
            --m_current;
        // With the cursor on 5, a record going from 2 to 7 moves it to 4, and 4 is before 7, so it
        // stays there. A record going from 7 to 2 skips the first step and moves it to 6. In both
        // cases it is still on the same record.
        if (to >= 0 && m_current >= to)
            ++m_current;
    }
    notifyRow(from, to, rowsBefore);
    if (current) {
        calculateFields();
        notifyRecord(nullptr);
    }
}

// Does not check the target, which must be an existing record or -1, and does not end an edit. The
// callers see to both beforehand and set m_bof and m_eof afterwards.
void DataSet::doScroll(int target)
{
    fire(BeforeScroll, *this);
    m_current = target;
    if (hasCalculatedFields())
        calculateFields();
    fire(AfterScroll, *this);
    // notifyRecord's work, in the scroll's own line.
    if (ControlsDisabled())
        m_pendingNotify = true;
    else if (m_recordHeard.load(std::memory_order_relaxed))
        emit recordChanged(nullptr);
}

void DataSet::First()
{
    CheckBrowseMode();
    const int n = InternalRecordCount();
    doScroll(n > 0 ? 0 : -1);
    m_bof = true;
    m_eof = n == 0;
}

void DataSet::Last()
{
    CheckBrowseMode();
    const int n = InternalRecordCount();
    doScroll(n - 1);
    m_eof = true;
    m_bof = n == 0;
}

// m_eof goes up only on a step that finds no further record, so a loop that runs until Eof still
// visits the last one: with 3 records two calls reach the third, and the next call sets m_eof
// without moving or firing scroll events.
void DataSet::Next()
{
    // Browsing, the usual case, there is nothing to post or cancel first.
    if (m_state != TDataSetState::dsBrowse)
        CheckBrowseMode();
    if (m_current + 1 < InternalRecordCount()) {
        doScroll(m_current + 1);
        m_bof = false;
        m_eof = false;
    } else {
        m_eof = true;
    }
}

// The mirror of Next: standing on the first record is not enough for m_bof, a further step back is
// what sets it.
void DataSet::Prior()
{
    CheckBrowseMode();
    if (m_current > 0) {
        doScroll(m_current - 1);
        m_bof = false;
        m_eof = false;
    } else {
        m_bof = true;
    }
}

// Returns the steps really made, negative when going back. From the eighth of 10 records,
// MoveBy(5) makes two steps, and the third Next only sets m_eof, so the result is 2. Each step is
// a scroll of its own with its events.
int DataSet::MoveBy(int distance)
{
    int moved = 0;
    while (distance > 0 && !Eof()) {
        const int before = m_current;
        Next();
        if (m_current == before)
            break;
        ++moved;
        --distance;
    }
    while (distance < 0 && !Bof()) {
        const int before = m_current;
        Prior();
        if (m_current == before)
            break;
        --moved;
        ++distance;
    }
    return moved;
}

// A number outside 1 to the record count is ignored without an error, though by then an edit under
// way has already been posted or cancelled.
void DataSet::setRecNo(int recNo)
{
    checkActive();
    CheckBrowseMode();
    const int n = InternalRecordCount();
    if (recNo < 1 || recNo > n)
        return;
    doScroll(recNo - 1);
    m_bof = m_eof = false;
}

std::vector<Field*> DataSet::fieldList(const QString& names) const
{
    std::vector<Field*> out;
    for (const QString& n : names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out.push_back(&FieldByName(n.trimmed()));
    return out;
}

// Tells whether every listed field of a stored record holds its value; with no fields the answer
// is yes. Values missing at the end of the list count as Null.
bool DataSet::matches(const std::vector<Field*>& fields, const std::vector<Variant>& values, int record,
                      LocateOptions options) const
{
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const Field* f = fields[k];
        // Calculated values are not computed for a search, so such a field counts as Null here and
        // meets only a Null.
        const Variant have = f->Calculated() ? Variant::null() : InternalGetValue(record, f->index());
        const Variant& want = k < values.size() ? values[k] : Variant::null();
        // Null equals Null and nothing else, so a search for Null finds empty values, and an empty
        // value does not match an empty text.
        if (want.isNullOrUnassigned() || have.isNullOrUnassigned()) {
            if (want.isNullOrUnassigned() != have.isNullOrUnassigned())
                return false;
            continue;
        }
        if (isStringType(f->DataType()) || have.type() == Variant::Type::String) {
            const QString a = have.toString();
            const QString b = want.toString();
            const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
            if (options.partialKey ? !a.startsWith(b, cs) : a.compare(b, cs) != 0)
                return false;
            continue;
        }
        Variant w;
        try {
            // The value is read as the field's type, so the text "12" finds the number 12 in an
            // integer field. A value that cannot be converted just does not match, rather than
            // stopping the search.
            w = coerceToFieldType(want, f->DataType());
        } catch (const EConvertError&) {
            return false;
        }
        if (!have.sameValue(w))
            return false;
    }
    return true;
}

// Looks through the records from the first one, whatever the cursor's place, and stops at the
// first match. An edit under way is posted or cancelled first, even when nothing is found; without
// a match there is no scroll.
bool DataSet::Locate(const QString& keyFields, const std::vector<Variant>& values, LocateOptions options)
{
    checkActive();
    CheckBrowseMode();
    const auto fields = fieldList(keyFields);
    const int n = InternalRecordCount();
    for (int r = 0; r < n; ++r) {
        if (matches(fields, values, r, options)) {
            doScroll(r);
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

// Unlike Locate it neither moves the cursor nor ends an edit, and it compares stored values, so
// changes still in the buffer are not seen. A Null result can mean no match or a match whose value
// is Null.
Variant DataSet::Lookup(const QString& keyFields, const std::vector<Variant>& values, const QString& resultField)
{
    checkActive();
    const auto fields = fieldList(keyFields);
    const Field& result = FieldByName(resultField);
    const int n = InternalRecordCount();
    for (int r = 0; r < n; ++r) {
        if (matches(fields, values, r, {}))
            return InternalGetValue(r, result.index());
    }
    return Variant::null();
}

void DataSet::InternalInitRecord(std::vector<Variant>& values)
{
    values.assign(m_fields.size(), Variant::null());
}

void DataSet::beginEdit(bool inserting, bool append)
{
    if (!CanModify())
        throw EDatabaseError(MsgReadOnly);
    // Cells held for the previous edit are dropped only now. m_held gets one slot per field when
    // the dataset posts held cells and is otherwise empty, which makes holdCell and heldValue
    // decline.
    m_heldBytes.clear();
    m_held.assign(m_postsHeld ? m_fields.size() : 0, recordstore::Held{});
    if (inserting) {
        DoBeforeInsert();
        InternalInitRecord(m_buffer);
        m_oldBuffer.assign(m_fields.size(), Variant::null());
        m_appending = append;
        // A new record goes before the current one, or to 0 when there is none; an appended one
        // goes after the last. With 5 records and the cursor on 2 that is 2 or 5.
        m_insertAt = append ? InternalRecordCount() : std::max(m_current, 0);
        m_modified = false;
        m_state = TDataSetState::dsInsert;
        // Only calculated fields read these: without one, the slots need only be there.
        if (hasCalculatedFields() || m_calcValues.size() != m_fields.size())
            m_calcValues.assign(m_fields.size(), Variant::null());
        // The row comes first: the views hold it when they hear of the state.
        if (!controlsQuiet())
            emit rowsInserted(m_insertAt, m_insertAt);
        notifyState();
        // Runs once the state is dsInsert, so that the handler may assign fields. The flag is
        // cleared again after it, since those assignments set m_modified.
        DoNewRecord();
        // Defaults are not the user's change: an untouched new record is still cancelled.
        m_modified = false;
        calculateFields();
        fire(AfterInsert, *this);
    } else {
        DoBeforeEdit();
        m_buffer.resize(m_fields.size());
        for (std::size_t i = 0; i < m_fields.size(); ++i)
            m_buffer[i] = m_fields[i]->Calculated() ? Variant::null() : InternalGetValue(m_current, int(i));
        // The copy is what fieldOldValue answers during the edit; the buffer alone takes the
        // changes.
        m_oldBuffer = m_buffer;
        m_modified = false;
        if (std::size_t(m_current) < m_rowCalc.size())
            m_rowCalc[std::size_t(m_current)].clear();
        setState(TDataSetState::dsEdit);
        DoAfterEdit();
    }
    notifyRecord(nullptr);
}

// An empty dataset has no record to edit, so a new one is started instead. A call during an edit
// or insert does nothing and keeps the changes made so far.
void DataSet::Edit()
{
    checkActive();
    if (IsEditing())
        return;
    if (InternalRecordCount() == 0) {
        Insert();
        return;
    }
    beginEdit(false, false);
}

void DataSet::Append()
{
    checkActive();
    CheckBrowseMode();
    beginEdit(true, true);
}

void DataSet::Insert()
{
    checkActive();
    CheckBrowseMode();
    beginEdit(true, false);
}

// The record leaves the edit only when InternalPost has succeeded. If a handler, the
// required-field check or the storage raises before that, the state and the buffer are still
// there, and the user can correct and post again.
void DataSet::Post()
{
    checkActive();
    if (!IsEditing())
        return;
    // Sent while the fields can still be written, so a listener can put its pending input into the
    // buffer before the checks.
    emit updateRecord();
    DoBeforePost();
    const bool inserting = m_state == TDataSetState::dsInsert;
    for (const auto& f : m_fields) {
        // Most fields are not required: their values are not looked at.
        if (!f->Required() || f->Calculated())
            continue;
        const std::size_t i = std::size_t(f->index());
        // A held field has only an empty Variant in the buffer, so its kind byte is asked instead.
        // The mask takes off flags such as NullText, and types up to Null are those without a
        // value.
        const bool none = i < m_held.size() && m_held[i].held
                              ? (m_held[i].kind & recordstore::TypeMask) <= std::uint8_t(Variant::Type::Null)
                              : m_buffer[i].isNullOrUnassigned();
        // A value the field generates by itself excuses the lack only for a new record; an edited
        // one must have it.
        if (none && !(inserting && f->AutoGenerateValue()))
            throw EDatabaseError(Format(resText(ResText::FieldRequired), {f->DisplayName()}));
    }
    const int record = inserting ? m_insertAt : m_current;
    const int records = InternalRecordCount();
    const int rows = ViewRowCount();
    // Returns the record's place after the post, which an index may have changed. The counts taken
    // just before are what the line below needs: inserting into 10 records gives 11 when the
    // record stayed in the view, and 10 when it left.
    const int posted = InternalPost(inserting, record, m_buffer);
    rowCellsChanged();
    // An ordered dataset may have moved the record, a ranged one let it go.
    const bool kept = InternalRecordCount() == records + (inserting ? 1 : 0);
    m_current = posted;
    recordMoved(inserting ? -1 : record, kept ? posted : -1);
    releaseBuffer();
    m_oldBuffer.clear();
    m_modified = false;
    m_bof = m_eof = false;
    // Must come before notifyRow, which counts view rows by state. During an insert into 10
    // records `rows` was 11, the new one included; after it the 11 stored records match that, so
    // only one row is signalled.
    m_state = TDataSetState::dsBrowse;
    notifyRow(record, kept ? posted : -1, rows);
    notifyState();
    calculateFields();
    DoAfterPost();
    notifyRecord(nullptr);
}

// The row count is taken before the state changes, because the row of a cancelled insert exists
// only in that state. Its removal is signalled before the state, while a cancelled edit changes no
// row count and needs only the record signal.
void DataSet::Cancel()
{
    if (!IsEditing())
        return;
    DoBeforeCancel();
    const bool wasInsert = m_state == TDataSetState::dsInsert;
    const int rows = ViewRowCount();
    m_buffer.clear();
    m_oldBuffer.clear();
    m_modified = false;
    m_state = TDataSetState::dsBrowse;
    if (wasInsert && m_current >= InternalRecordCount())
        m_current = InternalRecordCount() - 1;
    if (wasInsert)
        notifyRow(m_insertAt, -1, rows);
    notifyState();
    calculateFields();
    DoAfterCancel();
    notifyRecord(nullptr);
}

// While inserting there is no stored record yet, so deleting means cancelling the new one.
void DataSet::Delete()
{
    checkActive();
    if (m_state == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (InternalRecordCount() == 0)
        throw EDatabaseError(MsgEmpty);
    if (!CanModify())
        throw EDatabaseError(MsgReadOnly);
    // The changes of an edit under way are dropped without the cancel events, since the whole
    // record is about to go.
    if (m_state == TDataSetState::dsEdit) {
        m_buffer.clear();
        m_oldBuffer.clear();
        m_modified = false;
        setState(TDataSetState::dsBrowse);
    }
    DoBeforeDelete();
    fire(BeforeScroll, *this);
    const int record = m_current;
    const int rows = ViewRowCount();
    InternalDelete(record);
    rowCellsChanged();
    recordMoved(record, -1);
    const int n = InternalRecordCount();
    // The cursor keeps its place, into which the next record has moved. After deleting the last
    // one it steps back, and to -1 when none is left.
    if (m_current >= n)
        m_current = n - 1;
    m_eof = m_bof = n == 0;
    notifyRow(record, -1, rows);
    calculateFields();
    DoAfterDelete();
    fire(AfterScroll, *this);
    notifyRecord(nullptr);
}

// Called before the cursor moves. If Post raises, the error goes through the caller, so the move
// does not take place and the edit stays open.
void DataSet::CheckBrowseMode()
{
    checkActive();
    if (!IsEditing())
        return;
    emit updateRecord();
    // Looked at after the signal, since a listener may have just written a field. A record nobody
    // changed is cancelled rather than posted, so an untouched insert leaves nothing behind.
    if (m_modified)
        Post();
    else
        Cancel();
}

void DataSet::calculateFields()
{
    // Most datasets have no calculated field: a scroll then has nothing to clear or to run.
    if (!hasCalculatedFields())
        return;
    // The current record's, also when a view's read of another row asked for it.
    RowRead current(*this, -1, nullptr);
    if (m_current < 0) {
        for (const auto& f : m_fields) {
            if (f->Calculated())
                m_calcValues[std::size_t(f->index())] = Variant::null();
        }
        return;
    }
    runCalcFields(m_calcValues);
}

// `values` must be the vector setFieldValue writes to at that moment: m_calcValues for the live
// record, or the one given to RowRead. The slots are emptied first, so a field the handler leaves
// alone is Null and does not keep the last record's value.
void DataSet::runCalcFields(std::vector<Variant>& values)
{
    bool any = false;
    for (const auto& f : m_fields) {
        if (f->Calculated()) {
            any = true;
            values[std::size_t(f->index())] = Variant::null();
        }
    }
    if (!any || !OnCalcFields)
        return;
    // While this is set, setFieldValue accepts calculated fields outside an edit as well. It is
    // put back also when the handler throws.
    QScopedValueRollback calculating(m_calculating, true);
    OnCalcFields(*this);
}

// A row being read for a view comes first, even during an edit; then calculated values, the edit
// under way, and last the stored record. No record, or a closed dataset, reads as Null.
Variant DataSet::fieldValue(const Field& f) const
{
    if (!Active())
        return Variant::null();
    const std::size_t i = std::size_t(f.index());
    if (m_readRecord >= 0) {
        if (f.Calculated())
            return m_readCalc && i < m_readCalc->size() ? (*m_readCalc)[i] : Variant::null();
        return InternalGetValue(m_readRecord, f.index());
    }
    if (f.Calculated())
        return i < m_calcValues.size() ? m_calcValues[i] : Variant::null();
    if (IsEditing()) {
        recordstore::StoredValue held;
        // The held cell is asked before the buffer, because a field being held has only an empty
        // Variant there.
        return heldValue(int(i), held) ? held.toVariant() : m_buffer[i];
    }
    if (m_current < 0)
        return Variant::null();
    return InternalGetValue(m_current, f.index());
}

bool DataSet::findFieldCell(const Field& f, SqlCell& cell) const
{
    // The same record fieldValue reads; calculated fields and the edit buffer have no cell.
    if (!Active() || f.Calculated())
        return false;
    int record = m_readRecord;
    if (record < 0) {
        if (IsEditing() || m_current < 0)
            return false;
        record = m_current;
        // The row's cells are kept under the record number alone, so they would be stale if the
        // records changed and the number did not. A field beyond the row's cells goes on to
        // InternalGetCell below.
        if (m_state == TDataSetState::dsBrowse && m_cursorRecord != record) {
            // Looked up once per record: a record not kept as a row goes by InternalGetCell.
            if (!InternalGetRowCells(record, m_cursor))
                m_cursor = {};
            m_cursorRecord = record;
            const std::uint32_t i = std::uint32_t(f.index());
            if (i < m_cursor.count) {
                m_cursor.cell(i, cell);
                return true;
            }
        }
    }
    return InternalGetCell(record, f.index(), cell);
}

// False means there is no cell to read in place, and callers then go by values; a dataset with
// fetched rows overrides this.
bool DataSet::InternalGetCell(int, int, SqlCell&) const
{
    return false;
}

bool DataSet::InternalGetRowCells(int, SqlRowCells&) const
{
    return false;
}

bool DataSet::InternalGetKeptRow(int record, KeptRow& kept) const
{
    return InternalGetRowCells(record, kept.cells);
}

// During an edit this is the value from before it, Null for a new record; when not editing it is
// the stored value.
Variant DataSet::fieldOldValue(const Field& f) const
{
    if (!Active() || f.Calculated())
        return Variant::null();
    if (m_readRecord >= 0)
        return InternalGetValue(m_readRecord, f.index());
    if (IsEditing())
        return m_oldBuffer[std::size_t(f.index())];
    if (m_current < 0)
        return Variant::null();
    return InternalGetValue(m_current, f.index());
}

void DataSet::checkEditing(const Field& f) const
{
    if (!IsEditing())
        throw EDatabaseError(Format(QStringLiteral("%s: %s"), {f.FieldName(), MsgNotEditing}));
}

// Everything that may refuse the value, namely the conversion, the read-only test, the range and
// OnValidate, comes before m_modified and OnChange. A refused value therefore leaves the field as
// it was and does not mark the record as changed.
void DataSet::setFieldValue(Field& f, Variant&& v)
{
    checkActive();
    const std::size_t i = std::size_t(f.index());
    Variant value = coerceToFieldType(std::move(v), f.DataType());
    if (f.Calculated()) {
        if (!m_calculating && !IsEditing())
            throw EDatabaseError(Format(QStringLiteral("%s: %s"), {f.FieldName(), MsgNotEditing}));
        // During a row read the value belongs to that row's vector; the live record's values must
        // not be touched by it.
        std::vector<Variant>& into = m_readRecord >= 0 && m_readCalc ? *m_readCalc : m_calcValues;
        if (i < into.size())
            into[i] = std::move(value);
        return;
    }
    checkEditing(f);
    AdjustValue(f, value);
    if (f.ReadOnly())
        throw EDatabaseError(Format(resText(ResText::FieldReadOnly), {f.DisplayName()}));
    f.checkRange(value);
    // The value before is kept only for a validation that may refuse the new one.
    if (f.OnValidate) {
        const bool held = i < m_held.size() && m_held[i].held;
        // The new value is put in before the check, so that the handler reads it through the
        // field. On refusal the old Variant returns; if the field was held, its bytes are still in
        // m_heldBytes and setting the flag again is enough.
        Variant previous = std::exchange(m_buffer[i], std::move(value));
        dropHeld(i);
        try {
            f.OnValidate(f);
        } catch (...) {
            m_buffer[i] = std::move(previous);
            if (held)
                m_held[i].held = true;
            throw;
        }
    } else {
        m_buffer[i] = std::move(value);
        dropHeld(i);
    }
    m_modified = true;
    if (f.OnChange)
        f.OnChange(f);
    // While several fields are being copied, the calculation and the signal wait for the end of
    // copyFields. OnChange has still been fired for this field.
    if (m_copying)
        return;
    calculateFields();
    notifyRecord(&f);
}

namespace {

// setValueFrom by the field's setters, where no fetched cell goes into the edit buffer.
void copyBySetters(Field& f, const Field& source)
{
    if (source.IsNull())
        f.Clear();
    else if (isStringType(f.DataType()))
        f.setAsString(source.AsString());
    else if (isDecimalType(f.DataType()))
        f.setAsCurrency(source.AsCurrency());
    else
        f.setValue(source.Value());
}

} // namespace

void DataSet::setFieldValueFrom(Field& f, const Field& source)
{
    // A data field being edited with nothing to hear of its value takes a fetched cell of the
    // source straight into the edit buffer; every other case goes by the setters.
    SqlCell cell;
    if (f.dataSet() == this && IsEditing() && !f.Calculated() && !f.ReadOnly() && !f.OnValidate && !f.OnChange
        && source.dataSet() && source.dataSet()->fieldCell(source, cell) && setFieldFromCell(f, source, cell))
        return;
    copyBySetters(f, source);
}

// Returns false when the cell cannot be taken exactly as the setters would take it; the field then
// keeps its value, and the caller goes by the setters.
bool DataSet::setFieldFromCell(Field& f, const Field& source, const SqlCell& cell)
{
    const std::size_t i = std::size_t(f.index());
    const TFieldType type = f.DataType();
    // Tried first because it needs no decoding. The buffer slot is emptied, since readers go by
    // the held bytes as long as the field is held.
    if (m_postsHeld && holdCell(f, source, cell)) {
        m_buffer[i] = Variant();
        m_modified = true;
        if (!m_copying) {
            calculateFields();
            notifyRecord(&f);
        }
        return true;
    }
    Variant value;
    if (!cell.data && !isDateTimeType(cell.column->fieldType)) {
        // As source.IsNull(): only a date or a time reads a fetched cell as null otherwise.
        value = Variant::null();
    } else if (isStringType(type)) {
        // As source.AsString(), into the room of a text this field held in a record posted before.
        if (isDateTimeType(source.DataType()))
            return false;
        QString text = i < m_spareTexts.size() ? std::move(m_spareTexts[i]) : QString();
        if (cell.length == 0 && cell.data)
            text = QString::fromUtf8(cell.data, 0);
        else if (!sqlcell::readString(cell, text))
            return false;
        value = Variant(std::move(text));
    } else if (isDecimalType(type)) {
        Currency c;
        if (!sqlcell::readCurrency(cell, c))
            return false;
        value = Variant(c);
    } else if (isIntegerType(type)) {
        std::int64_t n = 0;
        if (!sqlcell::readInt64(cell, n))
            return false;
        value = Variant(static_cast<long long>(n));
    } else if (isDateTimeType(type)) {
        TDateTime d;
        if (!sqlcell::readDateTime(cell, d))
            return false;
        // The cell may hold a date and time where the field wants less: for a date field the
        // conversion leaves the day alone.
        value = coerceToFieldType(Variant(d), type);
    } else {
        return false;
    }
    AdjustValue(f, value);
    // Both limits at 0 stand for no range, and the check is then skipped.
    if (f.MinValue() != 0 || f.MaxValue() != 0)
        f.checkRange(value);
    m_buffer[i] = std::move(value);
    dropHeld(i);
    m_modified = true;
    if (!m_copying) {
        calculateFields();
        notifyRecord(&f);
    }
    return true;
}

namespace {

// A whole number of up to 18 digits with an optional leading minus, and its value; `canonical`
// also refuses what QString::number would not write so (a leading zero, "-0").
bool wholeNumber(const char* p, std::uint32_t n, bool canonical, std::int64_t& out)
{
    const std::uint32_t sign = n > 0 && p[0] == '-' ? 1 : 0;
    const std::uint32_t digits = n - sign;
    // Eighteen digits always fit in 64 bits, whose largest value has nineteen, so the sum below
    // cannot overflow. "007" is read as 7, but refused when `canonical` is asked, since the number
    // 7 would be written as "7".
    if (digits == 0 || digits > 18 || (canonical && digits > 1 && p[sign] == '0'))
        return false;
    std::int64_t v = 0;
    for (std::uint32_t i = sign; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        v = v * 10 + (p[i] - '0');
    }
    if (canonical && sign && v == 0)
        return false;
    out = sign ? -v : v;
    return true;
}

// Gathers the top bits of all bytes and tests them once at the end, as only bytes beyond ASCII
// have that bit. A text of 19 bytes takes two words and three single bytes; an empty one passes.
// The copy into `w` is needed because the text may start at any address.
bool plainAscii(const char* p, std::uint32_t n)
{
    std::uint64_t high = 0;
    std::uint32_t k = 0;
    for (; k + 8 <= n; k += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + k, sizeof w);
        high |= w;
    }
    for (; k < n; ++k)
        high |= static_cast<unsigned char>(p[k]);
    return (high & 0x8080808080808080ull) == 0;
}

} // namespace

// Keeps the cell's value as bytes for the post, without making a Variant. Nothing is recorded
// until all checks are passed, so on false the field is as before and setFieldFromCell can try by
// decoding.
bool DataSet::holdCell(Field& f, const Field& source, const SqlCell& cell)
{
    const std::size_t i = std::size_t(f.index());
    if (i >= m_held.size())
        return false;
    const TFieldType type = f.DataType();
    // What setFieldFromCell's Variant would be, as RecordStore::put keeps it.
    std::uint8_t kind = 0;
    const char* bytes = nullptr;
    std::uint32_t length = 0;
    std::int64_t fixed = 0;
    if (!cell.data && !isDateTimeType(cell.column->fieldType)) {
        kind = std::uint8_t(Variant::Type::Null);
    } else if (isStringType(type)) {
        if (isDateTimeType(source.DataType()))
            return false;
        // A whole number's text is its digits when the server wrote them as QString::number does
        // (no zero fill, no bits).
        std::int64_t number = 0;
        if (!(cell.length == 0 && cell.data) && !sqlcell::textColumn(*cell.column)
            && !(isIntegerType(cell.column->fieldType) && isIntegerType(source.DataType())
                 && cell.column->mysqlType != MYSQL_TYPE_BIT && !(cell.column->flags & ZEROFILL_FLAG)
                 && wholeNumber(cell.data, cell.length, true, number)))
            return false;
        // Plain ASCII within the field's size: its UTF-8 is the text as decoded, re-encoded and
        // cut by AdjustValue. Anything else goes through the decoder.
        if (f.Size() > 0 && cell.length > std::uint32_t(f.Size()))
            return false;
        if (!plainAscii(cell.data, cell.length))
            return false;
        // An empty cell is the empty text setFieldFromCell makes of it, null or not as it is.
        static const bool emptyIsNull = QString::fromUtf8("", 0).isNull();
        kind = std::uint8_t(Variant::Type::String) | (cell.length == 0 && emptyIsNull ? recordstore::NullText : 0);
        bytes = cell.data;
        length = cell.length;
    } else if (f.MinValue() != 0 || f.MaxValue() != 0) {
        // A field with limits needs checkRange, which works on a Variant, so it is not held.
        return false;
    } else if (isDecimalType(type)) {
        Currency c;
        if (!sqlcell::readCurrency(cell, c))
            return false;
        kind = std::uint8_t(Variant::Type::Currency);
        fixed = c.raw();
    } else if (isIntegerType(type)) {
        // A text of digits alone (a code kept as text) is the number coerceToFieldType reads in it.
        if (!sqlcell::readInt64(cell, fixed)
            && !(sqlcell::textColumn(*cell.column) && isStringType(source.DataType())
                 && wholeNumber(cell.data, cell.length, false, fixed)))
            return false;
        kind = std::uint8_t(Variant::Type::Int);
    } else if (isDateTimeType(type)) {
        TDateTime d;
        if (!sqlcell::readDateTime(cell, d))
            return false;
        const Variant v = coerceToFieldType(Variant(d), type);
        const TDateTime* t = v.get<TDateTime>();
        if (!t)
            return false;
        kind = std::uint8_t(Variant::Type::DateTime);
        const double value = t->value();
        // The double's bits travel in the integer, so that numbers, money and moments are all
        // stored by the same eight-byte path below.
        std::memcpy(&fixed, &value, sizeof value);
    } else {
        return false;
    }
    if (kind != std::uint8_t(Variant::Type::Null) && !bytes) {
        bytes = reinterpret_cast<const char*>(&fixed);
        length = sizeof fixed;
    }
    recordstore::Held& h = m_held[i];
    // An offset and not a pointer, because the vector may move as it grows. With 5 bytes held, an
    // integer gets offset 5 and length 8, and the next value starts at 13. A field held twice in
    // one edit just leaves its earlier bytes unused.
    h.offset = std::uint32_t(m_heldBytes.size());
    h.length = length;
    h.kind = kind;
    h.held = true;
    m_heldBytes.insert(m_heldBytes.end(), bytes, bytes + length);
    return true;
}

// Null when no edit is under way or the dataset does not post held cells, and `bytes` is then left
// unset. Both pointers are good only until another cell is held, or the edit ends and a new one
// begins.
const recordstore::Held* DataSet::heldValues(const char*& bytes) const
{
    if (!IsEditing() || m_held.empty())
        return nullptr;
    bytes = m_heldBytes.data();
    return m_held.data();
}

bool DataSet::heldValue(int field, recordstore::StoredValue& out) const
{
    // Held values belong to the edit under way; outside one (a record replaced while browsing)
    // none is.
    const std::size_t i = std::size_t(field);
    if (!IsEditing() || i >= m_held.size() || !m_held[i].held)
        return false;
    const recordstore::Held& h = m_held[i];
    out = recordstore::StoredValue(h.kind, m_heldBytes.data() + h.offset, h.length);
    return true;
}

// Moves every held value into m_buffer and ends its holding, for code that needs the buffer
// complete. Fields that are not held keep what the buffer has.
void DataSet::decodeHeldValues()
{
    if (!IsEditing())
        return;
    recordstore::StoredValue v;
    for (std::size_t i = 0; i < m_held.size(); ++i) {
        if (heldValue(int(i), v))
            m_buffer[i] = v.toVariant();
        m_held[i].held = false;
    }
}

void DataSet::releaseBuffer()
{
    // Short texts only: a long one would hold its room for as long as the dataset lives.
    constexpr qsizetype KeptRoom = 256;
    if (m_spareTexts.size() != m_buffer.size())
        m_spareTexts.assign(m_buffer.size(), QString());
    for (std::size_t i = 0; i < m_buffer.size(); ++i) {
        // The room is worth keeping only when no one else shares the text: writing into a shared
        // one would make a new copy anyway. setFieldFromCell takes it back for the same field in a
        // later record, which saves an allocation.
        if (QString* s = m_buffer[i].mutableGet<QString>(); s && s->capacity() <= KeptRoom && s->isDetached())
            m_spareTexts[i] = std::move(*s);
    }
    m_buffer.clear();
}

namespace {

// How a pair's column becomes its field's value, found once per column (FieldCopies::Pair).
enum Conversion : std::uint8_t {
    Unplanned,
    AsBefore,     // setValueFrom's own way, cell by cell
    Text,         // a text column into a text field
    NumberText,   // a whole number's column into a text field, as its digits
    Money,        // a decimal column into a money field
    Number,       // a whole number's column into a number field
    DigitsNumber, // a text field's column of digits into a number field
    Moment,       // a date or time column into a date or time field
    ByCurrency,   // any other column into a money field: the source's AsCurrency
    ByValue,      // any other column into a field of another kind: the source's Value as the field's
};

// Packs what a conversion depends on into one number: the field type in the low 8 bits, the MySQL
// type in the next 8, zero fill in bit 16. Types 3 and 3 with zero fill give 3 + 768 + 65536 =
// 66307. The column's address alone would not do, since another result's column may later be at
// the same address.
std::uint32_t shapeOf(const SqlColumn& c)
{
    return std::uint32_t(c.fieldType) | std::uint32_t(c.mysqlType) << 8 | ((c.flags & ZEROFILL_FLAG) ? 1u << 16 : 0);
}

// MySQL sends a BIT value as raw bytes and not as digits, so it is left out even when its field
// type is an integer.
bool wholeNumberColumn(const SqlColumn& c)
{
    return (c.fieldType == ftSmallint || c.fieldType == ftInteger || c.fieldType == ftLargeint)
           && c.mysqlType != MYSQL_TYPE_BIT;
}

// The conversions mirror setFieldFromCell, holdCell and the setters setValueFrom falls back to:
// a cell any of them would read otherwise goes AsBefore.
Conversion conversionOf(const Field& f, const Field& source, const SqlColumn& column)
{
    const TFieldType type = f.DataType();
    if (isStringType(type)) {
        if (isDateTimeType(source.DataType()))
            return AsBefore;
        if (sqlcell::textColumn(column))
            return Text;
        // With zero fill the cell would read "007" where the integer field's text is "7", so such
        // a column cannot be copied as its digits.
        if (wholeNumberColumn(column) && isIntegerType(source.DataType()) && !(column.flags & ZEROFILL_FLAG))
            return NumberText;
        return AsBefore;
    }
    if (isDecimalType(type))
        return column.fieldType == ftBCD ? Money : ByCurrency;
    if (isIntegerType(type)) {
        if (wholeNumberColumn(column))
            return Number;
        if (sqlcell::textColumn(column) && isStringType(source.DataType()))
            return DigitsNumber;
        return ByValue;
    }
    if (isDateTimeType(type))
        return isDateTimeType(column.fieldType) ? Moment : ByValue;
    if (isStringType(type) || isBlobType(type))
        return AsBefore;
    return ByValue;
}

} // namespace

// All pairs must share one source dataset and one destination, because copyFields finds a single
// source row for the whole list. Only the addresses of the fields are kept, so both datasets'
// fields must outlive this object.
void FieldCopies::add(const Field& source, Field& destination)
{
    if (!source.dataSet() || !destination.dataSet()
        || (!m_pairs.empty()
            && (source.dataSet() != m_pairs.front().source->dataSet()
                || destination.dataSet() != m_pairs.front().destination->dataSet())))
        throw EDatabaseError(
            Format(QStringLiteral("%s: cópia de campos de outro conjunto de dados"), {destination.FieldName()}));
    m_pairs.push_back(Pair{&source, &destination});
}

void FieldCopies::copy()
{
    if (!m_pairs.empty())
        m_pairs.front().destination->dataSet()->copyFields(*this);
}

// Does the work of one copyFields call. Being nested in DataSet, it can reach the source's cached
// row and the destination's held values directly.
class DataSet::Copying {
public:
    explicit Copying(DataSet& d) : m_d(d) {}

    // The source's current record as one fetched row, as fieldCell reads it while browsing.
    static bool currentRow(const DataSet& s, SqlRowCells& row)
    {
        // Outside plain browsing the source's values may come from its edit buffer or from another
        // row, which have no fetched row; the copy then goes field by field.
        if (!s.Active() || s.m_readRecord >= 0 || s.m_state != TDataSetState::dsBrowse || s.m_current < 0)
            return false;
        // Uses and fills the same cached row as findFieldCell, so the lookup is made once per
        // record whichever comes first.
        if (s.m_cursorRecord != s.m_current) {
            if (!s.InternalGetRowCells(s.m_current, s.m_cursor))
                s.m_cursor = {};
            s.m_cursorRecord = s.m_current;
        }
        row = s.m_cursor;
        return row.count > 0;
    }

    // The pair's cell held by its conversion; false where setValueFrom's own way must read it.
    bool hold(FieldCopies::Pair& p, const SqlCell& cell)
    {
        Field& f = *p.destination;
        const Field& source = *p.source;
        // The way to convert is chosen once and reused for the following records; a new result or
        // a column of another type is noticed here and planned again.
        if (p.column != cell.column || p.shape != shapeOf(*cell.column)) {
            p.conversion = conversionOf(f, source, *cell.column);
            p.column = cell.column;
            p.shape = shapeOf(*cell.column);
        }
        const std::size_t i = std::size_t(f.index());
        std::int64_t fixed = 0;
        switch (Conversion(p.conversion)) {
        case Text:
            if (!cell.data)
                return none(i, Variant::Type::Null);
            // A text that must be cut or decoded is not held: the answer is false and
            // setFieldFromCell takes the cell instead.
            if ((f.Size() > 0 && cell.length > std::uint32_t(f.Size())) || !plainAscii(cell.data, cell.length))
                return false;
            return text(i, cell.data, cell.length);
        case NumberText:
            if (!cell.data)
                return none(i, Variant::Type::Null);
            if (cell.length == 0)
                return text(i, cell.data, 0);
            if ((f.Size() > 0 && cell.length > std::uint32_t(f.Size()))
                || !wholeNumber(cell.data, cell.length, true, fixed))
                return false;
            return text(i, cell.data, cell.length);
        case Money: {
            if (!cell.data)
                return none(i, Variant::Type::Null);
            Currency c;
            if (!sqlcell::readCurrency(cell, c))
                return false;
            return bytes(i, Variant::Type::Currency, c.raw());
        }
        case Number:
            if (!cell.data)
                return none(i, Variant::Type::Null);
            if (!sqlcell::readInt64(cell, fixed))
                return false;
            return bytes(i, Variant::Type::Int, fixed);
        case DigitsNumber:
            if (!cell.data)
                return none(i, Variant::Type::Null);
            if (!wholeNumber(cell.data, cell.length, false, fixed))
                return false;
            return bytes(i, Variant::Type::Int, fixed);
        case Moment: {
            // A date's cell is null where the server sent none: the Clear setValueFrom makes of it.
            if (!cell.data)
                return none(i, Variant::Type::Null);
            TDateTime d;
            if (!sqlcell::readDateTime(cell, d))
                return false;
            // What coerceToFieldType makes of it: a date field keeps the day alone.
            return real(i, Variant::Type::DateTime, (f.DataType() == ftDate ? d.datePart() : d).value());
        }
        // Goes by the source field and not by the cell, so the number is read by that field's own
        // rules before it is held.
        case ByCurrency:
            if (source.IsNull())
                return none(i, Variant::Type::Null);
            return variant(i, coerceToFieldType(Variant(source.AsCurrency()), f.DataType()));
        case ByValue:
            if (source.IsNull())
                return none(i, Variant::Type::Null);
            return variant(i, coerceToFieldType(source.Value(), f.DataType()));
        case Unplanned:
        case AsBefore: break;
        }
        return false;
    }

private:
    bool none(std::size_t i, Variant::Type type)
    {
        m_d.m_held[i] = recordstore::Held{0, 0, std::uint8_t(type), true};
        return true;
    }
    bool text(std::size_t i, const char* data, std::uint32_t length)
    {
        // An empty cell is the empty text setFieldFromCell makes of it, null or not as it is.
        static const bool emptyIsNull = QString::fromUtf8("", 0).isNull();
        return put(i, std::uint8_t(Variant::Type::String) | (length == 0 && emptyIsNull ? recordstore::NullText : 0),
                   data, length);
    }
    bool bytes(std::size_t i, Variant::Type type, std::int64_t value)
    {
        return put(i, std::uint8_t(type), reinterpret_cast<const char*>(&value), sizeof value);
    }
    bool real(std::size_t i, Variant::Type type, double value)
    {
        return put(i, std::uint8_t(type), reinterpret_cast<const char*>(&value), sizeof value);
    }
    // As RecordStore keeps a Variant: a text or bytes stay in the buffer.
    bool variant(std::size_t i, Variant&& v)
    {
        switch (v.type()) {
        case Variant::Type::Unassigned:
        case Variant::Type::Null: return none(i, v.type());
        case Variant::Type::Bool: {
            const char b = *v.get<bool>() ? 1 : 0;
            return put(i, std::uint8_t(Variant::Type::Bool), &b, 1);
        }
        case Variant::Type::Int: return bytes(i, Variant::Type::Int, *v.get<std::int64_t>());
        case Variant::Type::Double: return real(i, Variant::Type::Double, *v.get<double>());
        case Variant::Type::Currency: return bytes(i, Variant::Type::Currency, v.get<Currency>()->raw());
        case Variant::Type::DateTime: return real(i, Variant::Type::DateTime, v.get<TDateTime>()->value());
        // The value stays in the buffer, and the hold is dropped so that readers do not find an
        // older held value first.
        default:
            m_d.m_buffer[i] = std::move(v);
            m_d.dropHeld(i);
            return true;
        }
    }
    bool put(std::size_t i, std::uint8_t kind, const char* data, std::uint32_t length)
    {
        std::vector<char>& b = m_d.m_heldBytes;
        // The offset is taken before the bytes are added, as it is where they will begin.
        const std::size_t at = b.size();
        b.insert(b.end(), data, data + length);
        m_d.m_held[i] = recordstore::Held{std::uint32_t(at), length, kind, true};
        return true;
    }

    DataSet& m_d;
};

// Reached through FieldCopies::copy, which makes sure there is at least one pair. The source row
// is looked up once, and each field then takes the quickest way that gives the same value as
// setValueFrom.
void DataSet::copyFields(FieldCopies& copies)
{
    const DataSet* source = copies.m_pairs.front().source->dataSet();
    SqlRowCells row;
    // Cells are read in place only when this dataset is editing with a held slot per field and the
    // source is another dataset with a fetched row; otherwise `row` stays unused and each pair
    // goes by setValueFrom.
    const bool inPlace = m_postsHeld && IsEditing() && m_held.size() == m_fields.size() && source != this
                         && Copying::currentRow(*source, row);
    Copying copying(*this);
    bool copied = false;
    // The record's calculated values and its listeners are told once, also when a value is refused.
    const bool outer = !m_copying;
    m_copying = true;
    const auto tell = [&] {
        if (!outer)
            return;
        m_copying = false;
        if (copied) {
            m_modified = true;
            calculateFields();
            notifyRecord(nullptr);
        }
    };
    try {
        for (FieldCopies::Pair& p : copies.m_pairs) {
            Field& f = *p.destination;
            const Field& from = *p.source;
            const std::uint32_t column = std::uint32_t(from.index());
            SqlCell cell;
            // Fields with handlers, limits or a read-only mark need the setters, which check,
            // refuse and notify; a calculated source has no cell at all.
            if (inPlace && column < row.count && !from.Calculated() && !f.Calculated() && !f.ReadOnly() && !f.OnValidate
                && !f.OnChange && f.MinValue() == 0 && f.MaxValue() == 0) {
                row.cell(column, cell);
                if (copying.hold(p, cell) || setFieldFromCell(f, from, cell)) {
                    copied = true;
                    continue;
                }
            }
            // Where setValueFrom reads no cell, or the cell reads no other way.
            if (!cell.column)
                f.setValueFrom(from);
            else
                copyBySetters(f, from);
            copied = true;
        }
    } catch (...) {
        // Fields copied before the refusal keep their new values, so the calculated ones and the
        // listeners have to be brought up to date before the error goes on.
        tell();
        throw;
    }
    tell();
}

// The count of exceptions in flight is remembered so that the destructor can tell an end by a new
// exception from a normal one. The bookmark is taken only from an open dataset, and only when the
// cursor is to be restored.
DisabledControls::DisabledControls(DataSet& dataSet, Position position)
    : m_dataSet(&dataSet), m_position(position), m_uncaught(std::uncaught_exceptions())
{
    dataSet.DisableControls();
    if (position == RestoreCursor && dataSet.Active()) {
        m_bookmark = dataSet.GetBookmark();
        m_restore = true;
    }
}

// Moves the cursor while the controls are still disabled, so that the views hear of the return
// together with all else in one round. It may throw, so that an error of that move or of a
// listener reaches the caller.
DisabledControls::~DisabledControls() noexcept(false)
{
    if (!m_dataSet)
        return;
    // Compares with the count at the start instead of asking for any exception: the object may
    // live inside clean-up code that runs during another one. A count of 1 then and 1 now is a
    // normal end, 2 now means this scope is being unwound.
    const bool unwinding = std::uncaught_exceptions() > m_uncaught;
    try {
        // The record may have been deleted meanwhile, or the dataset closed; the cursor then stays
        // where it is.
        if (m_restore && m_dataSet->Active() && m_dataSet->BookmarkValid(m_bookmark))
            m_dataSet->GotoBookmark(m_bookmark);
        else if (m_position == FirstRecord && m_dataSet->Active())
            m_dataSet->First();
    } catch (...) {
        // The controls are enabled on this path too, else the views would stay silent for good.
        // During unwinding the error is swallowed, because a second exception leaving a destructor
        // would end the program.
        m_dataSet->EnableControls();
        if (!unwinding)
            throw;
        return;
    }
    try {
        m_dataSet->EnableControls();
    } catch (...) {
        if (!unwinding)
            throw;
    }
}
