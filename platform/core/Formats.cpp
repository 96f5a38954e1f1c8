/*
 * Turns numbers, amounts, dates and times into text and back, following one settings object shared
 * by the whole process. A number becomes a string of decimal digits with an exponent, is rounded
 * there, and is then written by the general, picture or Format layouts. Amounts with ordinary
 * pictures take a shorter path in integers that has to give the same text. Pictures are scanned
 * once and kept per thread, while CurrPicture and PlainDateMask hold their own prepared form for
 * repeated use. Dates are decoded into parts and written token by token. Reading uses scanners
 * that advance a position; the Try functions return nullopt where the StrTo functions throw
 * EConvertError.
 */
#include "Formats.h"
#include "FormatsPadded.h"

#include "Exception.h"
#include "Variant.h"

#include <vector>
#include <QDate>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

FormatSettings& formatSettings()
{
    // Built on the first call and handed out by mutable reference, so a change made by one caller
    // shows in the next text formatted or read anywhere in the process. PlainDateMask is the
    // exception: it copies the separators when it is built.
    static FormatSettings settings;
    return settings;
}

namespace {

// ---------------------------------------------------------------------------------------------
// Decimal digits of a number: value = 0.d1d2d3... x 10^exponent. The digits carry no leading or
// trailing zeros; no digits at all is zero. All rounding of the formatting routines happens on
// these digits, half away from zero, so a Currency never passes through a double.

struct Decimal {
    // Rounding a small negative number to nothing can leave this set on a zero, so code that
    // prints a sign also has to check isZero() after rounding.
    bool negative = false;
    // ASCII digits, most significant first. 1234.5 is "12345" with exponent 4, 1200 is "12" with
    // exponent 4, and 0.05 is "5" with exponent -1.
    std::string digits;
    int exponent = 0;

    bool isZero() const { return digits.empty(); }
};

// Restores the rule that digits carry no outer zeros. A leading zero dropped lowers the exponent
// by one, while a trailing zero can go without changing the value: "00120" with exponent 3 becomes
// "12" with exponent 1, which is 1.2 both times. The sign is left to the caller.
void normalize(Decimal& d)
{
    const std::size_t lead = d.digits.find_first_not_of('0');
    if (lead == std::string::npos) {
        d.digits.clear();
        d.exponent = 0;
        return;
    }
    d.digits.erase(0, lead);
    d.exponent -= int(lead);
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
}

// A finite double with `significant` (1..17) significant digits, rounded to nearest.
Decimal decimalFromDouble(double value, int significant)
{
    Decimal d;
    // signbit also reports -0.0 as negative, which is why the sign is cleared again below once the
    // digits turn out to be zero.
    d.negative = std::signbit(value);
    char buf[64];
    // Scientific form puts one digit before the point, so asking for `significant - 1` decimals
    // gives exactly `significant` digits. 1234.5 with 15 digits comes out as
    // "1.23450000000000e+03", whatever the locale.
    const auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, significant - 1);
    const std::string_view text(buf, std::size_t(res.ptr - buf));
    const std::size_t e = text.find('e');
    for (char ch : text.substr(0, e))
        if (ch >= '0' && ch <= '9')
            d.digits += ch;
    int exp = 0;
    std::size_t k = e + 1;
    bool expNegative = false;
    // from_chars does not accept a leading '+', so the exponent's sign is taken off by hand first.
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) {
        expNegative = text[k] == '-';
        ++k;
    }
    std::from_chars(text.data() + k, text.data() + text.size(), exp);
    // The text reads d.ddd x 10^exp but Decimal means 0.dddd, one place further left, hence the
    // extra one: 1234.5 has exp 3 and exponent 4.
    d.exponent = (expNegative ? -exp : exp) + 1;
    normalize(d);
    if (d.isZero())
        d.negative = false;
    return d;
}

// `value` counts units of 10^-scaleDigits. 12345 with four scale digits has five digits and
// exponent 5 - 4 = 1, which reads as 1.2345; with none it is the integer itself.
Decimal decimalFromInteger(std::int64_t value, int scaleDigits)
{
    Decimal d;
    d.negative = value < 0;
    // Negated as unsigned, because the smallest 64-bit integer has no positive counterpart in the
    // signed type.
    const std::uint64_t mag = d.negative ? std::uint64_t(0) - std::uint64_t(value) : std::uint64_t(value);
    d.digits = std::to_string(mag);
    d.exponent = int(d.digits.size()) - scaleDigits;
    normalize(d);
    if (d.isZero())
        d.negative = false;
    return d;
}

Decimal decimalFromCurrency(Currency value)
{
    // The four matches Currency::Scale; the two have to change together.
    return decimalFromInteger(value.raw(), 4);
}

// Keeps the first `keep` digits (none or fewer when keep <= 0), rounding half away from zero.
void roundDigits(Decimal& d, int keep)
{
    // Zero has nothing to round, and a number with no more digits than `keep` is already exact.
    if (d.isZero() || keep >= int(d.digits.size()))
        return;
    // The digit just after the cut is then one of the implied zeros in front of the digits, so the
    // result is zero. 0.004 to one decimal has exponent -2 and keep -1. With keep equal to 0 the
    // first digit still decides: 0.05 to one decimal becomes 0.1.
    if (keep < 0) {
        d.digits.clear();
        d.exponent = 0;
        return;
    }
    const bool up = d.digits[std::size_t(keep)] >= '5';
    d.digits.resize(std::size_t(keep));
    if (up) {
        // Carries through the nines. 9.99 to one decimal keeps "99", which turns into "00"; the
        // carry then runs off the front, a '1' is inserted and the exponent grows from 1 to 2,
        // giving 10.
        int i = keep - 1;
        while (i >= 0 && d.digits[std::size_t(i)] == '9') {
            d.digits[std::size_t(i)] = '0';
            --i;
        }
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            d.exponent += 1;
        } else {
            ++d.digits[std::size_t(i)];
        }
    }
    // The cut and the carry can both leave zeros at the end, which the other routines do not
    // expect.
    normalize(d);
}

void roundToDecimals(Decimal& d, int decimals)
{
    // The exponent is the count of integer digits, so adding the decimals gives the digits to
    // keep: 12.345 to two decimals keeps 2 + 2 and becomes 12.35. A number below 0.1 has a
    // negative exponent, which is how `keep` can fall to zero or less.
    roundDigits(d, d.exponent + decimals);
}

// Digits before the decimal point ("" below one).
std::string integerDigits(const Decimal& d)
{
    if (d.exponent <= 0)
        return {};
    std::string s = d.digits.substr(0, std::size_t(d.exponent));
    // Puts back the trailing zeros that normalize removed: "12" with exponent 4 becomes "1200".
    s.append(std::size_t(d.exponent) - s.size(), '0');
    return s;
}

// Digits after the decimal point, without trailing zeros.
std::string fractionDigits(const Decimal& d)
{
    if (d.isZero() || d.exponent >= int(d.digits.size()))
        return {};
    if (d.exponent >= 0)
        return d.digits.substr(std::size_t(d.exponent));
    // A negative exponent stands for zeros between the point and the first digit: 0.05 is "5" with
    // exponent -1 and gives "05".
    return std::string(std::size_t(-d.exponent), '0') + d.digits;
}

