#pragma once

#include "Currency.h"
#include "DateTime.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <variant>

// The one value type that crosses the data layer. Null (the database's NULL) differs from an empty
// text, and both differ from Unassigned (no value given at all, as a default that was never set).
class Variant {
public:
    enum class Type : std::uint8_t { Unassigned, Null, Bool, Int, Double, Currency, DateTime, String, Bytes };

    Variant() = default;
    static Variant null()
    {
        Variant v;
        v.m_v = NullTag{};
        return v;
    }

    Variant(bool b) : m_v(b) {}
    Variant(int i) : m_v(std::int64_t(i)) {}
    Variant(unsigned i) : m_v(std::int64_t(i)) {}
    Variant(long i) : m_v(std::int64_t(i)) {}
    Variant(long long i) : m_v(std::int64_t(i)) {}
    Variant(unsigned long long) = delete; // would silently wrap above 2^63
    Variant(double d) : m_v(d) {}
    Variant(::Currency c) : m_v(c) {}
    Variant(TDateTime dt) : m_v(dt) {}
    Variant(const QString& s) : m_v(s) {}
    Variant(QString&& s) : m_v(std::move(s)) {}
    Variant(const char* s) : m_v(QString::fromUtf8(s)) {}
    Variant(QLatin1String s) : m_v(QString(s)) {}
    Variant(const QByteArray& b) : m_v(b) {}

    Type type() const { return Type(m_v.index()); }
    bool isUnassigned() const { return type() == Type::Unassigned; }
    bool isNull() const { return type() == Type::Null; }
    // Unassigned or Null: "no value".
    bool isNullOrUnassigned() const { return m_v.index() <= 1; }
    bool isNumeric() const
    {
        const Type t = type();
        return t == Type::Int || t == Type::Double || t == Type::Currency;
    }

    // Conversions with the field semantics of the data layer: no value reads as 0, False, the
    // zero date or an empty text; a text that does not convert raises EConvertError.
    QString toString() const;
    std::int64_t toInt64() const;
    int toInt() const;
    double toDouble() const;
    ::Currency toCurrency() const;
    TDateTime toDateTime() const;
    bool toBool() const;
    QByteArray toBytes() const;

    // Exact comparison of type and value (Int 1 differs from Double 1.0).
    friend bool operator==(const Variant& a, const Variant& b) { return a.m_v == b.m_v; }
    // Loose equality used by look-ups and change detection: numbers compare by value across
    // Int, Double and Currency; texts compare exactly; no value equals only no value.
    bool sameValue(const Variant& other) const;

    template <typename T> const T* get() const { return std::get_if<T>(&m_v); }
    // The same, for a holder that hands the value on (moves a text out before dropping it).
    template <typename T> T* mutableGet() { return std::get_if<T>(&m_v); }

private:
    struct NullTag {
        friend bool operator==(NullTag, NullTag) { return true; }
    };
    std::variant<std::monostate, NullTag, bool, std::int64_t, double, ::Currency, TDateTime, QString, QByteArray> m_v;
};
