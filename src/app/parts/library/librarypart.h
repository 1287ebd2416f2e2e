#pragma once
// TOVLibraryPart: the library pane and the library commands. It owns the pane (pLibrary)
// over the window's library document, the pane's menu and the "+" button's, the groups,
// folders and sets added, renamed and removed there, the marked fonts put into a set and
// taken out again (the font list's "Add to Set" and "Remove From Set"), folders dropped
// onto a group, a folder's path shown as a hint over its item, the import of the old
// version's lists, the kinds of the pane's items, and the files and folders opened for
// this run ("Opened Files" above the library, never saved in the library unless the
// user puts their fonts into a set or their folders into a group). Each change is saved at once and
// shown in the pane in place; when it touches the item whose fonts are shown, the preview
// list follows.
//
//     TOVLibraryPart Library(Window, *pLeftPane, *pBottom, *Document, Preview);
//     Library.BuildPane();                      // once the skin gave its pictures
//     connect(&Library, &TOVLibraryPart::ItemChanged, ...);

#include "app/fill/ovlibraryitem.h"
#include "app/library/librarypane.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QDropEvent;
class QMenu;
class QMouseEvent;
class QPoint;
class QTimer;
class QWidget;
class TOVOrvelFontLibrary;
class TOVPngButton;
class TOVPreviewPart;
class TOVSkin;
class TOVTreePanel;
class TOVTreePanelItem;

class TOVLibraryPart : public QObject {
    Q_OBJECT
public:
    // The pane goes into LeftPane's layout, the "+" button onto StatusBar; Library is the
    // window's document.
    TOVLibraryPart(QWidget &Window, QWidget &LeftPane, QWidget &StatusBar,
                   TOVOrvelFontLibrary &Library, TOVPreviewPart &Preview);
    ~TOVLibraryPart() override;

    TOVTreePanel &Pane() const { return *pLibrary; }
    TOVOrvelFontLibrary &Library() const { return FLibrary; }

    // The pane from the library, groups folded or unfolded as left; from then on a change
    // of its focused item is told (ItemChanged) once the pane's delay has passed.
    void BuildPane();
    // The groups' expand states into the library, and the library saved; false with the
    // library's LastError when that failed.
    bool SaveExpandStates();
    // The folder items whose counts came from the record cache (BuildPane) are counted
    // again on a thread of their own, and show what they hold once done.
    void RecountFoldersAside();

    // --- Items ------------------------------------------------------------------------------
    // The kind of a pane item: an item of the second section is a set; else a second-level
    // item a folder; else the first item of the first section "Installed" and every other
    // top-level item a group.
    TOVItemKind ItemKind(const TOVTreePanelItem *Item) const;
    TOVItemKind FocusedKind() const;
    // The library item a pane item stands for (kind, group or set name, folder position).
    TOVLibraryItem LibraryItem(const TOVTreePanelItem *Item) const;
    TOVLibraryItem FocusedItem() const;
    // What a fill of the focused item tells the pane once its files are known: its count,
    // while the item keeps the focus (the pane drops the focus of an item it deletes).
    std::function<void(const QStringList &Paths, bool Counted)> FocusedItemCounter() const;
    // True when the focused item lists the fonts lying in Folder: a group holding it or
    // that folder itself.
    bool ShowsFolder(const QString &Folder) const;

    // The item that LastShowing and LastShowingName name (see the settings) takes the
    // focus, without the pane's delay; false when none matches.
    bool FocusStored(const QString &Kind, const QString &Name);
    // The focused item as the settings keep it.
    void StoreFocused(QString &Kind, QString &Name) const;

    // --- Counts -----------------------------------------------------------------------------
    // The library's installed list read again; the "Installed" item shows its count.
    void RefreshInstalledCount();
    // Every folder and set item shows its current number of font files.
    void RefreshPaneCounts();

