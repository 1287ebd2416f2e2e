#pragma once
// TfMain: the main window and owner of the run's objects. It builds, in a fixed order,
// the settings, the language, the library document and its pane; restores the window and
// the library item shown last when first shown; saves the settings and the library when
// it closes. The pipeline that turns the focused library item into the master font list
// is TOVLibraryFill (app/fill/), which knows no widgets; the window's side of it (the
// progress window, the preview list, the status texts) lives in formmain_fill.cpp, the
// controls in formmain_ui.cpp, the action list and menus in formmain_actions.cpp.

#include "app/fill/ovlibraryfill.h"
#include "fontlib/ovfontlist.h"
#include "fontview/ovfontlistview.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

class QAction;
class QActionGroup;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QSystemTrayIcon;
class QToolButton;
class TfScanning;
class TOVLangManager;
class TOVOrvelFontLibrary;
class TOVTags;
class TOVTreePanel;
class TOVTreePanelItem;
class TOrvelFontSetting;
enum class TOVFileOpCode : quint8;

class TfMain : public QWidget {
    Q_OBJECT
public:
    // ProgramFolder: the folder the program's data (lang/, orvelfont.ini, old lists) and
    // the portable "userdata" folder are looked for in; empty means the running program's
    // own folder.
    explicit TfMain(const QString &ProgramFolder = {}, QWidget *Parent = nullptr);
    ~TfMain() override;

    // --- Operations other commands call ------------------------------------------------
    // The library's installed list read again; the "Installed" item shows its count.
    void RefreshInstalledCount();
    // Every folder and set item shows its current number of font files.
    void RefreshPaneCounts();
    // Fonts were made drawable or withdrawn: the font configuration is asked to look again.
    void NotifyFontChange();
    // A transient notice over the window; the keyboard focus stays here.
    void ShowNotice(const QString &Text, int Milliseconds = 1500);
    // The kind of a pane item: an item of the second section is a set; else a
    // second-level item a folder; else the first item of the first section "Installed"
    // and every other top-level item a group.
    TOVItemKind ItemKind(const TOVTreePanelItem *Item) const;
    TOVItemKind FocusedKind() const;
    // The library item a pane item stands for (kind, group or set name, folder position).
    TOVLibraryItem LibraryItem(const TOVTreePanelItem *Item) const;
    // A second start asked for the window: normal state and to the front (a window hidden
    // in the tray stays there).
    void RestoreRequest();
    // A signal asked the run to end (a session ending, "kill", Ctrl+C): closes as Exit
    // does, but a failed save is only written to standard error, since nobody may be
    // there to answer a message box.
    void SessionEnding();
    // True once a save at close failed; the program then ends with status 1.
    bool SaveFailed() const { return FSaveFailed; }

    // --- Showing a library item (formmain_fill.cpp) -------------------------------------
    // Fills MasterFonts and the preview list for the focused pane item (also F5). Asked
    // while a fill runs, it runs once that fill has ended; LibraryItemShown follows.
    void ShowLibraryItem();
    // Rebuilds the preview list from MasterFonts through the search box and TagFilter.
    void ApplyFilter(bool KeepCurrent, bool KeepMarks);
    // Removes the record at Index of List, with every face of the same collection file,
    // from List and from the preview list. EOVRangeError for a bad index.
    void RemoveFont(int Index, TOVFontList &List);
    // Loads more files into MasterFonts with the progress window (the caller re-filters).
    void AddFilesToMaster(const QStringList &Paths);
    // The fill: MasterFonts, FailedFiles, AddFontFile, ListFolderFonts and the one fill
    // that may run at a time.
    TOVLibraryFill &Fill() { return *FFill; }

    // --- Copy, move and delete; folders; duplicates (formmain_fileops.cpp) -------------
    // Copies or moves the working selection (SelectedFiles) into Destination, or deletes
    // it; an empty Destination for a copy or move (a cancelled folder choice) does nothing.
    // The library's sets, the tags, the shown list and the recent destinations follow
    // what was really done.
    void ProcessFontFiles(TOVFileOpCode Operation, const QString &Destination);
    // The recent-destination items of the four copy-to and move-to menus, from FavDests.
    void ShowRecentDestinations();
    // Files deleted outside the list's own commands (the duplicate finder) leave the
    // master list, the preview list, the tags and the sets.
    void DropDeletedFiles(const QStringList &Files);
    // Fonts or their tags changed: the rows show their tags again, and the tag bar's
    // list is to be built again from MasterFonts here.
    void FontTagsChanged();
    void miCopyToDestClick(int Entry);
    void miMoveToDestClick(int Entry);
    void acCopyToSelectExecute();
    void acMoveToSelectExecute();
    void acDeleteExecute();
    void acExploreFontFolderExecute();
    void acExploreSysFolderExecute();
    void acFindDuplicateExecute();
    // The font list's menu: Move To and Delete are not offered while the installed fonts
    // are shown (they are never moved or deleted); Delete comes back once it closes.
    void FontListMenuShowing();
    void FontListMenuHidden();

