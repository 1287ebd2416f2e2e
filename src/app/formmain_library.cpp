// The library commands: groups, folders and sets added, renamed and removed through the
// pane's menu and the "+" button, the marked fonts put into a set and taken out again
// through the font list's menu, folders dropped onto a group from a file manager, and a
// folder's path shown as a hint over its item. Each change is saved at once and shown in
// the pane in place; when it touches the item whose fonts are shown, the list follows.

#include "app/formmain.h"

#include "app/library/librarypane.h"
#include "app/library/orvelfontdata.h"
#include "app/library/ovtreepanel.h"
#include "fontview/ovfontlistview.h"
#include "ops/formgettext.h"
#include "platform/textcompare.h"
#include "ui/browsefolder.h"
#include "ui/dialogfolders.h"
#include "ui/droppedpaths.h"
#include "ui/langcount.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"
#include "ui/menutips.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>

#include <algorithm>

namespace {

// The longest group or set name taken: a name is a caption, and the old version's lists
// held names up to this long.
constexpr int MaxNameLength = 255;
constexpr int FolderHintDelay = 500;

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

bool AskYesNo(QWidget *Owner, const char *Key) {
    return QMessageBox::question(Owner, Owner->windowTitle(), LangStr(Key),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool IsFolderItem(const TOVLibraryItem &A, const TOVLibraryItem &B) {
    return A.Kind == B.Kind && A.Name == B.Name && A.Folder == B.Folder;
}

// The action a drop is taken with: a copy or a link, never a move, which would tell the
// file manager to delete what it gave us.
Qt::DropAction TakenAction(const QDropEvent &Event) {
    const Qt::DropAction proposed = Event.proposedAction();
    if (proposed == Qt::CopyAction || proposed == Qt::LinkAction)
        return proposed;
    if (Event.possibleActions() & Qt::CopyAction)
        return Qt::CopyAction;
    if (Event.possibleActions() & Qt::LinkAction)
        return Qt::LinkAction;
    return Qt::IgnoreAction;
}

} // namespace

void TfMain::CreateLibraryCommands() {
    acLibraryAddFonts->setVisible(false); // no command: its items stay hidden
    btnLibraryAdd->setEnabled(true);
    connect(pmLibrary, &QMenu::aboutToShow, this, &TfMain::pmLibraryPopup);
    // The menu's command runs before the event loop turns again; a menu closed without
    // one leaves the next command to the "+" menu's rule.
    connect(pmLibrary, &QMenu::aboutToHide, this,
            [this] { QTimer::singleShot(0, this, [this] { FFromPaneMenu = false; }); });
    connect(pmLibraryAdd, &QMenu::aboutToShow, this, &TfMain::PrepareLibraryAddMenu);
    btnLibraryAdd->SetDropDownMenu(pmLibraryAdd);
    btnLibraryAdd->OnDropDown = [this](TOVPngButton *, QPoint &Position, Qt::Alignment &Alignment) {
        btnLibraryAddDropDown(Position, Alignment);
    };
    connect(pmFontList, &QMenu::aboutToShow, this, &TfMain::pmFontListPopup);
    connect(pmiAddToSet, &QMenu::aboutToShow, this, &TfMain::pmiAddToSetPopup);
    connect(pmiAddSet, &QAction::triggered, this, &TfMain::pmiAddSetClick);
    connect(pmiRemoveFromSet, &QAction::triggered, this, &TfMain::pmiRemoveFromSetClick);
    connect(pmMoreTags, &QMenu::aboutToShow, this, &TfMain::FillMoreTagsMenu);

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

bool TfMain::SaveLibrary() {
    if (Library->Save()) {
        FFill->PruneCache();
        return true;
    }
    QMessageBox::warning(this, windowTitle(),
                         LangFormat(LK_OVSTR_LIBRARY_NOT_SAVED, {Library->LastError()}));
    return false;
}

QString TfMain::CheckedName(const QString &Typed) {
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

// --- Menus ---------------------------------------------------------------------------------

void TfMain::pmLibraryPopup() {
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
    // On "Installed" there is nothing to offer: an empty menu would only catch the next
    // click.
    if (kind == TOVItemKind::ikInstalled)
        QTimer::singleShot(0, pmLibrary, &QMenu::close);
}

void TfMain::PrepareLibraryAddMenu() {
    FFromPaneMenu = false;
    const TOVItemKind kind = FocusedKind();
    for (QAction *item : {acLibraryAddGroup, acLibraryAddSet, acLibraryAddFolder})
        item->setVisible(true);
    acLibraryAddFolder->setEnabled(kind == TOVItemKind::ikGroup || kind == TOVItemKind::ikFolder);
    SetCommandEnabled(acLibraryAddFonts, kind == TOVItemKind::ikSet);
}

void TfMain::btnLibraryAddDropDown(QPoint &Position, Qt::Alignment &Alignment) {
    // Upward: the menu's bottom edge on the top edge of the bar that holds the button. Its
    // items are chosen first, so that the menu is measured as it opens.
    PrepareLibraryAddMenu();
    Position = pBottom->mapToGlobal(QPoint(btnLibraryAdd->x(), 0));
    Alignment = Qt::AlignBottom;
}

void TfMain::pmFontListPopup() {
    const TOVItemKind kind = FocusedKind();
    pmiRemoveFromSet->setEnabled(kind == TOVItemKind::ikSet);
    pmiMoveTo->menuAction()->setEnabled(kind != TOVItemKind::ikInstalled);
    SetCommandEnabled(acDelete, kind != TOVItemKind::ikInstalled);
}

void TfMain::pmiAddToSetPopup() {
    // Everything before the separator and "Add Set..." is made afresh.
    const QList<QAction *> old = pmiAddToSet->actions();
    for (qsizetype i = 0; i + 2 < old.size(); ++i) {
        pmiAddToSet->removeAction(old[i]);
        delete old[i];
    }
    QAction *separator = pmiAddToSet->actions().value(0);
    const TOVLibraryItem shown = LibraryItem(pLibrary->FocusedItem());
    QList<TOVSetEntry> sets;
    Library->GetSets(sets);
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

// --- Groups and sets -------------------------------------------------------------------------

TOVTreePanelItem *TfMain::AskNewLibraryItem(bool IsSet) {
    QString name = LangStr(IsSet ? LK_SET_NAME : LK_GROUP_NAME);
    if (!InputText(this, LangStr(IsSet ? LK_NEW_SET : LK_NEW_GROUP), QString(), name, false))
        return nullptr;
    name = CheckedName(name);
    if (name.isEmpty())
        return nullptr;
    if (!(IsSet ? Library->FindSet(name) : Library->FindGroup(name)).isNull()) {
        ShowNotice(LangStr(LK_NAME_EXISTS));
        return nullptr;
    }
    if ((IsSet ? Library->AddSet(name) : Library->AddGroup(name)) < 0)
        return nullptr; // the file has no list for it
    SaveLibrary();
    TOVTreePanelItems &items = pLibrary->GetSections(IsSet ? 1 : 0)->Items();
    TOVTreePanelItem *item = items[items.Add(name)];
    item->SetImageIndex(IsSet ? liSet : liGroup);
    if (IsSet)
        item->SetInfo(QStringLiteral("0"));
    return item;
}

void TfMain::acLibraryAddGroupExecute() {
    AskNewLibraryItem(false);
}

void TfMain::acLibraryAddSetExecute() {
    AskNewLibraryItem(true);
}

void TfMain::acLibraryRenameExecute() {
    TOVTreePanelItem *item = pLibrary->PopupItem();
    const TOVItemKind kind = ItemKind(item);
    if (kind != TOVItemKind::ikGroup && kind != TOVItemKind::ikSet)
        return;
    const QString old = item->Caption();
    QString name = old;
    if (!InputText(this, TitleOf(acLibraryRename), QString(), name, false))
        return;
    name = CheckedName(name);
    if (name.isEmpty())
        return;
    // A name another group (or set) has already: nothing happens.
    if (!(kind == TOVItemKind::ikGroup ? Library->RenameGroup(old, name)
                                       : Library->RenameSet(old, name)))
        return;
    SaveLibrary();
    item->SetCaption(name);
}

void TfMain::acLibraryDeleteExecute() {
    TOVTreePanelItem *item = pLibrary->PopupItem();
    const TOVItemKind kind = ItemKind(item);
    const char *question = kind == TOVItemKind::ikGroup    ? LK_QUE_REMOVE_GROUP
                           : kind == TOVItemKind::ikFolder ? LK_QUE_REMOVE_FOLDER
                           : kind == TOVItemKind::ikSet    ? LK_QUE_REMOVE_SET
                                                           : nullptr;
    if (!question || !AskYesNo(this, question))
        return;
    HideFolderHint();
    TOVTreePanelItems &items = *item->Owner();
    const int position = items.PositionAmongSiblings(item);
    TOVTreePanelItem *focused = pLibrary->FocusedItem();
    switch (kind) {
    case TOVItemKind::ikGroup: {
        Library->DeleteGroup(position - 1); // "Installed" comes first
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
        const QDomElement folder = Library->GetFolder(groupName, position);
        const QString path = folder.isNull() ? QString() : folder.text();
        Library->RemoveFolder(groupName, position);
        SaveLibrary();
        items.Delete(item->Index());
        if (focused == item)
            pLibrary->SetFocusedItem(nullptr);
        else if (focused == groupRow && !path.isEmpty())
            // The group's other folders stay listed as they are, without a reload.
            FFill->Request(TOVFillRequest::frCommand, [this, path] { RemoveFolderFonts(path); });
        break;
    }
    case TOVItemKind::ikSet:
        Library->DeleteSet(position);
        SaveLibrary();
        items.Delete(item->Index());
        if (focused == item)
            pLibrary->SetFocusedItem(nullptr);
        break;
    case TOVItemKind::ikInstalled:
    case TOVItemKind::ikNone:
        break;
    }
}

void TfMain::RemoveFolderFonts(const QString &Folder) {
    // By the folder each record lies in rather than by what the folder holds now, so that
    // the fonts of a folder that vanished go too.
    const QString clean = QDir::cleanPath(Folder);
    TOVFontList &master = FFill->MasterFonts();
    FontListView->Fonts().BeginUpdate();
    // A collection leaves with all its faces, some of them before i: going on below the
    // current count looks at no record twice that could still be in the folder.
    for (int i = master.Count() - 1; i >= 0; i = std::min(i, master.Count()) - 1)
        if (OVSameFileName(QFileInfo(master[i]->FileName()).absolutePath(), clean))
            RemoveFont(i, master);
    FontListView->Fonts().EndUpdate();
    RebuildTagBar();
}

// --- Folders ---------------------------------------------------------------------------------

void TfMain::acLibraryAddFolderExecute() {
    // From the pane's menu it adds to the group right-clicked, from the "+" menu to the
    // group of the focused item.
    TOVTreePanelItem *target = FFromPaneMenu ? pLibrary->PopupItem() : pLibrary->FocusedItem();
    FFromPaneMenu = false;
    const TOVLibraryItem item = LibraryItem(target);
    if (item.Kind != TOVItemKind::ikGroup && item.Kind != TOVItemKind::ikFolder)
        return;
    const QString path = BrowseForFolder(this, OVDialogAddFolder);
    if (path.isEmpty())
        return;
    // The group is looked up again: the window ran events while the chooser was open.
    AddFolderToGroup(GroupItem(0, item.Name), path);
}

void TfMain::AddFolderToGroup(TOVTreePanelItem *Item, const QString &Path) {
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
    const int added = Library->AddFolder(groupName, folder);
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
    FFill->Request(TOVFillRequest::frCommand, [this, groupName, files] {
        const TOVLibraryItem shown = LibraryItem(pLibrary->FocusedItem());
        if (shown.Kind != TOVItemKind::ikGroup || shown.Name != groupName)
            return; // another item came up meanwhile, read with the folder already
        LoadFiles(files, false);
        ApplyFilter(true, true);
        RebuildTagBar();
    });
}

// --- Sets ------------------------------------------------------------------------------------

int TfMain::AddSelectionToSet(const QString &Name) {
    if (GatherSelectedFonts() == 0)
        return 0;
    int added = 0;
    for (const TOVMarkedFont &entry : SelectedFiles) {
        // A file whose name XML cannot carry cannot be listed in the library.
        if (!TOVOrvelFontLibrary::IsStorable(entry.FileName))
            continue;
        TOVFontInfo *record = SelectedRecord(entry);
        const QString fontName =
            record ? TOVOrvelFontLibrary::StorableText(record->GetName()) : QString();
        if (Library->AddFontToSet(Name, entry.FileName, fontName))
            ++added;
    }
    if (added == 0)
        return 0;
    SaveLibrary();
    FontListView->ClearSelection();
    if (TOVTreePanelItem *setItem = GroupItem(1, Name))
        setItem->SetInfo(QString::number(Library->GetSetFonts(Name)));
    ShowNotice(LangCount(LK_SETFONT_ADDED, added, {added, Name}));
    return added;
}

void TfMain::pmiAddSetClick() {
    if (const TOVTreePanelItem *set = AskNewLibraryItem(true))
        AddSelectionToSet(set->Caption());
}

void TfMain::pmiRemoveFromSetClick() {
    const TOVLibraryItem shown = LibraryItem(pLibrary->FocusedItem());
    if (shown.Kind != TOVItemKind::ikSet || !AskYesNo(this, LK_QUE_REMOVE_SETFONT))
        return;
    if (GatherSelectedFonts() == 0)
        return;
    QStringList removed;
    for (const TOVMarkedFont &entry : SelectedFiles)
        if (Library->RemoveFontFromSet(shown.Name, entry.FileName))
            removed << entry.FileName;
    if (removed.isEmpty())
        return;
    SaveLibrary();
    TOVFontList &master = FFill->MasterFonts();
    FontListView->Fonts().BeginUpdate();
    for (const QString &file : removed)
        if (const int i = master.IndexOfFileName(file); i >= 0)
            RemoveFont(i, master); // a collection goes with all its faces
    FontListView->Fonts().EndUpdate();
    FontListView->ClearSelection();
    if (TOVTreePanelItem *setItem = GroupItem(1, shown.Name))
        setItem->SetInfo(QString::number(Library->GetSetFonts(shown.Name)));
    ShowNotice(LangCount(LK_SETFONT_REMOVED, int(removed.size())));
    RebuildTagBar();
    NotifyFontChange();
}

// --- Folders dropped from a file manager
// ----------------------------------------------------------

void TfMain::LibraryDragMove(QDropEvent *Event) {
    const QPoint at = Event->position().toPoint();
    TOVTreePanelItem *item = pLibrary->GetItemAt(at.x(), at.y());
    const Qt::DropAction action = TakenAction(*Event);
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

void TfMain::LibraryDrop(QDropEvent *Event) {
    TOVTreePanelItem *target = pLibrary->DragOverItem();
    pLibrary->SetDragOverItem(nullptr);
    const Qt::DropAction action = TakenAction(*Event);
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

void TfMain::DropFolders(const QString &GroupName, const QStringList &Folders) {
    if (!GroupItem(0, GroupName))
        return;
    if (Folders.isEmpty()) {
        ShowNotice(LangStr(LK_NOFOLDER_TO_DROP));
        return;
    }
    for (const QString &folder : Folders)
        AddFolderToGroup(GroupItem(0, GroupName), folder);
    // Folders the group held already count too: they are in it.
    ShowNotice(LangFormat(LK_FOLDERS_ADDED, {int(Folders.size())}));
}

// --- Folder path hints ------------------------------------------------------------------------

void TfMain::LibraryMouseMove(QMouseEvent *Event) {
    const QPoint at = Event->position().toPoint();
    const TOVLibraryItem item = LibraryItem(pLibrary->GetItemAt(at.x(), at.y()));
    if (item.Kind != TOVItemKind::ikFolder) {
        HideFolderHint();
        return;
    }
    if (IsFolderItem(item, FHintItem))
        return;
    FHintItem = item;
    const QDomElement folder = Library->GetFolder(item.Name, item.Folder);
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

void TfMain::HideFolderHint() {
    if (FHintTimer)
        FHintTimer->stop();
    if (FHintItem.Kind != TOVItemKind::ikNone)
        QToolTip::hideText();
    FHintText.clear();
    FHintItem = {};
}
