// The tag bar above the preview list and Edit Tags. The bar holds "Selected" (only the
// marked fonts), "All" (no tag filter) and one toggle button per tag of the shown fonts,
// as many as fit before the more-tags button; the other tags are items of its menu.
// Pressing tags filters the list to the fonts that carry any of them (TagFilter).

#include "app/formmain.h"

#include "app/tags/delimitedtext.h"
#include "app/tags/ovtagbutton.h"
#include "app/tags/ovtags.h"
#include "fontlib/textfile.h"
#include "fontview/ovfontlistview.h"
#include "ops/formgettext.h"
#include "platform/textcompare.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"
#include "ui/mirrorplace.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMessageBox>
#include <QSet>
#include <QToolButton>

#include <algorithm>

namespace {

// The tags of Texts (tags texts), each once whatever its letter case, in the form met
// first, sorted as the user's locale orders words without regard to case. Empty tags
// name nothing and are left out.
QStringList UniqueSortedTags(const QStringList &Texts) {
    // Most repeats are caught by their folded form; the collation decides the rest.
    struct TTag {
        QString Text;
        QCollatorSortKey Key;
    };
    std::vector<TTag> tags;
    QSet<QString> folded;
    QSet<QString> textsSeen;
    for (const QString &text : Texts) {
        if (text.isEmpty() || textsSeen.contains(text))
            continue;
        textsSeen.insert(text);
        for (const QString &tag : OVSplitTags(text)) {
            if (tag.isEmpty())
                continue;
            const QString key = tag.toCaseFolded();
            if (folded.contains(key))
                continue;
            folded.insert(key);
            tags.push_back({tag, OVSortKey(tag)});
        }
    }
    // Stable: of tags the collation holds equal, the one met first stays.
    std::stable_sort(tags.begin(), tags.end(),
                     [](const TTag &A, const TTag &B) { return A.Key.compare(B.Key) < 0; });
    QStringList result;
    result.reserve(qsizetype(tags.size()));
    for (size_t i = 0; i < tags.size(); ++i)
        if (i == 0 || tags[i].Key.compare(tags[i - 1].Key) != 0)
            result << tags[i].Text;
    return result;
}

bool IsPressed(const QStringList &Filter, const QString &Tag) {
    return Filter.contains(Tag, Qt::CaseInsensitive);
}

// A button of the list bar as every one of them looks.
TOVTagButton *NewBarButton(QWidget *Bar, const QString &Caption) {
    auto *button = new TOVTagButton(Bar);
    button->SetMargins({1, 0, 1, 0});
    button->SetCaption(Caption);
    return button;
}

// In the bar's reading order (ui/mirrorplace.h).
int RightEdge(const TOVTagButton *Button) {
    return OVLogicalGeometry(Button).x() + Button->width() + Button->Margins().right();
}

} // namespace

void TfMain::CreateTagBar() {
    tbSelected = NewBarButton(pListBar, QStringLiteral("Selected"));
    tbSelected->setObjectName(QStringLiteral("tbSelected"));
    tbSelected->OnClick = [this](TOVTagButton *) {
        tbSelectedClick();
    };
    tbAll = NewBarButton(pListBar, QStringLiteral("All"));
    tbAll->setObjectName(QStringLiteral("tbAll"));
    tbAll->SetChecked(true);
    tbAll->OnClick = [this](TOVTagButton *) {
        tbAllClick();
    };
    // A caption in another language resizes them: the bar is laid out again.
    tbSelected->installEventFilter(this);
    tbAll->installEventFilter(this);
}

// --- The bar ---------------------------------------------------------------------------------

void TfMain::RebuildTagBar() {
    for (TTagEntry &entry : TagButtons)
        delete entry.Button;
    TagButtons.clear();
    QStringList texts;
    const TOVFontList &master = FFill->MasterFonts();
    for (int i = 0; i < master.Count(); ++i)
        if (!master[i]->Tags().isEmpty())
            texts << master[i]->Tags();
    const QStringList tags = UniqueSortedTags(texts);
    TagButtons.reserve(size_t(tags.size()));
    for (const QString &tag : tags)
        TagButtons.push_back({tag, nullptr});
    LayoutTagBar();
}

void TfMain::LayoutTagBar() {
    if (!tbAll || !btnMoreTags)
        return;
    const int limit = OVLogicalGeometry(btnMoreTags).x() - 4;
    // 1. From the last tag back, the buttons that reach past the limit go (a narrower bar).
    bool freed = false;
    for (auto entry = TagButtons.rbegin(); entry != TagButtons.rend(); ++entry) {
        if (!entry->Button)
            continue;
        if (RightEdge(entry->Button) <= limit)
            break;
        delete std::exchange(entry->Button, nullptr);
        freed = true;
    }
    // 2. Only when none went: the tags after the last button get one while they fit.
    if (!freed) {
        int x = RightEdge(tbAll);
        for (TTagEntry &entry : TagButtons) {
            if (entry.Button) {
                x = RightEdge(entry.Button);
                continue;
            }
            TOVTagButton *button = NewBarButton(pListBar, entry.Tag);
            SkinTagButton(button);
            const QMargins room = button->Margins();
            if (x + room.left() + button->width() + room.right() > limit) {
                delete button;
                break;
            }
            button->SetChecked(IsPressed(TagFilter, entry.Tag));
            button->OnClick = [this](TOVTagButton *Sender) {
                TagClick(Sender);
            };
            OVMove(button, {x + room.left(), (pListBar->height() - button->height()) / 2});
            button->show();
            entry.Button = button;
            x = RightEdge(button);
        }
        SetTabOrder();
    }
    OVPlaceAgain(pListBar);
    // 3. The rest are the more-tags menu's (made when it opens: a bar with thousands of
    // tags is laid out at every resize).
    btnMoreTags->setVisible(std::any_of(TagButtons.begin(), TagButtons.end(),
                                        [](const TTagEntry &Entry) { return !Entry.Button; }));
}

