/*
 * Checks the in-memory dataset by sending records through its routes in and out: packets, a blob
 * field, a file, another dataset, and lists created or appended to in a single call. The packet,
 * blob and file tests fill a source with fill(), load it elsewhere and compare dump() of both
 * ends, so a changed cell or a changed row order shows up as different text. The later tests build
 * small lists with Criar and look at fields, options and required values. No dataset is shared
 * between tests.
 */
#include "Exception.h"
#include "KyDBClient.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds two records meant to be hard to carry: the first holds accents, both kinds of quotes,
// markup characters, money with four decimals and a binary blob, while the second has an Id and
// otherwise Nulls. It adds its own field definitions before CreateDataSet, so hand it a dataset
// that has none yet.
void fill(TKyClientDataSet& ds)
{
    ds.FieldDefs().Add(QStringLiteral("Id"), ftInteger, 0, true);
    ds.FieldDefs().Add(QStringLiteral("Nome"), ftString, 30);
    ds.FieldDefs().Add(QStringLiteral("Valor"), ftBCD);
    ds.FieldDefs().Add(QStringLiteral("Data"), ftDate);
    ds.FieldDefs().Add(QStringLiteral("Foto"), ftBlob);
    ds.CreateDataSet();
    ds.Append();
    ds.ForceValue(QStringLiteral("Id"), Variant(1));
    ds.ForceValue(QStringLiteral("Nome"), Variant(QString::fromUtf8("João \"<&>\" d'Ávila")));
    ds.ForceValue(QStringLiteral("Valor"), Variant(*Currency::parse(std::string_view("1234.5678"))));
    ds.ForceValue(QStringLiteral("Data"), Variant(TDateTime::fromDate(2024, 3, 5)));
    // The length must be given: the bytes begin with a zero, and without the 3 QByteArray would
    // stop there and store an empty value.
    ds.ForceValue(QStringLiteral("Foto"), Variant(QByteArray("\x00\xff\x01", 3)));
    ds.Post();
    ds.Append();
    ds.ForceValue(QStringLiteral("Id"), Variant(2)); // the rest stays Null
    ds.Post();
}

// Turns the records into text, one line per record, with Nulls marked so that they differ from
// empty texts. The second record of fill() gives its Id, 2, followed by four null marks. The walk
// moves the cursor and leaves ds at its end.
QString dump(ClientDataSet& ds)
{
    QStringList rows;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        QStringList cells;
        for (int i = 0; i < ds.FieldCount(); ++i)
            cells << (ds.FieldAt(i).IsNull() ? QStringLiteral("<null>") : ds.FieldAt(i).AsString());
        rows << cells.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char('\n'));
}

} // namespace

TEST(KyClientDataSet, PacketsRoundTripInEveryFormat)
{
    TKyClientDataSet src;
    fill(src);
    // After this call src stands past its last record, so the packets saved below must hold both
    // records wherever the cursor is.
    const QString expected = dump(src);
    for (auto format : {TDataPacketFormat::dfBinary, TDataPacketFormat::dfXML, TDataPacketFormat::dfXMLUTF8}) {
        SCOPED_TRACE(int(format));
        const QByteArray packet = src.SaveToBytes(format);
        TKyClientDataSet copy;
        copy.LoadFromBytes(packet);
        // Sizes and types don't appear in dump(), so a packet that lost them would still pass the
        // text comparison.
        EXPECT_EQ(copy.FieldByName(QStringLiteral("Nome")).Size(), 30);
        EXPECT_EQ(copy.FieldByName(QStringLiteral("Valor")).DataType(), ftBCD);
        EXPECT_EQ(dump(copy), expected);
        EXPECT_EQ(copy.SaveToBytes(format), packet); // the text form compares equal
        // In UTF-8 both ã and Á begin with the byte C3, so one search covers the accented letters
        // of Nome.
        if (format == TDataPacketFormat::dfXML) {
            EXPECT_FALSE(packet.contains("\xc3")); // characters beyond ASCII written as references
        }
    }
    TKyClientDataSet bad;
    // A refused packet raises and leaves the dataset closed, not open with half a structure.
    EXPECT_THROW(bad.LoadFromBytes(QByteArray("not a packet")), EDatabaseError);
    EXPECT_FALSE(bad.Active());
}

