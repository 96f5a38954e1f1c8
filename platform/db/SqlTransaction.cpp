#include "SqlTransaction.h"

#include "Exception.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcTransaction, "ky.db.transaction")
}

SqlTransaction::SqlTransaction(SqlConnection& connection) : m_connection(connection)
{
    if (!m_connection.InTransaction()) {
        m_connection.StartTransaction();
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
