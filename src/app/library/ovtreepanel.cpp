#include "app/library/ovtreepanel.h"

#include "app/library/ovtreepanelaccessible.h"
#include "ui/ovscrollbar.h"
#include "ui/themecolors.h"

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QLinearGradient>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <utility>

namespace {

const QColor clFocusTop(0x99, 0x99, 0x99);
const QColor clFocusBottom(0x66, 0x66, 0x66);
const QColor clFocusLine1(0x80, 0x80, 0x80);
const QColor clFocusLine2(0xA0, 0xA0, 0xA0);
const QColor clCaptionShadow(0x55, 0x55, 0x55);
const QColor clTitle(0x66, 0x66, 0x66);
const QColor clHotFill(0xEE, 0xEE, 0xEE);
const QColor clHotBorder(0xAA, 0xAA, 0xAA);
const QColor clSilver(0xC0, 0xC0, 0xC0);
const QColor clGlyphDark(0x99, 0x99, 0x99);
const QColor clGlyphLight(0xEE, 0xEE, 0xEE);

// Steps of luminance on the 0..240 scale of the hue-luminance-saturation model, as the
// focused row pales when the pane loses the focus.
constexpr int UnfocusedLumaSteps = 45;

QColor AdjustLuma(const QColor &Color, int Steps) {
    constexpr int hlsMax = 240;
    int h, s, l;
    Color.getHsl(&h, &s, &l);
    int luma = (l * hlsMax + 127) / 255 + Steps;
    luma = std::clamp(luma, 0, hlsMax);
    return QColor::fromHsl(h, s, (luma * 255 + hlsMax / 2) / hlsMax);
}

// Left is the leading edge: the painter takes the pane's direction (paintEvent), so right
// to left it means the right edge.
constexpr int TextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

} // namespace

// The designed colours on a light palette; on a dark one, shades of the palette's window
// and text colours. The focused row keeps its grey band with white text on either.
struct TOVTreePanel::TLook {
    QColor Title, TitleShadow; // an invalid shadow is not drawn
    QColor Caption, Info;
    QColor HotFill, HotBorder;
    QColor GlyphFace, GlyphShadow;
};

TOVTreePanel::TLook TOVTreePanel::Look() const {
    const QPalette &p = palette();
    if (!OVIsDarkPalette(p))
        return {clTitle,   QColor(Qt::white), QColor(Qt::black), clSilver,
                clHotFill, clHotBorder,       clGlyphDark,       QColor(Qt::white)};
    const QColor text = p.color(QPalette::WindowText);
    const QColor ground = Color();
    return {OVMix(text, ground, 65),
            QColor(),
            text,
            OVMix(text, ground, 50),
            OVMix(text, ground, 12),
            OVMix(text, ground, 30),
            OVMix(text, ground, 55),
            QColor()};
}

QRect TOVTreePanel::Visual(const QRect &Logical) const {
    if (layoutDirection() != Qt::RightToLeft)
        return Logical;
    return {width() - Logical.x() - Logical.width(), Logical.y(), Logical.width(),
            Logical.height()};
}

int TOVTreePanel::LogicalX(int X) const {
    return layoutDirection() == Qt::RightToLeft ? width() - 1 - X : X;
}

TOVTreePanel::TOVTreePanel(QWidget *Parent)
    : QWidget(Parent)
    , FScrollBar(new TOVScrollBar(this)) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent); // every pixel is painted
    setMouseTracking(true);                // hints follow the mouse (main window)

    FScrollBar->SetKind(TScrollBarKind::sbVertical);
    FScrollBar->hide();
    FScrollBar->installEventFilter(this);
    FScrollBar->OnScroll = [this](TOVScrollBar *, TScrollCode, int &ScrollPos) {
        FScrollOffset = ScrollPos;
        update();
    };

    FChangeTimer.setSingleShot(true);
    FChangeTimer.setInterval(FChangeDelay);
    connect(&FChangeTimer, &QTimer::timeout, this, &TOVTreePanel::ChangeTimerTimer);

    FSections.OnChange = [this] {
        SectionsChanged();
    };
    FSections.OnDeleting = [this](TOVTreePanelItem *Item) {
        ItemDeleting(Item);
    };

    FExpandGlyph = ChooseExpandGlyph(QFontDatabase::families());
    FNoWingdings3 = FExpandGlyph != TOVExpandGlyph::egWingdings3;
    FontChanged();
}

