#pragma once

#include "SqlConnection.h"

// Runs a multi-step operation as one transaction:
//
//     SqlTransaction tx(conn);
//     ...
//     tx.commit();
//
// It starts a transaction only when none is open on the connection; inside a caller's transaction
// it neither commits nor rolls back, so the caller decides for the whole. Leaving the scope
// without commit() rolls its own transaction back. commit() fails when the connection went while
// the transaction was open, also for a guard nested in a caller's transaction, so lost work never
// reads as saved. The connection opens transactions only through it (a START TRANSACTION sent as
// text is refused), so a nested guard always sees the caller's. ReadOnly asks the server to refuse
// every write of a transaction the guard starts; inside a caller's transaction its rules hold.
class SqlTransaction {
public:
    explicit SqlTransaction(SqlConnection& connection, TransactionAccess access = TransactionAccess::ReadWrite);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    void commit();
    // Rolls back now (only a transaction this guard started).
    void rollback();
    // This guard started the transaction it stands for.
    bool owns() const { return m_own; }
    SqlConnection& connection() const { return m_connection; }

private:
    SqlConnection& m_connection;
    bool m_own = false;
    bool m_done = false;
};

// A part of the open transaction that can be undone alone:
//
//     SqlSavepoint parte(conn, QStringLiteral("Parcelas"));
//     ...
//     parte.release();
//
// Leaving the scope without release() takes the transaction back to where the savepoint was set,
// and the transaction goes on without that part; rollback() does so at once and keeps the
// savepoint for another try. It needs an open transaction (a SqlTransaction's, also a caller's)
// and a plain identifier as its name. A transaction already lost (its connection gone, or a
// deadlock) has nothing to go back to: the transaction's own end undoes it.
class SqlSavepoint {
public:
    SqlSavepoint(SqlConnection& connection, const QString& name);
    ~SqlSavepoint();
    SqlSavepoint(const SqlSavepoint&) = delete;
    SqlSavepoint& operator=(const SqlSavepoint&) = delete;

    void rollback();
    void release();

private:
    SqlConnection& m_connection;
    QString m_name;
    bool m_done = false;
};
