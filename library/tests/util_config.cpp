/*
 * Checks how TKyConfig carries typed values through text. A write turns its value into text and
 * hands it to OnWrite; a read hands its default to OnRead as text and converts the answer back.
 * The fixture joins both ends to a map, so a test can inspect what was written or plant text that
 * a typed read has to cope with. The separators in formatSettings() are shared by the whole
 * process, so tests that change them must put them back.
 */
#include "Formats.h"
#include "KyConfig.h"

#include <QMap>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A store of texts behind the two events, remembering the default text of the last read and
// the separators in force while the primitive ran.
class Config : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the store starts empty. The handlers
    // capture this, which is sound because cfg is a member of the same object and dies with it.
    void SetUp() override
    {
        cfg.OnRead = [this](TKyConfig*, const QString& ident, const QString& def, QString& value) {
            lastDefault = def;
            decimalDuringRead = formatSettings().decimalSeparator;
            // An absent name answers with the default text, so the typed read then converts its
            // own default back from text.
            value = store.value(ident, def);
        };
        cfg.OnWrite = [this](TKyConfig*, const QString& ident, const QString& value) {
            decimalDuringWrite = formatSettings().decimalSeparator;
            store[ident] = value;
        };
    }

    TKyConfig cfg;
    QMap<QString, QString> store;
    // Shows how a typed default was spelled on its way to the handler, which the returned value
    // alone cannot reveal.
    QString lastDefault;
    QChar decimalDuringRead, decimalDuringWrite;
};

TEST_F(Config, NumbersUseAPointWhateverTheProcessFormats)
{
    // The test proves something only if the process uses a comma beforehand, so it stops here
    // otherwise.
    ASSERT_EQ(formatSettings().decimalSeparator, QLatin1Char(','));
    cfg.WriteFloat(QStringLiteral("Valor"), 1234.5);
    EXPECT_EQ(store[QStringLiteral("Valor")], QStringLiteral("1234.5"));
    EXPECT_EQ(decimalDuringWrite, QLatin1Char('.'));
    EXPECT_EQ(formatSettings().decimalSeparator, QLatin1Char(','));
    EXPECT_DOUBLE_EQ(cfg.ReadFloat(QStringLiteral("Valor")), 1234.5);
    EXPECT_EQ(decimalDuringRead, QLatin1Char('.'));

    // With the point in force "1234,5" is not a number, so the read falls back to 7.25 instead of
    // returning 1234 or 12345.
    store[QStringLiteral("Virgula")] = QStringLiteral("1234,5");
    EXPECT_DOUBLE_EQ(cfg.ReadFloat(QStringLiteral("Virgula"), 7.25), 7.25);
    EXPECT_EQ(lastDefault, QStringLiteral("7.25"));

    cfg.WriteInteger(QStringLiteral("Porta"), -3307);
    EXPECT_EQ(store[QStringLiteral("Porta")], QStringLiteral("-3307"));
    EXPECT_EQ(cfg.ReadInteger(QStringLiteral("Porta")), -3307);
}

// Absent and unreadable texts both end in the default, but by different routes: the handler
// returns the default text for an absent name, while "abc" comes back as stored and fails to
// convert.
TEST_F(Config, DefaultsAndBadValues)
{
    EXPECT_EQ(cfg.ReadInteger(QStringLiteral("Falta"), 42), 42);
    EXPECT_EQ(lastDefault, QStringLiteral("42"));
    store[QStringLiteral("Texto")] = QStringLiteral("abc");
    EXPECT_EQ(cfg.ReadInteger(QStringLiteral("Texto"), 9), 9);
    EXPECT_DOUBLE_EQ(cfg.ReadFloat(QStringLiteral("Texto"), 1.5), 1.5);
    EXPECT_EQ(cfg.ReadDateTime(QStringLiteral("Texto"), TDateTime::fromDate(2024, 3, 5)),
              TDateTime::fromDate(2024, 3, 5));
    // A moment at midnight is written without its time part, hence no 00:00:00 here.
    EXPECT_EQ(lastDefault, QStringLiteral("05/03/2024"));
    EXPECT_TRUE(cfg.ReadBool(QStringLiteral("Texto"), true));
    EXPECT_EQ(cfg.ReadString(QStringLiteral("Texto")), QStringLiteral("abc"));
}

