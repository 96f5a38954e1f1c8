/*
 * Converts values between a field's declared type, the variant that holds them and the texts shown
 * or typed. Reads come from the dataset, either as a raw fetched cell, which some getters decode
 * directly, or as a variant from Value(). Writes end in setValue, which hands them to the dataset,
 * so the field itself stores no value. The free functions sort the types into families, and the
 * coercions, getters and formatting all choose their path by those families.
 */
#include "Field.h"

#include "DataSet.h"
#include "Exception.h"
#include "Formats.h"
#include "ResourceStrings.h"
#include "SqlCellRead.h"
#include "SqlConnection.h"

#include <charconv>
#include <cmath>
#include <limits>

bool isStringType(TFieldType t)
{
    switch (t) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftFixedWideChar:
    case ftMemo:
    case ftWideMemo:
    case ftFmtMemo:
    case ftGuid:
    case ftOraClob: return true;
    default: return false;
    }
}

bool isIntegerType(TFieldType t)
{
    switch (t) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
    case ftLongWord:
    case ftShortint:
    case ftByte: return true;
    default: return false;
    }
}

// ftFMTBcd belongs here and not with the decimals, so its values are held as a double.
bool isFloatType(TFieldType t)
{
    return t == ftFloat || t == ftSingle || t == ftExtended || t == ftFMTBcd;
}

bool isDecimalType(TFieldType t)
{
    return t == ftCurrency || t == ftBCD;
}

bool isNumericType(TFieldType t)
{
    return isIntegerType(t) || isFloatType(t) || isDecimalType(t);
}

namespace {

// isDateTimeType for this file's readers, where an exported function's call is not inlined.
inline bool dateTimeType(TFieldType t)
{
    return t == ftDate || t == ftTime || t == ftDateTime || t == ftTimeStamp || t == ftOraTimeStamp;
}

} // namespace

bool isDateTimeType(TFieldType t)
{
    return dateTimeType(t);
}

// Memo and ftOraClob types are absent because they count as strings; the types here hold bytes.
bool isBlobType(TFieldType t)
{
    switch (t) {
    case ftBlob:
    case ftBytes:
    case ftVarBytes:
    case ftGraphic:
    case ftTypedBinary:
    case ftOraBlob:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftStream: return true;
    default: return false;
    }
}

namespace {

// Texts that come from the database write numbers with a point; typed texts with the process
// formats. Both are accepted when a text is read as a number.
std::optional<double> textToDouble(const QString& s)
{
    const QByteArray t = s.trimmed().toLatin1();
    if (!t.isEmpty()) {
        double d = 0;
        const char* end = t.constData() + t.size();
        // from_chars accepts a leading minus but no plus, so the plus is skipped by hand.
        const char* begin = t.constData() + (t.startsWith('+') ? 1 : 0);
        auto r = std::from_chars(begin, end, d);
        // The whole text must be consumed: "1.5" is read here, while "1,5" stops at the comma and
        // goes on to the process formats.
        if (r.ec == std::errc() && r.ptr == end)
            return d;
    }
    return TryStrToFloat(s);
}

std::optional<Currency> textToCurrency(const QString& s)
{
    const QString t = s.trimmed();
    // A point is a decimal point only when no comma is present (database text).
    if (!t.contains(QLatin1Char(',')))
        if (auto c = Currency::parse(t))
            return c;
    return TryStrToCurr(t);
}

// Reads an integer directly first, which keeps all 64 bits exact. Otherwise a number without a
// fraction is accepted, so "3.0" gives 3 and "3.5" raises. The 9.2e18 limit stays below the
// largest 64-bit integer, about 9.223e18, because casting a double beyond that range is undefined.
std::int64_t textToInt64(const QString& s)
{
    if (auto i = TryStrToInt64(s))
        return *i;
    if (auto d = textToDouble(s); d && std::isfinite(*d) && std::fabs(*d) < 9.2e18 && *d == std::trunc(*d))
        return std::int64_t(*d);
    throw EConvertError(Format(QStringLiteral("'%s' não é um valor inteiro válido"), {s}));
}

TDateTime textToDateTime(const QString& s)
{
    const QByteArray t = s.trimmed().toLatin1();
    const std::string_view v(t.constData(), std::size_t(t.size()));
    // The database forms are tried before the process format, first a date with or without time as
    // parseSqlDateTime takes it, then a time alone. Only a text that neither accepts reaches
    // StrToDateTime.
    if (auto dt = TDateTime::parseSqlDateTime(v))
        return *dt;
    if (auto tm = TDateTime::parseSqlTime(v))
        return *tm;
    return StrToDateTime(s);
}

} // namespace

