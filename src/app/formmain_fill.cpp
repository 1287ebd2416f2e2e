// Showing a library item: the font file paths of the focused pane item are loaded into
// MasterFonts with the progress window, failed files are collected, and the records that
// pass the search box and the tag filter are copied into the preview list.

#include "app/formmain.h"

#include "app/formerrorfiles.h"
#include "app/formscanning.h"
#include "app/library/orvelfontdata.h"
#include "app/library/ovtreepanel.h"
#include "fontlib/common.h"
#include "fontlib/ovfonterror.h"
#include "fontview/ovfontlistview.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSet>
#include <QTimer>
#include <QToolButton>

namespace {

// Events run at least this often while files are read: Cancel answers well within 100 ms
// and the window repaints, without paying an event round for each of thousands of files.
constexpr int EventSliceMs = 15;

QString FileNamePart(const QString &Path) {
    const qsizetype Slash = Path.lastIndexOf(u'/');
    return Slash < 0 ? Path : Path.mid(Slash + 1);
}

// The tags of a tags text: split at "," with the quotes of a quoted tag removed.
QStringList SplitTags(const QString &Text) {
    QStringList Tags;
    for (QString Tag : Text.split(u',')) {
        if (Tag.size() >= 2 && Tag.startsWith(u'"') && Tag.endsWith(u'"'))
            Tag = Tag.mid(1, Tag.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
        Tags << Tag;
    }
    return Tags;
}

QString Megabytes(qint64 Bytes) {
    return QLocale().toString(double(Bytes) / 1024.0 / 1024.0, 'f', 2);
}

// Begin/EndUpdate that also closes when an exception passes.
class TUpdate {
public:
    explicit TUpdate(TOVFontList &List)
        : FList(List) {
        FList.BeginUpdate();
    }
    ~TUpdate() { FList.EndUpdate(); }

private:
    TOVFontList &FList;
};

} // namespace

// --- Gathering --------------------------------------------------------------------------

int TfMain::ListFolderFonts(const QString &Folder, QStringList *List) {
    if (Folder.isEmpty())
        return 0;
    int Count = 0;
    QDirIterator It(Folder, QDir::Files | QDir::Hidden | QDir::System);
    while (It.hasNext()) {
        It.next();
        const QFileInfo Info = It.fileInfo();
        // An empty file (as the low 32 bits of its size tell) is no font.
        if ((quint64(Info.size()) & 0xFFFFFFFFu) == 0 || !IsFontFileExt(Info.fileName()))
            continue;
        ++Count;
        if (List)
            List->append(Info.filePath());
    }
    return Count;
}

QStringList TfMain::GatherPaths() {
    QStringList Paths;
    TOVTreePanelItem *Item = pLibrary->FocusedItem();
    const QString Kind = ItemKind(Item);
    if (Kind == QLatin1String("installed")) {
        Paths = Library->GetInstalled();
    } else if (Kind == QLatin1String("group")) {
        for (int i = 0;; ++i) {
            const QDomElement Folder = Library->GetFolder(Item->Caption(), i);
            if (Folder.isNull())
                break;
            ListFolderFonts(Folder.text(), &Paths);
        }
    } else if (Kind == QLatin1String("folder")) {
        const TOVTreePanelItem *GroupRow = Item->Owner()->Items(Item->ParentIndex());
        const int Position = Item->Owner()->PositionAmongSiblings(Item);
        const QDomElement Folder = Library->GetFolder(GroupRow->Caption(), Position);
        if (!Folder.isNull()) {
            ListFolderFonts(Folder.text(), &Paths);
            Item->SetInfo(QString::number(Paths.size()));
        }
    } else if (Kind == QLatin1String("set")) {
        Library->GetSetFonts(Item->Caption(), &Paths);
        Item->SetInfo(QString::number(Paths.size()));
    }
    return Paths;
}

// --- Filling ----------------------------------------------------------------------------

void TfMain::ShowLibraryItem() {
    if (FFilling) {
        // A pane change while files are read: shown once the running fill is out.
        FFillPending = true;
        return;
    }
    const QStringList Paths = GatherPaths();
    // The copies point at faces the master records are about to withdraw.
    FontListView->Fonts().Clear();
    FillMaster(Paths, true);
    // The search box is emptied first, so the rows shown are the rows it says.
    {
        const QSignalBlocker Block(eSearch);
        eSearch->clear();
    }
    RebuildPreview(true);
    tbAll->setChecked(true);
    tbSelected->setChecked(false);
    NotifyFontChange();
    RunDeferred();
}

void TfMain::AddFilesToMaster(const QStringList &Paths) {
    if (FFilling) {
        FDeferred.push_back([this, Paths] { AddFilesToMaster(Paths); });
        return;
    }
    FillMaster(Paths, false);
    RunDeferred();
}

void TfMain::FillMaster(const QStringList &Paths, bool ClearFirst) {
    TfScanning *Progress = Scanning();
    FFilling = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Progress->SetCancelled(false);
    MasterFonts->BeginUpdate();
    Progress->Start(int(Paths.size()));
    FailedFiles.clear();
    if (ClearFirst)
        MasterFonts->Clear();
    FFillNames.clear();
    for (int i = 0; i < MasterFonts->Count(); ++i)
        FFillNames.insert(MasterFonts->GetItems(i)->FileName());
    FFillNamesActive = true;

    auto Finish = [&] {
        FFillNamesActive = false;
        FFillNames.clear();
        MasterFonts->EndUpdate(); // sorts
        Progress->Finish();
        raise();
        activateWindow();
        QApplication::restoreOverrideCursor();
        lLoadFailed->setVisible(!FailedFiles.isEmpty());
        FFilling = false;
    };
    try {
        QElapsedTimer Slice;
        Slice.start();
        for (int i = 0; i < Paths.size(); ++i) {
            if (Progress->Cancelled())
                break;
            if (i == 0 || Slice.elapsed() >= EventSliceMs) {
                Progress->Progress(FileNamePart(Paths[i]), i + 1);
                QCoreApplication::processEvents();
                Slice.restart();
                if (Progress->Cancelled())
                    break;
            }
            if (OnFillStep) {
                OnFillStep(i, int(Paths.size()));
                if (Progress->Cancelled())
                    break;
            }
            AddFontFile(Paths[i], *MasterFonts);
        }
    } catch (...) {
        Finish();
        throw;
    }
    Finish();
}

int TfMain::AddFontFile(const QString &Path, TOVFontList &List) {
    const bool Master = &List == MasterFonts.get() && FFillNamesActive;
    if (Master ? FFillNames.contains(Path) : List.IndexOfFileName(Path) >= 0)
        return 0;
    TOVFontInfo *Record = nullptr;
    try {
        Record = List.Add(Path);
    } catch (const EOVFontError &E) {
        FailedFiles << (E.FileName.isEmpty() ? Path : E.FileName);
        return 0;
    }
    if (!Record)
        return 0; // a file without names
    if (Master)
        FFillNames.insert(Record->FileName());

    const bool Installed = Library->IsInstalled(Record->FileName());
    Record->SetInstalled(Installed);
    Record->SetAutoUnload(!Installed);
    Record->SetLoaded(Installed);
    if (!Installed)
        Record->LoadFont(); // sets Loaded when the face table took the file

    const int Collection =
        Record->Format() == TFontFileFormat::ffTrueTypeCollection ? Record->CollectionIndex() : -1;
    if (Record->Loaded()) {
        if (Collection < 0)
            return 1;
        // One resource stands for the whole file; only the record that added it removes
        // it, the other faces merely share its flags.
        int Members = 0;
        for (int i = 0; i < List.Count(); ++i) {
            TOVFontInfo *Member = List.GetItems(i);
            if (Member->CollectionIndex() != Collection)
                continue;
            Member->SetInstalled(Installed);
            Member->SetAutoUnload(!Installed);
            if (Installed)
                Member->SetLoaded(true);
            ++Members;
        }
        return Members;
    }
    // The face table refused the file: nothing of it is listed.
    FailedFiles << Record->FileName();
    for (int i = List.Count() - 1; i >= 0; --i) {
        TOVFontInfo *Other = List.GetItems(i);
        if (Other == Record || (Collection >= 0 && Other->CollectionIndex() == Collection))
            List.Delete(i);
    }
    return 0;
}

void TfMain::RunDeferred() {
    if (FFilling)
        return;
    if (FCloseAfterFill) {
        FCloseAfterFill = false;
        FDeferred.clear();
        FFillPending = false;
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    if (FFillPending) {
        FFillPending = false;
        FDeferred.clear(); // the new fill reads the item afresh
        QTimer::singleShot(0, this, &TfMain::ShowLibraryItem);
        return;
    }
    if (!FDeferred.empty()) {
        auto Next = std::move(FDeferred.front());
        FDeferred.erase(FDeferred.begin());
        QTimer::singleShot(0, this, std::move(Next));
    }
}

// --- Filter ----------------------------------------------------------------------------

bool TfMain::PassesFilter(TOVFontInfo &Record) const {
    const QString Search = eSearch->text();
    if (!Search.isEmpty() && !Record.GetName().contains(Search, Qt::CaseInsensitive) &&
        !FileNamePart(Record.FileName()).contains(Search, Qt::CaseInsensitive) &&
        !Record.Tags().contains(Search, Qt::CaseInsensitive))
        return false;
    if (TagFilter.isEmpty())
        return true;
    if (Record.Tags().isEmpty())
        return false;
    for (const QString &Tag : SplitTags(Record.Tags()))
        if (TagFilter.contains(Tag, Qt::CaseInsensitive))
            return true;
    return false;
}

void TfMain::RebuildPreview(bool ResetRows) {
    TOVFontList &Rows = FontListView->Fonts();
    {
        TUpdate Update(Rows);
        Rows.Clear();
        for (int i = 0; i < MasterFonts->Count(); ++i) {
            TOVFontInfo *Record = MasterFonts->GetItems(i);
            if (!PassesFilter(*Record))
                continue;
            auto Copy = std::make_unique<TOVFontInfo>();
            Copy->Assign(*Record);
            Rows.Add(std::move(Copy));
        }
        Rows.PreventUnloadAll();
    }
    if (ResetRows) {
        FontListView->SetTopIndex(0);
        FontListView->SetItemIndex(0);
    }
}

void TfMain::ApplyFilter(bool KeepCurrent, bool KeepMarks) {
    QString Current;
    const int Row = FontListView->ItemIndex();
    if (KeepCurrent && Row >= 0 && Row < FontListView->Fonts().Count())
        Current = FontListView->Fonts().GetItems(Row)->FileName();
    TOVSelectionList Marks;
    if (KeepMarks)
        FontListView->CopySelection(Marks);

    // The view restores marks by file name after a change; clear them first unless kept.
    if (!KeepMarks)
        FontListView->ClearSelection();
    RebuildPreview(false);

    const TOVFontList &Rows = FontListView->Fonts();
    const int Found = Current.isEmpty() ? -1 : Rows.IndexOfFileName(Current);
    if (Found >= 0) {
        FontListView->SetItemIndex(Found);
    } else {
        FontListView->SetItemIndex(0);
        FontListView->SetTopIndex(0);
    }
    if (KeepMarks) {
        for (const TOVMarkedFont &Mark : Marks) {
            const int Index = Rows.IndexOfFileName(Mark.FileName);
            if (Index >= 0 && !Rows.GetItems(Index)->Selected())
                FontListView->Select(Index, true, false);
        }
        UpdateSelectionInfo();
    } else {
        FontListView->ClearSelection();
    }
}

void TfMain::RemoveFont(int Index, TOVFontList &List) {
    if (Index < 0 || Index >= List.Count())
        throw EOVRangeError(QStringLiteral("Index out of bounds; FFontList"));
    TOVFontList &Rows = FontListView->Fonts();
    TOVFontInfo *Record = List.GetItems(Index);
    const int Collection = Record->CollectionIndex();
    TUpdate Update(Rows);
    if (Collection < 0) {
        const int Row = Rows.IndexOfFileName(Record->FileName());
        if (Row >= 0)
            Rows.Delete(Row);
        List.Delete(Index);
        return;
    }
    // The copies of one collection carry the master's collection number.
    const QString FileName = Record->FileName();
    for (int i = Rows.Count() - 1; i >= 0; --i)
        if (Rows.GetItems(i)->CollectionIndex() == Collection)
            Rows.Delete(i);
    TUpdate MasterUpdate(List);
    for (int i = List.Count() - 1; i >= 0; --i)
        if (List.GetItems(i)->CollectionIndex() == Collection)
            List.Delete(i);
    Q_UNUSED(FileName);
}

// --- Status texts ---------------------------------------------------------------------------

void TfMain::UpdateFontCount() {
    const TOVFontList &Rows = FontListView->Fonts();
    qint64 Size = 0;
    QSet<int> Collections;
    for (int i = 0; i < Rows.Count(); ++i) {
        const TOVFontInfo *Record = Rows.GetItems(i);
        const int Collection = Record->CollectionIndex();
        if (Collection >= 0) {
            if (Collections.contains(Collection))
                continue;
            Collections.insert(Collection);
        }
        Size += Record->FileSize();
    }
    lFontCount->setText(QStringLiteral("<b>%1</b> %2 (<b>%3</b> MB)")
                            .arg(Rows.Count())
                            .arg(LangStr(QString::fromLatin1(LK_OVSTR_FONTS)).toHtmlEscaped())
                            .arg(Megabytes(Size)));
    LayoutStatusBar();
    UpdateSelectionInfo();
}

void TfMain::UpdateSelectionInfo() {
    const TOVSelectionList &Marks = FontListView->Selection();
    if (Marks.isEmpty()) {
        lSelInfo2->clear();
        LayoutStatusBar();
        return;
    }
    const TOVFontList &Rows = FontListView->Fonts();
    qint64 Size = 0;
    for (int i = 0; i < Rows.Count(); ++i)
        if (Rows.GetItems(i)->Selected())
            Size += Rows.GetItems(i)->FileSize();
    const char *Key = Marks.size() < 2 ? LK_OVSTR_SELINFO1 : LK_OVSTR_SELINFO2;
    lSelInfo2->setText(LangFormat(QString::fromLatin1(Key), {int(Marks.size()), Megabytes(Size)}));
    LayoutStatusBar();
}

void TfMain::ShowFailedFiles() {
    TfErrorFiles::Execute(FailedFiles, this);
}
