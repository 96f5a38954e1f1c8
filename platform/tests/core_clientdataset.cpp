/*
 * Checks an in-memory dataset with GoogleTest: posting, field sizes, indexes, ranges, bookmarks,
 * calculated fields, master and detail, loads in bulk and memory use. The fixture's tests begin
 * with an open, empty table of Id and Nome, and the plain ones build their own. Many of them post
 * records, change the order or the values, and compare the walked view with one joined string. The
 * walking helper moves the cursor to the end, so a test that needs a current record positions it
 * again first.
 */
#include "Characters.h"
#include "ClientDataSet.h"
#include "DataSetModel.h"
#include "DataSource.h"
#include "Exception.h"

#include <gtest/gtest.h>

#include <cmath>

#include <functional>

namespace {

// Goes through the same Append, set and Post a program uses, so sizes, required fields and unique
// indexes apply. The new record stays current; a refused post throws and leaves the insert
// pending.
void addPerson(ClientDataSet& ds, int id, const QString& name)
{
    ds.Append();
    ds.FieldByName(QStringLiteral("Id")).setAsInteger(id);
    ds.FieldByName(QStringLiteral("Nome")).setAsString(name);
    ds.Post();
}

// Walks the view, not the storage, so the current index and range show in the result. An empty
// name leaves nothing between its commas. The caller's position is lost.
QString names(ClientDataSet& ds)
{
    QStringList out;
    for (ds.First(); !ds.Eof(); ds.Next())
        out << ds.FieldByName(QStringLiteral("Nome")).AsString();
    return out.join(QLatin1Char(','));
}

class ClientDataSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Id is required and Nome holds 10 characters; the tests below count on both. The
        // definitions must come before CreateDataSet, which makes the fields from them.
        ds.FieldDefs().Add(QStringLiteral("Id"), ftInteger, 0, true);
        ds.FieldDefs().Add(QStringLiteral("Nome"), ftString, 10);
        ds.CreateDataSet();
    }
    ClientDataSet ds;
};

} // namespace

// Takes one table through its whole life, from the open to the close, with each step counting on
// the records the previous one left.
TEST_F(ClientDataSetTest, OpensEmptyFromFieldDefsAndKeepsPostedRecords)
{
    EXPECT_TRUE(ds.Active());
    EXPECT_TRUE(ds.IsEmpty());
    addPerson(ds, 1, QStringLiteral("Ana"));
    addPerson(ds, 2, QStringLiteral("Bianca Maria Souza")); // longer than the field: cut to 10
    EXPECT_EQ(ds.RecordCount(), 2);
    EXPECT_EQ(names(ds), QStringLiteral("Ana,Bianca Mar"));
    ds.First();
    ds.Insert(); // before the current record
    ds.FieldByName(QStringLiteral("Id")).setAsInteger(3);
    ds.FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("Caio"));
    ds.Post();
    // Record numbers start at 1, and the inserted record took the place of Ana, which moved to 2.
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_EQ(names(ds), QStringLiteral("Caio,Ana,Bianca Mar"));
    ds.Append();
    ds.FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("Sem id"));
    EXPECT_THROW(ds.Post(), EDatabaseError); // Id is required
    // The refused post left the insert pending; cancelling drops it, so the count is again that of
    // the three posted records.
    ds.Cancel();
    EXPECT_EQ(ds.RecordCount(), 3);
    ds.Close();
    EXPECT_EQ(ds.FieldCount(), 0); // fields from the definitions go with the close

    // Definitions alone are not enough: Open fails on a table that CreateDataSet never made.
    ClientDataSet never;
    never.FieldDefs().Add(QStringLiteral("A"), ftInteger);
    EXPECT_THROW(never.Open(), EDatabaseError);
}

// The size counts characters as the server's column does: a character past the 16-bit range is
// one of them and a cut never leaves half of it.
TEST_F(ClientDataSetTest, ASurrogatePairIsOneCharacterOfTheSize)
{
    // One character that takes two UTF-16 units, so counts of characters and of QString units
    // differ in what follows.
    const QString e = QString::fromUtf8("\xF0\x9F\x98\x80");
    addPerson(ds, 1, QStringLiteral("Ana ") + e + QStringLiteral(" Souza"));
    addPerson(ds, 2, QStringLiteral("Bianca Ma") + e + QStringLiteral("ria"));
    addPerson(ds, 3, e.repeated(12));
    // The first name has 11 characters and loses only its last "a". In the second, "Bianca Ma" is
    // 9, the pair is the tenth and "ria" goes. The third keeps 10 pairs of its 12, which is 20
    // units.
    EXPECT_EQ(names(ds),
              QStringLiteral("Ana ") + e + QStringLiteral(" Souz,Bianca Ma") + e + QLatin1Char(',') + e.repeated(10));

    qsizetype chars = 0;
    // The result is in UTF-16 units while the limit and chars are in characters: "A" and the pair
    // make 2 characters and 1 + 2 = 3 units.
    EXPECT_EQ(characterPrefix(QString(QLatin1Char('A') + e + QLatin1Char('B')), 2, chars), 3);
    EXPECT_EQ(chars, 2);
    // A limit beyond the end takes the whole text and reports the characters really there.
    EXPECT_EQ(characterPrefix(e, 5, chars), 2);
    EXPECT_EQ(chars, 1);
    EXPECT_EQ(characterPrefix(QStringLiteral("ABC"), 0, chars), 0);
    EXPECT_EQ(chars, 0);
    EXPECT_EQ(characterPrefix(QString(QChar(0xD83D)) + QStringLiteral("AB"), 2, chars), 2) << "a lone half is one";
}

// The names tell a language-like order from one by character code, which would put "ana" after
// "Eduardo" because capitals have lower codes. Expected instead is the empty name first, then
// letters with case and accent set aside.
TEST_F(ClientDataSetTest, AnIndexOrdersEmptyFirstAndFollowsPostedRecords)
{
    for (auto [id, name] : {std::pair{1, "Érica"}, {2, "Bruno"}, {3, ""}, {4, "ana"}, {5, "Eduardo"}})
        addPerson(ds, id, QString::fromUtf8(name));
    ds.setIndexFieldNames(QStringLiteral("Nome"));
    EXPECT_EQ(names(ds), QString::fromUtf8(",ana,Bruno,Eduardo,Érica"));
    ds.Locate(QStringLiteral("Id"), Variant(2));
    ds.Edit();
    ds.FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("Zeca"));
    ds.Post();
    EXPECT_EQ(ds.RecNo(), 5); // the record moved to its place and the cursor with it
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Id")).AsInteger(), 2);
    EXPECT_TRUE(ds.FindKey({Variant(QStringLiteral("Eduardo"))}));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Id")).AsInteger(), 5);
    // Without an index the view goes back to the order the records were added in, with the edited
    // name still at the second place.
    ds.setIndexFieldNames(QString());
    EXPECT_EQ(names(ds), QString::fromUtf8("Érica,Zeca,,ana,Eduardo"));
}

