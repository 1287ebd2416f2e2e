#include "app/parts/fileops/fileopspart.h"

#include "app/library/orvelfontdata.h"
#include "app/parts/fileops/processfontfiles.h"
#include "app/parts/library/librarypart.h"
#include "app/parts/preview/previewpart.h"
#include "app/settings/setting.h"
#include "app/tags/ovtags.h"
#include "fontlib/textfile.h"
#include "fontview/ovfontlistview.h"
#include "ops/explorefolder.h"
#include "ops/formfindduplicate.h"
#include "platform/fontchange.h"
#include "ui/actiontable.h"
#include "ui/browsefolder.h"
#include "ui/dialogfolders.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"
#include "ui/message.h"
#include "ui/mirrorplace.h"
#include "ui/ovmenustyle.h"
#include "ui/ovpngbutton.h"
#include "ui/ovskin.h"
#include "ui/skinpaint.h"
#include "ui/skinxml.h"
#include "ui/windowcontrols.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMessageBox>
#include <QShortcut>

namespace {

// What the file commands ask of the window's parts.
class TPartsFiles : public TOVFontFilesHost {
public:
    TPartsFiles(QWidget &Window, TOVPreviewPart &Preview, TOVLibraryPart &Library,
                TOVFileOpsPart &FileOps)
        : FWindow(Window)
        , FPreview(Preview)
        , FLibrary(Library)
        , FFileOps(FileOps) {}

    QWidget *Window() override { return &FWindow; }
    QString FocusedKind() override { return OVItemKindName(FLibrary.FocusedKind()); }
    bool ShowsFolder(const QString &Folder) override { return FLibrary.ShowsFolder(Folder); }
    void RecentDestinationsChanged() override { FFileOps.ShowRecentDestinations(); }
    void ClearMarks() override { FPreview.View().ClearSelection(); }
    void RemoveFont(const QString &FileName) override { FPreview.RemoveFile(FileName); }
    void AddFontFile(const QString &FileName) override { FPreview.AddFontFile(FileName); }
    bool FollowOpened(const QStringList &Files, const QStringList &NewPaths) override {
        FPreview.Fill().FollowOpened(Files, NewPaths);
        return FLibrary.FocusedKind() == TOVItemKind::ikOpened;
    }
    void ApplyFilter() override { FPreview.ApplyFilter(true, false); }
    void RefreshPaneCounts() override { FLibrary.RefreshPaneCounts(); }
    void TagsChanged() override { FPreview.FontTagsChanged(); }
    void ShowNotice(const QString &Text) override { ShowWindowNotice(FWindow, Text); }
    void NotifyFontChange() override { OVNotifyFontChange(); }

private:
    QWidget &FWindow;
    TOVPreviewPart &FPreview;
    TOVLibraryPart &FLibrary;
    TOVFileOpsPart &FFileOps;
};

} // namespace

