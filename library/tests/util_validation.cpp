/*
 * Pins down the results of the document validators, the text formatters and the rounding and
 * percentage functions, mostly as tables or pairs of input and expected value. The validators take
 * bare digits and answer true or false, while the weighted sums beneath such check digits raise on
 * anything but a digit. Formatters hand back text they cannot punctuate. The arithmetic comes in
 * two kinds that treat a zero divisor differently: floating point gives 0, Currency gives no
 * value.
 */
#include "Exception.h"
#include "Formats.h"
#include "KyNumberFormats.h"
#include "KyValidation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

namespace {

// The check digits of 52998224725 follow from weights that rise from 2 at the right. The first
// nine digits sum to 295, 295 mod 11 = 9 and 11 - 9 = 2; with that 2 appended the sum is 347, the
// remainder 6 and the second digit 5.
TEST(DocumentValidation, CPF)
{
    // clang-format off
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"52998224725", true},
        {"11144477735", true},
        {"12345678909", true},
        {"00000000191", true},
        {"52998224724", false},    // last digit wrong
        {"52998224735", false},    // tenth digit wrong
        {"11111111111", false},    // check digits fit, but one digit repeated
        {"00000000000", false},
        {"99999999999", false},
        {"529.982.247-25", false}, // punctuation is stripped by the caller
        {"5299822472", false},
        {"529982247250", false},
        {"5299822472a", false},
        {"", false},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(ValidCPF(QString::fromUtf8(c.text)), c.valid) << c.text;
}

// Here the weights run from 2 to 9 and start again. For 19100000000000 the sums are 44 and 55,
// both multiples of 11, so both check digits are 0. Fourteen ones fail by arithmetic: the first
// sum is 58, remainder 3, digit 8.
TEST(DocumentValidation, CNPJ)
{
    // clang-format off
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"11222333000181", true},
        {"19100000000000", true},
        {"00000000000000", true}, // a repeated digit is not special here
        {"11222333000182", false},
        {"11222333000191", false},
        {"11111111111111", false},
        {"11.222.333/0001-81", false},
        {"1122233300018", false},
        {"1122233300018X", false},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(ValidCNPJ(QString::fromUtf8(c.text)), c.valid) << c.text;
    EXPECT_TRUE(ValidCPFCNPJ(QStringLiteral("52998224725")));
    EXPECT_TRUE(ValidCPFCNPJ(QStringLiteral("11222333000181")));
    // The length picks the rule, 11 digits or 14; 13 digits fit neither.
    EXPECT_FALSE(ValidCPFCNPJ(QStringLiteral("1122233300018")));
}

TEST(DocumentValidation, WeightedSums)
{
    // 5x2 + 4x3 + 3x4 + 2x5 + 1x6, then the weight starts again at the minimum.
    EXPECT_EQ(WeightedDigitSum(QStringLiteral("12345"), 2, 9, 2), 50);
    // Weights are dealt from the right and return to the minimum after the maximum: 2, 3, 2.
    EXPECT_EQ(WeightedDigitSum(QStringLiteral("111"), 2, 3, 2), 2 + 3 + 2);
    // The same 295 as for the CPF above: remainder 9, digit 2.
    EXPECT_EQ(Mod11Digit(QStringLiteral("529982247"), 2, 11, 2), 2);
    EXPECT_EQ(Mod11Digit(QStringLiteral("0"), 2, 9, 2), 0); // r = 0
    // Falling weights: 4, 3, 2 and again 4.
    EXPECT_EQ(WeightedDigitSumDir(QStringLiteral("1123"), 4, 2, 4), 3 * 4 + 2 * 3 + 1 * 2 + 1 * 4);
    // Rising weights dealt from the left: 2, 3, 4 and again 2.
    EXPECT_EQ(WeightedDigitSumFrom(QStringLiteral("1123"), 2, 4), 3 * 2 + 2 * 3 + 1 * 4 + 1 * 2);
    // The digit is the remainder itself, not 11 minus it: 50 mod 11 = 6. Remainders 1 and 10 both
    // give 0, as the last two cases show.
    EXPECT_EQ(Mod11Base7Digit(QStringLiteral("12345")), QLatin1Char('6'));
    EXPECT_EQ(Mod11Base7Digit(QStringLiteral("0000000001")), QLatin1Char('2'));
    EXPECT_EQ(Mod11Base7Digit(QStringLiteral("6")), QLatin1Char('0')); // 12 mod 11 = 1
    EXPECT_EQ(Mod11Base7Digit(QStringLiteral("5")), QLatin1Char('0')); // 10
    // A character that is not a digit raises here, where the validators return false, so callers
    // must check the text first.
    EXPECT_THROW(WeightedDigitSum(QStringLiteral("12a"), 2, 9, 2), EConvertError);
    EXPECT_THROW(WeightedDigitSumDir(QStringLiteral("1-2"), 2, 7, 2), EConvertError);
}