TEST(KyClientDataSet, APacketInABlobFieldAndInAFile)
{
    TKyClientDataSet src;
    fill(src);
    TKyClientDataSet holder;
    holder.FieldDefs().Add(QStringLiteral("Pacote"), ftBlob);
    holder.CreateDataSet();
    holder.Append();
    // The field is written between Append and Post because a field takes a value only while its
    // record is being inserted or edited.
    src.SaveToField(holder.FieldByName(QStringLiteral("Pacote")));
    holder.Post();
    TKyClientDataSet back;
    back.LoadFromField(holder.FieldByName(QStringLiteral("Pacote")));
    EXPECT_EQ(dump(back), dump(src));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("lista.cds"));
    src.SaveToFile(file);
    TKyClientDataSet fromFile;
    fromFile.LoadFromFile(file);
    EXPECT_EQ(dump(fromFile), dump(src));
    EXPECT_THROW(fromFile.LoadFromFile(dir.filePath(QStringLiteral("nada.cds"))), Exception);
}

TEST(KyClientDataSet, LoadAndAppendFromAnotherDataSet)
{
    TKyClientDataSet src;
    fill(src);
    // Standing on record 2 lets the check of src.RecNo() tell a kept cursor from one reset to the
    // first record.
    src.Last();
    TKyClientDataSet empty;
    empty.FieldDefs().Add(QStringLiteral("Id"), ftInteger);
    empty.CreateDataSet();
    TKyClientDataSet copy;
    // A source without records still gives an open list with zero records.
    copy.LoadFromDataSet(empty);
    EXPECT_TRUE(copy.Active());
    EXPECT_EQ(copy.RecordCount(), 0);

    copy.LoadFromDataSet(src);
    EXPECT_EQ(copy.RecordCount(), 2);
    EXPECT_EQ(copy.RecNo(), 1);
    EXPECT_EQ(src.RecNo(), 2); // the source keeps its record

    // Only Nome exists on both sides: the other source fields are dropped, and Extra stays Null
    // because src has nothing for it.
    TKyClientDataSet narrow;
    narrow.FieldDefs().Add(QStringLiteral("Nome"), ftString, 10);
    narrow.FieldDefs().Add(QStringLiteral("Extra"), ftInteger);
    narrow.CreateDataSet();
    narrow.AppendDataSet(src);
    EXPECT_EQ(narrow.RecordCount(), 2);
    narrow.First();
    // The ten characters are the four of João, a blank, a quote, the three markup characters and
    // the closing quote; the rest of the name is lost without an error.
    EXPECT_EQ(narrow.FieldByName(QStringLiteral("Nome")).AsString(), QString::fromUtf8("João \"<&>\"")); // cut to 10
    EXPECT_TRUE(narrow.FieldByName(QStringLiteral("Extra")).IsNull());

    narrow.Append();
    narrow.FieldByName(QStringLiteral("Nome")).setReadOnly(true);
    // ForceValue gets past the read-only flag, which must still be set afterwards.
    narrow.ForceValue(QStringLiteral("Nome"), Variant(QStringLiteral("forçado")));
    EXPECT_TRUE(narrow.FieldByName(QStringLiteral("Nome")).ReadOnly());
    narrow.Post();
    EXPECT_EQ(narrow.RecordCount(), 3);

    TKyClientDataSet required;
    required.FieldDefs().Add(QStringLiteral("Nome"), ftString, 10, true);
    required.CreateDataSet();
    required.Append();
    required.FieldByName(QStringLiteral("Nome")).setAsString(QString());
    EXPECT_THROW(required.Post(), EDatabaseError); // an empty text counts as empty
    // The refused Post keeps the record in insert state, so it can be corrected and posted again.
    EXPECT_EQ(required.State(), TDataSetState::dsInsert);
}

