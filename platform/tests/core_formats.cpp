/*
 * Checks the text formatting and parsing functions for numbers, money, dates and times against
 * tables of inputs and exact expected texts. The fixture puts the process-wide settings back
 * around each test, so a table can rely on the defaults: comma for decimals, dot for thousands,
 * day before month, Portuguese names. Formatting is tested first, then parsing, which in places
 * reads back what the formatters wrote. The faster paths for currency pictures and plain date
 * masks are compared with the general functions instead of fixed texts. Parse failures are tested
 * twice, through the Try functions and through the message of the raised error.
 */
#include "Exception.h"
#include "Formats.h"
#include "FormatsPadded.h"
#include "QtPrinters.h"
#include "Variant.h"

#include <gtest/gtest.h>

#include <QDate>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <vector>

// GoogleTest calls this to show a value in a failed comparison. It prints the underlying day
// number, so the report does not depend on the date formatting under test.
static void PrintTo(const TDateTime& dt, std::ostream* os)
{
    *os << "TDateTime(" << dt.value() << ')';
}

// Standard streams have no output operator for QString, hence the step through std::string.
static void PrintTo(const Currency& c, std::ostream* os)
{
    *os << "Currency(" << c.toString().toStdString() << ')';
}

namespace {

// Every test may change the process formats; each one starts from the defaults and leaves them so.
class FormatsTest : public ::testing::Test {
protected:
    // Assigning a whole new FormatSettings resets every field at once, so a test may change a
    // field without restoring it. TearDown runs even after a failed ASSERT has left the test body
    // early.
    void SetUp() override { formatSettings() = FormatSettings(); }
    void TearDown() override { formatSettings() = FormatSettings(); }
};

// The message of the EConvertError `fn` raises, or a marker when it raises none.
QString convertError(const std::function<void()>& fn)
{
    // Only EConvertError is turned into text. Another exception type passes through and fails the
    // test under its own name.
    try {
        fn();
    } catch (const EConvertError& e) {
        return e.message();
    }
    // The marker matches no expected message, so a call that wrongly succeeds shows up as a text
    // mismatch.
    return QStringLiteral("<no EConvertError>");
}

// Spreads a vector whose size is known only at run time over calls with braced lists, whose length
// is fixed when compiling. Three arguments is the limit: the default branch reads a[0] to a[2], so
// a fourth would be dropped without notice.
QString formatArgs(const QString& format, const std::vector<Variant>& a)
{
    switch (a.size()) {
    case 0: return Format(format, {});
    case 1: return Format(format, {a[0]});
    case 2: return Format(format, {a[0], a[1]});
    default: return Format(format, {a[0], a[1], a[2]});
    }
}

// The parts are chosen to tell the tokens apart. Day, month and second have one digit, so zero
// padding shows; 17 is past noon, so 12-hour and 24-hour output differ; no two parts share a
// value.
const TDateTime Sample = TDateTime::fromDateTime(2024, 3, 5, 17, 45, 9, 123); // a Tuesday

// -------------------------------------------------------------------------------------------------

TEST_F(FormatsTest, FloatToStrShowsUpTo15SignificantDigits)
{
    // The edges are where 15 digits run out. 0.1 + 0.2 is stored as 0.30000000000000004 and
    // shortens to 0,3. 999999999999999.9 rounds up to a 16-digit whole number and so moves to
    // exponent form, while 123456789012345 still fits. On the small side 0.0001 stays plain and
    // 0.00001 becomes 1E-5. Negative zero loses its sign.
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.5, "1,5"},
        {-2.25, "-2,25"},
        {0.1 + 0.2, "0,3"},
        {1.0 / 3.0, "0,333333333333333"},
        {1234567.891, "1234567,891"},
        {123456789012345.0, "123456789012345"},
        {9.999999999999999, "10"},
        {999999999999999.9, "1E15"},
        {1e15, "1E15"},
        {1.5e20, "1,5E20"},
        {0.0001, "0,0001"},
        {0.00001, "1E-5"},
        {-1.25e-7, "-1,25E-7"},
        {1e100, "1E100"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const auto& c : cases) {
        // The trace names the row in a failure message, and EXPECT lets the remaining rows run
        // after one fails.
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FloatToStr(c.value), QString::fromUtf8(c.expected));
    }
}

