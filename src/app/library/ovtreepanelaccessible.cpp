#include "app/library/ovtreepanelaccessible.h"

#include "app/library/ovtreepanel.h"
#include "ui/langkeys.h"
#include "ui/ovaccessible.h"
#include "ui/ovscrollbar.h"

#include <QPointer>

namespace {

TOVAccessibleTreePanel *PaneAccessible(TOVTreePanel *Pane) {
    return dynamic_cast<TOVAccessibleTreePanel *>(OVAccessibleOf(Pane));
}

// An item's children as the tree shows them: the items one level deeper in its subtree,
// while it is unfolded.
QList<TOVTreePanelItem *> ShownChildren(const TOVTreePanelItem *Item) {
    QList<TOVTreePanelItem *> children;
    if (!Item->Expanded())
        return children;
    const TOVTreePanelItems &items = *Item->Owner();
    const int end = Item->NextSiblingIndex() < 0 ? items.Count() : Item->NextSiblingIndex();
    for (int i = Item->Index() + 1; i < end && items[i]->Level() > Item->Level(); ++i)
        if (items[i]->Level() == Item->Level() + 1)
            children << items[i];
    return children;
}

// A row of the pane that has no object of its own: a section title or an item.
class TAccessiblePaneRow : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TAccessiblePaneRow(TOVTreePanel *Pane, TOVTreePanelSection *Section, TOVTreePanelItem *Item)
        : FPane(Pane)
        , FSection(Section)
        , FItem(Item) {}

    bool isValid() const override {
        // A freed item takes its interface with it (ItemDeleting), a removed section too
        // (Changed).
        return FPane;
    }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return FPane ? FPane->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override {
        TOVAccessibleTreePanel *tree = PaneAccessible(FPane);
        if (tree && FItem && FItem->ParentIndex() >= 0)
            return tree->Item(FItem->Owner()->Items(FItem->ParentIndex()));
        return OVAccessibleOf(FPane);
    }
    QAccessibleInterface *child(int Index) const override {
        const QList<TOVTreePanelItem *> children = Children();
        TOVAccessibleTreePanel *tree = PaneAccessible(FPane);
        return tree && Index >= 0 && Index < children.size() ? tree->Item(children[Index])
                                                             : nullptr;
    }
    int childCount() const override { return int(Children().size()); }
    int indexOfChild(const QAccessibleInterface *Child) const override {
        const auto *row = dynamic_cast<const TAccessiblePaneRow *>(Child);
        return row ? int(Children().indexOf(row->FItem)) : -1;
    }
    QAccessibleInterface *childAt(int X, int Y) const override {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface *row = child(i); row && row->rect().contains(X, Y))
                return row;
        return nullptr;
    }

    QString text(QAccessible::Text Kind) const override {
        if (Kind == QAccessible::Name)
            return FItem ? FItem->Caption() : FSection->Caption();
        if (Kind == QAccessible::Description && FItem)
            return FItem->Info(); // the count the row shows
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override {
        if (!FPane)
            return {};
        QRect row = FItem ? FPane->GetItemRect(FItem) : FPane->GetSectionTitleRect(FSection);
        if (row.isNull())
            return {};
        // The whole row, its glyph and picture too, in either direction.
        return QRect(0, row.top(), FPane->width(), row.height())
            .translated(FPane->mapToGlobal(QPoint(0, 0)));
    }
    QAccessible::Role role() const override {
        return FItem ? QAccessible::TreeItem : QAccessible::Heading;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!FPane)
            return state;
        const QRect row = FItem ? FPane->GetItemRect(FItem) : FPane->GetSectionTitleRect(FSection);
        state.offscreen = row.isNull() || row.bottom() < 0 || row.top() >= FPane->height();
        state.invisible = !FPane->isVisible();
        state.disabled = !FPane->isEnabled();
        if (!FItem) {
            state.readOnly = true;
            return state;
        }
        state.focusable = true;
        state.selectable = true;
        state.selected = FItem == FPane->FocusedItem();
        state.focused = state.selected && FPane->hasFocus();
        state.expandable = FItem->HasChildren();
        state.expanded = state.expandable && FItem->Expanded();
        state.collapsed = state.expandable && !FItem->Expanded();
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType Type) override {
        return Type == QAccessible::ActionInterface && FItem
                   ? static_cast<QAccessibleActionInterface *>(this)
                   : nullptr;
    }

    // SetFocus shows the item, as a click does; Toggle folds or unfolds it.
    QStringList actionNames() const override {
        if (!FItem)
            return {};
        if (FItem->HasChildren())
            return {setFocusAction(), toggleAction()};
        return {setFocusAction()};
    }
    void doAction(const QString &Action) override {
        if (!FPane || !FItem || !FPane->isEnabled())
            return;
        if (Action == setFocusAction()) {
            FPane->SetFocusedItem(FItem);
            FPane->setFocus(Qt::OtherFocusReason);
        } else if (Action == toggleAction() && FItem->HasChildren()) {
            FItem->SetExpanded(!FItem->Expanded());
            TOVAccessibleTreePanel::ExpandedChanged(FPane, FItem);
        }
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QList<TOVTreePanelItem *> Children() const {
        return FItem ? ShownChildren(FItem) : QList<TOVTreePanelItem *>();
    }

    QPointer<TOVTreePanel> FPane;
    TOVTreePanelSection *FSection;
    TOVTreePanelItem *FItem;
};

} // namespace

