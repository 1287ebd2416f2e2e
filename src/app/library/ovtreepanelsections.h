#pragma once
// TOVTreePanelSections: the library pane's owning list of sections. Changes of any
// section or item reach the pane through one notice.

#include "app/library/ovtreepanelsection.h"

#include <functional>
#include <memory>
#include <vector>

class TOVTreePanelSections {
public:
    using TChangeEvent = std::function<void()>;
    using TItemEvent = TOVTreePanelItems::TItemEvent;

    TOVTreePanelSections() = default;
    ~TOVTreePanelSections();
    TOVTreePanelSections(const TOVTreePanelSections &) = delete;
    TOVTreePanelSections &operator=(const TOVTreePanelSections &) = delete;

    int Count() const { return int(FSections.size()); }
    // Throws std::out_of_range for a bad index.
    TOVTreePanelSection *Items(int Index) const;
    TOVTreePanelSection *operator[](int Index) const { return Items(Index); }
    int Add(const QString &Caption);
    // A new section at Index (0 to Count), the later ones moving down; its index.
    int Insert(int Index, const QString &Caption);
    void Delete(int Index);
    void Clear();
    // The stamp of the last change of the list itself or of a section's caption.
    quint64 Generation() const { return FGeneration; }

    TChangeEvent OnChange;
    // Every item about to be freed, from any section.
    TItemEvent OnDeleting;

private:
    friend class TOVTreePanelSection;
    void Changed();
    void Renumber();

    std::vector<std::unique_ptr<TOVTreePanelSection>> FSections;
    quint64 FGeneration = OVNextTreeGeneration();
};
