#include "app/parts/preview/previewpart.h"

#include "app/parts/preview/formerrorfiles.h"
#include "app/parts/preview/formscanning.h"
#include "fontlib/fontfile.h"
#include "platform/textcompare.h"
#include "ui/desktopopen.h"
#include "ui/droppedpaths.h"
#include "ui/focusframe.h"
#include "ui/langcount.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"
#include "ui/message.h"
#include "ui/mirrorplace.h"
#include "ui/ovaccessible.h"
#include "ui/ovlabel.h"
#include "ui/ovscrollbar.h"
#include "ui/ovskin.h"
#include "ui/skinpaint.h"
#include "ui/skinxml.h"
#include "ui/windowcontrols.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QSet>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace {

QString Megabytes(qint64 Bytes) {
    return QLocale().toString(double(Bytes) / 1024.0 / 1024.0, 'f', 2);
}

} // namespace

TOVPreviewPart::TOVPreviewPart(QWidget &Window, QWidget &ListFrame, QWidget &StatusBar,
                               TOVOrvelFontLibrary &Library, const TOVTags *Tags)
    : QObject(&Window)
    , FWindow(Window)
    , FFill(std::make_unique<TOVLibraryFill>(Library)) {
    setObjectName(QStringLiteral("PreviewPart"));
    FFill->SetTagsDatabase(Tags);

    FontListView = new TOVFontListView(&ListFrame);
    FontListView->setObjectName(QStringLiteral("FontListView"));
    FontListView->OnChange = [this](TOVFontListView *) {
        ShowFontCount();
        emit RowsChanged();
    };
    FontListView->OnSelectChange = [this](TOVFontListView *) {
        ShowSelectionInfo();
        emit MarksChanged();
    };
    FontListView->OnQuickSearchChange = [this](TOVFontListView *Sender) {
        lQuickSearch->setText(Sender->SearchText().toLower());
        LayoutStatus();
    };
    FontListView->OnFaceFailed = [this](TOVFontListView *, const QString &FileName) {
        FFill->FaceFailed(FileName);
        lLoadFailed->setVisible(true);
    };
    FontListView->setContextMenuPolicy(Qt::DefaultContextMenu);
    FontListView->setAcceptDrops(true);
    FontListView->installEventFilter(this);
    // The scroll bar moves the rows one at a time.
    if (FontListView->ScrollBar())
        FontListView->ScrollBar()->SetSmallChange(1);

    lLoadFailed = OVNewLabel(&StatusBar, "lLoadFailed", QStringLiteral("!"));
    QFont mark(QStringLiteral("Arial"));
    mark.setBold(true);
    mark.setPixelSize(15);
    lLoadFailed->setFont(mark);
    lLoadFailed->setStyleSheet(QStringLiteral("color: red;"));
    lLoadFailed->setCursor(Qt::PointingHandCursor);
    lLoadFailed->setToolTip(QStringLiteral("Some font files could not be loaded"));
    lLoadFailed->setVisible(false);
    lLoadFailed->setFocusPolicy(Qt::TabFocus); // Space or Enter lists the files
    OVShowFocus(lLoadFailed);
    OVNameFromHint(lLoadFailed); // a "!" is no name for a screen reader
    lLoadFailed->installEventFilter(this);
    lFontCount = new TOVLabel(&StatusBar);
    lFontCount->setObjectName(QStringLiteral("lFontCount"));
    lFontCount->SetCaption(QString());
    lFontCount->SetTransparent(true);
    lSelInfo2 = OVNewLabel(&StatusBar, "lSelInfo2");
    lSelInfo2->setTextFormat(Qt::RichText);
    lQuickSearch = OVNewLabel(&StatusBar, "lQuickSearch");
    QFont bold = lQuickSearch->font();
    bold.setBold(true);
    lQuickSearch->setFont(bold);

    miClearFontCache = OVNewMenuItem(this, QStringLiteral("miClearFontCache"),
                                     QStringLiteral("Clear Font C&ache"));
    connect(miClearFontCache, &QAction::triggered, this, &TOVPreviewPart::ClearFontCache);
}

