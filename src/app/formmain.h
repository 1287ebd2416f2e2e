#pragma once
// TfMain: the main window and owner of the run's objects. It builds, in a fixed order,
// the settings, the language, the library document and its pane; restores the window and
// the library item shown last when first shown; saves the settings and the library when
// it closes. The pipeline that turns the focused library item into the master font list
// is TOVLibraryFill (app/fill/), which knows no widgets; the window's side of it (the
// progress window, the preview list, the status texts) lives in formmain_fill.cpp, the
// controls in formmain_ui.cpp, the action list and menus in formmain_actions.cpp.

#include "app/fill/ovlibraryfill.h"
#include "app/settings/setting.h"
#include "fontlib/ovfontlist.h"
#include "fontview/ovfontlistview.h"
#include "ui/ovpaintpanel.h"
#include "ui/ovpngbutton.h"
#include "ui/ovskin.h"
#include "ui/skinlayout.h"
#include "ui/skinpaint.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

class QAction;
class QActionGroup;
class QCloseEvent;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QSystemTrayIcon;
class QTimer;
class QToolButton;
class TfScanning;
class TOVLabel;
class TOVFocusPicture;
class TOVLangManager;
class TOVLibraryMedia;
class TOVMenuBarSkin;
class TOVOrvelFontLibrary;
class TOVTagButton;
class TOVTags;
class TOVTreePanel;
class TOVTreePanelItem;
class TOrvelFontSetting;
struct TOVGlyphdropResult;
struct TOVJobItem;
struct TOVSelectedFont;
enum class TOVJobVerb : quint8;
enum class TOVFileOpCode : quint8;

class TfMain : public QWidget {
    Q_OBJECT
public:
    // ProgramFolder: the folder the program's data (lang/, orvelfont.ini, old lists) and
    // the portable "userdata" folder are looked for in; empty means the running program's
    // own folder.
    explicit TfMain(const QString &ProgramFolder = {}, QWidget *Parent = nullptr);
    // The same, on Media: what the library and the tags know of the media their paths lie
    // on (a test stands in its own).
    TfMain(const QString &ProgramFolder, std::unique_ptr<TOVLibraryMedia> Media,
           QWidget *Parent = nullptr);
    ~TfMain() override;

    // --- Operations other commands call ------------------------------------------------
    // The library's installed list read again; the "Installed" item shows its count.
    void RefreshInstalledCount();
    // Every folder and set item shows its current number of font files.
    void RefreshPaneCounts();
    // The folder items whose counts came from the record cache are counted again on a
    // thread of their own, and show what they hold once done.
    void RecountFoldersAside();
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

    // --- Sample text and display options (formmain_display.cpp), find and copy names
    // (formmain_find.cpp) ----------------------------------------------------------------
    // The most entries the sample history keeps, and how many Clear History leaves.
    static constexpr int MaxSamples = 8;
    static constexpr int KeptSamples = 3;
    // The sample box's text as the history keeps it (lines joined by line feeds, no line
    // end at its end) goes into Samples: an entry equal to it in any letter case becomes
    // the one shown last; else it goes first, the fifth entry making room in a full
    // history, so the three oldest stay. An empty text is not kept.
    void CommitSampleText();
    // The history menu under the sample box.
    void ShowSampleHistory();
    // The sample box takes history entry Index, which becomes the one shown last.
    void ChooseSample(int Index);
    // Puts Text in the sample box whole, however long; typing then makes it no longer
    // than the box holds or Text is.
    void ShowSampleText(const QString &Text);
    // Drops entries from the front until KeptSamples are left.
    void ClearSampleHistory();
    // The history menu's items follow Samples.
    void ShowSampleItems();
    // The colour swatches show the preview list's colours.
    void ShowColors();
    // The size box's step (Ctrl+Up, Ctrl+Down, Ctrl+wheel): the list takes size + Delta
    // when it accepts it.
    void StepFontSize(int Delta);
    // The current row moves to the nearest marked row before (Forward false) or after it;
    // nothing when there is none.
    void GoToSelected(bool Forward);
    // Menus and controls read the list when they open or are used.
    void UpdateViewMenu();
    void UpdateEditMenu();