// The index is added but not made the current order, so this also shows that uniqueness is
// enforced by an index the view does not use.
TEST_F(ClientDataSetTest, AUniqueIndexRefusesADuplicateAndKeepsTheInsert)
{
    ds.AddIndex(QStringLiteral("PorId"), QStringLiteral("Id"), true);
    addPerson(ds, 1, QStringLiteral("Ana"));
    ds.Append();
    ds.FieldByName(QStringLiteral("Id")).setAsInteger(1);
    try {
        ds.Post();
        FAIL() << "duplicate accepted";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Key violation."));
    }
    // The refusal keeps the insert open with its values, so correcting the Id alone is enough for
    // the next post to succeed.
    EXPECT_EQ(ds.State(), TDataSetState::dsInsert);
    ds.FieldByName(QStringLiteral("Id")).setAsInteger(2);
    ds.Post();
    EXPECT_EQ(ds.RecordCount(), 2);
}

// The two records with key 3 are added apart from each other, with Id 1 between them, so the range
// has to gather them through the index.
TEST_F(ClientDataSetTest, ARangeKeepsTheRecordsOfItsKeyUntilCancelledOrTheIndexChanges)
{
    for (auto [id, name] : {std::pair{3, "Caio"}, {1, "Ana"}, {3, "Carla"}, {2, "Bia"}})
        addPerson(ds, id, QString::fromLatin1(name));
    ds.setIndexFieldNames(QStringLiteral("Id"));
    ds.SetRange({Variant(QStringLiteral("3"))}); // read as the field's type
    EXPECT_TRUE(ds.RangeActive());
    EXPECT_EQ(names(ds), QStringLiteral("Caio,Carla")) << "in the order they came";
    // The stored count ignores the range: two records are in view and four in memory.
    EXPECT_EQ(ds.StoredRecordCount(), 4);

    // A record posted outside the range leaves the view and stays in memory.
    ds.First();
    ds.Edit();
    ds.FieldByName(QStringLiteral("Id")).setAsInteger(4);
    ds.Post();
    EXPECT_EQ(names(ds), QStringLiteral("Carla"));
    ds.SetRange({Variant(9)});
    EXPECT_TRUE(ds.IsEmpty());

    ds.SetRange({Variant(2)});
    ds.CancelRange();
    EXPECT_FALSE(ds.RangeActive());
    // Caio comes last because its Id was changed from 3 to 4 while the range hid it; nothing was
    // lost when it left the view.
    EXPECT_EQ(names(ds), QStringLiteral("Ana,Bia,Carla,Caio"));
    ds.SetRange({Variant(1)});
    ds.setIndexFieldNames(QStringLiteral("Nome"));
    EXPECT_FALSE(ds.RangeActive()) << "a new index ends the range";
    EXPECT_EQ(ds.RecordCount(), 4);
}

// Posting keeps the view in place without rebuilding it: after inserts at the cursor, appends and
// edits that move records (ties, into and out of a range, a descending index), the order is the
// one a fresh build of the view gives.
TEST_F(ClientDataSetTest, PostsKeepTheOrderAFreshViewGives)
{
    // The third argument leaves the index not unique, so records equal in both Nome and Id can
    // pile up as ties.
    ds.AddIndex(QStringLiteral("Desc"), QStringLiteral("Nome;Id"), false, true, true);
    // One way of ordering the view. The first function sets it up on the emptied table; the second
    // applies it again after the posts, giving the rebuilt view that the maintained one is
    // compared with.
    struct Caso {
        const char* nome;
        std::function<void()> preparar;
        std::function<void()> refazer;
        int faixa; // the Id the view is limited to, -1 none
    };
    const Caso casos[] = {
        {"index", [&] { ds.setIndexFieldNames(QStringLiteral("Nome")); },
         [&] { ds.setIndexFieldNames(QStringLiteral("Nome")); }, -1},
        {"descending", [&] { ds.setIndexName(QStringLiteral("Desc")); },
         [&] { ds.setIndexName(QStringLiteral("Desc")); }, -1},
        {"range",
         [&] {
             ds.setIndexFieldNames(QStringLiteral("Id"));
             ds.SetRange({Variant(2)});
         },
         [&] { ds.SetRange({Variant(2)}); }, 2},
    };
    // Joins Id and Nome for each row, as in "2a", so that two records with the same name but
    // different ids cannot swap places unnoticed.
    const auto visao = [&] {
        QStringList out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out << ds.FieldByName(QStringLiteral("Id")).AsString() + ds.FieldByName(QStringLiteral("Nome")).AsString();
        return out;
    };
    for (const Caso& caso : casos) {
        ds.EmptyDataSet();
        caso.preparar();
        // The seed is fixed and set again for each case, so a failure repeats at the same post
        // number.
        unsigned semente = 7;
        // Unsigned arithmetic wraps by definition, and the division drops the 16 low bits, which
        // vary least in a generator of this kind. The result lies between 0 and n - 1.
        const auto sorteio = [&](unsigned n) { return (semente = semente * 1103515245u + 12345u) / 65536u % n; };
        for (int i = 0; i < 300; ++i) {
            const QString nome = QString(QChar(u'a' + int(sorteio(6))));
            // Six letters over 300 posts force many ties. Three draws in four give Id 2, so the
            // range on 2 stays well filled while records with Id 3 keep leaving it.
            const int id = sorteio(4) != 0 ? 2 : 3;
            // An empty view has no record to edit or insert before, so the draw is skipped and the
            // record appended. The range can be empty even with records in memory.
            const unsigned acao = ds.IsEmpty() ? 0 : sorteio(3);
            if (acao == 2) {
                // The draw starts at 0 and record numbers at 1, hence the added 1.
                ds.setRecNo(int(sorteio(unsigned(ds.RecordCount()))) + 1);
                ds.Edit();
            } else if (acao == 1) {
                ds.setRecNo(int(sorteio(unsigned(ds.RecordCount()))) + 1);
                ds.Insert();
            } else {
                ds.Append();
            }
            ds.FieldByName(QStringLiteral("Id")).setAsInteger(id);
            ds.FieldByName(QStringLiteral("Nome")).setAsString(nome);
            ds.Post();
            // A record posted outside the range is not in the view, so the cursor can be expected
            // on it only when the case has no range or the Id matches.
            if ((caso.faixa < 0 || caso.faixa == id)
                && (ds.FieldByName(QStringLiteral("Nome")).AsString() != nome
                    || ds.FieldByName(QStringLiteral("Id")).AsInteger() != id))
                ADD_FAILURE() << caso.nome << ": the cursor left the posted record at post " << i;
        }
        const QStringList mantida = visao();
        caso.refazer();
        EXPECT_EQ(mantida, visao()) << caso.nome;
        // Guards the comparison above, which two nearly empty lists would pass without showing
        // anything.
        EXPECT_GT(mantida.size(), 10) << caso.nome;
    }
}

