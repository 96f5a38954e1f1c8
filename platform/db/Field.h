#pragma once

#include "Variant.h"

#include <QString>

#include <functional>
#include <cstdint>

struct SqlColumn;

// A cell of a fetched row as the server sent it: its text (nullptr for NULL) and its column.
struct SqlCell {
    const char* data = nullptr;
    std::uint32_t length = 0;
    const SqlColumn* column = nullptr;
};

// Field data types. Their position numbers are stored in the audit rows, so the order is fixed.
enum TFieldType : int {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftGraphic,
    ftFmtMemo,
    ftParadoxOle,
    ftDBaseOle,
    ftTypedBinary,
    ftCursor,
    ftFixedChar,
    ftWideString,
    ftLargeint,
    ftADT,
    ftArray,
    ftReference,
    ftDataSet,
    ftOraBlob,
    ftOraClob,
    ftVariant,
    ftInterface,
    ftIDispatch,
    ftGuid,
    ftTimeStamp,
    ftFMTBcd,
    ftFixedWideChar,
    ftWideMemo,
    ftOraTimeStamp,
    ftOraInterval,
    ftLongWord,
    ftShortint,
    ftByte,
    ftExtended,
    ftConnection,
    ftParams,
    ftStream,
    ftTimeStampOffset,
    ftObject,
    ftSingle
};

// Description of one column of a result.
struct SqlColumn {
    QString name;     // the column's label in the result
    QString table;    // table alias
    QString orgTable; // real table name (empty for expressions)
    QString orgName;  // real column name
    QString db;       // schema of the real table
    int mysqlType = 0;
    unsigned flags = 0;
    unsigned long length = 0;
    unsigned decimals = 0;
    unsigned charset = 0;
    TFieldType fieldType = ftString;
    int size = 0;
    int precision = 0;
    bool isPrimaryKey() const;
    bool isAutoIncrement() const;
    bool isNotNull() const;
};

// A fetched row as a result keeps it: the end offset of each cell (NullBit set for NULL) and,
// after them, the cells' text back to back.
struct SqlRowCells {
    static constexpr std::uint32_t NullBit = 0x80000000u;
    const std::uint32_t* ends = nullptr;
    const char* text = nullptr;
    const SqlColumn* columns = nullptr;
    std::uint32_t count = 0;

    // Cell `i` (below count).
    void cell(std::uint32_t i, SqlCell& out) const
    {
        const std::uint32_t end = ends[i];
        out.column = columns + i;
        if (end & NullBit) {
            out.data = nullptr;
            out.length = 0;
            return;
        }
        const std::uint32_t start = i ? (ends[i - 1] & ~NullBit) : 0;
        out.data = text + start;
        out.length = end - start;
    }
};

bool isStringType(TFieldType t);
bool isIntegerType(TFieldType t);
bool isFloatType(TFieldType t);   // binary floating point
bool isDecimalType(TFieldType t); // currency and decimal
bool isNumericType(TFieldType t);
bool isDateTimeType(TFieldType t);
bool isBlobType(TFieldType t);
// Converts a value to the kind of value a field of the type holds (a text for ftInteger is read as
// an integer, ...); no value stays Null.
Variant coerceToFieldType(const Variant& value, TFieldType type);
// Whether coerceToFieldType would give the value back unchanged.
bool ofFieldType(const Variant& value, TFieldType type);
// The same, handing the value itself on when it is of that kind already.
Variant coerceToFieldType(Variant&& value, TFieldType type);
// Canonical text of a value as the field of that type shows it (decimal comma, dd/mm/yyyy).
QString fieldValueText(const Variant& value, TFieldType type);

enum class TAlignment { Left, Right, Center };
enum class TFieldKind { Data, Calculated, Lookup, InternalCalc };

class DataSet;
class Field;

using FieldNotifyEvent = std::function<void(Field&)>;
using FieldGetTextEvent = std::function<void(Field&, QString& text, bool displayText)>;
using FieldSetTextEvent = std::function<void(Field&, const QString& text)>;

// One column of a dataset. Its value is the current record's (or the edit buffer's while the
// dataset is in edit or insert state).
class Field {
public:
    Field(DataSet* dataSet, QString name, TFieldType type, int size = 0);
    virtual ~Field() = default;
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    DataSet* dataSet() const { return m_dataSet; }
    int index() const { return m_index; }
    const QString& FieldName() const { return m_name; }
    TFieldType DataType() const { return m_type; }
    int Size() const { return m_size; }
    void setSize(int size) { m_size = size; }
    // Total digits and decimals of decimal types.
    int Precision() const { return m_precision; }
    void setPrecision(int p) { m_precision = p; }
    int Scale() const { return m_scale; }
    void setScale(int s) { m_scale = s; }

    TFieldKind FieldKind() const { return m_kind; }
    void setFieldKind(TFieldKind k);
    bool Calculated() const { return m_kind == TFieldKind::Calculated || m_kind == TFieldKind::InternalCalc; }

