#include "app/library/ovtreepanelitems.h"

#include <stdexcept>

quint64 OVNextTreeGeneration() {
    static quint64 last = 0;
    return ++last;
}

TOVTreePanelItems::TOVTreePanelItems(TOVTreePanelSection *Section)
    : FSection(Section) {}

TOVTreePanelItems::~TOVTreePanelItems() = default;

TOVTreePanelItem *TOVTreePanelItems::Items(int Index) const {
    if (Index < 0 || Index >= Count())
        throw std::out_of_range("List AIndex out of bounds(" + std::to_string(Index) + ")");
    return FItems[size_t(Index)].get();
}

void TOVTreePanelItems::Changed() {
    FGeneration = OVNextTreeGeneration();
    if (FUpdateCount == 0 && OnChange)
        OnChange();
}

void TOVTreePanelItems::EndUpdate() {
    if (FUpdateCount > 0)
        --FUpdateCount;
    if (FUpdateCount == 0)
        Changed();
}

void TOVTreePanelItems::Renumber(int From) {
    for (int i = From; i < Count(); ++i)
        FItems[size_t(i)]->FIndex = i;
}

int TOVTreePanelItems::Insert(int Index, int Level, const QString &Caption) {
    auto item = std::make_unique<TOVTreePanelItem>(this);
    item->FCaption = Caption;
    item->FLevel = Level;
    FItems.insert(FItems.begin() + Index, std::move(item));
    Renumber(Index);
    Changed();
    return Index;
}

int TOVTreePanelItems::Add(const QString &Caption) {
    return Insert(Count(), 0, Caption);
}

int TOVTreePanelItems::AddChild(int ParentIndex, const QString &Caption) {
    const int level = Items(ParentIndex)->Level() + 1;
    int at = ParentIndex + 1;
    while (at < Count() && FItems[size_t(at)]->Level() > level - 1)
        ++at;
    return Insert(at, level, Caption);
}

void TOVTreePanelItems::Delete(int Index) {
    const int level = Items(Index)->Level();
    int end = Index + 1;
    while (end < Count() && FItems[size_t(end)]->Level() > level)
        ++end;
    if (OnDeleting)
        for (int i = Index; i < end; ++i)
            OnDeleting(FItems[size_t(i)].get());
    FItems.erase(FItems.begin() + Index, FItems.begin() + end);
    Renumber(Index);
    Changed();
}

void TOVTreePanelItems::Clear() {
    if (FItems.empty())
        return;
    if (OnDeleting)
        for (const auto &item : FItems)
            OnDeleting(item.get());
    FItems.clear();
    Changed();
}

int TOVTreePanelItems::IndexOfCaption(const QString &Text) const {
    for (int i = 0; i < Count(); ++i)
        if (FItems[size_t(i)]->Caption() == Text)
            return i;
    return -1;
}

int TOVTreePanelItems::PositionAmongSiblings(const TOVTreePanelItem *Item) const {
    if (!Item || Item->Owner() != this)
        return -1;
    const int level = Item->Level();
    int position = 0;
    for (int i = Item->Index() - 1; i >= 0; --i) {
        const int l = FItems[size_t(i)]->Level();
        if (l < level)
            break; // reached the parent
        if (l == level)
            ++position;
    }
    return position;
}

int TOVTreePanelItems::LastVisibleIndex() const {
    for (int i = Count() - 1; i >= 0; --i)
        if (FItems[size_t(i)]->IsVisible())
            return i;
    return -1;
}
