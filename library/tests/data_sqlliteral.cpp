// A value's literal on the private server: the text written for each type, and that the server
// reads it as the value its marker would carry (compared with <=>, so NULL too).

#include "KyQuery.h"
#include "KySqlLiteral.h"
#include "KyTestDb.h"

#include <gtest/gtest.h>

#include <limits>

namespace dataSqlliteral {

// The tests need no tables of their own: they build text or select bare values, so a connection on
// the server's mysql schema is enough.
class SqlLiteralTest : public ::testing::Test {
protected:
    void SetUp() override { conn = KyTestDb::instance().connect(QStringLiteral("mysql")); }
    std::unique_ptr<SqlConnection> conn;
};

TEST_F(SqlLiteralTest, EachTypeIsWrittenAsItsMarkerWouldStandFor)
{
    // Used under two types: as ftDate the time of day is dropped from the text, as ftDateTime it
    // is written in full.
    const TDateTime momento = TDateTime::fromDateTime(2030, 2, 28, 23, 59, 58);
    const TDateTime comMilesimos = TDateTime::fromDateTime(2030, 2, 28, 7, 5, 3, 250);
    // The type goes both to the literal and to the bound marker, so the two sides are compared
    // under one type. Some values sit where a loss would show: 9007199254740993 is 2^53 + 1, which
    // a double cannot hold, 0.1 needs 17 digits to read back the same, and 1.5 days as a time is
    // 36 hours, not 12:00 of the next day.
    const struct {
        const char* caso;
        Variant valor;
        TFieldType tipo;
        QString literal;
    } casos[] = {
        {"null", Variant::null(), ftUnknown, QStringLiteral("NULL")},
        {"typed null", Variant::null(), ftDate, QStringLiteral("NULL")},
        {"boolean", true, ftUnknown, QStringLiteral("1")},
        {"integer past 2^53", 9007199254740993LL, ftUnknown, QStringLiteral("9007199254740993")},
        {"negative integer", -42, ftUnknown, QStringLiteral("-42")},
        {"double in full", 0.1, ftUnknown, QStringLiteral("0.10000000000000001")},
        {"large double", -1e300, ftUnknown, QStringLiteral("-1.0000000000000001e+300")},
        {"money", *Currency::parse(std::string_view("-1234567890123.4567")), ftUnknown,
         QStringLiteral("-1234567890123.4567")},
        {"whole money", Currency(3), ftUnknown, QStringLiteral("3.0000")},
        {"date of a moment", momento, ftDate, QStringLiteral("'2030-02-28'")},
        {"time of day", TDateTime::fromTime(23, 59, 58), ftTime, QStringLiteral("'23:59:58'")},
        {"time with milliseconds", TDateTime::fromTime(7, 5, 3, 250), ftTime, QStringLiteral("'07:05:03.250'")},
        {"a time past a day", TDateTime(1.5), ftTime, QStringLiteral("'36:00:00'")},
        {"a negative time", TDateTime(-0.25), ftTime, QStringLiteral("'-06:00:00'")},
        {"date and time", momento, ftDateTime, QStringLiteral("'2030-02-28 23:59:58'")},
        {"date and time when the type says neither", comMilesimos, ftUnknown,
         QStringLiteral("'2030-02-28 07:05:03.250'")},
        {"text with a quote, a backslash and a colon", QStringLiteral("d'Ávila \\ :x 😀"), ftUnknown,
         QStringLiteral("'d\\'Ávila \\\\ :x 😀'")},
        {"empty text", QString(), ftUnknown, QStringLiteral("''")},
        {"bytes", QByteArray("\x00\xff'", 3), ftUnknown, QStringLiteral("X'00ff27'")},
        {"no bytes", QByteArray(), ftUnknown, QStringLiteral("''")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString literal = KySqlLiteral(*conn, c.valor, c.tipo);
        EXPECT_EQ(literal, c.literal);
        // With a plain = the two null cases would give NULL instead of 1. The parentheses keep the
        // literal one operand, sign included.
        EXPECT_EQ(
            KyScalar(*conn, QStringLiteral("SELECT (") + literal + QStringLiteral(") <=> :v"), {{"v", c.valor, c.tipo}})
                .toInt(),
            1);
    }
}

TEST_F(SqlLiteralTest, ANonFiniteDoubleIsRefused)
{
    // SQL has no numeric literal for these three, so writing them has to end in an error and not
    // in a word the server would take for a column name.
    for (double d : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()}) {
        try {
            KySqlLiteral(*conn, d);
            // FAIL returns from the test, so the first value written ends the loop.
            FAIL() << d << " was written";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Valor numérico inválido"));
        }
    }
}

// Only the markers: a ":name" inside a quoted text, a quoted name or a comment stays as it is, and a
// value's own colon is never read again as a marker.
TEST_F(SqlLiteralTest, AStatementHasItsMarkersWrittenAsLiterals)
{
    // The name's value holds a quote and then the text of the other marker. Replacing one marker
    // at a time over the whole statement would put the date inside it.
    const SqlBinds binds{{"Nome", QStringLiteral("a':Dia")}, {"Dia", TDateTime::fromDate(2030, 1, 31), ftDate}};
    // Markers match their bind whatever the case, as :nome takes the value of Nome. In 'x\':Dia'
    // the escaped quote does not end the text, and the line break ends the -- comment, so the last
    // :Nome is a marker again.
    const QString sql = QStringLiteral("SELECT CONCAT(':Nome', :nome, `:Dia`, \":Dia\", 'x\\':Dia', :Dia) /* :Nome */"
                                       " -- :Dia\n FROM t WHERE a = :Nome");
    EXPECT_EQ(
        KySqlWithLiterals(*conn, sql, binds),
        QStringLiteral("SELECT CONCAT(':Nome', 'a\\':Dia', `:Dia`, \":Dia\", 'x\\':Dia', '2030-01-31') /* :Nome */"
                       " -- :Dia\n FROM t WHERE a = 'a\\':Dia'"));
    // With no binds, a quoted :x asks for no value and a ? passes through untouched.
    EXPECT_EQ(KySqlWithLiterals(*conn, QStringLiteral("SELECT ':x', ?"), {}), QStringLiteral("SELECT ':x', ?"));
    try {
        // Nome has a value and Outro has none: the error names the missing one, without its colon.
        KySqlWithLiterals(*conn, QStringLiteral("SELECT :Nome, :Outro"), binds);
        FAIL() << "a marker with no value was written";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Parâmetro 'Outro' não encontrado"));
    }
}

} // namespace dataSqlliteral