TOVTreePanel::~TOVTreePanel() {
    FChangeTimer.stop();
    FSections.OnChange = nullptr;
    FSections.OnDeleting = nullptr;
}

TOVExpandGlyph TOVTreePanel::ChooseExpandGlyph(const QStringList &Families) {
    // Exact family names: a font configuration would happily stand in any font for them.
    if (Families.contains(QStringLiteral("Wingdings 3"), Qt::CaseInsensitive))
        return TOVExpandGlyph::egWingdings3;
    if (Families.contains(QStringLiteral("Webdings"), Qt::CaseInsensitive))
        return TOVExpandGlyph::egWebdings;
    return TOVExpandGlyph::egTriangle;
}

QSize TOVTreePanel::sizeHint() const {
    return {200, 300};
}

// --- Sections -----------------------------------------------------------------------------

int TOVTreePanel::AddSection(const QString &Caption) {
    return FSections.Add(Caption);
}

int TOVTreePanel::InsertSection(int Index, const QString &Caption) {
    return FSections.Insert(Index, Caption);
}

void TOVTreePanel::DeleteSection(int Index) {
    FSections.Delete(Index);
}

void TOVTreePanel::ClearSections() {
    FSections.Clear();
}

void TOVTreePanel::SectionsChanged() {
    UpdateScrollBar();
    update();
    TOVAccessibleTreePanel::Changed(this);
}

void TOVTreePanel::ItemDeleting(TOVTreePanelItem *Item) {
    TOVAccessibleTreePanel::ItemDeleting(this, Item);
    // Losing the focused item is a change of focus: the main window then shows nothing.
    if (Item == FFocusedItem)
        SetFocusedItem(nullptr);
    if (Item == FPressedItem)
        FPressedItem = nullptr;
    if (Item == FHotItem)
        FHotItem = nullptr;
    if (Item == FPopupItem)
        FPopupItem = nullptr;
    if (Item == FDragOverItem)
        FDragOverItem = nullptr;
}

TOVTreePanelSection *TOVTreePanel::SectionOf(const TOVTreePanelItem *Item) const {
    return Item && Item->Owner() ? Item->Owner()->Section() : nullptr;
}

// --- Look -----------------------------------------------------------------------------------

QColor TOVTreePanel::Color() const {
    if (FColor.isValid())
        return FColor;
    return OVToneColor(palette(), QColor(DesignedColor), QPalette::Window);
}

void TOVTreePanel::SetColor(const QColor &Value) {
    if (FColor == Value)
        return;
    FColor = Value;
    update();
}

void TOVTreePanel::SetPadding(const QMargins &Value) {
    if (FPadding == Value)
        return;
    FPadding = Value;
    UpdateScrollBar();
    update();
}

void TOVTreePanel::FontChanged() {
    FRowHeight =
        std::max(DefaultRowHeight, fontMetrics().size(0, QStringLiteral("Ag")).height() + 4);
    FScrollBar->SetSmallChange(FRowHeight);
    UpdateScrollBar();
    update();
}

void TOVTreePanel::changeEvent(QEvent *Event) {
    if (Event->type() == QEvent::FontChange) {
        FontChanged();
    } else if (Event->type() == QEvent::LayoutDirectionChange) {
        PlaceScrollBar();
        update();
    } else if (Event->type() == QEvent::EnabledChange || Event->type() == QEvent::PaletteChange) {
        update();
    }
    QWidget::changeEvent(Event);
}

// --- Layout --------------------------------------------------------------------------------

bool TOVTreePanel::LayoutIsCurrent() const {
    if (FLayout.Stamp == 0 || FSections.Generation() > FLayout.Stamp)
        return false;
    for (int s = 0; s < FSections.Count(); ++s)
        if (FSections[s]->Items().Generation() > FLayout.Stamp)
            return false;
    return true;
}

const TOVTreePanel::TLayout &TOVTreePanel::Layout() const {
    if (LayoutIsCurrent())
        return FLayout;
    FLayout.Stamp = OVNextTreeGeneration();
    FLayout.Rows.clear();
    FLayout.VisibleItems = 0;
    int y = FPadding.top();
    for (int s = 0; s < FSections.Count(); ++s) {
        const TOVTreePanelSection *section = FSections[s];
        FLayout.Rows.push_back({section, nullptr, y});
        y += FRowHeight;
        const TOVTreePanelItems &items = section->Items();
        int i = 0;
        while (i < items.Count()) {
            TOVTreePanelItem *item = items[i];
            FLayout.Rows.push_back({section, item, y});
            ++FLayout.VisibleItems;
            y += FRowHeight;
            ++i;
            // A folded item hides its whole subtree.
            if (!item->Expanded())
                while (i < items.Count() && items[i]->Level() > item->Level())
                    ++i;
        }
        y += FSectionGap;
    }
    return FLayout;
}

