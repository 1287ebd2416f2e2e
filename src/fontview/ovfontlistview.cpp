#include "fontview/ovfontlistview.h"

#include "fontview/ovfontlistaccessible.h"
#include "fontview/ovrendertext.h"
#include "platform/textcompare.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"
#include "ui/themecolors.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int TitlePoints = 9;
constexpr qsizetype MaxTitleChars = 511;
const QString TitleFamily = QStringLiteral("Tahoma");

QColor Grey(int N) {
    return QColor(N, N, N);
}

// Luminance of the hue-luminance-saturation model, 0..240.
int Luminance(const QColor &C) {
    const int hi = std::max({C.red(), C.green(), C.blue()});
    const int lo = std::min({C.red(), C.green(), C.blue()});
    return ((hi + lo) * 240 + 255) / (2 * 255);
}

// Percent parts of A, the rest of B, per channel.
QColor Mix(const QColor &A, const QColor &B, int Percent) {
    const auto ch = [&](int a, int b) {
        return (Percent * a + (100 - Percent) * b) / 100;
    };
    return QColor(ch(A.red(), B.red()), ch(A.green(), B.green()), ch(A.blue(), B.blue()));
}

// The text of a row whose face cannot be drawn. The command-line render runs without a
// language manager; its rows still say why.
QString CannotDrawText(const QString &Reason) {
    if (!OFLang)
        return QStringLiteral("! This font cannot be drawn (%1)").arg(Reason);
    return LangFormat(LK_OVSTR_MSG_CANNOT_DRAW, {Reason});
}

int CountLines(const QString &Text) {
    int n = 1;
    for (QChar c : Text)
        if (c == u'\n' || c.unicode() == 0x2028)
            ++n;
    return n;
}

} // namespace

const QString TOVFontListView::DefaultText =
    QStringLiteral("abcdefghijklmnopqrstuvwxyz 1234567890 ");

TOVFontListView::TOVFontListView(QWidget *Parent)
    : QFrame(Parent)
    , FText(DefaultText) {
    setObjectName(QStringLiteral("FontListView"));
    setFocusPolicy(Qt::StrongFocus);
    // Every pixel is painted from the off-screen image: no erase, no flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled);
    resize(200, 200);

    FTitleFont = QFont(TitleFamily);
    FTitleFont.setStyleHint(QFont::SansSerif);

    FScrollBar = new TOVScrollBar(this);
    FScrollBar->SetSmallChange(1);
    FScrollBar->hide();
    // The main window may route the bar elsewhere; this keeps a bare view scrollable.
    FScrollBar->OnScroll = [this](TOVScrollBar *Sender, TScrollCode Code, int &Pos) {
        ScrollBarScroll(Sender, Code, Pos);
    };

    FFonts.OnChange = [this](TOVFontList *) {
        ItemsChanged();
    };
    FLineCount = CountLines(FText);
    UpdateFrame();
}

TOVFontListView::~TOVFontListView() {
    FDestroying = true;
    FFonts.OnChange = nullptr;
    OnSelectChange = nullptr;
    OnChange = nullptr;
    OnQuickSearchChange = nullptr;
    OnFaceFailed = nullptr;
}

// ---- properties ----

void TOVFontListView::SetFontSize(int Value) {
    if (Value < MinFontSize || Value > MaxFontSize || Value == FFontSize)
        return;
    FFontSize = Value;
    RowHeightChanged();
}

void TOVFontListView::SetText(const QString &Value) {
    if (Value == FText)
        return;
    FText = Value;
    FLineCount = CountLines(FText);
    RowHeightChanged();
}

void TOVFontListView::SetFontColor(const QColor &Value) {
    if (Value == FFontColor)
        return;
    FFontColor = Value;
    Redraw();
}

void TOVFontListView::SetBackColor(const QColor &Value) {
    if (Value == FBackColor)
        return;
    FBackColor = Value;
    Redraw();
}

void TOVFontListView::SetShowFileName(bool Value) {
    if (Value == FShowFileName)
        return;
    FShowFileName = Value;
    Redraw();
    TOVAccessibleFontList::NamesChanged(this);
}

void TOVFontListView::SetShowFullPath(bool Value) {
    if (Value == FShowFullPath)
        return;
    FShowFullPath = Value;
    Redraw();
    TOVAccessibleFontList::NamesChanged(this);
}

void TOVFontListView::SetShowEngName(bool Value) {
    if (Value == FShowEngName)
        return;
    FShowEngName = Value;
    Redraw();
    TOVAccessibleFontList::NamesChanged(this);
}

void TOVFontListView::SetBorderStyle(TFormBorderStyle Value) {
    if (Value == FBorderStyle)
        return;
    FBorderStyle = Value;
    UpdateFrame();
}

void TOVFontListView::SetCtl3D(bool Value) {
    if (Value == FCtl3D)
        return;
    FCtl3D = Value;
    if (FBorderStyle == TFormBorderStyle::bsSingle)
        UpdateFrame();
}

