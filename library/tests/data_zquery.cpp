/*
 * Opens queries on a small table and checks how the key field is chosen and how an appended row
 * reaches the server. An Id column in the result becomes the key at Open and is given up at Close,
 * unless a key was already set. For edits, Append, setting the field and Post must follow in that
 * order, and a Post that fails leaves the row pending until Cancel.
 */
#include "KyTestDb.h"
#include "KyZQuery.h"

#include <gtest/gtest.h>

namespace {

class ZQueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The seeded row takes Id 1 and the code 00012; the insert test relies on both.
        KyTestDb::instance().exec({
            QStringLiteral("CREATE DATABASE IF NOT EXISTS kytest"),
            QStringLiteral("DROP TABLE IF EXISTS kytest.Linha"),
            QStringLiteral(
                "CREATE TABLE kytest.Linha (Id INT AUTO_INCREMENT PRIMARY KEY, Codigo CHAR(5) NOT NULL UNIQUE)"),
            QStringLiteral("INSERT INTO kytest.Linha (Codigo) VALUES ('00012')"),
        });
        conn = KyTestDb::instance().connect(QStringLiteral("kytest"));
    }
    std::unique_ptr<SqlConnection> conn;
};

} // namespace

TEST_F(ZQueryTest, AnIdColumnBecomesTheKeyWhileOpen)
{
    TKyZReadOnlyQuery q;
    q.setConnection(conn.get());
    q.setSQL(QStringLiteral("SELECT Id, Codigo FROM Linha"));
    q.Open();
    EXPECT_EQ(q.Properties().value(QStringLiteral("KeyFields")), QStringLiteral("Id"));
    q.Close();
    EXPECT_TRUE(q.Properties().value(QStringLiteral("KeyFields")).isEmpty());

    // Without an Id column in the result, no key is guessed.
    q.setSQL(QStringLiteral("SELECT Codigo FROM Linha"));
    q.Open();
    EXPECT_TRUE(q.Properties().value(QStringLiteral("KeyFields")).isEmpty());
    q.Close();

    // A key the developer set is never touched.
    q.Properties().setValue(QStringLiteral("KeyFields"), QStringLiteral("Codigo"));
    q.setSQL(QStringLiteral("SELECT Id, Codigo FROM Linha"));
    q.Open();
    EXPECT_EQ(q.Properties().value(QStringLiteral("KeyFields")), QStringLiteral("Codigo"));
    q.Close();
    EXPECT_EQ(q.Properties().value(QStringLiteral("KeyFields")), QStringLiteral("Codigo"));
}

TEST_F(ZQueryTest, AnAppendedRowIsInsertedAndGetsItsId)
{
    TKyZQuery q;
    q.setConnection(conn.get());
    q.setSQL(QStringLiteral("SELECT Id, Codigo FROM Linha ORDER BY Id"));
    q.Open();
    q.Append();
    q.FieldByName(QStringLiteral("Codigo")).setAsString(QStringLiteral("0012a"));
    q.Post();
    // The seeded row has Id 1, so the new one gets 2. It is readable right after Post, without
    // reopening the query.
    EXPECT_EQ(q.FieldByName(QStringLiteral("Id")).AsInteger(), 2);
    // The unique key stops a second row with the same code; the record stays in insert state.
    q.Append();
    q.FieldByName(QStringLiteral("Codigo")).setAsString(QStringLiteral("00012"));
    EXPECT_THROW(q.Post(), ESqlError);
    EXPECT_EQ(q.State(), TDataSetState::dsInsert);
    // Drops the rejected row before Refresh reads the table again, leaving the seeded row and the
    // one posted first.
    q.Cancel();
    q.Refresh();
    EXPECT_EQ(q.RecordCount(), 2);
}