TEST_F(FormatsTest, CurrToStrTrimsZeroDecimals)
{
    // fromRaw takes ten-thousandths, so 12345000 is 1234,5. The last two rows are the ends of the
    // 64-bit range; the minimum has no positive counterpart, so code that writes the sign and then
    // negates the number would break on it.
    const struct {
        Currency value;
        const char* expected;
    } cases[] = {
        {Currency::fromRaw(12345000), "1234,5"},
        {Currency(12), "12"},
        {Currency::fromRaw(-1), "-0,0001"},
        {Currency(), "0"},
        {Currency::fromRaw(std::numeric_limits<std::int64_t>::max()), "922337203685477,5807"},
        {Currency::fromRaw(std::numeric_limits<std::int64_t>::min()), "-922337203685477,5808"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(CurrToStr(c.value), QString::fromUtf8(c.expected));
    }
}

TEST_F(FormatsTest, FormatFloatPictures)
{
    // Rounding works on the decimal digits: 1.005 is stored slightly below that number but still
    // gives 1,01. Digits fill the positions from the right and any excess goes in at the first
    // position, so 12345678 in 000-0000 becomes 1234-5678. With a single section the minus goes
    // before the literals, as in -R$ 5,00. In scientific pictures a carry raises the exponent:
    // 9.999 becomes 1,00E+01, and two integer positions turn 1234.5 into 12,3e+2.
    const struct {
        const char* format;
        double value;
        const char* expected;
    } cases[] = {
        {"#,##0.00", 1234.5, "1.234,50"},
        {"0.000", 0.5, "0,500"},
        {"00000", 42, "00042"},
        {"#,##0.00", -1234567.891, "-1.234.567,89"},
        {"#,##0", 999999.5, "1.000.000"},
        {"#,##0.00", 0.995, "1,00"},
        // optional digits
        {"#.##", 0, ""},
        {"#", 0, ""},
        {"0", 0, "0"},
        {"#.##", 0.5, ",5"},
        {"0.##", 1, "1"},
        {"0.##", 1.5, "1,5"},
        {"0.0#", 1.256, "1,26"},
        {".00", 12.5, "12,50"},
        // half away from zero on the digits the value shows
        {"0", 0.5, "1"},
        {"0", 2.5, "3"},
        {"0", -0.5, "-1"},
        {"0.00", 1.005, "1,01"},
        {"0.00", -1.005, "-1,01"},
        {"0.00", 2.675, "2,68"},
        {"0.00", 123456789012.345, "123456789012,35"},
        // sections
        {"#,##0.00;(#,##0.00)", -5, "(5,00)"},
        {"#,##0.00;(#,##0.00)", 5, "5,00"},
        {"0.00;;'zero'", -3, "-3,00"},
        {"0.00;-0.00;zero", 0, "zero"},
        {"0.00;-0.00;'zero'", 0.001, "zero"},
        {"0.00", -0.001, "0,00"},
        {"0.00;(0.00)", -0.001, "0,00"},
        // literals and digits beyond the digit positions
        {"000-0000", 1234567, "123-4567"},
        {"000-0000", 12345678, "1234-5678"},
        {"R$ #,##0.00", -5, "-R$ 5,00"},
        {"#,##0.00 'kg'", 12.3, "12,30 kg"},
        {"\"#;0\"0", 5, "#;05"},
        // scientific
        {"0.00E+00", 1234.5, "1,23E+03"},
        {"0.00E+00", 0.000123, "1,23E-04"},
        {"0.00E-00", 1234.5, "1,23E03"},
        {"0.00E+00", 9.999, "1,00E+01"},
        {"0.00E+00", 0, "0,00E+00"},
        {"00.0e+0", -1234.5, "-12,3e+2"},
        {"0.##E+00", 1500, "1,5E+03"},
        // fall back to the general format
        {"", 1.5, "1,5"},
        {"#,##0", 1e20, "1E20"},
        {"0.00", std::numeric_limits<double>::quiet_NaN(), "NAN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        // The formats hold non-ASCII-safe literals as UTF-8 source text, so both sides are decoded
        // the same way before they are compared.
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.expected));
    }
}

TEST_F(FormatsTest, FormatCurrRoundsTheExactValue)
{
    // The raw column counts ten-thousandths, so a tie is exact: 1250 is 0,125 and gives 0,13. The
    // row 12345678901234565 has 17 digits, and its last digit decides the rounding of ,4565 to
    // ,457, so a detour through double could lose it. -4999 under 0;(0) rounds to zero and
    // therefore leaves the negative section unused.
    const struct {
        const char* format;
        std::int64_t raw;
        const char* expected;
    } cases[] = {
        {"#,##0.00", 12345000, "1.234,50"},
        {"0.00", 1250, "0,13"},
        {"0.00", -1250, "-0,13"},
        {"0.000", 12345678901234565, "1234567890123,457"}, // beyond a double's 15 digits
        {"#,##0.0000", std::numeric_limits<std::int64_t>::max(), "922.337.203.685.477,5807"},
        {"#,##0.00", std::numeric_limits<std::int64_t>::min(), "-922.337.203.685.477,58"},
        {"0.00;(0.00);'-'", 0, "-"},
        {"0;(0)", -4999, "0"},
        {"", 15000, "1,5"},
        // half away from zero on the first decimal not shown
        {"0", 5000, "1"},
        {"0", -5000, "-1"},
        {"0", 4999, "0"},
        {"0.000", 5, "0,001"},
        {"0.00;-0.00;zero", -49, "zero"},
        {"#.##", 0, ""},
        {"0.##", 15000, "1,5"},
        {"000-0000", 12345670000, "123-4567"},
        // an exponent or more than four decimals
        {"0.00E+00", 12345000, "1,23E+03"},
        {"0.000000", 12345, "1,234500"},
        {"0.00E+00;;0", 0, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(FormatCurr(QString::fromUtf8(c.format), Currency::fromRaw(c.raw)), QString::fromUtf8(c.expected));
    }
}

TEST_F(FormatsTest, FormatCurrAgreesWithTheDecimalRounding)
{
    // Amounts of at most four decimals and fifteen digits print alike from a double.
    const char* formats[] = {
        "#,##0.00",        "0.000",    "00000",       "#,##0",  "#.##",    "0.0#", ".00", "0", "#,##0.00;(#,##0.00)",
        "0.00;-0.00;zero", "000-0000", "R$ #,##0.00", "0.0000", "0.00E+00"};
    // Several amounts sit on either side of a tie: 49 and 50 around half a cent, 4999 and 5000
    // around half a unit. 99995 is 9,9995, whose rounding carries through every digit to 10,00.
    const std::int64_t raws[] = {0,     1,     -1,     49,       50,        -50,        4999,          5000,
                                 12345, 99995, -99995, 12345000, 123456789, -987654321, 99999999999999};
    // With the settings' separators either way round, and padded.
    for (const char* separadores : {",.", ".,"}) {
        // The first character of the pair is the decimal separator, the second the thousand
        // separator. Both must be set before the calls below, since the reference text and the
        // tested text have to be written under the same settings.
        formatSettings().decimalSeparator = QLatin1Char(separadores[0]);
        formatSettings().thousandSeparator = QLatin1Char(separadores[1]);
        for (const char* f : formats)
            for (std::int64_t raw : raws) {
                SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                                 .arg(QString::fromUtf8(f))
                                 .arg(raw)
                                 .arg(QLatin1String(separadores))
                                 .toStdString());
                // FormatFloat serves as the reference here. Dividing by 10000 turns the raw count
                // back into the amount, and the largest one has 14 digits, within what a double
                // holds exactly enough for this comparison.
                const QString esperado = FormatFloat(QString::fromUtf8(f), double(raw) / 10000);
                EXPECT_EQ(FormatCurr(QString::fromUtf8(f), Currency::fromRaw(raw)), esperado);
                EXPECT_EQ(FormatCurrPadded(QString::fromUtf8(f), Currency::fromRaw(raw), 16),
                          esperado.rightJustified(16, QLatin1Char(' ')));
            }
    }
}

