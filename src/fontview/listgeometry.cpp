#include "fontview/listgeometry.h"

#include <algorithm>

int TOVListGeometry::FullRows() const {
    if (ItemHeight <= 0)
        return 1;
    return std::max(1, ClientHeight / ItemHeight);
}

int TOVListGeometry::VisibleRows() const {
    if (ItemHeight <= 0)
        return 0;
    return ClientHeight / ItemHeight + (ClientHeight % ItemHeight != 0 ? 1 : 0);
}

int TOVListGeometry::HighestTop() const {
    return std::max(0, std::min(Count - VisibleRows() + 1, Count - 1));
}

int TOVListGeometry::ClampTop(int Value) const {
    if (Count == 0)
        return -1;
    if (Value < 0 || Count < VisibleRows())
        return 0;
    return std::min(Value, HighestTop());
}

bool TOVListGeometry::IsFullyShown(int Index) const {
    return Index >= 0 && Index >= TopIndex && Index <= LastFullRow();
}

int TOVListGeometry::TopShowing(int Index) const {
    if (Index < TopIndex)
        return Index;
    if (Index > LastFullRow())
        return Index - FullRows() + 1;
    return TopIndex;
}

int TOVListGeometry::LastDownRow() const {
    int last = TopIndex + VisibleRows() - 1;
    if (ItemHeight > 0 && ItemHeight * 0.7 > ClientHeight % ItemHeight)
        --last;
    return last;
}

int TOVListGeometry::PageUpTarget(int Current) const {
    return Current - std::max(1, VisibleRows() - 1);
}

int TOVListGeometry::PageDownTarget(int Current) const {
    return Current + std::max(1, FullRows() - 1);
}

int TOVListGeometry::RowAt(int X, int Y) const {
    if (X < 0 || Y < 0 || X >= ClientWidth || Y >= ClientHeight || ItemHeight <= 0)
        return -1;
    const int row = Y / ItemHeight + TopIndex;
    if (TopIndex < 0 || row >= Count)
        return -1;
    return row;
}

QRect TOVListGeometry::Visual(const QRect &Logical) const {
    if (!RightToLeft)
        return Logical;
    return {Rows() - Logical.x() - Logical.width(), Logical.y(), Logical.width(), Logical.height()};
}

int TOVListGeometry::LogicalX(int ClientX) const {
    return RightToLeft ? RowsLeft() + Rows() - 1 - ClientX : ClientX;
}

bool TOVListGeometry::InCheckArea(int Index, int X, int Y) const {
    if (Count == 0 || ItemHeight <= 0)
        return false;
    if (X < 0 || Y < 0 || X >= ClientWidth || Y >= ClientHeight)
        return false;
    const int x = LogicalX(X);
    return Y / ItemHeight + TopIndex == Index && x > 0 && x < CheckAreaWidth && Y % ItemHeight != 0;
}

bool TOVListGeometry::InCheckColumn(int X) const {
    return LogicalX(X) < CheckAreaWidth;
}

std::pair<int, int> TOVListGeometry::RowsTouching(int Top, int Bottom) const {
    if (ItemHeight <= 0 || TopIndex < 0 || Bottom < Top)
        return {0, -1};
    return {TopIndex + std::max(0, Top) / ItemHeight,
            std::min(TopIndex + Bottom / ItemHeight, Count - 1)};
}