    void acBoldExecute();
    void acItalicExecute();
    void acUnderlineExecute();
    void acAntiAliasingExecute();
    void acFontColorExecute();
    void acBackColorExecute();
    void acFontSizeExecute();
    void acIncFontSizeExecute();
    void acDecFontSizeExecute();
    void acFocusSampleTextExecute();
    // The five sort commands: the list sorts by the checked one's tag (its data, 1 to 5).
    void acSortExecute();
    void acSelectExecute();
    void acSelectAllExecute();
    void acDeselectAllExecute();
    // Find asks for a text (kept in FindText) and runs Find Next, which makes current the
    // next row after the current one whose name holds FindText in any letter case,
    // wrapping to the first row; without one it tells so.
    void acFindExecute();
    void acFindNextExecute();
    void acPrevSelectedExecute();
    void acNextSelectedExecute();
    // The names, or file names without folder, of the working selection, one a line (CR
    // LF between), to the clipboard; a message says so.
    void acCopyFontNameExecute();
    void acCopyFileNameExecute();

    // Wires the display controls and menus once they exist (CreateControls).
    void CreateDisplayCommands();
    // What the sample box and the preview list do with an event for these commands; true
    // when it was used up.
    bool SampleTextEvent(QEvent *Event);
    bool FontListViewEvent(QEvent *Event);
    // Alt+D is the sample box's: the Donation title keeps its caption without an access
    // key, after every translation.
    void DropDonationAccessKey();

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
    // Tools > Clear Font Cache: the record cache emptied, so every folder is read from its
    // files at its next showing.
    void ClearFontCache();
    // The fill: MasterFonts, FailedFiles, AddFontFile, ListFolderFonts and the one fill
    // that may run at a time.
    TOVLibraryFill &Fill() { return *FFill; }

    // --- Installing fonts (formmain_install.cpp) -----------------------------------------
    // Install, Uninstall and Rename Font Files on the working selection, the install log
    // and the backup folder. Each command waits for a fill that runs, and a fill asked for
    // while a command runs waits for it. A close asked while glyphdrop runs is held until
    // the command has ended.
private:
    void acInstallExecute();
    void acUninstallExecute();
    void acRenameFileExecute();
    void acShowLogExecute();
    void acViewBackupFolderExecute();
    void InstallSelectedFonts();
    void UninstallSelectedFonts();
    void RenameSelectedFiles();
    // Runs Command once no fill runs, and then the close that was held during it.
    void RunFileCommand(void (TfMain::*Command)());
    // The working selection with its preview-list records.
    QList<TOVSelectedFont> SelectedFonts() const;
    // One job through glyphdrop, its window captioned with CaptionKey's text; the marks
    // are cleared once it has started.
    TOVGlyphdropResult RunGlyphdrop(TOVJobVerb Verb, const QList<TOVJobItem> &Job,
                                    const QString &Folder, const char *CaptionKey);
    // A run that could not start is told and goes into the install log.
    void TellGlyphdropNotStarted(const QString &Program, const QString &Reason);
    // LogLines appended to DataFolder/install.log; what went wrong goes to Problems.
    void AppendInstallLog(QStringList &Problems);
    // The tags database saved; what went wrong goes to Problems.
    void SaveTags(QStringList &Problems);
    // From's tags given to To as well (Keep) or instead (!Keep); false when From had none.
    bool CopyTags(const QString &From, const QString &To, bool Keep);
    // Problems, if any, in one message box.
    void TellProblems(const QStringList &Problems);
    // Holds Event while glyphdrop runs: true when it was held.
    bool HoldCloseForGlyphdrop(QCloseEvent *Event);
    bool FGlyphdropRunning = false;
    bool FCloseAfterCommand = false;

public:
    // --- Font tools (formmain_tools.cpp) --------------------------------------------------
    // The preview list's current font, or none.
    TOVFontInfo *CurrentFont() const;
    void acPropertiesExecute();
    void acCharMapExecute();
    void acWindowsCharMapExecute();
    void acPrintExecute();
    void acExportAsImageExecute();