TEST_F(FormatsTest, FormatCurrPaddedFillsInFront)
{
    // The text 1.234,50 has 8 characters, so a width of 10 puts two spaces in front.
    EXPECT_EQ(FormatCurrPadded(QStringLiteral("#,##0.00"), Currency::fromRaw(12345000), 10),
              QStringLiteral("  1.234,50"));
    // The width is a minimum: with 4 the 8 characters come out whole.
    EXPECT_EQ(FormatCurrPadded(QStringLiteral("#,##0.00"), Currency::fromRaw(12345000), 4), QStringLiteral("1.234,50"));
    EXPECT_EQ(FormatCurrPadded(QStringLiteral("0.00E+00"), Currency::fromRaw(12345000), 10),
              QStringLiteral("  1,23E+03"));
    // An empty picture means the general format, and its result is padded as well.
    EXPECT_EQ(FormatCurrPadded(QString(), Currency::fromRaw(15000), 4), QStringLiteral(" 1,5"));
}

TEST_F(FormatsTest, ANumberPictureReadOnceWritesWhatTheFormatWrites)
{
    // Kept for a report's column after the thread's recent pictures have moved on.
    const char* pictures[] = {"###,##0.00", "##0", "0.00E+00", "#,##0.00;(#,##0.00);zero", "0.000000", "\"R$\" #0.0"};
    // These must be built before the loop of other pictures below, because the point is that an
    // object read earlier still writes correctly afterwards. Each QString passed in is a temporary
    // that ends with its statement, so the picture has to keep what it needs by itself.
    std::vector<CurrPicture> lidas;
    for (const char* f : pictures)
        lidas.emplace_back(QString::fromUtf8(f));
    // Produces 20 different pictures, with 1 to 20 decimals, and goes through them twice. The
    // results are discarded; only the effect of using that many pictures matters.
    for (int i = 0; i < 40; ++i)
        (void)FormatCurr(QStringLiteral("#0.%1").arg(QString(i % 20 + 1, QLatin1Char('0'))), Currency(1));
    for (std::size_t k = 0; k < std::size(pictures); ++k)
        for (std::int64_t raw : {std::int64_t(0), std::int64_t(12345000), std::int64_t(-9999), std::int64_t(4),
                                 std::int64_t(-123456789012)}) {
            // Both texts start with x, so a difference in how the two functions treat text already
            // present, by replacing it or counting it towards the width, shows in the comparison.
            QString esperado = QStringLiteral("x");
            AppendCurrPadded(esperado, QString::fromUtf8(pictures[k]), Currency::fromRaw(raw), 14);
            QString lido = QStringLiteral("x");
            lidas[k].append(lido, Currency::fromRaw(raw), 14);
            EXPECT_EQ(lido, esperado) << pictures[k] << " " << raw;
        }
}