size_t TOVTreePanel::FirstRowBelow(int Y) const {
    const std::vector<TRow> &rows = Layout().Rows;
    // Rows lie top to bottom, each RowHeight high.
    return size_t(std::partition_point(rows.begin(), rows.end(),
                                       [&](const TRow &R) { return R.Top + FRowHeight <= Y; }) -
                  rows.begin());
}

int TOVTreePanel::ClientRight() const {
    return width() - (FScrollBar->isHidden() ? 0 : FScrollBar->width());
}

TOVTreePanelItem *TOVTreePanel::GetItemAt(int, int Y) const {
    const int at = Y + FScrollOffset;
    const std::vector<TRow> &rows = Layout().Rows;
    const size_t i = FirstRowBelow(at);
    // Strictly inside: a row's top line belongs to no item.
    if (i < rows.size() && rows[i].Top < at)
        return rows[i].Item;
    return nullptr;
}

QRect TOVTreePanel::GetItemRect(const TOVTreePanelItem *Item) const {
    const TOVTreePanelSection *section = SectionOf(Item);
    if (!section || section->SectionIndex() < 0)
        return {};
    // Rows are ordered by section, then by item index (a title before its items).
    const auto Key = [](const TRow &R) {
        return std::pair(R.Section->SectionIndex(), R.Item ? R.Item->Index() : -1);
    };
    const std::pair wanted(section->SectionIndex(), Item->Index());
    const std::vector<TRow> &rows = Layout().Rows;
    const auto row = std::partition_point(rows.begin(), rows.end(),
                                          [&](const TRow &R) { return Key(R) < wanted; });
    if (row == rows.end() || row->Item != Item)
        return {}; // inside a folded group
    const int left = Item->Level() * FIndent + FPadding.left() + 36;
    return Visual({left, row->Top - FScrollOffset, ClientRight() - left, FRowHeight});
}

QRect TOVTreePanel::GetSectionTitleRect(const TOVTreePanelSection *Section) const {
    for (const TRow &row : Layout().Rows)
        if (!row.Item && row.Section == Section)
            return Visual({0, row.Top - FScrollOffset, ClientRight(), FRowHeight});
    return {};
}

void TOVTreePanel::UpdateItem(const TOVTreePanelItem *Item) {
    const QRect rect = GetItemRect(Item);
    if (!rect.isNull())
        update(Visual(QRect(0, rect.top(), ClientRight(), rect.height())));
}

bool TOVTreePanel::IsExpandArea(const TOVTreePanelItem *Item, int X, int Y) const {
    if (!Item)
        return false;
    X = LogicalX(X);
    const int left = FPadding.left() + Item->Level() * FIndent;
    if (X < left || X >= left + GlyphWidth)
        return false;
    const QRect rect = GetItemRect(Item);
    if (rect.isNull())
        return false;
    const int m = (FRowHeight - GlyphWidth) / 2;
    return Y > rect.top() + m && Y < rect.top() + FRowHeight - m;
}

void TOVTreePanel::UpdateScrollBar() {
    const int n = FSections.Count();
    const int visible = Layout().VisibleItems;
    const int total = n * FRowHeight + std::max(0, n - 1) * FSectionGap + visible * FRowHeight;
    if (n > 0 && height() < total) {
        FScrollBar->SetMax(total + FPadding.top());
        FScrollBar->SetPageSize(height());
        FScrollBar->SetLargeChange(height());
        if (FScrollBar->isHidden()) {
            FScrollBar->show();
            PlaceScrollBar();
        }
    } else {
        FScrollBar->hide();
        // Everything fits: nothing may stay scrolled out of reach.
        FScrollBar->SetPosition(0);
        FScrollOffset = 0;
    }
}

void TOVTreePanel::PlaceScrollBar() {
    FScrollBar->setGeometry(
        Visual(QRect(width() - FScrollBar->width(), 0, FScrollBar->width(), height())));
}

