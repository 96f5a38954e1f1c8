#include "SqlTransaction.h"

#include "Exception.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcTransaction, "ky.db.transaction")
}

SqlTransaction::SqlTransaction(SqlConnection& connection, TransactionAccess access) : m_connection(connection)
{
    if (!m_connection.InTransaction()) {
        m_connection.StartTransaction(access);
        m_own = true;
    }
}

SqlTransaction::~SqlTransaction()
{
    if (!m_own || m_done || !m_connection.InTransaction())
        return;
    try {
        m_connection.Rollback();
    } catch (const std::exception& e) {
        // A destructor must not throw; the server drops the transaction with the connection.
        qCWarning(lcTransaction, "rollback failed: %s", e.what());
    }
}

void SqlTransaction::commit()
{
    if (m_done)
        throw EDatabaseError(QStringLiteral("A transação já foi encerrada"));
    // Also a guard nested in a caller's transaction refuses, so no step of lost work reads as
    // saved; the destructor's rollback clears the connection's lost state.
    if (m_connection.TransactionLost())
        throw EDatabaseError(m_connection.TransactionLostMessage());
    m_done = true;
    if (m_own)
        m_connection.Commit();
}

void SqlTransaction::rollback()
{
    if (m_done)
        return;
    m_done = true;
    if (m_own)
        m_connection.Rollback();
}

SqlSavepoint::SqlSavepoint(SqlConnection& connection, const QString& name) : m_connection(connection), m_name(name)
{
    m_connection.Savepoint(m_name);
}

SqlSavepoint::~SqlSavepoint()
{
    if (m_done || !m_connection.InTransaction() || m_connection.TransactionLost() || !m_connection.Connected())
        return;
    try {
        m_connection.RollbackToSavepoint(m_name);
    } catch (const std::exception& e) {
        // A destructor must not throw; the transaction ends with the caller's error in any case.
        qCWarning(lcTransaction, "rollback to savepoint failed: %s", e.what());
    }
}

void SqlSavepoint::rollback()
{
    m_connection.RollbackToSavepoint(m_name);
}

void SqlSavepoint::release()
{
    if (m_done)
        return;
    m_done = true;
    m_connection.ReleaseSavepoint(m_name);
}
