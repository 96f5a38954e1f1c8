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
// reads as saved.
class SqlTransaction {
public:
    explicit SqlTransaction(SqlConnection& connection);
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
