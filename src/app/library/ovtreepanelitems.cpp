#include "app/library/ovtreepanelitems.h"

#include <stdexcept>

quint64 OVNextTreeGeneration() {
    static quint64 Last = 0;
    return ++Last;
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
    auto Item = std::make_unique<TOVTreePanelItem>(this);
    Item->FCaption = Caption;
    Item->FLevel = Level;
    FItems.insert(FItems.begin() + Index, std::move(Item));
    Renumber(Index);
    Changed();
    return Index;
}

int TOVTreePanelItems::Add(const QString &Caption) {
    return Insert(Count(), 0, Caption);
}

int TOVTreePanelItems::AddChild(int ParentIndex, const QString &Caption) {
    const int Level = Items(ParentIndex)->Level() + 1;
    int At = ParentIndex + 1;
    while (At < Count() && FItems[size_t(At)]->Level() > Level - 1)
        ++At;
    return Insert(At, Level, Caption);
}

void TOVTreePanelItems::Delete(int Index) {
    const int Level = Items(Index)->Level();
    int End = Index + 1;
    while (End < Count() && FItems[size_t(End)]->Level() > Level)
        ++End;
    if (OnDeleting)
        for (int i = Index; i < End; ++i)
            OnDeleting(FItems[size_t(i)].get());
    FItems.erase(FItems.begin() + Index, FItems.begin() + End);
    Renumber(Index);
    Changed();
}

void TOVTreePanelItems::Clear() {
    if (FItems.empty())
        return;
    if (OnDeleting)
        for (const auto &Item : FItems)
            OnDeleting(Item.get());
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
    const int Level = Item->Level();
    int Position = 0;
    for (int i = Item->Index() - 1; i >= 0; --i) {
        const int L = FItems[size_t(i)]->Level();
        if (L < Level)
            break; // reached the parent
        if (L == Level)
            ++Position;
    }
    return Position;
}

int TOVTreePanelItems::LastVisibleIndex() const {
    for (int i = Count() - 1; i >= 0; --i)
        if (FItems[size_t(i)]->IsVisible())
            return i;
    return -1;
}
