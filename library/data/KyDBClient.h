#pragma once

#include "ClientDataSet.h"

#include <optional>
#include <vector>

// What a field of a list is besides its name, type, size, caption and width; combined with |.
enum TOpcaoColuna : unsigned { coOculto = 1, coSomenteLeitura = 2, coCentro = 4, coDireita = 8 };
struct TOpcoesColuna {
    unsigned Bits = 0;
    constexpr TOpcoesColuna() = default;
    constexpr TOpcoesColuna(TOpcaoColuna o) : Bits(o) {}
    constexpr bool Tem(TOpcaoColuna o) const { return (Bits & o) != 0; }
    friend constexpr bool operator==(TOpcoesColuna, TOpcoesColuna) = default;
};
constexpr TOpcoesColuna operator|(TOpcoesColuna a, TOpcoesColuna b)
{
    TOpcoesColuna r = a;
    r.Bits |= b.Bits;
    return r;
}
constexpr TOpcoesColuna operator|(TOpcaoColuna a, TOpcaoColuna b)
{
    return TOpcoesColuna(a) | TOpcoesColuna(b);
}
// The option when the case holds, none otherwise: for a field hidden or locked by a setting.
constexpr TOpcoesColuna Se(bool Caso, TOpcoesColuna o)
{
    return Caso ? o : TOpcoesColuna();
}

// One field of an in-memory working table as the screens describe it: name, type and size, then
// its caption and width in the grids (the name and the type's width when not given), its options
// (hidden, read-only, centred or right-aligned: the type's alignment when neither) and its display
// format.
struct TKyCampoMemoria {
    const char* Nome = nullptr;
    TFieldType Tipo = ftString;
    int Tamanho = 0;
    const char* Rotulo = nullptr;
    int Largura = 0;
    TOpcoesColuna Opcoes = {};
    const char* Formato = nullptr;
};

// The library's in-memory dataset for working tables not tied to one database table (selection
// lists, result lists, temporary grids): required fields are tested before every post.
class TKyClientDataSet : public ClientDataSet {
    Q_OBJECT
public:
    explicit TKyClientDataSet(QObject* parent = nullptr) : ClientDataSet(parent) {}

    // Assigns even to a read-only field; a text value is assigned as text.
    void ForceValue(const QString& fieldName, const Variant& value);
    void ForceValue(Field& field, const Variant& value);
    using ClientDataSet::SetAllValues;
    void CheckRequired();
    // Appends every record of the source from its first, field by field of the same name (fields
    // without counterpart stay empty); both datasets keep their current record.
    void AppendDataSet(DataSet& source);
    // Takes the source's field definitions and all its records, and goes to the first record.
    void LoadFromDataSet(DataSet& source);
    // The whole dataset into a blob field (which must be in edit), and back.
    void SaveToField(Field& blobField, TDataPacketFormat format = TDataPacketFormat::dfBinary);
    void LoadFromField(Field& blobField);
    // The fields of the table in place of any former ones, the dataset created empty and open.
    void Criar(const std::vector<TKyCampoMemoria>& Campos);
    // The same, created holding these records (values in field order, already of their fields'
    // types and sizes) at once: a large list filled without a post per record.
    void Criar(const std::vector<TKyCampoMemoria>& Campos, std::vector<std::vector<Variant>> Registros);

protected:
    void DoBeforePost() override;
    // A required text left empty is missing here too, as before every post.
    void CheckAppendedRecord(const std::vector<Variant>& values) const override;
};
