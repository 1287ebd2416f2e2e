#pragma once
// TOVAccessibleTreePanel: the library pane for screen readers, a tree. Each section title
// is a heading followed by its top-level items; an item is a tree item named by its caption
// with its count as description, expandable when it has children, which are its children
// in the tree while it is unfolded (so a folder sits one level below its group). The
// focused item is selected, and focused while the pane has the focus.
//
// The pane tells of its changes through the static functions; each does nothing while no
// interface of that pane exists.

#include "ui/ovaccessible.h"

class TOVTreePanel;
class TOVTreePanelItem;
class TOVTreePanelSection;

class TOVAccessibleTreePanel : public TOVAccessibleParts {
public:
    explicit TOVAccessibleTreePanel(TOVTreePanel *Pane);

    int childCount() const override;
    QAccessibleInterface *child(int Index) const override;
    int indexOfChild(const QAccessibleInterface *Child) const override;
    QAccessibleInterface *childAt(int X, int Y) const override;
    QAccessibleInterface *focusChild() const override;
    QString text(QAccessible::Text Kind) const override;

    // The interfaces of an item and of a section title, made on first need.
    QAccessibleInterface *Item(TOVTreePanelItem *Item) const;
    QAccessibleInterface *Title(TOVTreePanelSection *Section) const;

    // The focused item moved away from Previous.
    static void FocusChanged(TOVTreePanel *Pane, TOVTreePanelItem *Previous);
    // The pane took the focus: the focused item is told once the pane's own notice is out.
    static void FocusIn(TOVTreePanel *Pane);
    // Item was folded or unfolded.
    static void ExpandedChanged(TOVTreePanel *Pane, TOVTreePanelItem *Item);
    // Sections or items were added, removed or changed.
    static void Changed(TOVTreePanel *Pane);
    // Item is about to be freed.
    static void ItemDeleting(TOVTreePanel *Pane, TOVTreePanelItem *Item);

private:
    static TOVAccessibleTreePanel *Of(const TOVTreePanel *Pane);
    TOVTreePanel *Pane() const;
    // The pane's children in order: each section's title, then its top-level items.
    struct TEntry {
        TOVTreePanelSection *Section;
        TOVTreePanelItem *Item; // null for the title
    };
    QList<TEntry> Entries() const;
    void Send(TOVTreePanelItem *Item, QAccessible::Event Type) const {
        TOVAccessibleParts::Send(this->Item(Item), Type);
    }
};