TOVFileOpsPart::TOVFileOpsPart(QWidget &Window, QWidget &Toolbar, TOVPreviewPart &Preview,
                               TOVLibraryPart &Library, TOVTags *Tags, const QString &ProgramFolder)
    : QObject(&Window)
    , FWindow(Window)
    , FToolbar(Toolbar)
    , FPreview(Preview)
    , FLibrary(Library)
    , FTags(Tags)
    , FProgramFolder(ProgramFolder) {
    setObjectName(QStringLiteral("FileOpsPart"));
    using K = QKeySequence;
    const auto ctrlAlt = [](Qt::Key Key) {
        return K(Qt::CTRL | Qt::ALT | Key);
    };
    const auto browse = [this](TOVFileOpCode Operation) {
        return [this, Operation] {
            OnSelection([this, Operation] {
                ProcessFontFiles(Operation, BrowseForFolder(&FWindow, OVDialogCopyMove));
            });
        };
    };
    OVCreateActions(
        Window, *this,
        {
            {&acExploreFolder,
             "acExploreFolder",
             "Open &Folder",
             {K(Qt::CTRL | Qt::Key_Return), ctrlAlt(Qt::Key_E)},
             [this] {
                 acExploreFontFolderExecute();
             }},
            {&acCopyToFolder,
             "acCopyToFolder",
             "&Browse...",
             {ctrlAlt(Qt::Key_C)},
             browse(TOVFileOpCode::foCopy)},
            {&acMoveToFolder,
             "acMoveToFolder",
             "&Browse...",
             {ctrlAlt(Qt::Key_M)},
             browse(TOVFileOpCode::foMove)},
            // Delete as well, but that key belongs to the list (the edit boxes keep their
            // own). Shift is read as the files go: held then, they skip the trash.
            {&acDelete,
             "acDelete",
             "&Delete Font File",
             {ctrlAlt(Qt::Key_D)},
             [this] {
                 OnSelection([this] { ProcessFontFiles(TOVFileOpCode::foDelete, {}); });
             }},
            {&acExploreSysFolder,
             "acExploreSysFolder",
             "Open &System Font Folder",
             {ctrlAlt(Qt::Key_S)},
             [this] {
                 OVExploreSystemFontFolder(&FWindow);
             }},
            {&acFindDuplicate,
             "acFindDuplicate",
             "Find &Duplicates",
             {K(Qt::CTRL | Qt::Key_D)},
             [this] {
                 acFindDuplicateExecute();
             }},
        });

    // Recent destinations: six hidden items before "Browse...", in each of four menus;
    // item k copies or moves to entry k.
    miCopyTo = NewDestinationMenu("miCopyTo", QStringLiteral("Cop&y To"), "miCopyToDest",
                                  acCopyToFolder, TOVFileOpCode::foCopy);
    miMoveTo = NewDestinationMenu("miMoveTo", QStringLiteral("&Move to"), "miMoveToDest",
                                  acMoveToFolder, TOVFileOpCode::foMove);
    QAction *popupCopyBrowse =
        OVNewMenuItem(this, QStringLiteral("pmiCopyToFolder"), QStringLiteral("&Browse..."));
    connect(popupCopyBrowse, &QAction::triggered, this, browse(TOVFileOpCode::foCopy));
    pmiCopyTo = NewDestinationMenu("pmiCopyTo", QStringLiteral("Cop&y To"), "pmiCopyToDest",
                                   popupCopyBrowse, TOVFileOpCode::foCopy);
    QAction *popupMoveBrowse =
        OVNewMenuItem(this, QStringLiteral("pmiMoveToFolder"), QStringLiteral("&Browse..."));
    connect(popupMoveBrowse, &QAction::triggered, this, browse(TOVFileOpCode::foMove));
    pmiMoveTo = NewDestinationMenu("pmiMoveTo", QStringLiteral("&Move To"), "pmiMoveToDest",
                                   popupMoveBrowse, TOVFileOpCode::foMove);

    // The list's own Delete key deletes too (Shift+Delete for good); the edit boxes keep
    // theirs.
    for (const QKeySequence &key :
         {QKeySequence(Qt::Key_Delete), QKeySequence(Qt::SHIFT | Qt::Key_Delete)})
        connect(new QShortcut(key, &Preview.View(), nullptr, nullptr, Qt::WidgetShortcut),
                &QShortcut::activated, acDelete, &QAction::trigger);

    btnTrash = OVNewToolbarButton(&Toolbar, "btnTrash", 900, acDelete, QStyle::SP_TrashIcon,
                                  "user-trash", "x", QStringLiteral("Delete Fonts"));
    Toolbar.installEventFilter(this);
}

TOVFileOpsPart::~TOVFileOpsPart() = default;

QMenu *TOVFileOpsPart::NewDestinationMenu(const char *Name, const QString &Title,
                                          const char *Prefix, QAction *Browse,
                                          TOVFileOpCode Operation) {
    QMenu *menu = OVNewMenu(&FWindow, QString::fromLatin1(Name), Title);
    for (int i = 0; i < OVMaxFavDests; ++i) {
        QAction *item = OVNewMenuItem(
            menu, QStringLiteral("%1%2").arg(QLatin1String(Prefix)).arg(i + 1), QString());
        item->setVisible(false);
        connect(item, &QAction::triggered, this, [this, Operation, i] {
            OnSelection([this, Operation, i] {
                ProcessFontFiles(Operation, OFSetting->FavDests.value(i));
            });
        });
        menu->addAction(item);
        FFavDestItems << item;
    }
    menu->addSeparator();
    menu->addAction(Browse);
    return menu;
}

