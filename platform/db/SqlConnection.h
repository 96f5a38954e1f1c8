#pragma once

#include "Exception.h"
#include "Field.h"
#include "Variant.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct st_mysql;
class Param;

// Raised by Commit (and by every statement) after the connection went inside a transaction.
extern const QString SMsgTransactionLost;

struct SqlConnectionParams {
    QString host;
    int port = 3306;
    // Unix socket; used when set (the host is then ignored).
    QString socket;
    QString user;
    QString password;
    QString database;
    QString characterSet = QStringLiteral("utf8mb4");
    int connectTimeoutSeconds = 10;
    // How long a statement waits for the server's answer, or for sending to it, before the
    // connection counts as lost: a hung server or a cut network must not freeze the workstation.
    // Long enough for the slowest legitimate statement on that connection.
    int readTimeoutSeconds = 120;
    int writeTimeoutSeconds = 60;
};

enum class TransactionIsolation { Default, ReadUncommitted, ReadCommitted, RepeatableRead, Serializable };
// What a transaction may do: a read-only one has every write refused by the server.
enum class TransactionAccess { ReadWrite, ReadOnly };

// An error reported by the server or the client library. The message starts with "SQL Error: "
// followed by the server's own text, which the program's error handler rewrites for the user.
constexpr int ErrorDeadlock = 1213;
constexpr int ErrorLockWaitTimeout = 1205;
constexpr int ErrorDuplicateKey = 1062;
// How InnoDB reports a deadlock or lock-wait timeout on a table's auto-increment lock (an
// INSERT ... SELECT takes it for the whole statement).
constexpr int ErrorAutoIncrementRead = 1467;

class ESqlError : public EDatabaseError {
public:
    ESqlError(int code, QString sqlState, QString serverMessage);
    int ErrorCode() const { return m_code; }
    const QString& SQLState() const { return m_sqlState; }
    const QString& ServerMessage() const { return m_serverMessage; }
    // The connection was lost or killed: nothing of an open transaction was committed.
    bool ConnectionLost() const;
    static bool isConnectionLostCode(int code);
    // The server chose this transaction as a deadlock's victim and rolled it back whole.
    bool Deadlock() const { return m_code == ErrorDeadlock; }
    // The statement waited for a row lock longer than the server allows (or asked not to wait).
    bool LockWaitTimeout() const { return m_code == ErrorLockWaitTimeout; }
    // The server ended the statement at its time limit (max_statement_time).
    bool StatementTimedOut() const;

private:
    int m_code;
    QString m_sqlState;
    QString m_serverMessage;
};

// A result read whole into memory, compactly: each row is one block of bytes holding the end
// offset of every cell followed by the cells' text as the server sent it (no terminators, no
// per-cell allocation). Cells are decoded to values only when read.
class SqlResult {
public:
    SqlResult();
    ~SqlResult();
    SqlResult(const SqlResult&) = delete;
    SqlResult& operator=(const SqlResult&) = delete;

    const std::vector<SqlColumn>& columns() const { return m_columns; }
    int rowCount() const { return int(m_rows.size()); }
    int columnCount() const { return int(m_columns.size()); }
    // The raw text of a cell, nullptr for NULL.
    const char* cell(int row, int col, std::uint32_t* length) const
    {
        const char* base = m_rows[std::size_t(row)];
        const auto* ends = reinterpret_cast<const std::uint32_t*>(base);
        const std::uint32_t end = ends[col];
        if (end & NullBit) {
            *length = 0;
            return nullptr;
        }
        const std::uint32_t start = col ? (ends[col - 1] & ~NullBit) : 0;
        *length = end - start;
        return base + m_columns.size() * sizeof(std::uint32_t) + start;
    }
    // Row `row` as it is kept, for reading its cells in place.
    SqlRowCells rowCells(int row) const
    {
        const char* base = m_rows[std::size_t(row)];
        const std::uint32_t n = std::uint32_t(m_columns.size());
        return {reinterpret_cast<const std::uint32_t*>(base), base + n * sizeof(std::uint32_t), m_columns.data(), n};
    }
    Variant value(int row, int col) const;
    // Bytes held for the rows (blocks of the arena and the row index).
    std::size_t memoryUsed() const;

    // Appends a row: `cells[c]` nullptr for NULL.
    void addRow(const char* const* cells, const unsigned long* lengths);

private:
    friend class SqlConnection;
    static constexpr std::uint32_t NullBit = SqlRowCells::NullBit;
    char* allocate(std::size_t n);

    std::vector<SqlColumn> m_columns;
    std::vector<const char*> m_rows;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::size_t m_blockUsed = 0;
    std::size_t m_blockSize = 0;
    std::size_t m_allocated = 0;
};

// Decodes one cell of a column as the data layer reads it.
Variant decodeSqlCell(const SqlColumn& column, const char* data, std::uint32_t length);
// The cell read as one type, without a Variant: true (and the value) only when decodeSqlCell would
// give a value of that type; otherwise the caller takes decodeSqlCell's Variant.
bool decodeSqlInt64(const SqlCell& cell, std::int64_t& out);
bool decodeSqlCurrency(const SqlCell& cell, Currency& out);
bool decodeSqlDateTime(const SqlCell& cell, TDateTime& out);
bool decodeSqlString(const SqlCell& cell, QString& out);

