#pragma once
// TOVAccessibleFontList: the preview list for screen readers, a list whose items are its
// rows, in the shape of Qt's item views: each row shown is a list item named by what its
// title shows (the font's name, and the file name when shown; its tags as description),
// selected while it is the current row, focused while it is so and the list has the focus,
// checked while marked. The current row is a child even when scrolled out of view, so that
// moving the focus reaches every row.
//
// The view tells of its changes through the static functions; each does nothing while no
// interface of that view exists (no screen reader ever asked for one).

#include "ui/ovaccessible.h"

class TOVFontListView;

class TOVAccessibleFontList : public TOVAccessibleParts {
public:
    explicit TOVAccessibleFontList(TOVFontListView *View);

    int childCount() const override;
    QAccessibleInterface *child(int Index) const override;
    int indexOfChild(const QAccessibleInterface *Child) const override;
    QAccessibleInterface *childAt(int X, int Y) const override;
    QAccessibleInterface *focusChild() const override;
    QString text(QAccessible::Text Kind) const override;

    // The interface of row Index, made on first need; null for no row.
    QAccessibleInterface *Row(int Index) const;

    // The current row moved away from Previous (-1 for none).
    static void CurrentChanged(TOVFontListView *View, int Previous);
    // Row Index was marked or unmarked; MarksChanged: any row may have been.
    static void MarkChanged(TOVFontListView *View, int Index);
    static void MarksChanged(TOVFontListView *View);
    // The titles show other texts (English names, file names).
    static void NamesChanged(TOVFontListView *View);
    // Other rows are on screen.
    static void Scrolled(TOVFontListView *View);
    // The rows hold other fonts (a new fill, a filter, a sort): every row interface goes.
    static void ContentReplaced(TOVFontListView *View);
    // The list took the focus: the current row is told as focused once the list's own
    // focus notice has gone out.
    static void FocusIn(TOVFontListView *View);

private:
    static TOVAccessibleFontList *Of(const TOVFontListView *View);
    TOVFontListView *View() const;
    // The rows shown, first and last (last < first when none), and whether the current row
    // follows them as a child of its own.
    std::pair<int, int> ShownRows() const;
    bool CurrentApart() const;
    void Send(int Row, QAccessible::Event Type) const {
        TOVAccessibleParts::Send(this->Row(Row), Type);
    }
};