TOVPreviewPart::~TOVPreviewPart() {
    // The rows' copies point at faces the master records withdraw as they go; the list
    // outlives the part, and tells it nothing more.
    FontListView->Fonts().Clear();
    FontListView->OnChange = nullptr;
    FontListView->OnSelectChange = nullptr;
    FontListView->OnQuickSearchChange = nullptr;
    FontListView->OnFaceFailed = nullptr;
}

TfScanning *TOVPreviewPart::Scanning() {
    if (!fScanning)
        fScanning = new TfScanning(&FWindow);
    return fScanning;
}

// --- Showing and loading --------------------------------------------------------------------

void TOVPreviewPart::Show(
    const TOVLibraryItem &Item,
    const std::function<void(const QStringList &Paths, bool Counted)> &Gathered) {
    // The copies point at faces the master records are about to withdraw.
    FontListView->Fonts().Clear();
    // The mark shows exactly when files failed, however the fill ends.
    const auto mark = qScopeGuard([this] { ShowFailedMark(); });
    const auto showRows = [this] {
        // The search of the item before means nothing here.
        FFilter.Search.clear();
        FontListView->ClearSearchText();
        RebuildRows(true);
        emit Shown();
        ShowFailedMark();
    };
    bool shownEarly = false;
    const bool shown = FFill->Show(Item, *Scanning(), Gathered, [&] {
        shownEarly = true;
        showRows();
    });
    if (!shownEarly) {
        showRows();
    } else if (!shown || FFill->ChangedSinceShown()) {
        // Filled again, or emptied by a Cancel while the folders did not answer.
        ApplyFilter(true, true);
        emit FontsChanged();
    }
    FFill->ReleaseRetired();
}

void TOVPreviewPart::ClearFontCache() {
    FFill->Cache().Clear();
    ShowWindowNotice(FWindow, LangStr(LK_FONT_CACHE_CLEARED), 2500);
}

void TOVPreviewPart::LoadFiles(const QStringList &Paths, bool Replace) {
    const auto mark = qScopeGuard([this] { ShowFailedMark(); });
    FFill->Load(Paths, Replace, *Scanning());
}

void TOVPreviewPart::AddFontFile(const QString &Path) {
    FFill->AddFontFile(Path, FFill->MasterFonts());
    ShowFailedMark();
}

void TOVPreviewPart::MakeCurrent(const QStringList &Paths) {
    const TOVFontList &rows = FontListView->Fonts();
    for (const QString &path : Paths) {
        const QString metrics =
            OVHasFileExtension(path, QLatin1String(".pfb")) ? OVMetricsBeside(path) : QString();
        for (int i = 0; i < rows.Count(); ++i) {
            const QString &file = rows.GetItems(i)->FileName();
            if (OVSameFileName(file, path) ||
                (!metrics.isEmpty() && OVSameFileName(file, metrics)) ||
                OVSameFileName(QFileInfo(file).absolutePath(), path)) {
                FontListView->SetItemIndex(i);
                return;
            }
        }
    }
}

void TOVPreviewPart::ShowFailedMark() {
    lLoadFailed->setVisible(!FFill->FailedFiles().isEmpty());
}

// --- Filter ---------------------------------------------------------------------------------

void TOVPreviewPart::RebuildRows(bool ResetRows) {
    FFill->CopyPassing(FontListView->Fonts(), FFilter);
    if (ResetRows) {
        FontListView->SetTopIndex(0);
        FontListView->SetItemIndex(0);
    }
}

void TOVPreviewPart::ApplyFilter(bool KeepCurrent, bool KeepMarks) {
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
    RebuildRows(false);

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
        ShowSelectionInfo();
    } else {
        FontListView->ClearSelection();
    }
}

void TOVPreviewPart::RemoveFont(int Index, TOVFontList &List) {
    FFill->RemoveFont(Index, List, FontListView->Fonts());
}

