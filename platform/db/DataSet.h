#pragma once

#include "Field.h"
#include "RecordStore.h"
#include "Variant.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsCalcFields, dsFilter, dsNewValue, dsOldValue };

// Identifies a record for GotoBookmark; -1 is no record.
using TBookmark = std::int64_t;

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;
};

class DataSet;
using DataSetNotifyEvent = std::function<void(DataSet&)>;

// A record as its dataset keeps it, for a reader of many rows that reads them in place: a data
// field's stored value, or its fetched cell, without a copy of either.
struct KeptRow {
    static constexpr int Null = -1;    // nothing kept for the field: its value is null
    static constexpr int ByValue = -2; // kept otherwise: read it by ViewValue
    const Variant* values = nullptr;   // the record's stored values, when it keeps values
    SqlRowCells cells;                 // else its fetched row
    const int* places = nullptr;       // per field, its place among them; nullptr: its own index
    int count = 0;                     // fields `places` holds, or values kept
    // Set when the cells keep values of every kind (texts as UTF-8, other kinds as their own bytes:
    // RecordStore.h reads them): per cell its value's kind, and per data field its cell among
    // `count`, where `places` gives the cells a reader of fetched texts can read, ByValue the rest.
    const std::uint8_t* kinds = nullptr;
    const int* columns = nullptr;

    // Where data field `field`'s value is: a place among `values` or `cells`, Null or ByValue.
    int place(int field) const
    {
        if (places)
            return field < count ? places[field] : ByValue;
        return field < (values ? count : int(cells.count)) ? field : ByValue;
    }
};

// Pairs of fields copied together, each as Field::setValueFrom copies it, from the current record
// of one dataset into the record another is editing, for many records: a copy reads the source's
// fetched row where it lies and holds each cell as the record will keep it, by the conversion found
// once for the pair's column and field. A pair whose field has an event, a range or a flag of its
// own, or whose cell does not read so, goes by setValueFrom. The record's listeners hear of a copy
// once. Valid while both datasets keep their fields.
class FieldCopies {
public:
    // Every source of one dataset, every destination of another.
    void add(const Field& source, Field& destination);
    bool empty() const { return m_pairs.empty(); }
    // Every pair in order; a value refused raises as its setter does, the pairs before it copied.
    void copy();

private:
    friend class DataSet;
    struct Pair {
        const Field* source = nullptr;
        Field* destination = nullptr;
        const SqlColumn* column = nullptr; // the source column `conversion` was found for
        std::uint32_t shape = 0;           // that column's type as the conversion read it
        std::uint8_t conversion = 0;       // how the column's cell becomes the field's value
    };
    std::vector<Pair> m_pairs;
};

// A set of records with typed fields, a current record, states and the usual events. The records
// live in a subclass (a query's result, an in-memory table); this class owns the fields, the
// cursor, the edit buffer and the order in which events fire.
class DataSet : public QObject {
    Q_OBJECT
public:
    explicit DataSet(QObject* parent = nullptr);
    ~DataSet() override;

    // Fields
    int FieldCount() const { return int(m_fields.size()); }
    Field& FieldAt(int i) const { return *m_fields.at(std::size_t(i)); }
    // Names compare ignoring case; FieldByName raises EDatabaseError when there is none.
    Field* FindField(const QString& name) const;
    Field& FieldByName(const QString& name) const;
    Field* FindField(const char* name) const;
    Field& FieldByName(const char* name) const;
    const std::vector<std::unique_ptr<Field>>& Fields() const { return m_fields; }
    QStringList FieldNames() const;

    // Life cycle
    void Open();
    void Close();
    bool Active() const { return m_state != TDataSetState::dsInactive; }
    void setActive(bool active) { active ? Open() : Close(); }
    TDataSetState State() const { return m_state; }
    bool IsEditing() const { return m_state == TDataSetState::dsEdit || m_state == TDataSetState::dsInsert; }
    // Puts the current record in edit unless it is being edited or inserted already.
    void EnsureEditing()
    {
        if (!IsEditing())
            Edit();
    }