// What a statement reported besides its rows.
struct SqlRunInfo {
    std::int64_t rowsAffected = 0;
    std::uint64_t insertId = 0;
};

// What a wait's pulse is told of the statement it waits for.
struct SqlWaitPulse {
    // The statement's connection only reads (SqlConnection::ReadingOnly).
    bool readingOnly = false;
    // How long the statement has kept the server so far.
    int elapsedMs = 0;
};

// While one lives on a thread, a statement of that thread's connections that keeps the server
// busy runs on a helper thread, and GoOn is asked about every PulseMs meanwhile (a wait window
// repaints and takes its Cancel there). Once it answers false, the statement is killed on the
// server from a second connection (KILL QUERY) and the call raises EAbort as soon as the server
// let it go; an open transaction stays for its guard to roll back. COMMIT and ROLLBACK are never
// cancelled. The innermost one alive answers. Stopped, when given, tells cheaply that the wait
// was cancelled already: no further statement starts under it.
class SqlServerWait {
public:
    explicit SqlServerWait(std::function<bool(const SqlWaitPulse&)> goOn, std::function<bool()> stopped = {});
    ~SqlServerWait();
    SqlServerWait(const SqlServerWait&) = delete;
    SqlServerWait& operator=(const SqlServerWait&) = delete;
    static constexpr int PulseMs = 50;

private:
    friend class SqlConnection;
    std::function<bool(const SqlWaitPulse&)> m_goOn;
    std::function<bool()> m_stopped;
    // A statement sent from inside GoOn runs straight, without pulses of its own.
    bool m_pulsing = false;
};

// A connection to the MariaDB/MySQL server. There is no silent reconnection: a lost connection
// stays lost (and its transaction with it) until Reconnect is called.
class SqlConnection : public QObject {
    Q_OBJECT
public:
    explicit SqlConnection(QObject* parent = nullptr);
    ~SqlConnection() override;

    const SqlConnectionParams& params() const { return m_params; }
    void setParams(const SqlConnectionParams& p) { m_params = p; }
    QString HostName() const { return m_params.host; }
    void setHostName(const QString& h) { m_params.host = h; }
    int Port() const { return m_params.port; }
    void setPort(int p) { m_params.port = p; }
    QString Database() const { return m_params.database; }
    void setDatabase(const QString& d) { m_params.database = d; }
    QString User() const { return m_params.user; }
    void setUser(const QString& u) { m_params.user = u; }
    QString Password() const { return m_params.password; }
    void setPassword(const QString& p) { m_params.password = p; }
    TransactionIsolation TransactIsolationLevel() const { return m_isolation; }
    void setTransactIsolationLevel(TransactionIsolation i) { m_isolation = i; }

    void Connect();
    void Disconnect();
    bool Connected() const { return m_mysql != nullptr && !m_lost; }
    // A statement of it is running on the server while a SqlServerWait pulses; any other
    // statement sent meanwhile (from the pulse's events) raises EAbort.
    bool Busy() const { return m_busy; }
    // The connection only reads (the reports' connection): a user may cancel any of its
    // statements, which a wait window offers once one keeps the server.
    bool ReadingOnly() const { return m_readingOnly; }
    void setReadingOnly(bool on) { m_readingOnly = on; }
    void setConnected(bool c) { c ? Connect() : Disconnect(); }
    // Asks the server whether the connection is alive; never reconnects.
    bool Ping();
    // Drops the connection (and any transaction on it) and connects again.
    void Reconnect();

    // The one way a transaction opens on the connection (through SqlTransaction): a statement that
    // opens, ends or marks a transaction as text (START TRANSACTION, BEGIN, COMMIT, ROLLBACK,
    // SAVEPOINT, RELEASE SAVEPOINT, SET autocommit, XA) is refused before it is sent, so that
    // InTransaction always tells what the server holds and no guard starts a transaction of its
    // own over a caller's, which would commit the caller's work.
    virtual void StartTransaction(TransactionAccess access = TransactionAccess::ReadWrite);
    void Commit();
    // Harmless when no transaction is active or the connection is lost (the server has then
    // rolled it back already).
    void Rollback();
    // The savepoints of the open transaction (through SqlSavepoint); the name a plain identifier.
    void Savepoint(const QString& name);
    void RollbackToSavepoint(const QString& name);
    void ReleaseSavepoint(const QString& name);
    // True from StartTransaction to Commit or Rollback, also when the connection was lost in
    // between: then Commit and every statement fail until Rollback.
    bool InTransaction() const { return m_inTransaction; }
    // Also after a deadlock, which the server answers by rolling the whole transaction back.
    bool TransactionLost() const { return m_transactionLost; }
    // Why the transaction is lost (the text every later statement and Commit raise).
    const QString& TransactionLostMessage() const { return m_transactionLostMessage; }