// Null fits every type and Unassigned fits none. Each family has one variant kind, so an integer
// variant does not fit a float field and must be converted.
bool ofFieldType(const Variant& v, TFieldType type)
{
    const Variant::Type t = v.type();
    if (t == Variant::Type::Null)
        return true;
    if (isStringType(type))
        return t == Variant::Type::String;
    if (isIntegerType(type))
        return t == Variant::Type::Int;
    if (isFloatType(type))
        return t == Variant::Type::Double;
    if (isDecimalType(type))
        return t == Variant::Type::Currency;
    if (type == ftBoolean)
        return t == Variant::Type::Bool;
    // A date field's value must also have no time part, since coerceToFieldType would cut it off.
    if (isDateTimeType(type))
        return t == Variant::Type::DateTime
               && (type != ftDate || v.get<TDateTime>()->datePart() == *v.get<TDateTime>());
    if (isBlobType(type))
        return t == Variant::Type::Bytes;
    // Types outside the families above, such as ftVariant, take a value of any kind.
    return t != Variant::Type::Unassigned;
}

// Moves the value through when it already fits, which spares copying a long text or byte array.
// Everything else, Unassigned included, goes to the copying overload, which turns Unassigned into
// Null.
Variant coerceToFieldType(Variant&& value, TFieldType type)
{
    if (ofFieldType(value, type) && !value.isUnassigned())
        return std::move(value);
    return coerceToFieldType(static_cast<const Variant&>(value), type);
}

Variant coerceToFieldType(const Variant& value, TFieldType type)
{
    if (value.isNullOrUnassigned())
        return Variant::null();
    const bool isText = value.type() == Variant::Type::String;
    // A text is kept as it is, even when empty, so a string field can tell an empty text from
    // Null. Other values are written with ftUnknown, so their own kind picks the format and not
    // the field's type.
    if (isStringType(type))
        return isText ? value : Variant(fieldValueText(value, ftUnknown));
    if (isIntegerType(type)) {
        // Blank text means no value for a number, so "  " becomes Null and not 0.
        if (isText)
            return value.toString().trimmed().isEmpty()
                       ? Variant::null()
                       : Variant(static_cast<long long>(textToInt64(value.toString())));
        return Variant(static_cast<long long>(value.toInt64()));
    }
    if (isFloatType(type)) {
        if (isText) {
            if (value.toString().trimmed().isEmpty())
                return Variant::null();
            // The tolerant reader goes first; what it refuses is left to StrToFloat.
            if (auto d = textToDouble(value.toString()))
                return Variant(*d);
            return Variant(StrToFloat(value.toString()));
        }
        return Variant(value.toDouble());
    }
    if (isDecimalType(type)) {
        if (isText) {
            if (value.toString().trimmed().isEmpty())
                return Variant::null();
            if (auto c = textToCurrency(value.toString()))
                return Variant(*c);
            return Variant(StrToCurr(value.toString()));
        }
        return Variant(value.toCurrency());
    }
    if (type == ftBoolean) {
        if (isText) {
            const QString t = value.toString().trimmed();
            if (t.isEmpty())
                return Variant::null();
            // The first letter decides, in either case: "True", "yes" and "Sim" give true. A digit
            // counts only as exactly "1", so "0" and "10" give false.
            return Variant(t.startsWith(QLatin1Char('T'), Qt::CaseInsensitive)
                           || t.startsWith(QLatin1Char('Y'), Qt::CaseInsensitive)
                           || t.startsWith(QLatin1Char('S'), Qt::CaseInsensitive) || t == QLatin1String("1"));
        }
        return Variant(value.toBool());
    }
    if (isDateTimeType(type)) {
        TDateTime dt;
        if (isText) {
            if (value.toString().trimmed().isEmpty())
                return Variant::null();
            dt = textToDateTime(value.toString());
        } else {
            dt = value.toDateTime();
        }
        // Dropping the time part keeps the rule ofFieldType checks, so a value coerced once passes
        // through unchanged the next time.
        return Variant(type == ftDate ? dt.datePart() : dt);
    }
    if (isBlobType(type))
        return Variant(value.toBytes());
    return value;
}