TOVAccessibleTreePanel::TOVAccessibleTreePanel(TOVTreePanel *Pane)
    : TOVAccessibleParts(Pane, QAccessible::Tree) {}

TOVAccessibleTreePanel *TOVAccessibleTreePanel::Of(const TOVTreePanel *Pane) {
    return static_cast<TOVAccessibleTreePanel *>(Existing(Pane));
}

TOVTreePanel *TOVAccessibleTreePanel::Pane() const {
    return static_cast<TOVTreePanel *>(widget());
}

QList<TOVAccessibleTreePanel::TEntry> TOVAccessibleTreePanel::Entries() const {
    QList<TEntry> entries;
    const TOVTreePanelSections &sections = Pane()->Sections();
    for (int s = 0; s < sections.Count(); ++s) {
        TOVTreePanelSection *section = sections[s];
        entries.append({section, nullptr});
        const TOVTreePanelItems &items = section->Items();
        for (int i = 0; i < items.Count(); ++i)
            if (items[i]->ParentIndex() < 0)
                entries.append({section, items[i]});
    }
    return entries;
}

int TOVAccessibleTreePanel::childCount() const {
    return int(Entries().size()) + (Pane()->ScrollBar()->isHidden() ? 0 : 1);
}

QAccessibleInterface *TOVAccessibleTreePanel::child(int Index) const {
    const QList<TEntry> entries = Entries();
    if (Index >= 0 && Index < entries.size())
        return entries[Index].Item ? Item(entries[Index].Item) : Title(entries[Index].Section);
    if (Index == entries.size() && !Pane()->ScrollBar()->isHidden())
        return OVAccessibleOf(Pane()->ScrollBar());
    return nullptr;
}

int TOVAccessibleTreePanel::indexOfChild(const QAccessibleInterface *Child) const {
    if (!Child)
        return -1;
    const QList<TEntry> entries = Entries();
    if (Child->object() == Pane()->ScrollBar())
        return Pane()->ScrollBar()->isHidden() ? -1 : int(entries.size());
    for (int i = 0; i < entries.size(); ++i)
        if (child(i) == Child)
            return i;
    return -1;
}