void TOVPreviewPart::RemoveFile(const QString &FileName) {
    TOVFontList &master = FFill->MasterFonts();
    const int index = master.IndexOfFileName(FileName);
    if (index >= 0)
        RemoveFont(index, master);
}

void TOVPreviewPart::FontTagsChanged() {
    // The rows show the tags they have now, and the bar lists the tags of the shown fonts.
    ApplyFilter(true, false);
    emit FontsChanged();
}

// --- The working selection ------------------------------------------------------------------

int TOVPreviewPart::GatherSelectedFonts() {
    FSelectedFiles.clear();
    const int current = FontListView->ItemIndex();
    if (current < 0 || current >= FontListView->Fonts().Count())
        return 0;
    if (!FontListView->Selection().isEmpty())
        FSelectedFiles = FontListView->Selection();
    else
        FSelectedFiles << TOVMarkedFont::Of(*FontListView->Fonts()[current], current);
    return int(FSelectedFiles.size());
}

TOVFontInfo *TOVPreviewPart::SelectedRecord(const TOVMarkedFont &Entry) const {
    const TOVFontList &rows = FontListView->Fonts();
    return Entry.Index >= 0 && Entry.Index < rows.Count() ? rows[Entry.Index] : nullptr;
}

TOVSelectionList TOVPreviewPart::SelectedFileEntries() const {
    TOVSelectionList entries;
    QSet<QString> files;
    for (const TOVMarkedFont &entry : FSelectedFiles)
        if (const QString key = OVFileNameKey(entry.FileName); !files.contains(key)) {
            files.insert(key);
            entries << entry;
        }
    return entries;
}

QList<TOVSelectedFont> TOVPreviewPart::SelectedFonts() const {
    QList<TOVSelectedFont> fonts;
    for (const TOVMarkedFont &entry : SelectedFileEntries())
        fonts.append({entry.FileName, SelectedRecord(entry)});
    return fonts;
}

TOVFontInfo *TOVPreviewPart::CurrentFont() const {
    const int current = FontListView->ItemIndex();
    const TOVFontList &rows = FontListView->Fonts();
    return current >= 0 && current < rows.Count() ? rows[current] : nullptr;
}

bool TOVPreviewPart::SelectionHasInstalled() const {
    const TOVFontList &rows = FontListView->Fonts();
    const auto installed = [&rows](int Row) {
        return Row >= 0 && Row < rows.Count() && rows.GetItems(Row)->Installed();
    };
    const TOVSelectionList &marks = FontListView->Selection();
    return marks.isEmpty()
               ? installed(FontListView->ItemIndex())
               : std::any_of(marks.begin(), marks.end(),
                             [&](const TOVMarkedFont &Mark) { return installed(Mark.Index); });
}

// --- Status texts ---------------------------------------------------------------------------

void TOVPreviewPart::PlaceStatus(int Left, int Right) {
    FStatusLeft = Left;
    FStatusRight = Right;
    LayoutStatus();
}

void TOVPreviewPart::LayoutStatus() {
    const int h = lLoadFailed->parentWidget()->height();
    // The mark sits at the splitter's edge, the count 6 pixels after it; in reading order
    // (ui/mirrorplace.h), so that right to left the bar shows them mirrored.
    lLoadFailed->adjustSize();
    OVMove(lLoadFailed, {FStatusLeft, (h - lLoadFailed->height()) / 2});
    lFontCount->adjustSize();
    OVMove(lFontCount,
           {OVLogicalGeometry(lLoadFailed).right() + 1 + 6, (h - lFontCount->height()) / 2});
    lSelInfo2->adjustSize();
    OVMove(lSelInfo2,
           {OVLogicalGeometry(lFontCount).right() + 1 + 30, (h - lSelInfo2->height()) / 2});
    lQuickSearch->adjustSize();
    OVMove(lQuickSearch, {FStatusRight - lQuickSearch->width(), (h - lQuickSearch->height()) / 2});
}