TEST_F(FormatsTest, APlainDateMaskWritesWhatTheDateFormatWrites)
{
    // Read once for a report's column, it writes what AppendDateTime writes for the same mask,
    // with the separators of the moment it was read; other masks are none.
    formatSettings().dateSeparator = QLatin1Char('-');
    // Neither separator is the character written in the masks, so copying / or : straight from the
    // mask would give a wrong text. They have to be set before PlainDateMask::of is called.
    formatSettings().timeSeparator = QLatin1Char('.');
    // One-digit parts show the padding, the second moment has two digits in each part, and the
    // year 5 shows how yy and yyyy fill up a short year.
    const TDateTime momentos[] = {TDateTime::fromDateTime(2026, 3, 7, 9, 5, 4, 0),
                                  TDateTime::fromDateTime(1999, 12, 31, 23, 59, 58, 0),
                                  TDateTime::fromDate(2024, 2, 29), TDateTime::fromDate(5, 1, 2)};
    // The masks mix upper and lower case, and use mm both as month and, after hours, as minutes.
    // The last one has both meanings in one mask.
    for (const char* m : {"dd/mm/yyyy", "d/m/yy", "DD.MM.YYYY", "yyyymmdd", "dd/mm/yyyy hh:mm:ss", "h:m:s", "hh:nn",
                          "mm/yyyy", "yy", "dd - mm", "dd/mm hh mm"}) {
        const QString mascara = QString::fromUtf8(m);
        const auto simples = PlainDateMask::of(mascara);
        // ASSERT rather than EXPECT, because simples is dereferenced below and an empty optional
        // must end the test first.
        ASSERT_TRUE(simples.has_value()) << m;
        for (const TDateTime& t : momentos) {
            QString geral = QStringLiteral("x");
            AppendDateTime(geral, mascara, t);
            QString plano = QStringLiteral("x");
            // append takes the decoded parts instead of the TDateTime, so a caller with several
            // masks for one moment can decode it once.
            simples->append(plano, t.decode());
            EXPECT_EQ(plano, geral) << m;
        }
    }
    // The refused masks need more than numbers and separators: day or month names, milliseconds, a
    // 12-hour marker, quoted text, loose letters, or codes such as c, t and ddddd that stand for
    // another format. An empty mask is refused too, though FormatDateTime accepts it.
    for (const char* m : {"", "c", "ddd dd/mm", "mmm/yyyy", "dd/mm/yyyy hh:nn:ss.zzz", "hh:nn am/pm", "'dia' dd",
                          "dd/mm/yyyy t", "ddddd", "dd de mm", "dd \"de\" mm", "dd/mm/yyyy às hh"})
        EXPECT_FALSE(PlainDateMask::of(QString::fromUtf8(m)).has_value()) << m;
}

TEST_F(FormatsTest, FormatFloatUsesTheSettingsSeparators)
{
    formatSettings().decimalSeparator = QLatin1Char('.');
    formatSettings().thousandSeparator = QLatin1Char(',');
    EXPECT_EQ(FormatFloat(QStringLiteral("#,##0.00"), 1234567.5), QStringLiteral("1,234,567.50"));
    EXPECT_EQ(FloatToStr(1.5), QStringLiteral("1.5"));
    EXPECT_EQ(StrToFloat(QStringLiteral("1.5")), 1.5);
    // The comma is now the thousand separator, and parsing does not accept grouping, so this text
    // is refused instead of being read as 15.
    EXPECT_FALSE(TryStrToFloat(QStringLiteral("1,5")));
}

// -------------------------------------------------------------------------------------------------

TEST_F(FormatsTest, FormatDateTimeTokens)
{
    // Codes that stand for a whole format, such as c, t and ddddd, expand through the settings. A
    // 12-hour marker also changes an hour written before it: h:nn am/pm gives 5:45 pm. Written as
    // am/pm the marker follows the mask's own case, while ampm takes its text from the settings.
    // Words like de must be quoted, since their d would otherwise be read as the day. An unknown
    // letter such as x is copied.
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {"yyyy-mm-dd", "2024-03-05"},
        {"dd/mm/yyyy hh:nn:ss", "05/03/2024 17:45:09"},
        {"d/m/yy", "5/3/24"},
        {"YYYY/MM/DD HH:NN", "2024/03/05 17:45"},
        {"dddd, d' de 'mmmm' de 'yyyy", "terça-feira, 5 de março de 2024"},
        {"ddd mmm", "ter mar"},
        {"hh:mm", "17:45"},
        {"h:m:s", "17:45:9"},
        {"hh:mm:ss.zzz z", "17:45:09.123 123"},
        {"mm/dd hh 'h' mm", "03/05 17 h 45"}, // literals between h and m keep m as minutes
        {"hh:nn mm", "17:45 03"},             // only right after h
        {"hh mmm", "17 mar"},
        {"h:nn am/pm", "5:45 pm"},
        {"h:nn AM/PM", "5:45 PM"},
        {"hh:nn a/p", "05:45 p"},
        {"hh:nn ampm", "05:45 PM"},
        {"ddddd", "05/03/2024"},
        {"dddddd", "terça-feira, 5 de março de 2024"},
        {"t", "17:45"},
        {"tt", "17:45:09"},
        {"c", "05/03/2024 17:45:09"},
        {"", "05/03/2024 17:45:09"},
        {"'yyyy' yyyy \"mm\" x", "yyyy 2024 mm x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.format), Sample), QString::fromUtf8(c.expected));
    }
}

