#pragma once

#include "ClientDataSet.h"

// The library's in-memory dataset for working tables not tied to one database table (selection
// lists, result lists, temporary grids): required fields are tested before every post.
class TKyClientDataSet : public ClientDataSet {
    Q_OBJECT
public:
    explicit TKyClientDataSet(QObject* parent = nullptr) : ClientDataSet(parent) {}

    // Assigns even to a read-only field; a text value is assigned as text.
    void ForceValue(const QString& fieldName, const Variant& value);
    void CheckRequired();
    // Appends every record of the source from its first, field by field of the same name (fields
    // without counterpart stay empty); both datasets keep their current record.
    void AppendDataSet(DataSet& source);
    // Takes the source's field definitions and all its records, and goes to the first record.
    void LoadFromDataSet(DataSet& source);
    // The whole dataset into a blob field (which must be in edit), and back.
    void SaveToField(Field& blobField, TDataPacketFormat format = TDataPacketFormat::dfBinary);
    void LoadFromField(Field& blobField);

protected:
    void DoBeforePost() override;
};