void TfMain::FillMoreTagsMenu() {
    pmMoreTags->clear();
    for (const TTagEntry &entry : TagButtons) {
        if (entry.Button)
            continue;
        QAction *item = pmMoreTags->addAction(QString(entry.Tag).replace(u'&', u"&&"_qs));
        item->setData(entry.Tag);
        item->setCheckable(true);
        item->setChecked(IsPressed(TagFilter, entry.Tag));
        connect(item, &QAction::triggered, this, [this, item] { TagClick(item); });
    }
}

// --- Clicks ----------------------------------------------------------------------------------

void TfMain::TagClick(TOVTagButton *Sender) {
    // The button's own click has toggled it already.
    SetTagPressed(Sender->Caption(), Sender->Checked());
}

void TfMain::TagClick(QAction *Sender) {
    // A checkable item toggles its check mark itself as it is triggered.
    SetTagPressed(Sender->data().toString(), Sender->isChecked());
}

void TfMain::SetTagPressed(const QString &Tag, bool Pressed) {
    if (Pressed && !IsPressed(TagFilter, Tag))
        TagFilter << Tag;
    else if (!Pressed)
        TagFilter.removeIf(
            [&](const QString &Other) { return Other.compare(Tag, Qt::CaseInsensitive) == 0; });
    tbAll->SetChecked(TagFilter.isEmpty());
    ApplyFilter(true, false);
}

void TfMain::tbAllClick() {
    // Pressed, "All" stays pressed: there is no filter to clear.
    if (!tbAll->Checked()) {
        tbAll->SetChecked(true);
        return;
    }
    TagFilter.clear();
    for (TTagEntry &entry : TagButtons)
        if (entry.Button)
            entry.Button->SetChecked(false);
    ApplyFilter(true, false);
}

void TfMain::tbSelectedClick() {
    if (!tbSelected->Checked()) {
        // Released: the filtered list comes back with the marks.
        ApplyFilter(true, true);
        return;
    }
    if (FontListView->Selection().isEmpty()) {
        tbSelected->SetChecked(false);
        ShowNotice(LangStr(LK_NO_SELECTED));
        return;
    }
    TOVSelectionList marks;
    FontListView->CopySelection(marks);
    TOVFontList &rows = FontListView->Fonts();
    const int row = FontListView->ItemIndex();
    std::optional<TOVMarkedFont> current;
    if (row >= 0 && row < rows.Count())
        current = TOVMarkedFont::Of(*rows[row], row);
    rows.BeginUpdate();
    for (int i = rows.Count() - 1; i >= 0; --i)
        if (!rows[i]->Selected())
            rows.Delete(i);
    FontListView->ClearSelection();
    rows.EndUpdate();
    // Marks and the current row come back on their own faces.
    for (const TOVMarkedFont &mark : marks)
        if (const int i = FontListView->RowOf(mark); i >= 0 && !rows[i]->Selected())
            FontListView->Select(i, true, false);
    const int found = current ? FontListView->RowOf(*current) : -1;
    if (found >= 0) {
        FontListView->SetItemIndex(found);
    } else {
        FontListView->SetItemIndex(0);
        FontListView->SetTopIndex(0);
    }
    UpdateSelectionInfo();
}

// --- Edit Tags -------------------------------------------------------------------------------

void TfMain::acEditTagsExecute() {
    if (GatherSelectedFonts() == 0)
        return;
    QString message, text;
    if (SelectedFiles.size() == 1) {
        TOVFontInfo *record = SelectedRecord(SelectedFiles.front());
        message = LangFormat(LK_MSG_EDITTAGS1,
                             {record ? record->GetName() : SelectedFiles.front().FileName});
        text = record ? record->Tags() : QString();
    } else {
        // Their tags together, so that an edit replaces nothing unseen.
        QStringList texts;
        for (const TOVMarkedFont &entry : SelectedFiles)
            if (const TOVFontInfo *record = SelectedRecord(entry))
                texts << record->Tags();
        text = OVJoinDelimited(UniqueSortedTags(texts));
        message = LangFormat(LK_MSG_EDITTAGS2, {int(SelectedFiles.size())});
    }
    if (!InputText(this, LangStr(LK_TITLE_EDITTAGS), message, text, false))
        return;

    // Tags belong to the file: every face of a collection, in the master list and in the
    // list's copies, takes them.
    QHash<QString, QList<TOVFontInfo *>> records;
    for (TOVFontList *list : {&FFill->MasterFonts(), &FontListView->Fonts()})
        for (int i = 0; i < list->Count(); ++i)
            records[(*list)[i]->FileName()] << (*list)[i];
    for (const TOVMarkedFont &entry : SelectedFiles) {
        // The database's line decides, not the record: two marked faces of one
        // collection must not give their file two lines.
        const QString tags = TagsDatabase->IndexOfFont(entry.FileName) < 0
                                 ? TagsDatabase->AddEntry(entry.FileName, text)
                                 : TagsDatabase->SetTags(entry.FileName, text);
        for (TOVFontInfo *record : records.value(entry.FileName))
            record->SetTags(tags);
    }
    FontListView->update();
    FontListView->ClearSelection();
    try {
        TagsDatabase->Save();
    } catch (const EOVFileError &e) {
        // The tags stay in memory; the next save that works writes them.
        QMessageBox::warning(
            this, windowTitle(),
            LangFormat(LK_OVSTR_MSG_TAGS_NOT_SAVED, {e.Message + u": "_qs + e.FileName}));
    }
    RebuildTagBar();
}
