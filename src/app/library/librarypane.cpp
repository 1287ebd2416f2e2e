#include "app/library/librarypane.h"

#include "app/library/orvelfontdata.h"
#include "app/library/ovtreepanel.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QStringList>

void OVBuildLibraryPane(TOVTreePanel &Pane, TOVOrvelFontLibrary &Library,
                        const TOVFolderFontCounter &FolderFontCount) {
    const int LibrarySection = Pane.AddSection(LangStr(LK_LIBRARY));
    const int SetsSection = Pane.AddSection(LangStr(LK_SETS));

    TOVTreePanelItems &Items = Pane.GetSections(LibrarySection)->Items();
    Items.BeginUpdate();
    TOVTreePanelItem *Installed = Items[Items.Add(LangStr(LK_INSTALLED))];
    Installed->SetImageIndex(liInstalled);
    Installed->SetInfo(QString::number(Library.GetInstalled().size()));
    QStringList Groups;
    Library.GetGroupNames(Groups);
    for (int g = 0; g < Groups.size(); ++g) {
        const int GroupIndex = Items.Add(Groups[g]);
        Items[GroupIndex]->SetImageIndex(liGroup);
        QStringList Folders;
        Library.GetGroupFolders(g, Folders);
        for (const QString &Folder : Folders) {
            TOVTreePanelItem *Child =
                Items[Items.AddChild(GroupIndex, TOVOrvelFontLibrary::PathLastComponent(Folder))];
            Child->SetImageIndex(liFolder);
            Child->SetInfo(QString::number(FolderFontCount ? FolderFontCount(Folder) : 0));
        }
    }
    Items.EndUpdate();

    TOVTreePanelItems &SetItems = Pane.GetSections(SetsSection)->Items();
    SetItems.BeginUpdate();
    QList<TOVSetEntry> Sets;
    Library.GetSets(Sets);
    for (const TOVSetEntry &Set : Sets) {
        TOVTreePanelItem *Item = SetItems[SetItems.Add(Set.Name)];
        Item->SetImageIndex(liSet);
        Item->SetInfo(QString::number(Set.FontCount));
    }
    SetItems.EndUpdate();
}

namespace {

// The first section's top-level items, "Installed" included (no group has its caption
// unless the user named one so, and then it is that group's state either way).
template <typename Visit> void ForEachGroupItem(const TOVTreePanel &Pane, Visit V) {
    if (Pane.Sections().Count() == 0)
        return;
    const TOVTreePanelItems &Items = Pane.GetSections(0)->Items();
    for (int i = Items.Count() > 0 ? 0 : -1; i >= 0; i = Items[i]->NextSiblingIndex())
        V(Items[i]);
}

} // namespace

void OVLoadExpandStates(TOVTreePanel &Pane, const TOVOrvelFontLibrary &Library) {
    if (Pane.Sections().Count() == 0)
        return;
    // One change notice for all groups: each would otherwise lay out the whole pane.
    TOVTreePanelItems &Items = Pane.GetSections(0)->Items();
    Items.BeginUpdate();
    ForEachGroupItem(Pane, [&](TOVTreePanelItem *Item) {
        if (const std::optional<bool> Expanded = Library.GetGroupExpanded(Item->Caption()))
            Item->SetExpanded(*Expanded);
    });
    Items.EndUpdate();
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
    Pane.ClearSections();
    OVBuildLibraryPane(Pane, Library, FolderFontCount);
    OVLoadExpandStates(Pane, Library);
}