    // Navigation; RecNo counts from 1 (0 when empty).
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    int RecordCount() const;
    bool IsEmpty() const { return RecordCount() == 0; }
    int RecNo() const;
    void setRecNo(int recNo);
    bool Locate(const QString& keyFields, const std::vector<Variant>& values, LocateOptions options = {});
    bool Locate(const QString& keyField, const Variant& value, LocateOptions options = {})
    {
        return Locate(keyField, std::vector<Variant>{value}, options);
    }
    // A handle on the current record that survives inserts, deletes and re-ordering.
    virtual TBookmark GetBookmark() const { return RecNo() > 0 ? RecNo() : -1; }
    virtual void GotoBookmark(TBookmark bookmark);
    virtual bool BookmarkValid(TBookmark bookmark) const { return bookmark >= 1 && bookmark <= RecordCount(); }

    // What a view shows: the records plus the one being inserted, at its place. `row` counts from
    // 0. A row is read where it is, the cursor staying put and no event firing: while its text is
    // made, the fields (and RecNo) answer for that row. Its calculated fields are computed once, by
    // OnCalcFields, and kept until the row changes; the current record and the one being edited
    // or inserted show their live values.
    int ViewRowCount() const;
    int ViewCurrentRow() const;
    Variant ViewValue(int row, const Field& field);
    // View row `row`'s record as kept, for reading its data fields in place (calculated and lookup
    // fields have no place there). False for a row shown by the values of an edit or an insert,
    // or a record kept in no such way: read it by ViewValue.
    bool ViewKeptRow(int row, KeptRow& kept) const;
    QString ViewText(int row, Field& field, bool display = true);

    // Values of resultFields (";"-separated) of the first record matching, Null when none; the
    // cursor does not move.
    Variant Lookup(const QString& keyFields, const std::vector<Variant>& values, const QString& resultField);

    // Editing
    void Edit();
    void Append();
    void Insert();
    void Post();
    void Cancel();
    void Delete();
    // Posts a changed record or cancels an unchanged one.
    void CheckBrowseMode();
    bool Modified() const { return m_modified; }
    virtual bool CanModify() const { return !m_readOnly; }
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool r) { m_readOnly = r; }

    // Stops notifying attached controls (nested); EnableControls resumes and notifies once.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }

    DataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    DataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit, BeforePost, AfterPost;
    DataSetNotifyEvent BeforeCancel, AfterCancel, BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    DataSetNotifyEvent OnNewRecord, OnCalcFields;

    // Used by Field.
    Variant fieldValue(const Field& f) const;
    // The fetched text behind the field's value, when the data set keeps one for the record read
    // (a row as the server sent it, not edited): typed readers decode it without a Variant.
    bool fieldCell(const Field& f, SqlCell& cell) const
    {
        // While browsing, the current record's row is found once and its cells read in place.
        const std::uint32_t i = std::uint32_t(f.index());
        if (m_cursorRecord == m_current && i < m_cursor.count && m_readRecord < 0 && m_state == TDataSetState::dsBrowse
            && !f.Calculated()) {
            m_cursor.cell(i, cell);
            return true;
        }
        return findFieldCell(f, cell);
    }
    Variant fieldOldValue(const Field& f) const;
    void setFieldValue(Field& f, const Variant& v) { setFieldValue(f, Variant(v)); }
    void setFieldValue(Field& f, Variant&& v);
    // Field::setValueFrom: a fetched cell of `source` is read straight into the edit buffer.
    void setFieldValueFrom(Field& f, const Field& source);
    // A field became calculated or stopped being so.
    void fieldKindChanged() { recountCalculated(); }

signals:
    // A field of the current record changed (nullptr: the whole record, e.g. after a scroll).
    void recordChanged(Field* field);
    // State changed (open, close, edit, insert, browse).
    void stateChanged();
    // The records were opened, closed or reloaded as a whole.
    void dataSetChanged();
    // Rows of the view (ViewRowCount, from 0) came, went, moved or changed in place; the other
    // rows keep their records. Not sent while the controls are disabled.
    void rowsInserted(int first, int last);
    void rowsRemoved(int first, int last);
    // The row at `from` is now at `to` (`from` counted before the move, `to` after it).
    void rowMoved(int from, int to);
    void rowsChanged(int first, int last);
    // The record is about to be posted, or the edit left: bound controls write what their user
    // typed into the fields first (a control may raise to stop the post).
    void updateRecord();