bool TOVFileOpsPart::eventFilter(QObject *Watched, QEvent *Event) {
    // The delete button keeps to the tool bar's end (mirrored right to left).
    if (Watched == &FToolbar &&
        (Event->type() == QEvent::Resize || Event->type() == QEvent::LayoutDirectionChange))
        OVMove(btnTrash, {FToolbar.width() - OVToolbarEndSpace, 9});
    return QObject::eventFilter(Watched, Event);
}

void TOVFileOpsPart::ProcessFontFiles(TOVFileOpCode Operation, const QString &Destination) {
    QList<TOVSelectedFont> selection = FPreview.SelectedFonts();
    TPartsFiles host(FWindow, FPreview, FLibrary, *this);
    TOVFontFileCommand command(host, FLibrary.Library(), FTags, OFSetting->FavDests);
    command.ProcessFontFiles(Operation, Destination, selection);
}

void TOVFileOpsPart::ShowRecentDestinations() {
    const QStringList &favDests = OFSetting->FavDests;
    OVShowRecentDestinations(FFavDestItems, favDests);
    // The menus draw such an item by its folder, whatever a language file calls it.
    for (int i = 0; i < FFavDestItems.size(); ++i)
        if (i % OVMaxFavDests < favDests.size())
            OVSetMenuDestination(FFavDestItems[i], favDests[i % OVMaxFavDests]);
}

void TOVFileOpsPart::DropDeletedFiles(const QStringList &Files) {
    if (Files.isEmpty())
        return;
    bool tagsDropped = false;
    for (const QString &file : Files) {
        FPreview.RemoveFile(file);
        if (FTags)
            tagsDropped = FTags->ClearTags(file) || tagsDropped;
    }
    FLibrary.Library().UpdateSetFonts(TOVOrvelFontLibrary::umDeleted, Files, {});
    FPreview.Fill().FollowOpened(Files, {});
    if (tagsDropped) {
        try {
            FTags->Save();
        } catch (const EOVFileError &e) {
            QMessageBox::warning(&FWindow, FWindow.windowTitle(), QString::fromUtf8(e.what()));
        }
    }
    FLibrary.RefreshPaneCounts();
    FPreview.FontTagsChanged();
}

// --- Commands -------------------------------------------------------------------------------

void TOVFileOpsPart::OnSelection(std::function<void()> Work) {
    // It runs once no fill reads files, so the lists it changes are the ones it was given.
    FPreview.Fill().Request(TOVFillRequest::frCommand, [this, Work = std::move(Work)] {
        if (FPreview.GatherSelectedFonts() == 0) {
            ShowWindowNotice(FWindow, LangStr(LK_NO_SELECTED));
            return;
        }
        Work();
    });
}

void TOVFileOpsPart::acExploreFontFolderExecute() {
    // The current font only; the marks do not matter.
    if (const TOVFontInfo *record = FPreview.CurrentFont())
        OVExploreFontFolder(record->FileName(), &FWindow);
}

void TOVFileOpsPart::acFindDuplicateExecute() {
    FPreview.Fill().Request(TOVFillRequest::frCommand, [this] {
        // What the finder deleted is shown nowhere any more.
        DropDeletedFiles(
            OVFindDuplicates(&FWindow, OFSetting->FindDuplicateFolders, FProgramFolder));
    });
}

void TOVFileOpsPart::FontMenuShowing() {
    const bool installed = FLibrary.FocusedKind() == TOVItemKind::ikInstalled;
    pmiMoveTo->menuAction()->setEnabled(!installed);
    OVSetCommandEnabled(acDelete, !installed);
}

void TOVFileOpsPart::FontMenuHidden() {
    // The Edit menu, the tool button and the keys delete again (an installed font is
    // then only told to be nothing to delete).
    OVSetCommandEnabled(acDelete, true);
}

void TOVFileOpsPart::ApplySkin(const TOVSkin &Skin, qreal Ratio) {
    OVSkinControlButton(*btnTrash, Skin.FindElement(OVSkinXml::ToolBtnTrash), Ratio);
}
