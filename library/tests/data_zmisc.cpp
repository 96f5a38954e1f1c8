/*
 * Runs a query helper against a live test database and checks the value, conversion or error that
 * comes back. Before each test the fixture rebuilds one table, opens a connection and hands it to
 * the helper. Tests that need rows call fill(), and the others work on the empty table or on plain
 * SELECT expressions. Helper calls share that one connection, so several tests follow an error or
 * an unusual result with a simple SELECT to prove that the next statement still works.
 */
#include "KyStrUtils.h"
#include "KyTestDb.h"
#include "KyZConnection.h"
#include "KyZMisc.h"

#include <gtest/gtest.h>

namespace {

class ZMiscTest : public ::testing::Test {
protected:
    // The database and table must exist before Connect(), because the connection parameters name
    // kytest. Dropping and recreating the table also restarts AUTO_INCREMENT at 1, which the tests
    // that filter by Id or expect a certain new id rely on.
    void SetUp() override
    {
        KyTestDb::instance().exec({
            QStringLiteral("CREATE DATABASE IF NOT EXISTS kytest"),
            QStringLiteral("DROP TABLE IF EXISTS kytest.Pessoa"),
            QStringLiteral("CREATE TABLE kytest.Pessoa (Id INT AUTO_INCREMENT PRIMARY KEY, Nome VARCHAR(60),"
                           " Saldo DECIMAL(12,2), Nascimento DATETIME, Grande BIGINT)"),
        });
        conn.setParams(KyTestDb::instance().params(QStringLiteral("kytest")));
        conn.Connect();
        misc.setConnection(&conn);
    }

    void fill()
    {
        // The rows get Ids 1 to 3, and their values are chosen for the edge cases: a BIGINT beyond
        // 32 bits, a negative one, a NULL date and an amount of one cent. Changing any of them
        // changes the sums, counts and extremes expected below.
        misc.Execute(
            QStringLiteral("INSERT INTO Pessoa (Nome, Saldo, Nascimento, Grande) VALUES"
                           " ('Ana', 10.10, '2024-03-05 17:45:00', 5000000000), ('Bia', 20.20, '1990-01-01', -1),"
                           " ('Caio', 0.01, NULL, 2)"));
    }

    // Declared before misc, so it is destroyed after it: misc is given a pointer to this
    // connection.
    TKyZConnection conn;
    TKyZMisc misc;
};

} // namespace

TEST_F(ZMiscTest, ComposesFieldTableAndFilter)
{
    EXPECT_EQ(TKyZMisc::ComposeSQL("Nome", "Pessoa", ""), QStringLiteral("SELECT Nome FROM Pessoa"));
    EXPECT_EQ(TKyZMisc::ComposeSQL("Nome", "Pessoa", "Id = 1"), QStringLiteral("SELECT Nome FROM Pessoa WHERE Id = 1"));
    // A filter without a table is dropped.
    EXPECT_EQ(TKyZMisc::ComposeSQL("1 + 1", "", "Id = 1"), QStringLiteral("SELECT 1 + 1"));
    // The statement runs as SELECT 1 + 1. Had the filter been kept, Id would have no table to
    // refer to.
    EXPECT_EQ(misc.AsInteger("1 + 1", "", "Id = 1"), 2);
}

