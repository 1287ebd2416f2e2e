#include "app/parts/tagbar/tagbarpart.h"

#include "app/parts/preview/previewpart.h"
#include "app/tags/delimitedtext.h"
#include "app/tags/ovtagbutton.h"
#include "app/tags/ovtags.h"
#include "fontlib/textfile.h"
#include "fontview/ovfontlistview.h"
#include "ops/formgettext.h"
#include "platform/textcompare.h"
#include "ui/actiontable.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"
#include "ui/message.h"
#include "ui/mirrorplace.h"
#include "ui/ovaccessible.h"
#include "ui/ovfocuspicture.h"
#include "ui/ovpngbutton.h"
#include "ui/ovskin.h"
#include "ui/skinxml.h"
#include "ui/themecolors.h"
#include "ui/windowcontrols.h"

#include <QAction>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSet>
#include <QShortcut>

#include <algorithm>
#include <optional>

namespace X = OVSkinXml;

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

TOVTagBarPart::TOVTagBarPart(QWidget &Window, QWidget &Bar, TOVTags &Tags, TOVPreviewPart &Preview)
    : QObject(&Window)
    , FWindow(Window)
    , FBar(Bar)
    , FTags(Tags)
    , FPreview(Preview) {
    setObjectName(QStringLiteral("TagBarPart"));
    tbSelected = NewBarButton(&Bar, QStringLiteral("Selected"));
    tbSelected->setObjectName(QStringLiteral("tbSelected"));
    tbSelected->OnClick = [this](TOVTagButton *) {
        tbSelectedClick();
    };
    tbAll = NewBarButton(&Bar, QStringLiteral("All"));
    tbAll->setObjectName(QStringLiteral("tbAll"));
    tbAll->SetChecked(true);
    tbAll->OnClick = [this](TOVTagButton *) {
        tbAllClick();
    };
    // A caption in another language resizes them: the bar is laid out again.
    tbSelected->installEventFilter(this);
    tbAll->installEventFilter(this);

    iDivider = new QLabel(&Bar);
    iDivider->setObjectName(QStringLiteral("iDivider"));
    iDivider->setFrameShape(QFrame::VLine);
    iDivider->setFrameShadow(QFrame::Sunken);
    iDivider->setFixedSize(2, 16);
    btnMoreTags = OVNewPngButton(&Bar, "btnMoreTags", QRect(0, 3, 20, 20));
    btnMoreTags->SetImageNormal(OVArrowPicture(&Window, QSize(12, 12), Window.devicePixelRatioF()));
    btnMoreTags->setVisible(false); // shown only when tags do not fit
    pmMoreTags = OVNewMenu(&Window, QStringLiteral("pmMoreTags"));
    btnMoreTags->SetDropDownMenu(pmMoreTags);
    connect(pmMoreTags, &QMenu::aboutToShow, this, &TOVTagBarPart::FillMoreTagsMenu);

    iSearch = new QLabel(&Bar);
    iSearch->setObjectName(QStringLiteral("iSearch"));
    iSearch->setStyleSheet(
        QStringLiteral("#iSearch { background: palette(base);"
                       " border: 1px solid palette(mid); border-radius: 9px; }"));
    eSearch = new QLineEdit(iSearch);
    eSearch->setObjectName(QStringLiteral("eSearch"));
    eSearch->setFrame(false);
    eSearch->setPlaceholderText(QStringLiteral("Search"));
    eSearch->setFocusPolicy(Qt::StrongFocus);
    eSearch->setClearButtonEnabled(true);
    eSearch->setStyleSheet(QStringLiteral("background: transparent;"));
    OVNameFromHint(eSearch); // its grey prompt is no name for a screen reader
    connect(eSearch, &QLineEdit::textChanged, this, [this](const QString &Text) {
        FPreview.SetSearchText(Text);
        FPreview.ApplyFilter(true, false);
    });
    // Ctrl+E, Ctrl alone held: the search box.
    auto *focusSearch = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), &Window);
    focusSearch->setObjectName(QStringLiteral("scFocusSearch"));
    connect(focusSearch, &QShortcut::activated, this, [this] {
        eSearch->setFocus(Qt::ShortcutFocusReason);
        eSearch->selectAll();
    });
    Bar.installEventFilter(this);

    OVCreateActions(
        Window, *this,
        {{&acEditTags, "acEditTags", "Edit &Tags", {QKeySequence(Qt::ALT | Qt::Key_G)}, [this] {
              acEditTagsExecute();
          }}});

    connect(&Preview, &TOVPreviewPart::FontsChanged, this, &TOVTagBarPart::RebuildTagBar);
    connect(&Preview, &TOVPreviewPart::Shown, this, &TOVTagBarPart::ItemShown);
}

