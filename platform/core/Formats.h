#pragma once

#include "Currency.h"
#include "DateTime.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <optional>

class Variant;

// The process-wide number, currency, date and time formats every conversion of the system uses.
// The defaults are the Brazilian ones the program fixes at start.
struct FormatSettings {
    QString currencyString = QStringLiteral("R$");
    int currencyFormat = 2; // positive: symbol, blank, amount
    int negCurrFormat = 12; // negative: symbol, blank, minus, amount
    int currencyDecimals = 2;
    QChar thousandSeparator = QLatin1Char('.');
    QChar decimalSeparator = QLatin1Char(',');
    QChar dateSeparator = QLatin1Char('/');
    QChar timeSeparator = QLatin1Char(':');
    QChar listSeparator = QLatin1Char(';');
    QString shortDateFormat = QStringLiteral("dd/MM/yyyy");
    QString longDateFormat = QStringLiteral("dddd, d' de 'MMMM' de 'yyyy");
    QString timeAMString = QStringLiteral("AM");
    QString timePMString = QStringLiteral("PM");
    QString shortTimeFormat = QStringLiteral("hh:mm");
    QString longTimeFormat = QStringLiteral("hh:mm:ss");
    QStringList shortMonthNames = {QStringLiteral("jan"), QStringLiteral("fev"), QStringLiteral("mar"),
                                   QStringLiteral("abr"), QStringLiteral("mai"), QStringLiteral("jun"),
                                   QStringLiteral("jul"), QStringLiteral("ago"), QStringLiteral("set"),
                                   QStringLiteral("out"), QStringLiteral("nov"), QStringLiteral("dez")};
    QStringList longMonthNames = {QStringLiteral("janeiro"), QStringLiteral("fevereiro"), QStringLiteral("março"),
                                  QStringLiteral("abril"),   QStringLiteral("maio"),      QStringLiteral("junho"),
                                  QStringLiteral("julho"),   QStringLiteral("agosto"),    QStringLiteral("setembro"),
                                  QStringLiteral("outubro"), QStringLiteral("novembro"),  QStringLiteral("dezembro")};
    // Sunday first.
    QStringList shortDayNames = {QStringLiteral("dom"), QStringLiteral("seg"), QStringLiteral("ter"),
                                 QStringLiteral("qua"), QStringLiteral("qui"), QStringLiteral("sex"),
                                 QStringLiteral("sáb")};
    QStringList longDayNames = {QStringLiteral("domingo"),      QStringLiteral("segunda-feira"),
                                QStringLiteral("terça-feira"),  QStringLiteral("quarta-feira"),
                                QStringLiteral("quinta-feira"), QStringLiteral("sexta-feira"),
                                QStringLiteral("sábado")};
    int twoDigitYearCenturyWindow = 50;
};

// The settings in force for the whole process.
FormatSettings& formatSettings();

// Number to text with up to 15 significant digits and the decimal separator ("1,5", "1E20").
QString FloatToStr(double value);
// Money to text without trailing zero decimals ("1,5", "12").
QString CurrToStr(Currency value);
// Formats with a picture such as "#,##0.00", "0.000", "#,##0.00;(#,##0.00);zero" or "00000":
// '0' digit or zero, '#' optional digit, '.' decimal point, ',' thousands separators,
// "E+"/"E-" scientific, quoted literals, up to three sections (positive; negative; zero).
QString FormatFloat(const QString& format, double value);
QString FormatCurr(const QString& format, Currency value);

// Formats with the tokens c d dd ddd dddd ddddd dddddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz
// t tt am/pm a/p ampm / : and quoted literals; 'm' after 'h' is minutes.
QString FormatDateTime(const QString& format, TDateTime value);
QString DateToStr(TDateTime value); // short date format
QString TimeToStr(TDateTime value); // long time format
// Date and long time; the time is left out when it is exactly midnight.
QString DateTimeToStr(TDateTime value);

// Conversions that raise EConvertError with the system's Portuguese message.
int StrToInt(const QString& s);
std::int64_t StrToInt64(const QString& s);
double StrToFloat(const QString& s);
Currency StrToCurr(const QString& s);
// Reads dates under the short date format's order (day, month, year); the year may be missing
// (the current year) or have two digits (inside the century window).
TDateTime StrToDate(const QString& s);
TDateTime StrToTime(const QString& s);
TDateTime StrToDateTime(const QString& s);

std::optional<int> TryStrToInt(const QString& s);
std::optional<std::int64_t> TryStrToInt64(const QString& s);
std::optional<double> TryStrToFloat(const QString& s);
std::optional<Currency> TryStrToCurr(const QString& s);
std::optional<TDateTime> TryStrToDate(const QString& s);
std::optional<TDateTime> TryStrToTime(const QString& s);
std::optional<TDateTime> TryStrToDateTime(const QString& s);

// printf-like formatting of the system's messages: %s %d %u %x %e %f %g %n %m with optional
// index ("%1:s"), left alignment ("-"), width and precision ("%5.2f", "%*d" is not supported);
// "%%" is a percent sign. Numbers use the process formats (a decimal comma). A format specifier whose
// argument is missing or of another kind raises EConvertError.
QString Format(const QString& format, std::initializer_list<Variant> args);

// A date from year (1..9999), month and day, or a time of day (hour 0..23, minute and second
// 0..59, millisecond 0..999); an impossible one raises EConvertError.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int msec);