// An unquoted local part is made of atoms joined by single dots. The domain needs at least two
// labels, and a hyphen may stand inside a label but not at either end.
TEST(DocumentValidation, Email)
{
    // clang-format off
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"ana@exemplo.com.br", true},
        {"ana.paula+viagem@exemplo.com", true},
        {"o'neil@x1.io", true},
        {"\"ana \\\"a\\\" silva\"@exemplo.com", true}, // quoted local part with an escaped quote
        {"\"a\".b@exemplo.com", true},
        {"a@ex-em--plo.com", true},
        {"ana..paula@exemplo.com", false},
        {"ana.@exemplo.com", false},
        {".ana@exemplo.com", false},
        {"ana@exemplo", false},
        {"ana@-exemplo.com", false},
        {"ana@exemplo-.com", false},
        {"ana@ex_emplo.com", false},
        {"ana@exemplo.com.", false},
        {"ana@@exemplo.com", false},
        {"ana@exemplo..com", false},
        {"ana paula@exemplo.com", false},
        {"\"ana\r\"@exemplo.com", false},
        {"\"ana@exemplo.com", false},
        {"@exemplo.com", false},
        {"", false},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(ValidEmail(QString::fromUtf8(c.text)), c.valid) << c.text;
    // Latin-1 letters are atom characters; beyond them nothing is.
    EXPECT_TRUE(ValidEmail(QStringLiteral("joão@exemplo.com")));
    // The wider set of letters holds for the local part; the domain refuses them.
    EXPECT_FALSE(ValidEmail(QStringLiteral("ana@exemplã.com")));
    // The three bytes are the euro sign in UTF-8, U+20AC, which lies above Latin-1.
    EXPECT_FALSE(ValidEmail(QString::fromUtf8("\xe2\x82\xac@exemplo.com")));
}

