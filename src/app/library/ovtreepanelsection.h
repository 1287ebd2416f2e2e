#pragma once
// TOVTreePanelSection: a titled block of the library pane ("LIBRARY", "SETS") holding its
// own items.

#include "app/library/ovtreepanelitems.h"

#include <QString>

class TOVTreePanelSections;

class TOVTreePanelSection {
public:
    explicit TOVTreePanelSection(TOVTreePanelSections *Owner, const QString &Caption = {});
    TOVTreePanelSection(const TOVTreePanelSection &) = delete;
    TOVTreePanelSection &operator=(const TOVTreePanelSection &) = delete;

    TOVTreePanelSections *Owner() const { return FOwner; }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &Value);
    TOVTreePanelItems &Items() { return FItems; }
    const TOVTreePanelItems &Items() const { return FItems; }
    // Position among the pane's sections, -1 once detached.
    int SectionIndex() const { return FSectionIndex; }
    // A number of the owner's own that tells its sections apart (a component's Tag).
    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }

private:
    friend class TOVTreePanelSections;

    TOVTreePanelSections *FOwner;
    QString FCaption;
    TOVTreePanelItems FItems;
    int FSectionIndex = -1;
    int FTag = 0;
};
