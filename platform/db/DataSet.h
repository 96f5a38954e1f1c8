#pragma once

#include "Field.h"
#include "Variant.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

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
    Field* FindField(const char* name) const { return FindField(QString::fromUtf8(name)); }
    Field& FieldByName(const char* name) const { return FieldByName(QString::fromUtf8(name)); }
    const std::vector<std::unique_ptr<Field>>& Fields() const { return m_fields; }
    QStringList FieldNames() const;

    // Life cycle
    void Open();
    void Close();
    bool Active() const { return m_state != TDataSetState::dsInactive; }
    void setActive(bool active) { active ? Open() : Close(); }
    TDataSetState State() const { return m_state; }
    bool IsEditing() const { return m_state == TDataSetState::dsEdit || m_state == TDataSetState::dsInsert; }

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
    // 0; calculated fields are computed for the row asked.
    int ViewRowCount() const;
    int ViewCurrentRow() const;
    Variant ViewValue(int row, const Field& field);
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
    Variant fieldOldValue(const Field& f) const;
    void setFieldValue(Field& f, const Variant& v);

signals:
    // A field of the current record changed (nullptr: the whole record, e.g. after a scroll).
    void recordChanged(Field* field);
    // State changed (open, close, edit, insert, browse).
    void stateChanged();
    // Rows were added, removed or reloaded.
    void dataSetChanged();
    // The record is about to be posted, or the edit left: bound controls write what their user
    // typed into the fields first (a control may raise to stop the post).
    void updateRecord();

protected:
    // Storage interface of subclasses. Record indexes count from 0.
    virtual void InternalOpen() = 0;  // creates the fields (addField) and loads the records
    virtual void InternalClose() = 0; // frees the records; fields are removed after it
    virtual int InternalRecordCount() const = 0;
    virtual Variant InternalGetValue(int record, int field) const = 0;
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

    Field& addField(std::unique_ptr<Field> field);
    Field& addField(const QString& name, TFieldType type, int size = 0);
    void clearFields();
    // Calculated fields keep no storage of their own here: their values live in this buffer,
    // refilled by OnCalcFields on every scroll.
    void calculateFields();
    // The index of the current record (-1 when empty).
    int currentRecord() const { return m_current; }
    void setCurrentRecord(int record);
    // After the records changed under the cursor: places it on `record` (clamped; -1 when empty),
    // recomputes calculated fields and tells the controls.
    void resetCursor(int record);
    void notifyDataSetChanged();
    void setState(TDataSetState s);
    // Buffer of the record being edited (empty when browsing).
    std::vector<Variant>& editBuffer() { return m_buffer; }
    const std::vector<Variant>& oldBuffer() const { return m_oldBuffer; }
    void setModifiedFlag(bool m) { m_modified = m; }
    // Suppresses field write events (OnValidate, OnChange, read-only check) for internal copies.
    bool m_internalWrite = false;

private:
    void checkActive() const;
    void checkEditing(const Field& f) const;
    void doScroll(int target);
    void beginEdit(bool inserting, bool append);
    bool matches(const std::vector<Field*>& fields, const std::vector<Variant>& values, int record,
                 LocateOptions options) const;
    std::vector<Field*> fieldList(const QString& names) const;
    void notifyRecord(Field* field);

    std::vector<std::unique_ptr<Field>> m_fields;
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
    bool m_appending = false;
    int m_insertAt = -1;
    std::vector<Variant> m_calcValues;
    bool m_calculating = false;
};

// Keeps a dataset's controls quiet while in scope (nested scopes add up). On leaving it, also by
// an exception, the cursor goes back to where it was when asked, and the controls follow again,
// told once. An error while restoring is raised only when no other exception is on its way.
class DisabledControls {
public:
    enum Position { LeaveCursor, RestoreCursor };
    explicit DisabledControls(DataSet& dataSet, Position position = LeaveCursor);
    ~DisabledControls() noexcept(false);
    DisabledControls(const DisabledControls&) = delete;
    DisabledControls& operator=(const DisabledControls&) = delete;

private:
    QPointer<DataSet> m_dataSet;
    TBookmark m_bookmark = -1;
    bool m_restore = false;
    int m_uncaught = 0;
};