bool TOVTreePanel::eventFilter(QObject *Watched, QEvent *Event) {
    // The skin sets the bar's width; it stays against the far edge, full height.
    if (Watched == FScrollBar && Event->type() == QEvent::Resize &&
        FScrollBar->geometry() !=
            Visual(QRect(width() - FScrollBar->width(), 0, FScrollBar->width(), height())))
        PlaceScrollBar();
    return QWidget::eventFilter(Watched, Event);
}

void TOVTreePanel::resizeEvent(QResizeEvent *Event) {
    PlaceScrollBar();
    UpdateScrollBar();
    QWidget::resizeEvent(Event);
}

void TOVTreePanel::MakeFocusedVisible() {
    if (!FFocusedItem || FScrollBar->isHidden())
        return;
    const QRect rect = GetItemRect(FFocusedItem);
    if (rect.isNull())
        return;
    if (rect.top() < 0)
        FScrollBar->SetPosition(FScrollOffset + rect.top());
    else if (rect.top() > height() - FRowHeight)
        FScrollBar->SetPosition(FScrollOffset + rect.top() - height() / 2);
}

// --- Focus and its delayed notice ----------------------------------------------------------------

void TOVTreePanel::SetFocusedItem(TOVTreePanelItem *Item) {
    if (Item == FFocusedItem)
        return;
    TOVTreePanelItem *previous = FFocusedItem;
    UpdateItem(FFocusedItem);
    FFocusedItem = Item;
    UpdateItem(FFocusedItem);
    MakeFocusedVisible();
    TOVAccessibleTreePanel::FocusChanged(this, previous);
    if (OnChange) {
        FChangeTimer.stop();
        FChangeTimer.setInterval(FChangeDelay);
        FChangeTimer.start();
    }
}

void TOVTreePanel::ChangeTimerTimer() {
    FChangeTimer.stop();
    if (OnChange)
        OnChange(this);
}

void TOVTreePanel::SetChangeDelay(int Milliseconds) {
    FChangeDelay = Milliseconds;
    FChangeTimer.setInterval(Milliseconds);
}

void TOVTreePanel::SetDragOverItem(TOVTreePanelItem *Item) {
    if (Item == FDragOverItem)
        return;
    UpdateItem(FDragOverItem);
    FDragOverItem = Item;
    UpdateItem(FDragOverItem);
}

// --- Mouse
// -----------------------------------------------------------------------------------------

void TOVTreePanel::mousePressEvent(QMouseEvent *Event) {
    setFocus(Qt::MouseFocusReason);
    FMousePoint = Event->position().toPoint();
    FPressedItem = GetItemAt(FMousePoint.x(), FMousePoint.y());
    if (Event->button() == Qt::LeftButton && FPressedItem && FPressedItem->HasChildren() &&
        IsExpandArea(FPressedItem, FMousePoint.x(), FMousePoint.y())) {
        FPressedItem->SetExpanded(!FPressedItem->Expanded());
        TOVAccessibleTreePanel::ExpandedChanged(this, FPressedItem);
    }
    QWidget::mousePressEvent(Event);
}

void TOVTreePanel::mouseReleaseEvent(QMouseEvent *Event) {
    const QPoint point = Event->position().toPoint();
    if (Event->button() == Qt::LeftButton) {
        TOVTreePanelItem *item = GetItemAt(point.x(), point.y());
        if (item && item == FPressedItem &&
            (!item->HasChildren() || !IsExpandArea(item, point.x(), point.y())))
            SetFocusedItem(item);
    }
    FPressedItem = nullptr;
    QWidget::mouseReleaseEvent(Event);
}

void TOVTreePanel::mouseMoveEvent(QMouseEvent *Event) {
    if (OnMouseMove)
        OnMouseMove(this, Event);
    QWidget::mouseMoveEvent(Event);
}

void TOVTreePanel::leaveEvent(QEvent *Event) {
    if (OnMouseLeave)
        OnMouseLeave(this);
    QWidget::leaveEvent(Event);
}

void TOVTreePanel::contextMenuEvent(QContextMenuEvent *Event) {
    if (!FPopupMenu) {
        Event->ignore();
        return;
    }
    QPoint point = Event->pos();
    TOVTreePanelItem *item = nullptr;
    if (Event->reason() == QContextMenuEvent::Keyboard) {
        // The menu key acts on the focused item, below its row.
        item = FFocusedItem;
        const QRect rect = GetItemRect(item);
        if (!rect.isNull())
            point = QPoint(rect.left(), rect.top() + rect.height());
    } else {
        item = GetItemAt(point.x(), point.y());
    }
    FHotItem = item;
    FPopupItem = item;
    UpdateItem(FHotItem);
    FPopupMenu->exec(mapToGlobal(point));
    // The command may have deleted the item; ItemDeleting cleared it then.
    UpdateItem(FHotItem);
    FHotItem = nullptr;
}

