#pragma once

#include "Field.h"
#include "Variant.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

// A named statement parameter. A parameter never set is Null. The setter used gives its type,
// which decides how the value travels (a date as a date, a money value as a decimal).
class Param {
public:
    explicit Param(QString name) : m_name(std::move(name)) {}

    const QString& Name() const { return m_name; }
    TFieldType DataType() const { return m_type; }
    void setDataType(TFieldType t) { m_type = t; }

    const Variant& Value() const { return m_value; }
    void setValue(const Variant& v);
    bool IsNull() const { return m_value.isNullOrUnassigned(); }
    // Null, keeping the type.
    void Clear() { m_value = Variant::null(); }

    QString AsString() const { return m_value.toString(); }
    int AsInteger() const { return m_value.toInt(); }
    std::int64_t AsInt64() const { return m_value.toInt64(); }
    double AsFloat() const { return m_value.toDouble(); }
    Currency AsCurrency() const { return m_value.toCurrency(); }
    TDateTime AsDateTime() const { return m_value.toDateTime(); }
    bool AsBoolean() const { return m_value.toBool(); }

    void setAsString(const QString& v) { set(ftString, v); }
    void setAsMemo(const QString& v) { set(ftMemo, v); }
    void setAsInteger(int v) { set(ftInteger, v); }
    void setAsInt64(std::int64_t v) { set(ftLargeint, Variant(static_cast<long long>(v))); }
    void setAsFloat(double v) { set(ftFloat, v); }
    void setAsCurrency(Currency v) { set(ftCurrency, v); }
    void setAsDate(TDateTime v) { set(ftDate, v.datePart()); }
    void setAsTime(TDateTime v) { set(ftTime, v); }
    void setAsDateTime(TDateTime v) { set(ftDateTime, v); }
    void setAsBoolean(bool v) { set(ftBoolean, v); }
    void setAsBytes(const QByteArray& v) { set(ftBlob, v); }

private:
    void set(TFieldType t, const Variant& v)
    {
        m_type = t;
        m_value = v;
    }

    QString m_name;
    TFieldType m_type = ftUnknown;
    Variant m_value = Variant::null();
};

// One value for a statement's ":Name" marker, as written at the call: {"Nome", valor}, or with
// the type it travels as when the value's own type does not say it: {"Dia", data, ftDate}.
struct SqlBind {
    SqlBind(const char* name, const Variant& value, TFieldType type = ftUnknown) : name(name), value(value), type(type)
    {
    }
    const char* name;
    Variant value;
    TFieldType type;
};
using SqlBinds = std::vector<SqlBind>;

// A bind's name as a pointer that stays valid for the rest of the program: each distinct name is
// kept once, so names built at run time (a list's "Id0", "Id1", ...) may go into SqlBind and be
// run long after. Keep such names few: they repeat from one statement to the next.
const char* KeptBindName(const QByteArray& name);

class Params {
public:
    int Count() const { return int(m_items.size()); }
    Param& operator[](int i) { return m_items.at(std::size_t(i)); }
    const Param& operator[](int i) const { return m_items.at(std::size_t(i)); }
    // Names compare ignoring case; the first of a name repeated is the one found. A look-up takes
    // the same time however many parameters there are.
    Param* FindParam(const QString& name) const;
    // Raises EDatabaseError when absent.
    Param& ParamByName(const QString& name) const;
    Param& ParamByName(const char* name) const;
    Param* FindParam(const char* name) const;
    // A reference taken before an Add may not outlive it: the parameters lie in one array.
    Param& Add(const QString& name);
    // Sets each named parameter (raises EDatabaseError for a name the statement lacks); the type
    // is the one given, else the value's own.
    void bind(const SqlBinds& binds);
    void Clear();
    // Rebuilds the list for a new statement's names, keeping the values of the names kept; with
    // `positions`, also the place in the list each of the names stands for.
    void rebuild(const QStringList& names, std::vector<int>* positions = nullptr);
    // Stands for the list's names in their order: equal in two lists (a copy and its original)
    // only while neither has added, rebuilt or cleared since, so places found once stay good.
    std::uint64_t Layout() const { return m_layout; }

private:
    // One place of the open name index: the folded name's hash and the parameter it finds.
    struct Slot {
        std::uint32_t hash = 0;
        std::int32_t item = -1;
    };
    struct Found {
        std::uint32_t hash;
        std::size_t place;
        Param* param;
    };
    Found find(QStringView folded, std::uint32_t hash) const;
    void index(const Found& f, int item);
    void grow();

    // One array: a query of a kept text copies thousands of them a run.
    std::vector<Param> m_items;
    // Shared between copies (one is made for each query of a kept text) until one adds a name.
    std::shared_ptr<std::vector<Slot>> m_index;
    std::uint64_t m_layout = 0;
};