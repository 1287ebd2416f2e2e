#include "app/library/ovtreepanelitem.h"

#include "app/library/ovtreepanelitems.h"

TOVTreePanelItem::TOVTreePanelItem(TOVTreePanelItems *Owner)
    : FOwner(Owner) {}

void TOVTreePanelItem::Changed() {
    if (FOwner)
        FOwner->Changed();
}

void TOVTreePanelItem::SetCaption(const QString &Value) {
    if (FCaption == Value)
        return;
    FCaption = Value;
    Changed();
}

void TOVTreePanelItem::SetInfo(const QString &Value) {
    if (FInfo == Value)
        return;
    FInfo = Value;
    Changed();
}

void TOVTreePanelItem::SetExpanded(bool Value) {
    if (FExpanded == Value)
        return;
    FExpanded = Value;
    Changed();
}

void TOVTreePanelItem::SetLevel(int Value) {
    if (FLevel == Value)
        return;
    FLevel = Value;
    Changed();
}

void TOVTreePanelItem::SetImageIndex(int Value) {
    if (FImageIndex == Value)
        return;
    FImageIndex = Value;
    Changed();
}

int TOVTreePanelItem::ChildCount() const {
    int result = 0;
    for (int i = FIndex + 1; i < FOwner->Count(); ++i) {
        const int l = FOwner->Items(i)->Level();
        if (l <= FLevel)
            break;
        if (l == FLevel + 1)
            ++result;
    }
    return result;
}

bool TOVTreePanelItem::HasChildren() const {
    return FIndex + 1 < FOwner->Count() && FOwner->Items(FIndex + 1)->Level() > FLevel;
}

bool TOVTreePanelItem::IsVisible() const {
    int level = FLevel;
    for (int i = FIndex - 1; i >= 0 && level > 0; --i) {
        const TOVTreePanelItem *item = FOwner->Items(i);
        if (item->Level() < level) {
            if (!item->Expanded())
                return false;
            level = item->Level();
        }
    }
    return true;
}

int TOVTreePanelItem::ParentIndex() const {
    for (int i = FIndex - 1; i >= 0 && FLevel > 0; --i)
        if (FOwner->Items(i)->Level() < FLevel)
            return i;
    return -1;
}

int TOVTreePanelItem::NextSiblingIndex() const {
    for (int i = FIndex + 1; i < FOwner->Count(); ++i) {
        const int l = FOwner->Items(i)->Level();
        if (l == FLevel)
            return i;
        if (l < FLevel)
            break;
    }
    return -1;
}

int TOVTreePanelItem::NextVisibleIndex() const {
    for (int i = FIndex + 1; i < FOwner->Count(); ++i)
        if (FOwner->Items(i)->IsVisible())
            return i;
    return -1;
}

int TOVTreePanelItem::PrevVisibleIndex() const {
    for (int i = FIndex - 1; i >= 0; --i)
        if (FOwner->Items(i)->IsVisible())
            return i;
    return -1;
}

bool TOVTreePanelItem::IsAncestorOf(const TOVTreePanelItem *Other) const {
    if (!Other || Other->Owner() != FOwner || Other->Index() <= FIndex)
        return false;
    for (int i = FIndex + 1; i <= Other->Index(); ++i)
        if (FOwner->Items(i)->Level() <= FLevel)
            return false;
    return true;
}
