#pragma once
// TOVTypography: the axis values and OpenType feature switches the user chose for the
// whole list, and what they make of each record: a value applies to every font that has
// its axis, clamped to that font's range, and leaves the others as they are; a feature
// applies to every font that has it. Empty axes draw every font at its instance ("Reset").
//
// Also what the shown fonts offer to choose from: the union of their axes and features.
//
// The text forms are those of the settings file and the command line:
//     axes      "wght=650,wdth=80.5"
//     features  "smcp,-liga,salt=2"  (on, off, the second alternate)

#include "platform/fontfeature.h"

#include <QList>
#include <QString>
#include <QStringList>

class TOVFontInfo;
class TOVFontList;

struct TOVAxisValue {
    quint32 Tag = 0;
    double Value = 0; // in the axis's design units
    bool operator==(const TOVAxisValue &) const = default;
};

struct TOVTypography {
    // The most alternates a feature value picks among; larger values are refused.
    static constexpr quint32 MaxFeatureValue = 0xFFFF;

    QList<TOVAxisValue> Axes;       // each tag once, in the order set
    QList<TOVFontFeature> Features; // each tag once: 0 off, 1 on, N the N-th alternate

    bool IsEmpty() const { return Axes.isEmpty() && Features.isEmpty(); }
    bool operator==(const TOVTypography &) const = default;

    // Sets (or replaces) one axis's value, one feature's switch.
    void SetAxis(quint32 Tag, double Value);
    void SetFeature(quint32 Tag, quint32 Value);
    // Takes one away (a feature then follows the font's own default again).
    void RemoveAxis(quint32 Tag);
    void RemoveFeature(quint32 Tag);

    QString AxesText() const;
    QString FeaturesText() const;
    // The items of Text that can be read; each one that cannot is told in Errors (when
    // given) and left out. A tag given twice takes its last value.
    static QList<TOVAxisValue> ParseAxes(const QString &Text, QStringList *Errors = nullptr);
    static QList<TOVFontFeature> ParseFeatures(const QString &Text, QStringList *Errors = nullptr);
};

// The design coordinates (16.16, one per axis of the font) Record is drawn at: its own
// instance's, with every axis Typography sets clamped to the font's range. Empty where
// the font has none of the axes set (and for every font without axes): the face is drawn
// as it is.
QList<qint32> OVCoordinatesFor(const TOVFontInfo &Record, const TOVTypography &Typography);
// The switched features Record has, in Typography's order.
QList<TOVFontFeature> OVFeaturesFor(const TOVFontInfo &Record, const TOVTypography &Typography);

// An axis of the shown fonts: its tag, its name (the registered English name of wght,
// wdth, slnt, ital and opsz, else the first font's own name for it, else the tag), and
// the span of the fonts' ranges and defaults.
struct TOVShownAxis {
    quint32 Tag = 0;
    QString Name;
    double Min = 0;
    double Max = 0;
    double Default = 0; // the first font's
    int Fonts = 0;      // how many of the shown fonts have it
};
// A feature of the shown fonts: its tag, the font's own name for it where the first font
// naming it gives one (a stylistic set's), the most alternates any offers.
struct TOVShownFeature {
    quint32 Tag = 0;
    QString OwnName; // empty: name it by its registered name
    int Alternates = 0;
    int Fonts = 0;
};
// Every axis (hidden ones left out) and feature of the fonts of List, by tag.
QList<TOVShownAxis> OVShownAxes(TOVFontList &List);
QList<TOVShownFeature> OVShownFeatures(TOVFontList &List);

// The English names of the registered axes; empty for another tag.
QString OVRegisteredAxisName(quint32 Tag);
