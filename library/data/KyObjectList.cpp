/*
 * Keeps a list of raw item pointers in which every removal runs through the item's destructor:
 * Delete and Clear only free an item, and its destructor calls back removeItem to take the pointer
 * out. Add and Assign create items through the stored item class.
 */
#include "KyObjectList.h"

#include "Formats.h"
#include "Variant.h"

#include <algorithm>

void RaiseListIndexError(int index)
{
    throw EListError(Format(QStringLiteral("Índice da lista fora dos limites (%d)"), {index}));
}

TKyObjectListItem::TKyObjectListItem(TKyObjectList* list) : m_list(list) {}

TKyObjectListItem::~TKyObjectListItem()
{
    if (m_list)
        m_list->removeItem(this);
}

void TKyObjectListItem::Assign(const TKyObjectListItem&) {}

TKyObjectList::TKyObjectList(TKyObjectListItemClass itemClass) : m_itemClass(std::move(itemClass)) {}

TKyObjectList::~TKyObjectList()
{
    Clear();
}

TKyObjectListItem* TKyObjectList::Items(int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return m_items[std::size_t(index)];
}

TKyObjectListItem* TKyObjectList::Add()
{
    TKyObjectListItem* item = m_itemClass(this);
    // Set even if the item class passed on no list: without it the item would not unlink itself
    // when freed, and Clear would meet its dangling pointer again.
    item->m_list = this;
    m_items.push_back(item);
    return item;
}

void TKyObjectList::Delete(int index)
{
    delete Items(index);
}

void TKyObjectList::Clear()
{
    // Each delete shrinks m_items through removeItem, so back() is read afresh and no iterator is
    // held.
    while (!m_items.empty())
        delete m_items.back();
}

void TKyObjectList::removeItem(const TKyObjectListItem* item)
{
    m_items.erase(std::remove(m_items.begin(), m_items.end(), item), m_items.end());
}

void TKyObjectList::Assign(const TKyObjectList& source)
{
    // Clear would otherwise empty the source before it is copied.
    if (&source == this)
        return;
    m_itemClass = source.m_itemClass;
    Clear();
    for (const TKyObjectListItem* item : source.m_items)
        Add()->Assign(*item);
}

void TKyObjectList::Sort(const std::function<int(const TKyObjectListItem*, const TKyObjectListItem*)>& Compare)
{
    // A merge sort: a comparison that is not a strict order cannot make it leave the list.
    std::stable_sort(m_items.begin(), m_items.end(),
                     [&Compare](const TKyObjectListItem* a, const TKyObjectListItem* b) { return Compare(a, b) < 0; });
}