void TOVPreviewPart::ShowFontCount() {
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
    LayoutStatus();
    ShowSelectionInfo();
}

void TOVPreviewPart::ShowSelectionInfo() {
    const TOVSelectionList &marks = FontListView->Selection();
    if (marks.isEmpty()) {
        lSelInfo2->clear();
        LayoutStatus();
        return;
    }
    const TOVFontList &rows = FontListView->Fonts();
    qint64 size = 0;
    for (int i = 0; i < rows.Count(); ++i)
        if (rows.GetItems(i)->Selected())
            size += rows.GetItems(i)->FileSize();
    const char *key = marks.size() < 2 ? LK_OVSTR_SELINFO1 : LK_OVSTR_SELINFO2;
    lSelInfo2->setText(LangFormat(QString::fromLatin1(key), {int(marks.size()), Megabytes(size)}));
    LayoutStatus();
}

void TOVPreviewPart::ShowFailedFiles() {
    TfErrorFiles::Execute(FFill->FailedFiles(), &FWindow);
}

void TOVPreviewPart::SetMenus(QMenu *CheckColumn, QMenu *Fonts) {
    FCheckMenu = CheckColumn;
    FFontMenu = Fonts;
}

// --- Events ---------------------------------------------------------------------------------

bool TOVPreviewPart::eventFilter(QObject *Watched, QEvent *Event) {
    if (Watched == lLoadFailed && Event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent *>(Event)->button() == Qt::LeftButton &&
            !FFill->FailedFiles().isEmpty())
            ShowFailedFiles();
        return true;
    }
    if (Watched == lLoadFailed && Event->type() == QEvent::KeyPress &&
        OVIsActivationKey(*static_cast<QKeyEvent *>(Event))) {
        if (!FFill->FailedFiles().isEmpty())
            ShowFailedFiles();
        return true;
    }
    if (Watched != FontListView)
        return QObject::eventFilter(Watched, Event);
    if (ListDragEvent(Event))
        return true;
    if (Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::MouseMove ||
        Event->type() == QEvent::MouseButtonRelease)
        return ListMouseEvent(static_cast<QMouseEvent *>(Event));
    if (Event->type() == QEvent::MouseButtonDblClick) {
        // The font file opens in the desktop's handler of its kind.
        const auto *mouse = static_cast<QMouseEvent *>(Event);
        const QPoint at = mouse->position().toPoint() - FontListView->contentsRect().topLeft();
        const int row = FontListView->ItemAtPos(at.x(), at.y());
        if (mouse->button() == Qt::LeftButton && row >= 0)
            OVOpenOnDesktop(&FWindow, QUrl::fromLocalFile(FontListView->Fonts()[row]->FileName()));
    } else if (Event->type() == QEvent::ContextMenu) {
        // A right click in the check column offers marking; elsewhere, or from the menu
        // key, the font menu.
        const auto *menu = static_cast<QContextMenuEvent *>(Event);
        QMenu *popup =
            menu->reason() == QContextMenuEvent::Mouse && FontListView->IsCheckColumn(menu->pos())
                ? FCheckMenu.data()
                : FFontMenu.data();
        if (popup)
            popup->popup(menu->globalPos());
        return true;
    }
    return QObject::eventFilter(Watched, Event);
}

// --- Drag and drop --------------------------------------------------------------------------

namespace {

// What of a drop can be opened: folders, and files by their extensions; the rest (a text
// file dragged along with fonts) is passed over.
QStringList DroppedFonts(const QMimeData &Data) {
    QStringList paths;
    for (const QString &path : OVDroppedLocalPaths(Data))
        if (OVIsOpenableFontFile(path) || QFileInfo(path).isDir())
            paths << path;
    return paths;
}

} // namespace

