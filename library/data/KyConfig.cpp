/*
 * Reads and writes settings as texts under an identifier, with the typed calls built on two string
 * primitives. A typed read turns its default into text, hands it to DoRead and parses the answer,
 * using the default when that fails; a typed write formats the value and hands it to DoWrite. Both
 * primitives pass the work to a handler. Number and date conversions run with fixed separators set
 * in the shared format settings, so the stored texts do not depend on the workstation's
 * separators.
 */
#include "KyConfig.h"

#include "Formats.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

// The separators of the stored forms, in force for a whole typed read or write (the primitive
// included); the workstation's own come back afterwards, also on an error.
class StoredForms {
public:
    // Instances may nest: an inner one saves and puts back the fixed separators, and the outermost
    // restores the workstation's.
    StoredForms()
        : m_decimal(formatSettings().decimalSeparator), m_date(formatSettings().dateSeparator),
          m_time(formatSettings().timeSeparator)
    {
        formatSettings().decimalSeparator = QLatin1Char('.');
        formatSettings().dateSeparator = QLatin1Char('/');
        formatSettings().timeSeparator = QLatin1Char(':');
    }
    ~StoredForms()
    {
        formatSettings().decimalSeparator = m_decimal;
        formatSettings().dateSeparator = m_date;
        formatSettings().timeSeparator = m_time;
    }
    StoredForms(const StoredForms&) = delete;
    StoredForms& operator=(const StoredForms&) = delete;

private:
    QChar m_decimal, m_date, m_time;
};

// A value out of range gives the default and is not clamped: with 1 to 10 and default 5, 12 gives
// 5. If the default is outside too, as 20 would be, the result is the minimum, 1.
template <typename T> T inRange(T value, T def, T min, T max)
{
    if (value < min || value > max)
        return def >= min && def <= max ? def : min;
    return value;
}

} // namespace

TKyConfig::TKyConfig(QObject* AOwner) : QObject(AOwner) {}

void TKyConfig::DoRead(const QString& Ident, const QString& DefValue, QString& Value)
{
    if (OnRead)
        OnRead(this, Ident, DefValue, Value);
}

void TKyConfig::DoWrite(const QString& Ident, const QString& Value)
{
    if (OnWrite)
        OnWrite(this, Ident, Value);
}

QString TKyConfig::read(const QString& Ident, const QString& DefValue)
{
    QString value;
    // The default is only offered to the handler. If the handler leaves Value alone, ReadString
    // returns an empty text, whatever DefValue was.
    DoRead(Ident, DefValue, value);
    return value;
}

void TKyConfig::write(const QString& Ident, const QString& Value)
{
    DoWrite(Ident, Value);
}

// Cuts towards zero without rounding: 1.239 with two decimals gives 1.23, and -1.239 gives -1.23.
// Infinities, NaN and a negative Decimals return the value unchanged.
double TKyConfig::TruncDecimals(double Value, int Decimals)
{
    if (!std::isfinite(Value) || Decimals < 0)
        return Value;
    // Cut on the 15 significant digits the number honestly has, so 1.23 stays 1.23 although its
    // binary value lies a little below.
    char buf[64];
    // One digit before the point and 14 after it make the 15 significant digits.
    const auto res = std::to_chars(buf, buf + sizeof buf, Value, std::chars_format::scientific, 14);
    const std::string text(buf, res.ptr);
    const bool negative = text[0] == '-';
    const std::size_t e = text.find('e');
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (text[i] != '.')
            digits += text[i];
    const int exponent = std::stoi(text.substr(e + 1));
    // The number of leading digits that survive. For 1.239 the exponent is 0 and keep is 0 + 1 + 2
    // = 3, so "123" remains and is read back as 123e-2.
    const int keep = exponent + 1 + Decimals;
    if (keep >= int(digits.size()))
        return Value;
    // The first significant digit lies beyond the decimals kept: 0.004 with two decimals has
    // exponent -3, so keep is 0.
    if (keep <= 0)
        return 0.0;
    const std::string cut =
        (negative ? "-" : "") + digits.substr(0, std::size_t(keep)) + "e" + std::to_string(exponent + 1 - keep);
    double result = 0;
    std::from_chars(cut.data(), cut.data() + cut.size(), result);
    return result;
}

QString TKyConfig::ReadString(const QString& Ident, const QString& DefValue)
{
    return read(Ident, DefValue);
}

int TKyConfig::ReadInteger(const QString& Ident, int DefValue)
{
    StoredForms forms;
    return TryStrToInt(read(Ident, QString::number(DefValue))).value_or(DefValue);
}

