/*
 * Checks where a search for the nearest key leaves the cursor, told by the Id of the current
 * record. The fixture posts five rows out of name order, so a correct landing has to come from the
 * index each test sets before searching.
 */
#include "ClientDataSet.h"
#include "Exception.h"

#include <gtest/gtest.h>

namespace {

class FindNearestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ds.FieldDefs().Add(QStringLiteral("Id"), ftInteger);
        ds.FieldDefs().Add(QStringLiteral("Nome"), ftString, 20);
        ds.CreateDataSet();
        for (auto [id, name] : {std::pair{1, "Bruno"}, {2, "Érica"}, {3, "ana"}, {4, "Eduardo"}, {30, "Carla"}}) {
            ds.Append();
            ds.FieldByName(QStringLiteral("Id")).setAsInteger(id);
            ds.FieldByName(QStringLiteral("Nome")).setAsString(QString::fromUtf8(name));
            ds.Post();
        }
    }
    int currentId() const { return ds.FieldByName(QStringLiteral("Id")).AsInteger(); }
    ClientDataSet ds;
};

} // namespace

TEST_F(FindNearestTest, GoesToTheFirstRecordAtOrAfterTheKeyInTheIndexOrder)
{
    ds.setIndexFieldNames(QStringLiteral("Nome")); // ana, Bruno, Carla, Eduardo, Érica
    struct Case {
        const char* key;
        int id;
    };
    // The empty key lands on the first name, "Er" reaches "Érica" despite the accent, and "Zé",
    // past the last name, stays on the last record.
    for (const Case& c :
         {Case{"", 3}, Case{"b", 1}, Case{"Bruno", 1}, Case{"Bz", 30}, Case{"Ed", 4}, Case{"Er", 2}, Case{"Zé", 2}}) {
        ds.FindNearest({Variant(QString::fromUtf8(c.key))});
        EXPECT_EQ(currentId(), c.id) << c.key;
    }
}

TEST_F(FindNearestTest, ReadsTheKeyAsTheFieldTypeAndNeedsAnIndex)
{
    // Must run before an index is set, since its absence is what throws.
    EXPECT_THROW(ds.FindNearest({Variant(QStringLiteral("a"))}), EDatabaseError);
    ds.setIndexFieldNames(QStringLiteral("Id"));
    ds.FindNearest({Variant(QStringLiteral("5"))}); // 5, not "5" after "30"
    EXPECT_EQ(currentId(), 30);
    EXPECT_THROW(ds.FindNearest({Variant(QStringLiteral("x"))}), Exception);
}
