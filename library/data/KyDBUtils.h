#pragma once

// Routines on fields and datasets that every screen uses: display dressing of grid columns, forced
// assignment to read-only fields, copying a field into a statement parameter, locating and summing
// over a dataset, SQL lists from a column, required-field tests and upper-casing of a record's
// texts. A field name that no field has raises the dataset's field-not-found error.

#include "DataSet.h"
#include "Field.h"
#include "Params.h"
#include "Variant.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <variant>
#include <vector>

class TKyDBComboBox;

// Focuses the control that edits a field: by default the control registered for the field through
// RegisterFieldControl (KyMessages.h). CheckFieldRequired and CheckRequiredFields call it before
// raising; whatever it raises is ignored.
extern std::function<void(Field&)> FocusFieldControlHook;

// ---- Field display ----

// Display label and width; the display format only for numeric and date-time fields.
void SetFieldDisplay(DataSet& dataSet, const QString& FieldName, const QString& DisplayLabel, int DisplayWidth,
                     const QString& DisplayFormat);
void SetFieldDisplayAlign(DataSet& dataSet, const QString& FieldName, const QString& DisplayLabel, TAlignment Alignment,
                          int DisplayWidth, const QString& DisplayFormat);
// Labels and widths of several fields at once, as the screens list their grids' columns; a field
// the dataset lacks is passed over (a result without that column).
struct TKyFieldDisplay {
    const char* FieldName;
    const char* DisplayLabel;
    int DisplayWidth;
};
void SetFieldsDisplay(DataSet& dataSet, std::initializer_list<TKyFieldDisplay> Fields);
// The text of a data-aware combo box: its field's display text while it shows a field of a source
// in browse state, else the box's own text.
QString DBComboBoxText(const TKyDBComboBox& comboBox);
// Visible true: only the named fields are visible; false: all but the named.
void ShowFieldsOnly(DataSet& dataSet, const QStringList& FieldNames, bool Visible);
// Some field's display name equals Label ignoring case.
bool HasFieldLabel(const DataSet& dataSet, const QString& Label);

// ---- Values and parameters ----

// Assigns even to a read-only field, restoring the flag afterwards (also when the assignment
// raises). AsText: the value's text as if typed (the field's text conversion); otherwise a text
// goes in as the field's text value and anything else as its value.
void ForceFieldValue(Field& field, const Variant& Value, bool AsText = false);
void ForceFieldValueByName(DataSet& dataSet, const QString& FieldName, const Variant& Value);
// The field's data type and value into the parameter; a null field clears it.
void FieldToParam(Param& param, const Field& field);
// Every non-null text data field of the current record, except those named in SkipFields (ignoring
// case), set to its upper-cased text.
void UpperCaseFields(DataSet& dataSet, const QStringList& SkipFields = {});

// ---- Scans (bound controls disabled meanwhile) ----

// From the first record, the first whose fields' texts equal the values (one per field of the
// ";"-separated list). Found: stays there and returns true; otherwise returns to the record it was
// on. Case-insensitive upper-cases both sides; partial accepts a text that begins with a non-empty
// value.
bool LocateValues(DataSet& dataSet, const QString& FieldNames, const std::vector<Variant>& Values,
                  LocateOptions Options = {});
bool LocateValues(DataSet& dataSet, const QString& FieldNames, const Variant& Value, LocateOptions Options = {});

// One result variable per field of SumFields; its kind must be the one of the data type.
using SumResult = std::variant<int*, std::int64_t*, double*, Currency*>;
// Sets every result to 0, then adds each listed field of every record to its result. DataType:
// ftSmallint, ftInteger or ftWord (int), ftLargeint (int64), ftFloat (double) or ftCurrency; any
// other raises "Tipo de dado não suportado." before the scan. The current record is restored.
void SumFields(DataSet& dataSet, const QString& FieldNames, const std::vector<SumResult>& Results, TFieldType DataType);
Currency SumCurrency(DataSet& dataSet, const QString& FieldName);
int SumInteger(DataSet& dataSet, const QString& FieldName);

// The field's text of every record from the first, joined by Sep; with Quoted each is an SQL text
// literal (quotes and backslashes escaped). Leaves the dataset on its last record.
QString FieldValuesToStr(Field& field, const QString& Sep = QStringLiteral(","), bool Quoted = false);

// ---- Required fields ----

// Null, or a text field (ftString, ftMemo, ftFixedChar, ftWideString) with an empty text.
bool FieldIsEmpty(const Field& field);
// A writable data field that is empty: focuses its control and raises the required-field message.
void CheckFieldRequired(Field& field);
void CheckFieldsRequired(const std::vector<Field*>& Fields);
// The first required field that is empty, in field order, gets the same treatment. A value the
// database generates on insert (auto-increment) is not required of a new record.
void CheckRequiredFields(DataSet& dataSet);