TOVTagBarPart::~TOVTagBarPart() = default;

bool TOVTagBarPart::eventFilter(QObject *Watched, QEvent *Event) {
    // Also when a caption (another language) resized a fixed button, and when the bar's
    // direction turned.
    if ((Event->type() == QEvent::Resize || Event->type() == QEvent::LayoutDirectionChange) &&
        (Watched == &FBar || Watched == tbSelected || Watched == tbAll))
        LayoutListBar();
    return QObject::eventFilter(Watched, Event);
}

void TOVTagBarPart::LayoutListBar() {
    const int h = FBar.height();
    // The tag buttons size themselves to their captions; all in the bar's reading order.
    OVMove(tbSelected, {4, (h - tbSelected->height()) / 2});
    OVMove(iDivider, {OVLogicalGeometry(tbSelected).right() + 3, (h - iDivider->height()) / 2});
    OVMove(tbAll, {OVLogicalGeometry(iDivider).right() + 3, (h - tbAll->height()) / 2});
    const TOVListBarGeometry places = ListBarGeometry();
    OVPlace(iSearch, places.Search);
    eSearch->setGeometry(places.SearchInput.translated(-places.Search.topLeft()));
    OVPlace(btnMoreTags, places.MoreTags);
    LayoutTagBar();
}

TOVListBarGeometry TOVTagBarPart::ListBarGeometry() const {
    // As designed: the search field 180 wide, 6 from the bar's right edge, the box inside
    // it, the more-tags button 10 pixels before it.
    const int w = FBar.width(), h = FBar.height();
    const QRect search(w - 180 - 6, 3, 180, h - 6);
    const TOVListBarGeometry designed{
        search, QRect(search.x() + 8, search.y() + 1, 180 - 12, search.height() - 2),
        QRect(search.x() - 20 - 10, 3, 20, 20)};
    static const TOVSkin none;
    return OVListBarGeometry(FSkin ? *FSkin : none, w, designed, FWindow.devicePixelRatioF());
}

// --- The bar ----------------------------------------------------------------------------------

void TOVTagBarPart::ItemShown() {
    // The box was emptied with the search; the pressed tags stay, so the new item's fonts
    // come up filtered by them.
    {
        const QSignalBlocker block(eSearch);
        eSearch->clear();
    }
    tbAll->SetChecked(FPreview.Filter().Tags.isEmpty());
    tbSelected->SetChecked(false);
    RebuildTagBar();
}

void TOVTagBarPart::RebuildTagBar() {
    for (TTagEntry &entry : FTagButtons)
        delete entry.Button;
    FTagButtons.clear();
    QStringList texts;
    const TOVFontList &master = FPreview.Fill().MasterFonts();
    for (int i = 0; i < master.Count(); ++i)
        if (!master[i]->Tags().isEmpty())
            texts << master[i]->Tags();
    const QStringList tags = UniqueSortedTags(texts);
    FTagButtons.reserve(size_t(tags.size()));
    for (const QString &tag : tags)
        FTagButtons.push_back({tag, nullptr});
    LayoutTagBar();
}

void TOVTagBarPart::LayoutTagBar() {
    const int limit = OVLogicalGeometry(btnMoreTags).x() - 4;
    const QStringList &pressed = FPreview.Filter().Tags;
    // 1. From the last tag back, the buttons that reach past the limit go (a narrower bar).
    bool freed = false;
    for (auto entry = FTagButtons.rbegin(); entry != FTagButtons.rend(); ++entry) {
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
        for (TTagEntry &entry : FTagButtons) {
            if (entry.Button) {
                x = RightEdge(entry.Button);
                continue;
            }
            TOVTagButton *button = NewBarButton(&FBar, entry.Tag);
            SkinTagButton(button);
            const QMargins room = button->Margins();
            if (x + room.left() + button->width() + room.right() > limit) {
                delete button;
                break;
            }
            button->SetChecked(IsPressed(pressed, entry.Tag));
            button->OnClick = [this](TOVTagButton *Sender) {
                TagClick(Sender);
            };
            OVMove(button, {x + room.left(), (FBar.height() - button->height()) / 2});
            button->show();
            entry.Button = button;
            x = RightEdge(button);
        }
        emit ButtonsChanged();
    }
    OVPlaceAgain(&FBar);
    // 3. The rest are the more-tags menu's (made when it opens: a bar with thousands of
    // tags is laid out at every resize).
    btnMoreTags->setVisible(std::any_of(FTagButtons.begin(), FTagButtons.end(),
                                        [](const TTagEntry &Entry) { return !Entry.Button; }));
}

