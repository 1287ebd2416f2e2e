#pragma once
// TOVListGeometry: the row and scroll arithmetic of the preview list as plain values.
//
// Rows of ItemHeight pixels follow each other from the row TopIndex at the client area's
// top; the client area is ClientWidth x ClientHeight pixels. Which row lies under a
// point, which rows count as shown, where the top row may go and how far a page steps
// are answered here without a widget, so that every edge can be checked by table.

#include <utility>

struct TOVListGeometry {
    // The check column at the left of every row.
    static constexpr int CheckAreaWidth = 24;

    int ItemHeight = 0;
    int ClientWidth = 0;
    int ClientHeight = 0;
    int Count = 0;     // rows in the list
    int TopIndex = -1; // the first row shown; -1 for an empty list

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
    // The top of the row in client coordinates; Count gives the end of the last row.
    int RowTop(int Index) const { return (Index - TopIndex) * ItemHeight; }
    // The first and last row that the client lines Top .. Bottom touch (last < first
    // when none).
    std::pair<int, int> RowsTouching(int Top, int Bottom) const;
};
