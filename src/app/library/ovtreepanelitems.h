#pragma once
// TOVTreePanelItems: the owning, flat list of one pane section's items, with batched
// change notices.

#include "app/library/ovtreepanelitem.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TOVTreePanelSection;

// The next stamp of one sequence shared by every item list and section list: a change
// anywhere gets a stamp above all earlier ones, so a pane can tell whether what it laid out
// is still current.
quint64 OVNextTreeGeneration();

class TOVTreePanelItems {
public:
    using TChangeEvent = std::function<void()>;
    // Told about every item just before it is freed, so that nobody keeps pointing at it.
    using TItemEvent = std::function<void(TOVTreePanelItem *Item)>;

    explicit TOVTreePanelItems(TOVTreePanelSection *Section = nullptr);
    ~TOVTreePanelItems();
    TOVTreePanelItems(const TOVTreePanelItems &) = delete;
    TOVTreePanelItems &operator=(const TOVTreePanelItems &) = delete;

    TOVTreePanelSection *Section() const { return FSection; }
    int Count() const { return int(FItems.size()); }
    // Throws std::out_of_range for a bad index.
    TOVTreePanelItem *Items(int Index) const;
    TOVTreePanelItem *operator[](int Index) const { return Items(Index); }

    // Appends a top-level item; returns its index.
    int Add(const QString &Caption);
    // Inserts a child after the parent's whole subtree; returns its index.
    int AddChild(int ParentIndex, const QString &Caption);
    // Removes the item together with its subtree.
    void Delete(int Index);
    void Clear();

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    bool Updating() const { return FUpdateCount > 0; }
    // The stamp of the last change of the list or its items, also of a change whose notice
    // an update holds back.
    quint64 Generation() const { return FGeneration; }

    int IndexOfCaption(const QString &Text) const;
    // Position among the items of its level under the same parent, from 0.
    int PositionAmongSiblings(const TOVTreePanelItem *Item) const;
    int LastVisibleIndex() const;

    TChangeEvent OnChange;
    TItemEvent OnDeleting;

private:
    friend class TOVTreePanelItem;
    void Changed();
    void Renumber(int From);
    int Insert(int Index, int Level, const QString &Caption);

    TOVTreePanelSection *FSection;
    std::vector<std::unique_ptr<TOVTreePanelItem>> FItems;
    int FUpdateCount = 0;
    quint64 FGeneration = OVNextTreeGeneration();
};