TEST(DocumentFormats, Punctuation)
{
    EXPECT_EQ(FormatCPF(QStringLiteral("52998224725")), QStringLiteral("529.982.247-25"));
    // Text of the wrong length or with a letter comes back unchanged, so a formatter can be given
    // unchecked input.
    EXPECT_EQ(FormatCPF(QStringLiteral("5299822472")), QStringLiteral("5299822472"));
    EXPECT_EQ(FormatCPF(QStringLiteral("5299822472x")), QStringLiteral("5299822472x"));
    EXPECT_EQ(FormatCNPJ(QStringLiteral("11222333000181")), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(FormatCNPJ(QStringLiteral("112223330001")), QStringLiteral("112223330001"));
    EXPECT_EQ(FormatCPFCNPJ(QStringLiteral("52998224725")), QStringLiteral("529.982.247-25"));
    EXPECT_EQ(FormatCPFCNPJ(QStringLiteral("11222333000181")), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(FormatCPFCNPJ(QStringLiteral("123")), QStringLiteral("123"));
    EXPECT_EQ(FormatCEP(QStringLiteral("01310100")), QStringLiteral("01.310-100"));
    EXPECT_EQ(FormatCEP(QStringLiteral("0131010")), QStringLiteral("0131010"));
}

TEST(NumberFormats, FormatsAndWidths)
{
    EXPECT_EQ(FormatValue2(1234.5), QStringLiteral("1.234,50"));
    // The text needs 8 characters. A narrower field is filled with "?" instead of showing a cut
    // number that could pass for another amount; a wider one is padded on the left.
    EXPECT_EQ(FormatValue2(1234.5, 6), QStringLiteral("??????"));
    EXPECT_EQ(FormatValue2(1234.5, 12), QStringLiteral("    1.234,50"));
    EXPECT_EQ(FormatValue2(1234.5, 8), QStringLiteral("1.234,50"));
    // Two decimals are fixed and up to four are shown: 1.5 gives 1,50 and 1.23456 gives 1,2346.
    EXPECT_EQ(FormatValue4(1.5), QStringLiteral("1,50"));
    EXPECT_EQ(FormatValue4(1.23456), QStringLiteral("1,2346"));
    EXPECT_EQ(FormatValue3(1234.5678), QStringLiteral("1.234,568"));
    EXPECT_EQ(FormatValue1(-0.25), QStringLiteral("-0,3"));
    EXPECT_EQ(FormatPercent2(12.5), QStringLiteral("12,50%"));
    EXPECT_EQ(FormatPercent0(15), QStringLiteral("15%"));
    EXPECT_EQ(FormatInteger(1234567), QStringLiteral("1.234.567"));
    EXPECT_EQ(FormatInteger(7, 4), QStringLiteral("   7"));
    EXPECT_EQ(FormatNumberWidth(FmtWeightKg, 0, true, 12.5), QStringLiteral("12,50 Kg"));
    EXPECT_EQ(FormatNumberWidth(FmtSpeedKmh, 0, true, 80), QStringLiteral("80 km/h"));
    EXPECT_EQ(FormatNumberWidth(FmtNumber6, 0, true, 1.5), QStringLiteral("1,500000"));
    // Without a value, the zero of the format with every 0 as "?".
    EXPECT_EQ(FormatNumberWidth(FmtNumber2, 0, false, 99), QStringLiteral("?,??"));
    EXPECT_EQ(FormatNumberWidth(FmtNumber2, 6, false, 99), QStringLiteral("  ?,??"));
    // The width is capped at 255: 251 blanks and the 4 characters of 1,00.
    EXPECT_EQ(FormatNumberWidth(FmtNumber2, 1000, true, 1), QString(251, QLatin1Char(' ')) + QStringLiteral("1,00"));
    EXPECT_EQ(NumberFormat(0), FmtNumber2);
    EXPECT_EQ(NumberFormat(11), FmtSpeedKmh);

    // Unlike the formatted numbers, an integer that is too long loses its last digits. A width of
    // 0 sets no limit.
    EXPECT_EQ(IntToStrWidth(123456, 4), QStringLiteral("1234"));
    EXPECT_EQ(IntToStrWidth(12, 4), QStringLiteral("  12"));
    EXPECT_EQ(IntToStrWidth(-12, 0), QStringLiteral("-12"));
}

TEST(NumberFormats, DatesWhateverTheSettings)
{
    FormatSettings& fs = formatSettings();
    // A copy, not a reference, since the shared settings are changed next. The separators chosen
    // differ from the expected "/" and ":", so a function that used them would fail.
    const FormatSettings saved = fs;
    fs.shortDateFormat = QStringLiteral("yyyy-MM-dd");
    fs.dateSeparator = QLatin1Char('-');
    fs.timeSeparator = QLatin1Char('.');
    EXPECT_EQ(DateToDMY(TDateTime::fromDate(2024, 3, 1)), QStringLiteral("01/03/2024"));
    // The time of day is ignored and the year is padded to four digits.
    EXPECT_EQ(DateToDMY(TDateTime::fromDateTime(987, 12, 9, 23, 0)), QStringLiteral("09/12/0987"));
    EXPECT_EQ(TimeToHM(TDateTime::fromTime(7, 5, 9)), QStringLiteral("07:05"));
    EXPECT_EQ(TimeToHM(TDateTime::fromTime(7, 5, 9), true), QStringLiteral("07:05:09"));
    // The checks above are EXPECT, which carry on after a failure, so this line is still reached
    // and later tests get the old settings.
    fs = saved;
}

TEST(NumberFormats, Arithmetic)
{
    // As a double, 2.675 lies slightly below the half, as does 1.005. The rounding must still go
    // by the decimal value as written, with halves away from zero.
    EXPECT_DOUBLE_EQ(double(RoundDec(2, 2.675)), 2.68);
    EXPECT_DOUBLE_EQ(double(RoundDec(2, -2.675)), -2.68);
    EXPECT_DOUBLE_EQ(double(RoundDec(2, 1.005)), 1.01);
    EXPECT_DOUBLE_EQ(double(RoundDec(0, 2.5)), 3);
    EXPECT_DOUBLE_EQ(double(RoundDec(0, -0.4)), 0);
    EXPECT_DOUBLE_EQ(double(RoundDec(2, 0.125)), 0.13);
    // Cuts towards zero, so a negative value does not grow: -2.679 gives -2.67.
    EXPECT_DOUBLE_EQ(double(TruncDec(2, 2.679)), 2.67);
    EXPECT_DOUBLE_EQ(double(TruncDec(2, -2.679)), -2.67);
    // 0.29 x 100 is 28.999999999999996 in binary: the noise does not cost a cent.
    EXPECT_DOUBLE_EQ(double(TruncDec(2, 0.29)), 0.29);
    // The closest double below 3 counts as 3, by the same tolerance.
    EXPECT_DOUBLE_EQ(double(TruncDec(0, 2.9999999999999996)), 3);
    EXPECT_TRUE(IsWholeNumber(3));
    EXPECT_FALSE(IsWholeNumber(3.5));
    // A zero divisor gives 0 here, and so does a percentage change from 0.
    EXPECT_DOUBLE_EQ(double(SafeDiv(5, 0)), 0);
    EXPECT_DOUBLE_EQ(double(SafeDiv(5, 2)), 2.5);
    EXPECT_DOUBLE_EQ(double(PercentChange(0, 5)), 0);
    EXPECT_DOUBLE_EQ(double(PercentChange(200, 250)), 25);
    EXPECT_DOUBLE_EQ(double(PercentChange(200, 150)), -25);
}

// Money divides with one rounding and gives no value where the divisor is 0, so a report can
// leave the cell empty instead of showing 0 or -100 %.
TEST(NumberFormats, MoneyQuotientsAndPercentages)
{
    // Amounts are parsed from text, so no binary fraction gets in. The result is dereferenced
    // unchecked: the literal must be a valid amount.
    const auto r = [](const char* t) { return *Currency::parse(std::string_view(t)); };
    EXPECT_EQ(SafeDiv(r("10"), r("4")), r("2.5"));
    // A quotient keeps four decimal places.
    EXPECT_EQ(SafeDiv(r("1"), r("3")), r("0.3333"));
    EXPECT_EQ(SafeDiv(r("5"), Currency()), std::nullopt);
    EXPECT_EQ(PercentChange(Currency(), r("5")), std::nullopt);
    EXPECT_EQ(PercentChange(r("45"), r("49.50")), r("10"));
    // 37 / 45 x 100 - 100 in one division: -17.7778, not the -17.78 of a quotient cut to four places first.
    EXPECT_EQ(PercentChange(r("45"), r("37")), r("-17.7778"));
    EXPECT_EQ(PercentOf(r("57.05"), r("10"), 2), r("5.71")) << "5.705 rounds up";
    // Halves round away from zero, so the sign does not change the size of the result.
    EXPECT_EQ(PercentOf(r("-57.05"), r("10"), 2), r("-5.71"));
    // 1.23496: rounded to four places first it would become 1.2350 and then 1.24.
    EXPECT_EQ(PercentOf(r("12.3496"), r("10"), 2), r("1.23"));
    // The last argument is the number of decimal places kept, here four.
    EXPECT_EQ(PercentOf(r("100"), r("12.3456"), 4), r("12.3456"));
}

} // namespace