// A bookmark belongs to the record and not to its position: it is taken at the second place, the
// order is reversed by the index, and the record ahead of it is deleted before it is used.
TEST_F(ClientDataSetTest, BookmarksSurviveReorderingAndDeletes)
{
    addPerson(ds, 1, QStringLiteral("C"));
    addPerson(ds, 2, QStringLiteral("B"));
    addPerson(ds, 3, QStringLiteral("A"));
    ds.Locate(QStringLiteral("Id"), Variant(2));
    const TBookmark b = ds.GetBookmark();
    ds.setIndexFieldNames(QStringLiteral("Nome"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Id")).AsInteger(), 2); // the index change keeps the record
    // By name the first record is "A", with Id 3, so this delete does not touch the bookmarked
    // "B".
    ds.First();
    ds.Delete();
    EXPECT_TRUE(ds.BookmarkValid(b));
    ds.GotoBookmark(b);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Nome")).AsString(), QStringLiteral("B"));
    ds.Delete();
    EXPECT_FALSE(ds.BookmarkValid(b));
    EXPECT_THROW(ds.GotoBookmark(b), EDatabaseError);
}

// A reader of many rows reads each record's stored values in place: every view row, in the
// index's order, holds what its view values hold, but the row being edited or inserted, which shows
// its live values, and the calculated fields, which are read by value.
TEST(ClientDataSet, AKeptRowHoldsWhatItsViewValuesHold)
{
    // The program's own fields are added here instead of definitions, since one of them is
    // calculated and has no stored cell.
    ClientDataSet ds;
    ds.AddField(QStringLiteral("Id"), ftInteger);
    ds.AddField(QStringLiteral("Nome"), ftString, 20);
    Field& dobro = ds.AddField(QStringLiteral("Dobro"), ftInteger, 0, TFieldKind::Calculated);
    ds.OnCalcFields = [&](DataSet& d) { dobro.setAsInteger(d.FieldByName("Id").AsInteger() * 2); };
    ds.CreateDataSet();
    for (auto [id, nome] : {std::pair{1, "Dora"}, {2, "Ana"}, {3, "Caio"}, {4, "Bia"}})
        addPerson(ds, id, QString::fromLatin1(nome));
    // The last one without a name.
    ds.Edit();
    ds.FieldByName("Nome").Clear();
    ds.Post();
    ds.setIndexFieldNames(QStringLiteral("Nome"));
    // Compares every row of the view read in place with the same row read by value. The second
    // argument is the row being edited or inserted, the only one that must refuse to be read in
    // place, or -1 when there is none.
    const auto conferir = [&ds](const char* quando, int viva) {
        for (int row = 0; row < ds.ViewRowCount(); ++row) {
            KeptRow kept;
            const bool emMemoria = ds.ViewKeptRow(row, kept);
            EXPECT_EQ(emMemoria, row != viva) << quando << " row " << row;
            if (!emMemoria)
                continue;
            for (const auto& f : ds.Fields()) {
                const int place = kept.place(f->index());
                if (f->Calculated()) {
                    EXPECT_EQ(place, KeptRow::ByValue) << quando;
                    continue;
                }
                // Every data field has its cell with its kind; a reader of fetched texts reads the
                // texts' cells, the other kinds by value.
                ASSERT_NE(kept.kinds, nullptr) << quando;
                // The cell's position comes from the field's index and is checked for every stored
                // field, though only string fields offer it through place().
                const int cell = kept.columns[f->index()];
                ASSERT_GE(cell, 0) << quando;
                EXPECT_EQ(place, isStringType(f->DataType()) ? cell : KeptRow::ByValue) << quando;
                EXPECT_EQ(recordstore::valueAt(kept.cells.ends, kept.kinds, kept.cells.text, cell).toVariant(),
                          ds.ViewValue(row, *f))
                    << quando << " row " << row << ' ' << f->FieldName().toStdString();
                if (place >= 0) {
                    SqlCell text;
                    kept.cells.cell(std::uint32_t(place), text);
                    // A cell without data stands for a null text and becomes a null QString; the
                    // record whose name was cleared takes this path.
                    EXPECT_EQ(text.data ? QString::fromUtf8(text.data, qsizetype(text.length)) : QString(),
                              ds.ViewValue(row, *f).toString())
                        << quando;
                }
            }
        }
    };
    ds.setRecNo(3);
    conferir("browsing", -1);
    ds.Edit();
    ds.FieldByName("Nome").setAsString(QStringLiteral("Zeca"));
    conferir("editing", ds.ViewCurrentRow());
    ds.Cancel();
    ds.setRecNo(2);
    // The insert adds a live row to the view, so the stored rows after it are read one place
    // further down.
    ds.Insert();
    ds.FieldByName("Id").setAsInteger(9);
    conferir("inserting", ds.ViewCurrentRow());
    ds.Cancel();
    KeptRow fora;
    // Rows count from 0, so the row count itself is the first number past the end.
    EXPECT_FALSE(ds.ViewKeptRow(ds.ViewRowCount(), fora));
}

// Shows that asking for another row's calculated value does not disturb the current record's own.
TEST(ClientDataSet, CalculatedFieldsAreComputedForEveryRowAViewAsks)
{
    ClientDataSet ds;
    ds.AddField(QStringLiteral("Preco"), ftBCD);
    ds.AddField(QStringLiteral("Qtd"), ftInteger);
    Field& total = ds.AddField(QStringLiteral("Total"), ftBCD, 0, TFieldKind::Calculated);
    ds.OnCalcFields = [&](DataSet& d) {
        total.setAsCurrency(d.FieldByName(QStringLiteral("Preco")).AsCurrency()
                            * d.FieldByName(QStringLiteral("Qtd")).AsInt64());
    };
    ds.CreateDataSet();
    for (auto [p, q] : {std::pair{"1.25", 2}, {"10", 3}}) {
        ds.Append();
        ds.FieldByName(QStringLiteral("Preco")).setAsCurrency(*Currency::parse(std::string_view(p)));
        ds.FieldByName(QStringLiteral("Qtd")).setAsInteger(q);
        ds.Post();
    }
    EXPECT_EQ(ds.FieldCount(), 3); // the program's fields stay
    ds.First();
    // 1.25 times 2 is 2.50, held as 25000 because the raw number counts ten-thousandths.
    EXPECT_EQ(total.AsCurrency(), Currency::fromRaw(25000));
    // Row 1 is the second record, 10 times 3, while the cursor stays on the first.
    EXPECT_EQ(ds.ViewValue(1, total).toCurrency(), Currency(30));
    EXPECT_EQ(total.AsCurrency(), Currency::fromRaw(25000)); // the current record's value is untouched
    ds.Close();
    EXPECT_EQ(ds.FieldCount(), 3);
}

namespace {

// A dataset whose program drops its fields and makes others, as a query's own fields go at close.
class FieldsRemade : public ClientDataSet {
public:
    using DataSet::clearFields;
};

} // namespace

// Whether a dataset has calculated fields is kept as its fields come, go and change kind: a field
// made calculated after the open is computed from the next scroll and on a value set; one made data
// again, or dropped, is not computed any more.
TEST(ClientDataSet, CalculatedFieldsFollowTheFieldsKindsAndTheFieldList)
{
    // The field pointers are kept to change the fields' kind later. They hold only until the
    // fields are cleared, after which new ones must be taken.
    FieldsRemade ds;
    Field* id = &ds.AddField(QStringLiteral("Id"), ftInteger);
    Field* dobro = &ds.AddField(QStringLiteral("Dobro"), ftInteger);
    int calcs = 0;
    ds.OnCalcFields = [&](DataSet& d) {
        ++calcs;
        d.FieldByName("Dobro").setAsInteger(d.FieldByName("Id").AsInteger() * 2);
    };
    ds.CreateDataSet();
    for (int i = 1; i <= 3; ++i) {
        ds.Append();
        id->setAsInteger(i);
        ds.Post();
    }
    ds.First();
    // The handler is set, but no field is calculated yet, so three posts and a scroll never call
    // it and Dobro keeps its null.
    EXPECT_EQ(calcs, 0);
    EXPECT_TRUE(dobro->IsNull());

    dobro->setFieldKind(TFieldKind::Calculated);
    // The change of kind is followed by a scroll, which computes the value: the second record has
    // Id 2 and gives 4. View row 2 below is the third record and gives 6.
    ds.Next();
    EXPECT_EQ(dobro->AsInteger(), 4);
    EXPECT_EQ(ds.ViewValue(2, *dobro).toInt(), 6);
    ds.Edit();
    id->setAsInteger(7);
    EXPECT_EQ(dobro->AsInteger(), 14) << "computed again on a value set";
    ds.Cancel();
    // Cancelling brings the Id back from 7 to 2 and the calculated value with it.
    EXPECT_EQ(dobro->AsInteger(), 4);

    dobro->setFieldKind(TFieldKind::Data);
    calcs = 0;
    ds.First();
    ds.Edit();
    id->setAsInteger(8);
    ds.Post();
    EXPECT_EQ(calcs, 0) << "made data again";

    // This other calculated kind must be computed too: the last record has Id 3 and gives 6.
    dobro->setFieldKind(TFieldKind::InternalCalc);
    ds.Last();
    EXPECT_EQ(dobro->AsInteger(), 6);
    ds.Close();
    // Closing keeps fields the program added, so they are dropped explicitly. The handler set next
    // only counts, as a lookup of the dropped Dobro would fail.
    ds.clearFields();
    id = &ds.AddField(QStringLiteral("Id"), ftInteger);
    ds.OnCalcFields = [&](DataSet&) { ++calcs; };
    calcs = 0;
    ds.CreateDataSet();
    ds.Append();
    id->setAsInteger(1);
    ds.Post();
    ds.First();
    EXPECT_EQ(calcs, 0) << "the calculated field was dropped";
    EXPECT_EQ(id->AsInteger(), 1);
}

// Counts the handler's calls to show that a view computes a row once and keeps the result, and
// that a change costs only the rows it touches. The cursor stays outside the 30 rows read, except
// while a record is being inserted.
TEST(ClientDataSet, AViewComputesCalculatedFieldsOncePerRowUntilTheRowChanges)
{
    ClientDataSet ds;
    ds.AddField(QStringLiteral("Preco"), ftInteger);
    ds.AddField(QStringLiteral("Qtd"), ftInteger);
    Field& total = ds.AddField(QStringLiteral("Total"), ftInteger, 0, TFieldKind::Calculated);
    int calcs = 0;
    ds.OnCalcFields = [&](DataSet& d) {
        ++calcs;
        total.setAsInteger(d.FieldByName("Preco").AsInteger() * d.FieldByName("Qtd").AsInteger());
    };
    ds.CreateDataSet();
    for (int i = 1; i <= 40; ++i) {
        ds.Append();
        ds.FieldByName("Preco").setAsInteger(i);
        ds.FieldByName("Qtd").setAsInteger(2);
        ds.Post();
    }
    ds.Last(); // off the screen read below
    // Both stay at zero while the screen is read: computing another row must not look like a
    // scroll or a change to the listeners.
    int scrolls = 0, notices = 0;
    ds.AfterScroll = [&](DataSet&) { ++scrolls; };
    QObject::connect(&ds, &DataSet::recordChanged, [&] { ++notices; });
    // A screen of 30 rows, every cell asked twice (display and edit text), the calculated one also
    // as a value; the text handler sees the row it is asked for.
    QStringList seenByHandler;
    ds.FieldByName("Preco").OnGetText = [&](Field& f, QString& text, bool) {
        seenByHandler << QString::number(f.dataSet()->RecNo());
        text = f.AsString();
    };
    // Asks for both texts of every cell and then for Total as a value, so a row is consulted many
    // times while its calculation should run once.
    auto readScreen = [&] {
        for (int row = 0; row < 30; ++row) {
            for (int c = 0; c < ds.FieldCount(); ++c) {
                ds.ViewText(row, ds.FieldAt(c), true);
                ds.ViewText(row, ds.FieldAt(c), false);
            }
            EXPECT_EQ(ds.ViewValue(row, total).toInt(), ds.ViewValue(row, ds.FieldByName("Preco")).toInt() * 2) << row;
        }
    };
    calcs = 0;
    readScreen();
    EXPECT_EQ(calcs, 30) << "once for each row";
    // The handler runs twice for each row, so entry 14 is the first call for row 7, whose record
    // number is 8.
    EXPECT_EQ(seenByHandler.value(2 * 7), QStringLiteral("8"));
    readScreen();
    EXPECT_EQ(calcs, 30) << "kept";
    EXPECT_EQ(ds.RecNo(), 40);
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(notices, 0);

    // One step in a chain run on the same table, with the number of rows the next screen must
    // compute anew. Their order matters: the insert is left pending by one step and filled and
    // posted by the next.
    struct Change {
        const char* what;
        std::function<void()> run;
        int recomputed;
    };
    // clang-format off
    const Change changes[] = {
        {"an edited row", [&] { ds.setRecNo(6); ds.Edit(); ds.FieldByName("Preco").setAsInteger(100); ds.Post(); ds.Last(); }, 1},
        {"a deleted row: the rows after it keep theirs, one more comes on the screen", [&] { ds.setRecNo(3); ds.Delete(); ds.Last(); }, 1},
        {"a row being inserted: the rows after it keep theirs", [&] { ds.setRecNo(10); ds.Insert(); }, 0},
        {"the inserted row posted", [&] { ds.FieldByName("Preco").setAsInteger(7); ds.FieldByName("Qtd").setAsInteger(2); ds.Post(); ds.Last(); }, 1},
    };
    // clang-format on
    for (const Change& change : changes) {
        change.run();
        // Reset after the change and before the reading, so that what the edit and its scrolls
        // computed on the way is not counted.
        calcs = 0;
        readScreen();
        EXPECT_EQ(calcs, change.recomputed) << change.what;
    }
    ds.setIndexFieldNames(QStringLiteral("Preco"));
    // By price the edited 100 comes last and the current record, with 40, just before it at 39 of
    // 40. Were it among the first 30, the count below could differ.
    ASSERT_GT(ds.RecNo(), 30) << "the current record stays off the screen";
    calcs = 0;
    readScreen();
    EXPECT_EQ(calcs, 30) << "a new order computes them again";
}

// The detail is filled before it is linked, so its keys are given by hand; after the link the
// master supplies them.
TEST(ClientDataSet, ADetailShowsTheMastersRecordsAndTakesItsKey)
{
    ClientDataSet master;
    master.FieldDefs().Add(QStringLiteral("Id"), ftInteger);
    master.CreateDataSet();
    for (int id : {10, 20}) {
        master.Append();
        master.FieldByName(QStringLiteral("Id")).setAsInteger(id);
        master.Post();
    }
    ClientDataSet detail;
    detail.FieldDefs().Add(QStringLiteral("Mestre"), ftInteger);
    detail.FieldDefs().Add(QStringLiteral("Item"), ftString, 20);
    detail.CreateDataSet();
    for (auto [m, item] : {std::pair{10, "a"}, {20, "b"}, {10, "c"}}) {
        detail.Append();
        detail.FieldByName(QStringLiteral("Mestre")).setAsInteger(m);
        detail.FieldByName(QStringLiteral("Item")).setAsString(QString::fromLatin1(item));
        detail.Post();
    }
    DataSource src(&master);
    // The detail's index fields pair with the master's fields in order, here Mestre with Id. The
    // index is set before the source that puts the link to work.
    detail.setIndexFieldNames(QStringLiteral("Mestre"));
    detail.setMasterFields(QStringLiteral("Id"));
    detail.setMasterSource(&src);
    master.First();
    // Master 10 has the items "a" and "c"; moving to 20 leaves only "b", with no call on the
    // detail itself.
    EXPECT_EQ(detail.RecordCount(), 2);
    master.Next();
    EXPECT_EQ(detail.RecordCount(), 1);
    EXPECT_EQ(detail.FieldByName(QStringLiteral("Item")).AsString(), QStringLiteral("b"));
    detail.Append();
    // The new record already carries the master's key before any value is set, so once posted it
    // belongs to the view it was added in.
    EXPECT_EQ(detail.FieldByName(QStringLiteral("Mestre")).AsInteger(), 20);
    detail.FieldByName(QStringLiteral("Item")).setAsString(QStringLiteral("d"));
    detail.Post();
    EXPECT_EQ(detail.RecordCount(), 2);
    EXPECT_EQ(detail.StoredRecordCount(), 4);
}

// Follows a table model through an insert, a cancel, a hidden column and an edit made through the
// model, while the dataset stays the owner of the records.
TEST_F(ClientDataSetTest, TheModelShowsVisibleFieldsAndTheRecordBeingInserted)
{
    addPerson(ds, 1, QStringLiteral("Ana"));
    addPerson(ds, 2, QStringLiteral("Bia"));
    DataSource src(&ds);
    DataSetModel model;
    model.setDataSource(&src);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("Bia"));
    EXPECT_EQ(model.data(model.index(0, 0), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));

    int changed = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changed; });
    ds.First();
    ds.Insert();
    // The pending insert has a row of its own before any post, pushing Ana to row 1; the cancel
    // takes it away again.
    EXPECT_EQ(model.rowCount(), 3);
    ds.FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("Novo"));
    EXPECT_GT(changed, 0);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("Novo"));
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("Ana"));
    ds.Cancel();
    EXPECT_EQ(model.rowCount(), 2);

    ds.FieldByName(QStringLiteral("Id")).setVisible(false);
    // The columns are read again here, after the field was hidden. Nome then becomes column 0,
    // which is why the edit below uses that index.
    model.refreshColumns();
    EXPECT_EQ(model.columnCount(), 1);
    EXPECT_TRUE(model.setData(model.index(1, 0), QStringLiteral("Beatriz")));
    // The edit made through the model stays pending in the dataset until this post.
    ds.Post();
    EXPECT_EQ(names(ds), QStringLiteral("Ana,Beatriz"));
}