TEST_F(Config, RangesGiveTheDefaultWhenItLiesInsideElseTheMinimum)
{
    // 50 is outside 1 to 10. A default of 5 lies inside and is returned; a default of 20 does not,
    // so the minimum 1 is. The stored value is never clamped to the nearer bound.
    store[QStringLiteral("N")] = QStringLiteral("50");
    EXPECT_EQ(cfg.ReadInteger(QStringLiteral("N"), 5, 1, 10), 5);
    EXPECT_EQ(cfg.ReadInteger(QStringLiteral("N"), 20, 1, 10), 1);
    EXPECT_EQ(cfg.ReadInteger(QStringLiteral("N"), 5, 1, 100), 50);
    // A value below the minimum follows the same rule: -3 gives the default 5, not 1.
    store[QStringLiteral("N")] = QStringLiteral("-3");
    EXPECT_EQ(cfg.ReadInteger(QStringLiteral("N"), 5, 1, 10), 5);
    store[QStringLiteral("F")] = QStringLiteral("10.5");
    EXPECT_DOUBLE_EQ(cfg.ReadFloat(QStringLiteral("F"), 2.0, 0.0, 10.0), 2.0);
    EXPECT_DOUBLE_EQ(cfg.ReadFloat(QStringLiteral("F"), 20.0, 1.0, 10.0), 1.0);

    const TDateTime min = TDateTime::fromDate(2024, 1, 1), max = TDateTime::fromDate(2024, 12, 31);
    store[QStringLiteral("D")] = QStringLiteral("05/03/2025");
    EXPECT_EQ(cfg.ReadDate(QStringLiteral("D"), TDateTime::fromDate(2024, 6, 1), min, max),
              TDateTime::fromDate(2024, 6, 1));
    // The whole-day part counts: 31 December at noon lies within a range ending on that day.
    store[QStringLiteral("D")] = QStringLiteral("31/12/2024 12:00:00");
    // Noon makes the stored moment half a day greater than max, so comparing before dropping the
    // time would reject it and return 1 June.
    EXPECT_EQ(cfg.ReadDate(QStringLiteral("D"), TDateTime::fromDate(2024, 6, 1), min, max), max);
}

TEST_F(Config, DecimalsCutTowardsZero)
{
    EXPECT_DOUBLE_EQ(TKyConfig::TruncDecimals(2.789, 2), 2.78);
    EXPECT_DOUBLE_EQ(TKyConfig::TruncDecimals(-2.789, 2), -2.78);
    EXPECT_DOUBLE_EQ(TKyConfig::TruncDecimals(1.23, 2), 1.23);
    // In binary floating point 0.29 * 100 comes out just under 29, so a bare multiply and truncate
    // would give 0.28.
    EXPECT_DOUBLE_EQ(TKyConfig::TruncDecimals(0.29, 2), 0.29);
    EXPECT_DOUBLE_EQ(TKyConfig::TruncDecimals(1234.5678, 0), 1234.0);
    EXPECT_DOUBLE_EQ(TKyConfig::TruncDecimals(0.004, 2), 0.0);

    // The cut applies to the default, which reaches the handler as "1.23". A stored value is
    // returned with all its decimals, as 1.239 shows next.
    EXPECT_DOUBLE_EQ(cfg.ReadDec(QStringLiteral("Falta"), 1.239, 2), 1.23);
    EXPECT_EQ(lastDefault, QStringLiteral("1.23"));
    store[QStringLiteral("Lido")] = QStringLiteral("1.239");
    EXPECT_DOUBLE_EQ(cfg.ReadDec(QStringLiteral("Lido"), 0.0, 2), 1.239);
    store[QStringLiteral("Lido")] = QStringLiteral("9.999");
    // 9.999 exceeds the maximum 9.991 and the default 1.239 lies in range, so the result is the
    // default cut to 1.23.
    EXPECT_DOUBLE_EQ(cfg.ReadDec(QStringLiteral("Lido"), 1.239, 0.0, 9.991, 2), 1.23);
    cfg.WriteDec(QStringLiteral("Dec"), 2.789, 2);
    EXPECT_EQ(store[QStringLiteral("Dec")], QStringLiteral("2.78"));
}