protected:
    // Storage interface of subclasses. Record indexes count from 0.
    virtual void InternalOpen() = 0;  // creates the fields (addField) and loads the records
    virtual void InternalClose() = 0; // frees the records; fields are removed after it
    virtual int InternalRecordCount() const = 0;
    virtual Variant InternalGetValue(int record, int field) const = 0;
    // The record's cell as fetched, when it is kept as such (false: read it by InternalGetValue).
    virtual bool InternalGetCell(int record, int field, SqlCell& cell) const;
    // The record's cells when they are kept as one fetched row (false: read each by InternalGetCell).
    virtual bool InternalGetRowCells(int record, SqlRowCells& cells) const;
    // The record as kept (false: none in place). By default its fetched row, when it keeps one.
    virtual bool InternalGetKeptRow(int record, KeptRow& kept) const;
    // A subclass tells that records were stored anew (their cells may have moved or been edited).
    void rowCellsChanged()
    {
        m_cursor = {};
        m_cursorRecord = -1;
    }
    // Stores the edit buffer: writes it out and keeps it as record `record` (for an insert the new
    // record is placed at `record`, shifting the rest). The buffer may be changed (generated keys).
    // Returns the index the record has afterwards (an ordered dataset may move it).
    virtual int InternalPost(bool inserting, int record, std::vector<Variant>& values) = 0;
    virtual void InternalDelete(int record) = 0;
    // Default values of a new record, before OnNewRecord.
    virtual void InternalInitRecord(std::vector<Variant>& values);
    // Adjusts a value about to be stored in a field (e.g. cuts a text to the field's size).
    virtual void AdjustValue(const Field& field, Variant& value) const;
    // Runs before the insert or append: may refuse it.
    virtual void DoBeforeInsert();
    // After the new record's defaults and before OnNewRecord fires.
    virtual void DoNewRecord();
    virtual void DoBeforeEdit();
    virtual void DoAfterEdit();
    virtual void DoBeforePost();
    virtual void DoAfterPost();
    virtual void DoBeforeDelete();
    virtual void DoAfterDelete();
    virtual void DoBeforeCancel();
    virtual void DoAfterCancel();
    // Fields created for an open and dropped at close (not designed by the program).
    bool m_autoFields = false;

    // Hooks around the events, for subclasses that act after open or close.
    virtual void DoBeforeOpen();
    virtual void DoAfterOpen();
    virtual void DoBeforeClose();
    virtual void DoAfterClose();

    // Notes whether anyone ever listened to recordChanged: a scroll then need not send it.
    void connectNotify(const QMetaMethod& signal) override;

    Field& addField(std::unique_ptr<Field> field);
    Field& addField(const QString& name, TFieldType type, int size = 0);
    void clearFields();
    // Calculated fields keep no storage of their own here: the current record's values live in a
    // buffer refilled by OnCalcFields on every scroll.
    void calculateFields();
    // The index of the current record (-1 when empty).
    int currentRecord() const { return m_current; }
    void setCurrentRecord(int record);
    // After the records changed under the cursor: places it on `record` (clamped; -1 when empty),
    // recomputes calculated fields and tells the controls.
    void resetCursor(int record);
    // After a subclass stored new values for record `from` outside the edit states, the record now
    // found at `to` (-1: it left the records): the cursor stays with it, its calculated values are
    // recomputed and the views are told. Only while browsing.
    void recordRewritten(int from, int to);
    void notifyDataSetChanged();
    void setState(TDataSetState s);
    // Buffer of the record being edited (empty when browsing).
    std::vector<Variant>& editBuffer() { return m_buffer; }
    const std::vector<Variant>& oldBuffer() const { return m_oldBuffer; }
    void setModifiedFlag(bool m) { m_modified = m; }
    // A subclass whose InternalPost keeps records as RecordStore does may take the values
    // setValueFrom copied from fetched cells as kept bytes (heldValue), their Variants left unset
    // in the buffer; any other InternalPost reads every value from the buffer.
    void setPostsHeldValues(bool posts) { m_postsHeld = posts; }
    // Field `field`'s value in the edit buffer, when it is held as kept bytes.
    bool heldValue(int field, recordstore::StoredValue& out) const;
    // The edit's held values, one per field, and their bytes; nullptr when none can be held.
    const recordstore::Held* heldValues(const char*& bytes) const;
    // The held values decoded into the buffer's Variants, for a post that reads them there.
    void decodeHeldValues();