// Looks each name up as a literal and as a QString and expects the very same field, so the two
// ways cannot drift apart.
TEST(ClientDataSet, AFieldIsFoundByItsNameInAnyCaseGivenAsTextOrLiteral)
{
    ClientDataSet ds;
    for (const char* nome : {"Nome", "Preço", "NomeUsual"})
        ds.FieldDefs().Add(QString::fromUtf8(nome), ftString, 10);
    ds.CreateDataSet();
    // Case is ignored, also for accented letters, but the accent itself counts: "PREÇO" is found
    // and "Preco" is not. "Nom" and "NomeUsuais" check that a shared beginning is no match.
    const struct {
        const char* procurado;
        const char* achado; // nullptr: none
    } casos[] = {{"Nome", "Nome"},        {"NOME", "Nome"},   {"nomeusual", "NomeUsual"},
                 {"Preço", "Preço"},      {"PREÇO", "Preço"}, {"Nom", nullptr},
                 {"NomeUsuais", nullptr}, {"", nullptr},      {"Preco", nullptr}};
    for (const auto& c : casos) {
        Field* literal = ds.FindField(c.procurado);
        EXPECT_EQ(literal, ds.FindField(QString::fromUtf8(c.procurado))) << c.procurado;
        EXPECT_EQ(literal ? literal->FieldName() : QString(), c.achado ? QString::fromUtf8(c.achado) : QString())
            << c.procurado;
    }
    try {
        ds.FieldByName("Nom");
        FAIL() << "a missing field was found";
    } catch (const EDatabaseError& e) {
        // The message quotes the name as it was asked for.
        EXPECT_EQ(e.message(), QStringLiteral("Campo 'Nom' não encontrado"));
    }
}

