#pragma once

// Number, date and time texts for screens, prints and export files with the Brazilian separators
// whatever the platform's settings, and the safe rounding and division of values.

#include "Currency.h"
#include "DateTime.h"

#include <QString>

#include <cstdint>
#include <optional>

// The shared number formats (thousands ",", decimal point ".", shown with Brazilian separators).
inline const QString FmtNumber2 = QStringLiteral("#,##0.00");
inline const QString FmtNumberOpt2 = QStringLiteral("#,###.##");
inline const QString FmtNumber4 = QStringLiteral("#,##0.00##");
inline const QString FmtWeightKg = QStringLiteral("#,##0.00# Kg");
inline const QString FmtPercent2 = QStringLiteral("#,##0.00%");
inline const QString FmtPercent0 = QStringLiteral("#,##0%");
inline const QString FmtNumber3 = QStringLiteral("#,##0.###");
inline const QString FmtInteger = QStringLiteral("#,##0");
inline const QString FmtNumber6 = QStringLiteral("0.000000");
inline const QString FmtNumber1 = QStringLiteral("#,##0.0");
inline const QString FmtInteger2 = QStringLiteral("#,##0");
inline const QString FmtSpeedKmh = QStringLiteral("#,##0 km/h");
// The twelve in their fixed order.
const QString& NumberFormat(int index);
constexpr int NumberFormatCount = 12;

// The number in the format; without a value, the format applied to 0 with every '0' shown as
// '?'. With Width > 0 (up to 255) a shorter text is padded on the left with blanks, a longer one
// becomes Width times '?'.
QString FormatNumberWidth(const QString& Format, int Width, bool Present, long double Value);
QString FormatValue2(long double Value, int Width = 0);
QString FormatValue4(long double Value, int Width = 0);
QString FormatPercent2(long double Value, int Width = 0);
QString FormatValue3(long double Value, int Width = 0);
QString FormatValue1(long double Value, int Width = 0);
QString FormatPercent0(std::int64_t Value, int Width = 0);
QString FormatInteger(std::int64_t Value, int Width = 0);
// The decimal text; with Width > 0 padded on the left with blanks, or cut to its first Width
// characters.
QString IntToStrWidth(std::int64_t Value, int Width);

// "dd/mm/yyyy" whatever the short date format.
QString DateToDMY(TDateTime Date);
// "hh:mm", or "hh:mm:ss" WithSeconds.
QString TimeToHM(TDateTime Time, bool WithSeconds = false);

// Value truncated toward zero / rounded (halves away from zero) to N decimals, with the binary
// noise of the scaled value removed first (2.9999999999 counts as 3).
long double TruncDec(int N, long double Value);
long double RoundDec(int N, long double Value);
bool IsWholeNumber(long double Value);
// A / B, or 0 when B is 0.
long double SafeDiv(long double A, long double B);
// The change from A to B in percent (B / A x 100 - 100), or 0 when A is 0.
long double PercentChange(long double A, long double B);
// The same for money, where a missing quotient is no 0: A / B to four decimals, or none when B is
// 0; the change from A to B in percent worked with one rounding, or none when A is 0.
std::optional<Currency> SafeDiv(Currency A, Currency B);
std::optional<Currency> PercentChange(Currency A, Currency B);
// Percent % of Value rounded once to Decimals (0..4), halves away from zero, as the database's
// ROUND(Value * Percent / 100, Decimals) gives it.
Currency PercentOf(Currency Value, Currency Percent, int Decimals);
