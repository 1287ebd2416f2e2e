// The window's side of showing a library item: the focused pane item's font files go
// through the fill (TOVLibraryFill) with the progress window, and the records that pass
// the search box and the tag filter are copied into the preview list; the status bar
// shows what is listed and marked.

#include "app/formmain.h"

#include "app/formerrorfiles.h"
#include "app/formscanning.h"
#include "app/library/ovtreepanel.h"
#include "app/tags/ovtagbutton.h"
#include "fontview/ovfontlistview.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"
#include "ui/ovlabel.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScopeGuard>
#include <QSet>
#include <QToolButton>

namespace {

QString Megabytes(qint64 Bytes) {
    return QLocale().toString(double(Bytes) / 1024.0 / 1024.0, 'f', 2);
}

} // namespace

// --- Filling ----------------------------------------------------------------------------

void TfMain::ShowLibraryItem() {
    // A pane change while files are read is shown once the running fill is out.
    FFill->Request(TOVFillRequest::frShow, [this] { ShowFocusedItem(); });
}

void TfMain::ShowFocusedItem() {
    TOVTreePanelItem *Item = pLibrary->FocusedItem();
    // The copies point at faces the master records are about to withdraw.
    FontListView->Fonts().Clear();
    // The mark shows exactly when files failed, however the fill ends.
    const auto Mark =
        qScopeGuard([this] { lLoadFailed->setVisible(!FFill->FailedFiles().isEmpty()); });
    FFill->Show(LibraryItem(Item), *Scanning(),
                [this, Item](const QStringList &Paths, bool Counted) {
                    // Events ran while folders were listed: the item is still there while it has
                    // the focus (the pane drops the focus of an item it deletes).
                    if (Counted && pLibrary->FocusedItem() == Item)
                        Item->SetInfo(QString::number(Paths.size()));
                });
    // The search box is emptied first, so the rows shown are the rows it says; the
    // quick search of the item before means nothing here.
    {
        const QSignalBlocker Block(eSearch);
        eSearch->clear();
    }
    FontListView->ClearSearchText();
    RebuildPreview(true);
    // The pressed tags stay: the new item's fonts come up filtered by them.
    tbAll->SetChecked(TagFilter.isEmpty());
    tbSelected->SetChecked(false);
    RebuildTagBar();
    NotifyFontChange();
    emit LibraryItemShown();
}

void TfMain::AddFilesToMaster(const QStringList &Paths) {
    FFill->Request(TOVFillRequest::frCommand, [this, Paths] { LoadFiles(Paths, false); });
}

void TfMain::LoadFiles(const QStringList &Paths, bool Replace) {
    // The mark shows exactly when files failed, however the load ends.
    const auto Mark =
        qScopeGuard([this] { lLoadFailed->setVisible(!FFill->FailedFiles().isEmpty()); });
    FFill->Load(Paths, Replace, *Scanning());
}

// --- Filter ----------------------------------------------------------------------------

void TfMain::RebuildPreview(bool ResetRows) {
    FFill->CopyPassing(FontListView->Fonts(), TOVFontFilter{eSearch->text(), TagFilter});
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
    FFill->RemoveFont(Index, List, FontListView->Fonts());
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
    lFontCount->SetCaption(QStringLiteral("<b>%1</b> %2 (<b>%3</b> MB)")
                               .arg(Rows.Count())
                               .arg(LangStr(QString::fromLatin1(LK_OVSTR_FONTS)))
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
    TfErrorFiles::Execute(FFill->FailedFiles(), this);
}