QAccessibleInterface *TOVAccessibleTreePanel::childAt(int X, int Y) const {
    for (int i = 0; i < childCount(); ++i) {
        QAccessibleInterface *row = child(i);
        if (!row)
            continue;
        if (row->rect().contains(X, Y))
            return row;
        // A nested item belongs to its top-level ancestor.
        for (QAccessibleInterface *below = row->childAt(X, Y); below; below = below->childAt(X, Y))
            if (below->rect().contains(X, Y))
                return row;
    }
    return nullptr;
}

QAccessibleInterface *TOVAccessibleTreePanel::focusChild() const {
    TOVTreePanelItem *focused = Pane()->FocusedItem();
    return focused && Pane()->hasFocus() ? Item(focused) : nullptr;
}

QString TOVAccessibleTreePanel::text(QAccessible::Text Kind) const {
    if (Kind == QAccessible::Name && widget()->accessibleName().isEmpty())
        return OVAccessibleText(LK_A11Y_LIBRARY, "Library");
    return QAccessibleWidget::text(Kind);
}

QAccessibleInterface *TOVAccessibleTreePanel::Item(TOVTreePanelItem *Item) const {
    if (!Item)
        return nullptr;
    return Part(quintptr(Item),
                [&] { return new TAccessiblePaneRow(Pane(), Pane()->SectionOf(Item), Item); });
}

QAccessibleInterface *TOVAccessibleTreePanel::Title(TOVTreePanelSection *Section) const {
    if (!Section)
        return nullptr;
    return Part(quintptr(Section),
                [&] { return new TAccessiblePaneRow(Pane(), Section, nullptr); });
}

void TOVAccessibleTreePanel::FocusChanged(TOVTreePanel *Pane, TOVTreePanelItem *Previous) {
    const TOVAccessibleTreePanel *tree = Of(Pane);
    if (!tree)
        return;
    if (Previous)
        tree->Send(Previous, QAccessible::SelectionRemove);
    if (TOVTreePanelItem *focused = Pane->FocusedItem()) {
        tree->Send(focused, QAccessible::Selection);
        if (Pane->hasFocus())
            tree->Send(focused, QAccessible::Focus);
    }
}

void TOVAccessibleTreePanel::FocusIn(TOVTreePanel *Pane) {
    if (!Of(Pane))
        return;
    QMetaObject::invokeMethod(
        Pane,
        [Pane] {
            const TOVAccessibleTreePanel *tree = Of(Pane);
            if (tree && Pane->hasFocus() && Pane->FocusedItem())
                tree->Send(Pane->FocusedItem(), QAccessible::Focus);
        },
        Qt::QueuedConnection);
}

void TOVAccessibleTreePanel::ExpandedChanged(TOVTreePanel *Pane, TOVTreePanelItem *Item) {
    const TOVAccessibleTreePanel *tree = Of(Pane);
    QAccessibleInterface *row = tree ? tree->Item(Item) : nullptr;
    if (!row)
        return;
    QAccessible::State changed;
    changed.expanded = true;
    changed.collapsed = true;
    QAccessibleStateChangeEvent state(row, changed);
    QAccessible::updateAccessibility(&state);
    QAccessibleEvent children(row, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&children);
}

void TOVAccessibleTreePanel::Changed(TOVTreePanel *Pane) {
    TOVAccessibleTreePanel *tree = Of(Pane);
    if (!tree)
        return;
    // A removed section's title goes; items go as they are freed.
    const TOVTreePanelSections &sections = Pane->Sections();
    for (const quintptr key : tree->PartKeys()) {
        const QAccessibleInterface *row = tree->MadePart(key);
        bool present = row && row->role() != QAccessible::Heading;
        for (int s = 0; !present && s < sections.Count(); ++s)
            present = key == quintptr(sections[s]);
        if (!present)
            tree->DropPart(key);
    }
    QAccessibleEvent event(Pane, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
}

void TOVAccessibleTreePanel::ItemDeleting(TOVTreePanel *Pane, TOVTreePanelItem *Item) {
    if (TOVAccessibleTreePanel *tree = Of(Pane))
        tree->DropPart(quintptr(Item));
}