void TOVTreePanel::wheelEvent(QWheelEvent *Event) {
    if (FScrollBar->isHidden()) {
        Event->ignore();
        return;
    }
    // Touchpads send fractions of a notch; they add up.
    FWheelRemainder += Event->angleDelta().y();
    const int notches = FWheelRemainder / QWheelEvent::DefaultDeltasPerStep;
    FWheelRemainder %= QWheelEvent::DefaultDeltasPerStep;
    if (notches != 0)
        FScrollBar->SetPosition(FScrollBar->Position() - notches * FScrollBar->SmallChange());
    Event->accept();
}

// --- Keys
// --------------------------------------------------------------------------------------------

void TOVTreePanel::MoveFocus(bool Down) {
    const int n = FSections.Count();
    TOVTreePanelSection *section = SectionOf(FFocusedItem);
    if (!FFocusedItem || !section) {
        // Nothing focused yet: start at the top (or the bottom going up).
        for (int k = 0; k < n; ++k) {
            const TOVTreePanelItems &items = FSections[Down ? k : n - 1 - k]->Items();
            const int i = Down ? (items.Count() > 0 ? 0 : -1) : items.LastVisibleIndex();
            if (i >= 0) {
                SetFocusedItem(items[i]);
                return;
            }
        }
        return;
    }
    const int next = Down ? FFocusedItem->NextVisibleIndex() : FFocusedItem->PrevVisibleIndex();
    if (next >= 0) {
        SetFocusedItem(section->Items()[next]);
        return;
    }
    if (Down) {
        for (int s = section->SectionIndex() + 1; s < n; ++s)
            if (FSections[s]->Items().Count() > 0) {
                SetFocusedItem(FSections[s]->Items()[0]);
                return;
            }
    } else {
        for (int s = section->SectionIndex() - 1; s >= 0; --s) {
            const int last = FSections[s]->Items().LastVisibleIndex();
            if (last >= 0) {
                SetFocusedItem(FSections[s]->Items()[last]);
                return;
            }
        }
    }
}

void TOVTreePanel::keyPressEvent(QKeyEvent *Event) {
    const bool plain =
        !(Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    // Right to left, the arrow pointing into the text unfolds.
    int key = Event->key();
    if (layoutDirection() == Qt::RightToLeft && (key == Qt::Key_Left || key == Qt::Key_Right))
        key = key == Qt::Key_Left ? Qt::Key_Right : Qt::Key_Left;
    if (plain) {
        switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right: {
            // Left folds, Right unfolds.
            const bool unfold = key == Qt::Key_Right;
            if (FFocusedItem && FFocusedItem->HasChildren() && FFocusedItem->Expanded() != unfold) {
                FFocusedItem->SetExpanded(unfold);
                TOVAccessibleTreePanel::ExpandedChanged(this, FFocusedItem);
            }
            Event->accept();
            return;
        }
        case Qt::Key_Up:
            MoveFocus(false);
            Event->accept();
            return;
        case Qt::Key_Down:
            MoveFocus(true);
            Event->accept();
            return;
        default:
            break;
        }
    }
    QWidget::keyPressEvent(Event);
}

// Only the focused item depends on the focus (QWidget's own handlers would repaint the
// whole pane); with none, the frame runs round the pane.
void TOVTreePanel::RepaintFocus() {
    if (FFocusedItem)
        UpdateItem(FFocusedItem);
    else
        update();
}

void TOVTreePanel::focusInEvent(QFocusEvent *Event) {
    RepaintFocus();
    TOVAccessibleTreePanel::FocusIn(this);
    Event->accept();
}

void TOVTreePanel::focusOutEvent(QFocusEvent *Event) {
    RepaintFocus();
    Event->accept();
}

// --- Drag and drop
// ----------------------------------------------------------------------------------

void TOVTreePanel::dragEnterEvent(QDragEnterEvent *Event) {
    if (OnDragMove)
        OnDragMove(this, Event);
    else
        Event->ignore();
}

