/*
 * Runs KyAppInit against settings made wrong beforehand, then checks Qt's default locale, the C
 * runtime's number category and the text produced by the conversion functions. These settings are
 * process-wide, so what the last KyAppInit call leaves behind stays in force for tests that run
 * later in the same process.
 */
#include "Formats.h"
#include "KyAppInit.h"
#include "Variant.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <clocale>
#include <functional>

namespace {

TEST(AppInit, FormatsAreBrazilianWhateverTheWorkstationSays)
{
    // A workstation with English settings, and a program that changed the formats before start.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    std::setlocale(LC_ALL, "C.UTF-8");
    formatSettings().decimalSeparator = QLatin1Char('.');
    formatSettings().shortDateFormat = QStringLiteral("MM/dd/yyyy");

    KyAppInit();
    EXPECT_EQ(QLocale().language(), QLocale::Portuguese);
    EXPECT_EQ(QLocale().territory(), QLocale::Brazil);
    // A null second argument only queries the category. "C" keeps the point as decimal separator
    // in C functions such as strtod, even though Qt's locale is now Portuguese.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");

    // The regional settings change while the program runs: nothing follows them.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    KyAppInit();

    // Day 5 and month 3 differ, so a swapped order would show up as 03/05/2024.
    const TDateTime tuesday = TDateTime::fromDate(2024, 3, 5);
    struct Case {
        QString got, expected;
    };
    // Raw currency counts ten-thousandths: 12345000 / 10000 is 1234.5. Every conversion runs while
    // this list is built, before the loop compares anything.
    const std::vector<Case> cases = {
        {Format(QStringLiteral("%m"), {Currency::fromRaw(12345000)}), QStringLiteral("R$ 1.234,50")},
        {Format(QStringLiteral("%m"), {-Currency::fromRaw(12345000)}), QStringLiteral("R$ -1.234,50")},
        {FormatFloat(QStringLiteral("#,##0.00"), 1234.5), QStringLiteral("1.234,50")},
        {FloatToStr(0.25), QStringLiteral("0,25")},
        {DateToStr(tuesday), QStringLiteral("05/03/2024")},
        {DateToStr(StrToDate(QStringLiteral("05/03/24"))), QStringLiteral("05/03/2024")},
        {FormatDateTime(QStringLiteral("dddddd"), tuesday), QStringLiteral("terça-feira, 5 de março de 2024")},
        {FormatDateTime(QStringLiteral("ddd mmm"), tuesday), QStringLiteral("ter mar")},
        {DateTimeToStr(TDateTime::fromDateTime(2024, 3, 5, 9, 5, 7)), QStringLiteral("05/03/2024 09:05:07")},
        {FormatDateTime(QStringLiteral("t"), TDateTime::fromTime(9, 5)), QStringLiteral("09:05")},
        {QString(formatSettings().listSeparator), QStringLiteral(";")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
    EXPECT_EQ(StrToDate(QStringLiteral("05/03/24")), tuesday);
    EXPECT_DOUBLE_EQ(StrToFloat(QStringLiteral("1234,5")), 1234.5);

    // Console programs have no forms to watch.
    EXPECT_EQ(CheckActiveForm(), nullptr);
}

} // namespace