TEST_F(FormatsTest, FormatDateTimeTwelveHourClock)
{
    // The hours are the edges of the 12-hour clock: 0 and 12 both show as 12 and differ only in
    // the marker, while 23 becomes 11 PM.
    const struct {
        int hour;
        const char* expected;
    } cases[] = {{0, "12:05 AM"}, {11, "11:05 AM"}, {12, "12:05 PM"}, {23, "11:05 PM"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hour);
        EXPECT_EQ(FormatDateTime(QStringLiteral("hh:nn ampm"), TDateTime::fromDateTime(2024, 3, 5, c.hour, 5)),
                  QString::fromUtf8(c.expected));
    }
}

TEST_F(FormatsTest, FormatDateTimeUsesTheSettingsSeparatorsAndNames)
{
    formatSettings().dateSeparator = QLatin1Char('-');
    formatSettings().timeSeparator = QLatin1Char('.');
    // The default marker is PM, so the trailing dot proves that ampm reads the setting.
    formatSettings().timePMString = QStringLiteral("pm.");
    EXPECT_EQ(FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), Sample), QStringLiteral("05-03-2024 17.45"));
    EXPECT_EQ(FormatDateTime(QStringLiteral("h ampm"), Sample), QStringLiteral("5 pm."));
    EXPECT_EQ(DateToStr(Sample), QStringLiteral("05-03-2024"));
}

TEST_F(FormatsTest, FormatsThatNameThemselvesStop)
{
    // ddddd expands to the short date format, which here contains ddddd again and also c, which
    // leads back to it. tt refers to the long time format in the same way. Without a limit on
    // nesting the call below would never return.
    formatSettings().shortDateFormat = QStringLiteral("ddddd|c");
    formatSettings().longTimeFormat = QStringLiteral("tt");
    // Only a bounded expansion; what matters is that it ends.
    EXPECT_FALSE(FormatDateTime(QStringLiteral("c"), Sample).isEmpty());
}

TEST_F(FormatsTest, DateAndTimeToStr)
{
    // DateTimeToStr leaves the time out at exactly midnight, while TimeToStr still writes
    // 00:00:00. A default TDateTime is the zero day, 30/12/1899.
    const TDateTime midnight = TDateTime::fromDate(2024, 3, 5);
    EXPECT_EQ(DateToStr(Sample), QStringLiteral("05/03/2024"));
    EXPECT_EQ(TimeToStr(Sample), QStringLiteral("17:45:09"));
    EXPECT_EQ(DateTimeToStr(Sample), QStringLiteral("05/03/2024 17:45:09"));
    EXPECT_EQ(DateTimeToStr(midnight), QStringLiteral("05/03/2024"));
    EXPECT_EQ(DateTimeToStr(TDateTime()), QStringLiteral("30/12/1899"));
    EXPECT_EQ(TimeToStr(midnight), QStringLiteral("00:00:00"));
    // Before the zero day the fraction is still the time of day.
    EXPECT_EQ(DateTimeToStr(TDateTime::fromDateTime(1899, 12, 29, 6, 0)), QStringLiteral("29/12/1899 06:00:00"));
}

// -------------------------------------------------------------------------------------------------

TEST_F(FormatsTest, StrToIntReadsDecimalAndHex)
{
    // Spaces around the number are ignored, and a sign may precede a hexadecimal prefix.
    // Hexadecimal may fill all 32 bits, so $FFFFFFFF is -1, whereas decimal text must fit the
    // signed range.
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"42", 42},
        {" -17 ", -17},
        {"+5", 5},
        {"007", 7},
        {"$1F", 31},
        {"0x1F", 31},
        {"0X1f", 31},
        {"-$10", -16},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"$FFFFFFFF", -1}, // a bit pattern
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToInt(QString::fromUtf8(c.text)), c.expected);
    }
    // The same limits at 64 bits. The last row is 2 to the power of 32, which a 32-bit step on the
    // way would turn into 0.
    EXPECT_EQ(StrToInt64(QStringLiteral("9223372036854775807")), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(StrToInt64(QStringLiteral("-9223372036854775808")), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(StrToInt64(QStringLiteral("$FFFFFFFFFFFFFFFF")), -1);
    EXPECT_EQ(StrToInt64(QStringLiteral("4294967296")), 4294967296LL);
}

TEST_F(FormatsTest, StrToIntRejectsOtherText)
{
    // 2147483648 is one past the maximum, and $100000000 needs a 33rd bit. The last text holds
    // Arabic-Indic digits, which Unicode counts as digits but the parser must not.
    for (const char* text : {"", " ", "12a", "1 2", "1,5", "1e3", "--1", "+", "$", "0x", "x1F", "$1G", "2147483648",
                             "-2147483649", "$100000000", "١٢"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(TryStrToInt(QString::fromUtf8(text)));
    }
    EXPECT_FALSE(TryStrToInt64(QStringLiteral("9223372036854775808")));
    EXPECT_FALSE(TryStrToInt64(QStringLiteral("$10000000000000000")));
    // The message quotes the text as it was given, with its leading space, not the trimmed form.
    EXPECT_EQ(convertError([] { StrToInt(QStringLiteral(" abc")); }),
              QStringLiteral("' abc' não é um valor inteiro válido"));
    EXPECT_EQ(convertError([] { StrToInt64(QStringLiteral("1.5")); }),
              QStringLiteral("'1.5' não é um valor inteiro válido"));
}

TEST_F(FormatsTest, StrToFloat)
{
    // Digits may be missing on one side of the comma but not on both. An exponent too small for a
    // double gives 0, while one too large, 1e400, is refused further down.
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"1,5", 1.5},
        {"-2,25E3", -2250},
        {"1E-5", 1e-5},
        {"1e+5", 1e5},
        {",5", 0.5},
        {"5,", 5},
        {"+0,1", 0.1},
        {" 3 ", 3},
        {"0", 0},
        {"1e-400", 0},
        {"123456789012345678901234567890", 1.2345678901234568e29},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToFloat(QString::fromUtf8(c.text)), c.expected);
    }
    // The dot is refused because it is the thousand separator by default. NAN and INF are refused
    // although FloatToStr can write them, so those values do not survive a round trip.
    for (const char* text :
         {"", "abc", "1.5", "1.234,5", "1,5,2", ",", "-", "1E", "1E+", "e5", "1e400", "NAN", "INF", "1 5"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(TryStrToFloat(QString::fromUtf8(text)));
    }
    EXPECT_EQ(convertError([] { StrToFloat(QStringLiteral("1.5")); }),
              QStringLiteral("'1.5' não é um valor de ponto flutuante válido"));
    // What FloatToStr writes reads back.
    for (double v : {1234.5678, 1e-7, -9.87654321e12, 1.5e20}) {
        SCOPED_TRACE(v);
        // Exact equality holds because these values need at most 15 significant digits. A value
        // like 1.0 / 3.0 would come back slightly different.
        EXPECT_EQ(StrToFloat(FloatToStr(v)), v);
    }
}

