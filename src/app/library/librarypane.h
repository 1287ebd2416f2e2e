#pragma once
// Filling the library pane from the library document, and carrying the groups' expand
// states between the two.
//
// The pane's first section ("LIBRARY") holds "Installed" and then one top-level item per
// group with a child per folder; the second ("SETS") one item per set. Pictures: 0
// installed, 1 group, 2 folder, 3 set.

#include <QString>

#include <functional>

class TOVOrvelFontLibrary;
class TOVTreePanel;
class TOVTreePanelSection;

// The number of font files lying directly in a folder (the main window's ListFolderFonts).
using TOVFolderFontCounter = std::function<int(const QString &Folder)>;

enum TOVLibraryImage : int { liInstalled = 0, liGroup = 1, liFolder = 2, liSet = 3 };

// The pane's sections, told apart by their tags (TOVTreePanelSection::Tag): the library's
// and the sets', and above them, while files are open, the opened files' (its one item
// "Opened Files", which the library document never holds).
enum TOVPaneSection : int { psLibrary = 1, psSets = 2, psOpened = 3 };
// The pane's section of that kind; null when it has none.
TOVTreePanelSection *OVPaneSection(const TOVTreePanel &Pane, TOVPaneSection Which);

// Adds the library's and the sets' sections after the pane's others and fills them. Listing the
// groups' folders cleans vanished ones from the document (see
// TOVOrvelFontLibrary::GetGroupFolders).
void OVBuildLibraryPane(TOVTreePanel &Pane, TOVOrvelFontLibrary &Library,
                        const TOVFolderFontCounter &FolderFontCount);
// Gives every group item the "expanded" stored for its group, where one is stored.
void OVLoadExpandStates(TOVTreePanel &Pane, const TOVOrvelFontLibrary &Library);
// Writes every group item's expand state into its group (no save).
void OVStoreExpandStates(const TOVTreePanel &Pane, TOVOrvelFontLibrary &Library);
// At shut-down: stores the expand states and saves the library once; Save's result.
bool OVSaveExpandStates(const TOVTreePanel &Pane, TOVOrvelFontLibrary &Library);
// After the document changed wholesale (an import): the library's and the sets' sections
// are emptied and built again, keeping the groups folded or unfolded as the user left
// them; the opened files stay.
void OVRebuildLibraryPane(TOVTreePanel &Pane, TOVOrvelFontLibrary &Library,
                          const TOVFolderFontCounter &FolderFontCount);
