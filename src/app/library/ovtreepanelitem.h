#pragma once
// TOVTreePanelItem: one row of the library pane. Items sit in a flat list in display
// order; an item's Level makes it a child of the nearest earlier item with a smaller
// level, so every structural query walks the owning list from the item's Index.

#include <QString>

class TOVTreePanelItems;

class TOVTreePanelItem {
public:
    explicit TOVTreePanelItem(TOVTreePanelItems *Owner);
    TOVTreePanelItem(const TOVTreePanelItem &) = delete;
    TOVTreePanelItem &operator=(const TOVTreePanelItem &) = delete;

    TOVTreePanelItems *Owner() const { return FOwner; }
    int Index() const { return FIndex; }

    QString Caption() const { return FCaption; }
    void SetCaption(const QString &Value);
    // Short text at the right edge; the program puts a count there.
    QString Info() const { return FInfo; }
    void SetInfo(const QString &Value);
    bool Expanded() const { return FExpanded; }
    void SetExpanded(bool Value);
    int Level() const { return FLevel; }
    void SetLevel(int Value);
    // Picture drawn before the caption, -1 for none.
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);

    // Following items exactly one level deeper, up to the end of the subtree.
    int ChildCount() const;
    bool HasChildren() const;
    // Every ancestor is expanded.
    bool IsVisible() const;
    int ParentIndex() const;
    int NextSiblingIndex() const;
    int NextVisibleIndex() const;
    int PrevVisibleIndex() const;
    bool IsAncestorOf(const TOVTreePanelItem *Other) const;

private:
    friend class TOVTreePanelItems;
    void Changed();

    TOVTreePanelItems *FOwner;
    QString FCaption;
    QString FInfo;
    bool FExpanded = false;
    int FLevel = 0;
    int FIndex = -1;
    int FImageIndex = -1;
};
