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
    std::vector<TTag> Tags;
    QSet<QString> Folded;
    QSet<QString> TextsSeen;
    for (const QString &Text : Texts) {
        if (Text.isEmpty() || TextsSeen.contains(Text))
            continue;
        TextsSeen.insert(Text);
        for (const QString &Tag : OVSplitTags(Text)) {
            if (Tag.isEmpty())
                continue;
            const QString Key = Tag.toCaseFolded();
            if (Folded.contains(Key))
                continue;
            Folded.insert(Key);
            Tags.push_back({Tag, OVSortKey(Tag)});
        }
    }
    // Stable: of tags the collation holds equal, the one met first stays.
    std::stable_sort(Tags.begin(), Tags.end(),
                     [](const TTag &A, const TTag &B) { return A.Key.compare(B.Key) < 0; });
    QStringList Result;
    Result.reserve(qsizetype(Tags.size()));
    for (size_t i = 0; i < Tags.size(); ++i)
        if (i == 0 || Tags[i].Key.compare(Tags[i - 1].Key) != 0)
            Result << Tags[i].Text;
    return Result;
}

bool IsPressed(const QStringList &Filter, const QString &Tag) {
    return Filter.contains(Tag, Qt::CaseInsensitive);
}

// A button of the list bar as every one of them looks.
TOVTagButton *NewBarButton(QWidget *Bar, const QString &Caption) {
    auto *Button = new TOVTagButton(Bar);
    Button->SetMargins({1, 0, 1, 0});
    Button->SetTextShadowColor(Qt::white);
    Button->SetCaption(Caption);
    return Button;
}

int RightEdge(const TOVTagButton *Button) {
    return Button->x() + Button->width() + Button->Margins().right();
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
    for (TTagEntry &Entry : TagButtons)
        delete Entry.Button;
    TagButtons.clear();
    QStringList Texts;
    const TOVFontList &Master = FFill->MasterFonts();
    for (int i = 0; i < Master.Count(); ++i)
        if (!Master[i]->Tags().isEmpty())
            Texts << Master[i]->Tags();
    const QStringList Tags = UniqueSortedTags(Texts);
    TagButtons.reserve(size_t(Tags.size()));
    for (const QString &Tag : Tags)
        TagButtons.push_back({Tag, nullptr});
    LayoutTagBar();
}

void TfMain::LayoutTagBar() {
    if (!tbAll || !btnMoreTags)
        return;
    const int Limit = btnMoreTags->x() - 4;
    // 1. From the last tag back, the buttons that reach past the limit go (a narrower bar).
    bool Freed = false;
    for (auto Entry = TagButtons.rbegin(); Entry != TagButtons.rend(); ++Entry) {
        if (!Entry->Button)
            continue;
        if (RightEdge(Entry->Button) <= Limit)
            break;
        delete std::exchange(Entry->Button, nullptr);
        Freed = true;
    }
    // 2. Only when none went: the tags after the last button get one while they fit.
    if (!Freed) {
        int X = RightEdge(tbAll);
        for (TTagEntry &Entry : TagButtons) {
            if (Entry.Button) {
                X = RightEdge(Entry.Button);
                continue;
            }
            TOVTagButton *Button = NewBarButton(pListBar, Entry.Tag);
            SkinTagButton(Button);
            const QMargins Room = Button->Margins();
            if (X + Room.left() + Button->width() + Room.right() > Limit) {
                delete Button;
                break;
            }
            Button->SetChecked(IsPressed(TagFilter, Entry.Tag));
            Button->OnClick = [this](TOVTagButton *Sender) {
                TagClick(Sender);
            };
            Button->move(X + Room.left(), (pListBar->height() - Button->height()) / 2);
            Button->show();
            Entry.Button = Button;
            X = RightEdge(Button);
        }
    }
    // 3. The rest are the more-tags menu's (made when it opens: a bar with thousands of
    // tags is laid out at every resize).
    btnMoreTags->setVisible(std::any_of(TagButtons.begin(), TagButtons.end(),
                                        [](const TTagEntry &Entry) { return !Entry.Button; }));
}