TEST_F(ZMiscTest, ReadsTheFirstColumnOfTheFirstRow)
{
    fill();
    EXPECT_EQ(misc.AsString("Nome", "Pessoa", ""), QStringLiteral("Ana"));
    // The argument takes the place of %s. Only the second row, with 20.20, exceeds 15.
    EXPECT_EQ(misc.AsString("SELECT Nome FROM Pessoa WHERE Saldo > %s ORDER BY Id", {QStringLiteral("15")}),
              QStringLiteral("Bia"));
    // 10.10 + 20.20 + 0.01 = 30.31, compared as an exact Currency with no floating-point
    // tolerance. The next line leaves out the first row: 20.20 + 0.01 = 20.21.
    EXPECT_EQ(misc.AsCurrency("SELECT SUM(Saldo) FROM Pessoa"), *Currency::parse(std::string_view("30.31")));
    EXPECT_EQ(misc.SumAsCurrency("Saldo", "Pessoa", "Id > 1"), *Currency::parse(std::string_view("20.21")));
    EXPECT_DOUBLE_EQ(misc.AvgAsFloat("Saldo", "Pessoa", ""), 10.103333); // AVG keeps 4 more decimals
    EXPECT_EQ(misc.MaxAsString("Nome", "Pessoa", ""), QStringLiteral("Caio"));
    // MIN skips the NULL date of the third row, so the 1990 date wins instead of an empty value.
    EXPECT_EQ(misc.MinAsDate("Nascimento", "Pessoa", ""), TDateTime::fromDate(1990, 1, 1));
    EXPECT_EQ(misc.MaxAsInt64("Grande", "Pessoa", ""), 5000000000LL);
    EXPECT_EQ(misc.MinAsInt64("Grande", "Pessoa", ""), -1);
    EXPECT_EQ(misc.Count("Pessoa"), 3);
    EXPECT_EQ(misc.Count("Pessoa", "Saldo > 1"), 2);
    // COUNT over a column leaves out NULLs: three rows, but only two have a date. The one-argument
    // Count above counts rows.
    EXPECT_EQ(misc.Count("Nascimento", "Pessoa", ""), 2);
    EXPECT_TRUE(misc.IsNull("Nascimento", "Pessoa", "Nome = 'Caio'"));
    EXPECT_FALSE(misc.IsNull("Nascimento", "Pessoa", "Nome = 'Ana'"));
    // A 64-bit value read as a 32-bit integer does not wrap silently.
    EXPECT_THROW(misc.AsInteger("Grande", "Pessoa", "Nome = 'Ana'"), EConvertError);
    // A 32-bit column read as Int64 is sign-extended.
    EXPECT_EQ(misc.AsInt64("SELECT CAST(-5 AS SIGNED INT)"), -5);
    // Text that is not a number raises instead of turning into 0, so a 0 from AsInteger can still
    // mean NULL or no row, but not bad text.
    EXPECT_THROW(misc.AsInteger("SELECT 'abc'"), EConvertError);
}

// The first cell is read where the connection left it: a reader that raises leaves the connection
// ready for the next statement, only the first result of a procedure counts, the rest drained, and
// cells of one type after another read each as its own type.
TEST_F(ZMiscTest, TheFirstCellIsReadInPlaceAndTheConnectionStaysReady)
{
    // The first result has two rows, 42 and 7, and the second holds text. Reading 42 below
    // therefore shows that neither the later row nor the later result replaces the first cell.
    KyTestDb::instance().exec({QStringLiteral("CREATE OR REPLACE PROCEDURE kytest.DoisResultados()"
                                              " BEGIN SELECT 41 + 1 UNION ALL SELECT 7; SELECT 'segundo'; END")});
    EXPECT_THROW(misc.AsInteger("SELECT 'abc'"), EConvertError);
    EXPECT_EQ(misc.AsInteger("SELECT 7"), 7);
    EXPECT_EQ(misc.AsInteger("CALL DoisResultados()"), 42);
    // Would fail if rows or results of the CALL were still pending on the connection.
    EXPECT_EQ(misc.AsString("SELECT 'depois'"), QStringLiteral("depois"));
    EXPECT_EQ(misc.AsString("SELECT CAST('2024-03-05' AS DATE)"), DateToStr(TDateTime::fromDate(2024, 3, 5)));
    EXPECT_EQ(misc.AsCurrency("SELECT CAST(1.5 AS DECIMAL(10,1))"), *Currency::parse(std::string_view("1.5")));
    EXPECT_EQ(misc.AsCurrency("SELECT CAST(2.25 AS DECIMAL(10,2))"), *Currency::parse(std::string_view("2.25")));
    // As text, a decimal comes back with a comma, while the Currency reads above parse the same
    // value written with a point.
    EXPECT_EQ(misc.AsString("SELECT CAST(2.25 AS DECIMAL(10,2))"), QStringLiteral("2,25"));
    EXPECT_EQ(misc.AsInt64("SELECT NULL"), 0);
    // A zero date counts as null, although the server sends a value that is not NULL.
    EXPECT_TRUE(misc.IsNull("SELECT CAST('0000-00-00' AS DATE)"));
    // DO produces no result set at all, which is an error. A SELECT that finds no rows is not: it
    // gives empty values.
    EXPECT_THROW(misc.AsInteger("DO 1"), EDatabaseError);
    EXPECT_EQ(misc.AsInteger("SELECT 8"), 8);
}

