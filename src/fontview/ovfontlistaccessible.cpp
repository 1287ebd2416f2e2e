#include "fontview/ovfontlistaccessible.h"

#include "fontview/ovfontlistview.h"
#include "ui/langkeys.h"
#include "ui/ovaccessible.h"

#include <QPointer>

namespace {

// One row of the list; it has no object of its own, as a cell of Qt's item views has none.
class TAccessibleFontRow : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TAccessibleFontRow(TOVFontListView *View, int Row)
        : FView(View)
        , FRow(Row) {}

    int RowIndex() const { return FRow; }

    bool isValid() const override { return FView && FRow < FView->Fonts().Count(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return FView ? FView->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return OVAccessibleOf(FView); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text Kind) const override {
        if (!isValid())
            return {};
        if (Kind == QAccessible::Name) {
            const QString file = FView->ItemFileText(FRow);
            const QString title = FView->ItemTitle(FRow);
            return file.isEmpty() ? title : title + u' ' + file;
        }
        if (Kind == QAccessible::Description)
            return QString(FView->Fonts()[FRow]->Tags()).replace(u',', u", "_qs);
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect row = FView->RowRect(FRow);
        return row.isEmpty() ? QRect() : row.translated(FView->mapToGlobal(QPoint(0, 0)));
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        state.checkable = true;
        state.selected = FRow == FView->ItemIndex();
        state.focused = state.selected && FView->hasFocus();
        state.checked = FView->Fonts()[FRow]->Selected();
        state.offscreen = FView->RowRect(FRow).isEmpty();
        state.invisible = !FView->isVisible();
        state.disabled = !FView->isEnabled();
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType Type) override {
        return Type == QAccessible::ActionInterface
                   ? static_cast<QAccessibleActionInterface *>(this)
                   : nullptr;
    }

    // Toggle marks the font, as Space and a click in the check column do; SetFocus makes
    // the row current.
    QStringList actionNames() const override { return {toggleAction(), setFocusAction()}; }
    void doAction(const QString &Action) override {
        if (!isValid() || !FView->isEnabled())
            return;
        if (Action == toggleAction()) {
            FView->Select(FRow, !FView->Fonts()[FRow]->Selected(), true);
        } else if (Action == setFocusAction()) {
            FView->SetItemIndex(FRow);
            FView->setFocus(Qt::OtherFocusReason);
        }
    }
    QStringList keyBindingsForAction(const QString &Action) const override {
        if (Action == toggleAction())
            return {QKeySequence(Qt::Key_Space).toString(QKeySequence::NativeText)};
        return {};
    }

private:
    QPointer<TOVFontListView> FView;
    int FRow;
};

} // namespace

TOVAccessibleFontList::TOVAccessibleFontList(TOVFontListView *View)
    : TOVAccessibleParts(View, QAccessible::List) {}

TOVAccessibleFontList *TOVAccessibleFontList::Of(const TOVFontListView *View) {
    return static_cast<TOVAccessibleFontList *>(Existing(View));
}

TOVFontListView *TOVAccessibleFontList::View() const {
    return static_cast<TOVFontListView *>(widget());
}

std::pair<int, int> TOVAccessibleFontList::ShownRows() const {
    const TOVFontListView *view = View();
    const int count = view->Fonts().Count();
    if (count == 0 || view->TopIndex() < 0 || view->ItemHeight() <= 0)
        return {0, -1};
    const auto [first, last] = view->Geometry().RowsTouching(0, view->contentsRect().height() - 1);
    return {first, std::min(last, count - 1)};
}

bool TOVAccessibleFontList::CurrentApart() const {
    const int current = View()->ItemIndex();
    const auto [first, last] = ShownRows();
    return current >= 0 && current < View()->Fonts().Count() && (current < first || current > last);
}

int TOVAccessibleFontList::childCount() const {
    const auto [first, last] = ShownRows();
    const bool bar = !View()->ScrollBar()->isHidden();
    return std::max(0, last - first + 1) + (CurrentApart() ? 1 : 0) + (bar ? 1 : 0);
}

QAccessibleInterface *TOVAccessibleFontList::child(int Index) const {
    const auto [first, last] = ShownRows();
    const int shown = std::max(0, last - first + 1);
    if (Index < 0)
        return nullptr;
    if (Index < shown)
        return Row(first + Index);
    if (CurrentApart() && Index == shown)
        return Row(View()->ItemIndex());
    if (Index == shown + (CurrentApart() ? 1 : 0) && !View()->ScrollBar()->isHidden())
        return OVAccessibleOf(View()->ScrollBar());
    return nullptr;
}

