// The one way a transaction opens on a connection: statements that open, end or mark a
// transaction as text are refused, a guard nested in a caller's transaction leaves it open, a
// savepoint guard undoes its own part alone, and a read-only guard has the server refuse writes.

#include "KyTestDb.h"
#include "SqlTransaction.h"

#include <gtest/gtest.h>

namespace {

class TransacaoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KyTestDb::instance().exec({
            QStringLiteral("CREATE DATABASE IF NOT EXISTS kytest_tx"),
            QStringLiteral("DROP TABLE IF EXISTS kytest_tx.Linha"),
            QStringLiteral("CREATE TABLE kytest_tx.Linha (Id INT PRIMARY KEY, Nome VARCHAR(20))"),
        });
        conn = KyTestDb::instance().connect(QStringLiteral("kytest_tx"));
        other = KyTestDb::instance().connect(QStringLiteral("kytest_tx"));
    }
    static int number(SqlConnection& c, const QString& sql)
    {
        SqlRunInfo info;
        return c.run(sql, {}, info)->value(0, 0).toInt();
    }
    void insert(int id) const
    {
        conn->ExecuteDirect(QStringLiteral("INSERT INTO Linha (Id, Nome) VALUES (%1, 'x')").arg(id));
    }
    // The ids as this connection sees them, and as another workstation does.
    QString ids(SqlConnection& c) const
    {
        SqlRunInfo info;
        const auto r = c.run(QStringLiteral("SELECT IFNULL(GROUP_CONCAT(Id ORDER BY Id), '') FROM Linha"), {}, info);
        return r->value(0, 0).toString();
    }

    std::unique_ptr<SqlConnection> conn, other;
};

TEST_F(TransacaoTest, TransactionStatementsSentAsTextAreRefusedAndOpenNothing)
{
    for (const char* sql :
         {"START TRANSACTION", "start transaction read only", "  BEGIN", "BEGIN WORK", "begin;", "COMMIT",
          "COMMIT WORK", "ROLLBACK", "SAVEPOINT Parte", "ROLLBACK TO SAVEPOINT Parte", "RELEASE SAVEPOINT Parte",
          "SET autocommit = 0", "SET SESSION autocommit=0", "set @@autocommit = 0", "SET @@session.autocommit = 0",
          "XA START 'x'", "/* um comentário */ START TRANSACTION", "-- linha\nCOMMIT"}) {
        EXPECT_THROW(conn->ExecuteDirect(QString::fromUtf8(sql)), EDatabaseError) << sql;
        EXPECT_THROW(conn->readFirstCell(QString::fromUtf8(sql), [](const SqlCell*) {}), EDatabaseError) << sql;
        EXPECT_FALSE(conn->InTransaction()) << sql;
        EXPECT_EQ(number(*conn, QStringLiteral("SELECT @@in_transaction + 2 * @@autocommit")), 2) << sql;
    }
    // Statements that only look alike run.
    EXPECT_EQ(number(*conn, QStringLiteral("SELECT 'COMMIT' IS NOT NULL")), 1);
    EXPECT_NO_THROW(conn->ExecuteDirect(QStringLiteral("BEGIN NOT ATOMIC DECLARE x INT DEFAULT 1; END")));
    EXPECT_NO_THROW(conn->ExecuteDirect(QStringLiteral("SET @Rollback = 1")));
    EXPECT_NO_THROW(conn->ExecuteDirect(QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL REPEATABLE READ")));
}

// The caller's transaction opens the one way there is; a guard inside it commits nothing, and the
// caller's rollback takes the guard's work with its own.
TEST_F(TransacaoTest, ANestedGuardInsideACallersTransactionLeavesItOpen)
{
    conn->StartTransaction();
    insert(1);
    {
        SqlTransaction inner(*conn);
        EXPECT_FALSE(inner.owns());
        insert(2);
        inner.commit();
    }
    EXPECT_TRUE(conn->InTransaction());
    EXPECT_EQ(number(*conn, QStringLiteral("SELECT @@in_transaction")), 1);
    EXPECT_EQ(ids(*conn), QStringLiteral("1,2"));
    EXPECT_EQ(ids(*other), QString()) << "nothing committed";
    conn->Rollback();
    EXPECT_EQ(ids(*other), QString());
}

TEST_F(TransacaoTest, ASavepointUndoesItsOwnPartAndTheTransactionGoesOn)
{
    EXPECT_THROW(SqlSavepoint(*conn, QStringLiteral("Parte")), EDatabaseError) << "no transaction to mark";
    SqlTransaction tx(*conn);
    EXPECT_THROW(SqlSavepoint(*conn, QStringLiteral("Parte; DROP TABLE Linha")), EDatabaseError);
    insert(1);
    {
        SqlSavepoint parte(*conn, QStringLiteral("Parte"));
        insert(2);
    }
    EXPECT_EQ(ids(*conn), QStringLiteral("1")) << "left without release: its part undone";
    {
        SqlSavepoint parte(*conn, QStringLiteral("Parte"));
        insert(3);
        parte.rollback();
        insert(4);
        parte.release();
    }
    EXPECT_TRUE(conn->InTransaction());
    EXPECT_EQ(ids(*conn), QStringLiteral("1,4"));
    tx.commit();
    EXPECT_EQ(ids(*other), QStringLiteral("1,4"));
}

TEST_F(TransacaoTest, AReadOnlyGuardHasTheServerRefuseWrites)
{
    QStringList traced;
    conn->OnTrace = [&](const QString& sql) { traced << sql; };
    {
        SqlTransaction leitura(*conn, TransactionAccess::ReadOnly);
        EXPECT_EQ(ids(*conn), QString());
        try {
            insert(1);
            ADD_FAILURE() << "a write inside a read-only transaction ran";
        } catch (const ESqlError& e) {
            EXPECT_EQ(e.ErrorCode(), 1792) << e.ServerMessage().toStdString();
        }
    }
    ASSERT_FALSE(traced.isEmpty());
    EXPECT_EQ(traced.first(), QStringLiteral("START TRANSACTION READ ONLY"));
    {
        // A compound that opens the transaction opens it read-only too.
        SqlTransaction leitura(*conn, TransactionAccess::ReadOnly);
        EXPECT_THROW(
            conn->runSteps(QStringLiteral("INSERT INTO Linha (Id) VALUES (5)"), {}, [](std::unique_ptr<SqlResult>) {}),
            ESqlError);
    }
    // Inside a caller's transaction the caller's rules hold.
    conn->StartTransaction();
    {
        SqlTransaction leitura(*conn, TransactionAccess::ReadOnly);
        insert(2);
    }
    conn->Commit();
    EXPECT_EQ(ids(*other), QStringLiteral("2"));
}

} // namespace
