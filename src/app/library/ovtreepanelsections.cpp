#include "app/library/ovtreepanelsections.h"

#include <stdexcept>
#include <string>

TOVTreePanelSections::~TOVTreePanelSections() {
    // The pane is being torn down; nobody is left to tell about freed items.
    OnDeleting = nullptr;
    OnChange = nullptr;
}

TOVTreePanelSection *TOVTreePanelSections::Items(int Index) const {
    if (Index < 0 || Index >= Count())
        throw std::out_of_range("List AIndex out of bounds(" + std::to_string(Index) + ")");
    return FSections[size_t(Index)].get();
}

void TOVTreePanelSections::Changed() {
    FGeneration = OVNextTreeGeneration();
    if (OnChange)
        OnChange();
}

void TOVTreePanelSections::Renumber() {
    for (int i = 0; i < Count(); ++i)
        FSections[size_t(i)]->FSectionIndex = i;
}

int TOVTreePanelSections::Add(const QString &Caption) {
    return Insert(Count(), Caption);
}

int TOVTreePanelSections::Insert(int Index, const QString &Caption) {
    if (Index < 0 || Index > Count())
        throw std::out_of_range("List AIndex out of bounds(" + std::to_string(Index) + ")");
    auto section = std::make_unique<TOVTreePanelSection>(this, Caption);
    section->FItems.OnChange = [this] {
        Changed();
    };
    section->FItems.OnDeleting = [this](TOVTreePanelItem *Item) {
        if (OnDeleting)
            OnDeleting(Item);
    };
    FSections.insert(FSections.begin() + Index, std::move(section));
    Renumber();
    Changed();
    return Index;
}

void TOVTreePanelSections::Delete(int Index) {
    TOVTreePanelSection *section = Items(Index);
    section->FItems.Clear();
    section->FSectionIndex = -1;
    FSections.erase(FSections.begin() + Index);
    Renumber();
    Changed();
}

void TOVTreePanelSections::Clear() {
    if (FSections.empty())
        return;
    for (const auto &section : FSections) {
        section->FItems.OnChange = nullptr; // one notice for the whole clear
        section->FItems.Clear();
        section->FSectionIndex = -1;
    }
    FSections.clear();
    Changed();
}