// Loaded records take the index's order as a stable sort gives it, whether they came in that
// order, as two ordered runs one after the other, or in none.
TEST(ClientDataSet, LoadedRecordsTakeTheIndexOrderWithTiesInLoadOrder)
{
    // The ids follow the order of loading, so ties must show them ascending. In "two runs" the
    // names b,d then a,b,d merge into a3, b1, b4, d2, d5. Digits compare as text and not as
    // numbers, so "09" comes before "1" and "10" before "9". "b1" and "B1" are a tie, which leaves
    // ids 1 and 2 as loaded.
    const struct {
        const char* nome;
        std::vector<std::pair<int, const char*>> registros;
        const char* ordem;
    } casos[] = {
        {"ordered", {{1, "a"}, {2, "b"}, {3, "b"}, {4, "c"}}, "1,2,3,4"},
        {"two runs", {{1, "b"}, {2, "d"}, {3, "a"}, {4, "b"}, {5, "d"}}, "3,1,4,2,5"},
        {"three runs", {{1, "b"}, {2, "a"}, {3, "c"}, {4, "a"}, {5, "b"}}, "2,4,1,5,3"},
        {"unordered", {{1, "c"}, {2, "a"}, {3, "b"}, {4, "a"}}, "2,4,3,1"},
        {"empty first", {{1, "b"}, {2, "c"}, {3, ""}, {4, "b"}}, "3,1,4,2"},
        {"digits", {{1, "10"}, {2, "9"}, {3, "09"}, {4, "1"}, {5, "10"}, {6, ""}}, "6,3,4,1,5,2"},
        {"digits and letters", {{1, "b1"}, {2, "B1"}, {3, "10"}, {4, "a2"}, {5, "A"}}, "3,5,4,1,2"},
    };
    for (const auto& c : casos) {
        ClientDataSet ds;
        ds.FieldDefs().Add(QStringLiteral("Id"), ftInteger);
        ds.FieldDefs().Add(QStringLiteral("Nome"), ftString, 10);
        // The index is chosen before the load, so the records are put in order as part of it and
        // not by a later change of index.
        ds.setIndexFieldNames(QStringLiteral("Nome"));
        std::vector<std::vector<Variant>> registros;
        // Each record is a list of values in the order of the field definitions.
        for (auto [id, nome] : c.registros)
            registros.push_back({Variant(id), Variant(QString::fromLatin1(nome))});
        ds.CreateDataSetFrom(std::move(registros));
        QStringList ids;
        for (ds.First(); !ds.Eof(); ds.Next())
            ids << ds.FieldByName("Id").AsString();
        EXPECT_EQ(ids.join(QLatin1Char(',')), QString::fromLatin1(c.ordem)) << c.nome;
    }
}

