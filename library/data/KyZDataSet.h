#pragma once

#include "ClientDataSet.h"
#include "KyMetadata.h"
#include "Params.h"

#include <QPointer>

#include <algorithm>
#include <functional>
#include <memory>

class ESqlError;

class SqlConnection;
class SqlReadOnlyQuery;

enum TUpdateKind { ukModify = 0, ukInsert = 1, ukDelete = 2 };
enum TKyRefreshType { rtRecord, rtAll };

struct TKyFieldValue {
    QString Name;
    Variant Value;
};

// The dataset behind every form: its metadata generates the SELECT that loads all rows into
// memory, and each post or delete is written at once by one generated statement inside a
// transaction (its own, or the caller's when one is open), with audit rows for audited fields.
// A failure rolls its own transaction back and leaves the record as the user left it.
class TKyZDataSet : public ClientDataSet {
    Q_OBJECT
public:
    explicit TKyZDataSet(QObject* owner = nullptr);
    ~TKyZDataSet() override;

    TKyMetadata& Metadata() { return *m_metadata; }
    const TKyMetadata& Metadata() const { return *m_metadata; }

    // The auto-increment key field: read back after an insert and written to the audit rows.
    // Empty means "Id" (when the dataset has such a field).
    QString IdField() const { return m_idField; }
    void setIdField(const QString& f) { m_idField = f; }
    // The user written to the audit rows; empty means the session's "Usuario_Id".
    QString User() const { return m_user; }
    void setUser(const QString& u) { m_user = u; }
    SqlConnection* Connection() const { return m_connection; }
    void setConnection(SqlConnection* c) { m_connection = c; }
    // Seconds the SELECT may run before the server ends it (0: no limit), for conditions the user
    // typed; running out raises a message that says so.
    int StatementTimeout() const { return m_statementTimeout; }
    void setStatementTimeout(int seconds) { m_statementTimeout = std::max(0, seconds); }
    TKyRefreshType RefreshType() const { return m_refreshType; }
    void setRefreshType(TKyRefreshType t) { m_refreshType = t; }
    // Detail field names matching MasterFields one by one (";" or "," separated).
    QString DetailFields() const { return m_detailFields; }
    void setDetailFields(const QString& fields);
    bool MasterPost() const { return m_masterPost; }
    void setMasterPost(bool p) { m_masterPost = p; }
    bool Replication() const { return m_replication; }
    void setReplication(bool r) { m_replication = r; }
    QString ReplicationDML() const { return m_replicationDML; }
    QString ReplicationTable() const { return m_replicationTable; }
    QString ReplicationOperation() const { return m_replicationOperation; }
    int Tag = 0;

    std::function<void(DataSet&, TUpdateKind)> BeforeUpdate;
    std::function<void(DataSet&, TUpdateKind)> AfterUpdate;
    // The generated statement of an insert or a change failed on the server: the screen may raise
    // its own message in place of the server's (a unique key another workstation took first).
    std::function<void(DataSet&, TUpdateKind, const ESqlError&)> OnUpdateError;
    // A post's own checks that must speak before the required fields are checked (BeforePost runs
    // after that check).
    std::function<void(DataSet&)> BeforeRequired;
    // The text an audited field leaves in its audit row (unset: the field's text), for values the
    // audit must not keep; a field flagged ffSecret always leaves KyAuditoriaSecreta.
    std::function<QString(const Field&)> AuditText;

    ::Params& Params() { return m_params; }
    Param& ParamByName(const QString& name) const { return m_params.ParamByName(name); }
    Param& ParamByName(const char* name) const { return m_params.ParamByName(name); }

    void ReOpen();
    // Re-opens keeping the record number (the last record when there are fewer).
    void RefreshAll();
    // Re-reads the current record from the database.
    void RefreshRecord();
    // What the navigator's refresh runs: RefreshAll or RefreshRecord by RefreshType.
    void Refresh();
    // Builds the SELECT (with the master-detail condition) into the command text.
    void Prepare();
    QString CommandText() const { return m_commandText; }

    // The value stored when editing began (Unassigned before the first edit after an open).
    Variant OldValue(const QString& fieldName) const;
    bool FieldModified(const QString& fieldName) const;
    void ForceValue(Field& field, const Variant& value);
    void ForceValue(const QString& fieldName, const Variant& value);
    void ForceText(Field& field, const QString& text);
    // Edits the current record, forces one value and posts; a refused post leaves the record as
    // it was, not half in edit.
    void PostValue(const QString& fieldName, const Variant& value);
    void ForceText(const QString& fieldName, const QString& text);
    void FocusFirstEditField();
    void CheckRequired();