    // --- The working selection ------------------------------------------------------------
    // Fills SelectedFiles and returns their number: nothing without a current row; else
    // the marked fonts in marking order; else the current font. Every command on fonts
    // takes its fonts from here.
    int GatherSelectedFonts();
    // The preview list's record of an entry of SelectedFiles.
    TOVFontInfo *SelectedRecord(const TOVMarkedFont &Entry) const;

    // --- Owned state --------------------------------------------------------------------
    QString ProgramFolder;
    QString DataFolder;
    QString SkinFolder;
    TOVSelectionList SelectedFiles; // file names with their rows in the preview list
    QStringList LogLines;
    QStringList TagFilter; // pressed tags; empty means no tag filter
    std::unique_ptr<TOVOrvelFontLibrary> Library;
    // "tags.list": the tags of the font files, kept in step by every command that moves,
    // copies, renames or removes files, and saved by each such command.
    std::unique_ptr<TOVTags> TagsDatabase;
    QString FindText;
    int OpenMenuIndex = -1;

    // --- Controls (names as their objectName) -------------------------------------------
    QWidget *tbMainMenu = nullptr;
    QToolButton *tbFont = nullptr, *tbEdit = nullptr, *tbView = nullptr, *tbTools = nullptr,
                *tbHelp = nullptr, *tbDonation = nullptr;
    QWidget *pToolbar = nullptr;
    QToolButton *btnPrint = nullptr, *btnInstall = nullptr, *btnUninstall = nullptr,
                *btnCharMap = nullptr, *btnProperties = nullptr, *btnTrash = nullptr;
    QFrame *pSampleText = nullptr;
    QPlainTextEdit *mSampleText = nullptr;
    QToolButton *btnSamples = nullptr;
    QLabel *lColor = nullptr, *lSize = nullptr, *lStyles = nullptr;
    QToolButton *sFontColor = nullptr, *sBackColor = nullptr, *iDefColor = nullptr,
                *iExcColor = nullptr;
    QComboBox *cbFontSize = nullptr;
    QToolButton *btnBold = nullptr, *btnItalic = nullptr, *btnUnderline = nullptr,
                *btnAntiAlias = nullptr;
    QSplitter *Splitter1 = nullptr;
    QWidget *pLeftPane = nullptr;
    TOVTreePanel *pLibrary = nullptr;
    QWidget *pListFrame = nullptr;
    QWidget *pListBar = nullptr;
    QToolButton *tbSelected = nullptr, *tbAll = nullptr, *btnMoreTags = nullptr;
    QFrame *iDivider = nullptr;
    QFrame *iSearch = nullptr;
    QLineEdit *eSearch = nullptr;
    TOVFontListView *FontListView = nullptr;
    QWidget *pBottom = nullptr;
    QToolButton *btnLibraryAdd = nullptr;
    QLabel *lLoadFailed = nullptr, *lFontCount = nullptr, *lSelInfo2 = nullptr,
           *lQuickSearch = nullptr, *lWebLink = nullptr;

    // --- Menus ----------------------------------------------------------------------------
    QMenu *pmFont = nullptr, *pmEdit = nullptr, *pmView = nullptr, *pmTools = nullptr,
          *pmHelp = nullptr;
    QMenu *miCopyTo = nullptr, *miMoveTo = nullptr, *miSortBy = nullptr, *miLanguage = nullptr;
    QMenu *pmFontList = nullptr, *pmiCopyTo = nullptr, *pmiMoveTo = nullptr, *pmiAddToSet = nullptr;
    QMenu *pmSamples = nullptr, *pmSelect = nullptr, *pmLibrary = nullptr, *pmLibraryAdd = nullptr,
          *pmMoreTags = nullptr, *pmTray = nullptr;
    QList<QAction *> SampleItems;  // mSample1 .. mSample8
    QList<QAction *> FavDestItems; // six per copy-to and move-to menu, four menus
    QAction *miShowFileName = nullptr, *miShowFullPath = nullptr, *miShowEngName = nullptr,
            *miHideWhenMinimized = nullptr, *miImportOldSettings = nullptr, *miDonate = nullptr,
            *pmiRemoveFromSet = nullptr, *pmiAddSet = nullptr, *mClearHistory = nullptr,
            *pmiTrayOpen = nullptr, *pmiTrayExit = nullptr;