TEST_F(Config, DatesAndTimesInTheStoredForm)
{
    const TDateTime moment = TDateTime::fromDateTime(2024, 3, 5, 15, 30);
    cfg.WriteDateTime(QStringLiteral("DT"), moment);
    EXPECT_EQ(store[QStringLiteral("DT")], QStringLiteral("05/03/2024 15:30:00"));
    cfg.WriteDate(QStringLiteral("D"), moment);
    EXPECT_EQ(store[QStringLiteral("D")], QStringLiteral("05/03/2024"));
    // A time alone is stored as a moment on day zero of TDateTime, 30/12/1899, so the same date
    // and time text serves for it.
    cfg.WriteTime(QStringLiteral("T"), moment);
    EXPECT_EQ(store[QStringLiteral("T")], QStringLiteral("30/12/1899 15:30:00"));

    EXPECT_EQ(cfg.ReadDateTime(QStringLiteral("DT")), moment);
    // One stored moment serves all three reads: ReadTime keeps the fraction of the day and
    // ReadDate the whole days.
    EXPECT_EQ(cfg.ReadTime(QStringLiteral("DT")), TDateTime::fromTime(15, 30));
    EXPECT_EQ(cfg.ReadDate(QStringLiteral("DT")), TDateTime::fromDate(2024, 3, 5));
    // The default loses its date too, before it is turned into text.
    EXPECT_EQ(cfg.ReadTime(QStringLiteral("Falta"), moment), TDateTime::fromTime(15, 30));
    EXPECT_EQ(lastDefault, QStringLiteral("30/12/1899 15:30:00"));

    // Separators of another workstation never reach the stored form.
    formatSettings().dateSeparator = QLatin1Char('-');
    formatSettings().timeSeparator = QLatin1Char('.');
    cfg.WriteDateTime(QStringLiteral("DT2"), moment);
    EXPECT_EQ(cfg.ReadDateTime(QStringLiteral("DT2")), moment);
    // The usual separators return before the last check, and a failed EXPECT does not leave the
    // test, so later tests find them in place.
    formatSettings().dateSeparator = QLatin1Char('/');
    formatSettings().timeSeparator = QLatin1Char(':');
    EXPECT_EQ(store[QStringLiteral("DT2")], QStringLiteral("05/03/2024 15:30:00"));
}

TEST_F(Config, FlagsAreOneAndZero)
{
    cfg.WriteBool(QStringLiteral("B"), true);
    EXPECT_EQ(store[QStringLiteral("B")], QStringLiteral("1"));
    EXPECT_TRUE(cfg.ReadBool(QStringLiteral("B")));
    store[QStringLiteral("B")] = QStringLiteral("0");
    // A stored "0" is a real answer and wins over a default of true; only absent or unreadable
    // text brings the default in.
    EXPECT_FALSE(cfg.ReadBool(QStringLiteral("B"), true));
    EXPECT_TRUE(cfg.ReadBool(QStringLiteral("Falta"), true));
    EXPECT_EQ(lastDefault, QStringLiteral("1"));
    EXPECT_FALSE(cfg.ReadBool(QStringLiteral("Falta")));
}

TEST_F(Config, SeparatorsComeBackWhenThePrimitiveFails)
{
    // The handler throws while the point is in force, so the comma must be restored during
    // unwinding as well as on a normal return. The exception itself still reaches the caller.
    cfg.OnWrite = [](TKyConfig*, const QString&, const QString&) { throw std::runtime_error("disk full"); };
    EXPECT_THROW(cfg.WriteFloat(QStringLiteral("X"), 1.5), std::runtime_error);
    EXPECT_EQ(formatSettings().decimalSeparator, QLatin1Char(','));
}

TEST(PlainConfig, WithoutEventsEveryReadGivesItsDefault)
{
    TKyConfig cfg;
    // Plain text has no conversion that could fail, so the empty answer is returned as it is and
    // "x" is not used. The typed reads below cannot convert it and give their defaults.
    EXPECT_EQ(cfg.ReadString(QStringLiteral("A"), QStringLiteral("x")), QString());
    EXPECT_EQ(cfg.ReadInteger(QStringLiteral("A"), 7), 7);
    EXPECT_DOUBLE_EQ(cfg.ReadFloat(QStringLiteral("A"), 2.5), 2.5);
    EXPECT_TRUE(cfg.ReadBool(QStringLiteral("A"), true));
    EXPECT_EQ(cfg.ReadDateTime(QStringLiteral("A"), TDateTime(45000.5)), TDateTime(45000.5));
    // There is nothing to compare: the write passes if it returns without a handler to call.
    cfg.WriteString(QStringLiteral("A"), QStringLiteral("ignored"));
}

} // namespace