    // Two values are the same for changes, audit and replication: both Null, equal texts
    // (case-sensitive), or equal non-null numbers and dates; Null and an empty text differ.
    static bool SameValue(const Variant& a, const Variant& b);

protected:
    void InternalOpen() override;
    int InternalPost(bool inserting, int record, std::vector<Variant>& values) override;
    void DoBeforeOpen() override;
    void DoAfterOpen() override;
    void DoBeforeClose() override;
    void DoAfterClose() override;
    void DoBeforeInsert() override;
    void DoNewRecord() override;
    void DoAfterEdit() override;
    void DoBeforePost() override;
    void DoBeforeDelete() override;
    void MasterChanged() override;
    QStringList detailFieldList() const override;
    bool rangeByMaster() const override { return false; }

    virtual void DoBeforeUpdate(TUpdateKind kind);
    virtual void DoAfterUpdate(TUpdateKind kind);

private:
    void createFields(const SqlResult& result);
    void dress(Field& field, const TKyMetaField& meta);
    QString detailCondition() const;
    void fillParams(::Params& params, bool editing, bool withDataSetParams);
    void copyDataSetParams(::Params& params) const;
    void copyMasterValues(SqlReadOnlyQuery& q) const;
    std::int64_t execute(const QString& sql, bool editing, bool withDataSetParams, std::uint64_t* insertId = nullptr);
    // What the server stored for the fields just written (decimals rounded to the column's, seconds
    // without their fraction, ...), taken into the record once committed, so that the next edit
    // starts from the row as it is and the check above compares like with like.
    std::vector<std::pair<std::size_t, Variant>> readStored(bool inserting);
    // One run of a post on the server, in its transaction: the update hooks, the statement, the
    // audit and the commit; what the server stored is left in `stored`.
    void postToServer(bool inserting, int record, std::vector<Variant>& values, Field* key,
                      std::vector<std::pair<std::size_t, Variant>>& stored);
    // A change written in one round trip: the changed fields read under the row lock, the UPDATE,
    // what the server stored read back and the audit rows, as one compound statement. A row gone
    // or changed elsewhere undoes the compound and raises ResText::RecordChanged, as any failure
    // of it undoes it. Returns what the server stored.
    std::vector<std::pair<std::size_t, Variant>> postChange(const QString& modifySql);
    // The locked row still holds the values the edit began from.
    bool unchanged(const SqlResult& current) const;
    std::vector<std::pair<std::size_t, Variant>> storedValues(const SqlResult& stored) const;
    // The audit rows' INSERT of a post, its values set in `values` (empty when nothing is audited).
    QString auditInsert(const QString& operation, bool onlyChanged, std::vector<Param>& values);
    void writeAudit(const QString& operation, bool onlyChanged);
    void composeReplication(const QString& operation, bool onlyChanged, bool isDelete);
    Field* keyField() const;
    std::vector<TKyFieldValue> currentMasterValues() const;
    void ensureConnection() const;

    std::unique_ptr<TKyMetadata> m_metadata;
    std::unique_ptr<SqlReadOnlyQuery> m_query;
    QPointer<SqlConnection> m_connection;
    ::Params m_params;
    QString m_idField;
    QString m_user;
    QString m_commandText;
    QString m_detailFields;
    TKyRefreshType m_refreshType = rtRecord;
    int m_statementTimeout = 0;
    bool m_masterPost = true;
    bool m_replication = false;
    QString m_replicationDML, m_replicationTable, m_replicationOperation;
    std::vector<Variant> m_oldValues;
    std::vector<TKyFieldValue> m_masterValues;
    // The compound statements of the changes posted since open, by the shape of the change.
    struct ChangePlans;
    std::unique_ptr<ChangePlans> m_changePlans;
};

// The audit rows of many rows written by one statement, in the shape a post writes them: one row of
// Operacao and Atributo with the field type Tipo for every row that the statement Linhas selects
// (its columns Chave and Valor, the value's text), dated by the workstation clock, Usuario or else
// the session's "Usuario_Id". Run it in the statement's transaction: after an INSERT, with Linhas
// selecting the rows it inserted; before a DELETE, with those it is about to delete. Returns the
// rows written.
std::int64_t KyAuditarEmLote(SqlConnection& Connection, const QString& Operacao, const QString& Entidade,
                             const QString& Atributo, TFieldType Tipo, const QString& Linhas,
                             const SqlBinds& Binds = {}, const QString& Usuario = QString());
// The audit rows of one change written set-based (one UPDATE over many rows instead of a post per
// row), in the shape a post of the dataset writes them: one "Alteracao" row of Atributo with the
// new value's text Valor and the field type Tipo for every key that the statement Chaves selects
// (one column, named Chave), dated by the workstation clock, Usuario or else the session's
// "Usuario_Id". Run it in the UPDATE's transaction and before it, with Chaves selecting only the
// rows whose value is about to change. Returns the audit rows written.
std::int64_t KyAuditarAlteracaoEmLote(SqlConnection& Connection, const QString& Entidade, const QString& Atributo,
                                      TFieldType Tipo, const QString& Valor, const QString& Chaves,
                                      const SqlBinds& Binds = {}, const QString& Usuario = QString());
