/*
 * Checks that an object list owns its items and stays consistent however they are freed, and that
 * a data set list merely refers to its entries. Two item classes, one derived from the other,
 * count their live instances in g_alive, which lets a test tell a destroyed item from one that was
 * only unlinked. The counter is shared by the tests of the process, so a test has to leave it at
 * zero for the next one to count from.
 */
#include "ClientDataSet.h"
#include "KyDataSetList.h"
#include "KyObjectList.h"

#include <gtest/gtest.h>

namespace {

int g_alive = 0;

class Trecho : public TKyObjectListItem {
public:
    explicit Trecho(TKyObjectList* list) : TKyObjectListItem(list) { ++g_alive; }
    ~Trecho() override { --g_alive; }
    void Assign(const TKyObjectListItem& source) override
    {
        TKyObjectListItem::Assign(source);
        if (auto* t = dynamic_cast<const Trecho*>(&source))
            Km = t->Km;
    }
    int Km = 0;
};

class TrechoTarifado : public Trecho {
public:
    using Trecho::Trecho;
    // Goes through Trecho::Assign first so that Km is copied too. Tarifa changes only when the
    // source is itself a TrechoTarifado; a plain Trecho leaves it as it was.
    void Assign(const TKyObjectListItem& source) override
    {
        Trecho::Assign(source);
        if (auto* t = dynamic_cast<const TrechoTarifado*>(&source))
            Tarifa = t->Tarifa;
    }
    int Tarifa = 0;
};

QString kms(const TKyObjectList& list)
{
    QStringList out;
    for (int i = 0; i < list.Count(); ++i)
        out << QString::number(list.ItemsAs<Trecho>(i)->Km);
    return out.join(QLatin1Char(','));
}

TEST(ObjectList, OwnsItsItemsAndAFreedItemLeavesIt)
{
    {
        TKyObjectList list(ItemClassOf<Trecho>());
        for (int km : {30, 10, 20})
            static_cast<Trecho*>(list.Add())->Km = km;
        EXPECT_EQ(list.Count(), 3);
        EXPECT_EQ(list.Items(0)->List(), &list);
        EXPECT_EQ(g_alive, 3);

        // A negative result puts a first: 10 - 30 = -20 places 10 ahead of 30.
        list.Sort([](const TKyObjectListItem* a, const TKyObjectListItem* b) {
            return static_cast<const Trecho*>(a)->Km - static_cast<const Trecho*>(b)->Km;
        });
        EXPECT_EQ(kms(list), QStringLiteral("10,20,30"));

        // Freed directly or through Delete: the same result.
        delete list.Items(1);
        EXPECT_EQ(kms(list), QStringLiteral("10,30"));
        // With 20 freed, 30 has moved down to index 1, so this removes 30.
        list.Delete(1);
        EXPECT_EQ(kms(list), QStringLiteral("10"));
        list.Delete(0);
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(g_alive, 0);

        // The two items left here at the end of the scope show that the list's destructor frees
        // what it still holds.
        list.Add();
        list.Add();
        try {
            list.Items(2);
            FAIL();
        } catch (const EListError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Índice da lista fora dos limites (2)"));
        }
        EXPECT_THROW(list.Delete(-1), EListError);
        EXPECT_EQ(g_alive, 2);
    }
    EXPECT_EQ(g_alive, 0);
}

TEST(ObjectList, AssignTakesTheSourceItemClass)
{
    TKyObjectList source(ItemClassOf<TrechoTarifado>());
    for (int k = 1; k <= 2; ++k) {
        auto* t = static_cast<TrechoTarifado*>(source.Add());
        t->Km = k * 100;
        t->Tarifa = k;
    }
    TKyObjectList copy(ItemClassOf<Trecho>());
    copy.Add();
    // The Trecho added above is dropped, not kept beside the copies: the count is 2, not 3.
    copy.Assign(source);
    ASSERT_EQ(copy.Count(), 2);
    auto* second = dynamic_cast<TrechoTarifado*>(copy.Items(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Km, 200);
    EXPECT_EQ(second->Tarifa, 2);
    EXPECT_EQ(second->List(), &copy);
    // New items follow the class taken.
    EXPECT_NE(dynamic_cast<TrechoTarifado*>(copy.Add()), nullptr);
    copy.Clear();
    EXPECT_EQ(copy.Count(), 0);
    // The two that remain belong to source: copying made new items and clearing the copy freed
    // only those.
    EXPECT_EQ(g_alive, 2);
}

TEST(ObjectList, FirstItemFindsTheFirstThatPasses)
{
    TKyObjectList list(ItemClassOf<Trecho>());
    for (int km : {10, 20, 20})
        static_cast<Trecho*>(list.Add())->Km = km;
    EXPECT_EQ(FirstItem<Trecho>(list, [](const Trecho& t) { return t.Km == 20; }), list.Items(1));
    EXPECT_EQ(FirstItem<Trecho>(list, [](const Trecho& t) { return t.Km > 20; }), nullptr);
}

TEST(DataSetList, HoldsReferencesWithoutOwningThem)
{
    ClientDataSet a, b, c;
    TKyDataSetList list;
    list.Add({&a, &b});
    list.Add(&a);
    list.Add(&c);
    EXPECT_EQ(list.Count(), 4);
    // Removes every entry for that data set: a, b, a, c becomes b, c.
    list.Delete(&a);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(0), &b);
    list.setItems(0, &a);
    list.Delete(1);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0), &a);
    EXPECT_THROW(list.Items(1), EListError);
    EXPECT_THROW(list.setItems(-1, &b), EListError);
    // The list is now a, b, c, b; deleting the set {b, c} takes both b entries and leaves a.
    list.Add({&b, &c, &b});
    list.Delete({&b, &c});
    EXPECT_EQ(list.Count(), 1);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

} // namespace
