/*
 * Helpers that work on a dataset through its fields: dressing them for grids, writing past the
 * read-only flag, scanning records and testing for missing values. Lists of field names are
 * resolved to field pointers once, before a scan moves the cursor, and those pointers then read
 * whichever record is current. LocateValues and SumFields note the record number first to go back
 * to it, while FieldValuesToStr does not. The required-field tests share one path that focuses the
 * control and then raises the error.
 */
#include "KyDBUtils.h"

#include "KyDBCtrls.h"
#include "KyMessages.h"

#include "Exception.h"
#include "Formats.h"
#include "Variant.h"
#include "KyStrUtils.h"
#include "ResourceStrings.h"

#include <QScopeGuard>

#include <limits>

// Replaceable at run time; an empty function turns focusing off.
std::function<void(Field&)> FocusFieldControlHook = [](Field& f) { FocusFieldControl(&f); };

namespace {

// The text types whose empty text counts as no value, and that UpperCaseFields touches.
bool isTextField(TFieldType t)
{
    return t == ftString || t == ftMemo || t == ftFixedChar || t == ftWideString;
}

// Keeps the order of the names, which pairs them with values or results by position. Blanks around
// a name and empty parts are dropped: "A; B;;C" gives A, B and C.
std::vector<Field*> fieldsOf(DataSet& dataSet, const QString& names)
{
    std::vector<Field*> fields;
    for (const QString& name : names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        fields.push_back(&dataSet.FieldByName(name.trimmed()));
    return fields;
}

void focusControl(Field& field)
{
    if (!FocusFieldControlHook)
        return;
    try {
        FocusFieldControlHook(field);
    } catch (...) {
        // The required-field message matters more than the focus.
    }
}

// The focus moves first because the throw ends the routine.
[[noreturn]] void raiseRequired(Field& field)
{
    focusControl(field);
    throw EDatabaseError(Format(resText(ResText::FieldRequired), {field.DisplayName()}));
}

// The builtin reports a sum that does not fit in 64 bits, where a plain signed addition would be
// undefined behaviour.
std::int64_t checkedAdd(std::int64_t total, std::int64_t value)
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(total, value, &sum))
        throw EConvertError(QStringLiteral("Estouro na soma de valores inteiros"));
    return sum;
}

} // namespace

// ---- Field display ----

void SetFieldDisplay(DataSet& dataSet, const QString& FieldName, const QString& DisplayLabel, int DisplayWidth,
                     const QString& DisplayFormat)
{
    Field& field = dataSet.FieldByName(FieldName);
    field.setDisplayLabel(DisplayLabel);
    field.setDisplayWidth(DisplayWidth);
    if (isNumericType(field.DataType()) || isDateTimeType(field.DataType()))
        field.setDisplayFormat(DisplayFormat);
}

void SetFieldDisplayAlign(DataSet& dataSet, const QString& FieldName, const QString& DisplayLabel, TAlignment Alignment,
                          int DisplayWidth, const QString& DisplayFormat)
{
    SetFieldDisplay(dataSet, FieldName, DisplayLabel, DisplayWidth, DisplayFormat);
    dataSet.FieldByName(FieldName).setAlignment(Alignment);
}

void SetFieldsDisplay(DataSet& dataSet, std::initializer_list<TKyFieldDisplay> Fields)
{
    // The empty format passed on replaces the one a numeric or date-time field had, so a special
    // format has to be set after this call.
    for (const TKyFieldDisplay& f : Fields)
        if (dataSet.FindField(QString::fromLatin1(f.FieldName)))
            SetFieldDisplay(dataSet, QString::fromLatin1(f.FieldName), QString::fromUtf8(f.DisplayLabel),
                            f.DisplayWidth, QString());
}

void ShowFieldsOnly(DataSet& dataSet, const QStringList& FieldNames, bool Visible)
{
    // Names are resolved before anything changes, so an unknown name raises with the visibility
    // untouched. With fields A, B and C, naming B with Visible false first shows all three and
    // then hides B.
    std::vector<Field*> named;
    for (const QString& name : FieldNames)
        named.push_back(&dataSet.FieldByName(name));
    for (const auto& field : dataSet.Fields())
        field->setVisible(!Visible);
    for (Field* field : named)
        field->setVisible(Visible);
}

