#pragma once
// TOVListGeometry: the row and scroll arithmetic of the preview list as plain values.
//
// Rows of ItemHeight pixels follow each other from the row TopIndex at the client area's
// top; the client area is ClientWidth x ClientHeight pixels. Which row lies under a
// point, which rows count as shown, where the top row may go and how far a page steps
// are answered here without a widget, so that every edge can be checked by table.
//
// A row is laid out from its start: the check column, the icon, the name, the sample.
// Left to right its start is the left end; right to left the row is mirrored (the check
// column at its right end) and the scroll bar stands at the client area's left edge, so
// the rows begin after it. Visual turns a place in the row's layout into one on screen.

#include <QRect>

#include <utility>

struct TOVListGeometry {
    // The check column at the start of every row.
    static constexpr int CheckAreaWidth = 24;

    int ItemHeight = 0;
    int ClientWidth = 0;
    int ClientHeight = 0;
    int Count = 0;     // rows in the list
    int TopIndex = -1; // the first row shown; -1 for an empty list
    // The rows' width: the client width less the scroll bar's while it shows; 0 for the
    // whole client width.
    int RowWidth = 0;
    bool RightToLeft = false;

    // The rows' width, and where they begin in the client area.
    int Rows() const { return RowWidth > 0 ? RowWidth : ClientWidth; }
    int RowsLeft() const { return RightToLeft ? ClientWidth - Rows() : 0; }
    // A rectangle of a row's layout (X from the row's start, 0 .. Rows) in the rows' own
    // coordinates (X from their left end), mirrored right to left.
    QRect Visual(const QRect &Logical) const;
    // A client X as a place in the row's layout.
    int LogicalX(int ClientX) const;

    // Rows that fit wholly; at least 1, so that it can divide and step.
    int FullRows() const;
    // Rows that show at least in part.
    int VisibleRows() const;
    // Rows a scroll bar page holds (those that fit wholly, possibly 0), and whether the
    // list needs a scroll bar at all.
    int PageRows() const { return ItemHeight > 0 ? ClientHeight / ItemHeight : 0; }
    bool NeedsScrollBar() const { return ItemHeight > 0 && PageRows() < Count; }

    // The highest top row: Count - VisibleRows + 1 (the last page may end in an empty
    // row's room), but never past the last row, so that a window one row high or less
    // still shows a row at the end.
    int HighestTop() const;
    // Value as a top row: 0 below the start or when the whole list fits, else at most
    // HighestTop; -1 for an empty list.
    int ClampTop(int Value) const;
    // The last row wholly shown, and whether Index is wholly shown.
    int LastFullRow() const { return TopIndex + FullRows() - 1; }
    bool IsFullyShown(int Index) const;
    // The top row that brings Index wholly into view, moving as little as possible.
    int TopShowing(int Index) const;
    // The last row that counts as shown for Down: a partial last row counts when it shows
    // at least 70 % of a row; an exact fit counts one row less.
    int LastDownRow() const;
    // Where Page Up and Page Down take the current row: one page less one row, and at
    // least one row, so that a window one row high still pages.
    int PageUpTarget(int Current) const;
    int PageDownTarget(int Current) const;

    // The row under the client point, -1 outside the client area or below the last row.
    int RowAt(int X, int Y) const;
    // Whether the client point lies in Index's check column: inside the column's edges and
    // not on the row's first pixel line.
    bool InCheckArea(int Index, int X, int Y) const;
    // Whether the client X lies in the check column of any row; the frame beyond the rows'
    // start counts too.
    bool InCheckColumn(int X) const;
    // The top of the row in client coordinates; Count gives the end of the last row.
    int RowTop(int Index) const { return (Index - TopIndex) * ItemHeight; }
    // The first and last row that the client lines Top .. Bottom touch (last < first
    // when none).
    std::pair<int, int> RowsTouching(int Top, int Bottom) const;
};