    // --- The action list --------------------------------------------------------------------
    QAction *acInstall = nullptr, *acUninstall = nullptr, *acEditTags = nullptr,
            *acCharMap = nullptr, *acExploreFolder = nullptr, *acProperties = nullptr,
            *acPrint = nullptr, *acExportAsImage = nullptr, *acPreview = nullptr,
            *acExportAsHtml = nullptr, *acExit = nullptr;
    QAction *acSelect = nullptr, *acSelectAll = nullptr, *acDeselectAll = nullptr,
            *acCopyFontName = nullptr, *acCopyFileName = nullptr, *acCopyToFolder = nullptr,
            *acMoveToFolder = nullptr, *acDelete = nullptr, *acFind = nullptr,
            *acFindNext = nullptr, *acPrevSelected = nullptr, *acNextSelected = nullptr;
    QAction *acBold = nullptr, *acItalic = nullptr, *acUnderline = nullptr,
            *acAntiAliasing = nullptr, *acFontColor = nullptr, *acBackColor = nullptr,
            *acFontSize = nullptr, *acIncFontSize = nullptr, *acDecFontSize = nullptr,
            *acFocusSampleText = nullptr, *acSortByName = nullptr, *acSortByFile = nullptr,
            *acSortByPath = nullptr, *acSortBySize = nullptr, *acSortByType = nullptr,
            *acRefresh = nullptr;
    QAction *acExploreSysFolder = nullptr, *acWindowsCharMap = nullptr, *acFindDuplicate = nullptr,
            *acRenameFile = nullptr, *acViewBackupFolder = nullptr;
    QAction *acHelp = nullptr, *acHomepage = nullptr, *acEmail = nullptr, *acAbout = nullptr,
            *acCheckUpdate = nullptr, *acShowLog = nullptr;
    QAction *acLibraryAddGroup = nullptr, *acLibraryAddSet = nullptr, *acLibraryAddFolder = nullptr,
            *acLibraryRename = nullptr, *acLibraryDeleteGroup = nullptr,
            *acLibraryRemoveFolder = nullptr, *acLibraryDeleteSet = nullptr,
            *acLibraryAddFonts = nullptr;
    QList<QAction *> ActionList; // every action, in menu order

    // Commands whose work is not part of this program yet: they stay disabled whatever
    // the shown item says.
    bool IsCommandBuilt(const QAction *Action) const;
    // Enables Action when On and its command is built.
    void SetCommandEnabled(QAction *Action, bool On);

signals:
    // The window accepted its close; the program ends its event loop on it.
    void MainClosed();
    // A library item's fonts are in the preview list (each ShowLibraryItem that ran).
    void LibraryItemShown();

protected:
    void showEvent(QShowEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;
    void changeEvent(QEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    // formmain_ui.cpp
    void CreateControls();
    void CreateMenuBar();
    void CreateToolbar();
    void CreateListFrame();
    void CreateStatusBar();
    void LayoutToolbar();
    void LayoutListBar();
    void LayoutStatusBar();
    // formmain_actions.cpp
    void CreateActions();
    void CreateMenus();
    void ShowTrayIcon();
    void HideToTray();
    void RestoreFromTray();
    void ImportOldSettings();
    void ToggleHideWhenMinimized();
    void acExitExecute();
    void acRefreshExecute();
    void acCheckUpdateExecute();
    // formmain.cpp
    void ConstructObjects();
    void FirstShow();
    void PlaceWindow();
    void RestoreLastShowing();
    // Copies the window's state into the settings and saves them and the library; one
    // line per file that could not be written ("file: reason").
    QStringList SaveState();
    void ReportSaveFailure(const QStringList &Failures);
    void LibraryItemChanged();
    TOVTreePanelItem *GroupItem(int Section, const QString &Caption) const;
    // The size box: a typed size is taken when typing ends; the box shows the list's size.
    void ApplyFontSizeText();
    void FollowFontSize();
    // formmain_fill.cpp
    void ShowFocusedItem();
    void LoadFiles(const QStringList &Paths, bool Replace);
    void RebuildPreview(bool ResetRows);
    void UpdateFontCount();
    void UpdateSelectionInfo();
    void ShowFailedFiles();
    // The progress window of the run (made here when the program's entry made none).
    TfScanning *Scanning();

    std::unique_ptr<TOrvelFontSetting> FSetting;
    std::unique_ptr<TOVLangManager> FLang;
    QString FLangFolder;
    QSystemTrayIcon *FTrayIcon = nullptr;
    QActionGroup *FLanguageGroup = nullptr;
    // The tool bar as designed, and how far its sample box may shrink in a narrow window:
    // the window is never narrower than the bar can hold.
    static constexpr int DesignedSampleWidth = 363;
    static constexpr int MinSampleWidth = 160;
    static constexpr int TrashSpace = 40 + 8;
    // The style buttons end at 840; the delete button keeps 12 pixels from them.
    static constexpr int DesignedToolbarWidth = 840 + 12 + TrashSpace;
    static constexpr int MinWindowWidth =
        DesignedToolbarWidth - (DesignedSampleWidth - MinSampleWidth);
    std::vector<std::pair<QWidget *, int>> FRightOfSample; // with their designed x
    QList<const QAction *> FUnbuilt;
    std::unique_ptr<TOVLibraryFill> FFill;
    QString FTagsLoadError; // told once the window shows
    bool FShownOnce = false;
    bool FSavedAtClose = false;
    bool FSaveFailed = false;
    bool FQuietClose = false;
};

// The one main window of the run.
extern TfMain *fMain;

// Colours as the settings store them (0x00BBGGRR) and back.
QColor OVColorFromInt(int Value);
int OVColorToInt(const QColor &Color);