    // --- The skin and the web commands (formmain_skin.cpp) ------------------------------
    // The skin is read once, before the language (its faults are told in the language once
    // the window shows), for the screen's density, and applied once the library is read.
    // A control whose element is missing or unsound keeps its built-in look.
    void LoadSkin();
    void ApplySkin();
    // The skin drawn for the palette's ground (light or dark) takes over when the desktop's
    // palette turns from one to the other, and is applied at once.
    void FollowPalette();
    // A tag button of the list bar takes the skin's font and colours ("tagbtn",
    // "tagbtn_on"), before it is measured.
    void SkinTagButton(TOVTagButton *Button) const;
    // The web commands open the maker's pages and mail address in the desktop's handlers.
    void acHelpExecute();
    void acHomepageExecute();
    void acEmailExecute();
    void miDonateClick();
    void acAboutExecute();
    // The captions that carry an address, in the language shown (after every translation).
    void ShowWebCaptions();

private:
    void CreateWebCommands();
    // The skin's faults in one message, once the window is up.
    void ShowSkinProblems();
    // Where the list bar's search picture, search box and more-tags button go, in list-bar
    // coordinates, for its width: the designed places changed by the skin.
    TOVListBarGeometry ListBarGeometry() const;
    std::unique_ptr<TOVSkin> FSkin;
    TOVSkinProblems FSkinProblems;
    bool FSkinForDark = false; // FSkin is the one for a dark ground
    TOVTagButtonLook FTagLook;
    QPointer<TOVMenuBarSkin> FMenuBarSkin;
    QPointer<TOVFocusPicture> FSearchPicture;
    // The sample box's width before a narrow window takes from it.
    int FSampleWidth = DesignedSampleWidth;
    qsizetype FSampleLimit = OVMaxSampleLength; // the most the sample box lets one type

public:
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
    // list is built again from MasterFonts.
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
    // SelectedFiles with one entry per file, its first: what commands on files take, as
    // several faces of a file (a collection's members, a variable font's instances) may
    // be marked.
    TOVSelectionList SelectedFileEntries() const;

