#pragma once

#include "Field.h"
#include "Variant.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>
#include <vector>

// Field flags, one bit each; the sets are stored as numbers in forms (134 = insert, modify, history).
enum TKyMetaFieldFlag : unsigned {
    ffKey = 1,
    ffInsert = 2,
    ffModify = 4,
    ffReadOnly = 8,
    ffHide = 16,
    ffRequired = 32,
    ffCalc = 64,
    ffHistory = 128,
    // A secret (a password another system reads): shown, typed, copied and exported masked, and
    // audited without its value (TKyZDataSet).
    ffSecret = 256,
};
using TKyMetaFieldFlags = unsigned;

// What a field flagged ffSecret shows in place of its value (an empty value shows empty), and what
// its audit rows keep.
inline constexpr const char* KyMascaraSecreta = "********";
inline constexpr const char* KyAuditoriaSecreta = "(valor secreto alterado)";
// The field is a secret of its metadata dataset (TKyZDataSet): editors take it masked.
bool KyCampoSecreto(const Field& field);

enum TKyMetaFieldAlign { faDefault, faLeft, faRight, faCenter };

class TKyMetaFields;

// How one field of a dataset is read, shown, edited and written.
class TKyMetaField {
public:
    explicit TKyMetaField(TKyMetaFields* collection = nullptr) : m_collection(collection) {}
    TKyMetaField(const TKyMetaField& other) { Assign(other); }
    TKyMetaField& operator=(const TKyMetaField& other)
    {
        Assign(other);
        return *this;
    }
    // Copies every property, events included (not the collection it belongs to).
    void Assign(const TKyMetaField& source);

    QString FieldName;
    QString Origin;
    TFieldType DataType = ftString;
    int Size = 0;
    Variant DefaultValue;
    TKyMetaFieldAlign Alignment = faDefault;
    QString DisplayLabel;
    QString DisplayFormat;
    int DisplayWidth = 0;
    QString EditMask;
    QString ValidChars;
    double MinValue = 0;
    double MaxValue = 0;
    TKyMetaFieldFlags Flags = ffInsert | ffModify;
    bool Modified = false;
    FieldNotifyEvent OnChange;
    FieldGetTextEvent OnGetText;
    FieldSetTextEvent OnSetText;

    bool has(TKyMetaFieldFlag flag) const { return (Flags & flag) != 0; }
    // The origin in use: Origin, or FieldName when Origin is empty.
    QString GetOrigin() const;
    // The origin without everything up to its first "." ("Pessoa.Nome" gives "Nome").
    QString GetOriginField() const;
    QString GetDisplayName() const;
    TKyMetaFields* Collection() const { return m_collection; }

private:
    friend class TKyMetaFields;
    TKyMetaFields* m_collection = nullptr;
};

// One row of a dataset's field table, named member by member in the order in which the
// registries give their fields: name, origin, type (with its size, alignment and format), label
// (with its display width), default, flags; then what fewer fields need. A member left out keeps
// the default of TKyMetaField. Texts are UTF-8.
//   {.FieldName = "Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString,
//    .DisplayLabel = "Código", .Flags = ffInsert | ffModify | ffRequired | ffHistory}
struct TKyMetaFieldDef {
    const char* FieldName = nullptr;
    const char* Origin = nullptr;
    TFieldType DataType = ftString;
    int Size = 0;
    TKyMetaFieldAlign Alignment = faDefault;
    const char* DisplayFormat = nullptr;
    const char* DisplayLabel = nullptr;
    int DisplayWidth = 0;
    Variant DefaultValue = {};
    TKyMetaFieldFlags Flags = ffInsert | ffModify;
    const char* EditMask = nullptr;
    const char* ValidChars = nullptr;
    double MinValue = 0;
    double MaxValue = 0;
    FieldNotifyEvent OnChange = {};
    FieldGetTextEvent OnGetText = {};
    FieldSetTextEvent OnSetText = {};
};

// What a dataset reads and writes, as the registries give it before their fields. Joins is the
// text of the join clauses, in their order.
struct TKyMetadataDef {
    const char* TableName = nullptr;
    const char* UpdateTable = nullptr;
    const char* Joins = nullptr;
    const char* ConstFilter = nullptr;
    const char* Filter = nullptr;
    const char* Order = nullptr;
};

class TKyMetadata;

class TKyMetaFields {
public:
    explicit TKyMetaFields(TKyMetadata* owner = nullptr) : m_owner(owner) {}
    TKyMetaFields(const TKyMetaFields&) = delete;
    TKyMetaFields& operator=(const TKyMetaFields& other);

