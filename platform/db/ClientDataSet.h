#pragma once

#include "DataSet.h"
#include "DataSource.h"
#include "RecordStore.h"

#include <QPointer>

#include <memory>

class SqlResult;

struct FieldDef {
    QString name;
    TFieldType type = ftString;
    int size = 0;
    bool required = false;
};

class FieldDefs {
public:
    FieldDef& Add(const QString& name, TFieldType type, int size = 0, bool required = false);
    void Clear() { m_defs.clear(); }
    int Count() const { return int(m_defs.size()); }
    const FieldDef& operator[](int i) const { return m_defs.at(std::size_t(i)); }
    const FieldDef* Find(const QString& name) const;

private:
    std::vector<FieldDef> m_defs;
};

enum class TDataPacketFormat { dfBinary, dfXML, dfXMLUTF8 };

struct IndexDef {
    QString name;
    QString fields; // ";"-separated
    bool unique = false;
    bool caseInsensitive = false;
    bool descending = false;
};

// An in-memory dataset: records kept in memory, ordered by an index when one is chosen, limited to
// the master record's values when linked to a master, posted and deleted without SQL. Rows handed
// over from a database result stay in the result's compact form until a record is changed; records
// made or changed here are kept compactly too (RecordStore), one run of bytes each.
class ClientDataSet : public DataSet {
    Q_OBJECT
public:
    explicit ClientDataSet(QObject* parent = nullptr);
    ~ClientDataSet() override;

    ::FieldDefs& FieldDefs() { return m_fieldDefs; }
    // Creates the fields from FieldDefs (when none were created by the program) and opens empty.
    void CreateDataSet();
    // Removes every record.
    void EmptyDataSet();
    // Creates the dataset (fields from FieldDefs when none) holding these records (one vector
    // per record, in field order), and opens it.
    void CreateDataSetFrom(std::vector<std::vector<Variant>> records);
    // A field created by the program before opening; kept across open and close.
    Field& AddField(const QString& name, TFieldType type, int size = 0, TFieldKind kind = TFieldKind::Data);

    // Order of the records: field names separated by ";", ascending, empty values first.
    QString IndexFieldNames() const { return m_indexFieldNames; }
    void setIndexFieldNames(const QString& names);
    void AddIndex(const QString& name, const QString& fields, bool unique = false, bool caseInsensitive = false,
                  bool descending = false);
    QString IndexName() const { return m_indexName; }
    void setIndexName(const QString& name);
    // Goes to the first record whose index fields hold the values.
    bool FindKey(const std::vector<Variant>& values);
    // Goes to the first record whose index fields are at or after the values in the index's
    // order (the values read as the fields' types), or to the last record when none is.
    void FindNearest(const std::vector<Variant>& values);

    TBookmark GetBookmark() const override;
    void GotoBookmark(TBookmark bookmark) override;
    bool BookmarkValid(TBookmark bookmark) const override;

    // Records limited to those whose first index fields hold the values (one per field, read as
    // the fields' types), until CancelRange or a change of index; a master link's range goes
    // before it. A record posted outside the range leaves the view.
    void SetRange(std::vector<Variant> values);
    void CancelRange();
    bool RangeActive() const { return m_rangeSet; }

    // Records limited to those whose first index fields equal the master's MasterFields; a new
    // record takes the master's values.
    DataSource* MasterSource() const { return m_masterSource; }
    void setMasterSource(DataSource* source);
    QString MasterFields() const { return m_masterFields; }
    void setMasterFields(const QString& fields);

    // The whole dataset (field definitions and every record in memory) as one packet, and back.
    // The XML forms are plain text that can be compared; dfXML writes every character beyond
    // ASCII as a character reference. A packet that does not parse raises and leaves the dataset
    // closed.
    QByteArray SaveToBytes(TDataPacketFormat format = TDataPacketFormat::dfBinary) const;
    void LoadFromBytes(const QByteArray& packet);
    // Written aside and moved into place, so a failed save leaves the old file.
    void SaveToFile(const QString& fileName, TDataPacketFormat format = TDataPacketFormat::dfBinary) const;
    void LoadFromFile(const QString& fileName);

    // Appends these records (values in field order; calculated ones are ignored) in one pass: the
    // values are taken as a post takes them (of their fields' types and sizes), every record is
    // checked as a post checks it (required fields, unique indexes), and on any refusal none is
    // appended. No edit events fire per record; the views are told once and the cursor goes to the
    // last record appended. Only while browsing.
    void AppendRecords(std::vector<std::vector<Variant>> records);

    // The number of records in memory (all of them, whatever the master range).
    int StoredRecordCount() const { return int(m_rows.size()); }
    std::size_t memoryUsed() const;

protected:
    void InternalOpen() override;
    void InternalClose() override;
    int InternalRecordCount() const override;
    Variant InternalGetValue(int record, int field) const override;
    bool InternalGetKeptRow(int record, KeptRow& kept) const override;
    int InternalPost(bool inserting, int record, std::vector<Variant>& values) override;
    // Raises what InternalPost would refuse (a unique index violated), changing nothing: a
    // subclass that writes elsewhere first checks here before its write is committed.
    void CheckPost(bool inserting, int record, const std::vector<Variant>& values) const;
    // Raises when a record given to AppendRecords lacks a required value, as a post would.
    virtual void CheckAppendedRecord(const std::vector<Variant>& values) const;
    void InternalDelete(int record) override;
    void InternalInitRecord(std::vector<Variant>& values) override;
    void AdjustValue(const Field& field, Variant& value) const override;

