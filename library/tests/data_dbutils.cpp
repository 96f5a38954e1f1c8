/*
 * Builds quoted SQL lists from a query's rows and runs them on a live server, comparing the rows
 * they select with the rows they came from. The same open query then serves the locating and
 * summing helpers, whose effect on the current record is checked after each call.
 */
#include "KyDBUtils.h"
#include "KyTestDb.h"
#include "KyZConnection.h"
#include "KyZMisc.h"
#include "SqlQuery.h"

#include <gtest/gtest.h>

namespace {

// The SQL lists FieldValuesToStr builds, run on the server: every value comes back as itself,
// whatever quotes or backslashes it holds, and none widens the selection.
TEST(DBUtilsOnServer, QuotedListsSelectExactlyTheRowsTheyCameFrom)
{
    // Drops the table first so that the test can be repeated. Rows 5 and 6 are not Vip: they would
    // turn up in the result if the quote in row 3 ended its literal early.
    KyTestDb::instance().exec({
        QStringLiteral("CREATE DATABASE IF NOT EXISTS kytest_utils"),
        QStringLiteral("DROP TABLE IF EXISTS kytest_utils.Cliente"),
        QStringLiteral(
            "CREATE TABLE kytest_utils.Cliente (Id INT PRIMARY KEY, Nome VARCHAR(60) NOT NULL, Vip TINYINT)"),
        QStringLiteral("INSERT INTO kytest_utils.Cliente VALUES (1, 'Ana', 1), (2, 'd''Ávila \\\\ filho', 1),"
                       " (3, 'x'' OR ''1''=''1', 1), (4, 'barra\\\\', 1), (5, 'Bruno', 0), (6, 'Carla', 0)"),
    });
    TKyZConnection conn;
    conn.setParams(KyTestDb::instance().params(QStringLiteral("kytest_utils")));
    conn.Connect();
    TKyZMisc misc;
    misc.setConnection(&conn);

    SqlReadOnlyQuery vip;
    vip.setConnection(&conn);
    vip.setSQL(QStringLiteral("SELECT Id, Nome FROM Cliente WHERE Vip = 1 ORDER BY Id"));
    vip.Open();
    const QString names = FieldValuesToStr(vip.FieldByName(QStringLiteral("Nome")), QStringLiteral(","), true);
    // Building the list leaves the query on its last row; the next list still starts from row 1.
    EXPECT_EQ(vip.RecNo(), 4);
    EXPECT_EQ(misc.AsString(QStringLiteral("SELECT GROUP_CONCAT(Id ORDER BY Id) FROM Cliente WHERE Nome IN (") + names
                            + QLatin1Char(')')),
              QStringLiteral("1,2,3,4"));
    const QString ids = FieldValuesToStr(vip.FieldByName(QStringLiteral("Id")), QStringLiteral(","), true);
    EXPECT_EQ(ids, QStringLiteral("'1','2','3','4'"));
    EXPECT_EQ(misc.Count(QStringLiteral("Cliente"), QStringLiteral("Id IN (") + ids + QLatin1Char(')')), 4);

    // The query's rows serve the other scans too.
    EXPECT_TRUE(LocateValues(vip, QStringLiteral("Nome"), Variant(QStringLiteral("D'ÁVILA")), {true, true}));
    EXPECT_EQ(vip.FieldByName(QStringLiteral("Id")).AsInteger(), 2);
    EXPECT_FALSE(LocateValues(vip, QStringLiteral("Nome"), Variant(QStringLiteral("Bruno"))));
    // A failed search keeps the current record, here the one found before.
    EXPECT_EQ(vip.RecNo(), 2);
    EXPECT_EQ(SumInteger(vip, QStringLiteral("Id")), 10);
    // The sum visits all rows, 1+2+3+4, and then returns to the record it started from.
    EXPECT_EQ(vip.RecNo(), 2);
}

} // namespace
