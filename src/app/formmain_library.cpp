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
#include "ui/langkeys.h"
#include "ui/langmanager.h"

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
    QString Title = Action->text();
    Title.remove(u'&');
    while (Title.endsWith(u'.') || Title.endsWith(u'\u2026'))
        Title.chop(1);
    return Title.trimmed();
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
    const Qt::DropAction Proposed = Event.proposedAction();
    if (Proposed == Qt::CopyAction || Proposed == Qt::LinkAction)
        return Proposed;
    if (Event.possibleActions() & Qt::CopyAction)
        return Qt::CopyAction;
    if (Event.possibleActions() & Qt::LinkAction)
        return Qt::LinkAction;
    return Qt::IgnoreAction;
}

bool HasLocalFile(const QMimeData &Data) {
    const QList<QUrl> Urls = Data.urls();
    return std::any_of(Urls.begin(), Urls.end(), [](const QUrl &Url) { return Url.isLocalFile(); });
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
}

bool TfMain::SaveLibrary() {
    if (Library->Save())
        return true;
    QMessageBox::warning(this, windowTitle(),
                         LangFormat(LK_OVSTR_LIBRARY_NOT_SAVED, {Library->LastError()}));
    return false;
}

QString TfMain::CheckedName(const QString &Typed) {
    const QString Name = Typed.trimmed();
    if (Name.isEmpty())
        return {};
    const bool Control = std::any_of(Name.begin(), Name.end(),
                                     [](QChar C) { return C.category() == QChar::Other_Control; });
    if (Name.size() > MaxNameLength || Control || !TOVOrvelFontLibrary::IsStorable(Name)) {
        ShowNotice(LangFormat(LK_OVSTR_NAME_NOT_USABLE, {MaxNameLength}));
        return {};
    }
    return Name;
}

// --- Menus ---------------------------------------------------------------------------------

void TfMain::pmLibraryPopup() {
    FFromPaneMenu = true;
    const TOVItemKind Kind = ItemKind(pLibrary->PopupItem());
    acLibraryAddGroup->setVisible(Kind == TOVItemKind::ikNone);
    acLibraryAddSet->setVisible(Kind == TOVItemKind::ikNone);
    acLibraryAddFolder->setVisible(Kind == TOVItemKind::ikGroup);
    acLibraryAddFolder->setEnabled(true);
    acLibraryRename->setVisible(Kind == TOVItemKind::ikGroup || Kind == TOVItemKind::ikSet);
    acLibraryDeleteGroup->setVisible(Kind == TOVItemKind::ikGroup);
    acLibraryRemoveFolder->setVisible(Kind == TOVItemKind::ikFolder);
    acLibraryDeleteSet->setVisible(Kind == TOVItemKind::ikSet);
    // On "Installed" there is nothing to offer: an empty menu would only catch the next
    // click.
    if (Kind == TOVItemKind::ikInstalled)
        QTimer::singleShot(0, pmLibrary, &QMenu::close);
}

void TfMain::PrepareLibraryAddMenu() {
    FFromPaneMenu = false;
    const TOVItemKind Kind = FocusedKind();
    for (QAction *Item : {acLibraryAddGroup, acLibraryAddSet, acLibraryAddFolder})
        Item->setVisible(true);
    acLibraryAddFolder->setEnabled(Kind == TOVItemKind::ikGroup || Kind == TOVItemKind::ikFolder);
    SetCommandEnabled(acLibraryAddFonts, Kind == TOVItemKind::ikSet);
}

void TfMain::btnLibraryAddDropDown(QPoint &Position, Qt::Alignment &Alignment) {
    // Upward: the menu's bottom edge on the top edge of the bar that holds the button. Its
    // items are chosen first, so that the menu is measured as it opens.
    PrepareLibraryAddMenu();
    Position = pBottom->mapToGlobal(QPoint(btnLibraryAdd->x(), 0));
    Alignment = Qt::AlignBottom;
}

void TfMain::pmFontListPopup() {
    const TOVItemKind Kind = FocusedKind();
    pmiRemoveFromSet->setEnabled(Kind == TOVItemKind::ikSet);
    pmiMoveTo->menuAction()->setEnabled(Kind != TOVItemKind::ikInstalled);
    SetCommandEnabled(acDelete, Kind != TOVItemKind::ikInstalled);
}