// Date and time types are formatted by the field's type, whatever kind the value has. For the rest
// the value's kind decides, so a double and a currency get the process's number format and others
// their plain text. Null gives an empty string.
QString fieldValueText(const Variant& value, TFieldType type)
{
    if (value.isNullOrUnassigned())
        return QString();
    switch (type) {
    case ftDate: return DateToStr(value.toDateTime());
    case ftTime: return TimeToStr(value.toDateTime());
    case ftDateTime:
    case ftTimeStamp:
    case ftOraTimeStamp: return DateTimeToStr(value.toDateTime());
    default: break;
    }
    switch (value.type()) {
    case Variant::Type::Double: return FloatToStr(*value.get<double>());
    case Variant::Type::Currency: return CurrToStr(*value.get<Currency>());
    default: return value.toString();
    }
}

Field::Field(DataSet* dataSet, QString name, TFieldType type, int size)
    : m_dataSet(dataSet), m_name(std::move(name)), m_type(type), m_size(size)
{
}

void Field::setFieldKind(TFieldKind k)
{
    const bool was = Calculated();
    m_kind = k;
    // The dataset is told only when the field crosses between calculated and not: Data to
    // Calculated counts, Calculated to InternalCalc or Data to Lookup does not. An index below 0
    // means the field has no place in the dataset yet.
    if (m_dataSet && m_index >= 0 && was != Calculated())
        m_dataSet->fieldKindChanged();
}

int Field::DisplayWidth() const
{
    if (m_displayWidth > 0)
        return m_displayWidth;
    // A string field is as wide as its size up to 255 characters: size 40 gives 40, size 4000
    // gives 255, and an unset size gives 20.
    if (isStringType(m_type))
        return m_size > 0 ? std::min(m_size, 255) : 20;
    switch (m_type) {
    case ftBoolean: return 5;
    case ftDate: return 10;
    case ftTime: return 8;
    case ftDateTime: return 18;
    default: return 10;
    }
}

TAlignment Field::Alignment() const
{
    if (m_alignmentSet)
        return m_alignment;
    return isNumericType(m_type) ? TAlignment::Right : TAlignment::Left;
}

// A field without a dataset reads as Null, and the setters below then do nothing.
Variant Field::Value() const
{
    return m_dataSet ? m_dataSet->fieldValue(*this) : Variant::null();
}

Variant Field::OldValue() const
{
    return m_dataSet ? m_dataSet->fieldOldValue(*this) : Variant::null();
}

void Field::setValue(const Variant& v)
{
    if (m_dataSet)
        m_dataSet->setFieldValue(*this, v);
}

void Field::setValue(Variant&& v)
{
    if (m_dataSet)
        m_dataSet->setFieldValue(*this, std::move(v));
}

void Field::setValueFrom(const Field& source)
{
    if (m_dataSet)
        m_dataSet->setFieldValueFrom(*this, source);
}

bool Field::IsNull() const
{
    // Only a date or a time decodes to null from a text (a zero or unreadable one); any other
    // cell is null when the server sent none.
    SqlCell cell;
    if (m_dataSet && m_dataSet->fieldCell(*this, cell) && !isDateTimeType(cell.column->fieldType))
        return cell.data == nullptr;
    return Value().isNullOrUnassigned();
}