int TKyConfig::ReadInteger(const QString& Ident, int DefValue, int MinValue, int MaxValue)
{
    return inRange(ReadInteger(Ident, DefValue), DefValue, MinValue, MaxValue);
}

double TKyConfig::ReadFloat(const QString& Ident, double DefValue)
{
    StoredForms forms;
    return TryStrToFloat(read(Ident, FloatToStr(DefValue))).value_or(DefValue);
}

double TKyConfig::ReadFloat(const QString& Ident, double DefValue, double MinValue, double MaxValue)
{
    return inRange(ReadFloat(Ident, DefValue), DefValue, MinValue, MaxValue);
}

double TKyConfig::ReadDec(const QString& Ident, double DefValue, int Decimals)
{
    // Only the default is cut; a stored value comes back with the decimals it has.
    return ReadFloat(Ident, TruncDecimals(DefValue, Decimals));
}

double TKyConfig::ReadDec(const QString& Ident, double DefValue, double MinValue, double MaxValue, int Decimals)
{
    return ReadFloat(Ident, TruncDecimals(DefValue, Decimals), TruncDecimals(MinValue, Decimals),
                     TruncDecimals(MaxValue, Decimals));
}

TDateTime TKyConfig::ReadDateTime(const QString& Ident, TDateTime DefValue)
{
    StoredForms forms;
    return TryStrToDateTime(read(Ident, DateTimeToStr(DefValue))).value_or(DefValue);
}

TDateTime TKyConfig::ReadDateTime(const QString& Ident, TDateTime DefValue, TDateTime MinValue, TDateTime MaxValue)
{
    return inRange(ReadDateTime(Ident, DefValue), DefValue, MinValue, MaxValue);
}

TDateTime TKyConfig::ReadDate(const QString& Ident, TDateTime DefValue)
{
    // The stored text may carry a time of day, which is dropped after parsing.
    return ReadDateTime(Ident, DefValue.datePart()).datePart();
}

TDateTime TKyConfig::ReadDate(const QString& Ident, TDateTime DefValue, TDateTime MinValue, TDateTime MaxValue)
{
    // The limits lose their time too, so a maximum of 08:00 on some day still admits that day.
    return inRange(ReadDate(Ident, DefValue), DefValue.datePart(), MinValue.datePart(), MaxValue.datePart());
}

TDateTime TKyConfig::ReadTime(const QString& Ident, TDateTime DefValue)
{
    return ReadDateTime(Ident, DefValue.timePart()).timePart();
}

TDateTime TKyConfig::ReadTime(const QString& Ident, TDateTime DefValue, TDateTime MinValue, TDateTime MaxValue)
{
    // Compares times of day alone, so MinValue must not be later than MaxValue; a span across
    // midnight cannot be given.
    return inRange(ReadTime(Ident, DefValue), DefValue.timePart(), MinValue.timePart(), MaxValue.timePart());
}

bool TKyConfig::ReadBool(const QString& Ident, bool DefValue)
{
    // Any integer other than 0 reads as true; WriteBool stores 1 or 0.
    return ReadInteger(Ident, DefValue ? 1 : 0) != 0;
}

void TKyConfig::WriteString(const QString& Ident, const QString& Value)
{
    write(Ident, Value);
}

void TKyConfig::WriteInteger(const QString& Ident, int Value)
{
    StoredForms forms;
    write(Ident, QString::number(Value));
}

void TKyConfig::WriteFloat(const QString& Ident, double Value)
{
    StoredForms forms;
    // The write stays inside the scope of forms, so the handler too runs with the fixed
    // separators.
    write(Ident, FloatToStr(Value));
}

void TKyConfig::WriteDec(const QString& Ident, double Value, int Decimals)
{
    WriteFloat(Ident, TruncDecimals(Value, Decimals));
}

void TKyConfig::WriteDateTime(const QString& Ident, TDateTime Value)
{
    StoredForms forms;
    write(Ident, DateTimeToStr(Value));
}

void TKyConfig::WriteDate(const QString& Ident, TDateTime Value)
{
    WriteDateTime(Ident, Value.datePart());
}

void TKyConfig::WriteTime(const QString& Ident, TDateTime Value)
{
    // The date is dropped before formatting, so two values at the same time on different days are
    // stored alike.
    WriteDateTime(Ident, Value.timePart());
}

void TKyConfig::WriteBool(const QString& Ident, bool Value)
{
    WriteInteger(Ident, Value ? 1 : 0);
}