void TfMain::pmiAddToSetPopup() {
    // Everything before the separator and "Add Set..." is made afresh.
    const QList<QAction *> Old = pmiAddToSet->actions();
    for (qsizetype i = 0; i + 2 < Old.size(); ++i) {
        pmiAddToSet->removeAction(Old[i]);
        delete Old[i];
    }
    QAction *Separator = pmiAddToSet->actions().value(0);
    const TOVLibraryItem Shown = LibraryItem(pLibrary->FocusedItem());
    QList<TOVSetEntry> Sets;
    Library->GetSets(Sets);
    for (const TOVSetEntry &Set : Sets) {
        // The fonts of the set shown are in it already.
        if (Shown.Kind == TOVItemKind::ikSet && Shown.Name == Set.Name)
            continue;
        auto *Item = new QAction(MenuText(Set.Name), pmiAddToSet);
        const QString Name = Set.Name;
        connect(Item, &QAction::triggered, this, [this, Name] { AddSelectionToSet(Name); });
        pmiAddToSet->insertAction(Separator, Item);
    }
}

// --- Groups and sets -------------------------------------------------------------------------

TOVTreePanelItem *TfMain::AskNewLibraryItem(bool IsSet) {
    QString Name = LangStr(IsSet ? LK_SET_NAME : LK_GROUP_NAME);
    if (!InputText(this, LangStr(IsSet ? LK_NEW_SET : LK_NEW_GROUP), QString(), Name, false))
        return nullptr;
    Name = CheckedName(Name);
    if (Name.isEmpty())
        return nullptr;
    if (!(IsSet ? Library->FindSet(Name) : Library->FindGroup(Name)).isNull()) {
        ShowNotice(LangStr(LK_NAME_EXISTS));
        return nullptr;
    }
    if ((IsSet ? Library->AddSet(Name) : Library->AddGroup(Name)) < 0)
        return nullptr; // the file has no list for it
    SaveLibrary();
    TOVTreePanelItems &Items = pLibrary->GetSections(IsSet ? 1 : 0)->Items();
    TOVTreePanelItem *Item = Items[Items.Add(Name)];
    Item->SetImageIndex(IsSet ? liSet : liGroup);
    if (IsSet)
        Item->SetInfo(QStringLiteral("0"));
    return Item;
}

void TfMain::acLibraryAddGroupExecute() {
    AskNewLibraryItem(false);
}

void TfMain::acLibraryAddSetExecute() {
    AskNewLibraryItem(true);
}

void TfMain::acLibraryRenameExecute() {
    TOVTreePanelItem *Item = pLibrary->PopupItem();
    const TOVItemKind Kind = ItemKind(Item);
    if (Kind != TOVItemKind::ikGroup && Kind != TOVItemKind::ikSet)
        return;
    const QString Old = Item->Caption();
    QString Name = Old;
    if (!InputText(this, TitleOf(acLibraryRename), QString(), Name, false))
        return;
    Name = CheckedName(Name);
    if (Name.isEmpty())
        return;
    // A name another group (or set) has already: nothing happens.
    if (!(Kind == TOVItemKind::ikGroup ? Library->RenameGroup(Old, Name)
                                       : Library->RenameSet(Old, Name)))
        return;
    SaveLibrary();
    Item->SetCaption(Name);
}