TEST_F(ZMiscTest, ANoRowResultGivesEmptyValuesWithoutError)
{
    // The condition is false for every row, so the result has a column but no rows. Each reader
    // must then give the zero or empty value of its own type.
    const QString none = QStringLiteral("SELECT Nome FROM Pessoa WHERE 1 = 0");
    EXPECT_EQ(misc.AsInteger(none), 0);
    EXPECT_EQ(misc.AsInt64(none), 0);
    EXPECT_EQ(misc.AsFloat(none), 0.0);
    EXPECT_EQ(misc.AsCurrency(none), Currency());
    EXPECT_TRUE(misc.AsDate(none).isZero());
    EXPECT_TRUE(misc.AsTime(none).isZero());
    EXPECT_TRUE(misc.AsDateTime(none).isZero());
    EXPECT_TRUE(misc.AsString(none).isEmpty());
    EXPECT_TRUE(misc.IsNull(none));
    EXPECT_EQ(misc.MaxAsInteger("Id", "Pessoa", ""), 0); // MAX over no rows is NULL
}

TEST_F(ZMiscTest, ExistsOverTableAndFilterAndOverAStatement)
{
    EXPECT_FALSE(misc.Exists("Pessoa", "Id = 1"));
    EXPECT_FALSE(misc.Exists("SELECT 1 FROM Pessoa"));
    fill();
    EXPECT_TRUE(misc.Exists("Pessoa", "Id = 1"));
    EXPECT_TRUE(misc.Exists("Pessoa", "Id > 0")); // several rows
    EXPECT_TRUE(misc.Exists("Pessoa", ""));
    // The caller quotes text arguments; the substitution is given a finished literal. In the next
    // check the apostrophe inside the value must be escaped, so the statement stays valid and
    // merely matches nothing.
    EXPECT_TRUE(misc.Exists("SELECT 1 FROM Pessoa WHERE Nome = %s", {QuotedSQL("Bia")}));
    EXPECT_FALSE(misc.Exists("SELECT 1 FROM Pessoa WHERE Nome = %s", {QuotedSQL("Bi'a")}));
}

TEST_F(ZMiscTest, ExecuteReturnsRowsAffectedAndLastInsertIdFollowsTheConnection)
{
    fill();
    // Rows 2 and 3 match Id > 1, so two are affected. Both values really change, since 1 is added
    // to each balance.
    EXPECT_EQ(misc.Execute("UPDATE Pessoa SET Saldo = Saldo + 1 WHERE Id > %d", {1}), 2);
    misc.Execute("INSERT INTO Pessoa (Nome) VALUES ('Davi')");
    // fill() used Ids 1 to 3, so this single-row insert gets 4.
    EXPECT_EQ(misc.LastInsertId(), 4);
    // Another object on the same connection sees it too.
    TKyZMisc other;
    other.setConnection(&conn);
    EXPECT_EQ(other.LastInsertId(), 4);
    // A failed statement leaves the object usable.
    EXPECT_THROW(misc.Execute("UPDATE NaoExiste SET x = 1"), ESqlError);
    EXPECT_EQ(misc.AsInteger("SELECT 7"), 7);
}