void TOVFontListView::SetAntiAlias(bool Value) {
    if (Value == FAntiAlias)
        return;
    FAntiAlias = Value;
    Redraw();
}

void TOVFontListView::SetTypography(const TOVTypography &Value) {
    if (Value == FTypography)
        return;
    FTypography = Value;
    Redraw();
}

void TOVFontListView::SetFontStyle(TFontStyles Value) {
    if (Value == FFontStyle)
        return;
    FFontStyle = Value;
    RowHeightChanged();
}

void TOVFontListView::RowHeightChanged() {
    // Taller rows must not push the current row out of view (36 points after 16 would
    // otherwise leave it several rows below the window).
    const bool shown = Geometry().IsFullyShown(FItemIndex);
    ResetDrawParams();
    ResetScrollBar();
    if (shown)
        ScrollToCurrent();
    Redraw();
}

void TOVFontListView::SetIcon(TOVListIcon Icon, const QImage &Image) {
    FIcons[size_t(Icon)] = Image;
    Redraw();
}

void TOVFontListView::UpdateFrame() {
    if (FBorderStyle == TFormBorderStyle::bsSingle) {
        if (FCtl3D) {
            setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        } else {
            setFrameStyle(QFrame::Box | QFrame::Plain);
            setLineWidth(1);
        }
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
    ResetDrawParams();
    ResetScrollBar();
    Redraw();
}

// ---- geometry ----

QPoint TOVFontListView::ToClient(const QPointF &Point) const {
    return Point.toPoint() - contentsRect().topLeft();
}

TOVListGeometry TOVFontListView::Geometry() const {
    return {FItemHeight,
            ClientWidth(),
            ClientHeight(),
            FFonts.Count(),
            FTopIndex,
            FItemWidth,
            layoutDirection() == Qt::RightToLeft};
}

int TOVFontListView::DpiY() const {
    const int dpi = logicalDpiY();
    return dpi > 0 ? dpi : 96;
}

int TOVFontListView::PointsToPixels(int Points) const {
    return (Points * DpiY() + 36) / 72;
}

void TOVFontListView::ResetDrawParams() {
    FTitleFont.setPixelSize(PointsToPixels(TitlePoints));
    FTitleFont.setBold(false);
    FTitleHeight = std::max(QFontMetrics(FTitleFont).height() + 6, 24);

    // The sample band is measured in the title family at the sample size, not in each
    // row's face: every row gets the same height and centres its own face in it.
    QFont sample(TitleFamily);
    sample.setStyleHint(QFont::SansSerif);
    sample.setPixelSize(PointsToPixels(FFontSize));
    FSampleHeight = (QFontMetrics(sample).height() + 4) * FLineCount;
    FItemHeight = FTitleHeight + FSampleHeight + 18;
    UpdateItemWidth();

    FSelectionBitmap = QImage(16, FItemHeight, QImage::Format_RGB32);
    for (int y = 0; y < FItemHeight; ++y) {
        const int v = FItemHeight > 1 ? 153 + (51 - 153) * y / (FItemHeight - 1) : 153;
        QRgb *line = reinterpret_cast<QRgb *>(FSelectionBitmap.scanLine(y));
        std::fill(line, line + 16, qRgb(v, v, v));
    }
    auto hline = [&](int y, int v) {
        if (y < 0 || y >= FItemHeight)
            return;
        QRgb *line = reinterpret_cast<QRgb *>(FSelectionBitmap.scanLine(y));
        std::fill(line, line + 16, qRgb(v, v, v));
    };
    hline(FItemHeight - 2, 170);
    hline(1, 204);
}

void TOVFontListView::UpdateItemWidth() {
    FItemWidth = ClientWidth() - (FScrollBar && !FScrollBar->isHidden() ? FScrollBar->width() : 0);
    PlaceScrollBar();
}

void TOVFontListView::PlaceScrollBar() {
    if (!FScrollBar)
        return;
    const QRect c = contentsRect();
    // At the rows' far end: the right edge, or the left one right to left.
    const int x =
        layoutDirection() == Qt::RightToLeft ? c.left() : c.right() + 1 - FScrollBar->width();
    FScrollBar->setGeometry(x, c.top(), FScrollBar->width(), c.height());
}

void TOVFontListView::ResetScrollBar() {
    if (!FScrollBar)
        return;
    const TOVListGeometry geometry = Geometry();
    if (geometry.NeedsScrollBar()) {
        const int rows = geometry.PageRows();
        FScrollBar->SetParams(-1, 0, FFonts.Count());
        FScrollBar->SetPageSize(rows);
        FScrollBar->SetLargeChange(rows);
        FScrollBar->SetPosition(std::max(FTopIndex, 0));
        FScrollBar->show();
    } else {
        FScrollBar->hide();
    }
    UpdateItemWidth();
}

void TOVFontListView::resizeEvent(QResizeEvent *Event) {
    QFrame::resizeEvent(Event);
    ResetDrawParams();
    ResetScrollBar();
}

// ---- current row and scrolling ----

void TOVFontListView::SetTopIndex(int Value) {
    const int count = FFonts.Count();
    if (count == 0) {
        FTopIndex = -1;
        FItemIndex = -1;
        Redraw();
        return;
    }
    if (Value == FTopIndex)
        return;
    FTopIndex = Geometry().ClampTop(Value);
    if (FScrollBar)
        FScrollBar->SetPosition(FTopIndex);
    Redraw();
    TOVAccessibleFontList::Scrolled(this);
}

void TOVFontListView::SetItemIndex(int Value) {
    const int count = FFonts.Count();
    if (count == 0) {
        FItemIndex = -1;
        FTopIndex = -1;
        Redraw();
        return;
    }
    if (Value == FItemIndex)
        return;
    const int old = FItemIndex;
    FItemIndex = std::clamp(Value, 0, count - 1);
    if (FTopIndex < 0)
        SetTopIndex(0);
    ScrollToCurrent();
    InvalidateRow(old);
    InvalidateRow(FItemIndex);
    TOVAccessibleFontList::CurrentChanged(this, old);
    DoSelectChange();
}

void TOVFontListView::ScrollToCurrent() {
    const int top = Geometry().TopShowing(FItemIndex);
    if (top != FTopIndex)
        SetTopIndex(top);
}

void TOVFontListView::ScrollBarScroll(TOVScrollBar *, TScrollCode, int &ScrollPos) {
    if (FFonts.Count() == 0)
        return;
    // The bar's last position in a window one row high lies past the last row.
    FTopIndex = std::min(ScrollPos, FFonts.Count() - 1);
    Redraw();
    TOVAccessibleFontList::Scrolled(this);
}

void TOVFontListView::wheelEvent(QWheelEvent *Event) {
    if (FScrollBar && !FScrollBar->isHidden()) {
        const int delta = Event->angleDelta().y();
        if (delta < 0)
            SetTopIndex(FTopIndex + 1);
        else if (delta > 0)
            SetTopIndex(FTopIndex - 1);
    }
    // The inherited handling still runs: it passes the wheel on to what holds the list.
    QFrame::wheelEvent(Event);
}

int TOVFontListView::ItemAtPos(int X, int Y) const {
    return Geometry().RowAt(X, Y);
}

bool TOVFontListView::IsItemCheckArea(int Index, int X, int Y) const {
    return Geometry().InCheckArea(Index, X, Y);
}

// ---- marks ----

namespace {

// A face as the mark restore looks it up: the file's key, the member, the instance.
struct TFaceKey {
    QString File;
    quint32 Offset = 0;
    int InstanceIndex = 0;
    bool operator==(const TFaceKey &) const = default;
    friend size_t qHash(const TFaceKey &Key, size_t Seed = 0) {
        return qHashMulti(Seed, Key.File, Key.Offset, Key.InstanceIndex);
    }
};

TFaceKey KeyOf(const QString &FileName, quint32 Offset, int InstanceIndex) {
    return {OVFileNameKey(FileName), Offset, InstanceIndex};
}

} // namespace

bool TOVMarkedFont::IsFace(const TOVFontInfo &Record) const {
    return Record.Offset() == Offset && Record.InstanceIndex() == InstanceIndex &&
           OVSameFileName(Record.FileName(), FileName);
}

void TOVFontListView::Select(int Index, bool Mark, bool Notify) {
    if (Index < 0 || Index >= FFonts.Count())
        throw EOVRangeError(QStringLiteral("List index out of bounds(%1)").arg(Index));
    TOVFontInfo *record = FFonts[Index];
    record->SetSelected(Mark);
    InvalidateRow(Index);
    // Compared as the mark restore compares them, or the two would disagree.
    const auto line = std::find_if(FSelection.begin(), FSelection.end(),
                                   [&](const TOVMarkedFont &M) { return M.IsFace(*record); });
    if (Mark) {
        if (line == FSelection.end())
            FSelection.append(TOVMarkedFont::Of(*record, Index));
    } else if (line != FSelection.end()) {
        FSelection.erase(line);
    }
    TOVAccessibleFontList::MarkChanged(this, Index);
    if (Notify)
        DoSelectChange();
}

void TOVFontListView::SelectAll() {
    FSelection.clear();
    for (int i = 0; i < FFonts.Count(); ++i) {
        FFonts[i]->SetSelected(true);
        FSelection.append(TOVMarkedFont::Of(*FFonts[i], i));
    }
    Redraw();
    TOVAccessibleFontList::MarksChanged(this);
    DoSelectChange();
}

void TOVFontListView::ClearSelection() {
    FSelection.clear();
    for (int i = 0; i < FFonts.Count(); ++i)
        FFonts[i]->SetSelected(false);
    Redraw();
    TOVAccessibleFontList::MarksChanged(this);
    DoSelectChange();
}

int TOVFontListView::CopySelection(TOVSelectionList &Target) const {
    Target = FSelection;
    return int(Target.size());
}

int TOVFontListView::RowOf(const TOVMarkedFont &Face) const {
    for (int i = 0; i < FFonts.Count(); ++i)
        if (Face.IsFace(*FFonts[i]))
            return i;
    return -1;
}

void TOVFontListView::DoSelectChange() {
    if (FDestroying || FFonts.Updating())
        return;
    // The rows that changed have asked for their repaint already.
    if (OnSelectChange)
        OnSelectChange(this);
}

void TOVFontListView::ItemsChanged() {
    if (FDestroying)
        return;
    ResetScrollBar();
    const int count = FFonts.Count();
    if (count > 0) {
        ResetDrawParams();
        if (FItemIndex < 0 || FItemIndex >= count) {
            FItemIndex = 0;
            if (FTopIndex != 0)
                SetTopIndex(0);
            DoSelectChange();
        } else if (FTopIndex >= count) {
            // A shorter list must not leave the view scrolled past its end.
            FTopIndex = Geometry().ClampTop(FTopIndex);
            FScrollBar->SetPosition(FTopIndex);
        }
    } else {
        FItemIndex = -1;
        FTopIndex = -1;
        ClearSelection();
        DoSelectChange();
    }

    if (count > 0) {
        // Marks follow the faces, not the rows: a re-sort or a new filter keeps them.
        for (int i = 0; i < count; ++i)
            FFonts[i]->SetSelected(false);
        // Each marked face's first row, from one pass over the rows: looking every mark up
        // in the whole list took seconds when thousands of rows were marked and re-sorted.
        QHash<TFaceKey, int> firstRow;
        if (!FSelection.isEmpty()) {
            firstRow.reserve(count);
            for (int i = count - 1; i >= 0; --i) {
                const TOVFontInfo &r = *FFonts[i];
                firstRow.insert(KeyOf(r.FileName(), r.Offset(), r.InstanceIndex()), i);
            }
        }
        for (qsizetype i = 0; i < FSelection.size();) {
            const TOVMarkedFont &mark = FSelection[i];
            const int row =
                firstRow.value(KeyOf(mark.FileName, mark.Offset, mark.InstanceIndex), -1);
            if (row < 0) {
                FSelection.removeAt(i);
                continue;
            }
            FFonts[row]->SetSelected(true);
            FSelection[i].Index = row;
            ++i;
        }
    } else {
        ClearSelection();
    }

    Redraw();
    FSearchText.clear();
    TOVAccessibleFontList::ContentReplaced(this);
    if (OnChange)
        OnChange(this);
}

// ---- painting ----

void TOVFontListView::Redraw() {
    update();
}

QRect TOVFontListView::RowRect(int Index) const {
    if (Index < 0 || Index >= FFonts.Count() || FTopIndex < 0 || FItemHeight <= 0)
        return {};
    const QRect client = ClientRect();
    const TOVListGeometry geometry = Geometry();
    const QRect row(client.left() + geometry.RowsLeft(), client.top() + geometry.RowTop(Index),
                    FItemWidth, FItemHeight);
    return row.intersected(client);
}

bool TOVFontListView::IsCheckColumn(const QPoint &Point) const {
    return Geometry().InCheckColumn(ToClient(Point).x());
}

QColor TOVFontListView::CheckColumnColor(bool Current, bool Marked) const {
    const QPalette &p = palette();
    if (!OVIsDarkPalette(p))
        return Grey(Current ? 208 : Marked ? 229 : 244);
    // The same steps from the palette's window colour towards its text.
    const QColor ground = p.color(QPalette::Window);
    return OVMix(p.color(QPalette::WindowText), ground, Current ? 18 : Marked ? 9 : 0);
}

QColor TOVFontListView::MarkTint() const {
    return Mix(palette().color(QPalette::Highlight), FBackColor, MarkTintPercent);
}

void TOVFontListView::DrawCheckMark(QPainter &P, const QPoint &Centre) const {
    P.save();
    P.setRenderHint(QPainter::Antialiasing);
    P.setPen(QPen(palette().color(QPalette::HighlightedText), 2.2, Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    const QPointF c(Centre);
    P.drawPolyline(QPolygonF({c + QPointF(-5, 0), c + QPointF(-1.5, 3.5), c + QPointF(5, -4)}));
    P.restore();
}

void TOVFontListView::InvalidateRow(int Index) {
    const QRect row = RowRect(Index);
    if (!row.isEmpty())
        update(row);
}

TOVFaceFont TOVFontListView::SampleFont(TOVFontInfo &Record) const {
    TOVFaceFont font;
    font.Face = TOVFaceId::FromResource(Record.ResourceName(), Record.Offset(),
                                        Record.InstanceIndex(), Record.MemberIndex());
    font.Face.Coordinates = OVCoordinatesFor(Record, FTypography);
    font.Features = OVFeaturesFor(Record, FTypography);
    font.PixelSize = PointsToPixels(FFontSize);
    font.Style = FFontStyle;
    if (const TAdobeType1Info *t1 = Record.Type1Info()) {
        if (t1->Italic)
            font.Style |= TFontStyle::fsItalic;
        if (t1->Bold)
            font.Style |= TFontStyle::fsBold;
    }
    font.Smooth = TOVFaceRenderer::SystemSmoothing();
    return font;
}

void TOVFontListView::FaceFailed(TOVFontInfo &Record) {
    // A font that cannot be drawn is not loaded, whatever adding it promised.
    Record.SetLoaded(false);
    const QString &file = Record.FileName();
    if (FFailedSet.contains(file))
        return;
    FFailedSet.insert(file);
    FFailedFiles.append(file);
    if (OnFaceFailed)
        OnFaceFailed(this, file);
}

QString TOVFontListView::ItemTitle(int Index) const {
    TOVFontInfo &record = *FFonts[Index];
    QString title = FShowEngName ? record.GetEngName() : record.GetName();
    if (const TAdobeType1Info *t1 = record.Type1Info()) {
        if (t1->Italic && t1->Bold)
            title += QStringLiteral(", Bold Italic");
        else if (t1->Italic)
            title += QStringLiteral(", Italic");
        else if (t1->Bold)
            title += QStringLiteral(", Bold");
    }
    title.truncate(MaxTitleChars);
    return title;
}

QString TOVFontListView::ItemFileText(int Index) const {
    if (!FShowFileName)
        return {};
    const QString &file = FFonts[Index]->FileName();
    QString text = QStringLiteral("(%1)").arg(FShowFullPath ? file : QFileInfo(file).fileName());
    text.truncate(MaxTitleChars);
    return text;
}

void TOVFontListView::DrawItem(QImage &Canvas, int Index, bool EraseBackground, int Y) {
    if (Index < 0 || Index >= FFonts.Count())
        return;
    TOVFontInfo &record = *FFonts[Index];
    const int w = FItemWidth;
    const int h = FItemHeight;
    const int c = CheckAreaWidth;
    const int t = FTitleHeight;
    const bool current = Index == FItemIndex;
    const bool marked = record.Selected();
    // A marked row is tinted with the desktop's selection colour, so that marks stand out
    // on any background; its texts are mixed against the tint.
    const QColor back = marked ? MarkTint() : FBackColor;
    // Places below are in the row's layout, from its start; Visual puts them on screen.
    const TOVListGeometry geometry = Geometry();
    const auto visual = [&geometry](int X, int Top, int Width, int Height) {
        return geometry.Visual(QRect(X, Top, Width, Height));
    };
    const auto place = [&](QPainter &P, int X, int Top, const QImage &Picture) {
        P.drawImage(visual(X, Top, Picture.width(), Picture.height()).topLeft(), Picture);
    };

    QPainter p(&Canvas);
    // Texts align to the row's start: right to left, "left" is the right edge.
    p.setLayoutDirection(layoutDirection());
    p.setClipRect(QRect(0, Y, w, h)); // a row never draws into its neighbours
    if (EraseBackground || marked)
        p.fillRect(QRect(0, Y, w, h - 1), back);

    // Check column: the skin's check pictures, else a check mark of our own.
    const QImage &check = Icon(TOVListIcon::liCheck);
    const QImage &uncheck = Icon(TOVListIcon::liUncheck);
    const QRect column = visual(0, Y, c, h);
    if (!check.isNull() && !uncheck.isNull()) {
        p.fillRect(column, CheckColumnColor(current, marked));
        const QImage &mark = marked ? check : uncheck;
        place(p, (c - mark.width()) / 2, Y + (h - mark.height()) / 2, mark);
    } else if (marked) {
        p.fillRect(column, palette().color(QPalette::Highlight));
        DrawCheckMark(p, QPoint(column.center().x() + (c + 1) % 2, Y + h / 2));
    } else {
        p.fillRect(column, CheckColumnColor(current, false));
    }
    const QImage &installed = Icon(TOVListIcon::liInstalled);
    if (record.Installed() && !installed.isNull())
        place(p, (c - installed.width()) / 2, Y + (t - installed.height()) / 2, installed);

    // Title band.
    const bool light = Luminance(FBackColor) >= 128;
    const QColor titleColor = current ? (light ? Qt::black : Qt::white) : Grey(light ? 51 : 204);
    QFont titleFont = FTitleFont;
    titleFont.setBold(current);
    p.setFont(titleFont);
    p.setPen(titleColor);
    const QString title = ItemTitle(Index);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    p.drawText(visual(c + 24, Y, std::max(0, w - c - 24), t), flags, title);
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(title);

    const QImage *formatIcon = nullptr;
    switch (record.WrappedFormat()) { // a web font shows the icon of the font it wraps
    case TFontFileFormat::ffTrueType:
        formatIcon = &Icon(TOVListIcon::liTrueType);
        break;
    case TFontFileFormat::ffTrueTypeCollection:
        formatIcon = &Icon(TOVListIcon::liTrueTypeCollection);
        break;
    case TFontFileFormat::ffOpenType:
        formatIcon = &Icon(TOVListIcon::liOpenType);
        break;
    case TFontFileFormat::ffType1:
        formatIcon = &Icon(TOVListIcon::liType1);
        break;
    default:
        break;
    }
    if (formatIcon && !formatIcon->isNull())
        place(p, c + 4, Y + (t - formatIcon->height()) / 2, *formatIcon);

    QFont plain = FTitleFont;
    plain.setBold(false);
    if (FShowFileName) {
        p.setFont(plain);
        p.setPen(Mix(titleColor, back, 40));
        const QString text = ItemFileText(Index);
        const int x = c + titleWidth + 32;
        p.drawText(visual(x, Y, std::max(0, w - x), t), flags, text);
    }
    if (!record.Tags().isEmpty()) {
        p.setFont(plain);
        p.setPen(Mix(titleColor, back, 60));
        QString tags = record.Tags();
        tags.replace(u',', QStringLiteral(", "));
        tags.truncate(MaxTitleChars);
        const int tw = QFontMetrics(plain).horizontalAdvance(tags);
        const int x = w - 6 - tw;
        p.drawText(visual(x, Y, tw + 1, t), flags, tags);
        const QImage &tagIcon = Icon(TOVListIcon::liTags);
        if (!tagIcon.isNull())
            place(p, x - 5 - tagIcon.width(), Y + (t - tagIcon.height()) / 2, tagIcon);
    }
    p.end();

    // Sample in the row's own face.
    const TOVFaceFont font = SampleFont(record);
    const auto metrics = TOVFaceRenderer::Instance().Metrics(font);
    if (metrics) {
        const int d = std::max(0, (h - (metrics->Height() + 4) * FLineCount - t) / 2);
        const QRect sample =
            geometry.Visual(QRect(QPoint(c + 10, Y + t + d), QPoint(w - 2 - 1, Y + h - 1)));
        // Right to left the sample ends at the row's start, at the column.
        QPoint origin = sample.topLeft();
        if (geometry.RightToLeft)
            if (const std::optional<int> width = TOVFaceRenderer::Instance().TextWidth(FText, font))
                origin.setX(std::max(sample.left(), sample.right() + 1 - *width));
        if (FAntiAlias) {
            OVRenderText(Canvas, origin.x(), origin.y(), sample.right() + 1 - origin.x(),
                         sample.height(), AntiAliasFactor, FText, font, FFontColor.rgb(),
                         back.rgb());
        } else {
            TOVFaceRenderer::Instance().DrawText(Canvas, sample, origin, FText, font,
                                                 FFontColor.rgb());
        }
    } else {
        FaceFailed(record);
    }

    QPainter q(&Canvas);
    q.setLayoutDirection(layoutDirection());
    q.setClipRect(QRect(0, Y, w, h));
    if (!metrics) {
        // Say so in the row rather than show another font's glyphs.
        QFont bold = plain;
        bold.setBold(true);
        q.setFont(bold);
        q.setPen(QColor(220, 0, 0));
        const QRect sample = visual(c + 10, Y + t, std::max(0, w - c - 12), h - t);
        q.drawText(sample, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   CannotDrawText(TOVFaceRenderer::Instance().FailureReason(font.Face)));
    }

    // Shading of the current row; a marked row has its tint instead.
    const int opacity = current ? (hasFocus() ? 40 : 30) : 0;
    if (opacity > 0 && !FSelectionBitmap.isNull()) {
        const QRect shaded = visual(c, Y, w - c, h);
        q.setOpacity(opacity / 255.0);
        q.setBrushOrigin(shaded.topLeft());
        q.fillRect(shaded, QBrush(FSelectionBitmap));
        q.setOpacity(1.0);
    }
    q.fillRect(QRect(0, Y + h - 1, w, 1), Grey(204));
    // Where the keyboard is: the current row framed in the desktop's selection colour.
    if (current && hasFocus()) {
        q.setPen(palette().color(QPalette::Highlight));
        q.setBrush(Qt::NoBrush);
        q.drawRect(visual(c, Y, w - c, h - 1).adjusted(0, 0, -1, -1));
    }
}

void TOVFontListView::PaintRows(QImage &Canvas, const QRegion &Region) {
    const QSize size(std::max(1, FItemWidth), std::max(1, ClientHeight()));
    if (Canvas.size() != size)
        Canvas = QImage(size, QImage::Format_RGB32);
    if (FItemHeight <= 0 || FTopIndex < 0) {
        Canvas.fill(FBackColor);
        return;
    }
    // Each row the region touches is drawn whole, once; the others keep what they showed.
    // The region's rectangles come top to bottom.
    const TOVListGeometry geometry = Geometry();
    const int rowsEnd = geometry.RowTop(FFonts.Count());
    int drawn = FTopIndex - 1;
    for (const QRect &r : Region) {
        const QRect area = r.intersected(Canvas.rect());
        if (area.isEmpty())
            continue;
        const auto [touchedFirst, last] = geometry.RowsTouching(area.top(), area.bottom());
        const int first = std::max(touchedFirst, drawn + 1);
        for (int row = first; row <= last; ++row)
            DrawItem(Canvas, row, true, geometry.RowTop(row));
        drawn = std::max(drawn, last);
        if (area.bottom() >= rowsEnd) {
            QPainter p(&Canvas);
            p.fillRect(
                QRect(QPoint(area.left(), std::max(area.top(), rowsEnd)), area.bottomRight()),
                FBackColor);
        }
    }
}

void TOVFontListView::paintEvent(QPaintEvent *Event) {
    if (FFonts.Updating())
        return;
    QPainter p(this);
    const QRect client = ClientRect();
    if (FTopIndex == -1 || FItemIndex == -1) {
        p.fillRect(client, FBackColor);
    } else {
        // The rows' canvas starts where the rows do (after the scroll bar right to left).
        const QPoint rows = client.topLeft() + QPoint(Geometry().RowsLeft(), 0);
        const QRegion region = Event->region().translated(-rows);
        PaintRows(FPaintBitmap, region);
        for (const QRect &r : region) {
            const QRect area = r.intersected(FPaintBitmap.rect());
            if (!area.isEmpty())
                p.drawImage(area.topLeft() + rows, FPaintBitmap, area);
        }
        if (FItemWidth < ClientWidth() && FScrollBar->isHidden())
            p.fillRect(QRegion(client).subtracted(QRect(rows, FPaintBitmap.size())).boundingRect(),
                       FBackColor);
    }
    drawFrame(&p);
}

QImage TOVFontListView::RenderClient() {
    return grab(contentsRect()).toImage();
}

// Only the current row's shading depends on the focus (QWidget's own handlers would
// repaint the whole list).
void TOVFontListView::focusInEvent(QFocusEvent *Event) {
    InvalidateRow(FItemIndex);
    TOVAccessibleFontList::FocusIn(this);
    Event->accept();
}

void TOVFontListView::focusOutEvent(QFocusEvent *Event) {
    InvalidateRow(FItemIndex);
    Event->accept();
}

void TOVFontListView::changeEvent(QEvent *Event) {
    if (Event->type() == QEvent::LayoutDirectionChange) {
        PlaceScrollBar();
        update();
    } else if (Event->type() == QEvent::PaletteChange) {
        update(); // the check column and the focus frame follow the palette
    }
    QFrame::changeEvent(Event);
}

// ---- mouse ----

void TOVFontListView::mousePressEvent(QMouseEvent *Event) {
    setFocus(Qt::MouseFocusReason);
    const QPoint pt = ToClient(Event->position());
    FMouseDownX = pt.x();
    FMouseDownY = pt.y();
    const int row = ItemAtPos(pt.x(), pt.y());
    if (Event->modifiers() & Qt::ShiftModifier) {
        if (FItemIndex != -1 && row >= 0 && row != FItemIndex) {
            for (int i = std::min(row, FItemIndex); i <= std::max(row, FItemIndex); ++i)
                Select(i, true, false);
        }
        DoSelectChange();
    }
    SetItemIndex(row);
    DoQuickSearchChange(QString());
    Event->accept();
}

void TOVFontListView::mouseReleaseEvent(QMouseEvent *Event) {
    const QPoint up = ToClient(Event->position());
    const int row = ItemAtPos(FMouseDownX, FMouseDownY);
    if (row >= 0 && row == ItemAtPos(up.x(), up.y())) {
        const bool ctrl = Event->modifiers() & Qt::ControlModifier;
        const bool check = Event->button() == Qt::LeftButton &&
                           IsItemCheckArea(row, FMouseDownX, FMouseDownY) &&
                           IsItemCheckArea(row, up.x(), up.y());
        if (ctrl || check)
            Select(row, !FFonts[row]->Selected(), true);
    }
    Event->accept();
}

// ---- keyboard and quick search ----

void TOVFontListView::MoveDown() {
    if (FItemIndex == Geometry().LastDownRow()) {
        const int old = FItemIndex;
        if (FItemIndex < FFonts.Count() - 1)
            ++FItemIndex;
        SetTopIndex(FTopIndex + 1);
        InvalidateRow(old);
        InvalidateRow(FItemIndex);
        TOVAccessibleFontList::CurrentChanged(this, old);
        DoSelectChange();
    } else {
        SetItemIndex(FItemIndex + 1);
    }
}

void TOVFontListView::keyPressEvent(QKeyEvent *Event) {
    if (FFonts.Count() == 0) {
        Event->accept();
        return;
    }
    const Qt::KeyboardModifiers mods = Event->modifiers() & ~Qt::KeypadModifier;
    const bool keypad = Event->modifiers() & Qt::KeypadModifier;
    bool handled = false;
    if (mods == Qt::NoModifier && QGuiApplication::mouseButtons() == Qt::NoButton) {
        handled = true;
        switch (Event->key()) {
        case Qt::Key_Space:
            if (FItemIndex >= 0)
                Select(FItemIndex, !FFonts[FItemIndex]->Selected(), true);
            MoveDown();
            break;
        case Qt::Key_Down:
            MoveDown();
            break;
        case Qt::Key_Up:
            SetItemIndex(FItemIndex - 1);
            break;
        case Qt::Key_PageUp:
            SetItemIndex(Geometry().PageUpTarget(FItemIndex));
            break;
        case Qt::Key_PageDown:
            SetItemIndex(Geometry().PageDownTarget(FItemIndex));
            break;
        case Qt::Key_Home:
            SetItemIndex(0);
            break;
        case Qt::Key_End:
            SetItemIndex(FFonts.Count() - 1);
            break;
        case Qt::Key_Plus:
            if (keypad)
                SetFontSize(FFontSize + 1);
            else
                handled = false;
            break;
        case Qt::Key_Minus:
            if (keypad)
                SetFontSize(FFontSize - 1);
            else
                handled = false;
            break;
        default:
            handled = false;
            break;
        }
        if (handled)
            DoQuickSearchChange(QString());
    }
    // The typed characters follow the key, as character messages follow key messages.
    const QString text = Event->text();
    for (QChar c : text)
        KeyChar(c.unicode());
    if (handled || !text.isEmpty())
        Event->accept();
    else
        QFrame::keyPressEvent(Event);
}

void TOVFontListView::KeyChar(char16_t Char) {
    if (FSearchText.isEmpty() && Char == 8)
        return;
    if ((Char < 34 || Char > 126) && Char != 8 && Char != 32) {
        DoQuickSearchChange(QString());
        return;
    }
    if (Char == 8) {
        FSearchText.chop(1);
        FComposing = false;
        QuickSearch(QString());
        return;
    }
    FSearchText += QChar(Char);
    QuickSearch(QString(QChar(Char)));
}

void TOVFontListView::Composition(std::optional<QChar> Char, bool Result) {
    if (!FComposing) {
        FComposing = true;
        if (Char)
            FSearchText += *Char;
    } else if (!Char && !FSearchText.isEmpty()) {
        FSearchText.chop(1);
        FComposing = false;
    } else if (Char) {
        if (FSearchText.isEmpty())
            FSearchText += *Char;
        else
            FSearchText[FSearchText.size() - 1] = *Char;
    }
    if (Result)
        FComposing = false;
    QuickSearch(Char ? QString(*Char) : QString());
}

void TOVFontListView::inputMethodEvent(QInputMethodEvent *Event) {
    const QString commit = Event->commitString();
    const QString preedit = Event->preeditString();
    if (!commit.isEmpty())
        Composition(commit.back(), true);
    if (!preedit.isEmpty())
        Composition(preedit.back(), false);
    else if (commit.isEmpty() && FComposing)
        Composition(std::nullopt, false); // the composition was cancelled
    Event->accept();
}

QVariant TOVFontListView::inputMethodQuery(Qt::InputMethodQuery Query) const {
    switch (Query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        if (FItemIndex >= 0 && FTopIndex >= 0 && FItemHeight > 0)
            return Geometry()
                .Visual(QRect(CheckAreaWidth + 24, Geometry().RowTop(FItemIndex), 1, FTitleHeight))
                .translated(contentsRect().topLeft() + QPoint(Geometry().RowsLeft(), 0));
        return QRect();
    case Qt::ImSurroundingText:
        return FSearchText;
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
        return int(FSearchText.size());
    default:
        return QFrame::inputMethodQuery(Query);
    }
}

int TOVFontListView::SearchFromCurrent(const QString &Text, bool After) const {
    const int count = FFonts.Count();
    if (Text.isEmpty() || count == 0)
        return -1;
    const int current = std::clamp(FItemIndex, 0, count - 1);
    const auto matches = [&](int Row) {
        return FFonts[Row]->GetName().startsWith(Text, Qt::CaseInsensitive);
    };
    int start = After ? current + 1 : current;
    if (current == count - 1)
        start = 0;
    for (int i = start; i < count; ++i)
        if (matches(i))
            return i;
    const bool wrap = After ? current != count - 1 : current != 0;
    if (wrap)
        for (int i = 0; i < current; ++i)
            if (matches(i))
                return i;
    return -1;
}

void TOVFontListView::QuickSearch(const QString &Typed) {
    int found = SearchFromCurrent(FSearchText, false);
    if (found < 0 && Typed.size() < FSearchText.size() && !FComposing) {
        // The letter no longer continues a match: start again with it alone, after the
        // current row, so the same letter typed again steps to the next such font.
        FSearchText = Typed;
        found = SearchFromCurrent(FSearchText, true);
    }
    if (found >= 0)
        SetItemIndex(found);
    else if (!FComposing)
        FSearchText.clear();
    DoQuickSearchChange(FSearchText);
}

void TOVFontListView::ClearSearchText() {
    FComposing = false;
    DoQuickSearchChange(QString());
}

void TOVFontListView::DoQuickSearchChange(const QString &Value) {
    FSearchText = Value;
    if (OnQuickSearchChange)
        OnQuickSearchChange(this);
}
