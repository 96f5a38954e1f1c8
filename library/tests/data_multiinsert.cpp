// The multi-row insert on the private server: where a batch splits into statements, and that every
// value lands exactly as bound (NULL, money, dates, texts) in the order of the rows.

#include "KyMultiInsert.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "SqlTransaction.h"

#include <gtest/gtest.h>

namespace dataMultiinsert {

class MultiInsertTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KyTestDb::instance().exec({
            QStringLiteral("CREATE DATABASE IF NOT EXISTS kytest_mi"),
            QStringLiteral("DROP TABLE IF EXISTS kytest_mi.Linha"),
            QStringLiteral("CREATE TABLE kytest_mi.Linha (Id INT AUTO_INCREMENT PRIMARY KEY, Chave INT NULL UNIQUE,"
                           " Texto VARCHAR(40) NULL, Valor DECIMAL(17,4) NULL, Dia DATE NULL, Momento DATETIME NULL,"
                           " Marca VARCHAR(10) NULL)"),
        });
        conn = KyTestDb::instance().connect(QStringLiteral("kytest_mi"));
    }

    QString linhas() const
    {
        return KyScalar(*conn, QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('/', IFNULL(Chave, 'null'), IFNULL(Texto,"
                                              " 'null'), IFNULL(Valor, 'null'), IFNULL(Dia, 'null'),"
                                              " IFNULL(Momento, 'null'), IFNULL(Marca, 'null')) ORDER BY Id"
                                              " SEPARATOR '|') FROM Linha"))
            .toString();
    }

    std::unique_ptr<SqlConnection> conn;
};

const char* const Insert = "INSERT INTO Linha (Chave, Texto)";

TEST_F(MultiInsertTest, ABatchSplitsWhereTheNextRowWouldPassALimit)
{
    const QString longo(30, QLatin1Char('x'));
    const struct {
        const char* caso;
        KyMultiInsertLimits limites;
        int linhas;
        QString texto;
        int comandos;
    } casos[] = {
        {"two values a row, six a statement", {.values = 6, .bytes = 1 << 20}, 7, QStringLiteral("a"), 3},
        {"exactly full statements", {.values = 6, .bytes = 1 << 20}, 6, QStringLiteral("a"), 2},
        {"the byte limit before the value limit", {.values = 1000, .bytes = 400}, 6, longo, 3},
        {"a row past the byte limit goes alone", {.values = 1000, .bytes = 10}, 3, QStringLiteral("a"), 3},
        {"a row past the value limit goes alone", {.values = 1, .bytes = 1 << 20}, 2, QStringLiteral("a"), 2},
        {"nothing added sends nothing", {}, 0, QStringLiteral("a"), 0},
        {"one statement under the defaults", {}, 2000, QStringLiteral("a"), 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        KyExecSQL(*conn, QStringLiteral("DELETE FROM Linha"));
        KyMultiInsert ins(*conn, QString::fromLatin1(Insert), {}, c.limites);
        for (int i = 0; i < c.linhas; ++i)
            ins.Add({i, c.texto});
        ins.Send();
        ins.Send(); // nothing left: no statement
        EXPECT_EQ(ins.Statements(), c.comandos);
        EXPECT_EQ(ins.RowsAffected(), c.linhas);
        EXPECT_EQ(KyScalar(*conn, QStringLiteral("SELECT COUNT(*) FROM Linha")).toInt(), c.linhas);
        EXPECT_EQ(KyScalar(*conn, QStringLiteral("SELECT COUNT(*) FROM Linha AS A JOIN Linha AS B ON B.Id > A.Id"
                                                 " AND B.Chave < A.Chave"))
                      .toInt(),
                  0)
            << "rows in the order added";
    }
}

// Bound, or written as the connection's literals: the same rows either way, a text with quotes,
// a backslash, a colon and a character beyond the basic plane landing as it was.
TEST_F(MultiInsertTest, EveryValueLandsAsBound)
{
    for (bool literais : {false, true}) {
        SCOPED_TRACE(literais ? "literals" : "bound");
        KyExecSQL(*conn, QStringLiteral("DELETE FROM Linha"));
        KyMultiInsert ins(*conn, QStringLiteral("INSERT INTO Linha (Chave, Texto, Valor, Dia, Momento, Marca)"),
                          QStringLiteral("ON DUPLICATE KEY UPDATE Marca = VALUES(Marca)"),
                          {.values = 12, .bytes = 1 << 20, .literals = literais});
        const TDateTime momento = TDateTime::fromDateTime(2030, 2, 28, 23, 59, 58);
        ins.Add({1,
                 QStringLiteral("d'Ávila \\ :x 😀"),
                 *Currency::parse(std::string_view("1234567890123.4567")),
                 {momento, ftDate},
                 momento,
                 QStringLiteral("a")});
        // NULL of every kind, a typed NULL where the value cannot say its type.
        ins.Add({{Variant::null(), ftInteger},
                 Variant::null(),
                 {Variant::null(), ftCurrency},
                 {Variant::null(), ftDate},
                 {Variant::null(), ftDateTime},
                 QString()});
        // Constants among the values, a text holding a place's mark of its own; the third row
        // starts the second statement.
        ins.Add({2, QStringLiteral("10%2 %1"), Currency(-3)},
                QStringLiteral("(%1, %2, %3, '2030-01-01', NULL, UPPER('b'))"));
        // The same key again: the suffix closes that statement too.
        ins.Add({1,
                 QStringLiteral("outra"),
                 {Variant::null(), ftCurrency},
                 {Variant::null(), ftDate},
                 {Variant::null(), ftDateTime},
                 QStringLiteral("dup")});
        ins.Send();
        EXPECT_EQ(ins.Statements(), 2);
        EXPECT_EQ(linhas(), QStringLiteral("1/d'Ávila \\ :x 😀/1234567890123.4567/2030-02-28/2030-02-28 23:59:58/dup"
                                           "|null/null/null/null/null/"
                                           "|2/10%2 %1/-3.0000/2030-01-01/null/B"));
    }
}

// Rows of constants only: each "(n, 'a')" is 8 characters, so three rows and their separators make
// 28 and the third closes its statement.
TEST_F(MultiInsertTest, AStatementGoesWithTheRowThatFillsItsRowsText)
{
    KyMultiInsert ins(*conn, QString::fromLatin1(Insert), {}, {.rowsText = 20});
    for (int i = 1; i <= 7; ++i) {
        ins.Add({}, QStringLiteral("(%1, 'a')").arg(i));
        EXPECT_EQ(ins.Statements(), i / 3) << "after row " << i;
    }
    ins.Send();
    EXPECT_EQ(ins.Statements(), 3);
    EXPECT_EQ(KyScalar(*conn, QStringLiteral("SELECT GROUP_CONCAT(Chave ORDER BY Id) FROM Linha")).toString(),
              QStringLiteral("1,2,3,4,5,6,7"));
}

TEST_F(MultiInsertTest, TheRowsGoInTheCallersTransaction)
{
    {
        SqlTransaction tx(*conn);
        KyMultiInsert ins(*conn, QString::fromLatin1(Insert), {}, {.values = 2, .bytes = 1 << 20});
        for (int i = 0; i < 5; ++i)
            ins.Add({i, QStringLiteral("a")});
        ins.Send();
        EXPECT_EQ(ins.Statements(), 5);
    }
    EXPECT_EQ(KyScalar(*conn, QStringLiteral("SELECT COUNT(*) FROM Linha")).toInt(), 0);
}

} // namespace dataMultiinsert
