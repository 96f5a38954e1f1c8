#pragma once

#include <QString>

// Texts of the data layer that the program replaces at start (by its Portuguese ones); until then
// they read in English.
enum class ResText {
    FieldRequired,      // "Field '%s' must have a value"
    FieldReadOnly,      // "Field '%s' cannot be modified"
    FieldRangeError,    // "Value of field '%s' is out of range"
    FieldTypeMismatch,  // "Type mismatch for field '%s', expecting: %s actual: %s"
    FieldSizeMismatch,  // "Size mismatch for field '%s', expecting: %d actual: %d"
    InvalidVariantType, // "Invalid variant type or size for field '%s'"
    MaskEditError,      // "Invalid input value.  Use escape key to abandon changes"
    RecordChanged,      // "Record not found or changed by another user"
    Count
};

QString resText(ResText id);
void setResText(ResText id, const QString& text);

// The program's title, which the boxes that have no caption of their own show (set at start).
// It is not the application's display name, which the window system would add to every caption.
QString ProgramTitle();
void setProgramTitle(const QString& title);