    // Where the value comes from in the database: schema, table and column of the result.
    QString Origin() const { return m_origin; }
    void setOrigin(const QString& o) { m_origin = o; }

    QString DisplayLabel() const { return m_displayLabel.isEmpty() ? m_name : m_displayLabel; }
    void setDisplayLabel(const QString& l) { m_displayLabel = l; }
    // The name the messages show.
    QString DisplayName() const { return DisplayLabel(); }
    int DisplayWidth() const;
    void setDisplayWidth(int w) { m_displayWidth = w; }
    QString DisplayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& f) { m_displayFormat = f; }
    QString EditFormat() const { return m_editFormat; }
    void setEditFormat(const QString& f) { m_editFormat = f; }
    QString EditMask() const { return m_editMask; }
    void setEditMask(const QString& m) { m_editMask = m; }
    // The characters an edit accepts when typing; empty keeps the type's own set.
    QString ValidChars() const { return m_validChars; }
    void setValidChars(const QString& c) { m_validChars = c; }
    TAlignment Alignment() const;
    void setAlignment(TAlignment a)
    {
        m_alignment = a;
        m_alignmentSet = true;
    }
    bool Required() const { return m_required; }
    void setRequired(bool r) { m_required = r; }
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool r) { m_readOnly = r; }
    bool Visible() const { return m_visible; }
    void setVisible(bool v) { m_visible = v; }
    // Range of numeric fields; both 0 means no range.
    double MinValue() const { return m_minValue; }
    double MaxValue() const { return m_maxValue; }
    void setMinValue(double v) { m_minValue = v; }
    void setMaxValue(double v) { m_maxValue = v; }
    bool IsKey() const { return m_isKey; }
    void setIsKey(bool k) { m_isKey = k; }
    // An auto-increment column: the database gives its value on insert.
    bool AutoGenerateValue() const { return m_autoIncrement; }
    void setAutoGenerateValue(bool a) { m_autoIncrement = a; }

    // Value of the current record, or of the record being edited.
    Variant Value() const;
    void setValue(const Variant& v);
    void setValue(Variant&& v);
    // The value the record had before the current edit.
    Variant OldValue() const;
    // A fetched cell answers without being decoded.
    bool IsNull() const;
    void Clear() { setValue(Variant::null()); }

    QString AsString() const;
    int AsInteger() const;
    std::int64_t AsInt64() const;
    double AsFloat() const;
    Currency AsCurrency() const;
    TDateTime AsDateTime() const;
    bool AsBoolean() const;
    QByteArray AsBytes() const;
    void setAsString(const QString& s);
    void setAsString(QString&& s);
    void setAsInteger(int v) { setValue(Variant(v)); }
    void setAsInt64(std::int64_t v) { setValue(Variant(static_cast<long long>(v))); }
    void setAsFloat(double v) { setValue(Variant(v)); }
    void setAsCurrency(Currency v) { setValue(Variant(v)); }
    void setAsDateTime(TDateTime v) { setValue(Variant(v)); }
    void setAsBoolean(bool v) { setValue(Variant(v)); }
    void setAsBytes(const QByteArray& v) { setValue(Variant(v)); }
    // The value of `source` as this field's kind reads it: null as null, a text field its
    // AsString, a currency field its AsCurrency, any other its Value, set as those setters set it
    // (checks and events alike). A fetched cell goes into the edit buffer without a copy between.
    void setValueFrom(const Field& source);

    // Text for showing (display format) and for editing (edit format), through OnGetText when set.
    QString DisplayText() const;
    QString Text() const;
    // Typed text: through OnSetText when set, else converted to the field's type; an empty text
    // clears the field.
    void setText(const QString& text);

    FieldNotifyEvent OnChange;
    FieldNotifyEvent OnValidate;
    FieldGetTextEvent OnGetText;
    FieldSetTextEvent OnSetText;

    // Checks a value against the field's range (raises "out of range" with the field's name).
    void checkRange(const Variant& v) const;

private:
    friend class DataSet;
    QString formattedText(bool display) const;
    std::int64_t AsInt64Impl() const;

    DataSet* m_dataSet;
    int m_index = -1;
    QString m_name;
    TFieldType m_type;
    int m_size;
    int m_precision = 0;
    int m_scale = 0;
    TFieldKind m_kind = TFieldKind::Data;
    QString m_origin;
    QString m_displayLabel;
    int m_displayWidth = 0;
    QString m_displayFormat;
    QString m_editFormat;
    QString m_editMask;
    QString m_validChars;
    TAlignment m_alignment = TAlignment::Left;
    bool m_alignmentSet = false;
    bool m_required = false;
    bool m_readOnly = false;
    bool m_visible = true;
    bool m_isKey = false;
    bool m_autoIncrement = false;
    double m_minValue = 0;
    double m_maxValue = 0;
};
