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
#include "ui/langcount.h"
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
    TOVTreePanelItem *item = pLibrary->FocusedItem();
    // The copies point at faces the master records are about to withdraw.
    FontListView->Fonts().Clear();
    // The mark shows exactly when files failed, however the fill ends.
    const auto mark =
        qScopeGuard([this] { lLoadFailed->setVisible(!FFill->FailedFiles().isEmpty()); });
    const auto showRows = [this] {
        // The search box is emptied first, so the rows shown are the rows it says; the
        // quick search of the item before means nothing here.
        {
            const QSignalBlocker block(eSearch);
            eSearch->clear();
        }
        FontListView->ClearSearchText();
        RebuildPreview(true);
        // The pressed tags stay: the new item's fonts come up filtered by them.
        tbAll->SetChecked(TagFilter.isEmpty());
        tbSelected->SetChecked(false);
        RebuildTagBar();
        lLoadFailed->setVisible(!FFill->FailedFiles().isEmpty());
    };
    // From the record cache the rows come first, while the folders are looked at; the
    // files that changed then replace their rows, as the user left the list meanwhile.
    bool shownEarly = false;
    const bool shown = FFill->Show(
        LibraryItem(item), *Scanning(),
        [this, item](const QStringList &Paths, bool Counted) {
            // Events ran while folders were listed: the item is still there while it has
            // the focus (the pane drops the focus of an item it deletes).
            if (Counted && pLibrary->FocusedItem() == item)
                item->SetInfo(QString::number(Paths.size()));
        },
        [&] {
            shownEarly = true;
            showRows();
        });
    if (!shownEarly) {
        showRows();
    } else if (!shown || FFill->ChangedSinceShown()) {
        // Filled again, or emptied by a Cancel while the folders did not answer.
        ApplyFilter(true, true);
        RebuildTagBar();
    }
    FFill->ReleaseRetired();
    NotifyFontChange();
    RecountFoldersAside();
    emit LibraryItemShown();
}

void TfMain::AddFilesToMaster(const QStringList &Paths) {
    FFill->Request(TOVFillRequest::frCommand, [this, Paths] { LoadFiles(Paths, false); });
}

void TfMain::LoadFiles(const QStringList &Paths, bool Replace) {
    // The mark shows exactly when files failed, however the load ends.
    const auto mark =
        qScopeGuard([this] { lLoadFailed->setVisible(!FFill->FailedFiles().isEmpty()); });
    FFill->Load(Paths, Replace, *Scanning());
}

void TfMain::ClearFontCache() {
    FFill->Cache().Clear();
    ShowNotice(LangStr(LK_FONT_CACHE_CLEARED), 2500);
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
    // The current row and the marks are found again by their faces: a variable font's
    // instance or a collection's member, not the file's first row.
    std::optional<TOVMarkedFont> current;
    const int row = FontListView->ItemIndex();
    if (KeepCurrent && row >= 0 && row < FontListView->Fonts().Count())
        current = TOVMarkedFont::Of(*FontListView->Fonts().GetItems(row), row);
    TOVSelectionList marks;
    if (KeepMarks)
        FontListView->CopySelection(marks);

    // The view restores marks by face after a change; clear them first unless kept.
    if (!KeepMarks)
        FontListView->ClearSelection();
    RebuildPreview(false);

    const TOVFontList &rows = FontListView->Fonts();
    const int found = current ? FontListView->RowOf(*current) : -1;
    if (found >= 0) {
        FontListView->SetItemIndex(found);
    } else {
        FontListView->SetItemIndex(0);
        FontListView->SetTopIndex(0);
    }
    if (KeepMarks) {
        for (const TOVMarkedFont &mark : marks) {
            const int index = FontListView->RowOf(mark);
            if (index >= 0 && !rows.GetItems(index)->Selected())
                FontListView->Select(index, true, false);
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
    const TOVFontList &rows = FontListView->Fonts();
    qint64 size = 0;
    QSet<int> collections;
    for (int i = 0; i < rows.Count(); ++i) {
        const TOVFontInfo *record = rows.GetItems(i);
        const int collection = record->CollectionIndex();
        if (collection >= 0) {
            if (collections.contains(collection))
                continue;
            collections.insert(collection);
        }
        size += record->FileSize();
    }
    lFontCount->SetCaption(QStringLiteral("<b>%1</b> %2 (<b>%3</b> MB)")
                               .arg(rows.Count())
                               .arg(LangCount(LK_OVSTR_FONTS, rows.Count(), {}))
                               .arg(Megabytes(size)));
    LayoutStatusBar();
    UpdateSelectionInfo();
}

void TfMain::UpdateSelectionInfo() {
    const TOVSelectionList &marks = FontListView->Selection();
    if (marks.isEmpty()) {
        lSelInfo2->clear();
        LayoutStatusBar();
        return;
    }
    const TOVFontList &rows = FontListView->Fonts();
    qint64 size = 0;
    for (int i = 0; i < rows.Count(); ++i)
        if (rows.GetItems(i)->Selected())
            size += rows.GetItems(i)->FileSize();
    const char *key = marks.size() < 2 ? LK_OVSTR_SELINFO1 : LK_OVSTR_SELINFO2;
    lSelInfo2->setText(LangFormat(QString::fromLatin1(key), {int(marks.size()), Megabytes(size)}));
    LayoutStatusBar();
}

void TfMain::ShowFailedFiles() {
    TfErrorFiles::Execute(FFill->FailedFiles(), this);
}