QString Field::AsString() const
{
    // A fetched text cell is the text itself, but a date field's text is formatted.
    SqlCell cell;
    QString s;
    // The raw cell is used only if the dataset offers one and readString accepts it; otherwise the
    // value is decoded and formatted.
    if (!dateTimeType(m_type) && m_dataSet && m_dataSet->fieldCell(*this, cell) && sqlcell::readString(cell, s))
        return s;
    return fieldValueText(Value(), m_type);
}

// Raises instead of truncating: 3000000000 does not fit 32 bits and ends in EConvertError.
int Field::AsInteger() const
{
    const std::int64_t v = AsInt64Impl();
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
        throw EConvertError(
            Format(QStringLiteral("'%s' está fora da faixa de um inteiro de 32 bits"), {QString::number(v)}));
    return int(v);
}

std::int64_t Field::AsInt64() const
{
    // Integer fields other than ftLargeint keep the 32-bit check of AsInteger. Large integers and
    // non-integer types skip it.
    if (m_type == ftLargeint || !isIntegerType(m_type))
        return AsInt64Impl();
    return std::int64_t(AsInteger());
}

std::int64_t Field::AsInt64Impl() const
{
    SqlCell cell;
    std::int64_t i = 0;
    if (m_dataSet && m_dataSet->fieldCell(*this, cell) && sqlcell::readInt64(cell, i))
        return i;
    const Variant v = Value();
    // Blank text reads as 0 here, whereas coerceToFieldType makes it Null. A caller that must tell
    // the two apart has to ask IsNull.
    if (v.type() == Variant::Type::String)
        return v.toString().trimmed().isEmpty() ? 0 : textToInt64(v.toString());
    return v.toInt64();
}

double Field::AsFloat() const
{
    const Variant v = Value();
    if (v.type() == Variant::Type::String) {
        if (v.toString().trimmed().isEmpty())
            return 0;
        // Takes both "1.5" and the process format; a text that fits neither raises an error and
        // never passes as 0.
        if (auto d = textToDouble(v.toString()))
            return *d;
        throw EConvertError(Format(QStringLiteral("'%s' não é um valor de ponto flutuante válido"), {v.toString()}));
    }
    return v.toDouble();
}

Currency Field::AsCurrency() const
{
    SqlCell cell;
    Currency c;
    // Reading the cell directly avoids building a variant. When that is not possible, the text
    // rules of textToCurrency apply.
    if (m_dataSet && m_dataSet->fieldCell(*this, cell) && sqlcell::readCurrency(cell, c))
        return c;
    const Variant v = Value();
    if (v.type() == Variant::Type::String) {
        if (v.toString().trimmed().isEmpty())
            return Currency();
        if (auto c = textToCurrency(v.toString()))
            return *c;
        throw EConvertError(Format(QStringLiteral("'%s' não é um valor de ponto flutuante válido"), {v.toString()}));
    }
    return v.toCurrency();
}

TDateTime Field::AsDateTime() const
{
    SqlCell cell;
    TDateTime d;
    if (m_dataSet && m_dataSet->fieldCell(*this, cell) && sqlcell::readDateTime(cell, d))
        return d;
    const Variant v = Value();
    // Blank text gives a default TDateTime, not an error.
    if (v.type() == Variant::Type::String)
        return v.toString().trimmed().isEmpty() ? TDateTime() : textToDateTime(v.toString());
    return v.toDateTime();
}

bool Field::AsBoolean() const
{
    const Variant v = Value();
    if (v.type() == Variant::Type::String) {
        const QString s = v.toString();
        return !s.isEmpty()
               && (s[0] == QLatin1Char('T') || s[0] == QLatin1Char('t') || s[0] == QLatin1Char('Y')
                   || s[0] == QLatin1Char('y'));
    }
    return v.toBool();
}

QByteArray Field::AsBytes() const
{
    return Value().toBytes();
}

