#pragma once

#include "DataSet.h"
#include "Params.h"
#include "SqlConnection.h"

#include <QPointer>
#include <QStringList>

// The connection a statement runs on; without one it fails as a query without a connection does.
SqlConnection& RequireConnection(SqlConnection* connection);

// The "name=value" option list of a query (KeyFields, ...). Names compare ignoring case.
class SqlProperties {
public:
    QString value(const QString& name) const;
    // An empty value removes the option.
    void setValue(const QString& name, const QString& value);
    const QStringList& lines() const { return m_lines; }
    void setLines(const QStringList& lines) { m_lines = lines; }

private:
    QStringList m_lines;
};

// A statement with named parameters on a connection. Open reads its whole result into memory;
// ExecSQL runs a statement without result. An updatable query writes each posted or deleted
// record back to the table its columns come from, keyed by the option KeyFields (or the table's
// primary key), with bound values, inside the connection's transaction when one is active.
class SqlQuery : public DataSet {
    Q_OBJECT
public:
    explicit SqlQuery(QObject* parent = nullptr);
    ~SqlQuery() override;

    SqlConnection* Connection() const { return m_connection; }
    void setConnection(SqlConnection* c) { m_connection = c; }

    QString SQL() const { return m_sql.join(QLatin1Char('\n')); }
    const QStringList& SQLLines() const { return m_sql; }
    void setSQL(const QString& sql);
    void addSQL(const QString& line);
    void clearSQL();

    ::Params& params() { return m_params; }
    const ::Params& params() const { return m_params; }
    Param& ParamByName(const QString& name) const { return m_params.ParamByName(name); }
    Param& ParamByName(const char* name) const { return m_params.ParamByName(name); }
    // Sets the named parameters for the next run: q.bind({{"Id", id}, {"Nome", nome}}).
    SqlQuery& bind(const SqlBinds& binds)
    {
        m_params.bind(binds);
        return *this;
    }
    SqlProperties& Properties() { return m_properties; }
    const SqlProperties& Properties() const { return m_properties; }

    // The parameters in the order of the statement's markers, as a run sends them.
    std::vector<const Param*> markerParams() const;

    void ExecSQL();
    // Runs the statement with its parameters and hands over its whole result, without opening
    // this dataset (nullptr when the statement returns no rows).
    std::unique_ptr<SqlResult> Fetch();
    std::int64_t RowsAffected() const { return m_rowsAffected; }
    // The auto-increment value the last ExecSQL generated (0 when it generated none).
    std::uint64_t LastInsertId() const { return m_insertId; }
    // Reads the result again with the same statement and parameters; the cursor stays on the
    // same record number when it still exists.
    void Refresh();
    // The table records are written to ("schema.table"), empty when none can be told.
    QString UpdateTable() const;

protected:
    void InternalOpen() override;
    void InternalClose() override;
    int InternalRecordCount() const override { return int(m_rows.size()); }
    Variant InternalGetValue(int record, int field) const override;
    bool InternalGetCell(int record, int field, SqlCell& cell) const override;
    bool InternalGetRowCells(int record, SqlRowCells& cells) const override;
    bool InternalGetKeptRow(int record, KeptRow& kept) const override;
    int InternalPost(bool inserting, int record, std::vector<Variant>& values) override;
    void InternalDelete(int record) override;

private:
    struct Row {
        int raw = -1;    // row of the result, or -1 for a record inserted here
        int edited = -1; // index in m_edited when the record was written since open
    };
    struct Target {
        QString db, table;
        std::vector<int> columns; // fields written
        std::vector<int> keys;    // fields of the WHERE
        bool keyIsWholeRow = false;
    };

    void parse();
    std::unique_ptr<SqlResult> execute(SqlRunInfo& info);
    void load(std::unique_ptr<SqlResult> result);
    Target target() const;
    QString whereClause(const Target& t, const std::vector<Variant>& keyValues, std::vector<Param>& binds) const;
    void runWrite(const QString& sql, std::vector<Param>& binds, SqlRunInfo& info);

    QPointer<SqlConnection> m_connection;
    QStringList m_sql;
    QString m_marked;
    QStringList m_order;
    // The parameter of each marker, good while the parameters keep the layout they had then.
    std::shared_ptr<const std::vector<int>> m_positions;
    std::uint64_t m_positionsLayout = 0;
    ::Params m_params;
    SqlProperties m_properties;
    std::int64_t m_rowsAffected = 0;
    std::uint64_t m_insertId = 0;
    std::unique_ptr<SqlResult> m_result;
    std::vector<Row> m_rows;
    std::vector<std::vector<Variant>> m_edited;
};

// A query that never writes back.
class SqlReadOnlyQuery : public SqlQuery {
    Q_OBJECT
public:
    explicit SqlReadOnlyQuery(QObject* parent = nullptr) : SqlQuery(parent) { setReadOnly(true); }
};
