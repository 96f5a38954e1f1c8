/*
 * Builds and fills in-memory tables. Criar lays out the fields from a list of descriptions and
 * then dresses them for the grids, LoadFromDataSet takes over another dataset's layout and
 * records, and AppendDataSet adds records to those already there. ForceValue and AppendDataSet
 * write through ForceFieldValue, so read-only fields take their values too. An empty text in a
 * required field is refused both before a post and in CheckAppendedRecord.
 */
#include "KyDBClient.h"

#include "KyDBUtils.h"

#include "Exception.h"
#include "Formats.h"
#include "ResourceStrings.h"

void TKyClientDataSet::ForceValue(const QString& fieldName, const Variant& value)
{
    ForceValue(FieldByName(fieldName), value);
}

void TKyClientDataSet::ForceValue(Field& field, const Variant& value)
{
    ForceFieldValue(field, value, false);
}

void TKyClientDataSet::Criar(const std::vector<TKyCampoMemoria>& Campos)
{
    Criar(Campos, {});
}

// Goes over Campos twice: first to define the fields before the records open, then to find the
// created fields by name and give them captions, widths and formats.
void TKyClientDataSet::Criar(const std::vector<TKyCampoMemoria>& Campos, std::vector<std::vector<Variant>> Registros)
{
    if (Active())
        Close();
    FieldDefs().Clear();
    for (const TKyCampoMemoria& c : Campos)
        FieldDefs().Add(QString::fromLatin1(c.Nome), c.Tipo, c.Tamanho);
    CreateDataSetFrom(std::move(Registros));
    for (const TKyCampoMemoria& c : Campos) {
        Field& f = FieldByName(QString::fromLatin1(c.Nome));
        if (c.Rotulo)
            f.setDisplayLabel(QString::fromUtf8(c.Rotulo));
        if (c.Largura > 0)
            f.setDisplayWidth(c.Largura);
        f.setVisible(!c.Opcoes.Tem(coOculto));
        f.setReadOnly(c.Opcoes.Tem(coSomenteLeitura));
        if (c.Formato)
            f.setDisplayFormat(QString::fromUtf8(c.Formato));
        // With both coCentro and coDireita set, centring wins.
        if (c.Opcoes.Tem(coCentro))
            f.setAlignment(TAlignment::Center);
        else if (c.Opcoes.Tem(coDireita))
            f.setAlignment(TAlignment::Right);
    }
    // The views took their columns when the records opened, before the labels and hidden fields
    // above: they take them again.
    notifyDataSetChanged();
}

void TKyClientDataSet::CheckRequired()
{
    CheckRequiredFields(*this);
}

void TKyClientDataSet::DoBeforePost()
{
    CheckRequired();
    ClientDataSet::DoBeforePost();
}

// The values must hold an entry for every field, in field order. Only an empty string in a
// required data field is refused here, unless the field's value is generated; other tests are left
// to the base class.
void TKyClientDataSet::CheckAppendedRecord(const std::vector<Variant>& values) const
{
    for (int f = 0; f < FieldCount(); ++f) {
        const Field& field = FieldAt(f);
        const Variant& v = values[std::size_t(f)];
        if (field.Required() && !field.AutoGenerateValue() && field.FieldKind() == TFieldKind::Data
            && v.type() == Variant::Type::String && v.get<QString>()->isEmpty())
            throw EDatabaseError(Format(resText(ResText::FieldRequired), {field.DisplayName()}));
    }
    ClientDataSet::CheckAppendedRecord(values);
}

void TKyClientDataSet::AppendDataSet(DataSet& source)
{
    // A failed copy leaves both cursors where it stopped; only a whole copy puts them back.
    DisabledControls quiet(*this);
    DisabledControls quietSource(source);
    const TBookmark mine = GetBookmark();
    const TBookmark theirs = source.GetBookmark();
    // The pairs of fields are found once: a name looked up per field and row cost more than its copy.
    std::vector<std::pair<Field*, const Field*>> pares;
    // For a target with fields A and B and a source with B and C, only B is paired and copied.
    for (int i = 0; i < FieldCount(); ++i) {
        Field& f = FieldAt(i);
        if (f.Calculated())
            continue;
        if (const Field* s = source.FindField(f.FieldName()))
            pares.emplace_back(&f, s);
    }
    try {
        for (source.First(); !source.Eof(); source.Next()) {
            Append();
            for (const auto& [f, s] : pares)
                ForceFieldValue(*f, s->Value(), false);
            Post();
        }
    } catch (...) {
        // Drops only the record being appended; those already posted stay.
        Cancel();
        throw;
    }
    if (BookmarkValid(mine))
        GotoBookmark(mine);
    if (source.BookmarkValid(theirs))
        source.GotoBookmark(theirs);
}

void TKyClientDataSet::LoadFromDataSet(DataSet& source)
{
    // The source must be another dataset, since this one loses its fields before the source's are
    // read.
    Close();
    clearFields();
    FieldDefs().Clear();
    for (int i = 0; i < source.FieldCount(); ++i) {
        const Field& f = source.FieldAt(i);
        FieldDefs().Add(f.FieldName(), f.DataType(), f.Size(), f.Required());
    }
    CreateDataSet();
    AppendDataSet(source);
    First();
}

void TKyClientDataSet::SaveToField(Field& blobField, TDataPacketFormat format)
{
    blobField.setAsBytes(SaveToBytes(format));
}

void TKyClientDataSet::LoadFromField(Field& blobField)
{
    LoadFromBytes(blobField.AsBytes());
}
