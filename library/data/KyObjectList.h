#pragma once

// An owned list of objects of one item class, the base of the business result lists (fare
// additions, kilometre and time items, schedules, seat-map sections, quotas ...): each kind of
// item derives from TKyObjectListItem and comes with its list.

#include "Exception.h"

#include <functional>
#include <vector>

// An index outside the list.
class EListError : public Exception {
public:
    using Exception::Exception;
};
[[noreturn]] void RaiseListIndexError(int index);

class TKyObjectList;

class TKyObjectListItem {
public:
    // The owning list may be none; Add places the item in it.
    explicit TKyObjectListItem(TKyObjectList* list);
    // Removes every reference to the item from its list first: freeing an item directly has the
    // same result as deleting it through the list.
    virtual ~TKyObjectListItem();
    TKyObjectListItem(const TKyObjectListItem&) = delete;
    TKyObjectListItem& operator=(const TKyObjectListItem&) = delete;

    TKyObjectList* List() const { return m_list; }
    // Copies another item; every item class copies its own fields (calling its base first).
    virtual void Assign(const TKyObjectListItem& source);

private:
    friend class TKyObjectList;
    TKyObjectList* m_list;
};

// The item class of a list: creates an item of that class owned by the given list.
using TKyObjectListItemClass = std::function<TKyObjectListItem*(TKyObjectList*)>;

template <typename T> TKyObjectListItemClass ItemClassOf()
{
    return [](TKyObjectList* list) -> TKyObjectListItem* { return new T(list); };
}

class TKyObjectList {
public:
    explicit TKyObjectList(TKyObjectListItemClass itemClass);
    // Frees every item.
    virtual ~TKyObjectList();
    TKyObjectList(const TKyObjectList&) = delete;
    TKyObjectList& operator=(const TKyObjectList&) = delete;

    const TKyObjectListItemClass& ItemClass() const { return m_itemClass; }
    int Count() const { return int(m_items.size()); }
    // EListError outside 0..Count-1.
    TKyObjectListItem* Items(int index) const;
    template <typename T> T* ItemsAs(int index) const { return static_cast<T*>(Items(index)); }

    // A new item of the item class, owned by this list and appended.
    TKyObjectListItem* Add();
    // Frees the item at index (and so removes it).
    void Delete(int index);
    // Deletes every item, from the last to the first.
    void Clear();
    // Takes the source's item class, clears, then adds one item per source item and assigns it.
    virtual void Assign(const TKyObjectList& source);
    // Sorts in place; Compare returns < 0, 0 or > 0 (equal items keep their order).
    void Sort(const std::function<int(const TKyObjectListItem*, const TKyObjectListItem*)>& Compare);

private:
    friend class TKyObjectListItem;
    void removeItem(const TKyObjectListItem* item);

    TKyObjectListItemClass m_itemClass;
    std::vector<TKyObjectListItem*> m_items;
};

// The first item of the list (of item class T) that passes the test, or none: the look-ups of the
// business lists ("the first item whose ... equals") are this.
template <typename T, typename Test> T* FirstItem(const TKyObjectList& list, Test test)
{
    for (int i = 0; i < list.Count(); ++i)
        if (T* item = list.ItemsAs<T>(i); test(*item))
            return item;
    return nullptr;
}