namespace {

// An in-memory list that offers the whole-field assignment, as the library's working tables do.
class ListaMemoria : public ClientDataSet {
public:
    using ClientDataSet::SetAllValues;
};

// Reads one field down the view by row number, so unlike a walk with First and Next it leaves the
// cursor where it was. The tests below check the cursor right after calling it.
QString valores(ClientDataSet& ds, const char* campo)
{
    QStringList out;
    for (int r = 0; r < ds.ViewRowCount(); ++r)
        out << ds.ViewValue(r, ds.FieldByName(campo)).toString();
    return out.join(QLatin1Char(','));
}

} // namespace

// Covers the whole-column assignment: what it changes, what it keeps quiet about, and when it
// refuses.
TEST(ClientDataSet, AFieldOfEveryRecordIsSetWithoutEditEventsKeepingTheCursorOnItsRecord)
{
    ListaMemoria ds;
    ds.FieldDefs().Add(QStringLiteral("Id"), ftInteger);
    ds.FieldDefs().Add(QStringLiteral("Marca"), ftBoolean);
    ds.FieldDefs().Add(QStringLiteral("Nome"), ftString, 4);
    ds.setIndexFieldNames(QStringLiteral("Nome"));
    ds.CreateDataSetFrom({{Variant(3), Variant(false), Variant(QStringLiteral("c"))},
                          {Variant(1), Variant(false), Variant(QStringLiteral("a"))},
                          {Variant(2), Variant(true), Variant(QStringLiteral("b"))}});
    int eventos = 0;
    const auto contar = [&](DataSet&) { ++eventos; };
    // One counter serves the four events, since the assignment is expected to raise none of them.
    ds.BeforeEdit = ds.AfterEdit = ds.BeforePost = ds.AfterPost = contar;
    int recargas = 0;
    QObject::connect(&ds, &DataSet::dataSetChanged, [&] { ++recargas; });
    ASSERT_TRUE(ds.Locate(QStringLiteral("Id"), Variant(2)));

    ds.SetAllValues(ds.FieldByName("Marca"), Variant(true));
    EXPECT_EQ(valores(ds, "Marca"), QStringLiteral("True,True,True"));
    // The index on Nome shows the loaded records 3, 1, 2 as 1, 2, 3.
    EXPECT_EQ(valores(ds, "Id"), QStringLiteral("1,2,3"));
    EXPECT_EQ(ds.FieldByName("Id").AsInteger(), 2);
    EXPECT_EQ(eventos, 0);
    // Three records changed, but a listener is told once.
    EXPECT_EQ(recargas, 1);
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);

    // A field of the index: cut to its size and the records re-ordered (ties in load order), the
    // cursor with its record.
    ds.SetAllValues(ds.FieldByName("Nome"), Variant(QStringLiteral("zzzzzz")));
    EXPECT_EQ(valores(ds, "Nome"), QStringLiteral("zzzz,zzzz,zzzz"));
    // With every name now alike, the ties fall back on the order of loading: 3, 1, 2.
    EXPECT_EQ(valores(ds, "Id"), QStringLiteral("3,1,2"));
    EXPECT_EQ(ds.FieldByName("Id").AsInteger(), 2);
    EXPECT_EQ(eventos, 0);

    // A record being edited is posted first.
    ds.Edit();
    // Edit has already raised its own two events; resetting here leaves only those of the post to
    // be counted, one before and one after.
    eventos = 0;
    ds.FieldByName("Id").setAsInteger(20);
    ds.SetAllValues(ds.FieldByName("Marca"), Variant(false));
    // The pending change of Id from 2 to 20 was kept by the post and not thrown away.
    EXPECT_EQ(valores(ds, "Id"), QStringLiteral("3,1,20"));
    EXPECT_EQ(valores(ds, "Marca"), QStringLiteral("False,False,False"));
    EXPECT_EQ(eventos, 2) << "the post's own events";

    // The text cannot be read as an integer, so the field's type refuses it.
    EXPECT_THROW(ds.SetAllValues(ds.FieldByName("Id"), Variant(QStringLiteral("x"))), EConvertError);
    ds.setIndexFieldNames(QString());
    ds.Close();
    // With the old definitions cleared, the table created below has only the calculated field,
    // which offers no place to store a value.
    ds.FieldDefs().Clear();
    Field& calculado = ds.AddField(QStringLiteral("Total"), ftInteger, 0, TFieldKind::Calculated);
    EXPECT_THROW(ds.SetAllValues(calculado, Variant(1)), EDatabaseError) << "closed";
    ds.CreateDataSet();
    EXPECT_THROW(ds.SetAllValues(calculado, Variant(1)), EDatabaseError) << "no stored value";
}

// The key is the pair of Grupo and Id, so giving one field the same value everywhere is allowed as
// long as the other still differs.
TEST(ClientDataSet, AFieldOfAUniqueIndexIsSetOnlyWhenEveryKeyStaysUnique)
{
    ListaMemoria ds;
    ds.FieldDefs().Add(QStringLiteral("Id"), ftInteger);
    ds.FieldDefs().Add(QStringLiteral("Grupo"), ftInteger);
    ds.AddIndex(QStringLiteral("PorGrupo"), QStringLiteral("Grupo;Id"), true);
    ds.CreateDataSetFrom({{Variant(1), Variant(1)}, {Variant(2), Variant(2)}, {Variant(3), Variant(3)}});
    ds.SetAllValues(ds.FieldByName("Grupo"), Variant(9)); // the ids still tell them apart
    EXPECT_EQ(valores(ds, "Grupo"), QStringLiteral("9,9,9"));
    try {
        // Every key would become 9 and 5. The check covers the whole set before any record
        // changes, as the last expectation shows.
        ds.SetAllValues(ds.FieldByName("Id"), Variant(5));
        FAIL() << "duplicate keys accepted";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Key violation."));
    }
    EXPECT_EQ(valores(ds, "Id"), QStringLiteral("1,2,3")) << "nothing changed";
}

