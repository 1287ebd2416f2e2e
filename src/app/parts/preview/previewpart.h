#pragma once
// TOVPreviewPart: the preview list and what fills it. It owns the list (FontListView), the
// fill of the shown library item (TOVLibraryFill: MasterFonts, FailedFiles) with its
// progress window, the filter the rows pass (the search text and the pressed tags), the
// working selection that every command on fonts takes, and the status bar's texts of what
// is listed and marked: the failure mark "!", the count, the selection and the quick
// search. It knows no pane: the window tells it which library item to show. Font files
// and folders dropped on the list are handed to the window to open (FilesDropped); rows
// dragged out of it carry their files to another program.
//
//     TOVPreviewPart Preview(Window, ListFrame, StatusBar, *Library, Tags);
//     Preview.Show(Item, Counted);          // the focused item, through the progress window
//     if (Preview.GatherSelectedFonts() > 0) ... Preview.SelectedFiles() ...

#include "app/fill/ovfontfilter.h"
#include "app/fill/ovlibraryfill.h"
#include "app/fill/ovlibraryitem.h"
#include "fontview/ovfontlistview.h"
#include "ops/installjobs.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QMouseEvent;
class QWidget;
class TfScanning;
class TOVLabel;
class TOVOrvelFontLibrary;
class TOVSkin;
class TOVTags;

class TOVPreviewPart : public QObject {
    Q_OBJECT
public:
    // The list is made in ListFrame (the window lays it out), the status texts on
    // StatusBar; Library and Tags are the window's, Tags may be null.
    TOVPreviewPart(QWidget &Window, QWidget &ListFrame, QWidget &StatusBar,
                   TOVOrvelFontLibrary &Library, const TOVTags *Tags);
    ~TOVPreviewPart() override;

    TOVFontListView &View() const { return *FontListView; }
    // MasterFonts, FailedFiles, AddFontFile, ListFolderFonts, and the one fill at a time.
    TOVLibraryFill &Fill() { return *FFill; }
    // The progress window of the run (made here when the program's entry made none).
    TfScanning *Scanning();

    // --- Showing and loading --------------------------------------------------------------
    // Item's fonts read afresh into MasterFonts with the progress window, the search text
    // and the quick search emptied (the rows shown are then the rows the box says), the
    // rows built from the first; Gathered as TOVLibraryFill::Show. The pressed tags stay.
    // Shown tells when the rows are up: from the record cache they come first, while the
    // folders are looked at, and the files that changed then replace their rows, as the
    // user left the list meanwhile.
    void Show(const TOVLibraryItem &Item,
              const std::function<void(const QStringList &Paths, bool Counted)> &Gathered);
    // Paths read into MasterFonts with the progress window (in place of what it held when
    // Replace); the caller filters again.
    void LoadFiles(const QStringList &Paths, bool Replace);
    // One font file into MasterFonts; one that cannot be read is a failed file.
    void AddFontFile(const QString &Path);
    // The first row of the first of Paths that has one becomes current: a file's row (a
    // Type 1 outline's by its metrics file), or the first row of a font lying in a
    // folder.
    void MakeCurrent(const QStringList &Paths);
    // The rows built again from MasterFonts through the filter, keeping the current font
    // (KeepCurrent) and the marks (KeepMarks) where they pass.
    void ApplyFilter(bool KeepCurrent, bool KeepMarks);
    // Removes the record at Index of List, with every face of the same collection file,
    // from List and from the rows. EOVRangeError for a bad index.
    void RemoveFont(int Index, TOVFontList &List);
    // Every record of FileName leaves MasterFonts and the rows; nothing when not listed.
    void RemoveFile(const QString &FileName);
    // Fonts or their tags changed: the rows show them again, and FontsChanged tells.
    void FontTagsChanged();
    // MasterFonts lost or gained fonts by another way than a fill: FontsChanged tells.
    void TellFontsChanged() { emit FontsChanged(); }

    // --- The filter -------------------------------------------------------------------------
    const TOVFontFilter &Filter() const { return FFilter; }
    // The next ApplyFilter takes them.
    void SetSearchText(const QString &Text) { FFilter.Search = Text; }
    void SetTagFilter(const QStringList &Tags) { FFilter.Tags = Tags; }

    // --- The working selection --------------------------------------------------------------
    // Fills SelectedFiles and returns their number: nothing without a current row; else
    // the marked fonts in marking order; else the current font. Every command on fonts
    // takes its fonts from here.
    int GatherSelectedFonts();
    // File names with their rows, as the last GatherSelectedFonts left them.
    const TOVSelectionList &SelectedFiles() const { return FSelectedFiles; }
    // The row's record of an entry of SelectedFiles; null when the row is gone.
    TOVFontInfo *SelectedRecord(const TOVMarkedFont &Entry) const;
    // SelectedFiles with one entry per file, its first: what commands on files take, as
    // several faces of a file (a collection's members, a variable font's instances) may
    // be marked.
    TOVSelectionList SelectedFileEntries() const;
    // SelectedFileEntries with their records: a file goes into a job once.
    QList<TOVSelectedFont> SelectedFonts() const;
    // The current row's record, or none.
    TOVFontInfo *CurrentFont() const;
    // Whether the working selection holds an installed font (the marks, else the current
    // row), without gathering it.
    bool SelectionHasInstalled() const;

    // --- The status bar ---------------------------------------------------------------------
    // The failure mark at Left, the count and the selection after it, the quick search
    // ending at Right; kept for the texts' later changes.
    void PlaceStatus(int Left, int Right);
    // The selection's text follows the marks.
    void ShowSelectionInfo();
    // The menus the list opens: a right click in the check column opens CheckColumn,
    // elsewhere (or the menu key) Fonts.
    void SetMenus(QMenu *CheckColumn, QMenu *Fonts);

    // Tools > Clear Font Cache: the record cache emptied, so every folder is read from its
    // files at its next showing.
    void ClearFontCache();

    // The skin's row icons and scroll bar.
    void ApplySkin(const TOVSkin &Skin);

signals:
    // The rows changed (another item, a filter, a sort).
    void RowsChanged();
    // The marks or the current row changed.
    void MarksChanged();
    // MasterFonts or its fonts' tags changed: the tag bar lists them again.
    void FontsChanged();
    // A Show has put up its rows (from the record cache perhaps, before it ends).
    void Shown();
    // Font files and folders were dropped on the list (absolute paths), once the drop is
    // over.
    void FilesDropped(const QStringList &Paths);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void RebuildRows(bool ResetRows);
    void ShowFontCount();
    void ShowFailedMark();
    void LayoutStatus();
    void ShowFailedFiles();
    // Drops from other programs onto the list, and drags of rows out of it.
    bool ListDragEvent(QEvent *Event);
    bool ListMouseEvent(QMouseEvent *Event);
    void StartRowDrag();

    QWidget &FWindow;
    std::unique_ptr<TOVLibraryFill> FFill;
    TOVFontListView *FontListView = nullptr;
    QLabel *lLoadFailed = nullptr;
    TOVLabel *lFontCount = nullptr;
    QLabel *lSelInfo2 = nullptr;
    QLabel *lQuickSearch = nullptr;
    QPointer<QMenu> FCheckMenu;
    QPointer<QMenu> FFontMenu;
    QAction *miClearFontCache = nullptr;
    TOVFontFilter FFilter;
    TOVSelectionList FSelectedFiles;
    // Where a press that may begin a drag of rows took place, and on which row (-1: none).
    QPoint FDragFrom;
    int FDragRow = -1;
    int FStatusLeft = 0;
    int FStatusRight = 0;
};