TEST_F(ZMiscTest, ServerClockDateAndTimeSplitAndUserName)
{
    // AsDate drops the time of day and AsTime drops the date, each from a value that holds both.
    EXPECT_EQ(misc.AsDate("SELECT '2024-03-05 17:45:00' + INTERVAL 0 SECOND"), TDateTime::fromDate(2024, 3, 5));
    EXPECT_EQ(misc.AsTime("SELECT CAST('2024-03-05 17:45:00' AS DATETIME)"), TDateTime::fromTime(17, 45));
    const TDateTime now = misc.DateTime();
    EXPECT_EQ(misc.Date(), now.datePart());
    EXPECT_LT(misc.Time().value(), 1.0);
    // The values count in days, so 1.0 / 24 allows one hour between the two readings of the clock.
    EXPECT_NEAR(misc.DateTime().value() - now.value(), 0.0, 1.0 / 24);
    // Ties the test to a connection logged in as root.
    EXPECT_EQ(misc.UserName(), QStringLiteral("root"));
}

TEST_F(ZMiscTest, WithoutAConnectionEveryOperationRefuses)
{
    // Never given a connection, unlike the fixture's misc.
    TKyZMisc lone;
    try {
        lone.AsInteger("SELECT 1");
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Propriedade não configurada: Connection"));
    }
    EXPECT_THROW(lone.Execute("SELECT 1"), Exception);
    EXPECT_THROW(lone.Exists("Pessoa", ""), Exception);
}

TEST_F(ZMiscTest, OnStartTransactionFiresAfterTheTransactionStarts)
{
    bool inside = false;
    // The handler runs inside StartTransaction() and records the state it finds, so the flag
    // becomes true only if the transaction is already open at that moment.
    conn.OnStartTransaction = [&](TKyZConnection& c) { inside = c.InTransaction(); };
    conn.StartTransaction();
    EXPECT_TRUE(inside);
    conn.Rollback();
}

TEST_F(ZMiscTest, LiteralRoutinesAreReadBackUnchangedByTheServer)
{
    QString every;
    // Covers U+0000 to U+D7FF and stops before the surrogates, which are not characters on their
    // own. The line after the loop adds one character beyond U+FFFF, stored as a surrogate pair,
    // next to escaped and doubled quotes.
    for (char16_t c = 0; c < 0xD800; ++c)
        every += QChar(c);
    every += QString::fromUtf8("🚌 \\' \\\\ '' \"");
    const QStringList texts = {QString(),
                               QStringLiteral("'"),
                               QStringLiteral("\\"),
                               QStringLiteral("\\'"),
                               QStringLiteral("a'); DROP TABLE Pessoa; --"),
                               QString(QChar(0)) + QStringLiteral("x"),
                               QStringLiteral("%_"),
                               every};
    for (const QString& t : texts)
        EXPECT_EQ(misc.AsString(QStringLiteral("SELECT ") + QuotedSQL(t)), t);
    // Month, day, hour, minute and second are all different, so two swapped fields would show up
    // in the comparisons.
    const TDateTime when = TDateTime::fromDateTime(2024, 3, 5, 7, 8, 9);
    EXPECT_EQ(
        misc.AsDateTime(QStringLiteral("SELECT CAST(") + DateTimeToSQL(when, true) + QStringLiteral(" AS DATETIME)")),
        when);
    EXPECT_EQ(misc.AsDate(QStringLiteral("SELECT CAST(") + DateToSQL(when, true) + QStringLiteral(" AS DATE)")),
              when.datePart());
    EXPECT_EQ(misc.AsTime(QStringLiteral("SELECT CAST(") + TimeToSQL(when, true) + QStringLiteral(" AS TIME)")),
              when.timePart());
}
