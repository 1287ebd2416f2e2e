#pragma once
// TOVSampleMenuStyle: the look of the sample text history menu. Its entries are whole
// sample texts, drawn with their line breaks on white, each as tall as its lines and at
// least as wide as the menu's minimum width (the sample box's); a thin line parts one
// entry from the next. Other items (the separator, "Clear History") keep the common menu
// look but for "Clear History" itself, which is drawn as a plain caption:
//
//     TOVSampleMenuStyle::Instance()->Apply(pmSamples); // after OVApplyMenuStyle
//     OVSetSampleEntry(SampleItems[i], OFSetting->Samples[i]);
//     OVSetSampleCommand(mClearHistory);

#include "ui/ovmenustyle.h"

class TOVSampleMenuStyle : public TOVMenuStyle {
    Q_OBJECT

public:
    // The text starts this far from an item's left edge; an entry is this much wider than
    // its widest line.
    static constexpr int TextLeft = 4;
    static constexpr int EntryExtraWidth = 8;
    // An entry is this much taller than its lines.
    static constexpr int EntryExtraHeight = 6;
    // The highlight of an entry stops this far above its bottom; the line parting it from
    // the next entry runs this far above its bottom.
    static constexpr int HighlightBottomGap = 4;
    static constexpr int PartingLineGap = 3;
    // "Clear History": its caption this far from the item's left and top edges.
    static constexpr int CommandInset = 4;

    static TOVSampleMenuStyle *Instance();

    void drawControl(ControlElement Element, const QStyleOption *Option, QPainter *Painter,
                     const QWidget *Widget = nullptr) const override;
    QSize sizeFromContents(ContentsType Type, const QStyleOption *Option, const QSize &ContentsSize,
                           const QWidget *Widget = nullptr) const override;
};

// Item shows Text, a sample entry that may hold line feeds, as it stands ("&" is no access
// key). Its caption becomes Text too (with "&" doubled), for keyboard search and screen
// readers.
void OVSetSampleEntry(QAction *Item, const QString &Text);
// Item is drawn as a plain command caption (black, grey when disabled).
void OVSetSampleCommand(QAction *Item);