void TOVTreePanel::dragMoveEvent(QDragMoveEvent *Event) {
    if (OnDragMove)
        OnDragMove(this, Event);
    else
        Event->ignore();
}

void TOVTreePanel::dragLeaveEvent(QDragLeaveEvent *Event) {
    if (OnDragLeave)
        OnDragLeave(this);
    QWidget::dragLeaveEvent(Event);
}

void TOVTreePanel::dropEvent(QDropEvent *Event) {
    if (OnDrop)
        OnDrop(this, Event);
    else
        Event->ignore();
}

// --- Painting
// ------------------------------------------------------------------------------------------

void TOVTreePanel::paintEvent(QPaintEvent *Event) {
    // Only the rows the changed region touches are drawn, each once: a focus change paints
    // two rows, however many items lie above them.
    QPainter p(this);
    p.setLayoutDirection(layoutDirection()); // texts align to the rows' start
    p.setClipRegion(Event->region());
    p.fillRect(Event->rect(), Color());
    const std::vector<TRow> &rows = Layout().Rows;
    size_t next = 0; // the rows before it are painted
    // The region's rectangles come top to bottom.
    for (const QRect &area : Event->region()) {
        const size_t end = FirstRowBelow(area.bottom() + FScrollOffset + FRowHeight);
        for (size_t i = std::max(next, FirstRowBelow(area.top() + FScrollOffset)); i < end; ++i) {
            const TRow &row = rows[i];
            if (row.Item)
                PaintItem(p, *row.Item, row.Top - FScrollOffset);
            else
                PaintTitle(p, *row.Section, row.Top - FScrollOffset);
        }
        next = std::max(next, end);
    }
    if (hasFocus() && (!FFocusedItem || GetItemRect(FFocusedItem).isNull())) {
        p.setPen(palette().color(QPalette::Highlight));
        p.setBrush(Qt::NoBrush);
        p.drawRect(Visual(QRect(0, 0, ClientRight(), height())).adjusted(0, 0, -1, -1));
    }
}

void TOVTreePanel::PaintTitle(QPainter &P, const TOVTreePanelSection &Section, int Top) {
    QFont bold = font();
    bold.setBold(true);
    P.setFont(bold);
    const int width = ClientRight() - FPadding.left();
    const QString title =
        QFontMetrics(bold).elidedText(Section.Caption(), Qt::ElideRight, width - 1);
    const TLook look = Look();
    if (look.TitleShadow.isValid()) {
        P.setPen(look.TitleShadow);
        P.drawText(Visual(QRect(FPadding.left() + 1, Top + 1, width, FRowHeight)), TextFlags,
                   title);
    }
    P.setPen(look.Title);
    P.drawText(Visual(QRect(FPadding.left(), Top, width, FRowHeight)), TextFlags, title);
}

