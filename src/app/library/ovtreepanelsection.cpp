#include "app/library/ovtreepanelsection.h"

#include "app/library/ovtreepanelsections.h"

TOVTreePanelSection::TOVTreePanelSection(TOVTreePanelSections *Owner, const QString &Caption)
    : FOwner(Owner)
    , FCaption(Caption)
    , FItems(this) {}

void TOVTreePanelSection::SetCaption(const QString &Value) {
    if (FCaption == Value)
        return;
    FCaption = Value;
    if (FOwner)
        FOwner->Changed();
}