    // Hands over a result as the records (called from InternalOpen of subclasses, after the fields
    // exist): each data field reads the result column of its name.
    void adoptResult(std::shared_ptr<const SqlResult> result);
    // Replaces the records by values (one vector per record, in field order).
    void setRecords(std::vector<std::vector<Variant>> records);
    // Puts `values` (one per field, in field order; calculated ones are ignored) into record
    // `record` as they come, outside the edit states: no edit events and no checks of a user's post
    // but the unique indexes. The cursor stays with the record, which an index may have moved;
    // the views are told. Only while browsing.
    void replaceRecord(int record, std::vector<Variant> values);
    // Puts one value into a field of every record in memory (a tick-box list marked or cleared
    // as a whole), outside the edit states: no edit events and no checks of a user's post but the
    // unique indexes (a violation changes nothing). A field that orders or limits the records
    // rebuilds the view; the cursor stays on its record and the views are told once. Nothing is
    // written elsewhere, so only datasets whose records live in memory alone offer it.
    void SetAllValues(Field& field, const Variant& value);
    // The master's current record changed or the master closed.
    virtual void MasterChanged();
    // The master field values and the detail field names (the first index fields).
    QStringList masterFieldList() const;
    virtual QStringList detailFieldList() const;
    // Whether the master link limits the records in memory (a dataset that reloads them for each
    // master record says no).
    virtual bool rangeByMaster() const { return true; }
    std::vector<Variant> masterValues() const;
    bool m_pendingData = false;

private:
    struct Row {
        std::int32_t raw = -1;    // row of the adopted result
        std::int32_t edited = -1; // record of the store written since
        // Identity for bookmarks: the result row, or (for records made here) the store's id, which
        // is never reused.
        std::int64_t seq() const { return raw >= 0 ? raw : (std::int64_t(1) << 32) + edited; }
    };
    // A record to read: one of the store's (also one encoded and not kept yet), else a result row.
    struct RecordRef {
        const char* record = nullptr;
        std::int32_t raw = -1;
    };
    void mapColumns();
    int rowIndex(int record) const { return m_viewActive ? m_view[std::size_t(record)] : record; }
    RecordRef ref(const Row& row) const { return {row.edited >= 0 ? m_store.record(row.edited) : nullptr, row.raw}; }
    Variant storedValue(const Row& row, int field) const { return refValue(ref(row), field); }
    Variant refValue(RecordRef r, int field) const;
    recordstore::Operand operand(RecordRef r, int field, QString& scratch) const;
    void rebuildView();
    // The view rebuilt, the cursor back on its record when that is still in it (else the first).
    void rebuildKeepingCursor();
    // Where in the view a record goes that takes row `row` (an insert) or is row `row` edited (at
    // view place `record`, left out): the view is in index order with ties in row order.
    int viewPlace(RecordRef candidate, int row, bool inserting, int record) const;
    const IndexDef* activeIndex() const;
    std::vector<int> indexFieldIndexes(const QString& names) const;
    int compareRows(RecordRef a, RecordRef b, const std::vector<int>& fields, const IndexDef& index) const;
    void checkUnique(const std::vector<Variant>& values, int selfRow) const;
    // The fields and values that limit the records now (the master's, else SetRange's); no
    // fields: no limit.
    struct Limit {
        std::vector<int> fields;
        std::vector<Variant> values;
        bool none = false; // a limit no record can meet
    };
    Limit currentLimit() const;
    bool inRange(RecordRef r, const Limit& limit) const;
    bool inRange(const Row& row, const Limit& limit) const { return inRange(ref(row), limit); }
    // The places a reader of fetched texts reads in place, after a text field first kept another kind.
    void refreshTextPlaces() const;

    ::FieldDefs m_fieldDefs;
    std::shared_ptr<const SqlResult> m_result;
    std::vector<int> m_resultColumn; // per field: column of the result, -1 none
    std::vector<int> m_storeColumn;  // per field: column of the edited values, -1 calculated
    int m_storeColumns = 0;
    std::vector<bool> m_coerce;    // per field: result type differs from the field's
    std::vector<int> m_storeField; // per column of the edited values, its field
    // Per field, where a record keeps it for reading in place (KeptRow's places): among the
    // stored record's cells (every data field, and those a reader of texts reads), or the result's
    // columns.
    std::vector<int> m_valuePlace;
    mutable std::vector<int> m_textPlace;
    mutable int m_textPlaceOdd = 0;
    std::vector<int> m_cellPlace;
    std::vector<SqlColumn> m_cellColumns; // per stored column, as a reader of texts sees it
    std::vector<Row> m_rows;
    RecordStore m_store;
    // The active index's fields, found when the view is built.
    std::vector<int> m_indexFields;
    // Where the last record posted went in the view: records often come near the one before.
    mutable int m_placeHint = 0;
    // Texts of the two sides of a comparison, kept for their buffers.
    mutable QString m_compareText[2];
    bool m_viewActive = false;
    std::vector<int> m_view;
    QString m_indexFieldNames;
    QString m_indexName;
    std::vector<IndexDef> m_indexes;
    IndexDef m_fieldNamesIndex;
    bool m_rangeSet = false;
    std::vector<Variant> m_range;
    QPointer<DataSource> m_masterSource;
    QString m_masterFields;
    QMetaObject::Connection m_masterConnection[3];
};