void TOVTagBarPart::FillMoreTagsMenu() {
    pmMoreTags->clear();
    for (const TTagEntry &entry : FTagButtons) {
        if (entry.Button)
            continue;
        QAction *item = pmMoreTags->addAction(QString(entry.Tag).replace(u'&', u"&&"_qs));
        item->setData(entry.Tag);
        item->setCheckable(true);
        item->setChecked(IsPressed(FPreview.Filter().Tags, entry.Tag));
        connect(item, &QAction::triggered, this, [this, item] { TagClick(item); });
    }
}

// --- Clicks -----------------------------------------------------------------------------------

void TOVTagBarPart::TagClick(TOVTagButton *Sender) {
    // The button's own click has toggled it already.
    SetTagPressed(Sender->Caption(), Sender->Checked());
}

void TOVTagBarPart::TagClick(QAction *Sender) {
    // A checkable item toggles its check mark itself as it is triggered.
    SetTagPressed(Sender->data().toString(), Sender->isChecked());
}

void TOVTagBarPart::SetTagPressed(const QString &Tag, bool Pressed) {
    QStringList filter = FPreview.Filter().Tags;
    if (Pressed && !IsPressed(filter, Tag))
        filter << Tag;
    else if (!Pressed)
        filter.removeIf(
            [&](const QString &Other) { return Other.compare(Tag, Qt::CaseInsensitive) == 0; });
    FPreview.SetTagFilter(filter);
    tbAll->SetChecked(filter.isEmpty());
    FPreview.ApplyFilter(true, false);
}

void TOVTagBarPart::tbAllClick() {
    // Pressed, "All" stays pressed: there is no filter to clear.
    if (!tbAll->Checked()) {
        tbAll->SetChecked(true);
        return;
    }
    FPreview.SetTagFilter({});
    for (TTagEntry &entry : FTagButtons)
        if (entry.Button)
            entry.Button->SetChecked(false);
    FPreview.ApplyFilter(true, false);
}

void TOVTagBarPart::tbSelectedClick() {
    if (!tbSelected->Checked()) {
        // Released: the filtered list comes back with the marks.
        FPreview.ApplyFilter(true, true);
        return;
    }
    TOVFontListView &view = FPreview.View();
    if (view.Selection().isEmpty()) {
        tbSelected->SetChecked(false);
        ShowWindowNotice(FWindow, LangStr(LK_NO_SELECTED));
        return;
    }
    TOVSelectionList marks;
    view.CopySelection(marks);
    TOVFontList &rows = view.Fonts();
    const int row = view.ItemIndex();
    std::optional<TOVMarkedFont> current;
    if (row >= 0 && row < rows.Count())
        current = TOVMarkedFont::Of(*rows[row], row);
    rows.BeginUpdate();
    for (int i = rows.Count() - 1; i >= 0; --i)
        if (!rows[i]->Selected())
            rows.Delete(i);
    view.ClearSelection();
    rows.EndUpdate();
    // Marks and the current row come back on their own faces.
    for (const TOVMarkedFont &mark : marks)
        if (const int i = view.RowOf(mark); i >= 0 && !rows[i]->Selected())
            view.Select(i, true, false);
    const int found = current ? view.RowOf(*current) : -1;
    if (found >= 0) {
        view.SetItemIndex(found);
    } else {
        view.SetItemIndex(0);
        view.SetTopIndex(0);
    }
    FPreview.ShowSelectionInfo();
}

// --- Edit Tags --------------------------------------------------------------------------------

