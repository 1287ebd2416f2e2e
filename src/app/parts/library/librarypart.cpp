#include "app/parts/library/librarypart.h"

#include "app/fill/ovlibraryfill.h"
#include "app/library/librarypane.h"
#include "app/library/orvelfontdata.h"
#include "app/library/ovtreepanel.h"
#include "app/parts/preview/previewpart.h"
#include "fontview/ovfontlistview.h"
#include "ops/formgettext.h"
#include "platform/fontchange.h"
#include "platform/textcompare.h"
#include "ui/actiontable.h"
#include "ui/browsefolder.h"
#include "ui/dialogfolders.h"
#include "ui/droppedpaths.h"
#include "ui/langcount.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"
#include "ui/menutips.h"
#include "ui/message.h"
#include "ui/mirrorplace.h"
#include "ui/ovpngbutton.h"
#include "ui/ovscrollbar.h"
#include "ui/ovskin.h"
#include "ui/skinpaint.h"
#include "ui/skinxml.h"
#include "ui/windowcontrols.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLayout>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace X = OVSkinXml;

namespace {

// The longest group or set name taken: a name is a caption, and the old version's lists
// held names up to this long.
constexpr int MaxNameLength = 255;
constexpr int FolderHintDelay = 500;
// The longest folder path a stored LastShowingName is compared with.
constexpr int MaxStoredFolderLength = 512;

// Ampersands of a name shown as they are, not as access keys.
QString MenuText(const QString &Name) {
    return QString(Name).replace(u'&', QStringLiteral("&&"));
}

// An action's caption as a window title: no access key, no trailing dots.
QString TitleOf(const QAction *Action) {
    QString title = Action->text();
    title.remove(u'&');
    while (title.endsWith(u'.') || title.endsWith(u'\u2026'))
        title.chop(1);
    return title.trimmed();
}

bool AskYesNo(QWidget &Owner, const char *Key) {
    return QMessageBox::question(&Owner, Owner.windowTitle(), LangStr(Key),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool IsFolderItem(const TOVLibraryItem &A, const TOVLibraryItem &B) {
    return A.Kind == B.Kind && A.Name == B.Name && A.Folder == B.Folder;
}

int CountFolderFonts(const QString &Folder) {
    return TOVLibraryFill::ListFolderFonts(Folder);
}

} // namespace

TOVLibraryPart::TOVLibraryPart(QWidget &Window, QWidget &LeftPane, QWidget &StatusBar,
                               TOVOrvelFontLibrary &Library, TOVPreviewPart &Preview)
    : QObject(&Window)
    , FWindow(Window)
    , FLibrary(Library)
    , FPreview(Preview) {
    setObjectName(QStringLiteral("LibraryPart"));
    pLibrary = new TOVTreePanel(&LeftPane);
    pLibrary->setObjectName(QStringLiteral("pLibrary"));
    if (LeftPane.layout())
        LeftPane.layout()->addWidget(pLibrary);
    btnLibraryAdd = OVNewPngButton(&StatusBar, "btnLibraryAdd", QRect(4, 4, 19, 20));
    btnLibraryAdd->SetImageNormal(
        OVGlyphPicture(QStringLiteral("+"), 16, Window.font(), Window.devicePixelRatioF()));
    CreateCommands();
}

TOVLibraryPart::~TOVLibraryPart() {
    // The pane outlives the part, and tells it nothing more.
    pLibrary->OnChange = nullptr;
    pLibrary->OnDragMove = nullptr;
    pLibrary->OnDragLeave = nullptr;
    pLibrary->OnDrop = nullptr;
    pLibrary->OnMouseMove = nullptr;
    pLibrary->OnMouseLeave = nullptr;
    btnLibraryAdd->OnDropDown = nullptr;
}

void TOVLibraryPart::CreateCommands() {
    OVCreateActions(FWindow, *this,
                    {
                        {&acLibraryAddGroup,
                         "acLibraryAddGroup",
                         "Add Group",
                         {},
                         [this] {
                             AskNewLibraryItem(false);
                         }},
                        {&acLibraryAddSet,
                         "acLibraryAddSet",
                         "Add Set",
                         {},
                         [this] {
                             AskNewLibraryItem(true);
                         }},
                        {&acLibraryAddFolder,
                         "acLibraryAddFolder",
                         "Add Folder",
                         {},
                         [this] {
                             acLibraryAddFolderExecute();
                         }},
                        {&acLibraryRename,
                         "acLibraryRename",
                         "Rename",
                         {},
                         [this] {
                             acLibraryRenameExecute();
                         }},
                        {&acLibraryDeleteGroup,
                         "acLibraryDeleteGroup",
                         "Delete Group",
                         {},
                         [this] {
                             acLibraryDeleteExecute();
                         }},
                        {&acLibraryRemoveFolder,
                         "acLibraryRemoveFolder",
                         "Remove Folder",
                         {},
                         [this] {
                             acLibraryDeleteExecute();
                         }},
                        {&acLibraryDeleteSet,
                         "acLibraryDeleteSet",
                         "Delete Set",
                         {},
                         [this] {
                             acLibraryDeleteExecute();
                         }},
                        {&acLibraryAddFonts, "acLibraryAddFonts", "Add Fonts", {}},
                        {&acLibraryCloseOpened,
                         "acLibraryCloseOpened",
                         "Close",
                         {},
                         [this] {
                             CloseOpened();
                         }},
                    });
    acLibraryAddFonts->setVisible(false); // no command: its items stay hidden

    // The pane's menu and the "+" button's.
    pmLibrary = OVNewMenu(&FWindow, QStringLiteral("pmLibrary"));
    pmLibrary->addActions(
        {acLibraryAddGroup, acLibraryAddSet, acLibraryAddFolder, acLibraryAddFonts});
    pmLibrary->addSeparator();
    pmLibrary->addActions({acLibraryRename, acLibraryDeleteGroup, acLibraryRemoveFolder,
                           acLibraryDeleteSet, acLibraryCloseOpened});
    pLibrary->SetPopupMenu(pmLibrary);
    connect(pmLibrary, &QMenu::aboutToShow, this, &TOVLibraryPart::pmLibraryPopup);
    // The menu's command runs before the event loop turns again; a menu closed without
    // one leaves the next command to the "+" menu's rule.
    connect(pmLibrary, &QMenu::aboutToHide, this,
            [this] { QTimer::singleShot(0, this, [this] { FFromPaneMenu = false; }); });
    pmLibraryAdd = OVNewMenu(&FWindow, QStringLiteral("pmLibraryAdd"));
    pmLibraryAdd->addActions(
        {acLibraryAddGroup, acLibraryAddSet, acLibraryAddFolder, acLibraryAddFonts});
    connect(pmLibraryAdd, &QMenu::aboutToShow, this, &TOVLibraryPart::PrepareLibraryAddMenu);
    btnLibraryAdd->setEnabled(true);
    btnLibraryAdd->SetDropDownMenu(pmLibraryAdd);
    btnLibraryAdd->OnDropDown = [this](TOVPngButton *, QPoint &Position, Qt::Alignment &Alignment) {
        // Upward: the menu's bottom edge on the top edge of the bar that holds the button.
        // Its items are chosen first, so that the menu is measured as it opens.
        PrepareLibraryAddMenu();
        Position = btnLibraryAdd->parentWidget()->mapToGlobal(QPoint(btnLibraryAdd->x(), 0));
        Alignment = Qt::AlignBottom;
    };

    // The font list's set items: the sets come before the separator when the submenu opens.
    pmiAddToSet = OVNewMenu(&FWindow, QStringLiteral("pmiAddToSet"), QStringLiteral("&Add to Set"));
    pmiAddToSet->addSeparator();
    pmiAddSet =
        OVNewMenuItem(pmiAddToSet, QStringLiteral("pmiAddSet"), QStringLiteral("&Add Set..."));
    pmiAddToSet->addAction(pmiAddSet);
    pmiRemoveFromSet =
        OVNewMenuItem(this, QStringLiteral("pmiRemoveFromSet"), QStringLiteral("Remove From &Set"));
    connect(pmiAddToSet, &QMenu::aboutToShow, this, &TOVLibraryPart::pmiAddToSetPopup);
    connect(pmiAddSet, &QAction::triggered, this, &TOVLibraryPart::pmiAddSetClick);
    connect(pmiRemoveFromSet, &QAction::triggered, this, &TOVLibraryPart::pmiRemoveFromSetClick);

    miImportOldSettings = OVNewMenuItem(this, QStringLiteral("miImportOldSettings"),
                                        QStringLiteral("Import Old Settings"));
    connect(miImportOldSettings, &QAction::triggered, this, &TOVLibraryPart::ImportOldSettings);

    pLibrary->setAcceptDrops(true);
    pLibrary->OnDragMove = [this](TOVTreePanel *, QDropEvent *Event) {
        LibraryDragMove(Event);
    };
    pLibrary->OnDragLeave = [this](TOVTreePanel *) {
        pLibrary->SetDragOverItem(nullptr);
    };
    pLibrary->OnDrop = [this](TOVTreePanel *, QDropEvent *Event) {
        LibraryDrop(Event);
    };
    pLibrary->OnMouseMove = [this](TOVTreePanel *, QMouseEvent *Event) {
        LibraryMouseMove(Event);
    };
    pLibrary->OnMouseLeave = [this](TOVTreePanel *) {
        HideFolderHint();
    };
    // A folder's path hint would otherwise come up over the pane's menu.
    new TOVMenuTipGuard(this, [this] { HideFolderHint(); });
}

void TOVLibraryPart::BuildPane() {
    // A folder's count comes from its record cache when it has one, which costs no look
    // at its files: the folders are counted again aside once the window is up.
    OVBuildLibraryPane(*pLibrary, FLibrary, [this](const QString &Folder) {
        bool cached = false;
        const int count = FPreview.Fill().CountFolderFonts(Folder, &cached);
        FCountsToCheck = FCountsToCheck || cached;
        return count;
    });
    OVLoadExpandStates(*pLibrary, FLibrary);
    pLibrary->SetChangeDelay(TOVTreePanel::DefaultChangeDelay);
    pLibrary->OnChange = [this](TOVTreePanel *) {
        if (FocusedKind() != TOVItemKind::ikOpened)
            StoreFocused(FStoredKind, FStoredName);
        emit ItemChanged();
    };
}

bool TOVLibraryPart::SaveExpandStates() {
    return OVSaveExpandStates(*pLibrary, FLibrary);
}

void TOVLibraryPart::RecountFoldersAside() {
    if (!std::exchange(FCountsToCheck, false) || !OVPaneSection(*pLibrary, psLibrary))
        return;
    // Each folder item as group and position, with its path as the library holds it.
    struct TFolderItem {
        QString Group;
        int Position = 0;
        QString Path;
        int Count = 0;
    };
    auto folders = std::make_shared<std::vector<TFolderItem>>();
    TOVTreePanelItems &items = OVPaneSection(*pLibrary, psLibrary)->Items();
    for (int i = 0; i < items.Count(); ++i) {
        const TOVTreePanelItem *item = items.Items(i);
        if (item->Level() == 0)
            continue;
        const QString group = items.Items(item->ParentIndex())->Caption();
        const int position = items.PositionAmongSiblings(item);
        folders->push_back({group, position, FLibrary.FolderPath(group, position)});
    }
    // Counted on a thread of its own: a folder may take long to answer, and nobody waits.
    const QPointer<TOVLibraryPart> self(this);
    const auto count = [self, folders] {
        for (TFolderItem &f : *folders)
            f.Count = TOVLibraryFill::ListFolderFonts(f.Path);
        QMetaObject::invokeMethod(
            qApp,
            [self, folders] {
                TOVTreePanelSection *library =
                    self ? OVPaneSection(*self->pLibrary, psLibrary) : nullptr;
                if (!library)
                    return;
                TOVTreePanelItems &shown = library->Items();
                shown.BeginUpdate();
                for (const TFolderItem &f : *folders) {
                    // Only an item that still stands for the same folder.
                    if (self->FLibrary.FolderPath(f.Group, f.Position) != f.Path)
                        continue;
                    for (int i = 0; i < shown.Count(); ++i) {
                        TOVTreePanelItem *item = shown.Items(i);
                        if (item->Level() > 0 && shown.PositionAmongSiblings(item) == f.Position &&
                            shown.Items(item->ParentIndex())->Caption() == f.Group) {
                            item->SetInfo(QString::number(f.Count));
                            break;
                        }
                    }
                }
                shown.EndUpdate();
            },
            Qt::QueuedConnection);
    };
    try {
        std::thread(count).detach();
    } catch (const std::system_error &) {
        count();
    }
}

bool TOVLibraryPart::SaveLibrary() {
    if (FLibrary.Save()) {
        FPreview.Fill().PruneCache();
        return true;
    }
    QMessageBox::warning(&FWindow, FWindow.windowTitle(),
                         LangFormat(LK_OVSTR_LIBRARY_NOT_SAVED, {FLibrary.LastError()}));
    return false;
}

QString TOVLibraryPart::CheckedName(const QString &Typed) {
    const QString name = Typed.trimmed();
    if (name.isEmpty())
        return {};
    const bool control = std::any_of(name.begin(), name.end(),
                                     [](QChar C) { return C.category() == QChar::Other_Control; });
    if (name.size() > MaxNameLength || control || !TOVOrvelFontLibrary::IsStorable(name)) {
        ShowNotice(LangFormat(LK_OVSTR_NAME_NOT_USABLE, {MaxNameLength}));
        return {};
    }
    return name;
}

void TOVLibraryPart::ShowNotice(const QString &Text) {
    ShowWindowNotice(FWindow, Text);
}

// --- Items ----------------------------------------------------------------------------------

TOVItemKind TOVLibraryPart::ItemKind(const TOVTreePanelItem *Item) const {
    if (!Item)
        return TOVItemKind::ikNone;
    const TOVTreePanelSection *section = pLibrary->SectionOf(Item);
    const int tag = section ? section->Tag() : 0;
    if (tag == psOpened)
        return TOVItemKind::ikOpened;
    if (tag == psSets)
        return TOVItemKind::ikSet;
    if (Item->Level() > 0)
        return TOVItemKind::ikFolder;
    if (tag == psLibrary && Item->Index() == 0)
        return TOVItemKind::ikInstalled;
    return TOVItemKind::ikGroup;
}

TOVItemKind TOVLibraryPart::FocusedKind() const {
    return ItemKind(pLibrary->FocusedItem());
}

TOVLibraryItem TOVLibraryPart::LibraryItem(const TOVTreePanelItem *Item) const {
    TOVLibraryItem result;
    result.Kind = ItemKind(Item);
    switch (result.Kind) {
    case TOVItemKind::ikGroup:
    case TOVItemKind::ikSet:
        result.Name = Item->Caption();
        break;
    case TOVItemKind::ikFolder:
        result.Name = Item->Owner()->Items(Item->ParentIndex())->Caption();
        result.Folder = Item->Owner()->PositionAmongSiblings(Item);
        break;
    case TOVItemKind::ikInstalled:
    case TOVItemKind::ikOpened:
    case TOVItemKind::ikNone:
        break;
    }
    return result;
}

TOVLibraryItem TOVLibraryPart::FocusedItem() const {
    return LibraryItem(pLibrary->FocusedItem());
}

std::function<void(const QStringList &, bool)> TOVLibraryPart::FocusedItemCounter() const {
    TOVTreePanelItem *item = pLibrary->FocusedItem();
    return [pane = pLibrary, item](const QStringList &Paths, bool Counted) {
        // Events ran while folders were listed: the item is still there while it has the
        // focus.
        if (Counted && pane->FocusedItem() == item)
            item->SetInfo(QString::number(Paths.size()));
    };
}

bool TOVLibraryPart::ShowsFolder(const QString &Folder) const {
    const TOVLibraryItem item = FocusedItem();
    if (item.Kind == TOVItemKind::ikGroup)
        return FLibrary.GroupHasFolder(item.Name, Folder);
    if (item.Kind != TOVItemKind::ikFolder)
        return false;
    const QDomElement shown = FLibrary.GetFolder(item.Name, item.Folder);
    return !shown.isNull() &&
           OVSameFileName(QDir::cleanPath(shown.text()), QDir::cleanPath(Folder));
}

TOVTreePanelItem *TOVLibraryPart::GroupItem(TOVPaneSection Section, const QString &Caption) const {
    TOVTreePanelSection *section = OVPaneSection(*pLibrary, Section);
    if (!section)
        return nullptr;
    TOVTreePanelItems &items = section->Items();
    for (int i = 0; i < items.Count(); ++i) {
        TOVTreePanelItem *item = items.Items(i);
        // "Installed" is the first item of the library, never a group.
        if (item->Level() == 0 && item->Caption() == Caption && !(Section == psLibrary && i == 0))
            return item;
    }
    return nullptr;
}

TOVTreePanelItem *TOVLibraryPart::InstalledItem() const {
    const TOVTreePanelSection *library = OVPaneSection(*pLibrary, psLibrary);
    return library && library->Items().Count() > 0 ? library->Items().Items(0) : nullptr;
}

bool TOVLibraryPart::FocusStored(const QString &Kind, const QString &Name) {
    TOVTreePanelItem *target = nullptr;
    switch (OVItemKindFromName(Kind)) {
    case TOVItemKind::ikInstalled:
        target = InstalledItem();
        break;
    case TOVItemKind::ikGroup:
        target = GroupItem(psLibrary, Name);
        break;
    case TOVItemKind::ikSet:
        target = GroupItem(psSets, Name);
        break;
    case TOVItemKind::ikFolder: {
        const qsizetype colon = Name.indexOf(u':');
        const QString group = colon < 0 ? Name : Name.left(colon);
        const QString path =
            colon < 0 ? QString() : Name.mid(colon + 1).left(MaxStoredFolderLength);
        if (TOVTreePanelItem *groupRow = GroupItem(psLibrary, group)) {
            const int children = groupRow->ChildCount();
            for (int i = 0; i < children && !target; ++i) {
                const QDomElement folder = FLibrary.GetFolder(group, i);
                if (!folder.isNull() && folder.text().compare(path, Qt::CaseInsensitive) == 0)
                    target = groupRow->Owner()->Items(groupRow->Index() + i + 1);
            }
        }
        break;
    }
    case TOVItemKind::ikOpened:
    case TOVItemKind::ikNone:
        break;
    }
    // What the settings name is what a close stores while the opened files are shown.
    FStoredKind = Kind;
    FStoredName = Name;
    if (!target)
        return false;
    // The item comes at once, not after the pane's delay for a user moving through it.
    auto change = std::exchange(pLibrary->OnChange, nullptr);
    pLibrary->SetFocusedItem(target);
    pLibrary->OnChange = std::move(change);
    return true;
}

void TOVLibraryPart::StoreFocused(QString &Kind, QString &Name) const {
    const TOVLibraryItem item = FocusedItem();
    if (item.Kind == TOVItemKind::ikOpened) {
        // The opened files are this run's: the next start shows the library item shown
        // before them.
        Kind = FStoredKind;
        Name = FStoredName;
        return;
    }
    Kind = OVItemKindName(item.Kind);
    Name.clear();
    if (item.Kind == TOVItemKind::ikGroup || item.Kind == TOVItemKind::ikSet) {
        Name = item.Name;
    } else if (item.Kind == TOVItemKind::ikFolder) {
        const QDomElement folder = FLibrary.GetFolder(item.Name, item.Folder);
        Name = item.Name + u':' + (folder.isNull() ? QString() : folder.text());
    }
}

// --- Counts ---------------------------------------------------------------------------------

void TOVLibraryPart::RefreshInstalledCount() {
    FLibrary.RefreshInstalled();
    if (TOVTreePanelItem *installed = InstalledItem())
        installed->SetInfo(QString::number(FLibrary.GetInstalled().size()));
}

void TOVLibraryPart::RefreshPaneCounts() {
    if (TOVTreePanelSection *library = OVPaneSection(*pLibrary, psLibrary)) {
        TOVTreePanelItems &items = library->Items();
        items.BeginUpdate();
        for (int i = 0; i < items.Count(); ++i) {
            TOVTreePanelItem *item = items.Items(i);
            if (item->Level() == 0)
                continue;
            const TOVTreePanelItem *groupRow = items.Items(item->ParentIndex());
            const QDomElement folder =
                FLibrary.GetFolder(groupRow->Caption(), items.PositionAmongSiblings(item));
            item->SetInfo(QString::number(folder.isNull() ? 0 : CountFolderFonts(folder.text())));
        }
        items.EndUpdate();
    }
    if (TOVTreePanelSection *sets = OVPaneSection(*pLibrary, psSets)) {
        TOVTreePanelItems &items = sets->Items();
        items.BeginUpdate();
        for (int i = 0; i < items.Count(); ++i)
            items.Items(i)->SetInfo(
                QString::number(FLibrary.GetSetFonts(items.Items(i)->Caption())));
        items.EndUpdate();
    }
}

// --- Menus ----------------------------------------------------------------------------------

void TOVLibraryPart::pmLibraryPopup() {
    FFromPaneMenu = true;
    const TOVItemKind kind = ItemKind(pLibrary->PopupItem());
    acLibraryAddGroup->setVisible(kind == TOVItemKind::ikNone);
    acLibraryAddSet->setVisible(kind == TOVItemKind::ikNone);
    acLibraryAddFolder->setVisible(kind == TOVItemKind::ikGroup);
    acLibraryAddFolder->setEnabled(true);
    acLibraryRename->setVisible(kind == TOVItemKind::ikGroup || kind == TOVItemKind::ikSet);
    acLibraryDeleteGroup->setVisible(kind == TOVItemKind::ikGroup);
    acLibraryRemoveFolder->setVisible(kind == TOVItemKind::ikFolder);
    acLibraryDeleteSet->setVisible(kind == TOVItemKind::ikSet);
    acLibraryCloseOpened->setVisible(kind == TOVItemKind::ikOpened);
    // On "Installed" there is nothing to offer: an empty menu would only catch the next
    // click.
    if (kind == TOVItemKind::ikInstalled)
        QTimer::singleShot(0, pmLibrary, &QMenu::close);
}

void TOVLibraryPart::PrepareLibraryAddMenu() {
    FFromPaneMenu = false;
    const TOVItemKind kind = FocusedKind();
    for (QAction *item : {acLibraryAddGroup, acLibraryAddSet, acLibraryAddFolder})
        item->setVisible(true);
    acLibraryCloseOpened->setVisible(false);
    acLibraryAddFolder->setEnabled(kind == TOVItemKind::ikGroup || kind == TOVItemKind::ikFolder);
    OVSetCommandEnabled(acLibraryAddFonts, kind == TOVItemKind::ikSet);
}

void TOVLibraryPart::FontMenuShowing() {
    pmiRemoveFromSet->setEnabled(FocusedKind() == TOVItemKind::ikSet);
}

void TOVLibraryPart::pmiAddToSetPopup() {
    // Everything before the separator and "Add Set..." is made afresh.
    const QList<QAction *> old = pmiAddToSet->actions();
    for (qsizetype i = 0; i + 2 < old.size(); ++i) {
        pmiAddToSet->removeAction(old[i]);
        delete old[i];
    }
    QAction *separator = pmiAddToSet->actions().value(0);
    const TOVLibraryItem shown = FocusedItem();
    QList<TOVSetEntry> sets;
    FLibrary.GetSets(sets);
    for (const TOVSetEntry &set : sets) {
        // The fonts of the set shown are in it already.
        if (shown.Kind == TOVItemKind::ikSet && shown.Name == set.Name)
            continue;
        auto *item = new QAction(MenuText(set.Name), pmiAddToSet);
        const QString name = set.Name;
        connect(item, &QAction::triggered, this, [this, name] { AddSelectionToSet(name); });
        pmiAddToSet->insertAction(separator, item);
    }
}

// --- Groups and sets ------------------------------------------------------------------------

TOVTreePanelItem *TOVLibraryPart::AskNewLibraryItem(bool IsSet) {
    QString name = LangStr(IsSet ? LK_SET_NAME : LK_GROUP_NAME);
    if (!InputText(&FWindow, LangStr(IsSet ? LK_NEW_SET : LK_NEW_GROUP), QString(), name, false))
        return nullptr;
    name = CheckedName(name);
    if (name.isEmpty())
        return nullptr;
    if (!(IsSet ? FLibrary.FindSet(name) : FLibrary.FindGroup(name)).isNull()) {
        ShowNotice(LangStr(LK_NAME_EXISTS));
        return nullptr;
    }
    if ((IsSet ? FLibrary.AddSet(name) : FLibrary.AddGroup(name)) < 0)
        return nullptr; // the file has no list for it
    SaveLibrary();
    TOVTreePanelItems &items = OVPaneSection(*pLibrary, IsSet ? psSets : psLibrary)->Items();
    TOVTreePanelItem *item = items[items.Add(name)];
    item->SetImageIndex(IsSet ? liSet : liGroup);
    if (IsSet)
        item->SetInfo(QStringLiteral("0"));
    return item;
}

void TOVLibraryPart::acLibraryRenameExecute() {
    TOVTreePanelItem *item = pLibrary->PopupItem();
    const TOVItemKind kind = ItemKind(item);
    if (kind != TOVItemKind::ikGroup && kind != TOVItemKind::ikSet)
        return;
    const QString old = item->Caption();
    QString name = old;
    if (!InputText(&FWindow, TitleOf(acLibraryRename), QString(), name, false))
        return;
    name = CheckedName(name);
    if (name.isEmpty())
        return;
    // A name another group (or set) has already: nothing happens.
    if (!(kind == TOVItemKind::ikGroup ? FLibrary.RenameGroup(old, name)
                                       : FLibrary.RenameSet(old, name)))
        return;
    SaveLibrary();
    item->SetCaption(name);
}

void TOVLibraryPart::acLibraryDeleteExecute() {
    TOVTreePanelItem *item = pLibrary->PopupItem();
    const TOVItemKind kind = ItemKind(item);
    const char *question = kind == TOVItemKind::ikGroup    ? LK_QUE_REMOVE_GROUP
                           : kind == TOVItemKind::ikFolder ? LK_QUE_REMOVE_FOLDER
                           : kind == TOVItemKind::ikSet    ? LK_QUE_REMOVE_SET
                                                           : nullptr;
    if (!question || !AskYesNo(FWindow, question))
        return;
    HideFolderHint();
    TOVTreePanelItems &items = *item->Owner();
    const int position = items.PositionAmongSiblings(item);
    TOVTreePanelItem *focused = pLibrary->FocusedItem();
    switch (kind) {
    case TOVItemKind::ikGroup: {
        FLibrary.DeleteGroup(position - 1); // "Installed" comes first
        SaveLibrary();
        const bool shown = focused == item || item->IsAncestorOf(focused);
        items.Delete(item->Index());
        if (shown)
            pLibrary->SetFocusedItem(nullptr); // the list empties after the pane's delay
        break;
    }
    case TOVItemKind::ikFolder: {
        TOVTreePanelItem *groupRow = items[item->ParentIndex()];
        const QString groupName = groupRow->Caption();
        const QDomElement folder = FLibrary.GetFolder(groupName, position);
        const QString path = folder.isNull() ? QString() : folder.text();
        FLibrary.RemoveFolder(groupName, position);
        SaveLibrary();
        items.Delete(item->Index());
        if (focused == item)
            pLibrary->SetFocusedItem(nullptr);
        else if (focused == groupRow && !path.isEmpty())
            // The group's other folders stay listed as they are, without a reload.
            FPreview.Fill().Request(TOVFillRequest::frCommand,
                                    [this, path] { RemoveFolderFonts(path); });
        break;
    }
    case TOVItemKind::ikSet:
        FLibrary.DeleteSet(position);
        SaveLibrary();
        items.Delete(item->Index());
        if (focused == item)
            pLibrary->SetFocusedItem(nullptr);
        break;
    case TOVItemKind::ikInstalled:
    case TOVItemKind::ikOpened:
    case TOVItemKind::ikNone:
        break;
    }
}

void TOVLibraryPart::RemoveFolderFonts(const QString &Folder) {
    // By the folder each record lies in rather than by what the folder holds now, so that
    // the fonts of a folder that vanished go too.
    const QString clean = QDir::cleanPath(Folder);
    TOVFontList &master = FPreview.Fill().MasterFonts();
    TOVFontList &rows = FPreview.View().Fonts();
    rows.BeginUpdate();
    // A collection leaves with all its faces, some of them before i: going on below the
    // current count looks at no record twice that could still be in the folder.
    for (int i = master.Count() - 1; i >= 0; i = std::min(i, master.Count()) - 1)
        if (OVSameFileName(QFileInfo(master[i]->FileName()).absolutePath(), clean))
            FPreview.RemoveFont(i, master);
    rows.EndUpdate();
    FPreview.TellFontsChanged();
}

// --- Folders --------------------------------------------------------------------------------

void TOVLibraryPart::acLibraryAddFolderExecute() {
    // From the pane's menu it adds to the group right-clicked, from the "+" menu to the
    // group of the focused item.
    TOVTreePanelItem *target = FFromPaneMenu ? pLibrary->PopupItem() : pLibrary->FocusedItem();
    FFromPaneMenu = false;
    const TOVLibraryItem item = LibraryItem(target);
    if (item.Kind != TOVItemKind::ikGroup && item.Kind != TOVItemKind::ikFolder)
        return;
    const QString path = BrowseForFolder(&FWindow, OVDialogAddFolder);
    if (path.isEmpty())
        return;
    // The group is looked up again: the window ran events while the chooser was open.
    AddFolderToGroup(GroupItem(psLibrary, item.Name), path);
}

void TOVLibraryPart::AddFolderToGroup(TOVTreePanelItem *Item, const QString &Path) {
    const TOVItemKind kind = ItemKind(Item);
    if ((kind != TOVItemKind::ikGroup && kind != TOVItemKind::ikFolder) || Path.isEmpty())
        return;
    const QString folder = QDir::cleanPath(QFileInfo(Path).absoluteFilePath());
    if (!QFileInfo(folder).isDir())
        return;
    if (!TOVOrvelFontLibrary::IsStorable(folder)) {
        ShowNotice(LangStr(LK_OVSTR_FOLDER_NOT_STORABLE));
        return;
    }
    TOVTreePanelItems &items = *Item->Owner();
    TOVTreePanelItem *groupRow = kind == TOVItemKind::ikGroup ? Item : items[Item->ParentIndex()];
    const QString groupName = groupRow->Caption();
    const int added = FLibrary.AddFolder(groupName, folder);
    if (added == -2)
        ShowNotice(LangStr(LK_FOLDER_EXISTS));
    if (added < 0)
        return;
    SaveLibrary();
    QStringList files;
    TOVLibraryFill::ListFolderFonts(folder, &files);
    QString caption = TOVOrvelFontLibrary::PathLastComponent(folder);
    TOVTreePanelItem *child =
        items[items.AddChild(groupRow->Index(), caption.isEmpty() ? folder : caption)];
    child->SetImageIndex(liFolder);
    child->SetInfo(QString::number(files.size()));
    if (kind != TOVItemKind::ikGroup || pLibrary->FocusedItem() != Item)
        return;
    // The group is shown: its new folder's fonts join the list, marks and current kept.
    FPreview.Fill().Request(TOVFillRequest::frCommand, [this, groupName, files] {
        const TOVLibraryItem shown = FocusedItem();
        if (shown.Kind != TOVItemKind::ikGroup || shown.Name != groupName)
            return; // another item came up meanwhile, read with the folder already
        FPreview.LoadFiles(files, false);
        FPreview.ApplyFilter(true, true);
        FPreview.TellFontsChanged();
    });
}

// --- Sets -----------------------------------------------------------------------------------

int TOVLibraryPart::AddSelectionToSet(const QString &Name) {
    if (FPreview.GatherSelectedFonts() == 0)
        return 0;
    int added = 0;
    for (const TOVMarkedFont &entry : FPreview.SelectedFiles()) {
        // A file whose name XML cannot carry cannot be listed in the library.
        if (!TOVOrvelFontLibrary::IsStorable(entry.FileName))
            continue;
        TOVFontInfo *record = FPreview.SelectedRecord(entry);
        const QString fontName =
            record ? TOVOrvelFontLibrary::StorableText(record->GetName()) : QString();
        if (FLibrary.AddFontToSet(Name, entry.FileName, fontName))
            ++added;
    }
    if (added == 0)
        return 0;
    SaveLibrary();
    FPreview.View().ClearSelection();
    if (TOVTreePanelItem *setItem = GroupItem(psSets, Name))
        setItem->SetInfo(QString::number(FLibrary.GetSetFonts(Name)));
    ShowNotice(LangCount(LK_SETFONT_ADDED, added, {added, Name}));
    return added;
}

void TOVLibraryPart::pmiAddSetClick() {
    if (const TOVTreePanelItem *set = AskNewLibraryItem(true))
        AddSelectionToSet(set->Caption());
}

void TOVLibraryPart::pmiRemoveFromSetClick() {
    const TOVLibraryItem shown = FocusedItem();
    if (shown.Kind != TOVItemKind::ikSet || !AskYesNo(FWindow, LK_QUE_REMOVE_SETFONT))
        return;
    if (FPreview.GatherSelectedFonts() == 0)
        return;
    QStringList removed;
    for (const TOVMarkedFont &entry : FPreview.SelectedFiles())
        if (FLibrary.RemoveFontFromSet(shown.Name, entry.FileName))
            removed << entry.FileName;
    if (removed.isEmpty())
        return;
    SaveLibrary();
    TOVFontList &rows = FPreview.View().Fonts();
    rows.BeginUpdate();
    for (const QString &file : removed)
        FPreview.RemoveFile(file); // a collection goes with all its faces
    rows.EndUpdate();
    FPreview.View().ClearSelection();
    if (TOVTreePanelItem *setItem = GroupItem(psSets, shown.Name))
        setItem->SetInfo(QString::number(FLibrary.GetSetFonts(shown.Name)));
    ShowNotice(LangCount(LK_SETFONT_REMOVED, int(removed.size())));
    FPreview.TellFontsChanged();
    OVNotifyFontChange();
}

// --- Folders dropped from a file manager ----------------------------------------------------

void TOVLibraryPart::LibraryDragMove(QDropEvent *Event) {
    const QPoint at = Event->position().toPoint();
    TOVTreePanelItem *item = pLibrary->GetItemAt(at.x(), at.y());
    const Qt::DropAction action = OVDropActionTaken(*Event);
    // Only folders of this machine are taken.
    if (action == Qt::IgnoreAction || OVDroppedLocalPaths(*Event->mimeData()).isEmpty()) {
        pLibrary->SetDragOverItem(nullptr);
        Event->ignore();
        return;
    }
    // A drag comes in wherever the pointer crosses the pane's edge; only an accepted
    // entry is followed by moves, so the entry is taken anywhere and each move decides.
    if (Event->type() == QEvent::DragEnter) {
        Event->setDropAction(action);
        Event->accept();
    }
    if (ItemKind(item) != TOVItemKind::ikGroup) {
        pLibrary->SetDragOverItem(nullptr);
        if (Event->type() != QEvent::DragEnter)
            Event->ignore();
        return;
    }
    // Only a group takes them.
    pLibrary->SetDragOverItem(item);
    Event->setDropAction(action);
    Event->accept();
}

void TOVLibraryPart::LibraryDrop(QDropEvent *Event) {
    TOVTreePanelItem *target = pLibrary->DragOverItem();
    pLibrary->SetDragOverItem(nullptr);
    const Qt::DropAction action = OVDropActionTaken(*Event);
    if (ItemKind(target) != TOVItemKind::ikGroup || action == Qt::IgnoreAction) {
        Event->ignore();
        return;
    }
    QStringList folders;
    for (const QString &path : OVDroppedLocalPaths(*Event->mimeData()))
        if (QFileInfo(path).isDir())
            folders << path;
    Event->setDropAction(action);
    Event->accept();
    // The folders are read once the drop is over, so that the program they came from
    // hears at once that they were taken, not after a progress window.
    QTimer::singleShot(0, this, [this, groupName = target->Caption(), folders] {
        DropFolders(groupName, folders);
    });
}

void TOVLibraryPart::DropFolders(const QString &GroupName, const QStringList &Folders) {
    if (!GroupItem(psLibrary, GroupName))
        return;
    if (Folders.isEmpty()) {
        ShowNotice(LangStr(LK_NOFOLDER_TO_DROP));
        return;
    }
    for (const QString &folder : Folders)
        AddFolderToGroup(GroupItem(psLibrary, GroupName), folder);
    // Folders the group held already count too: they are in it.
    ShowNotice(LangFormat(LK_FOLDERS_ADDED, {int(Folders.size())}));
}

// --- Folder path hints ----------------------------------------------------------------------

void TOVLibraryPart::LibraryMouseMove(QMouseEvent *Event) {
    const QPoint at = Event->position().toPoint();
    const TOVLibraryItem item = LibraryItem(pLibrary->GetItemAt(at.x(), at.y()));
    if (item.Kind != TOVItemKind::ikFolder) {
        HideFolderHint();
        return;
    }
    if (IsFolderItem(item, FHintItem))
        return;
    FHintItem = item;
    const QDomElement folder = FLibrary.GetFolder(item.Name, item.Folder);
    FHintText = folder.isNull() ? QString() : folder.text();
    QToolTip::hideText();
    if (!FHintTimer) {
        FHintTimer = new QTimer(this);
        FHintTimer->setObjectName(QStringLiteral("FolderHintTimer"));
        FHintTimer->setSingleShot(true);
        FHintTimer->setInterval(FolderHintDelay);
        connect(FHintTimer, &QTimer::timeout, this, [this] {
            QToolTip::hideText();
            if (!FHintText.isEmpty())
                QToolTip::showText(QCursor::pos(), FHintText, pLibrary);
        });
    }
    FHintTimer->start();
}

void TOVLibraryPart::HideFolderHint() {
    if (FHintTimer)
        FHintTimer->stop();
    if (FHintItem.Kind != TOVItemKind::ikNone)
        QToolTip::hideText();
    FHintText.clear();
    FHintItem = {};
}

// --- Opened files ---------------------------------------------------------------------------

TOVTreePanelItem *TOVLibraryPart::OpenedItem() const {
    const TOVTreePanelSection *opened = OVPaneSection(*pLibrary, psOpened);
    return opened && opened->Items().Count() > 0 ? opened->Items().Items(0) : nullptr;
}

void TOVLibraryPart::Open(const QStringList &Paths) {
    FPreview.Fill().Open(Paths);
    TOVTreePanelItem *item = OpenedItem();
    if (!item) {
        TOVTreePanelSection *section =
            pLibrary->GetSections(pLibrary->InsertSection(0, LangStr(LK_OPENED)));
        section->SetTag(psOpened);
        TOVTreePanelItems &items = section->Items();
        item = items[items.Add(LangStr(LK_OPENED_FILES))];
        item->SetImageIndex(liSet);
    }
    if (const TOVItemKind kind = FocusedKind();
        kind != TOVItemKind::ikOpened && kind != TOVItemKind::ikNone)
        StoreFocused(FStoredKind, FStoredName);
    pLibrary->SetFocusedItem(item);
    pLibrary->ChangeTimerTimer(); // at once: the user asked for these
}

void TOVLibraryPart::CloseOpened() {
    HideFolderHint();
    FPreview.Fill().CloseOpened();
    // The pane drops the focus of the item it deletes: the list empties after its delay.
    if (const TOVTreePanelSection *opened = OVPaneSection(*pLibrary, psOpened))
        pLibrary->DeleteSection(opened->SectionIndex());
}

// --- Import of the previous version's lists -------------------------------------------------

void TOVLibraryPart::ImportOldSettings() {
    const QString fileName =
        QFileDialog::getOpenFileName(&FWindow, miImportOldSettings->text().remove(u'&'),
                                     OVDialogStartFolder(OVDialogImportSettings),
                                     QStringLiteral("OrvelFont 2 Settings (*.list)"));
    if (fileName.isEmpty())
        return;
    OVRememberDialogChoice(OVDialogImportSettings, fileName);
    FLibrary.ImportOldSettings(fileName);
    OVRebuildLibraryPane(*pLibrary, FLibrary, CountFolderFonts);
}

// --- Skin -----------------------------------------------------------------------------------

void TOVLibraryPart::ApplySkin(const TOVSkin &Skin, qreal Ratio) {
    // The pane's pictures: indices 0 to 3 whichever of them the skin has. The pane lays
    // its rows out by their pixels: the plain pictures.
    if (std::any_of(X::LibraryIcons.begin(), X::LibraryIcons.end(),
                    [&](QLatin1StringView Name) { return Skin.FindElement(Name); })) {
        pLibrary->Images().Clear();
        for (QLatin1StringView name : X::LibraryIcons) {
            const TOVSkinElement *e = Skin.FindElement(name);
            pLibrary->Images().Add(e ? e->Picture(1.0) : QImage());
        }
        pLibrary->update();
    }
    // The "+" button: its place and its strip, whose frames always lie side by side.
    if (const TOVSkinElement *e = Skin.FindElement(X::LibraryAdd)) {
        QRect bounds = OVLogicalGeometry(btnLibraryAdd);
        if (e->Height != TOVSkinElement::NotSet)
            bounds.setHeight(e->Height);
        if (e->Width != TOVSkinElement::NotSet)
            bounds.setWidth(e->Width);
        if (e->Left != TOVSkinElement::NotSet)
            bounds.moveLeft(e->Left);
        if (e->Top != TOVSkinElement::NotSet)
            bounds.moveTop(e->Top);
        OVPlace(btnLibraryAdd, bounds);
        OVSkinControlButton(*btnLibraryAdd, e, Ratio, true);
    }
    if (TOVScrollBar *bar = pLibrary->ScrollBar())
        OVSkinScrollBar(*bar, Skin);
}