TEST(KyClientDataSet, CreatedWithItsRecordsAtOnce)
{
    TKyClientDataSet ds;
    ds.Criar({{"Id", ftInteger, 0, "Código", 8}, {"Nome", ftString, 10, "Nome", 0, coSomenteLeitura}}, {});
    // Running Criar again on an open list is the point here: the first call left two fields and no
    // records, and adding to them would give four fields.
    ds.Criar({{"Id", ftInteger, 0, "Código", 8}, {"Nome", ftString, 10, "Nome", 0, coSomenteLeitura}},
             {{Variant(2), Variant(QStringLiteral("beta"))}, {Variant(1), Variant::null()}});
    EXPECT_EQ(ds.FieldCount(), 2); // the former fields replaced, not doubled
    EXPECT_EQ(ds.RecordCount(), 2);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Id")).DisplayLabel(), QString::fromUtf8("Código"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Id")).DisplayWidth(), 8);
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("Nome")).ReadOnly());
    // Criar leaves the cursor on the first record given, and it filled Nome although the column is
    // read-only.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Nome")).AsString(), QStringLiteral("beta"));
    // The records were given as 2, 1; once ordered by Id the first is 1, the one created with a
    // Null name.
    ds.setIndexFieldNames(QStringLiteral("Id"));
    ds.First();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Id")).AsInteger(), 1);
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("Nome")).IsNull());
}

TEST(KyClientDataSet, EachOptionOfAFieldTakesEffectAloneAndCombined)
{
    // Holds a column's options next to the visibility, read-only flag and alignment expected from
    // them.
    struct Caso {
        const char* Nome;
        TFieldType Tipo;
        TOpcoesColuna Opcoes;
        bool Visivel, SomenteLeitura;
        TAlignment Alinhamento;
    };
    // The last two rows show Se at work: with false it adds no option, with true it passes on the
    // whole combination it was given.
    const Caso casos[] = {
        {"Texto", ftString, {}, true, false, TAlignment::Left},
        {"Numero", ftInteger, {}, true, false, TAlignment::Right}, // the type's alignment when none is given
        {"Oculto", ftString, coOculto, false, false, TAlignment::Left},
        {"Travado", ftString, coSomenteLeitura, true, true, TAlignment::Left},
        {"Ambos", ftInteger, coOculto | coSomenteLeitura, false, true, TAlignment::Right},
        {"Centro", ftInteger, coCentro, true, false, TAlignment::Center},
        {"Direita", ftString, coDireita | coSomenteLeitura, true, true, TAlignment::Right},
        {"SeNao", ftString, Se(false, coOculto), true, false, TAlignment::Left},
        {"SeSim", ftString, Se(true, coOculto | coSomenteLeitura), false, true, TAlignment::Left},
    };
    std::vector<TKyCampoMemoria> campos;
    for (const Caso& c : casos)
        campos.push_back({c.Nome, c.Tipo, c.Tipo == ftString ? 5 : 0, nullptr, 0, c.Opcoes});
    campos.push_back({"Valor", ftFloat, 0, "Valor", 9, coDireita, "#,##0.00"});
    TKyClientDataSet ds;
    ds.Criar(campos);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        const Field& f = ds.FieldByName(QString::fromLatin1(c.Nome));
        EXPECT_EQ(f.Visible(), c.Visivel);
        EXPECT_EQ(f.ReadOnly(), c.SomenteLeitura);
        EXPECT_EQ(f.Alignment(), c.Alinhamento);
    }
    const Field& valor = ds.FieldByName(QStringLiteral("Valor"));
    EXPECT_EQ(valor.DisplayFormat(), QStringLiteral("#,##0.00"));
    EXPECT_EQ(valor.DisplayWidth(), 9);
    EXPECT_TRUE(valor.Visible());
}

TEST(KyClientDataSet, RecordsAppendedAtOnceRefuseAnEmptyRequiredText)
{
    // An empty text is no value for a required field here, as at every post of the list.
    TKyClientDataSet ds;
    ds.Criar({{"Id", ftInteger}, {"Codigo", ftString, 4}});
    ds.FieldByName(QStringLiteral("Codigo")).setRequired(true);
    // The first row is valid and only the second fails, yet the count stays at 0: the rows go in
    // together or not at all.
    EXPECT_THROW(ds.AppendRecords({{Variant(1), Variant(QStringLiteral("0001"))}, {Variant(2), Variant(QString())}}),
                 EDatabaseError);
    EXPECT_EQ(ds.RecordCount(), 0);
    // The valid row alone is then accepted, so the refusal left nothing behind that blocks a later
    // append.
    ds.AppendRecords({{Variant(1), Variant(QStringLiteral("0001"))}});
    EXPECT_EQ(ds.RecordCount(), 1);
}