void TfMain::acLibraryDeleteExecute() {
    TOVTreePanelItem *Item = pLibrary->PopupItem();
    const TOVItemKind Kind = ItemKind(Item);
    const char *Question = Kind == TOVItemKind::ikGroup    ? LK_QUE_REMOVE_GROUP
                           : Kind == TOVItemKind::ikFolder ? LK_QUE_REMOVE_FOLDER
                           : Kind == TOVItemKind::ikSet    ? LK_QUE_REMOVE_SET
                                                           : nullptr;
    if (!Question || !AskYesNo(this, Question))
        return;
    HideFolderHint();
    TOVTreePanelItems &Items = *Item->Owner();
    const int Position = Items.PositionAmongSiblings(Item);
    TOVTreePanelItem *Focused = pLibrary->FocusedItem();
    switch (Kind) {
    case TOVItemKind::ikGroup: {
        Library->DeleteGroup(Position - 1); // "Installed" comes first
        SaveLibrary();
        const bool Shown = Focused == Item || Item->IsAncestorOf(Focused);
        Items.Delete(Item->Index());
        if (Shown)
            pLibrary->SetFocusedItem(nullptr); // the list empties after the pane's delay
        break;
    }
    case TOVItemKind::ikFolder: {
        TOVTreePanelItem *GroupRow = Items[Item->ParentIndex()];
        const QString GroupName = GroupRow->Caption();
        const QDomElement Folder = Library->GetFolder(GroupName, Position);
        const QString Path = Folder.isNull() ? QString() : Folder.text();
        Library->RemoveFolder(GroupName, Position);
        SaveLibrary();
        Items.Delete(Item->Index());
        if (Focused == Item)
            pLibrary->SetFocusedItem(nullptr);
        else if (Focused == GroupRow && !Path.isEmpty())
            // The group's other folders stay listed as they are, without a reload.
            FFill->Request(TOVFillRequest::frCommand, [this, Path] { RemoveFolderFonts(Path); });
        break;
    }
    case TOVItemKind::ikSet:
        Library->DeleteSet(Position);
        SaveLibrary();
        Items.Delete(Item->Index());
        if (Focused == Item)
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
    const QString Clean = QDir::cleanPath(Folder);
    TOVFontList &Master = FFill->MasterFonts();
    FontListView->Fonts().BeginUpdate();
    // A collection leaves with all its faces, some of them before i: going on below the
    // current count looks at no record twice that could still be in the folder.
    for (int i = Master.Count() - 1; i >= 0; i = std::min(i, Master.Count()) - 1)
        if (OVSameFileName(QFileInfo(Master[i]->FileName()).absolutePath(), Clean))
            RemoveFont(i, Master);
    FontListView->Fonts().EndUpdate();
    RebuildTagBar();
}

// --- Folders ---------------------------------------------------------------------------------

void TfMain::acLibraryAddFolderExecute() {
    // From the pane's menu it adds to the group right-clicked, from the "+" menu to the
    // group of the focused item.
    TOVTreePanelItem *Target = FFromPaneMenu ? pLibrary->PopupItem() : pLibrary->FocusedItem();
    FFromPaneMenu = false;
    const TOVLibraryItem Item = LibraryItem(Target);
    if (Item.Kind != TOVItemKind::ikGroup && Item.Kind != TOVItemKind::ikFolder)
        return;
    const QString Path = BrowseForFolder(this);
    if (Path.isEmpty())
        return;
    // The group is looked up again: the window ran events while the chooser was open.
    AddFolderToGroup(GroupItem(0, Item.Name), Path);
}

void TfMain::AddFolderToGroup(TOVTreePanelItem *Item, const QString &Path) {
    const TOVItemKind Kind = ItemKind(Item);
    if ((Kind != TOVItemKind::ikGroup && Kind != TOVItemKind::ikFolder) || Path.isEmpty())
        return;
    const QString Folder = QDir::cleanPath(QFileInfo(Path).absoluteFilePath());
    if (!QFileInfo(Folder).isDir())
        return;
    if (!TOVOrvelFontLibrary::IsStorable(Folder)) {
        ShowNotice(LangStr(LK_OVSTR_FOLDER_NOT_STORABLE));
        return;
    }
    TOVTreePanelItems &Items = *Item->Owner();
    TOVTreePanelItem *GroupRow = Kind == TOVItemKind::ikGroup ? Item : Items[Item->ParentIndex()];
    const QString GroupName = GroupRow->Caption();
    const int Added = Library->AddFolder(GroupName, Folder);
    if (Added == -2)
        ShowNotice(LangStr(LK_FOLDER_EXISTS));
    if (Added < 0)
        return;
    SaveLibrary();
    QStringList Files;
    TOVLibraryFill::ListFolderFonts(Folder, &Files);
    QString Caption = TOVOrvelFontLibrary::PathLastComponent(Folder);
    TOVTreePanelItem *Child =
        Items[Items.AddChild(GroupRow->Index(), Caption.isEmpty() ? Folder : Caption)];
    Child->SetImageIndex(liFolder);
    Child->SetInfo(QString::number(Files.size()));
    if (Kind != TOVItemKind::ikGroup || pLibrary->FocusedItem() != Item)
        return;
    // The group is shown: its new folder's fonts join the list, marks and current kept.
    FFill->Request(TOVFillRequest::frCommand, [this, GroupName, Files] {
        const TOVLibraryItem Shown = LibraryItem(pLibrary->FocusedItem());
        if (Shown.Kind != TOVItemKind::ikGroup || Shown.Name != GroupName)
            return; // another item came up meanwhile, read with the folder already
        LoadFiles(Files, false);
        ApplyFilter(true, true);
        RebuildTagBar();
    });
}

// --- Sets ------------------------------------------------------------------------------------

int TfMain::AddSelectionToSet(const QString &Name) {
    if (GatherSelectedFonts() == 0)
        return 0;
    int Added = 0;
    for (const TOVMarkedFont &Entry : SelectedFiles) {
        // A file whose name XML cannot carry cannot be listed in the library.
        if (!TOVOrvelFontLibrary::IsStorable(Entry.FileName))
            continue;
        TOVFontInfo *Record = SelectedRecord(Entry);
        const QString FontName =
            Record ? TOVOrvelFontLibrary::StorableText(Record->GetName()) : QString();
        if (Library->AddFontToSet(Name, Entry.FileName, FontName))
            ++Added;
    }
    if (Added == 0)
        return 0;
    SaveLibrary();
    FontListView->ClearSelection();
    if (TOVTreePanelItem *SetItem = GroupItem(1, Name))
        SetItem->SetInfo(QString::number(Library->GetSetFonts(Name)));
    ShowNotice(LangFormat(LK_SETFONT_ADDED, {Added, Name}));
    return Added;
}

void TfMain::pmiAddSetClick() {
    if (const TOVTreePanelItem *Set = AskNewLibraryItem(true))
        AddSelectionToSet(Set->Caption());
}

void TfMain::pmiRemoveFromSetClick() {
    const TOVLibraryItem Shown = LibraryItem(pLibrary->FocusedItem());
    if (Shown.Kind != TOVItemKind::ikSet || !AskYesNo(this, LK_QUE_REMOVE_SETFONT))
        return;
    if (GatherSelectedFonts() == 0)
        return;
    QStringList Removed;
    for (const TOVMarkedFont &Entry : SelectedFiles)
        if (Library->RemoveFontFromSet(Shown.Name, Entry.FileName))
            Removed << Entry.FileName;
    if (Removed.isEmpty())
        return;
    SaveLibrary();
    TOVFontList &Master = FFill->MasterFonts();
    FontListView->Fonts().BeginUpdate();
    for (const QString &File : Removed)
        if (const int i = Master.IndexOfFileName(File); i >= 0)
            RemoveFont(i, Master); // a collection goes with all its faces
    FontListView->Fonts().EndUpdate();
    FontListView->ClearSelection();
    if (TOVTreePanelItem *SetItem = GroupItem(1, Shown.Name))
        SetItem->SetInfo(QString::number(Library->GetSetFonts(Shown.Name)));
    ShowNotice(LangFormat(LK_SETFONT_REMOVED, {int(Removed.size())}));
    RebuildTagBar();
    NotifyFontChange();
}

// --- Folders dropped from a file manager
// ----------------------------------------------------------

void TfMain::LibraryDragMove(QDropEvent *Event) {
    const QPoint At = Event->position().toPoint();
    TOVTreePanelItem *Item = pLibrary->GetItemAt(At.x(), At.y());
    const Qt::DropAction Action = TakenAction(*Event);
    // Only a group takes folders, and only folders of this machine.
    if (ItemKind(Item) != TOVItemKind::ikGroup || Action == Qt::IgnoreAction ||
        !HasLocalFile(*Event->mimeData())) {
        pLibrary->SetDragOverItem(nullptr);
        Event->ignore();
        return;
    }
    pLibrary->SetDragOverItem(Item);
    Event->setDropAction(Action);
    Event->accept();
}

void TfMain::LibraryDrop(QDropEvent *Event) {
    TOVTreePanelItem *Target = pLibrary->DragOverItem();
    pLibrary->SetDragOverItem(nullptr);
    const Qt::DropAction Action = TakenAction(*Event);
    if (ItemKind(Target) != TOVItemKind::ikGroup || Action == Qt::IgnoreAction) {
        Event->ignore();
        return;
    }
    QStringList Folders;
    for (const QUrl &Url : Event->mimeData()->urls()) {
        if (!Url.isLocalFile())
            continue;
        const QString Path = QDir::cleanPath(Url.toLocalFile());
        if (QFileInfo(Path).isDir())
            Folders << Path;
    }
    Event->setDropAction(Action);
    Event->accept();
    // The folders are read once the drop is over, so that the program they came from
    // hears at once that they were taken, not after a progress window.
    QTimer::singleShot(0, this, [this, GroupName = Target->Caption(), Folders] {
        DropFolders(GroupName, Folders);
    });
}

void TfMain::DropFolders(const QString &GroupName, const QStringList &Folders) {
    if (!GroupItem(0, GroupName))
        return;
    if (Folders.isEmpty()) {
        ShowNotice(LangStr(LK_NOFOLDER_TO_DROP));
        return;
    }
    for (const QString &Folder : Folders)
        AddFolderToGroup(GroupItem(0, GroupName), Folder);
    // Folders the group held already count too: they are in it.
    ShowNotice(LangFormat(LK_FOLDERS_ADDED, {int(Folders.size())}));
}

// --- Folder path hints ------------------------------------------------------------------------

void TfMain::LibraryMouseMove(QMouseEvent *Event) {
    const QPoint At = Event->position().toPoint();
    const TOVLibraryItem Item = LibraryItem(pLibrary->GetItemAt(At.x(), At.y()));
    if (Item.Kind != TOVItemKind::ikFolder) {
        HideFolderHint();
        return;
    }
    if (IsFolderItem(Item, FHintItem))
        return;
    FHintItem = Item;
    const QDomElement Folder = Library->GetFolder(Item.Name, Item.Folder);
    FHintText = Folder.isNull() ? QString() : Folder.text();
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