bool TOVPreviewPart::ListDragEvent(QEvent *Event) {
    const QEvent::Type type = Event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto *drop = static_cast<QDropEvent *>(Event);
    const Qt::DropAction action = OVDropActionTaken(*drop);
    // The list's own rows dropped back on it show nothing new.
    const QStringList paths = drop->source() == FontListView || action == Qt::IgnoreAction
                                  ? QStringList()
                                  : DroppedFonts(*drop->mimeData());
    if (paths.isEmpty()) {
        drop->ignore();
        return true;
    }
    drop->setDropAction(action);
    drop->accept();
    // Read once the drop is over, so that the program they came from hears at once that
    // they were taken, not after a progress window.
    if (type == QEvent::Drop)
        QTimer::singleShot(0, this, [this, paths] { emit FilesDropped(paths); });
    return true;
}

bool TOVPreviewPart::ListMouseEvent(QMouseEvent *Event) {
    const QPoint at = Event->position().toPoint();
    switch (Event->type()) {
    case QEvent::MouseButtonPress: {
        // A drag begins on a row's title or sample; the check column is for marking.
        const QPoint client = at - FontListView->contentsRect().topLeft();
        const bool fromRow = Event->button() == Qt::LeftButton && !FontListView->IsCheckColumn(at);
        FDragRow = fromRow ? FontListView->ItemAtPos(client.x(), client.y()) : -1;
        FDragFrom = at;
        return false;
    }
    case QEvent::MouseMove:
        if (FDragRow < 0 || !(Event->buttons() & Qt::LeftButton) ||
            (at - FDragFrom).manhattanLength() < QApplication::startDragDistance())
            return false;
        StartRowDrag();
        return true;
    default:
        FDragRow = -1;
        return false;
    }
}

void TOVPreviewPart::StartRowDrag() {
    const int row = std::exchange(FDragRow, -1);
    const TOVFontList &rows = FontListView->Fonts();
    if (row < 0 || row >= rows.Count())
        return;
    // A marked row takes the marked ones along, in marking order; another goes alone.
    QList<const TOVFontInfo *> fonts;
    if (rows.GetItems(row)->Selected()) {
        for (const TOVMarkedFont &mark : FontListView->Selection())
            if (const int index = FontListView->RowOf(mark); index >= 0)
                fonts << rows.GetItems(index);
    } else {
        fonts << rows.GetItems(row);
    }
    // Each file once (the faces of a collection share one); a Type 1 font's outline goes
    // with its metrics file, as a copy takes both.
    QList<QUrl> urls;
    QStringList paths;
    QSet<QString> seen;
    const auto add = [&](const QString &Path) {
        if (Path.isEmpty() || seen.contains(OVFileNameKey(Path)))
            return;
        seen.insert(OVFileNameKey(Path));
        urls << QUrl::fromLocalFile(Path);
        paths << Path;
    };
    for (const TOVFontInfo *font : std::as_const(fonts)) {
        add(font->FileName());
        if (font->Format() == TFontFileFormat::ffType1 && font->Type1Info())
            add(font->Type1Info()->PfbFileName);
    }
    auto *data = new QMimeData;
    data->setUrls(urls);
    // Terminals and text fields take the paths.
    data->setText(paths.join(u'\n'));
    auto *drag = new QDrag(FontListView);
    drag->setMimeData(data);
    // Never a move: the files stay where the list shows them.
    drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
}

// --- Skin -----------------------------------------------------------------------------------

void TOVPreviewPart::ApplySkin(const TOVSkin &Skin) {
    // The rows lay their icons out by the pictures' pixels: the plain pictures.
    for (size_t i = 0; i < OVSkinXml::ListIcons.size(); ++i)
        if (const TOVSkinElement *e = Skin.FindElement(OVSkinXml::ListIcons[i]))
            if (const QImage icon = e->Picture(1.0); !icon.isNull())
                FontListView->SetIcon(TOVListIcon(i), icon);
    FontListView->update();
    if (TOVScrollBar *bar = FontListView->ScrollBar())
        OVSkinScrollBar(*bar, Skin);
}
