#include "app/library/librarypane.h"

#include "app/library/orvelfontdata.h"
#include "app/library/ovtreepanel.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QStringList>

TOVTreePanelSection *OVPaneSection(const TOVTreePanel &Pane, TOVPaneSection Which) {
    for (int i = 0; i < Pane.Sections().Count(); ++i)
        if (TOVTreePanelSection *section = Pane.GetSections(i); section->Tag() == Which)
            return section;
    return nullptr;
}

void OVBuildLibraryPane(TOVTreePanel &Pane, TOVOrvelFontLibrary &Library,
                        const TOVFolderFontCounter &FolderFontCount) {
    const int librarySection = Pane.AddSection(LangStr(LK_LIBRARY));
    Pane.GetSections(librarySection)->SetTag(psLibrary);
    const int setsSection = Pane.AddSection(LangStr(LK_SETS));
    Pane.GetSections(setsSection)->SetTag(psSets);

    TOVTreePanelItems &items = Pane.GetSections(librarySection)->Items();
    items.BeginUpdate();
    TOVTreePanelItem *installed = items[items.Add(LangStr(LK_INSTALLED))];
    installed->SetImageIndex(liInstalled);
    installed->SetInfo(QString::number(Library.GetInstalled().size()));
    QStringList groups;
    Library.GetGroupNames(groups);
    for (int g = 0; g < groups.size(); ++g) {
        const int groupIndex = items.Add(groups[g]);
        items[groupIndex]->SetImageIndex(liGroup);
        QStringList folders;
        Library.GetGroupFolders(g, folders);
        for (const QString &folder : folders) {
            TOVTreePanelItem *child =
                items[items.AddChild(groupIndex, TOVOrvelFontLibrary::PathLastComponent(folder))];
            child->SetImageIndex(liFolder);
            child->SetInfo(QString::number(FolderFontCount ? FolderFontCount(folder) : 0));
        }
    }
    items.EndUpdate();

    TOVTreePanelItems &setItems = Pane.GetSections(setsSection)->Items();
    setItems.BeginUpdate();
    QList<TOVSetEntry> sets;
    Library.GetSets(sets);
    for (const TOVSetEntry &set : sets) {
        TOVTreePanelItem *item = setItems[setItems.Add(set.Name)];
        item->SetImageIndex(liSet);
        item->SetInfo(QString::number(set.FontCount));
    }
    setItems.EndUpdate();
}

namespace {

// The first section's top-level items, "Installed" included (no group has its caption
// unless the user named one so, and then it is that group's state either way).
template <typename Visit> void ForEachGroupItem(const TOVTreePanel &Pane, Visit V) {
    const TOVTreePanelSection *library = OVPaneSection(Pane, psLibrary);
    if (!library)
        return;
    const TOVTreePanelItems &items = library->Items();
    for (int i = items.Count() > 0 ? 0 : -1; i >= 0; i = items[i]->NextSiblingIndex())
        V(items[i]);
}

} // namespace

void OVLoadExpandStates(TOVTreePanel &Pane, const TOVOrvelFontLibrary &Library) {
    TOVTreePanelSection *library = OVPaneSection(Pane, psLibrary);
    if (!library)
        return;
    // One change notice for all groups: each would otherwise lay out the whole pane.
    TOVTreePanelItems &items = library->Items();
    items.BeginUpdate();
    ForEachGroupItem(Pane, [&](TOVTreePanelItem *Item) {
        if (const std::optional<bool> expanded = Library.GetGroupExpanded(Item->Caption()))
            Item->SetExpanded(*expanded);
    });
    items.EndUpdate();
}

void OVStoreExpandStates(const TOVTreePanel &Pane, TOVOrvelFontLibrary &Library) {
    ForEachGroupItem(Pane, [&](TOVTreePanelItem *Item) {
        Library.SetGroupExpanded(Item->Caption(), Item->Expanded());
    });
}

bool OVSaveExpandStates(const TOVTreePanel &Pane, TOVOrvelFontLibrary &Library) {
    OVStoreExpandStates(Pane, Library);
    return Library.Save();
}

void OVRebuildLibraryPane(TOVTreePanel &Pane, TOVOrvelFontLibrary &Library,
                          const TOVFolderFontCounter &FolderFontCount) {
    OVStoreExpandStates(Pane, Library);
    for (const TOVPaneSection which : {psLibrary, psSets})
        if (const TOVTreePanelSection *section = OVPaneSection(Pane, which))
            Pane.DeleteSection(section->SectionIndex());
    OVBuildLibraryPane(Pane, Library, FolderFontCount);
    OVLoadExpandStates(Pane, Library);
}