private:
    friend class FieldCopies;
    class RowRead;
    // FieldCopies::copy into this dataset's record being edited (DataSet.cpp).
    class Copying;
    void copyFields(FieldCopies& copies);
    static constexpr int LiveRow = -2;

    void checkActive() const;
    bool findFieldCell(const Field& f, SqlCell& cell) const;
    void checkEditing(const Field& f) const;
    void doScroll(int target);
    void beginEdit(bool inserting, bool append);
    bool matches(const std::vector<Field*>& fields, const std::vector<Variant>& values, int record,
                 LocateOptions options) const;
    std::vector<Field*> fieldList(const QString& names) const;
    // True (and the controls owed a notification) while they are disabled.
    bool controlsQuiet();
    void notifyRecord(Field* field);
    void notifyState();
    // View row `from` is now view row `to` (the same: changed in place), or went (`to` < 0). Rows
    // that do not add up to that from `rowsBefore` are told as a reload.
    void notifyRow(int from, int to, int rowsBefore);
    // The record a view row shows; LiveRow for the one shown by its live values, -1 for none.
    int viewRecord(int row) const;
    // Kept with the field list and the fields' kinds: a scroll and every value set ask it.
    bool hasCalculatedFields() const { return m_hasCalculated; }
    void recountCalculated();
    void runCalcFields(std::vector<Variant>& values);
    // The calculated values of a record that is not the current one, computed on first use.
    std::vector<Variant>& rowCalcValues(int record);
    // Record `from` (-1: a new one) is now record `to` (-1: gone): its kept values are dropped.
    void recordMoved(int from, int to);
    // setFieldValueFrom for a source cell that reads as the field's kind without a Variant: false
    // when it does not.
    bool setFieldFromCell(Field& f, const Field& source, const SqlCell& cell);
    // The edit buffer emptied, its texts kept as room for the next record's (setFieldFromCell).
    void releaseBuffer();
    // setFieldFromCell's value kept as the bytes a stored record keeps (a text's UTF-8, a number's
    // own 8 bytes) without a Variant: false when the cell does not read so.
    bool holdCell(Field& f, const Field& source, const SqlCell& cell);
    void dropHeld(std::size_t field)
    {
        if (field < m_held.size())
            m_held[field].held = false;
    }

    std::vector<std::unique_ptr<Field>> m_fields;
    bool m_hasCalculated = false;
    TDataSetState m_state = TDataSetState::dsInactive;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    bool m_readOnly = false;
    bool m_modified = false;
    int m_disableCount = 0;
    bool m_pendingNotify = false;
    // Edit buffer: the record being edited or inserted, and its values before the edit.
    std::vector<Variant> m_buffer;
    std::vector<Variant> m_oldBuffer;
    // Per field, a text of a record posted before, whose room the next copied cell reuses.
    std::vector<QString> m_spareTexts;
    // Values of the edit buffer held as kept bytes (holdCell): per field its kind and bytes among
    // m_heldBytes; valid while editing, from the edit's start.
    std::vector<recordstore::Held> m_held;
    std::vector<char> m_heldBytes;
    bool m_postsHeld = false;
    // A FieldCopies copy under way: the record's calculated values and listeners wait for its end.
    bool m_copying = false;
    bool m_appending = false;
    int m_insertAt = -1;
    std::vector<Variant> m_calcValues;
    bool m_calculating = false;
    // While a view reads a row other than the current one: its record and calculated values.
    int m_readRecord = -1;
    std::vector<Variant>* m_readCalc = nullptr;
    // Calculated values of the records views read, by record; an empty entry is not computed yet.
    std::vector<std::vector<Variant>> m_rowCalc;
    // The current record's fetched row, found on the first cell read after the cursor moved
    // (m_cursorRecord: the record it was looked up for; no cells when it is not kept as a row).
    mutable SqlRowCells m_cursor;
    mutable int m_cursorRecord = -1;
    // Set once something connected to recordChanged; a connection may be made from any thread.
    std::atomic<bool> m_recordHeard{false};
};

// Keeps a dataset's controls quiet while in scope (nested scopes add up). On leaving it, also by
// an exception, the cursor goes back to where it was (RestoreCursor) or to the first row
// (FirstRecord) when asked, and the controls follow again, told once. An error while restoring
// is raised only when no other exception is on its way.
class DisabledControls {
public:
    enum Position { LeaveCursor, RestoreCursor, FirstRecord };
    explicit DisabledControls(DataSet& dataSet, Position position = LeaveCursor);
    ~DisabledControls() noexcept(false);
    DisabledControls(const DisabledControls&) = delete;
    DisabledControls& operator=(const DisabledControls&) = delete;

private:
    QPointer<DataSet> m_dataSet;
    TBookmark m_bookmark = -1;
    Position m_position = LeaveCursor;
    bool m_restore = false;
    int m_uncaught = 0;
};
