#include "tools/chargrid.h"

#include "tools/charmapdata.h"
#include "tools/imagefile.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

bool OVDrawCharCentred(QImage &Canvas, const QRect &Box, char32_t Code, const TOVFaceFont &Font,
                       QRgb Color, const QRect &Clip) {
    TOVFaceRenderer &renderer = TOVFaceRenderer::Instance();
    const QString text = OVCharText(Code);
    const auto metrics = renderer.Metrics(Font);
    const auto width = renderer.TextWidth(text, Font);
    if (!metrics || !width)
        return false;
    const QPoint origin(Box.left() + (Box.width() - *width) / 2,
                        Box.top() + (Box.height() - metrics->Height()) / 2);
    return renderer.DrawText(Canvas, Clip.isEmpty() ? Box : Clip, origin, text, Font, Color);
}

TOVCharGrid::TOVCharGrid(QWidget *Parent)
    : QAbstractScrollArea(Parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    verticalScrollBar()->setSingleStep(1);
}

void TOVCharGrid::SetFace(const TOVToolFont &Font) {
    FFont = Font;
    viewport()->update();
}

void TOVCharGrid::SetCells(std::vector<char32_t> Cells, int Rows) {
    FCells = std::move(Cells);
    FRows = std::max(Rows, 0);
    FCol = 0;
    FRow = 0;
    UpdateScrollBar();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

std::optional<char32_t> TOVCharGrid::CharAt(int Col, int Row) const {
    if (Col < 0 || Col >= CharMapColumns || Row < 0)
        return std::nullopt;
    const qint64 i = qint64(Row) * CharMapColumns + Col;
    if (i >= qint64(FCells.size()))
        return std::nullopt;
    return FCells[size_t(i)];
}

void TOVCharGrid::SetCurrent(int Col, int Row) {
    Col = std::clamp(Col, 0, CharMapColumns - 1);
    Row = std::clamp(Row, 0, std::max(FRows - 1, 0));
    if (Row < TopRow())
        verticalScrollBar()->setValue(Row);
    else if (Row >= TopRow() + VisibleRows())
        verticalScrollBar()->setValue(Row - VisibleRows() + 1);
    if (Col == FCol && Row == FRow)
        return;
    UpdateCell(FCol, FRow);
    FCol = Col;
    FRow = Row;
    UpdateCell(FCol, FRow);
    emit CurrentChanged(FCol, FRow);
}

void TOVCharGrid::SetShowKeyboard(bool Value) {
    if (FShowKeyboard == Value)
        return;
    FShowKeyboard = Value;
    viewport()->update();
}

TOVFaceFont TOVCharGrid::CellFont() const {
    return OVFaceFontOf(FFont, FontPixelSize(), TOVFaceRenderer::SystemSmoothing());
}

int TOVCharGrid::TopRow() const {
    return verticalScrollBar()->value();
}

int TOVCharGrid::VisibleRows() const {
    return std::max(1, viewport()->height() / std::max(FRowHeight, 1));
}

QRect TOVCharGrid::CellRect(int Col, int Row) const {
    return QRect(Col * FColWidth, (Row - TopRow()) * FRowHeight, FColWidth, FRowHeight);
}

void TOVCharGrid::UpdateCell(int Col, int Row) {
    viewport()->update(CellRect(Col, Row));
}

void TOVCharGrid::UpdateMetrics() {
    // Square cells filling the width beside the scroll bar.
    FColWidth = std::max(8, viewport()->width() / CharMapColumns);
    FRowHeight = FColWidth;
}

void TOVCharGrid::UpdateScrollBar() {
    QScrollBar *bar = verticalScrollBar();
    bar->setRange(0, std::max(0, FRows - VisibleRows()));
    bar->setPageStep(VisibleRows());
}

void TOVCharGrid::resizeEvent(QResizeEvent *Event) {
    QAbstractScrollArea::resizeEvent(Event);
    UpdateMetrics();
    UpdateScrollBar();
    viewport()->update();
}

void TOVCharGrid::scrollContentsBy(int, int) {
    viewport()->update();
}

void TOVCharGrid::PaintCell(QImage &Canvas, const QPoint &Offset, int Col, int Row) {
    const QRect cell = CellRect(Col, Row).translated(-Offset);
    const QRect inner = cell.adjusted(0, 0, -1, -1);
    const bool current = Col == FCol && Row == FRow;
    QPainter p(&Canvas);
    p.fillRect(inner, current ? QColor::fromRgb(SelectedColor) : palette().color(QPalette::Base));
    p.setPen(QColor::fromRgb(GridLineColor));
    p.drawLine(cell.topRight(), cell.bottomRight());
    p.drawLine(cell.bottomLeft(), cell.bottomRight());
    const auto code = CharAt(Col, Row);
    if (!code)
        return;
    ++FCellsPainted;
    QRect box = inner;
    const bool keyboard = FShowKeyboard && OVIsKeyboardChar(*code);
    if (keyboard) {
        QFont small = OVTahoma(8);
        small.setPixelSize(std::max(1, FRowHeight / 4));
        p.setFont(small);
        p.setPen(OVSilver);
        p.drawText(QPoint(cell.left() + 2, cell.top() + 2 + p.fontMetrics().ascent()),
                   OVCharText(*code));
        box.translate(3, 3);
    }
    p.end();
    OVDrawCharCentred(Canvas, box, *code, CellFont(), palette().color(QPalette::Text).rgb(), inner);
}

void TOVCharGrid::paintEvent(QPaintEvent *Event) {
    const QRect exposed = Event->rect();
    QImage canvas(exposed.size(), QImage::Format_RGB32);
    canvas.fill(palette().color(QPalette::Base));
    const int first = TopRow() + exposed.top() / FRowHeight;
    const int last = std::min(FRows - 1, TopRow() + exposed.bottom() / FRowHeight);
    const int firstCol = std::max(0, exposed.left() / FColWidth);
    const int lastCol = std::min(CharMapColumns - 1, exposed.right() / FColWidth);
    for (int row = first; row <= last; ++row)
        for (int col = firstCol; col <= lastCol; ++col)
            PaintCell(canvas, exposed.topLeft(), col, row);
    QPainter(viewport()).drawImage(exposed.topLeft(), canvas);
}

void TOVCharGrid::keyPressEvent(QKeyEvent *Event) {
    const int page = VisibleRows();
    switch (Event->key()) {
    case Qt::Key_Left:
        SetCurrent(FCol - 1, FRow);
        break;
    case Qt::Key_Right:
        SetCurrent(FCol + 1, FRow);
        break;
    case Qt::Key_Up:
        SetCurrent(FCol, FRow - 1);
        break;
    case Qt::Key_Down:
        SetCurrent(FCol, FRow + 1);
        break;
    case Qt::Key_PageUp:
        SetCurrent(FCol, FRow - page);
        break;
    case Qt::Key_PageDown:
        SetCurrent(FCol, FRow + page);
        break;
    case Qt::Key_Home:
        SetCurrent(0, Event->modifiers() & Qt::ControlModifier ? 0 : FRow);
        break;
    case Qt::Key_End:
        SetCurrent(CharMapColumns - 1, Event->modifiers() & Qt::ControlModifier ? FRows - 1 : FRow);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit Activated();
        break;
    default:
        QAbstractScrollArea::keyPressEvent(Event);
        return;
    }
    Event->accept();
}

void TOVCharGrid::mousePressEvent(QMouseEvent *Event) {
    const QPoint at = Event->position().toPoint();
    const int col = at.x() / FColWidth;
    const int row = TopRow() + at.y() / FRowHeight;
    if (col < CharMapColumns && row < FRows)
        SetCurrent(col, row);
    setFocus();
}

void TOVCharGrid::mouseDoubleClickEvent(QMouseEvent *Event) {
    mousePressEvent(Event);
    emit Activated();
}

QSize TOVCharGrid::PictureSize() const {
    return QSize(CharMapColumns * FColWidth, FRows * FRowHeight);
}

QImage TOVCharGrid::RenderPicture() const {
    const QSize size = PictureSize();
    if (!OVPictureFits(size.width(), size.height()))
        return {};
    QImage picture(size, QImage::Format_RGB32);
    if (picture.isNull())
        return {};
    picture.fill(Qt::white);
    const TOVFaceFont font = CellFont();
    for (int row = 0; row < FRows; ++row) {
        for (int col = 0; col < CharMapColumns; ++col) {
            const auto code = CharAt(col, row);
            if (!code)
                break;
            OVDrawCharCentred(picture,
                              QRect(col * FColWidth, row * FRowHeight, FColWidth, FRowHeight),
                              *code, font, qRgb(0, 0, 0));
        }
    }
    return picture;
}

TOVCharView::TOVCharView(QWidget *Parent)
    : QWidget(Parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TOVCharView::SetFace(const TOVToolFont &Font) {
    FFont = Font;
    update();
}

void TOVCharView::SetChar(std::optional<char32_t> Code) {
    FChar = Code;
    update();
}

void TOVCharView::paintEvent(QPaintEvent *) {
    QImage canvas(size(), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    if (FChar)
        OVDrawCharCentred(canvas, canvas.rect(), *FChar,
                          OVFaceFontOf(FFont, height() - 8, TOVFaceRenderer::SystemSmoothing()),
                          qRgb(0, 0, 0));
    QPainter(this).drawImage(0, 0, canvas);
}