TEST_F(FormatsTest, StrToCurrIsExact)
{
    // The decimal text is rounded to ten-thousandths, half away from zero: 0,00015 is 1.5 units
    // and gives 2, and 0,00004999 is 0.4999 units and gives 0. The exponent is applied before
    // rounding, so 123456E-4 is 12,3456 and keeps all its digits.
    const struct {
        const char* text;
        std::int64_t raw;
    } cases[] = {
        {"1234,5678", 12345678},
        {"0,00015", 2}, // a double reads 1.4999... units
        {"1,00005", 10001},
        {"0,00005", 1},
        {"-0,00005", -1},
        {"0,00004999", 0},
        {"1,5E2", 1500000},
        {"123456E-4", 123456},
        {"-0", 0},
        {"1,000000000000000000000000000001", 10000},
        {"922337203685477,5807", std::numeric_limits<std::int64_t>::max()},
        {"-922337203685477,5808", std::numeric_limits<std::int64_t>::min()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToCurr(QString::fromUtf8(c.text)), Currency::fromRaw(c.raw));
    }
    // 922337203685477,5808 is one unit above the maximum, although the same digits with a minus
    // are accepted. 1E15 would need 10 to the power of 19 units, more than 64 bits hold.
    for (const char* text : {"", "abc", "1.5", "1,5,2", "1E", "922337203685477,5808", "1E15", "1E99999999"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(TryStrToCurr(QString::fromUtf8(text)));
    }
    EXPECT_EQ(convertError([] { StrToCurr(QStringLiteral("x")); }),
              QStringLiteral("'x' não é um valor de ponto flutuante válido"));
}

// -------------------------------------------------------------------------------------------------

TEST_F(FormatsTest, StrToDateInTheShortDateOrder)
{
    // A date without a year takes the current one, so the expected values are built from today's
    // date.
    const int thisYear = QDate::currentDate().year();
    const struct {
        const char* text;
        TDateTime expected;
    } cases[] = {
        {"05/03/2024", TDateTime::fromDate(2024, 3, 5)},
        {"5/3/2024", TDateTime::fromDate(2024, 3, 5)},
        {"05-03-2024", TDateTime::fromDate(2024, 3, 5)},
        {"05.03.2024", TDateTime::fromDate(2024, 3, 5)},
        {" 29/02/2024 ", TDateTime::fromDate(2024, 2, 29)},
        {"5/3", TDateTime::fromDate(thisYear, 3, 5)},
        {"5/3/0024", TDateTime::fromDate(24, 3, 5)}, // four digits typed: taken as written
        {"30/12/1899", TDateTime()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToDate(QString::fromUtf8(c.text)), c.expected);
    }
    // Besides impossible days, this refuses two different separators in one date, an empty part, a
    // five-digit year and a time after the date. 2024-03-05 fails only because the default order
    // starts with the day.
    for (const char* text :
         {"", "abc", "31/02/2024", "29/02/2023", "00/01/2024", "01/13/2024", "05/03/2024x", "05/03-2024", "05//2024",
          "05/03/", "5", "2024-03-05", "05/03/2024 10:00", "05/03/10000"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(TryStrToDate(QString::fromUtf8(text)));
    }
    EXPECT_EQ(convertError([] { StrToDate(QStringLiteral("31/02/2024")); }),
              QStringLiteral("'31/02/2024' não é uma data válida"));

    // The order of the parts comes from this setting. Without a year the remaining order still
    // counts, so 3-5 is now 5 March.
    formatSettings().shortDateFormat = QStringLiteral("yyyy-MM-dd");
    EXPECT_EQ(StrToDate(QStringLiteral("2024-03-05")), TDateTime::fromDate(2024, 3, 5));
    EXPECT_EQ(StrToDate(QStringLiteral("3-5")), TDateTime::fromDate(thisYear, 3, 5));
    formatSettings().shortDateFormat = QStringLiteral("MM/dd/yyyy");
    EXPECT_EQ(StrToDate(QStringLiteral("03/05/2024")), TDateTime::fromDate(2024, 3, 5));
}

TEST_F(FormatsTest, TwoDigitYearsFallInTheCenturyWindow)
{
    const int thisYear = QDate::currentDate().year();
    // The window covers 100 years, so each two-digit year has exactly one match. If this year were
    // 2024 it would run from 1974 to 2073: 74 gives 1974 and 73 gives 2073.
    const int start = thisYear - 50; // the window's first year
    // Pads to two digits, so that 5 is typed as 05. Day and month are both 1, so only the year can
    // vary.
    const auto yearOf = [](int twoDigits) {
        return StrToDate(QStringLiteral("01/01/%1").arg(twoDigits, 2, 10, QLatin1Char('0'))).toQDate().year();
    };
    EXPECT_EQ(yearOf(start % 100), start);
    EXPECT_EQ(yearOf((start + 99) % 100), start + 99);
    EXPECT_EQ(yearOf(thisYear % 100), thisYear);

    // With 0 the two digits are simply added to the start of the current century: in 2024, 99
    // gives 2099 and not 1999.
    formatSettings().twoDigitYearCenturyWindow = 0; // the current century
    EXPECT_EQ(yearOf(99), thisYear / 100 * 100 + 99);
    EXPECT_EQ(yearOf(0), thisYear / 100 * 100);
}

TEST_F(FormatsTest, StrToTime)
{
    // The digits after the dot are a decimal fraction of a second, so .5 is 500 milliseconds and
    // not 5. 12:00 AM is hour 0, and 12:30 pm stays at 12.
    const struct {
        const char* text;
        TDateTime expected;
    } cases[] = {
        {"17:45", TDateTime::fromTime(17, 45)},
        {"17:45:09", TDateTime::fromTime(17, 45, 9)},
        {"17:45:09.123", TDateTime::fromTime(17, 45, 9, 123)},
        {"7:05:00.5", TDateTime::fromTime(7, 5, 0, 500)},
        {"5:45 PM", TDateTime::fromTime(17, 45)},
        {"5:45pm", TDateTime::fromTime(17, 45)},
        {"12:00 AM", TDateTime::fromTime(0, 0)},
        {"12:30 pm", TDateTime::fromTime(12, 30)},
        {"0:00", TDateTime()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToTime(QString::fromUtf8(c.text)), c.expected);
    }
    // Hours alone are not a time, a fourth fraction digit is refused rather than rounded, and an
    // hour above 12 cannot carry a PM marker.
    for (const char* text : {"", "abc", "17", "24:00", "12:60", "12:00:60", "13:00 PM", "17:45:", "17:45:09.1234",
                             "17:45 XM", "117:45", "05/03/2024 17:45"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(TryStrToTime(QString::fromUtf8(text)));
    }
    EXPECT_EQ(convertError([] { StrToTime(QStringLiteral("25:00")); }),
              QStringLiteral("'25:00' não é um horário válido"));
}

TEST_F(FormatsTest, StrToDateTime)
{
    // A time alone falls on the zero day. In the last row -1.25 means one day before the zero day
    // plus a quarter of a day forward, 6:00; the fraction is not subtracted.
    const struct {
        const char* text;
        TDateTime expected;
    } cases[] = {
        {"05/03/2024 17:45:09", TDateTime::fromDateTime(2024, 3, 5, 17, 45, 9)},
        {"05/03/2024   17:45", TDateTime::fromDateTime(2024, 3, 5, 17, 45)},
        {"05/03/2024", TDateTime::fromDate(2024, 3, 5)},
        {"17:45", TDateTime::fromTime(17, 45)},
        {"29/12/1899 06:00", TDateTime(-1.25)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToDateTime(QString::fromUtf8(c.text)), c.expected);
    }
    for (const char* text :
         {"", "x", "05/03/2024 25:00", "05/03/2024T17:45", "05/03/2024 17:45 x", "31/02/2024 10:00"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(TryStrToDateTime(QString::fromUtf8(text)));
    }
    EXPECT_EQ(convertError([] { StrToDateTime(QStringLiteral("x")); }),
              QStringLiteral("'x' não é uma data e hora válida"));
    // What DateTimeToStr writes reads back (to the second).
    for (TDateTime v : {TDateTime::fromDateTime(2024, 3, 5, 17, 45, 9), TDateTime::fromDate(1999, 12, 31),
                        TDateTime::fromDateTime(1850, 1, 2, 23, 59, 59)}) {
        SCOPED_TRACE(v.value());
        // The 1850 value is negative, so this also checks that writing and reading agree on the
        // fraction before the zero day.
        EXPECT_EQ(StrToDateTime(DateTimeToStr(v)), v);
    }
}

// -------------------------------------------------------------------------------------------------

TEST_F(FormatsTest, FormatPlaceholders)
{
    // Precision depends on the letter: least digits for d and x, decimals for f, n and m,
    // significant digits for e and g, most characters for s. A negative int is shown as 32 bits by
    // x and u, so -1 gives FFFFFFFF. Rounding to zero removes the minus, as with -49 raw, which is
    // R$ 0,00. A null prints as empty text, and f changes to exponent form for 1e20.
    const struct {
        const char* format;
        std::vector<Variant> args;
        const char* expected;
    } cases[] = {
        {"%s e %s", {"a", "b"}, "a e b"},
        {"100%%", {}, "100%"},
        {"%d", {42}, "42"},
        {"%D", {42}, "42"},
        {"[%5d]", {42}, "[   42]"},
        {"[%-5d]", {42}, "[42   ]"},
        {"%.3d", {-5}, "-005"},
        {"%d", {std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
        {"%x", {255}, "FF"},
        {"%.4x", {255}, "00FF"},
        {"%x", {-1}, "FFFFFFFF"},
        {"%u", {-1}, "4294967295"},
        {"%p", {255}, "00000000000000FF"},
        {"%f", {1234.5}, "1234,50"},
        {"%.0f", {2.5}, "3"},
        {"%.2f", {-0.001}, "0,00"},
        {"[%6.1f]", {3.14159}, "[   3,1]"},
        {"%.3f", {Currency::fromRaw(12345)}, "1,235"},
        {"%f", {7}, "7,00"},
        {"%f", {1e20}, "1,00000000000000E+020"},
        {"%n", {1234567.891}, "1.234.567,89"},
        {"%.0n", {-1234567}, "-1.234.567"},
        {"%m", {Currency::fromRaw(12345600)}, "R$ 1.234,56"},
        {"%m", {Currency::fromRaw(-12345600)}, "R$ -1.234,56"},
        {"%m", {Currency::fromRaw(-49)}, "R$ 0,00"},
        {"%.0m", {1234.5}, "R$ 1.235"},
        {"%m", {5}, "R$ 5,00"},
        {"%e", {1234.5}, "1,23450000000000E+003"},
        {"%.3e", {-0.000123}, "-1,23E-004"},
        {"%g", {1234.5}, "1234,5"},
        {"%g", {1e20}, "1E20"},
        {"%.3g", {1234.5}, "1,23E3"},
        {"%g", {Currency::fromRaw(5)}, "0,0005"},
        {"%.2s", {"abcdef"}, "ab"},
        {"[%5s]", {"ab"}, "[   ab]"},
        {"[%-5.1s]", {"ab"}, "[a    ]"},
        {"%s|%s|%s", {3, 1.5, Variant::null()}, "3|1,5|"},
        {"%s", {Currency::fromRaw(15000)}, "1,5"},
        {"%f", {std::numeric_limits<double>::infinity()}, "INF"},
        {"%1:s %0:s %s", {"a", "b"}, "b a b"},
        {"%s %0:s %s", {"a", "b"}, "a a b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(formatArgs(QString::fromUtf8(c.format), c.args), QString::fromUtf8(c.expected));
    }
}

TEST_F(FormatsTest, FormatRejectsWrongOrMissingArguments)
{
    // Arguments are not converted to suit the letter: d refuses 1.5, a Currency, the text 5 and
    // true. The other rows lack an argument or a type letter, use an unknown letter, or ask for a
    // width from the arguments with an asterisk.
    const struct {
        const char* format;
        std::vector<Variant> args;
    } cases[] = {
        {"%d", {1.5}},    {"%d", {Currency(5)}}, {"%d", {"5"}},       {"%d", {true}},
        {"%x", {1.0}},    {"%f", {"1,5"}},       {"%m", {Variant()}}, {"%f", {TDateTime(1.0)}},
        {"%s %s", {"a"}}, {"%2:s", {"a", "b"}},  {"%", {1}},          {"%5", {1}},
        {"%k", {1}},      {"%*d", {5, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const QString format = QString::fromUtf8(c.format);
        // The message carries the whole format string, not just the placeholder that failed.
        EXPECT_EQ(convertError([&] { formatArgs(format, c.args); }),
                  QStringLiteral("Formato '%1' inválido ou incompatível com o argumento").arg(format));
    }
}

TEST_F(FormatsTest, MoneyFollowsTheCurrencySettings)
{
    // Layout 0 puts the symbol directly before the number, and negative layout 0 adds parentheses.
    // The setting of 3 decimals turns 15000 raw into 1,500.
    formatSettings().currencyString = QStringLiteral("US$");
    formatSettings().currencyFormat = 0;
    formatSettings().negCurrFormat = 0;
    formatSettings().currencyDecimals = 3;
    EXPECT_EQ(Format(QStringLiteral("%m"), {Currency::fromRaw(15000)}), QStringLiteral("US$1,500"));
    EXPECT_EQ(Format(QStringLiteral("%m"), {Currency::fromRaw(-15000)}), QStringLiteral("(US$1,500)"));
    // Layout 3 puts the symbol after the number with a space, and negative layout 8 does the same
    // behind a leading minus. The .2 in the format overrides the 3 decimals still set above.
    formatSettings().currencyFormat = 3;
    formatSettings().negCurrFormat = 8;
    EXPECT_EQ(Format(QStringLiteral("%.2m"), {-2.5}), QStringLiteral("-2,50 US$"));
    EXPECT_EQ(Format(QStringLiteral("%.2m"), {2.5}), QStringLiteral("2,50 US$"));
}

} // namespace