QString latin(const std::string& s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

QString grouped(const std::string& intDigits, QChar separator)
{
    QString out;
    const int n = int(intDigits.size());
    for (int i = 0; i < n; ++i) {
        out += QLatin1Char(intDigits[std::size_t(i)]);
        // Counting the digits still to come places the separators from the right: in 1234567 they
        // follow the 1 (six left) and the 4 (three left), and none follows the last digit.
        const int remaining = n - 1 - i;
        if (remaining > 0 && remaining % 3 == 0)
            out += separator;
    }
    return out;
}

QString nonFiniteText(double value)
{
    // These words do not depend on the settings, and the number readers below do not take them
    // back, since they require at least one digit.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// General format: fixed notation unless the decimal exponent is below -4 or at least `precision`;
// the digits are expected rounded to `precision` significant digits already.
QString generalText(const Decimal& d, int precision)
{
    if (d.isZero())
        return QStringLiteral("0");
    const QChar decSep = formatSettings().decimalSeparator;
    QString out;
    if (d.negative)
        out += QLatin1Char('-');
    // The exponent as it would be printed after a single leading digit. With precision 15, 0.0001
    // gives -4 and stays in fixed notation, 0.00001 gives -5 and prints as 1E-5, and 10^15 gives
    // 15 and prints as 1E15.
    const int sciExp = d.exponent - 1;
    if (sciExp >= precision || sciExp < -4) {
        out += QLatin1Char(d.digits[0]);
        if (d.digits.size() > 1) {
            out += decSep;
            out += latin(d.digits.substr(1));
        }
        out += QLatin1Char('E');
        if (sciExp < 0)
            out += QLatin1Char('-');
        out += QString::number(std::abs(sciExp));
        return out;
    }
    const std::string intPart = integerDigits(d);
    out += intPart.empty() ? QStringLiteral("0") : latin(intPart);
    const std::string frac = fractionDigits(d);
    if (!frac.empty()) {
        out += decSep;
        out += latin(frac);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Picture formats ("#,##0.00;(#,##0.00);zero").

bool isQuote(QChar c)
{
    return c == QLatin1Char('\'') || c == QLatin1Char('"');
}

QStringList pictureSections(const QString& format)
{
    QStringList sections;
    QString current;
    // Null outside quotes, otherwise the quote that opened the literal. Only the same character
    // closes it, so a ';' or the other kind of quote inside is plain text.
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (isQuote(c)) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
            continue;
        }
        // The quotes stay in the section, because scanPicture and renderPictureInto read them
        // again to tell literals from placeholders.
        current += c;
    }
    // Added even when empty, so a format always has at least one section and index 0 exists for
    // the fallback.
    sections << current;
    return sections;
}

bool isExponentAt(const QString& s, qsizetype i)
{
    // Without a sign after it an E is an ordinary letter and is printed as it stands.
    return (s[i] == QLatin1Char('E') || s[i] == QLatin1Char('e')) && i + 1 < s.size()
           && (s[i + 1] == QLatin1Char('+') || s[i + 1] == QLatin1Char('-'));
}

struct Picture {
    QString text;
    // Counts both '0' and '#' before the point. Rendering compares it with the number of digits to
    // decide which digit falls on which placeholder.
    int intPlaceholders = 0;
    int minInt = 0; // integer digit positions from the first '0' on
    int minDec = 0; // decimal digit positions up to the last '0'
    // Counts both '0' and '#' after the point; the value is rounded to this many decimals before
    // it is rendered.
    int maxDec = 0;
    // Set by a comma anywhere before the point. The comma marks no position: grouping is in threes
    // wherever it stands.
    bool thousands = false;
    bool scientific = false;
    // Digit positions, separators and at most one point only: every digit printed in order.
    bool plain = false;
};

Picture scanPicture(const QString& text)
{
    Picture p;
    p.text = text;
    bool afterPoint = false;
    int firstZero = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isQuote(c)) {
            const qsizetype close = text.indexOf(c, i + 1);
            // An unclosed quote makes the rest of the section literal text, so nothing after it
            // counts as a placeholder. Rendering treats it the same way.
            if (close < 0)
                break;
            i = close;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (!afterPoint) {
                if (c == QLatin1Char('0') && firstZero < 0)
                    firstZero = p.intPlaceholders;
                ++p.intPlaceholders;
            } else {
                ++p.maxDec;
                // Takes the count so far, so a '0' also makes the '#' before it obligatory:
                // "0.#0#" has minDec 2 and maxDec 3.
                if (c == QLatin1Char('0'))
                    p.minDec = p.maxDec;
            }
        } else if (c == QLatin1Char('.')) {
            afterPoint = true;
        } else if (c == QLatin1Char(',')) {
            if (!afterPoint)
                p.thousands = true;
        } else if (isExponentAt(text, i)) {
            p.scientific = true;
            // The zeros after the E give the width of the exponent and must not be counted as
            // decimals.
            break;
        }
    }
    // Positions from the first '0' onwards are obligatory even where they are '#': "#,##0" has
    // four placeholders with the first zero at index 3, so minInt is 1, while "0##" gives 3.
    p.minInt = firstZero < 0 ? 0 : p.intPlaceholders - firstZero;
    const bool onlyDigits = std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',') || c == QLatin1Char('.');
    });
    const qsizetype points = text.count(QLatin1Char('.'));
    // A section with neither placeholder nor point, such as "," or an empty one, has nowhere to
    // put digits and prints none. The plain path would print the integer digits, so such a section
    // has to stay out of it.
    p.plain = onlyDigits && points <= 1 && (p.intPlaceholders > 0 || points == 1);
    return p;
}

// Writes the picture with the rounded magnitude `value`; `exponent` is the power of ten shown by
// an "E+00" part. The characters are gathered on the stack and, blanks first up to `width`,
// copied once into the text: reports format a number for every row.
// `intDigits` are the digits before the decimal point ("" below one), `fracDigits` those after it
// without trailing zeros.
void renderPictureInto(QString& into, const Picture& p, std::string_view intDigits, std::string_view fracDigits,
                       int exponent, bool minus, int width = 0)
{
    const FormatSettings& fs = formatSettings();
    // With an exponent the integer part is limited to the placeholders, and it is printed without
    // separators.
    const bool group = p.thousands && !p.scientific;

    if (p.plain) {
        // The sign, every integer digit (zeros first up to the picture's), grouped, and the
        // decimals after the separator (zeros after up to the picture's), written straight into
        // the text.
        const int given = int(intDigits.size());
        // The sizes are worked out first because the characters are then written through a bare
        // pointer: `length` must match exactly what the loops below emit. For "#,##0.00" and
        // 1234.5 there are four integer digits, one separator and two decimals, so 4 + 1 + 3 = 8
        // characters.
        const int intCount = std::max(given, p.minInt);
        const int zeros = intCount - given;
        const int fracCount = std::max(int(fracDigits.size()), p.minDec);
        const int separators = group && intCount > 1 ? (intCount - 1) / 3 : 0;
        const qsizetype length = (minus ? 1 : 0) + intCount + separators + (fracCount == 0 ? 0 : 1 + fracCount);
        // A text already wider than `width` gets no blanks and is never cut.
        const qsizetype blanks = std::max<qsizetype>(0, width - length);
        const qsizetype at = into.size();
        into.resize(at + blanks + length);
        // Taken after the resize, which may move the text to another block.
        QChar* o = into.data() + at;
        for (qsizetype k = 0; k < blanks; ++k)
            *o++ = QLatin1Char(' ');
        if (minus)
            *o++ = QLatin1Char('-');
        for (int k = 0; k < intCount; ++k) {
            *o++ = QLatin1Char(k < zeros ? '0' : intDigits[std::size_t(k - zeros)]);
            const int remaining = intCount - 1 - k;
            if (group && remaining > 0 && remaining % 3 == 0)
                *o++ = fs.thousandSeparator;
        }
        if (fracCount > 0) {
            *o++ = fs.decimalSeparator;
            for (int k = 0; k < fracCount; ++k)
                *o++ = QLatin1Char(k < int(fracDigits.size()) ? fracDigits[std::size_t(k)] : '0');
        }
        return;
    }

    QVarLengthArray<char, 32> intPart;
    // The picture's obligatory zeros are put in front here, so that from now on padding zeros and
    // real digits are placed and grouped alike.
    for (int k = int(intDigits.size()); k < p.minInt; ++k)
        intPart.append('0');
    intPart.append(intDigits.data(), qsizetype(intDigits.size()));
    QVarLengthArray<char, 16> frac;
    frac.append(fracDigits.data(), qsizetype(fracDigits.size()));
    while (frac.size() < p.minDec)
        frac.append('0');
    const int intCount = int(intPart.size());

    QVarLengthArray<QChar, 96> out;
    if (minus)
        out.append(QLatin1Char('-'));
    // Writes the integer digits from `from` up to but not including `to`. An empty or negative
    // range writes nothing, which the first placeholder relies on when there are fewer digits than
    // positions.
    auto emitInt = [&](int from, int to) {
        for (int k = from; k < to; ++k) {
            out.append(QLatin1Char(intPart[std::size_t(k)]));
            const int remaining = intCount - 1 - k;
            if (group && remaining > 0 && remaining % 3 == 0)
                out.append(fs.thousandSeparator);
        }
    };
    auto emitText = [&](QStringView text) { out.append(text.data(), text.size()); };
    // Integer digits beyond the digit positions all go to the first one.
    const int offset = p.intPlaceholders - intCount;
    // The two indexes count placeholders met so far, not digits written. `offset` is negative when
    // the number has more integer digits than the picture has places.
    int intIndex = 0, decIndex = 0;
    bool afterPoint = false, afterExponent = false;
    const QString& t = p.text;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (isQuote(c)) {
            qsizetype close = t.indexOf(c, i + 1);
            if (close < 0)
                close = t.size();
            // Writes what is between the quotes; an unclosed literal runs to the end of the
            // section.
            emitText(QStringView(t).mid(i + 1, close - i - 1));
            i = close;
        } else if (afterExponent) {
            out.append(c);
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (!afterPoint) {
                // The digit that belongs to this placeholder. With "#-##" and 1234 the offset is 3
                // - 4 = -1, so the first place writes digits 0 and 1 and the result is 12-34. With
                // "##-##" and 12 the offset is 2: the first two places write nothing, and the text
                // is -12, where the dash is the literal.
                const int k = intIndex - offset;
                if (intIndex == 0)
                    emitInt(0, k + 1);
                else if (k >= 0)
                    emitInt(k, k + 1);
                ++intIndex;
            } else {
                // Trailing zeros are absent from `frac` beyond minDec, so a '#' past its end
                // prints nothing.
                if (decIndex < int(frac.size()))
                    out.append(QLatin1Char(frac[std::size_t(decIndex)]));
                ++decIndex;
            }
        } else if (c == QLatin1Char('.')) {
            if (!afterPoint) {
                afterPoint = true;
                // A picture such as ".00" has no integer place, so all integer digits go right
                // before the point: 12.5 gives 12.50.
                if (p.intPlaceholders == 0)
                    emitInt(0, intCount);
                // Written only if a decimal follows: "0.##" shows 5 as "5", with no separator left
                // hanging. Further points in the picture are ignored.
                if (!frac.empty())
                    out.append(fs.decimalSeparator);
            }
        } else if (c == QLatin1Char(',')) {
            // a flag, never printed
        } else if (p.scientific && isExponentAt(t, i)) {
            // With no integer placeholder and no point before the E, this is the last place where
            // the digits can still be written.
            if (p.intPlaceholders == 0 && !afterPoint)
                emitInt(0, intCount);
            out.append(c);
            // "E+" prints a sign for every exponent, "E-" only for a negative one.
            const bool alwaysSign = t[i + 1] == QLatin1Char('+');
            if (exponent < 0)
                out.append(QLatin1Char('-'));
            else if (alwaysSign)
                out.append(QLatin1Char('+'));
            i += 2;
            int zeros = 0;
            while (i < t.size() && t[i] == QLatin1Char('0') && zeros < 4) {
                ++zeros;
                ++i;
            }
            // The loop stopped on the first character after the zeros; stepping back lets the
            // increment of the for loop land on it.
            --i;
            // The zeros in the picture are a minimum width: "E+00" shows exponent 3 as E+03 and
            // exponent 100 as E+100.
            emitText(QString::number(std::abs(exponent)).rightJustified(std::max(zeros, 1), QLatin1Char('0')));
            afterExponent = true;
        } else {
            out.append(c);
        }
    }
    const qsizetype blanks = std::max<qsizetype>(0, width - out.size());
    const qsizetype at = into.size();
    into.resize(at + blanks + out.size());
    std::fill_n(into.begin() + at, blanks, QLatin1Char(' '));
    std::copy(out.cbegin(), out.cend(), into.begin() + at + blanks);
}