    // Adds the folder Path to the group of Item (a group, or a folder of it): saved at
    // once, shown under the group, and read into the list when that group is shown.
    // Nothing without a group or for a path that is no folder; a notice when the group
    // holds the folder already or its path cannot be stored.
    void AddFolderToGroup(TOVTreePanelItem *Item, const QString &Path);

    // The font list's menu is opening: "Remove From Set" only while a set is shown.
    void FontMenuShowing();

    // --- Opened files -----------------------------------------------------------------------
    // Paths (absolute files and folders) join the opened ones (the fill's Opened); the
    // item "Opened Files" above the library (made when missing) takes the focus and
    // ItemChanged is told at once, without the pane's delay.
    void Open(const QStringList &Paths);
    // "Close" on the item: it goes with what it held; the list empties when it was shown.
    void CloseOpened();

    void ApplySkin(const TOVSkin &Skin, qreal Ratio);

signals:
    // The pane's focused item changed (after the pane's delay).
    void ItemChanged();

private:
    void CreateCommands();
    TOVTreePanelItem *GroupItem(TOVPaneSection Section, const QString &Caption) const;
    TOVTreePanelItem *InstalledItem() const;
    TOVTreePanelItem *OpenedItem() const;
    // Saves the library; a failure is told (the file keeps what it held).
    bool SaveLibrary();
    // A name typed for a group or set, without blanks around it; empty (and told why,
    // when there was one) for a name that cannot be one.
    QString CheckedName(const QString &Typed);
    void ShowNotice(const QString &Text);
    void pmLibraryPopup();
    void PrepareLibraryAddMenu();
    void pmiAddToSetPopup();
    void acLibraryAddFolderExecute();
    void acLibraryRenameExecute();
    void acLibraryDeleteExecute();
    void pmiAddSetClick();
    void pmiRemoveFromSetClick();
    void ImportOldSettings();
    // Adds the working selection to the set Name; the number of fonts it did not hold.
    int AddSelectionToSet(const QString &Name);
    // Asks for the name of a new group or set and adds it, saved and at the end of its
    // pane section; null when cancelled or refused.
    TOVTreePanelItem *AskNewLibraryItem(bool IsSet);
    // The fonts lying in Folder leave MasterFonts and the list.
    void RemoveFolderFonts(const QString &Folder);
    void LibraryDragMove(QDropEvent *Event);
    void LibraryDrop(QDropEvent *Event);
    void DropFolders(const QString &GroupName, const QStringList &Folders);
    void LibraryMouseMove(QMouseEvent *Event);
    void HideFolderHint();

    QWidget &FWindow;
    TOVOrvelFontLibrary &FLibrary;
    TOVPreviewPart &FPreview;
    TOVTreePanel *pLibrary = nullptr;
    TOVPngButton *btnLibraryAdd = nullptr;
    QMenu *pmLibrary = nullptr;
    QMenu *pmLibraryAdd = nullptr;
    QMenu *pmiAddToSet = nullptr;
    QAction *pmiAddSet = nullptr;
    QAction *pmiRemoveFromSet = nullptr;
    QAction *miImportOldSettings = nullptr;
    QAction *acLibraryAddGroup = nullptr, *acLibraryAddSet = nullptr, *acLibraryAddFolder = nullptr,
            *acLibraryRename = nullptr, *acLibraryDeleteGroup = nullptr,
            *acLibraryRemoveFolder = nullptr, *acLibraryDeleteSet = nullptr,
            *acLibraryAddFonts = nullptr, *acLibraryCloseOpened = nullptr;
    // The pane menu was opened on an item (it acts on that one, the "+" menu on the
    // focused item).
    bool FFromPaneMenu = false;
    // A folder count of the pane came from the record cache.
    bool FCountsToCheck = false;
    // The library item the settings keep while the opened files are shown: the one shown
    // before them.
    QString FStoredKind;
    QString FStoredName;
    QTimer *FHintTimer = nullptr;
    TOVLibraryItem FHintItem;
    QString FHintText;
};
