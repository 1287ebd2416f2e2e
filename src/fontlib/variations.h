#pragma once
// Variable fonts: the design axes and named instances of a font's fvar table, the STAT
// names that stand in where an instance's own names are missing, and the naming-table
// groups each named instance is listed under.
//
// Each named instance is a face of its own in the lists, as a collection member is; the
// font engine opens it as the face of its file with the instance's number (the index
// from 1) in the high 16 bits of the face index, and number 0 is the default instance.

#include "fontlib/fontfile.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class TOVFontReader;

// A 16.16 fixed-point design coordinate as a number.
inline double OVFixedToDouble(qint32 Value) {
    return Value / 65536.0;
}
// A tag's four letters ('wght' -> "wght"); other bytes as they are.
QString OVTagText(quint32 Tag);

struct TOVVariationAxis {
    quint32 Tag = 0;
    // Design coordinates, 16.16 fixed point. An axis whose range does not hold its
    // default is taken as fixed at the default, as the font engine takes it.
    qint32 Min = 0;
    qint32 Default = 0;
    qint32 Max = 0;
    quint16 Flags = 0; // 0x0001: not to be shown to users
    quint16 NameID = 0;
    bool Hidden() const { return Flags & 0x0001; }
};

struct TOVNamedInstance {
    static constexpr quint16 NoName = 0xFFFF;
    quint16 SubfamilyNameID = 0;
    quint16 PostScriptNameID = NoName; // NoName: the instance gives none
    QList<qint32> Coordinates;         // one per axis, 16.16 fixed point
};

// A name STAT gives to a value of an axis (formats 1 to 3), or to a combination of values
// on several axes (format 4). Axes are counted as the fvar table counts them.
struct TOVStatName {
    struct TValue {
        int Axis = 0;
        qint32 Value = 0; // formats 1, 3 and 4; for format 2 the nominal value
        qint32 RangeMin = 0;
        qint32 RangeMax = 0;
    };
    int Format = 1;
    QList<TValue> Values;
    quint16 NameID = 0;
    bool Elidable = false;
};

struct TOVVariations {
    // The most axes and named instances read: more than any real font has. Instances past
    // the limit are not listed, as collection members past 64 are not.
    static constexpr int MaxAxes = 64;
    static constexpr int MaxInstances = 1024;

    QList<TOVVariationAxis> Axes;
    QList<TOVNamedInstance> Instances;
    // STAT: the axes in the order their names are joined, their value names, and the name
    // of a face whose every value name is elided (0: the face's own subfamily name).
    QList<int> StatOrder;
    QList<TOVStatName> StatNames;
    quint16 ElidedFallbackNameID = 0;

    // The coordinates of named instance Index (from 0): the default's where it lies
    // past the instances.
    QList<qint32> Coordinates(int Index) const;
    QList<qint32> DefaultCoordinates() const;
    // A named instance at the default coordinates stands for the default instance.
    bool IsDefault(int Index) const;
    bool HasDefaultInstance() const;
    // The name IDs above 7 these refer to, which the naming table's reader keeps: the
    // typographic family (16), the PostScript name prefix (25), the names of the axes,
    // of the instances and of the STAT values.
    QList<quint16> NameIDs() const;
};

// Reads the fvar table (and the STAT table, when StatLength is not 0) at the given file
// positions; none when the font has no axes or its fvar cannot be read whole.
std::shared_ptr<const TOVVariations> OVReadVariations(TOVFontReader &In, qint64 FvarOffset,
                                                      qint64 FvarLength, qint64 StatOffset,
                                                      qint64 StatLength);

// The naming-table groups of named instance Index (from 0), made from the font's groups:
// the family (typographic family where given) and the instance's subfamily make the full
// name. Where no group names the instance, STAT's value names make the subfamily; where
// STAT names nothing either, the instance's PostScript name stands in, and last its
// coordinates. A group lacking the instance's name gets an empty full name, so that the
// name is chosen from the other languages as for any font.
std::vector<TTTFNameInfo> OVInstanceNames(const TOVVariations &Variations, int Index,
                                          const std::vector<TTTFNameInfo> &Groups);