TEST(ClientDataSet, RecordsAppendedAtOnceAreCheckedAsPostsAndToldOnce)
{
    ClientDataSet ds;
    ds.AddField(QStringLiteral("Id"), ftInteger).setRequired(true);
    ds.AddField(QStringLiteral("Nome"), ftString, 4);
    Field& dobro = ds.AddField(QStringLiteral("Dobro"), ftInteger, 0, TFieldKind::Calculated);
    ds.CreateDataSet();
    ds.OnCalcFields = [](DataSet& d) { d.FieldByName("Dobro").setAsInteger(d.FieldByName("Id").AsInteger() * 2); };
    // The unique index on Id is not the current order; the view goes by Nome, and both must be
    // kept up by the append.
    ds.AddIndex(QStringLiteral("PorId"), QStringLiteral("Id"), true);
    ds.setIndexFieldNames(QStringLiteral("Nome"));
    addPerson(ds, 5, QStringLiteral("c"));
    addPerson(ds, 6, QStringLiteral("a"));
    int eventos = 0;
    const auto contar = [&](DataSet&) { ++eventos; };
    ds.BeforeInsert = ds.OnNewRecord = ds.BeforePost = ds.AfterPost = contar;
    int recargas = 0;
    QObject::connect(&ds, &DataSet::dataSetChanged, [&] { ++recargas; });

    // Taken as a post takes them: a text of digits as the integer, a long name cut to its size,
    // the calculated value given ignored; placed in the index's order with the old ones.
    ds.AppendRecords({{Variant(QStringLiteral("7")), Variant(QStringLiteral("bbbbbb")), Variant(99)},
                      {Variant(8), Variant(QStringLiteral("d"))}});
    // The added records are 7 as "bbbb" and 8 as "d"; the old ones, 6 as "a" and 5 as "c", fall
    // between them by name.
    EXPECT_EQ(names(ds), QStringLiteral("a,bbbb,c,d"));
    ds.Last();
    // The last record is "d" with Id 8, so its calculated value is 16 although its list gave none.
    EXPECT_EQ(dobro.AsInteger(), 16);
    EXPECT_EQ(eventos, 0);
    EXPECT_EQ(recargas, 1);

    // Any record refused leaves every one out: a key already held, two new ones alike, a
    // required value missing.
    const struct {
        std::vector<std::vector<Variant>> registros;
        QString erro;
    } recusas[] = {
        {{{Variant(9), Variant(QStringLiteral("e"))}, {Variant(6), Variant(QStringLiteral("f"))}},
         QStringLiteral("Key violation.")},
        {{{Variant(9), Variant(QStringLiteral("e"))}, {Variant(9), Variant(QStringLiteral("f"))}},
         QStringLiteral("Key violation.")},
        {{{Variant(9), Variant(QStringLiteral("e"))}, {Variant::null(), Variant(QStringLiteral("f"))}},
         QStringLiteral("Id")},
    };
    for (const auto& r : recusas) {
        try {
            ds.AppendRecords(r.registros);
            ADD_FAILURE() << "appended: " << r.erro.toStdString();
        } catch (const EDatabaseError& e) {
            // Only part of the message is looked for, because a missing required value is reported
            // with the field's name in the text.
            EXPECT_TRUE(e.message().contains(r.erro)) << e.message().toStdString();
        }
        EXPECT_EQ(names(ds), QStringLiteral("a,bbbb,c,d"));
        EXPECT_EQ(ds.StoredRecordCount(), 4);
    }
    // The key 9 refused above is still free, and a record being inserted is posted first.
    ds.Append();
    ds.FieldByName("Id").setAsInteger(10);
    ds.FieldByName("Nome").setAsString(QStringLiteral("b"));
    ds.AppendRecords({{Variant(9), Variant(QStringLiteral("e"))}});
    // The pending "b" and the new "e" both take their places, with the pending one posted through
    // its own path first.
    EXPECT_EQ(names(ds), QStringLiteral("a,b,bbbb,c,d,e"));
    ds.Close();
    EXPECT_THROW(ds.AppendRecords({{Variant(11)}}), EDatabaseError) << "closed";
}

// Every kind of value a field can hold comes back as it went in, of the same kind, a null text
// apart from an empty one, and texts of any characters (one UTF-8 cannot hold is kept as it is;
// a reader of fetched texts then reads that field by value).
TEST(ClientDataSet, EveryKindOfValueIsKeptExactly)
{
    // A high surrogate without its partner: a QString can hold it, but it has no valid UTF-8 form.
    const QChar sozinho[] = {QChar(u'a'), QChar(char16_t(0xD800)), QChar(u'b')};
    const std::vector<std::pair<const char*, Variant>> casos = {
        {"true", Variant(true)},
        {"false", Variant(false)},
        {"int min", Variant(std::numeric_limits<long long>::min())},
        {"int max", Variant(std::numeric_limits<long long>::max())},
        {"double", Variant(0.1)},
        {"negative zero", Variant(-0.0)},
        {"currency", Variant(Currency::fromRaw(-922337203685477580))},
        {"date and time", Variant(TDateTime(46000.123456789))},
        {"ascii", Variant(QStringLiteral("PASSAGEIRO 1"))},
        {"accents", Variant(QStringLiteral("VIAÇÃO SÃO JOSÉ"))},
        {"beyond the plane", Variant(QStringLiteral("bilhete \U0001F68C"))},
        {"lone surrogate", Variant(QString(sozinho, 3))},
        {"empty text", Variant(QStringLiteral(""))},
        {"null text", Variant(QString())},
        {"bytes", Variant(QByteArray("a\0b", 3))},
        {"empty bytes", Variant(QByteArray(""))},
        {"null", Variant::null()},
    };
    ClientDataSet ds;
    // This field takes a value of any kind, while Texto beside it is set only for strings, so the
    // same text is checked in both a variant and a string field.
    ds.AddField(QStringLiteral("Qualquer"), ftVariant);
    ds.AddField(QStringLiteral("Texto"), ftString, 40);
    ds.CreateDataSet();
    for (const auto& [nome, valor] : casos) {
        ds.Append();
        ds.FieldByName("Qualquer").setValue(valor);
        if (valor.type() == Variant::Type::String)
            ds.FieldByName("Texto").setValue(valor);
        ds.Post();
    }
    int row = 0;
    for (ds.First(); !ds.Eof(); ds.Next(), ++row) {
        // No index is set, so the walk follows the order of appending and the row number picks the
        // matching case.
        const auto& [nome, valor] = casos[std::size_t(row)];
        for (const char* campo : {"Qualquer", "Texto"}) {
            const Variant lido = ds.FieldByName(campo).Value();
            // Records whose case is not a string never had this field set, so it must read as
            // null.
            if (std::string_view(campo) == "Texto" && valor.type() != Variant::Type::String) {
                EXPECT_TRUE(lido.isNull()) << nome;
                continue;
            }
            EXPECT_EQ(lido.type(), valor.type()) << nome << ' ' << campo;
            EXPECT_EQ(lido, valor) << nome << ' ' << campo;
            if (const double* d = valor.get<double>()) {
                // Negative zero equals zero in a comparison of doubles, so the sign is checked
                // apart.
                EXPECT_EQ(std::signbit(*lido.get<double>()), std::signbit(*d)) << nome;
            }
            if (const QString* s = valor.get<QString>()) {
                // A null QString compares equal to an empty one, so only isNull tells whether the
                // difference was kept.
                EXPECT_EQ(lido.get<QString>()->isNull(), s->isNull()) << nome << ' ' << campo;
            }
            if (const QByteArray* b = valor.get<QByteArray>()) {
                EXPECT_EQ(lido.get<QByteArray>()->isNull(), b->isNull()) << nome;
            }
        }
    }
    KeptRow kept;
    ASSERT_TRUE(ds.ViewKeptRow(0, kept));
    // Row 0 has no text of its own, yet it is affected: one such text in another record makes the
    // field be read by value in every row.
    EXPECT_EQ(kept.place(ds.FieldByName("Texto").index()), KeptRow::ByValue) << "after the lone surrogate";
    EXPECT_EQ(kept.place(ds.FieldByName("Qualquer").index()), KeptRow::ByValue);
}