void TOVTreePanel::PaintItem(QPainter &P, const TOVTreePanelItem &Item, int Top) {
    const int right = ClientRight();
    const QRect row(0, Top, right, FRowHeight);
    const int x0 = FPadding.left() + Item.Level() * FIndent;
    const bool focused = &Item == FFocusedItem;
    const TLook look = Look();

    QFont regular = font();
    regular.setBold(false);
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics regularMetrics(regular);
    const int infoWidth = Item.Info().isEmpty() ? 0 : regularMetrics.horizontalAdvance(Item.Info());

    const int captionLeft =
        x0 + GlyphWidth + (FImages.Count() > 0 ? FImages.Items(0).width() : 0) + 4;
    const int captionRight = right - (Item.Info().isEmpty() ? 0 : infoWidth + 4);
    const int captionWidth = std::max(0, captionRight - captionLeft);

    if (focused) {
        const int luma = hasFocus() ? 0 : UnfocusedLumaSteps;
        QLinearGradient gradient(0, Top, 0, Top + FRowHeight);
        gradient.setColorAt(0, AdjustLuma(clFocusTop, luma));
        gradient.setColorAt(1, AdjustLuma(clFocusBottom, luma));
        P.fillRect(Visual(row), gradient);
        P.fillRect(Visual(QRect(0, Top, right, 1)), AdjustLuma(clFocusLine1, luma));
        P.fillRect(Visual(QRect(0, Top + 1, right, 1)), AdjustLuma(clFocusLine2, luma));

        P.setFont(bold);
        const QString caption =
            QFontMetrics(bold).elidedText(Item.Caption(), Qt::ElideRight, captionWidth);
        P.setPen(clCaptionShadow);
        P.drawText(Visual(QRect(captionLeft + 2, Top + 2, captionWidth, FRowHeight)), TextFlags,
                   caption);
        P.setPen(Qt::white);
        P.drawText(Visual(QRect(captionLeft + 1, Top + 1, captionWidth, FRowHeight)), TextFlags,
                   caption);
    } else {
        if (&Item == FHotItem || &Item == FDragOverItem) {
            P.save();
            P.setRenderHint(QPainter::Antialiasing);
            P.setPen(look.HotBorder);
            P.setBrush(look.HotFill);
            P.drawRoundedRect(QRectF(Visual(row)).adjusted(1.5, 0.5, -1.5, -0.5), 2.5, 2.5);
            P.restore();
        }
        P.setFont(regular);
        P.setPen(look.Caption);
        P.drawText(Visual(QRect(captionLeft, Top, captionWidth, FRowHeight)), TextFlags,
                   regularMetrics.elidedText(Item.Caption(), Qt::ElideRight, captionWidth));
    }

    if (!Item.Info().isEmpty()) {
        P.setFont(regular);
        P.setPen(focused ? QColor(Qt::white) : look.Info);
        P.drawText(Visual(QRect(right - 4 - infoWidth, Top, infoWidth, FRowHeight)),
                   Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, Item.Info());
    }

    if (Item.HasChildren() && FImages.Count() > 1)
        PaintGlyph(P, Item, Visual(QRect(x0, Top, GlyphWidth, FRowHeight)));

    if (Item.ImageIndex() >= 0 && Item.ImageIndex() < FImages.Count()) {
        const QImage &picture = FImages.Items(Item.ImageIndex());
        const QRect place(x0 + GlyphWidth, Top + (FRowHeight - picture.height()) / 2,
                          picture.width(), picture.height());
        FImages.Draw(P, Item.ImageIndex(), Visual(place).topLeft());
    }

    // The keyboard's place: a bar in the desktop's selection colour at the row's start.
    if (focused && hasFocus())
        P.fillRect(Visual(QRect(0, Top, FocusBarWidth, FRowHeight)),
                   palette().color(QPalette::Highlight));
}

void TOVTreePanel::PaintGlyph(QPainter &P, const TOVTreePanelItem &Item, const QRect &Area) {
    const bool focused = &Item == FFocusedItem;
    const TLook look = Look();
    const QColor shadow = focused ? clGlyphDark : look.GlyphShadow;
    const QColor face = focused ? clGlyphLight : look.GlyphFace;
    const bool open = Item.Expanded();
    // The symbol fonts have no pointer into right-to-left text: the shape serves there.
    const bool mirrored = layoutDirection() == Qt::RightToLeft;

    if (FExpandGlyph == TOVExpandGlyph::egTriangle || mirrored) {
        // Neither symbol font is installed: the same pointer drawn as a shape.
        const QPoint c = Area.center();
        const int ahead = mirrored ? -2 : 2;
        const QPolygon shape =
            open ? QPolygon({QPoint(c.x() - 4, c.y() - 2), QPoint(c.x() + 4, c.y() - 2),
                             QPoint(c.x(), c.y() + 2)})
                 : QPolygon({QPoint(c.x() - ahead, c.y() - 4), QPoint(c.x() + ahead, c.y()),
                             QPoint(c.x() - ahead, c.y() + 4)});
        P.save();
        P.setRenderHint(QPainter::Antialiasing);
        P.setPen(Qt::NoPen);
        if (shadow.isValid()) {
            P.setBrush(shadow);
            P.drawPolygon(shape.translated(1, 1));
        }
        P.setBrush(face);
        P.drawPolygon(shape);
        P.restore();
        return;
    }

    QFont symbol = font();
    symbol.setBold(false);
    QChar glyph;
    if (FExpandGlyph == TOVExpandGlyph::egWingdings3) {
        symbol.setFamily(QStringLiteral("Wingdings 3"));
        glyph = QChar(open ? 113 : 117); // down and right pointers
    } else {
        symbol.setFamily(QStringLiteral("Webdings"));
        glyph = QChar(open ? 54 : 52); // down and right pointers
    }
    P.setFont(symbol);
    if (shadow.isValid()) {
        P.setPen(shadow);
        P.drawText(Area.translated(1, 1), TextFlags, QString(glyph));
    }
    P.setPen(face);
    P.drawText(Area, TextFlags, QString(glyph));
}