int TOVAccessibleFontList::indexOfChild(const QAccessibleInterface *Child) const {
    if (!Child)
        return -1;
    const auto [first, last] = ShownRows();
    const int shown = std::max(0, last - first + 1);
    if (const auto *row = dynamic_cast<const TAccessibleFontRow *>(Child)) {
        const int index = row->RowIndex();
        if (index >= first && index <= last)
            return index - first;
        return CurrentApart() && index == View()->ItemIndex() ? shown : -1;
    }
    if (Child->object() == View()->ScrollBar() && !View()->ScrollBar()->isHidden())
        return shown + (CurrentApart() ? 1 : 0);
    return -1;
}

QAccessibleInterface *TOVAccessibleFontList::childAt(int X, int Y) const {
    const TOVFontListView *view = View();
    const QPoint local = view->mapFromGlobal(QPoint(X, Y));
    if (!view->ScrollBar()->isHidden() && view->ScrollBar()->geometry().contains(local))
        return OVAccessibleOf(view->ScrollBar());
    const QPoint client = local - view->contentsRect().topLeft();
    return Row(view->ItemAtPos(client.x(), client.y()));
}

QAccessibleInterface *TOVAccessibleFontList::focusChild() const {
    return View()->hasFocus() ? Row(View()->ItemIndex()) : nullptr;
}

QString TOVAccessibleFontList::text(QAccessible::Text Kind) const {
    if (Kind == QAccessible::Name && widget()->accessibleName().isEmpty())
        return OVAccessibleText(LK_A11Y_FONT_LIST, "Fonts");
    return QAccessibleWidget::text(Kind);
}

QAccessibleInterface *TOVAccessibleFontList::Row(int Index) const {
    if (Index < 0 || Index >= View()->Fonts().Count())
        return nullptr;
    return Part(quintptr(Index), [&] { return new TAccessibleFontRow(View(), Index); });
}

void TOVAccessibleFontList::CurrentChanged(TOVFontListView *View, int Previous) {
    const TOVAccessibleFontList *list = Of(View);
    const int current = View->ItemIndex();
    if (!list || current == Previous)
        return;
    if (Previous >= 0)
        list->Send(Previous, QAccessible::SelectionRemove);
    if (current >= 0) {
        list->Send(current, QAccessible::Selection);
        if (View->hasFocus())
            list->Send(current, QAccessible::Focus);
    }
}

void TOVAccessibleFontList::MarkChanged(TOVFontListView *View, int Index) {
    const TOVAccessibleFontList *list = Of(View);
    QAccessibleInterface *row = list ? list->Row(Index) : nullptr;
    if (!row)
        return;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(row, changed);
    QAccessible::updateAccessibility(&event);
}

void TOVAccessibleFontList::MarksChanged(TOVFontListView *View) {
    // Only rows a reader has met can be told about; the others are read afresh.
    if (const TOVAccessibleFontList *list = Of(View))
        for (const quintptr row : list->PartKeys())
            MarkChanged(View, int(row));
}

void TOVAccessibleFontList::NamesChanged(TOVFontListView *View) {
    if (const TOVAccessibleFontList *list = Of(View))
        for (const quintptr row : list->PartKeys())
            list->Send(int(row), QAccessible::NameChanged);
}

void TOVAccessibleFontList::Scrolled(TOVFontListView *View) {
    // The rows scrolled away keep their interfaces, which a reader may still hold: they are
    // rows of the list all the same (offscreen), until the list holds other fonts.
    if (!Of(View))
        return;
    QAccessibleEvent event(View, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
}

void TOVAccessibleFontList::ContentReplaced(TOVFontListView *View) {
    TOVAccessibleFontList *list = Of(View);
    if (!list)
        return;
    list->DropParts();
    QAccessibleEvent event(View, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
    if (View->hasFocus() && View->ItemIndex() >= 0)
        list->Send(View->ItemIndex(), QAccessible::Focus);
}

void TOVAccessibleFontList::FocusIn(TOVFontListView *View) {
    if (!Of(View))
        return;
    QMetaObject::invokeMethod(
        View,
        [View] {
            const TOVAccessibleFontList *list = Of(View);
            if (list && View->hasFocus() && View->ItemIndex() >= 0)
                list->Send(View->ItemIndex(), QAccessible::Focus);
        },
        Qt::QueuedConnection);
}