QString renderPicture(const Picture& p, std::string_view intDigits, std::string_view fracDigits, int exponent,
                      bool minus, int width = 0)
{
    QString text;
    renderPictureInto(text, p, intDigits, fracDigits, exponent, minus, width);
    return text;
}

// Formats the number held in `value` (with its sign) with a picture: the section follows the sign,
// and a value that rounds to zero under its section takes the zero section.
// A picture's sections, each scanned once. Reports and grids format thousands of values with
// the same few pictures, so the latest ones are kept for the thread.
struct ParsedPicture {
    QString format;
    QStringList sections;
    // One entry for each of `sections`, in the same order, so an index chosen from one is valid in
    // the other.
    std::vector<Picture> pictures;
    // The section a positive, negative and zero value take: an empty or missing one is the first.
    std::array<int, 3> section{};
};

const ParsedPicture& parsedPicture(const QString& format)
{
    // The returned reference points into this vector and holds only until the same thread asks for
    // a picture that is not yet here, since adding or erasing moves the elements. Code that keeps
    // a picture longer has to copy it, as CurrPicture does.
    thread_local std::vector<ParsedPicture> cache;
    // Compared as plain characters: the library's comparison is made for longer texts.
    const qsizetype n = format.size();
    for (const ParsedPicture& parsed : cache)
        if (parsed.format.size() == n
            && std::memcmp(parsed.format.constData(), format.constData(), std::size_t(n) * sizeof(QChar)) == 0)
            return parsed;
    // The one that was added first goes, even if it has been used since, because a hit does not
    // reorder the entries.
    if (cache.size() >= 16)
        cache.erase(cache.begin());
    ParsedPicture parsed{format, pictureSections(format), {}};
    for (const QString& section : parsed.sections)
        parsed.pictures.push_back(scanPicture(section));
    // The index stands for the kind of value: 0 positive, 1 negative, 2 zero. "0.00;;none" gives
    // {0, 0, 2}: the empty negative section falls back to the first.
    for (int wanted = 0; wanted < 3; ++wanted)
        parsed.section[std::size_t(wanted)] =
            wanted < parsed.sections.size() && !parsed.sections[wanted].isEmpty() ? wanted : 0;
    cache.push_back(std::move(parsed));
    return cache.back();
}

QString formatWithPicture(const QString& format, const Decimal& value, int width = 0)
{
    const ParsedPicture& parsed = parsedPicture(format);
    const QStringList& sections = parsed.sections;
    auto sectionIndex = [&](int wanted) {
        return wanted < sections.size() && !sections[wanted].isEmpty() ? wanted : 0;
    };
    int wanted = value.isZero() ? 2 : (value.negative ? 1 : 0);
    int index = sectionIndex(wanted);
    const Picture* p = &parsed.pictures[std::size_t(index)];

    Decimal magnitude = value;
    magnitude.negative = false;
    int exponent = 0;
    if (p->scientific) {
        // The number is rounded to the digits the mantissa can show, all integer places plus the
        // decimals. A picture without integer places still gets one digit before the point.
        const int intDigits = std::max(p->intPlaceholders, 1);
        roundDigits(magnitude, intDigits + p->maxDec);
        if (!magnitude.isZero()) {
            // Read after rounding, which may have raised the exponent. With "0.00E+00", 12345 is
            // kept as 123 with exponent 5, so it shows 5 - 1 = 4 as 1.23E+04; 9.999 rounds up to
            // 10 and shows 1.00E+01.
            exponent = magnitude.exponent - intDigits;
            magnitude.exponent = intDigits;
        }
    } else {
        roundToDecimals(magnitude, p->maxDec);
    }
    // Can be known only after rounding with the decimals of the section chosen first. -0.004 with
    // "0.00;(0.00)" starts in the negative section, becomes zero and, there being no third
    // section, prints 0.00 by the first.
    if (magnitude.isZero() && wanted != 2) {
        // Rounds to zero: the zero section, and never a minus sign.
        wanted = 2;
        index = sectionIndex(wanted);
        p = &parsed.pictures[std::size_t(index)];
        exponent = 0;
    }
    // A minus is added only when a negative value had to borrow the first section. A negative
    // section of its own, with parentheses for example, already says how the sign looks.
    const bool minus = wanted == 1 && index == 0;
    return renderPicture(*p, integerDigits(magnitude), fractionDigits(magnitude), exponent, minus, width);
}

// formatWithPicture for an amount, at the end of `into`: its four decimals rounded in integers,
// without the digit strings of a Decimal, when the picture shows at most four decimals and no
// exponent.
// An amount's ten thousandths rounded to Dec decimals, and the whole and decimal parts of that.
template <int Dec>
void splitAmount(std::uint64_t magnitude, std::uint64_t& rounded, std::uint64_t& whole, std::uint64_t& part)
{
    // `unit` is how many ten thousandths make one step of the last decimal shown, and `scale` how
    // many of those steps make a whole.
    constexpr std::uint64_t Pow10[] = {1, 10, 100, 1000, 10000};
    constexpr std::uint64_t unit = Pow10[4 - Dec];
    constexpr std::uint64_t scale = Pow10[Dec];
    // Doubling the remainder compares it with half a unit. 12345 (1.2345) with two decimals has
    // unit 100: 123 with remainder 45, and 90 is below 100, so it stays 123 and splits into 1 and
    // 23. 12350 doubles to exactly 100 and goes up to 124. With four decimals the unit is 1 and
    // the remainder is always 0.
    rounded = magnitude / unit + (magnitude % unit * 2 >= unit ? 1 : 0);
    whole = rounded / scale;
    part = rounded % scale;
}

// A plain picture's amount (renderPictureInto's text) written from its last character back on
// the stack, then copied once after its blanks: `part` holds `maxDec` decimals, of which those
// past the picture's zeros print only when not zero.
void renderPlainAmountInto(QString& into, const Picture& p, std::uint64_t whole, std::uint64_t part, bool minus,
                           int width)
{
    const FormatSettings& fs = formatSettings();
    char16_t buffer[48];
    char16_t* const end = buffer + std::size(buffer);
    char16_t* o = end;
    int decimals = p.maxDec;
    // Drops the optional zeros at the end, stopping at those the picture requires: with "0.00##" a
    // part of 5000 shrinks to 50 and prints two decimals.
    while (decimals > p.minDec && part % 10 == 0) {
        part /= 10;
        --decimals;
    }
    if (decimals > 0) {
        // Runs by count and not until `part` is used up, so the zeros after the point survive: a
        // part of 5 with two decimals prints 05.
        for (int k = 0; k < decimals; ++k) {
            *--o = char16_t(u'0' + part % 10);
            part /= 10;
        }
        *--o = fs.decimalSeparator.unicode();
    }
    const bool group = p.thousands;
    const char16_t separator = fs.thousandSeparator.unicode();
    // Goes on while digits remain or the picture still asks for zeros. With minInt 0 and no whole
    // part nothing is written, so 0.5 by "#.00" begins with the separator.
    for (int k = 0; whole != 0 || k < p.minInt; ++k) {
        // Going backwards, a separator is due before every digit that follows a complete group of
        // three, which never leaves one in front of the number.
        if (group && k > 0 && k % 3 == 0)
            *--o = separator;
        *--o = char16_t(u'0' + whole % 10);
        whole /= 10;
    }
    if (minus)
        *--o = u'-';
    const qsizetype length = end - o;
    const qsizetype blanks = std::max<qsizetype>(0, width - length);
    const qsizetype at = into.size();
    into.resize(at + blanks + length);
    // QChar holds a single 16-bit unit, so the characters can be copied as char16_t. The pointer
    // is taken after the resize for the same reason as in renderPictureInto.
    char16_t* d = reinterpret_cast<char16_t*>(into.data()) + at;
    std::fill_n(d, blanks, u' ');
    std::memcpy(d + blanks, o, std::size_t(length) * sizeof(char16_t));
}