bool HasFieldLabel(const DataSet& dataSet, const QString& Label)
{
    for (const auto& field : dataSet.Fields()) {
        if (TextEquals(field->DisplayName(), Label))
            return true;
    }
    return false;
}

// ---- Values and parameters ----

void ForceFieldValue(Field& field, const Variant& Value, bool AsText)
{
    const bool readOnly = field.ReadOnly();
    field.setReadOnly(false);
    // Runs on every way out, so an assignment that raises still leaves the field with its former
    // flag.
    const auto restore = qScopeGuard([&] { field.setReadOnly(readOnly); });
    if (AsText)
        field.setText(Value.toString());
    else if (Value.type() == Variant::Type::String)
        field.setAsString(Value.toString());
    else
        field.setValue(Value);
}

void ForceFieldValueByName(DataSet& dataSet, const QString& FieldName, const Variant& Value)
{
    ForceFieldValue(dataSet.FieldByName(FieldName), Value, false);
}

void FieldToParam(Param& param, const Field& field)
{
    // The driver binds by the value's kind; the type keeps dates apart from date-times.
    param.setDataType(field.DataType());
    if (field.IsNull())
        param.Clear();
    else
        param.setValue(field.Value());
}

// Read-only fields are upper-cased as well, because the write goes through ForceFieldValue.
void UpperCaseFields(DataSet& dataSet, const QStringList& SkipFields)
{
    for (const auto& field : dataSet.Fields()) {
        if (field->FieldKind() != TFieldKind::Data || !isTextField(field->DataType()) || field->IsNull()
            || TextInArray(field->FieldName(), SkipFields))
            continue;
        ForceFieldValue(*field, Variant(field->AsString().toUpper()), false);
    }
}

// ---- Scans ----

bool LocateValues(DataSet& dataSet, const QString& FieldNames, const std::vector<Variant>& Values,
                  LocateOptions Options)
{
    const std::vector<Field*> fields = fieldsOf(dataSet, FieldNames);
    std::vector<QString> wanted;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        // A field without a matching value is compared with an empty text: "A;B" with the single
        // value 5 looks for A equal to "5" and B empty.
        const QString text = k < Values.size() ? Values[k].toString() : QString();
        wanted.push_back(Options.caseInsensitive ? text.toUpper() : text);
    }
    DisabledControls quiet(dataSet);
    // Read before the scan moves the cursor; it is used only when no record matches.
    const int before = dataSet.RecNo();
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
        bool all = true;
        for (std::size_t k = 0; k < fields.size() && all; ++k) {
            QString have = fields[k]->AsString();
            if (Options.caseInsensitive)
                have = have.toUpper();
            // The prefix test applies to each field, not just the last. An empty wanted text still
            // needs an exact match, since every text starts with an empty one.
            all = (Options.partialKey && !wanted[k].isEmpty()) ? have.startsWith(wanted[k]) : have == wanted[k];
        }
        if (all)
            return true;
    }
    if (before > 0)
        dataSet.setRecNo(before);
    return false;
}

bool LocateValues(DataSet& dataSet, const QString& FieldNames, const Variant& Value, LocateOptions Options)
{
    return LocateValues(dataSet, FieldNames, std::vector<Variant>{Value}, Options);
}