void Field::setAsString(QString&& s)
{
    // The text is moved only for string types. In the other branch it is still intact, and the
    // const overload parses it.
    if (isStringType(m_type))
        setValue(Variant(std::move(s)));
    else
        setAsString(static_cast<const QString&>(s));
}

void Field::setAsString(const QString& s)
{
    if (isStringType(m_type)) {
        setValue(Variant(s));
        return;
    }
    // Only types other than strings get here, and for them an empty text clears the field to Null.
    // A string field has already stored it as an empty text.
    if (s.isEmpty()) {
        Clear();
        return;
    }
    // Typed text follows the process formats (decimal comma, dd/mm/yyyy).
    if (isIntegerType(m_type))
        setValue(Variant(static_cast<long long>(StrToInt64(s))));
    else if (isFloatType(m_type))
        setValue(Variant(StrToFloat(s)));
    else if (isDecimalType(m_type))
        setValue(Variant(StrToCurr(s)));
    else if (m_type == ftDate)
        setValue(Variant(StrToDate(s)));
    else if (m_type == ftTime)
        setValue(Variant(StrToTime(s)));
    else if (isDateTimeType(m_type))
        setValue(Variant(StrToDateTime(s)));
    else
        setValue(coerceToFieldType(Variant(s), m_type));
}

// Builds the text for DisplayText and Text from a single read of the value. An explicit format
// wins for numbers and dates, and without one the text is the canonical one of fieldValueText.
// Null gives an empty text whatever the format is.
QString Field::formattedText(bool display) const
{
    const Variant v = Value();
    if (v.isNullOrUnassigned())
        return QString();
    const QString fmt = display ? m_displayFormat : (m_editFormat.isEmpty() ? QString() : m_editFormat);
    if (isNumericType(m_type)) {
        if (!fmt.isEmpty())
            return isDecimalType(m_type) ? FormatCurr(fmt, v.toCurrency()) : FormatFloat(fmt, v.toDouble());
        // The money format applies only when showing an ftCurrency field. The edit text of the
        // same field leaves it out, and an ftBCD field is shown as a plain number.
        if (display && m_type == ftCurrency)
            return Format(QStringLiteral("%m"), {v.toCurrency()});
        return fieldValueText(v, m_type);
    }
    if (isDateTimeType(m_type) && !fmt.isEmpty())
        return FormatDateTime(fmt, v.toDateTime());
    // AsString's text from the value already read, without decoding the cell again.
    return fieldValueText(v, m_type);
}

QString Field::DisplayText() const
{
    if (OnGetText) {
        // The handler receives the text already formatted and may replace it. It takes a non-const
        // Field, hence the cast in this const method.
        QString text = formattedText(true);
        OnGetText(const_cast<Field&>(*this), text, true);
        return text;
    }
    return formattedText(true);
}

QString Field::Text() const
{
    if (OnGetText) {
        QString text = formattedText(false);
        OnGetText(const_cast<Field&>(*this), text, false);
        return text;
    }
    return formattedText(false);
}

void Field::setText(const QString& text)
{
    // A handler replaces the whole conversion: the field changes only if the handler sets it.
    if (OnSetText) {
        OnSetText(*this, text);
        return;
    }
    // An empty text clears a number or date to Null but stays an empty text in a string field.
    if (text.isEmpty() && !isStringType(m_type))
        Clear();
    else
        setAsString(text);
}

void Field::checkRange(const Variant& v) const
{
    // Only both limits at 0 switch the check off. A limit left at 0 beside a set one still counts:
    // with only a maximum of 100, the value -1 is refused.
    if ((m_minValue == 0 && m_maxValue == 0) || v.isNullOrUnassigned() || !isNumericType(m_type))
        return;
    const double d = v.toDouble();
    // Both limits belong to the range: with 1 to 10, the value 10 passes and 10.5 raises.
    if (d < m_minValue || d > m_maxValue)
        throw EDatabaseError(Format(resText(ResText::FieldRangeError), {DisplayName()}));
}