void formatCurrencyWithParsedInto(QString& into, const ParsedPicture& parsed, Currency value, int width)
{
    const QString& format = parsed.format;
    auto sectionIndex = [&](int wanted) { return parsed.section[std::size_t(wanted)]; };
    const std::int64_t raw = value.raw();
    int wanted = raw == 0 ? 2 : (raw < 0 ? 1 : 0);
    int index = sectionIndex(wanted);
    const Picture* p = &parsed.pictures[std::size_t(index)];
    // An exponent or more than four decimals is beyond what splitAmount can produce, so those
    // pictures go through the digit strings.
    if (p->scientific || p->maxDec > 4) {
        into += formatWithPicture(format, decimalFromCurrency(value), width);
        return;
    }
    // Same unsigned negation as in decimalFromInteger, so the smallest amount also has a
    // magnitude.
    const std::uint64_t magnitude = raw < 0 ? std::uint64_t(0) - std::uint64_t(raw) : std::uint64_t(raw);
    // Half away from zero, on the digit after the last one shown; each count of decimals with its
    // own constant divisors, which the compiler turns into multiplications (a division takes some
    // thirty cycles, and a report formats a number for every row).
    std::uint64_t rounded = 0, whole = 0, part = 0;
    // Above four has been sent away already, so the default case is exactly four decimals.
    switch (p->maxDec) {
    case 0: splitAmount<0>(magnitude, rounded, whole, part); break;
    case 1: splitAmount<1>(magnitude, rounded, whole, part); break;
    case 2: splitAmount<2>(magnitude, rounded, whole, part); break;
    case 3: splitAmount<3>(magnitude, rounded, whole, part); break;
    default: splitAmount<4>(magnitude, rounded, whole, part); break;
    }
    // Has to happen before the rendering: the section was picked from the unrounded amount.
    // Matches the same step in formatWithPicture.
    if (rounded == 0 && wanted != 2) {
        // Rounds to zero: the zero section, and never a minus sign.
        wanted = 2;
        index = sectionIndex(wanted);
        renderPictureInto(into, parsed.pictures[std::size_t(index)], {}, {}, 0, false, width);
        return;
    }
    if (p->plain) {
        renderPlainAmountInto(into, *p, whole, part, wanted == 1 && index == 0, width);
        return;
    }
    char intBuf[24];
    char fracBuf[8];
    // Empty below one, as renderPictureInto expects; a "0" here would be printed even by a picture
    // made only of '#'.
    const std::string_view intDigits =
        whole == 0
            ? std::string_view()
            : std::string_view(intBuf, std::size_t(std::to_chars(intBuf, intBuf + sizeof intBuf, whole).ptr - intBuf));
    int fracCount = part == 0 ? 0 : p->maxDec;
    // Filled from the last decimal backwards, so leading zeros are kept: a part of 5 with two
    // decimals becomes "05".
    for (int k = p->maxDec - 1; k >= 0; --k) {
        fracBuf[k] = char('0' + part % 10);
        part /= 10;
    }
    // renderPictureInto wants no trailing zeros and adds back those the picture requires: a part
    // of 50 goes over as "5".
    while (fracCount > 0 && fracBuf[fracCount - 1] == '0')
        --fracCount;
    const bool minus = wanted == 1 && index == 0;
    renderPictureInto(into, *p, intDigits, std::string_view(fracBuf, std::size_t(fracCount)), 0, minus, width);
}

void formatCurrencyWithPictureInto(QString& into, const QString& format, Currency value, int width)
{
    formatCurrencyWithParsedInto(into, parsedPicture(format), value, width);
}

QString formatCurrencyWithPicture(const QString& format, Currency value, int width)
{
    QString text;
    formatCurrencyWithPictureInto(text, format, value, width);
    return text;
}

// ---------------------------------------------------------------------------------------------
// Dates and times.

// A date's text as it is written: on the stack, copied once into the result.
class TextBuffer {
public:
    TextBuffer& operator+=(QChar c)
    {
        m_chars.append(c);
        return *this;
    }
    TextBuffer& operator+=(QStringView text)
    {
        m_chars.append(text.data(), text.size());
        return *this;
    }
    TextBuffer& operator+=(const QString& text) { return *this += QStringView(text); }
    QString text() const { return QString(m_chars.constData(), m_chars.size()); }
    void appendTo(QString& into) const { into.append(m_chars.constData(), m_chars.size()); }

private:
    // Room for 64 characters without the heap; a longer text moves there by itself.
    QVarLengthArray<QChar, 64> m_chars;
};

// The letter in capitals, without the character tables for plain ASCII.
char16_t upperOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 128)
        return u >= 'a' && u <= 'z' ? char16_t(u - 32) : u;
    return c.toUpper().unicode();
}