void SumFields(DataSet& dataSet, const QString& FieldNames, const std::vector<SumResult>& Results, TFieldType DataType)
{
    // The number equals the position of the pointer type in SumResult: 0 for int, 1 for int64, 2
    // for double, 3 for Currency. This lets r.index() be compared with it directly, and std::get
    // below relies on that match.
    std::size_t kind = 0;
    switch (DataType) {
    case ftSmallint:
    case ftInteger:
    case ftWord: kind = 0; break;
    case ftLargeint: kind = 1; break;
    case ftFloat: kind = 2; break;
    case ftCurrency: kind = 3; break;
    default: throw EDatabaseError(QStringLiteral("Tipo de dado não suportado."));
    }
    for (const SumResult& r : Results) {
        if (r.index() != kind)
            throw EDatabaseError(QStringLiteral("Tipo de dado não suportado."));
    }
    const std::vector<Field*> fields = fieldsOf(dataSet, FieldNames);
    if (fields.size() != Results.size())
        throw EDatabaseError(Format(QStringLiteral("A soma de %d campos recebeu %d resultados."),
                                    {int(fields.size()), int(Results.size())}));

    // Totals gather in local variables, so a scan that raises leaves the caller's results as they
    // were. Sums of 32-bit integers also run in 64 bits: 2147483647, 1 and -1 pass through
    // 2147483648 and still end at 2147483647, which fits.
    std::vector<std::int64_t> integers(fields.size(), 0);
    std::vector<double> floats(fields.size(), 0.0);
    std::vector<Currency> money(fields.size(), Currency());
    {
        DisabledControls quiet(dataSet);
        const int before = dataSet.RecNo();
        for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
            for (std::size_t k = 0; k < fields.size(); ++k) {
                switch (kind) {
                case 0:
                case 1: integers[k] = checkedAdd(integers[k], fields[k]->AsInt64()); break;
                case 2: floats[k] += fields[k]->AsFloat(); break;
                default: money[k] = money[k] + fields[k]->AsCurrency(); break;
                }
            }
        }
        if (before > 0)
            dataSet.setRecNo(before);
    }
    for (std::size_t k = 0; k < fields.size(); ++k) {
        switch (kind) {
        case 0:
            // Only the final total has to fit in 32 bits; without this test the cast would
            // silently change the number.
            if (integers[k] > std::numeric_limits<int>::max() || integers[k] < std::numeric_limits<int>::min())
                throw EConvertError(Format(QStringLiteral("'%s' está fora da faixa de um inteiro de 32 bits"),
                                           {QString::number(integers[k])}));
            *std::get<int*>(Results[k]) = int(integers[k]);
            break;
        case 1: *std::get<std::int64_t*>(Results[k]) = integers[k]; break;
        case 2: *std::get<double*>(Results[k]) = floats[k]; break;
        default: *std::get<Currency*>(Results[k]) = money[k]; break;
        }
    }
}

// The name goes through the same list splitting, so it must give exactly one field; "A;B" raises
// the error on the number of results.
Currency SumCurrency(DataSet& dataSet, const QString& FieldName)
{
    Currency total;
    SumFields(dataSet, FieldName, {&total}, ftCurrency);
    return total;
}

int SumInteger(DataSet& dataSet, const QString& FieldName)
{
    int total = 0;
    SumFields(dataSet, FieldName, {&total}, ftInteger);
    return total;
}

// The field must belong to a dataset. Records with values 3 and 7 give "3,7" with the default
// separator, and a dataset without records gives an empty text.
QString FieldValuesToStr(Field& field, const QString& Sep, bool Quoted)
{
    DataSet& dataSet = *field.dataSet();
    QStringList texts;
    DisabledControls quiet(dataSet);
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
        // Each value an SQL literal of its own: no quote or backslash in a value ends it.
        texts << (Quoted ? QuotedSQL(field.AsString()) : field.AsString());
    }
    return texts.join(Sep);
}

// ---- Required fields ----

bool FieldIsEmpty(const Field& field)
{
    // A text of blanks counts as filled, and so does a zero in a number field.
    return field.IsNull() || (isTextField(field.DataType()) && field.AsString().isEmpty());
}

// Does not look at Required(): the caller decides which fields matter. Read-only and non-data
// fields pass even when empty.
void CheckFieldRequired(Field& field)
{
    if (field.FieldKind() == TFieldKind::Data && !field.ReadOnly() && FieldIsEmpty(field))
        raiseRequired(field);
}

// Stops at the first empty field, so the user is told of one at a time.
void CheckFieldsRequired(const std::vector<Field*>& Fields)
{
    for (Field* field : Fields)
        CheckFieldRequired(*field);
}

// Unlike CheckFieldRequired, this also raises for an empty read-only field. The exemption for
// generated values holds only while inserting; in an edited record such a field must have its
// value.
void CheckRequiredFields(DataSet& dataSet)
{
    const bool inserting = dataSet.State() == TDataSetState::dsInsert;
    for (const auto& field : dataSet.Fields()) {
        if (field->Required() && !(inserting && field->AutoGenerateValue()) && FieldIsEmpty(*field))
            raiseRequired(*field);
    }
}

QString DBComboBoxText(const TKyDBComboBox& comboBox)
{
    const Field* field = comboBox.Field();
    const DataSource* source = comboBox.DataSource();
    if (field && source && source->State() == TDataSetState::dsBrowse)
        return field->DisplayText();
    return comboBox.Text();
}