    // --- Library commands and the tag bar (formmain_library.cpp, formmain_tags.cpp) -----
    // Adds the folder Path to the group of Item (a group, or a folder of it): saved at
    // once, shown under the group, and read into the list when that group is shown.
    // Nothing without a group or for a path that is no folder; a notice when the group
    // holds the folder already or its path cannot be stored.
    void AddFolderToGroup(TOVTreePanelItem *Item, const QString &Path);
    // The tags of MasterFonts afresh, then LayoutTagBar.
    void RebuildTagBar();
    // Buttons for the tags that fit before the more-tags button, the rest in its menu.
    void LayoutTagBar();
    // A tag button or more-tags item was clicked: its tag joins or leaves TagFilter.
    void TagClick(TOVTagButton *Sender);
    void TagClick(QAction *Sender);
    // One tag of the shown fonts, with its button while it has one.
    struct TTagEntry {
        QString Tag;
        TOVTagButton *Button = nullptr;
    };
    // Every tag of the shown fonts once (in the form met first), sorted without regard
    // to case.
    std::vector<TTagEntry> TagButtons;

private:
    // Saves the library; a failure is told (the file keeps what it held).
    bool SaveLibrary();
    // A name typed for a group or set, without blanks around it; empty (and told why,
    // when there was one) for a name that cannot be one.
    QString CheckedName(const QString &Typed);
    void CreateLibraryCommands();
    void pmLibraryPopup();
    void PrepareLibraryAddMenu();
    // The "+" menu opens upward, its bottom edge on the top edge of the status bar.
    void btnLibraryAddDropDown(QPoint &Position, Qt::Alignment &Alignment);
    void pmFontListPopup();
    void pmiAddToSetPopup();
    void acLibraryAddGroupExecute();
    void acLibraryAddSetExecute();
    void acLibraryAddFolderExecute();
    void acLibraryRenameExecute();
    void acLibraryDeleteExecute();
    void pmiAddSetClick();
    void pmiRemoveFromSetClick();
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
    // formmain_tags.cpp
    void CreateTagBar();
    void acEditTagsExecute();
    void tbAllClick();
    void tbSelectedClick();
    void SetTagPressed(const QString &Tag, bool Pressed);
    void FillMoreTagsMenu();
    // The pane menu was opened on an item (it acts on that one, the "+" menu on the
    // focused item).
    bool FFromPaneMenu = false;
    QTimer *FHintTimer = nullptr;
    TOVLibraryItem FHintItem;
    QString FHintText;

public:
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
    TOVPaintPanel *pToolbar = nullptr;
    TOVPngButton *btnPrint = nullptr, *btnInstall = nullptr, *btnUninstall = nullptr,
                 *btnCharMap = nullptr, *btnProperties = nullptr, *btnTrash = nullptr;
    QFrame *pSampleText = nullptr;
    QPlainTextEdit *mSampleText = nullptr;
    TOVPngButton *btnSamples = nullptr;
    QLabel *lColor = nullptr, *lSize = nullptr, *lStyles = nullptr;
    QToolButton *sFontColor = nullptr, *sBackColor = nullptr, *iDefColor = nullptr,
                *iExcColor = nullptr;
    QComboBox *cbFontSize = nullptr;
    TOVPngButton *btnBold = nullptr, *btnItalic = nullptr, *btnUnderline = nullptr,
                 *btnAntiAlias = nullptr;
    QSplitter *Splitter1 = nullptr;
    QWidget *pLeftPane = nullptr;
    TOVTreePanel *pLibrary = nullptr;
    QWidget *pListFrame = nullptr;
    TOVPaintPanel *pListBar = nullptr;
    TOVTagButton *tbSelected = nullptr, *tbAll = nullptr;
    TOVPngButton *btnMoreTags = nullptr;
    QLabel *iDivider = nullptr;
    QLabel *iSearch = nullptr;
    QLineEdit *eSearch = nullptr;
    TOVFontListView *FontListView = nullptr;
    TOVPaintPanel *pBottom = nullptr;
    TOVPngButton *btnLibraryAdd = nullptr;
    QLabel *lLoadFailed = nullptr, *lSelInfo2 = nullptr, *lQuickSearch = nullptr,
           *lDeveloper = nullptr;
    TOVLabel *lFontCount = nullptr;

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
            *miHideWhenMinimized = nullptr, *miImportOldSettings = nullptr,
            *miClearFontCache = nullptr, *miDonate = nullptr, *pmiRemoveFromSet = nullptr,
            *pmiAddSet = nullptr, *mClearHistory = nullptr, *pmiTrayOpen = nullptr,
            *pmiTrayExit = nullptr;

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
    // Tab and Shift+Tab through every control in reading order (again once the tag bar's
    // buttons change).
    void SetTabOrder();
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
    void ConstructObjects(std::unique_ptr<TOVLibraryMedia> Media);
    void FirstShow();
    void PlaceWindow();
    void RestoreLastShowing();
    // Copies the window's state into the settings and saves them and the library; one
    // line per file that could not be written ("file: reason").
    QStringList SaveState();
    void ReportSaveFailure(const QStringList &Failures);
    void LibraryItemChanged();
    // The commands that depend on the working selection follow it (Uninstall).
    void UpdateFontCommands();
    TOVTreePanelItem *GroupItem(int Section, const QString &Caption) const;
    // The size box: a typed size is taken once typing pauses and when it ends; then the
    // box shows the list's size.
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
    static constexpr QSize DesignedSize{997, 737};
    static constexpr int MinListWidth = 200;
    // How often a run that is ending answers what asks the user, in ms.
    static constexpr int ModalDismissInterval = 10;
    // The style buttons end at 840; the delete button keeps 12 pixels from them.
    static constexpr int DesignedToolbarWidth = 840 + 12 + TrashSpace;
    static constexpr int MinWindowWidth =
        DesignedToolbarWidth - (DesignedSampleWidth - MinSampleWidth);
    std::vector<std::pair<QWidget *, int>> FRightOfSample; // with their designed x
    QList<const QAction *> FUnbuilt;
    std::unique_ptr<TOVLibraryFill> FFill;
    QString FTagsLoadError; // told once the window shows
    bool FShownOnce = false;
    // A folder count of the pane came from the record cache.
    bool FCountsToCheck = false;
    bool FSavedAtClose = false;
    bool FSaveFailed = false;
    bool FQuietClose = false;
};

// The one main window of the run.
extern TfMain *fMain;

// Colours as the settings store them (0x00BBGGRR) and back.
QColor OVColorFromInt(int Value);
int OVColorToInt(const QColor &Color);
