#pragma once
// TfMain: the main window and owner of the run's objects. It builds the window's frame (the
// menu bar, the tool bar, the library pane's place beside the list frame, the status bar),
// the parts that fill it and the menus made of their commands, and wires the parts to one
// another; in a fixed order it then reads the settings, the tags, the skin, the language
// and the library. When first shown it restores the window and the library item shown
// last; when it closes it saves the settings and the library.
//
// Each part owns its controls, its state and its commands (app/parts/):
//
//   preview   the preview list, the fill of the shown item, the filter, the working
//             selection and the status texts
//   library   the library pane and the library commands
//   tagbar    the list bar: the tag filter, the search box, Edit Tags
//   display   the sample text and the display options
//   find      find, marks and copying names
//   install   install, uninstall, rename, the install log
//   fileops   copy, move, delete, open folder, find duplicates
//   tools     properties, character map, print, export as image
//   web       help, homepage, e-mail, donation, about, update check
//   skin      the skin, handed to every part for its own controls
//
// Tests find the controls by their object names (the language files translate by them).

#include "app/fill/ovlibraryitem.h"
#include "app/singleinstance.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class QAction;
class QActionGroup;
class QCloseEvent;
class QMenu;
class QSplitter;
class QSystemTrayIcon;
class QTimer;
class QToolButton;
class TOVDisplayPart;
class TOVFileOpsPart;
class TOVFindPart;
class TOVFontList;
class TOVInstallPart;
class TOVLangManager;
class TOVLibraryMedia;
class TOVLibraryPart;
class TOVOrvelFontLibrary;
class TOVPaintPanel;
class TOVPreviewPart;
class TOVSkinPart;
class TOVTagBarPart;
class TOVTags;
class TOVToolsPart;
class TOVTreePanelItem;
class TOVWebPart;
class TOrvelFontSetting;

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
    // Fonts were made drawable or withdrawn: the font configuration is asked to look again.
    void NotifyFontChange();
    // A transient notice over the window; the keyboard focus stays here.
    void ShowNotice(const QString &Text, int Milliseconds = 1500);
    // The kind of a pane item (see TOVLibraryPart::ItemKind), and of the focused one.
    TOVItemKind ItemKind(const TOVTreePanelItem *Item) const;
    TOVItemKind FocusedKind() const;

    // --- Showing a library item -----------------------------------------------------------
    // Fills MasterFonts and the preview list for the focused pane item (also F5). Asked
    // while a fill runs, it runs once that fill has ended; LibraryItemShown follows.
    void ShowLibraryItem();
    // Rebuilds the preview list from MasterFonts through the search box and the tag filter.
    void ApplyFilter(bool KeepCurrent, bool KeepMarks);
    // Loads one font file into List; the number of records added.
    int AddFontFile(const QString &Path, TOVFontList &List);
    // Removes the record at Index of List, with every face of the same collection file,
    // from List and from the preview list. EOVRangeError for a bad index.
    void RemoveFont(int Index, TOVFontList &List);
    // The number of font files lying directly in Folder (their paths into List when given).
    static int ListFolderFonts(const QString &Folder, QStringList *List = nullptr);
    // Loads more files into MasterFonts with the progress window (the caller re-filters).
    void AddFilesToMaster(const QStringList &Paths);
    // Every font of the shown item, unfiltered.
    TOVFontList &MasterFonts();

    // --- Opening files ----------------------------------------------------------------------
    // Shows Paths (absolute files and folders, from the command line, a second start or a
    // drop): they join the item "Opened Files" above the library, which is shown with the
    // first font of Paths current. Asked before the window was first shown, they are
    // shown in place of the item shown last; asked while a modal window is up (a second
    // start may come at any time), once it has closed, since such a window may be showing
    // the fonts listed now.
    void OpenFiles(const QStringList &Paths);

    // --- The program's entry ----------------------------------------------------------------
    // A second start asked for the window: normal state and to the front, with the second
    // start's leave to take the focus; its files are shown once it has been answered. A
    // window hidden in the tray stays there, unless it is to show files.
    void RestoreRequest(const TOVInstanceRequest &Request);
    // A signal asked the run to end (a session ending, "kill", Ctrl+C): closes as Exit
    // does, but a failed save is only written to standard error, since nobody may be
    // there to answer a message box.
    void SessionEnding();
    // True once a save at close failed; the program then ends with status 1.
    bool SaveFailed() const { return FSaveFailed; }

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
    // formmain_ui.cpp: the frame and the parts in it.
    void CreateControls();
    void CreateMenuBar();
    void CreateParts();
    void CreateSkinPart();
    void LayoutStatusBar();
    // Tab and Shift+Tab through every control in reading order (again once the tag bar's
    // buttons change).
    void SetTabOrder();
    // Alt+D is the sample box's: the Donation title keeps its caption without an access
    // key, after every translation.
    void DropDonationAccessKey();
    // formmain_menus.cpp: the window's own commands, the menus made of every part's, the
    // tray.
    void CreateActions();
    void CreateMenus();
    // Entries of Menu by object name: an action, a submenu, or "-" for a separator.
    void AddMenuEntries(QMenu *Menu, std::initializer_list<const char *> Names);
    void ShowTrayIcon();
    void HideToTray();
    void RestoreFromTray();
    // To the front, with Token when the desktop gave one.
    void Activate(const TOVActivationToken &Token);
    void ToggleHideWhenMinimized();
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

    QString FProgramFolder;
    QString FDataFolder;
    QString FLangFolder;
    std::unique_ptr<TOrvelFontSetting> FSetting;
    std::unique_ptr<TOVLangManager> FLang;
    // The library document and the tags database ("tags.list", kept in step by every
    // command that moves, copies, renames or removes files): the parts share them.
    std::unique_ptr<TOVOrvelFontLibrary> FLibrary;
    std::unique_ptr<TOVTags> FTags;
    QString FTagsLoadError; // told once the window shows

    // The frame.
    QWidget *tbMainMenu = nullptr;
    QToolButton *tbFont = nullptr, *tbEdit = nullptr, *tbView = nullptr, *tbTools = nullptr,
                *tbHelp = nullptr, *tbDonation = nullptr;
    TOVPaintPanel *pToolbar = nullptr;
    QSplitter *Splitter1 = nullptr;
    QWidget *pLeftPane = nullptr;
    QWidget *pListFrame = nullptr;
    TOVPaintPanel *pListBar = nullptr;
    TOVPaintPanel *pBottom = nullptr;
    QMenu *pmFont = nullptr, *pmEdit = nullptr, *pmView = nullptr, *pmTools = nullptr,
          *pmHelp = nullptr, *miLanguage = nullptr, *pmFontList = nullptr, *pmTray = nullptr;
    QAction *acExit = nullptr, *acRefresh = nullptr, *miHideWhenMinimized = nullptr;
    QSystemTrayIcon *FTrayIcon = nullptr;
    QActionGroup *FLanguageGroup = nullptr;

    // The parts, in the order they are built (each may use those before it); destroyed
    // in the opposite order, before the documents they share.
    std::unique_ptr<TOVPreviewPart> FPreview;
    std::unique_ptr<TOVLibraryPart> FLibraryPart;
    std::unique_ptr<TOVTagBarPart> FTagBar;
    std::unique_ptr<TOVDisplayPart> FDisplay;
    std::unique_ptr<TOVFindPart> FFind;
    std::unique_ptr<TOVInstallPart> FInstall;
    std::unique_ptr<TOVFileOpsPart> FFileOps;
    std::unique_ptr<TOVToolsPart> FTools;
    std::unique_ptr<TOVWebPart> FWeb;
    std::unique_ptr<TOVSkinPart> FSkin;

    static constexpr QSize DesignedSize{997, 737};
    static constexpr int MinListWidth = 200;
    // How often a run that is ending answers what asks the user, in ms.
    static constexpr int ModalDismissInterval = 10;
    bool FShownOnce = false;
    // Opened before the window was first shown; the first font of these is made current
    // once the opened files are shown.
    QStringList FPendingOpen;
    QStringList FOpenedCurrent;
    // Looks for the end of the modal window that holds the pending files back.
    QTimer *FPendingOpenTimer = nullptr;
    static constexpr int PendingOpenInterval = 200;
    bool FSavedAtClose = false;
    bool FSaveFailed = false;
    bool FQuietClose = false;
};

// The one main window of the run.
extern TfMain *fMain;