    TKyMetaField& Add();
    int Count() const { return int(m_items.size()); }
    TKyMetaField& Items(int index) const { return *m_items.at(std::size_t(index)); }
    TKyMetaField& operator[](int index) const { return Items(index); }
    // Copies the properties into the existing item.
    void setItems(int index, const TKyMetaField& value) { m_items.at(std::size_t(index))->Assign(value); }
    void Clear() { m_items.clear(); }
    TKyMetadata* Owner() const { return m_owner; }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    TKyMetadata* m_owner;
    std::vector<std::unique_ptr<TKyMetaField>> m_items;
};

// The description of a dataset: its tables, joins, filters, order and fields, and the five
// statements generated from it. Values never appear in the statements: each travels as a named
// parameter (the field's name; "OLD_" and the name for a key's value before the change).
class TKyMetadata : public QObject {
    Q_OBJECT
public:
    explicit TKyMetadata(QObject* owner = nullptr);
    ~TKyMetadata() override;

    QString TableName() const { return m_tableName; }
    void setTableName(const QString& t) { m_tableName = t; }
    // TableName when empty.
    QString UpdateTable() const { return m_updateTable.isEmpty() ? m_tableName : m_updateTable; }
    void setUpdateTable(const QString& t) { m_updateTable = t; }
    QStringList& Joins() { return m_joins; }
    const QStringList& Joins() const { return m_joins; }
    void setJoins(const QStringList& joins) { m_joins = joins; }
    TKyMetaFields& Fields() { return m_fields; }
    const TKyMetaFields& Fields() const { return m_fields; }
    void setFields(const TKyMetaFields& fields) { m_fields = fields; }
    int FieldCount() const { return m_fields.Count(); }
    QString ConstFilter() const { return m_constFilter; }
    void setConstFilter(const QString& f) { m_constFilter = f; }
    QString Filter() const { return m_filter; }
    void setFilter(const QString& f) { m_filter = f; }
    QString Order() const { return m_order; }
    void setOrder(const QString& o) { m_order = o; }

    TKyMetaField& AddField();
    TKyMetaField& AddField(const QString& fieldName, const QString& origin, TFieldType dataType,
                           const QString& displayLabel, const QString& displayFormat, int displayWidth,
                           TKyMetaFieldFlags flags);
    TKyMetaField& AddField(const QString& fieldName, TFieldType dataType, const QString& displayLabel,
                           const QString& displayFormat, int displayWidth, TKyMetaFieldFlags flags);
    TKyMetaField& AddField(const QString& fieldName, TFieldType dataType, TKyMetaFieldFlags flags);
    TKyMetaField& AddField(const QString& fieldName, const QString& origin, TFieldType dataType,
                           TKyMetaFieldFlags flags);
    // The table's rows appended in their order.
    void AddFields(std::initializer_list<TKyMetaFieldDef> fields);
    // The whole description at once: the tables, joins, filters and order of `table` (what it
    // leaves out is cleared), and the fields of the table in place of the former ones.
    void Describe(const TKyMetadataDef& table, std::initializer_list<TKyMetaFieldDef> fields);

    TKyMetaField* FindField(const QString& fieldName) const;
    // Raises "Campo não encontrado: %s".
    TKyMetaField& FieldByName(const QString& fieldName) const;
    void SetModified(bool modified);
    void SetModified(const QString& fieldName, bool modified);

    QString SelectSQL(const QString& addFilter = QString()) const;
    QString RefreshSQL(const QString& addFilter = QString()) const;
    QString InsertSQL() const;
    QString ModifySQL() const;
    QString DeleteSQL() const;
    // The current values of the fields ModifySQL writes, read under a row lock by the keys'
    // values before the change (empty when nothing changed).
    QString LockSQL() const;
    // What the server stored for the fields a post wrote (the inserted ones, or the changed ones),
    // read by the keys' new values; empty without keys or written fields.
    QString StoredSQL(bool inserting) const;

    // Joins conditions as "(((C1)) AND (C2)) AND (C3)", leaving out those of blanks only. Each
    // condition must stand on its own inside its parentheses: one that closes more than it opens,
    // holds a comment or an unfinished literal is refused, so it can never escape the others.
    static QString ComposeConditions(const QStringList& conditions);
    // A condition the user typed may reach only this dataset's own columns: the fields (by name or
    // origin, qualified by the FROM's and joins' tables and aliases), literals, operators and
    // harmless scalar functions. Anything else — a SELECT, another table or schema, a variable or
    // parameter, a comment, a function outside that list — raises "Condição inválida no filtro: %s".
    void CheckUserFilter(const QString& condition) const;

private:
    void check() const;
    QString columnList(const QString& sep) const;
    QString keyList(bool old) const;
    QString fromClause() const;

    QString m_tableName;
    QString m_updateTable;
    QStringList m_joins;
    TKyMetaFields m_fields;
    QString m_constFilter;
    QString m_filter;
    QString m_order;
};