// The number's digits with zeros in front up to `width` (a date's part: at most 4), and its sign
// before them, written at `o`; returns the end. At most eleven characters.
char16_t* writePadded(char16_t* o, int value, int width)
{
    char digits[12];
    // Unsigned, so the magnitude of the smallest int is representable.
    unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
    int n = 0;
    // Runs at least once, so 0 still gives a digit. The digits come out last first and are written
    // back in reverse below.
    do {
        digits[n++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    // The sign is not counted in `width`: 7 with width 2 is 07 and -5 is -05.
    if (value < 0)
        *o++ = u'-';
    for (int k = n; k < width; ++k)
        *o++ = u'0';
    while (n > 0)
        *o++ = char16_t(digits[--n]);
    return o;
}

// Written in place, as a report formats a date for every row.
void appendPadded(TextBuffer& out, int value, int width)
{
    char16_t text[16];
    out += QStringView(text, writePadded(text, value, width) - text);
}

bool startsWithCi(const QString& s, qsizetype i, QLatin1String word)
{
    // Near the end of the text mid() returns fewer characters, so the comparison simply fails and
    // no length check is needed.
    return s.mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// Whether the format (outside quoted text) asks for a 12-hour clock.
bool hasAmPm(const QString& fmt)
{
    // Looks at the whole format, because the hour is normally written before the marker that
    // decides how it reads.
    for (qsizetype i = 0; i < fmt.size(); ++i) {
        const QChar c = fmt[i];
        if (isQuote(c)) {
            const qsizetype close = fmt.indexOf(c, i + 1);
            if (close < 0)
                return false;
            i = close;
        } else if (c == QLatin1Char('a') || c == QLatin1Char('A')) {
            if (startsWithCi(fmt, i, QLatin1String("am/pm")) || startsWithCi(fmt, i, QLatin1String("a/p"))
                || startsWithCi(fmt, i, QLatin1String("ampm")))
                return true;
        }
    }
    return false;
}

bool isMidnight(const TDateTime::Parts& p)
{
    return p.hour == 0 && p.minute == 0 && p.second == 0 && p.msec == 0;
}

void appendDateTime(TextBuffer& out, const QString& fmt, const TDateTime::Parts& p, int depth)
{
    // Formats that name other formats (c, ddddd, t, ...) expand at most two levels deep.
    if (depth > 2)
        return;
    const FormatSettings& fs = formatSettings();
    // Worked out only for the formats that show them.
    const auto dayIndex = [&p] { return QDate(p.year, p.month, p.day).dayOfWeek() % 7; }; // 0 = Sunday
    // The last token written by this call. Literal text and separators do not reset it, which is
    // how the "mm" in "hh:mm" is still recognised as following an hour.
    char lastToken = 0;
    const qsizetype n = fmt.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = fmt[i];
        if (isQuote(c)) {
            qsizetype close = fmt.indexOf(c, i + 1);
            // An unclosed quote makes everything after it literal; the position then passes `n`
            // and ends the loop.
            if (close < 0)
                close = n;
            out += fmt.mid(i + 1, close - i - 1);
            i = close + 1;
            continue;
        }
        const char16_t upper = upperOf(c);
        const char token = c.unicode() < 128 ? char(upper) : 0;
        qsizetype j = i + 1;
        // A token is a run of the same letter in either case, and its length chooses the form.
        // Separators, plain letters and other text override the run further down to advance by
        // their own length.
        while (j < n && (fmt[j] == c || upperOf(fmt[j]) == upper))
            ++j;
        const int count = int(j - i);
        switch (token) {
        case 'Y':
            // One or two letters give the last two digits of the year, three or more give four
            // digits.
            if (count <= 2)
                appendPadded(out, p.year % 100, 2);
            else
                appendPadded(out, p.year, 4);
            break;
        case 'M':
            // Right after an hour, one or two m's mean minutes.
            if (lastToken == 'H' && count <= 2) {
                appendPadded(out, p.minute, count == 1 ? 1 : 2);
                // Stored as minutes so that a later m is a month again: in "hh:mm mm" the second
                // pair is the month. The continue is needed because the end of the loop would
                // store 'M'.
                lastToken = 'N';
                i = j;
                continue;
            }
            if (count <= 2)
                appendPadded(out, p.month, count);
            else
                out += (count == 3 ? fs.shortMonthNames : fs.longMonthNames).value(p.month - 1);
            break;
        case 'D':
            // One or two letters give the number, three and four the short and long day name, five
            // the short date format, six or more the long one.
            if (count <= 2)
                appendPadded(out, p.day, count);
            else if (count == 3)
                out += fs.shortDayNames.value(dayIndex());
            else if (count == 4)
                out += fs.longDayNames.value(dayIndex());
            else
                appendDateTime(out, count == 5 ? fs.shortDateFormat : fs.longDateFormat, p, depth + 1);
            break;
        case 'H': {
            int hour = p.hour;
            if (hasAmPm(fmt)) {
                // On a 12-hour clock 0 and 12 both read 12, and 13 reads 1.
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            appendPadded(out, hour, count == 1 ? 1 : 2);
            break;
        }
        case 'N': appendPadded(out, p.minute, count == 1 ? 1 : 2); break;
        case 'S': appendPadded(out, p.second, count == 1 ? 1 : 2); break;
        case 'Z': appendPadded(out, p.msec, count == 1 ? 1 : 3); break;
        case 'T': appendDateTime(out, count == 1 ? fs.shortTimeFormat : fs.longTimeFormat, p, depth + 1); break;
        case 'C':
            appendDateTime(out, fs.shortDateFormat, p, depth + 1);
            // At exactly midnight the date stands alone, without a blank or a time.
            if (!isMidnight(p)) {
                out += QLatin1Char(' ');
                appendDateTime(out, fs.longTimeFormat, p, depth + 1);
            }
            break;
        case 'A': {
            const bool pm = p.hour >= 12;
            if (startsWithCi(fmt, i, QLatin1String("am/pm"))) {
                // Copies the letters from the format itself, so their case is kept: "AM/PM" gives
                // PM and "am/pm" gives pm. Only "ampm" uses the words of the settings.
                out += fmt.mid(pm ? i + 3 : i, 2);
                // The run counted only the letter a, so the length of the whole marker replaces
                // it.
                j = i + 5;
            } else if (startsWithCi(fmt, i, QLatin1String("a/p"))) {
                out += fmt[pm ? i + 2 : i];
                j = i + 3;
            } else if (startsWithCi(fmt, i, QLatin1String("ampm"))) {
                out += pm ? fs.timePMString : fs.timeAMString;
                j = i + 4;
            } else {
                out += c;
                j = i + 1;
                i = j;
                continue; // a plain letter is text, not a token
            }
            break;
        }
        case '/':
            out += fs.dateSeparator;
            // Advances by one character and not by the run, so "//" prints two separators.
            j = i + 1;
            i = j;
            continue;
        case ':':
            out += fs.timeSeparator;
            j = i + 1;
            i = j;
            continue;
        default:
            out += c;
            i += 1;
            continue;
        }
        lastToken = token;
        i = j;
    }
}

QString convertMessage(const char* pattern, const QString& text)
{
    return QString::fromUtf8(pattern).arg(text);
}

// ---------------------------------------------------------------------------------------------
// Reading numbers.

bool isAsciiDigit(QChar c)
{
    // Narrower than QChar::isDigit, which also accepts digits of other scripts; the readers
    // subtract '0' from the character and would get wrong values from those.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

template <typename T> std::optional<T> parseInteger(const QString& s)
{
    using U = std::make_unsigned_t<T>;
    const QString t = s.trimmed();
    const qsizetype n = t.size();
    qsizetype i = 0;
    bool negative = false;
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    unsigned base = 10;
    if (i < n && t[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && t[i] == QLatin1Char('0')
               && (t[i + 1] == QLatin1Char('x') || t[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    // A sign or a hexadecimal prefix without digits is not a number.
    if (i == n)
        return std::nullopt;
    // Hexadecimal text is a bit pattern ("$FFFFFFFF" is -1); decimal text must fit the signed range.
    const U limit =
        base == 16 ? std::numeric_limits<U>::max() : U(std::numeric_limits<T>::max()) + (negative ? 1u : 0u);
    U acc = 0;
    for (; i < n; ++i) {
        const char16_t ch = t[i].unicode();
        unsigned digit;
        if (ch >= u'0' && ch <= u'9')
            digit = ch - u'0';
        else if (base == 16 && ch >= u'a' && ch <= u'f')
            digit = ch - u'a' + 10;
        else if (base == 16 && ch >= u'A' && ch <= u'F')
            digit = ch - u'A' + 10;
        else
            return std::nullopt;
        // Asks whether acc * base + digit would pass the limit without computing it. For int,
        // "2147483648" reaches acc 214748364 with digit 8: (2147483647 - 8) / 10 is 214748363, so
        // it is refused. With a minus the limit is one higher, the quotient is 214748364 and it is
        // accepted.
        if (acc > (limit - digit) / base)
            return std::nullopt;
        acc = U(acc * base + digit);
    }
    // Negated as unsigned before the cast, so the smallest value of the type can be read.
    return negative ? T(U(U(0) - acc)) : T(acc);
}

// The syntax shared by StrToFloat and StrToCurr: [sign] digits [decimal separator digits]
// [E [sign] digits], at least one mantissa digit.
struct NumberText {
    bool negative = false;
    std::string intDigits;
    std::string fracDigits;
    long exponent = 0;
};

std::optional<NumberText> scanNumberText(const QString& s)
{
    const QString t = s.trimmed();
    // Only the decimal separator of the settings is understood. Text with thousands separators is
    // refused at the final position check.
    const QChar decSep = formatSettings().decimalSeparator;
    const qsizetype n = t.size();
    qsizetype i = 0;
    NumberText r;
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        r.negative = t[i] == QLatin1Char('-');
        ++i;
    }
    while (i < n && isAsciiDigit(t[i]))
        r.intDigits += char(t[i++].unicode());
    if (i < n && t[i] == decSep) {
        ++i;
        while (i < n && isAsciiDigit(t[i]))
            r.fracDigits += char(t[i++].unicode());
    }
    // Digits may be missing on one side of the separator, not on both.
    if (r.intDigits.empty() && r.fracDigits.empty())
        return std::nullopt;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        ++i;
        bool expNegative = false;
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
            expNegative = t[i] == QLatin1Char('-');
            ++i;
        }
        if (i == n || !isAsciiDigit(t[i]))
            return std::nullopt;
        while (i < n && isAsciiDigit(t[i])) {
            // Stops growing after six digits so that a long exponent cannot overflow, while its
            // remaining digits are still consumed. What is left is far beyond what a double or a
            // Currency can hold.
            if (r.exponent < 100000)
                r.exponent = r.exponent * 10 + (t[i].unicode() - u'0');
            ++i;
        }
        if (expNegative)
            r.exponent = -r.exponent;
    }
    if (i != n)
        return std::nullopt;
    return r;
}

std::optional<double> parseFloat(const QString& s)
{
    const std::optional<NumberText> r = scanNumberText(s);
    if (!r)
        return std::nullopt;
    // Rebuilt with a point because from_chars knows no other separator: with a comma in the
    // settings, "1,5" becomes "1.5e0".
    std::string text = r->negative ? "-" : "";
    text += r->intDigits.empty() ? "0" : r->intDigits;
    if (!r->fracDigits.empty())
        text += "." + r->fracDigits;
    text += "e" + std::to_string(r->exponent);
    double value = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // from_chars reports too large and too small with the same code, so the digits have to tell
    // which it was.
    if (res.ec == std::errc::result_out_of_range) {
        // Too small gives zero, too large is an error.
        const std::string all = r->intDigits + r->fracDigits;
        const std::size_t lead = all.find_first_not_of('0');
        if (lead == std::string::npos)
            return 0.0;
        // Where the first significant digit stands relative to the point, as a power of ten.
        // "1E400" gives 1 - 0 + 400 = 401, an error; "1E-400" gives -399 and reads as zero.
        const long magnitude = long(r->intDigits.size()) - long(lead) + r->exponent;
        if (magnitude < 0)
            return r->negative ? -0.0 : 0.0;
        return std::nullopt;
    }
    if (res.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<Currency> parseCurrency(const QString& s)
{
    const std::optional<NumberText> r = scanNumberText(s);
    if (!r)
        return std::nullopt;
    std::string digits = r->intDigits + r->fracDigits;
    const std::size_t lead = digits.find_first_not_of('0');
    if (lead == std::string::npos)
        return Currency();
    digits.erase(0, lead);
    // raw = digits x 10^shift
    const long shift = r->exponent - long(r->fracDigits.size()) + 4;
    // How many digits the amount has in ten thousandths. "12,34567" has digits 1234567 and shift 0
    // - 5 + 4 = -1, so six are kept, and the 7 after them rounds 123456 up to 123457, that is
    // 12.3457.
    const long keep = long(digits.size()) + shift;
    // No 64-bit integer has more than 19 digits. The check also bounds the loop below when the
    // exponent is huge.
    if (keep > 19)
        return std::nullopt;
    // Nineteen digits can still exceed 64 bits, so the sum is made wider and compared with the
    // limit afterwards.
    __int128 raw = 0;
    for (long k = 0; k < keep; ++k)
        raw = raw * 10 + (k < long(digits.size()) ? digits[std::size_t(k)] - '0' : 0);
    // With keep equal to 0 the first digit alone decides: 0.00005 becomes one ten thousandth. A
    // negative keep means the number is smaller still and stays zero.
    if (keep >= 0 && keep < long(digits.size()) && digits[std::size_t(keep)] >= '5')
        raw += 1;
    const __int128 limit = __int128(std::numeric_limits<std::int64_t>::max()) + (r->negative ? 1 : 0);
    if (raw > limit)
        return std::nullopt;
    return Currency::fromRaw(std::int64_t(r->negative ? -raw : raw));
}

// ---------------------------------------------------------------------------------------------
// Reading dates and times.

bool scanNumber(const QString& s, qsizetype& pos, int& value, int& digits)
{
    value = 0;
    digits = 0;
    while (pos < s.size() && isAsciiDigit(s[pos])) {
        // Accumulates nine digits at most, which fit an int, but goes on counting so that a longer
        // number is refused and not cut short. The position moves on even then, so a caller that
        // gets false should drop it.
        if (digits < 9)
            value = value * 10 + (s[pos].unicode() - u'0');
        ++digits;
        ++pos;
    }
    return digits > 0 && digits <= 9;
}

bool isDateSeparator(QChar c)
{
    // Dash and point are accepted whatever the settings say; scanDate still wants the same
    // separator in both places.
    return c == formatSettings().dateSeparator || c == QLatin1Char('-') || c == QLatin1Char('.');
}

enum class DateOrder { DMY, MDY, YMD };

DateOrder shortDateOrder()
{
    // The first d, m or y in the short date format decides the order in which typed dates are
    // read, so changing that setting also changes how "03/04" is understood.
    for (QChar c : formatSettings().shortDateFormat) {
        const QChar u = c.toUpper();
        if (u == QLatin1Char('D'))
            return DateOrder::DMY;
        if (u == QLatin1Char('M'))
            return DateOrder::MDY;
        if (u == QLatin1Char('Y'))
            return DateOrder::YMD;
    }
    return DateOrder::DMY;
}

// A two-digit year falls in the hundred years that begin `window` years before the current one.
int expandYear(int year, int window)
{
    const int start = QDate::currentDate().year() - window;
    // Puts the year in the century of `start` and moves it on if it falls before it. In 2024 with
    // a window of 50, start is 1974: 80 becomes 1980, while 30 becomes 1930 and then 2030. A
    // window of 0 keeps the current century.
    year += start / 100 * 100;
    if (window > 0 && year < start)
        year += 100;
    return year;
}

bool scanDate(const QString& s, qsizetype& pos, double& out)
{
    int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l2 = 0, l3 = 0;
    if (!scanNumber(s, pos, n1, l1))
        return false;
    if (pos >= s.size() || !isDateSeparator(s[pos]))
        return false;
    const QChar sep = s[pos++];
    if (!scanNumber(s, pos, n2, l2))
        return false;
    bool hasYear = false;
    // The year is read only when the separator is repeated and a digit follows. Otherwise the
    // position stays before it and the caller decides whether the rest is acceptable.
    if (pos + 1 < s.size() && s[pos] == sep && isAsciiDigit(s[pos + 1])) {
        ++pos;
        if (!scanNumber(s, pos, n3, l3))
            return false;
        hasYear = true;
    }
    int day = 0, month = 0, year = 0, yearDigits = 0;
    switch (shortDateOrder()) {
    case DateOrder::DMY: day = n1, month = n2, year = n3, yearDigits = l3; break;
    case DateOrder::MDY: month = n1, day = n2, year = n3, yearDigits = l3; break;
    case DateOrder::YMD:
        // With only two numbers the leading year is the one left out, so they are month and day.
        if (hasYear)
            year = n1, yearDigits = l1, month = n2, day = n3;
        else
            month = n1, day = n2;
        break;
    }
    if (!hasYear)
        year = QDate::currentDate().year();
    else if (yearDigits <= 2)
        year = expandYear(year, formatSettings().twoDigitYearCenturyWindow);
    if (year < 1 || year > 9999 || !QDate(year, month, day).isValid())
        return false;
    out = TDateTime::fromDate(year, month, day).value();
    return true;
}

bool matchWordCi(const QString& s, qsizetype& pos, const QString& word)
{
    // An empty word would match everywhere, so a blank AM or PM setting must never count as found.
    if (word.isEmpty() || s.mid(pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
        return false;
    pos += word.size();
    return true;
}

bool scanTime(const QString& s, qsizetype& pos, double& out)
{
    const FormatSettings& fs = formatSettings();
    int hour, minute, second = 0, msec = 0, digits;
    if (!scanNumber(s, pos, hour, digits) || digits > 2)
        return false;
    if (pos >= s.size() || s[pos] != fs.timeSeparator)
        return false;
    ++pos;
    if (!scanNumber(s, pos, minute, digits) || digits > 2)
        return false;
    if (pos < s.size() && s[pos] == fs.timeSeparator) {
        ++pos;
        if (!scanNumber(s, pos, second, digits) || digits > 2)
            return false;
        if (pos < s.size() && (s[pos] == QLatin1Char('.') || s[pos] == fs.decimalSeparator)) {
            ++pos;
            // A fraction of the second: ".5" is 500 ms.
            if (!scanNumber(s, pos, msec, digits) || digits > 3)
                return false;
            // Scales by the digits typed: "5" becomes 500, "05" becomes 50 and "050" stays 50.
            for (; digits < 3; ++digits)
                msec *= 10;
        }
    }
    int baseHour = -1;
    // A separate position, so blanks are consumed only when a marker really follows them.
    qsizetype p = pos;
    while (p < s.size() && s[p] == QLatin1Char(' '))
        ++p;
    if (matchWordCi(s, p, fs.timeAMString) || matchWordCi(s, p, QStringLiteral("AM")))
        baseHour = 0;
    else if (matchWordCi(s, p, fs.timePMString) || matchWordCi(s, p, QStringLiteral("PM")))
        baseHour = 12;
    if (baseHour >= 0) {
        if (hour > 12)
            return false;
        // 12 counts as 0 before the base is added: 12 AM is 0, 12 PM is 12 and 1 PM is 13.
        hour = hour % 12 + baseHour;
        pos = p;
    }
    if (hour > 23 || minute > 59 || second > 59)
        return false;
    out = TDateTime::fromTime(hour, minute, second, msec).value();
    return true;
}

} // namespace

// -------------------------------------------------------------------------------------------------

QString FloatToStr(double value)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    // Fifteen digits hide the binary tail of a double: 0.1 + 0.2 prints as 0.3.
    return generalText(decimalFromDouble(value, 15), 15);
}

QString CurrToStr(Currency value)
{
    // Never reaches scientific notation: the largest amount has 15 integer digits, below the
    // precision of 20, and the smallest, 0.0001, is just inside the -4 limit.
    return generalText(decimalFromCurrency(value), 20);
}

QString FormatFloat(const QString& format, double value)
{
    if (format.isEmpty() || !std::isfinite(value))
        return FloatToStr(value);
    const Decimal d = decimalFromDouble(value, 15);
    // A double has no more than 15 honest digits; far beyond them the general format says more.
    if (d.exponent > 18)
        return FloatToStr(value);
    return formatWithPicture(format, d);
}

QString FormatCurr(const QString& format, Currency value)
{
    if (format.isEmpty())
        return CurrToStr(value);
    return formatCurrencyWithPicture(format, value, 0);
}

QString FormatCurrPadded(const QString& format, Currency value, int width)
{
    if (format.isEmpty()) {
        const QString text = CurrToStr(value);
        return text.size() < width ? QString(width - text.size(), QLatin1Char(' ')) + text : text;
    }
    return formatCurrencyWithPicture(format, value, width);
}

void AppendCurrPadded(QString& into, const QString& format, Currency value, int width)
{
    if (format.isEmpty())
        into += FormatCurrPadded(format, value, width);
    else
        formatCurrencyWithPictureInto(into, format, value, width);
}

QString FormatDateTime(const QString& format, TDateTime value)
{
    TextBuffer out;
    // An empty format means "c". The value 0 gets no special treatment here and prints as 30
    // December 1899.
    appendDateTime(out, format.isEmpty() ? QStringLiteral("c") : format, value.decode(), 0);
    return out.text();
}

void AppendDateTime(QString& into, const QString& format, TDateTime value)
{
    TextBuffer out;
    appendDateTime(out, format.isEmpty() ? QStringLiteral("c") : format, value.decode(), 0);
    out.appendTo(into);
}

// Holds a copy behind a void pointer, because ParsedPicture is private to this code; the deleter
// casts it back to the real type. An empty format leaves the pointer null, which append reads as
// the general format.
CurrPicture::CurrPicture(const QString& format)
{
    // Kept apart from the thread's recent pictures, which a later one may push out.
    if (!format.isEmpty())
        m_parsed = std::shared_ptr<const void>(new ParsedPicture(parsedPicture(format)),
                                               [](const void* p) { delete static_cast<const ParsedPicture*>(p); });
}

void CurrPicture::append(QString& into, Currency value, int width) const
{
    if (m_parsed)
        formatCurrencyWithParsedInto(into, *static_cast<const ParsedPicture*>(m_parsed.get()), value, width);
    else
        AppendCurrPadded(into, QString(), value, width);
}

// Translates a format into fixed parts once, and gives nullopt for whatever needs more than digits
// and single characters, so the caller must then use FormatDateTime. What it does accept has to
// print the same as appendDateTime, so a change to a token there belongs here too.
std::optional<PlainDateMask> PlainDateMask::of(const QString& format)
{
    const FormatSettings& fs = formatSettings();
    PlainDateMask mask;
    char lastToken = 0;
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = format[i];
        if (c.unicode() >= 128 || isQuote(c))
            return std::nullopt;
        const char16_t upper = upperOf(c);
        if (upper < 'A' || upper > 'Z') {
            // The separators of the settings, any other character as it is.
            mask.m_parts.push_back({0, 0,
                                    c == QLatin1Char('/')   ? fs.dateSeparator
                                    : c == QLatin1Char(':') ? fs.timeSeparator
                                                            : c});
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        while (j < n && upperOf(format[j]) == upper)
            ++j;
        const int count = int(j - i);
        char kind = char(upper);
        switch (kind) {
        case 'Y': break;
        case 'M':
            if (count > 2)
                return std::nullopt;
            // Same rule as in appendDateTime. Storing 'N' as the last token makes the next m a
            // month.
            if (lastToken == 'H')
                kind = 'N';
            break;
        case 'D':
        case 'H':
        case 'N':
        case 'S':
            if (count > 2)
                return std::nullopt;
            break;
        // Covers a, c, t and z among others. Without an AM/PM marker no 12-hour clock can be asked
        // for, so append prints the hour as it is.
        default: return std::nullopt;
        }
        const char width = kind == 'Y'                  ? char(count <= 2 ? 2 : 4)
                           : kind == 'D' || kind == 'M' ? char(count)
                                                        : char(count == 1 ? 1 : 2);
        mask.m_parts.push_back({kind, width, QChar()});
        lastToken = kind;
        i = j;
    }
    if (mask.m_parts.empty())
        return std::nullopt;
    return mask;
}

void PlainDateMask::append(QString& into, const TDateTime::Parts& p) const
{
    // At most a sign and ten digits a part; left uninitialised, as QChar's would not be.
    char16_t buffer[96];
    char16_t* o = buffer;
    const auto flush = [&] {
        into.append(reinterpret_cast<const QChar*>(buffer), o - buffer);
        o = buffer;
    };
    for (const Part& part : m_parts) {
        // At least 16 places are left after this check, and a part writes eleven at most, so one
        // check before each part is enough.
        if (o - buffer > 80)
            flush();
        if (part.kind == 0) {
            *o++ = part.text.unicode();
            continue;
        }
        int value = 0;
        switch (part.kind) {
        case 'Y': value = part.width == 2 ? p.year % 100 : p.year; break;
        case 'M': value = p.month; break;
        case 'D': value = p.day; break;
        case 'H': value = p.hour; break;
        case 'N': value = p.minute; break;
        default: value = p.second; break;
        }
        o = writePadded(o, value, part.width);
    }
    flush();
}

QString DateToStr(TDateTime value)
{
    return FormatDateTime(formatSettings().shortDateFormat, value);
}

QString TimeToStr(TDateTime value)
{
    return FormatDateTime(formatSettings().longTimeFormat, value);
}

QString DateTimeToStr(TDateTime value)
{
    return FormatDateTime(QStringLiteral("c"), value);
}

std::optional<int> TryStrToInt(const QString& s)
{
    return parseInteger<int>(s);
}

std::optional<std::int64_t> TryStrToInt64(const QString& s)
{
    return parseInteger<std::int64_t>(s);
}

std::optional<double> TryStrToFloat(const QString& s)
{
    return parseFloat(s);
}

std::optional<Currency> TryStrToCurr(const QString& s)
{
    return parseCurrency(s);
}

std::optional<TDateTime> TryStrToDate(const QString& s)
{
    const QString t = s.trimmed();
    qsizetype pos = 0;
    double value = 0;
    // The scanners stop where the syntax ends, so the position has to be compared with the length
    // to refuse trailing text.
    if (!scanDate(t, pos, value) || pos != t.size())
        return std::nullopt;
    return TDateTime(value);
}

std::optional<TDateTime> TryStrToTime(const QString& s)
{
    const QString t = s.trimmed();
    qsizetype pos = 0;
    double value = 0;
    if (!scanTime(t, pos, value) || pos != t.size())
        return std::nullopt;
    return TDateTime(value);
}

std::optional<TDateTime> TryStrToDateTime(const QString& s)
{
    const QString t = s.trimmed();
    qsizetype pos = 0;
    double date = 0;
    // Once a date has been read the text is not tried again as a time: anything after it but
    // blanks and a valid time gives nullopt.
    if (scanDate(t, pos, date)) {
        if (pos == t.size())
            return TDateTime(date);
        if (t[pos] == QLatin1Char(' ')) {
            while (pos < t.size() && t[pos] == QLatin1Char(' '))
                ++pos;
            double time = 0;
            // Before the zero day the time is subtracted, since the fraction counts away from
            // zero: -1.25 is 29 December 1899 at 06:00. TDateTime::fromDateTime does the same.
            if (scanTime(t, pos, time) && pos == t.size())
                return TDateTime(date < 0 ? date - time : date + time);
        }
        return std::nullopt;
    }
    // A time alone is a moment on the zero day.
    return TryStrToTime(t);
}

// This and the other StrTo functions only add the exception to their Try counterpart; the message
// quotes the text as given, blanks included.
int StrToInt(const QString& s)
{
    if (const auto v = TryStrToInt(s))
        return *v;
    throw EConvertError(convertMessage("'%1' não é um valor inteiro válido", s));
}

std::int64_t StrToInt64(const QString& s)
{
    if (const auto v = TryStrToInt64(s))
        return *v;
    throw EConvertError(convertMessage("'%1' não é um valor inteiro válido", s));
}

double StrToFloat(const QString& s)
{
    if (const auto v = TryStrToFloat(s))
        return *v;
    throw EConvertError(convertMessage("'%1' não é um valor de ponto flutuante válido", s));
}

Currency StrToCurr(const QString& s)
{
    if (const auto v = TryStrToCurr(s))
        return *v;
    throw EConvertError(convertMessage("'%1' não é um valor de ponto flutuante válido", s));
}

TDateTime StrToDate(const QString& s)
{
    if (const auto v = TryStrToDate(s))
        return *v;
    throw EConvertError(convertMessage("'%1' não é uma data válida", s));
}

TDateTime StrToTime(const QString& s)
{
    if (const auto v = TryStrToTime(s))
        return *v;
    throw EConvertError(convertMessage("'%1' não é um horário válido", s));
}

TDateTime StrToDateTime(const QString& s)
{
    if (const auto v = TryStrToDateTime(s))
        return *v;
    throw EConvertError(convertMessage("'%1' não é uma data e hora válida", s));
}

// -------------------------------------------------------------------------------------------------
// Format

namespace {

// The amount (already formatted, without sign) placed with the currency symbol.
QString currencyLayout(const QString& amount, bool negative)
{
    const FormatSettings& fs = formatSettings();
    const QString& cur = fs.currencyString;
    if (!negative) {
        switch (fs.currencyFormat) {
        case 0: return cur + amount;
        case 1: return amount + cur;
        case 3: return amount + QLatin1Char(' ') + cur;
        // Serves format 2 and also any number without a case of its own.
        default: return cur + QLatin1Char(' ') + amount;
        }
    }
    const QString m = QStringLiteral("-");
    // The number chooses where sign, symbol and blank go, and the minus or the parentheses come
    // only from here. For 10,00 with the symbol R$, 1 gives -R$10,00, 8 gives -10,00 R$ and 15
    // gives (10,00 R$).
    switch (fs.negCurrFormat) {
    case 0: return QLatin1Char('(') + cur + amount + QLatin1Char(')');
    case 1: return m + cur + amount;
    case 2: return cur + m + amount;
    case 3: return cur + amount + m;
    case 4: return QLatin1Char('(') + amount + cur + QLatin1Char(')');
    case 5: return m + amount + cur;
    case 6: return amount + m + cur;
    case 7: return amount + cur + m;
    case 8: return m + amount + QLatin1Char(' ') + cur;
    case 9: return m + cur + QLatin1Char(' ') + amount;
    case 10: return amount + QLatin1Char(' ') + cur + m;
    case 11: return cur + QLatin1Char(' ') + amount + m;
    case 12: return cur + QLatin1Char(' ') + m + amount;
    case 13: return amount + m + QLatin1Char(' ') + cur;
    case 14: return QStringLiteral("(") + cur + QLatin1Char(' ') + amount + QLatin1Char(')');
    case 15: return QLatin1Char('(') + amount + QLatin1Char(' ') + cur + QLatin1Char(')');
    default: return cur + QLatin1Char(' ') + m + amount;
    }
}

QString fixedText(const Decimal& rounded, int decimals, bool thousands)
{
    const FormatSettings& fs = formatSettings();
    const std::string ints = integerDigits(rounded);
    QString out = ints.empty() ? QStringLiteral("0") : (thousands ? grouped(ints, fs.thousandSeparator) : latin(ints));
    if (decimals > 0) {
        std::string frac = fractionDigits(rounded);
        // Needs the number already rounded to `decimals`: a longer fraction would make this
        // unsigned subtraction wrap.
        frac.append(std::size_t(decimals) - frac.size(), '0');
        out += fs.decimalSeparator;
        out += latin(frac);
    }
    return out;
}

// "1,23450000000000E+003": `precision` significant digits, a signed exponent of three digits.
QString exponentText(Decimal d, int precision)
{
    roundDigits(d, precision);
    QString out;
    if (d.negative && !d.isZero())
        out += QLatin1Char('-');
    std::string digits = d.digits.empty() ? std::string("0") : d.digits;
    // Puts back the zeros normalize removed, so the width is fixed. The min keeps the subtraction
    // from going below zero.
    digits.append(std::size_t(precision) - std::min(digits.size(), std::size_t(precision)), '0');
    out += QLatin1Char(digits[0]);
    if (precision > 1) {
        out += formatSettings().decimalSeparator;
        out += latin(digits.substr(1));
    }
    const int exp = d.isZero() ? 0 : d.exponent - 1;
    out += exp < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
    out += QString::number(std::abs(exp)).rightJustified(3, QLatin1Char('0'));
    return out;
}

} // namespace

QString Format(const QString& format, std::initializer_list<Variant> args)
{
    // Only builds the exception; each place that uses it does the throwing.
    const auto fail = [&format]() {
        return EConvertError(convertMessage("Formato '%1' inválido ou incompatível com o argumento", format));
    };
    const FormatSettings& fs = formatSettings();
    const Variant* argv = args.begin();
    const std::size_t argc = args.size();
    // The argument the next specifier takes. An explicit index moves it for those that follow too:
    // "%1:s %s" uses arguments 1 and 2.
    std::size_t next = 0;
    QString out;
    const qsizetype n = format.size();
    qsizetype i = 0;

    auto readNumber = [&](int& value) {
        if (i >= n || !isAsciiDigit(format[i]))
            return false;
        value = 0;
        while (i < n && isAsciiDigit(format[i])) {
            // Capped at a million, so a long run of digits cannot overflow; all of them are still
            // consumed.
            value = std::min(value * 10 + (format[i].unicode() - u'0'), 1000000);
            ++i;
        }
        return true;
    };

    while (i < n) {
        const QChar c = format[i++];
        if (c != QLatin1Char('%')) {
            out += c;
            continue;
        }
        if (i < n && format[i] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        int number = -1, width = -1, precision = -1;
        bool left = false;
        // A number right after the percent sign may be an index or a width, and only the ':' after
        // it tells: "%5d" has width 5, "%1:5d" takes argument 1 with width 5.
        readNumber(number);
        if (number >= 0 && i < n && format[i] == QLatin1Char(':')) {
            next = std::size_t(number);
            number = -1;
            ++i;
        }
        if (number < 0) {
            if (i < n && format[i] == QLatin1Char('-')) {
                left = true;
                ++i;
            }
            readNumber(width);
        } else {
            width = number;
        }
        if (i < n && format[i] == QLatin1Char('.')) {
            ++i;
            // A point without digits means precision 0, unlike no point at all, which leaves -1
            // for the default of the type.
            precision = 0;
            readNumber(precision);
        }
        if (i >= n)
            throw fail();
        const char type = format[i].unicode() < 128 ? char(QChar::toLower(format[i].unicode())) : 0;
        ++i;
        if (next >= argc)
            throw fail();
        const Variant& arg = argv[next++];

        QString text;
        switch (type) {
        case 'd':
        case 'u':
        case 'x':
        case 'p': {
            const std::int64_t* iv = arg.get<std::int64_t>();
            if (!iv)
                throw fail();
            const std::int64_t v = *iv;
            if (type == 'd') {
                const std::uint64_t mag = v < 0 ? std::uint64_t(0) - std::uint64_t(v) : std::uint64_t(v);
                // For integers the precision is the least number of digits. The sign goes on
                // afterwards so that the zeros stay behind it: "%.5d" with -42 gives -00042.
                text = QString::number(mag).rightJustified(std::max(precision, 0), QLatin1Char('0'));
                if (v < 0)
                    text.prepend(QLatin1Char('-'));
            } else {
                // A negative value that fits 32 bits shows its 32-bit pattern, as an int would.
                const std::uint64_t bits = (v < 0 && v >= std::numeric_limits<std::int32_t>::min())
                                               ? std::uint64_t(std::uint32_t(std::int32_t(v)))
                                               : std::uint64_t(v);
                if (type == 'u')
                    text = QString::number(bits).rightJustified(std::max(precision, 0), QLatin1Char('0'));
                else if (type == 'x')
                    text = QString::number(bits, 16).toUpper().rightJustified(std::max(precision, 0), QLatin1Char('0'));
                else
                    text = QString::number(std::uint64_t(v), 16).toUpper().rightJustified(16, QLatin1Char('0'));
            }
            break;
        }
        case 'e':
        case 'f':
        case 'g':
        case 'n':
        case 'm': {
            Decimal d;
            bool isDouble = false;
            if (const std::int64_t* iv = arg.get<std::int64_t>()) {
                d = decimalFromInteger(*iv, 0);
            } else if (const Currency* cv = arg.get<Currency>()) {
                d = decimalFromCurrency(*cv);
            } else if (const double* dv = arg.get<double>()) {
                if (!std::isfinite(*dv)) {
                    text = nonFiniteText(*dv);
                    // Leaves the switch, so the width below still applies to these words.
                    break;
                }
                d = decimalFromDouble(*dv, 15);
                isDouble = true;
            } else {
                throw fail();
            }
            if (type == 'e') {
                // A double was reduced to 15 digits above, so more would only show zeros; a 64-bit
                // integer or an amount can have 19. The lower bound of 1 guarantees the leading
                // digit.
                text = exponentText(d, std::clamp(precision < 0 ? 15 : precision, 1, isDouble ? 15 : 19));
            } else if (type == 'g') {
                const int p = std::clamp(precision < 0 ? 15 : precision, 1, isDouble ? 15 : 19);
                roundDigits(d, p);
                text = generalText(d, p);
            } else {
                const int decimals = std::min(precision < 0 ? (type == 'm' ? fs.currencyDecimals : 2) : precision, 18);
                // Past 15 integer digits the digits of a double are used up and the rest would be
                // filler zeros, so 'f' and 'n' change to exponent form. 'm' stays in its layout.
                if (isDouble && d.exponent > 15 && type != 'm') {
                    text = exponentText(d, 15);
                    break;
                }
                roundToDecimals(d, decimals);
                // Checked after rounding, so -0.004 with two decimals prints without a minus.
                const bool negative = d.negative && !d.isZero();
                const QString amount = fixedText(d, decimals, type != 'f');
                if (type == 'm')
                    text = currencyLayout(amount, negative);
                else
                    text = negative ? QLatin1Char('-') + amount : amount;
            }
            break;
        }
        case 's':
            text = arg.toString();
            // For text the precision is a maximum length, while the width only ever adds blanks.
            if (precision >= 0 && precision < text.size())
                text.truncate(precision);
            break;
        default: throw fail();
        }
        if (width > text.size())
            text = left ? text.leftJustified(width) : text.rightJustified(width);
        out += text;
    }
    return out;
}

// -------------------------------------------------------------------------------------------------
// Encoding dates and times

TDateTime EncodeDate(int year, int month, int day)
{
    // TDateTime::fromDate answers an invalid date with 0, which reads as "no date"; the check here
    // turns that into an error.
    if (year < 1 || year > 9999 || !QDate(year, month, day).isValid())
        throw EConvertError(QStringLiteral("Argumento inválido para codificar data"));
    return TDateTime::fromDate(year, month, day);
}

TDateTime EncodeTime(int hour, int minute, int second, int msec)
{
    // TDateTime::fromTime does not check its parts and would let an hour of 25 run over into the
    // next day.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        throw EConvertError(QStringLiteral("Argumento inválido para codificar hora"));
    return TDateTime::fromTime(hour, minute, second, msec);
}