void TOVTagBarPart::acEditTagsExecute() {
    if (FPreview.GatherSelectedFonts() == 0)
        return;
    const TOVSelectionList &selected = FPreview.SelectedFiles();
    QString message, text;
    if (selected.size() == 1) {
        TOVFontInfo *record = FPreview.SelectedRecord(selected.front());
        message =
            LangFormat(LK_MSG_EDITTAGS1, {record ? record->GetName() : selected.front().FileName});
        text = record ? record->Tags() : QString();
    } else {
        // Their tags together, so that an edit replaces nothing unseen.
        QStringList texts;
        for (const TOVMarkedFont &entry : selected)
            if (const TOVFontInfo *record = FPreview.SelectedRecord(entry))
                texts << record->Tags();
        text = OVJoinDelimited(UniqueSortedTags(texts));
        message = LangFormat(LK_MSG_EDITTAGS2, {int(selected.size())});
    }
    if (!InputText(&FWindow, LangStr(LK_TITLE_EDITTAGS), message, text, false))
        return;

    // Tags belong to the file: every face of a collection, in the master list and in the
    // list's copies, takes them.
    QHash<QString, QList<TOVFontInfo *>> records;
    for (TOVFontList *list : {&FPreview.Fill().MasterFonts(), &FPreview.View().Fonts()})
        for (int i = 0; i < list->Count(); ++i)
            records[(*list)[i]->FileName()] << (*list)[i];
    for (const TOVMarkedFont &entry : selected) {
        // The database's line decides, not the record: two marked faces of one
        // collection must not give their file two lines.
        const QString tags = FTags.IndexOfFont(entry.FileName) < 0
                                 ? FTags.AddEntry(entry.FileName, text)
                                 : FTags.SetTags(entry.FileName, text);
        for (TOVFontInfo *record : records.value(entry.FileName))
            record->SetTags(tags);
    }
    FPreview.View().update();
    FPreview.View().ClearSelection();
    try {
        FTags.Save();
    } catch (const EOVFileError &e) {
        // The tags stay in memory; the next save that works writes them.
        QMessageBox::warning(
            &FWindow, FWindow.windowTitle(),
            LangFormat(LK_OVSTR_MSG_TAGS_NOT_SAVED, {e.Message + u": "_qs + e.FileName}));
    }
    RebuildTagBar();
}

// --- Skin -------------------------------------------------------------------------------------

void TOVTagBarPart::ApplySkin(const TOVSkin &Skin, qreal Ratio) {
    FSkin = &Skin;
    // The divider beside the tag buttons.
    if (const TOVSkinElement *e = Skin.FindElement(X::ListBarDivider)) {
        const QImage picture = e->Picture(Ratio);
        QSize size = iDivider->size();
        if (!picture.isNull()) {
            OVShowSkinPicture(*iDivider, picture);
            size = picture.deviceIndependentSize().toSize();
        }
        if (e->Width != TOVSkinElement::NotSet)
            size.setWidth(e->Width);
        iDivider->setFixedSize(size);
    }

    // The search picture with the box on it, and the more-tags button; their places come
    // from ListBarGeometry whenever the bar is laid out.
    const TOVSkinElement *search = Skin.FindElement(X::Search);
    const QImage searchPicture = search ? search->Picture(Ratio) : QImage();
    if (!searchPicture.isNull()) {
        OVShowSkinPicture(*iSearch, searchPicture);
        iSearch->setScaledContents(true); // as wide and high as the skin places it
        const TOVSkinElement *focused = Skin.FindElement(X::SearchFocused);
        delete FSearchPicture;
        FSearchPicture = new TOVFocusPicture(eSearch, iSearch, searchPicture,
                                             focused ? focused->Picture(Ratio) : QImage());
    }
    if (const TOVSkinElement *e = Skin.FindElement(X::SearchInput)) {
        if (e->Color.isValid() || e->BackgroundColor.isValid())
            eSearch->setStyleSheet(QString()); // the palette's colours count
        OVSetSkinColor(*eSearch, QPalette::Text, e->Color);
        OVSetSkinColor(*eSearch, QPalette::Base, e->BackgroundColor);
        if (const int height = ListBarGeometry().InputFontHeight; height > 0)
            eSearch->setFont(OVFontForHeight(eSearch->font(), height));
    }
    OVSkinControlButton(*btnMoreTags, Skin.FindElement(X::MoreTags), Ratio);

    // The tag buttons, and those made later.
    FTagLook = OVTagButtonLook(Skin);
    SkinTagButton(tbSelected);
    SkinTagButton(tbAll);
    for (const TTagEntry &entry : FTagButtons)
        if (entry.Button)
            SkinTagButton(entry.Button);
}

void TOVTagBarPart::SkinTagButton(TOVTagButton *Button) const {
    // A light shadow lifts dark captions off a light bar; on a dark one it would blur them.
    const QPalette palette = FWindow.palette();
    Button->SetTextShadowColor(OVIsDarkPalette(palette) ? palette.color(QPalette::Shadow)
                                                        : QColor(Qt::white));
    if (!FTagLook.FontName.isEmpty()) {
        QFont font = Button->font();
        font.setFamily(FTagLook.FontName);
        Button->setFont(font);
    }
    if (FTagLook.FontColor.isValid())
        Button->SetFontColor(FTagLook.FontColor);
    if (FTagLook.CheckedTextColor.isValid())
        Button->SetCheckedTextColor(FTagLook.CheckedTextColor);
    if (FTagLook.Color.isValid())
        Button->SetColor(FTagLook.Color);
}