    // Runs a statement without parameters and without result rows; returns the rows affected.
    std::int64_t ExecuteDirect(const QString& sql);
    // Runs a statement. With bound values (in the order of the statement's "?" markers) it is
    // prepared on the server; without, it is sent as text. Returns the first result that has
    // columns (nullptr when none); every further result is read and dropped.
    std::unique_ptr<SqlResult> run(const QString& sql, const std::vector<const Param*>& binds, SqlRunInfo& info);
    // Runs statements separated by ";" (the "?" markers counted over all of them) as one compound
    // statement, in one round trip, each result with columns handed to `each` in order as it is
    // read. A transaction begun and not yet sent starts as the compound's first step. A step that
    // fails ends the compound (the steps before it stand, inside the transaction) after the
    // results before it were handed; when `each` raises, the rest is read and dropped and its
    // error goes on. Only statements a stored procedure may hold belong in it, and of the
    // transaction's statements only a savepoint of the data layer's own.
    void runSteps(const QString& steps, const std::vector<const Param*>& binds,
                  const std::function<void(std::unique_ptr<SqlResult>)>& each);
    // Runs a statement without markers as text, as run does, and hands the first column of the
    // first result that has columns to `read`: its first row's cell (nullptr when it has no row),
    // read in place without building a result, its column without names. False, with `read` not
    // called, when no result has columns.
    bool readFirstCell(const QString& sql, const std::function<void(const SqlCell*)>& read);

    // The text escaped for a string literal under the connection's character set and mode.
    QString EscapeString(const QString& text) const;
    // The text as a quoted string literal.
    QString QuotedString(const QString& text) const
    {
        return QLatin1Char('\'') + EscapeString(text) + QLatin1Char('\'');
    }
    std::uint64_t LastInsertId() const;
    // The server's id of this connection (for KILL).
    unsigned long ThreadId() const;
    QString ServerInfo() const;

    std::function<void(SqlConnection&)> BeforeConnect, AfterConnect, BeforeDisconnect, AfterDisconnect;
    // Every statement sent, as written by the caller (parameter values are never included).
    std::function<void(const QString& sql)> OnTrace;
    // Every statement as the server gets it, with the values of its markers in order: for replaying
    // a run elsewhere (the benchmarks); nothing sets it in the program, so no value is ever logged.
    std::function<void(const QString& sql, const std::vector<const Param*>& values)> OnTraceValues;

signals:
    void connectionLost();

private:
    [[noreturn]] void raiseError();
    [[noreturn]] void raiseStmtError(void* stmt);
    void noteError(int code);
    void checkConnected() const;
    using ResultSink = std::function<void(std::unique_ptr<SqlResult>)>;
    // Without a sink the first result with columns is returned and the others are dropped.
    std::unique_ptr<SqlResult> runText(const QByteArray& sql, SqlRunInfo& info, const ResultSink* each = nullptr);
    std::unique_ptr<SqlResult> runPrepared(const QByteArray& sql, const std::vector<const Param*>& binds,
                                           SqlRunInfo& info, const ResultSink* each = nullptr);
    // Sends the START TRANSACTION that StartTransaction left for the first statement.
    void sendBegin();
    // Sends one of the connection's own transaction statements (COMMIT, SAVEPOINT ...), which a
    // caller's text may not hold; `pendingBegin` sends the transaction's START TRANSACTION first.
    void sendControl(const QString& sql, bool pendingBegin);
    // The savepoint statement for `name`, which must be a plain identifier inside a transaction.
    QString savepointStatement(const char* verb, const QString& name) const;
    // The checks and traces of every statement sent; sends the pending START TRANSACTION first
    // unless the statement opens the transaction itself.
    QByteArray beforeSend(const QString& sql, const std::vector<const Param*>& binds, bool pendingBegin);

    // Runs a call that waits on the server, under a SqlServerWait on the helper thread.
    void awaitServer(const std::function<void()>& call);
    // Sends KILL QUERY for this connection's running statement from a connection of its own.
    bool killRunning(unsigned long threadId) const;
    // A cancelled statement ends with EAbort, whatever the server answered.
    [[noreturn]] void raiseCanceled();
    void startStatement();
    void endStatement();
    struct ServerWorker;
    std::unique_ptr<ServerWorker> m_worker;
    bool m_busy = false;
    bool m_readingOnly = false;
    bool m_canceled = false;
    // Transaction control (COMMIT, ROLLBACK, SAVEPOINT) runs to its end.
    bool m_control = false;

    struct StatementCache;
    void* preparedStatement(const QByteArray& sql);
    void closeStatements();

    SqlConnectionParams m_params;
    TransactionIsolation m_isolation = TransactionIsolation::Default;
    std::unique_ptr<StatementCache> m_statements;
    st_mysql* m_mysql = nullptr;
    bool m_lost = false;
    bool m_inTransaction = false;
    // StartTransaction only marks the transaction: its START TRANSACTION goes out with the first
    // statement, so that a compound statement can carry it and an empty transaction costs nothing.
    bool m_beginPending = false;
    // The pending transaction is read-only.
    bool m_beginReadOnly = false;
    // The connection went while a transaction was open: it counts as open (and failed) until
    // Rollback, so no statement runs outside it by mistake.
    bool m_transactionLost = false;
    QString m_transactionLostMessage;
};