void TfMain::FillMoreTagsMenu() {
    pmMoreTags->clear();
    for (const TTagEntry &Entry : TagButtons) {
        if (Entry.Button)
            continue;
        QAction *Item = pmMoreTags->addAction(QString(Entry.Tag).replace(u'&', u"&&"_qs));
        Item->setData(Entry.Tag);
        Item->setCheckable(true);
        Item->setChecked(IsPressed(TagFilter, Entry.Tag));
        connect(Item, &QAction::triggered, this, [this, Item] { TagClick(Item); });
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
    for (TTagEntry &Entry : TagButtons)
        if (Entry.Button)
            Entry.Button->SetChecked(false);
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
    TOVSelectionList Marks;
    FontListView->CopySelection(Marks);
    TOVFontList &Rows = FontListView->Fonts();
    const int Row = FontListView->ItemIndex();
    const QString Current = Row >= 0 && Row < Rows.Count() ? Rows[Row]->FileName() : QString();
    Rows.BeginUpdate();
    for (int i = Rows.Count() - 1; i >= 0; --i)
        if (!Rows[i]->Selected())
            Rows.Delete(i);
    FontListView->ClearSelection();
    Rows.EndUpdate();
    for (const TOVMarkedFont &Mark : Marks)
        if (const int i = Rows.IndexOfFileName(Mark.FileName); i >= 0 && !Rows[i]->Selected())
            FontListView->Select(i, true, false);
    const int Found = Current.isEmpty() ? -1 : Rows.IndexOfFileName(Current);
    if (Found >= 0) {
        FontListView->SetItemIndex(Found);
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
    QString Message, Text;
    if (SelectedFiles.size() == 1) {
        TOVFontInfo *Record = SelectedRecord(SelectedFiles.front());
        Message = LangFormat(LK_MSG_EDITTAGS1,
                             {Record ? Record->GetName() : SelectedFiles.front().FileName});
        Text = Record ? Record->Tags() : QString();
    } else {
        // Their tags together, so that an edit replaces nothing unseen.
        QStringList Texts;
        for (const TOVMarkedFont &Entry : SelectedFiles)
            if (const TOVFontInfo *Record = SelectedRecord(Entry))
                Texts << Record->Tags();
        Text = OVJoinDelimited(UniqueSortedTags(Texts));
        Message = LangFormat(LK_MSG_EDITTAGS2, {int(SelectedFiles.size())});
    }
    if (!InputText(this, LangStr(LK_TITLE_EDITTAGS), Message, Text, false))
        return;

    // Tags belong to the file: every face of a collection, in the master list and in the
    // list's copies, takes them.
    QHash<QString, QList<TOVFontInfo *>> Records;
    for (TOVFontList *List : {&FFill->MasterFonts(), &FontListView->Fonts()})
        for (int i = 0; i < List->Count(); ++i)
            Records[(*List)[i]->FileName()] << (*List)[i];
    for (const TOVMarkedFont &Entry : SelectedFiles) {
        // The database's line decides, not the record: two marked faces of one
        // collection must not give their file two lines.
        const QString Tags = TagsDatabase->IndexOfFont(Entry.FileName) < 0
                                 ? TagsDatabase->AddEntry(Entry.FileName, Text)
                                 : TagsDatabase->SetTags(Entry.FileName, Text);
        for (TOVFontInfo *Record : Records.value(Entry.FileName))
            Record->SetTags(Tags);
    }
    FontListView->update();
    FontListView->ClearSelection();
    try {
        TagsDatabase->Save();
    } catch (const EOVFileError &E) {
        // The tags stay in memory; the next save that works writes them.
        QMessageBox::warning(
            this, windowTitle(),
            LangFormat(LK_OVSTR_MSG_TAGS_NOT_SAVED, {E.Message + u": "_qs + E.FileName}));
    }
    RebuildTagBar();
}