// A post the view cannot place raises and changes nothing: here the master was opened again
// without the field the detail is limited by, while the detail was being edited. The records, the
// view and the cursor are as before, and the edit is still there to cancel.
TEST(ClientDataSet, APostThatRaisesLeavesTheRecordsAndTheCursorAsBefore)
{
    ClientDataSet master;
    master.FieldDefs().Add(QStringLiteral("Id"), ftInteger);
    master.CreateDataSet();
    master.Append();
    master.FieldByName("Id").setAsInteger(10);
    master.Post();
    ClientDataSet detail;
    detail.FieldDefs().Add(QStringLiteral("Mestre"), ftInteger);
    detail.FieldDefs().Add(QStringLiteral("Item"), ftString, 20);
    detail.CreateDataSet();
    DataSource src(&master);
    // Only Mestre is linked to the master; Item, the second field of the index, orders the records
    // within one master, giving a, b, c.
    detail.setIndexFieldNames(QStringLiteral("Mestre;Item"));
    detail.setMasterFields(QStringLiteral("Id"));
    detail.setMasterSource(&src);
    for (const char* item : {"b", "a", "c"}) {
        detail.Append();
        // Mestre is not set here, since Append fills it with the master's 10.
        detail.FieldByName("Item").setAsString(QString::fromLatin1(item));
        detail.Post();
    }
    // Both ways of reaching a post are tried on the same records, so the first round must leave
    // everything as the second expects it.
    for (bool inserindo : {true, false}) {
        SCOPED_TRACE(inserindo ? "insert" : "edit");
        detail.setRecNo(2);
        inserindo ? detail.Append() : detail.Edit();
        // "0" sorts before "a", so a change that was half applied would show at the front of the
        // list.
        detail.FieldByName("Item").setAsString(QStringLiteral("0"));
        master.Close();
        master.FieldDefs().Clear();
        master.FieldDefs().Add(QStringLiteral("Outro"), ftInteger);
        master.CreateDataSet();
        EXPECT_THROW(detail.Post(), EDatabaseError);
        EXPECT_TRUE(detail.IsEditing());
        detail.Cancel();
        EXPECT_EQ(detail.StoredRecordCount(), 3);
        EXPECT_EQ(detail.RecordCount(), 3);
        // Back on "b", the record that was current before the append or the edit began.
        EXPECT_EQ(detail.RecNo(), 2);
        QStringList itens;
        for (detail.First(); !detail.Eof(); detail.Next())
            itens << detail.FieldByName("Item").AsString();
        EXPECT_EQ(itens.join(QLatin1Char(',')), QStringLiteral("a,b,c"));
        master.Close();
        // The master gets its Id field and the key 10 back, so the next round starts with the link
        // working again.
        master.FieldDefs().Clear();
        master.FieldDefs().Add(QStringLiteral("Id"), ftInteger);
        master.CreateDataSet();
        master.Append();
        master.FieldByName("Id").setAsInteger(10);
        master.Post();
    }
}

// Records changed over and over give their former room back: the memory stays near what the
// records need, and every record, its place and its bookmark stay.
TEST(ClientDataSet, RecordsChangedOverAndOverKeepTheirValuesAndTheirRoom)
{
    ClientDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("Id"), ftInteger);
    ds.FieldDefs().Add(QStringLiteral("Nome"), ftString, 300);
    ds.CreateDataSet();
    ds.setIndexFieldNames(QStringLiteral("Nome"));
    constexpr int Registros = 200;
    for (int id = 0; id < Registros; ++id) {
        ds.Append();
        ds.FieldByName("Id").setAsInteger(id);
        // The long common beginning makes each text sizeable, and the id at the end keeps the
        // names distinct.
        ds.FieldByName("Nome").setAsString(QString(200, QLatin1Char('a')) + QString::number(id));
        ds.Post();
    }
    ds.Locate(QStringLiteral("Id"), Variant(7));
    // Taken before the 8000 edits, 40 rounds of 200 records, so that it has to outlive every move
    // of the record's stored values.
    const TBookmark marca = ds.GetBookmark();
    const std::size_t antes = ds.memoryUsed();
    // Each edit may move the record in the index: each is found by its id.
    for (int volta = 0; volta < 40; ++volta) {
        for (int id = 0; id < Registros; ++id) {
            ASSERT_TRUE(ds.Locate(QStringLiteral("Id"), Variant(id)));
            ds.Edit();
            // The length goes through 200, 201 and 202, so from the second round on every record's
            // text changes size and cannot simply be written over with the same number of
            // characters.
            ds.FieldByName("Nome").setAsString(QString(200 + volta % 3, QLatin1Char('a')) + QString::number(id));
            ds.Post();
        }
    }
    // The limit is four times the size after loading plus a fixed 2 MiB, so some slack is allowed
    // while memory must not grow with every edit.
    EXPECT_LT(ds.memoryUsed(), 4 * antes + (std::size_t(2) << 20));
    ds.GotoBookmark(marca);
    EXPECT_EQ(ds.FieldByName("Id").AsInteger(), 7);
    int visto = 0;
    QString anterior;
    for (ds.First(); !ds.Eof(); ds.Next(), ++visto) {
        const QString nome = ds.FieldByName("Nome").AsString();
        // The last round is number 39, and 39 % 3 is 0, so the final names have 200 letters again
        // before the id.
        EXPECT_EQ(nome, QString(200 + 39 % 3, QLatin1Char('a')) + QString::number(ds.FieldByName("Id").AsInteger()));
        // Each name must not come before the previous one, which shows that the index order held
        // through all the moves.
        EXPECT_LE(anterior, nome);
        anterior = nome;
    }
    // The count completes the walk: no record was lost or seen twice.
    EXPECT_EQ(visto, Registros);
}
