#include "app/library/ovtreepanel.h"

#include "ui/ovscrollbar.h"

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
    constexpr int HlsMax = 240;
    int H, S, L;
    Color.getHsl(&H, &S, &L);
    int Luma = (L * HlsMax + 127) / 255 + Steps;
    Luma = std::clamp(Luma, 0, HlsMax);
    return QColor::fromHsl(H, S, (Luma * 255 + HlsMax / 2) / HlsMax);
}

constexpr int TextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

} // namespace

TOVTreePanel::TOVTreePanel(QWidget *Parent)
    : QWidget(Parent)
    , FScrollBar(new TOVScrollBar(this))
    , FColor(palette().color(QPalette::Window)) {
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

void TOVTreePanel::DeleteSection(int Index) {
    FSections.Delete(Index);
}

void TOVTreePanel::ClearSections() {
    FSections.Clear();
}

void TOVTreePanel::SectionsChanged() {
    UpdateScrollBar();
    update();
}

void TOVTreePanel::ItemDeleting(TOVTreePanelItem *Item) {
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
    if (Event->type() == QEvent::FontChange)
        FontChanged();
    else if (Event->type() == QEvent::EnabledChange)
        update();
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
    int Y = FPadding.top();
    for (int s = 0; s < FSections.Count(); ++s) {
        const TOVTreePanelSection *Section = FSections[s];
        FLayout.Rows.push_back({Section, nullptr, Y});
        Y += FRowHeight;
        const TOVTreePanelItems &Items = Section->Items();
        int i = 0;
        while (i < Items.Count()) {
            TOVTreePanelItem *Item = Items[i];
            FLayout.Rows.push_back({Section, Item, Y});
            ++FLayout.VisibleItems;
            Y += FRowHeight;
            ++i;
            // A folded item hides its whole subtree.
            if (!Item->Expanded())
                while (i < Items.Count() && Items[i]->Level() > Item->Level())
                    ++i;
        }
        Y += FSectionGap;
    }
    return FLayout;
}

size_t TOVTreePanel::FirstRowBelow(int Y) const {
    const std::vector<TRow> &Rows = Layout().Rows;
    // Rows lie top to bottom, each RowHeight high.
    return size_t(std::partition_point(Rows.begin(), Rows.end(),
                                       [&](const TRow &R) { return R.Top + FRowHeight <= Y; }) -
                  Rows.begin());
}

int TOVTreePanel::ClientRight() const {
    return width() - (FScrollBar->isHidden() ? 0 : FScrollBar->width());
}

TOVTreePanelItem *TOVTreePanel::GetItemAt(int, int Y) const {
    const int At = Y + FScrollOffset;
    const std::vector<TRow> &Rows = Layout().Rows;
    const size_t i = FirstRowBelow(At);
    // Strictly inside: a row's top line belongs to no item.
    if (i < Rows.size() && Rows[i].Top < At)
        return Rows[i].Item;
    return nullptr;
}

QRect TOVTreePanel::GetItemRect(const TOVTreePanelItem *Item) const {
    const TOVTreePanelSection *Section = SectionOf(Item);
    if (!Section || Section->SectionIndex() < 0)
        return {};
    // Rows are ordered by section, then by item index (a title before its items).
    const auto Key = [](const TRow &R) {
        return std::pair(R.Section->SectionIndex(), R.Item ? R.Item->Index() : -1);
    };
    const std::pair Wanted(Section->SectionIndex(), Item->Index());
    const std::vector<TRow> &Rows = Layout().Rows;
    const auto Row = std::partition_point(Rows.begin(), Rows.end(),
                                          [&](const TRow &R) { return Key(R) < Wanted; });
    if (Row == Rows.end() || Row->Item != Item)
        return {}; // inside a folded group
    const int Left = Item->Level() * FIndent + FPadding.left() + 36;
    return {Left, Row->Top - FScrollOffset, ClientRight() - Left, FRowHeight};
}

void TOVTreePanel::UpdateItem(const TOVTreePanelItem *Item) {
    const QRect Rect = GetItemRect(Item);
    if (!Rect.isNull())
        update(0, Rect.top(), ClientRight(), Rect.height());
}

bool TOVTreePanel::IsExpandArea(const TOVTreePanelItem *Item, int X, int Y) const {
    if (!Item)
        return false;
    const int Left = FPadding.left() + Item->Level() * FIndent;
    if (X < Left || X >= Left + GlyphWidth)
        return false;
    const QRect Rect = GetItemRect(Item);
    if (Rect.isNull())
        return false;
    const int M = (FRowHeight - GlyphWidth) / 2;
    return Y > Rect.top() + M && Y < Rect.top() + FRowHeight - M;
}

void TOVTreePanel::UpdateScrollBar() {
    const int N = FSections.Count();
    const int Visible = Layout().VisibleItems;
    const int Total = N * FRowHeight + std::max(0, N - 1) * FSectionGap + Visible * FRowHeight;
    if (N > 0 && height() < Total) {
        FScrollBar->SetMax(Total + FPadding.top());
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
    FScrollBar->setGeometry(width() - FScrollBar->width(), 0, FScrollBar->width(), height());
}

bool TOVTreePanel::eventFilter(QObject *Watched, QEvent *Event) {
    // The skin sets the bar's width; it stays against the right edge, full height.
    if (Watched == FScrollBar && Event->type() == QEvent::Resize &&
        (FScrollBar->x() != width() - FScrollBar->width() || FScrollBar->height() != height()))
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
    const QRect Rect = GetItemRect(FFocusedItem);
    if (Rect.isNull())
        return;
    if (Rect.top() < 0)
        FScrollBar->SetPosition(FScrollOffset + Rect.top());
    else if (Rect.top() > height() - FRowHeight)
        FScrollBar->SetPosition(FScrollOffset + Rect.top() - height() / 2);
}

// --- Focus and its delayed notice ----------------------------------------------------------------

void TOVTreePanel::SetFocusedItem(TOVTreePanelItem *Item) {
    if (Item == FFocusedItem)
        return;
    UpdateItem(FFocusedItem);
    FFocusedItem = Item;
    UpdateItem(FFocusedItem);
    MakeFocusedVisible();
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
        IsExpandArea(FPressedItem, FMousePoint.x(), FMousePoint.y()))
        FPressedItem->SetExpanded(!FPressedItem->Expanded());
    QWidget::mousePressEvent(Event);
}

void TOVTreePanel::mouseReleaseEvent(QMouseEvent *Event) {
    const QPoint Point = Event->position().toPoint();
    if (Event->button() == Qt::LeftButton) {
        TOVTreePanelItem *Item = GetItemAt(Point.x(), Point.y());
        if (Item && Item == FPressedItem &&
            (!Item->HasChildren() || !IsExpandArea(Item, Point.x(), Point.y())))
            SetFocusedItem(Item);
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
    QPoint Point = Event->pos();
    TOVTreePanelItem *Item = nullptr;
    if (Event->reason() == QContextMenuEvent::Keyboard) {
        // The menu key acts on the focused item, below its row.
        Item = FFocusedItem;
        const QRect Rect = GetItemRect(Item);
        if (!Rect.isNull())
            Point = QPoint(Rect.left(), Rect.top() + Rect.height());
    } else {
        Item = GetItemAt(Point.x(), Point.y());
    }
    FHotItem = Item;
    FPopupItem = Item;
    UpdateItem(FHotItem);
    FPopupMenu->exec(mapToGlobal(Point));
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
    const int Notches = FWheelRemainder / QWheelEvent::DefaultDeltasPerStep;
    FWheelRemainder %= QWheelEvent::DefaultDeltasPerStep;
    if (Notches != 0)
        FScrollBar->SetPosition(FScrollBar->Position() - Notches * FScrollBar->SmallChange());
    Event->accept();
}

// --- Keys
// --------------------------------------------------------------------------------------------

void TOVTreePanel::MoveFocus(bool Down) {
    const int N = FSections.Count();
    TOVTreePanelSection *Section = SectionOf(FFocusedItem);
    if (!FFocusedItem || !Section) {
        // Nothing focused yet: start at the top (or the bottom going up).
        for (int k = 0; k < N; ++k) {
            const TOVTreePanelItems &Items = FSections[Down ? k : N - 1 - k]->Items();
            const int i = Down ? (Items.Count() > 0 ? 0 : -1) : Items.LastVisibleIndex();
            if (i >= 0) {
                SetFocusedItem(Items[i]);
                return;
            }
        }
        return;
    }
    const int Next = Down ? FFocusedItem->NextVisibleIndex() : FFocusedItem->PrevVisibleIndex();
    if (Next >= 0) {
        SetFocusedItem(Section->Items()[Next]);
        return;
    }
    if (Down) {
        for (int s = Section->SectionIndex() + 1; s < N; ++s)
            if (FSections[s]->Items().Count() > 0) {
                SetFocusedItem(FSections[s]->Items()[0]);
                return;
            }
    } else {
        for (int s = Section->SectionIndex() - 1; s >= 0; --s) {
            const int Last = FSections[s]->Items().LastVisibleIndex();
            if (Last >= 0) {
                SetFocusedItem(FSections[s]->Items()[Last]);
                return;
            }
        }
    }
}

void TOVTreePanel::keyPressEvent(QKeyEvent *Event) {
    const bool Plain =
        !(Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    if (Plain) {
        switch (Event->key()) {
        case Qt::Key_Left:
            if (FFocusedItem && FFocusedItem->HasChildren() && FFocusedItem->Expanded())
                FFocusedItem->SetExpanded(false);
            Event->accept();
            return;
        case Qt::Key_Right:
            if (FFocusedItem && FFocusedItem->HasChildren() && !FFocusedItem->Expanded())
                FFocusedItem->SetExpanded(true);
            Event->accept();
            return;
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

// Only the focused item's colours depend on the focus (QWidget's own handlers would
// repaint the whole pane).
void TOVTreePanel::focusInEvent(QFocusEvent *Event) {
    UpdateItem(FFocusedItem);
    Event->accept();
}

void TOVTreePanel::focusOutEvent(QFocusEvent *Event) {
    UpdateItem(FFocusedItem);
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
    QPainter P(this);
    P.setClipRegion(Event->region());
    P.fillRect(Event->rect(), FColor);
    const std::vector<TRow> &Rows = Layout().Rows;
    size_t Next = 0; // the rows before it are painted
    // The region's rectangles come top to bottom.
    for (const QRect &Area : Event->region()) {
        const size_t End = FirstRowBelow(Area.bottom() + FScrollOffset + FRowHeight);
        for (size_t i = std::max(Next, FirstRowBelow(Area.top() + FScrollOffset)); i < End; ++i) {
            const TRow &Row = Rows[i];
            if (Row.Item)
                PaintItem(P, *Row.Item, Row.Top - FScrollOffset);
            else
                PaintTitle(P, *Row.Section, Row.Top - FScrollOffset);
        }
        Next = std::max(Next, End);
    }
}

void TOVTreePanel::PaintTitle(QPainter &P, const TOVTreePanelSection &Section, int Top) {
    QFont Bold = font();
    Bold.setBold(true);
    P.setFont(Bold);
    const int Width = ClientRight() - FPadding.left();
    const QString Title =
        QFontMetrics(Bold).elidedText(Section.Caption(), Qt::ElideRight, Width - 1);
    P.setPen(Qt::white);
    P.drawText(QRect(FPadding.left() + 1, Top + 1, Width, FRowHeight), TextFlags, Title);
    P.setPen(clTitle);
    P.drawText(QRect(FPadding.left(), Top, Width, FRowHeight), TextFlags, Title);
}

void TOVTreePanel::PaintItem(QPainter &P, const TOVTreePanelItem &Item, int Top) {
    const int Right = ClientRight();
    const QRect Row(0, Top, Right, FRowHeight);
    const int X0 = FPadding.left() + Item.Level() * FIndent;
    const bool Focused = &Item == FFocusedItem;

    QFont Regular = font();
    Regular.setBold(false);
    QFont Bold = font();
    Bold.setBold(true);
    const QFontMetrics RegularMetrics(Regular);
    const int InfoWidth = Item.Info().isEmpty() ? 0 : RegularMetrics.horizontalAdvance(Item.Info());

    const int CaptionLeft =
        X0 + GlyphWidth + (FImages.Count() > 0 ? FImages.Items(0).width() : 0) + 4;
    const int CaptionRight = Right - (Item.Info().isEmpty() ? 0 : InfoWidth + 4);
    const int CaptionWidth = std::max(0, CaptionRight - CaptionLeft);

    if (Focused) {
        const int Luma = hasFocus() ? 0 : UnfocusedLumaSteps;
        QLinearGradient Gradient(0, Top, 0, Top + FRowHeight);
        Gradient.setColorAt(0, AdjustLuma(clFocusTop, Luma));
        Gradient.setColorAt(1, AdjustLuma(clFocusBottom, Luma));
        P.fillRect(Row, Gradient);
        P.setPen(AdjustLuma(clFocusLine1, Luma));
        P.drawLine(0, Top, Right - 1, Top);
        P.setPen(AdjustLuma(clFocusLine2, Luma));
        P.drawLine(0, Top + 1, Right - 1, Top + 1);

        P.setFont(Bold);
        const QString Caption =
            QFontMetrics(Bold).elidedText(Item.Caption(), Qt::ElideRight, CaptionWidth);
        P.setPen(clCaptionShadow);
        P.drawText(QRect(CaptionLeft + 2, Top + 2, CaptionWidth, FRowHeight), TextFlags, Caption);
        P.setPen(Qt::white);
        P.drawText(QRect(CaptionLeft + 1, Top + 1, CaptionWidth, FRowHeight), TextFlags, Caption);
    } else {
        if (&Item == FHotItem || &Item == FDragOverItem) {
            P.save();
            P.setRenderHint(QPainter::Antialiasing);
            P.setPen(clHotBorder);
            P.setBrush(clHotFill);
            P.drawRoundedRect(QRectF(1.5, Top + 0.5, Right - 3, FRowHeight - 1), 2.5, 2.5);
            P.restore();
        }
        P.setFont(Regular);
        P.setPen(Qt::black);
        P.drawText(QRect(CaptionLeft, Top, CaptionWidth, FRowHeight), TextFlags,
                   RegularMetrics.elidedText(Item.Caption(), Qt::ElideRight, CaptionWidth));
    }

    if (!Item.Info().isEmpty()) {
        P.setFont(Regular);
        P.setPen(Focused ? QColor(Qt::white) : clSilver);
        P.drawText(QRect(Right - 4 - InfoWidth, Top, InfoWidth, FRowHeight),
                   Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, Item.Info());
    }

    if (Item.HasChildren() && FImages.Count() > 1)
        PaintGlyph(P, Item, QRect(X0, Top, GlyphWidth, FRowHeight));

    if (Item.ImageIndex() >= 0 && Item.ImageIndex() < FImages.Count()) {
        const QImage &Picture = FImages.Items(Item.ImageIndex());
        FImages.Draw(P, Item.ImageIndex(),
                     QPoint(X0 + GlyphWidth, Top + (FRowHeight - Picture.height()) / 2));
    }
}

void TOVTreePanel::PaintGlyph(QPainter &P, const TOVTreePanelItem &Item, const QRect &Area) {
    const bool Focused = &Item == FFocusedItem;
    const QColor Shadow = Focused ? clGlyphDark : QColor(Qt::white);
    const QColor Face = Focused ? clGlyphLight : clGlyphDark;
    const bool Open = Item.Expanded();

    if (FExpandGlyph == TOVExpandGlyph::egTriangle) {
        // Neither symbol font is installed: the same pointer drawn as a shape.
        const QPoint C = Area.center();
        const QPolygon Shape =
            Open ? QPolygon({QPoint(C.x() - 4, C.y() - 2), QPoint(C.x() + 4, C.y() - 2),
                             QPoint(C.x(), C.y() + 2)})
                 : QPolygon({QPoint(C.x() - 2, C.y() - 4), QPoint(C.x() + 2, C.y()),
                             QPoint(C.x() - 2, C.y() + 4)});
        P.save();
        P.setRenderHint(QPainter::Antialiasing);
        P.setPen(Qt::NoPen);
        P.setBrush(Shadow);
        P.drawPolygon(Shape.translated(1, 1));
        P.setBrush(Face);
        P.drawPolygon(Shape);
        P.restore();
        return;
    }

    QFont Symbol = font();
    Symbol.setBold(false);
    QChar Glyph;
    if (FExpandGlyph == TOVExpandGlyph::egWingdings3) {
        Symbol.setFamily(QStringLiteral("Wingdings 3"));
        Glyph = QChar(Open ? 113 : 117); // down and right pointers
    } else {
        Symbol.setFamily(QStringLiteral("Webdings"));
        Glyph = QChar(Open ? 54 : 52); // down and right pointers
    }
    P.setFont(Symbol);
    P.setPen(Shadow);
    P.drawText(Area.translated(1, 1), TextFlags, QString(Glyph));
    P.setPen(Face);
    P.drawText(Area, TextFlags, QString(Glyph));
}
