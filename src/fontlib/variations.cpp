#include "fontlib/variations.h"

#include "fontlib/ovfontreader.h"

#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <optional>

namespace {

constexpr quint16 TypographicFamily = 16;
constexpr quint16 PostScriptPrefix = 25;

// Reads of one table: every read lies inside the table as its directory entry gives it,
// and delivers all it asks for or nothing.
class TTableReader {
public:
    TTableReader(TOVFontReader &In, qint64 Offset, qint64 Length)
        : FIn(In)
        , FOffset(Offset)
        , FLength(Length) {}

    // N bytes from position At of the table (relative to its start), big-endian numbers
    // taken from them with Word and Long.
    bool Read(qint64 At, qint64 N) {
        FBytes.resize(N);
        return At >= 0 && N >= 0 && At <= FLength && FLength - At >= N && FIn.Seek(FOffset + At) &&
               FIn.Read(FBytes.data(), N);
    }
    quint16 Word(int At) const { return qFromBigEndian<quint16>(FBytes.constData() + At); }
    quint32 Long(int At) const { return qFromBigEndian<quint32>(FBytes.constData() + At); }
    qint32 Fixed(int At) const { return qint32(Long(At)); }

private:
    TOVFontReader &FIn;
    qint64 FOffset;
    qint64 FLength;
    QByteArray FBytes;
};

bool ReadFvar(TTableReader &T, TOVVariations &V) {
    // majorVersion, minorVersion, axesArrayOffset, reserved, axisCount, axisSize,
    // instanceCount, instanceSize
    if (!T.Read(0, 16))
        return false;
    const int axesAt = T.Word(4);
    const int axes = T.Word(8);
    const int instances = std::min<int>(T.Word(12), TOVVariations::MaxInstances);
    const int instanceSize = T.Word(14);
    // The sizes are those of version 1; an instance may add its PostScript name ID.
    if (T.Word(0) != 1 || axes == 0 || axes > TOVVariations::MaxAxes || T.Word(10) != 20 ||
        (instanceSize != axes * 4 + 4 && instanceSize != axes * 4 + 6) || axesAt < 16 ||
        !T.Read(axesAt, 20 * qint64(axes)))
        return false;
    for (int i = 0; i < axes; ++i) {
        // tag, minValue, defaultValue, maxValue, flags, axisNameID
        const int at = 20 * i;
        TOVVariationAxis a;
        a.Tag = T.Long(at);
        a.Min = T.Fixed(at + 4);
        a.Default = T.Fixed(at + 8);
        a.Max = T.Fixed(at + 12);
        a.Flags = T.Word(at + 16);
        a.NameID = T.Word(at + 18);
        if (a.Min > a.Default || a.Default > a.Max)
            a.Min = a.Max = a.Default;
        V.Axes << a;
    }
    // Instances follow the axes; one that is cut off ends them.
    const qint64 first = axesAt + 20 * qint64(axes);
    for (int i = 0; i < instances; ++i) {
        // subfamilyNameID, flags, coordinates, postScriptNameID (when the size has it)
        if (!T.Read(first + qint64(instanceSize) * i, instanceSize))
            break;
        TOVNamedInstance n;
        n.SubfamilyNameID = T.Word(0);
        for (int a = 0; a < axes; ++a)
            n.Coordinates << T.Fixed(4 + 4 * a);
        if (instanceSize == axes * 4 + 6)
            n.PostScriptNameID = T.Word(4 + 4 * axes);
        V.Instances << n;
    }
    return true;
}

// STAT gives names to axis values; a table that cannot be read gives none, a value that
// cannot be read is left out.
void ReadStat(TTableReader &T, TOVVariations &V) {
    // majorVersion, minorVersion, designAxisSize, designAxisCount, designAxesOffset (32),
    // axisValueCount, offsetToAxisValueOffsets (32), elidedFallbackNameID (from 1.1)
    if (!T.Read(0, 18))
        return;
    const int minor = T.Word(2);
    const int axisSize = T.Word(4);
    const int axisCount = T.Word(6);
    const quint32 axesAt = T.Long(8);
    const int valueCount = T.Word(12);
    const quint32 valuesAt = T.Long(14);
    if (T.Word(0) != 1 || axisSize < 8 || axisCount > TOVVariations::MaxAxes)
        return;
    if (minor >= 1 && T.Read(18, 2))
        V.ElidedFallbackNameID = T.Word(0);

    // STAT's axes by their fvar index (-1: the font has no such fvar axis), in the order
    // their names are joined.
    QList<int> fvarOf;
    QList<std::pair<quint16, int>> ordering;
    for (int i = 0; i < axisCount; ++i) {
        // axisTag, axisNameID, axisOrdering
        if (!T.Read(axesAt + qint64(axisSize) * i, 8))
            return;
        int fvar = -1;
        for (int f = 0; f < V.Axes.size(); ++f)
            if (V.Axes[f].Tag == T.Long(0))
                fvar = f;
        fvarOf << fvar;
        ordering.push_back({T.Word(6), fvar});
    }
    std::stable_sort(ordering.begin(), ordering.end(),
                     [](const auto &A, const auto &B) { return A.first < B.first; });
    for (const auto &[order, fvar] : ordering)
        if (fvar >= 0 && !V.StatOrder.contains(fvar))
            V.StatOrder << fvar;

    const auto fvarAxis = [&](quint16 Index) {
        return Index < fvarOf.size() ? fvarOf[Index] : -1;
    };
    for (int i = 0; i < valueCount; ++i) {
        if (!T.Read(valuesAt + 2 * qint64(i), 2))
            return;
        const qint64 at = qint64(valuesAt) + T.Word(0);
        if (!T.Read(at, 2))
            continue;
        const int format = T.Word(0);
        TOVStatName name;
        name.Format = format;
        if (format == 4) {
            // format, axisCount, flags, valueNameID, then (axisIndex, value) per axis
            if (!T.Read(at, 8))
                continue;
            const int count = T.Word(2);
            name.Elidable = T.Word(4) & 0x0002;
            name.NameID = T.Word(6);
            if (count == 0 || count > TOVVariations::MaxAxes || !T.Read(at + 8, 6 * qint64(count)))
                continue;
            for (int k = 0; k < count; ++k) {
                const int axis = fvarAxis(T.Word(6 * k));
                const qint32 value = T.Fixed(6 * k + 2);
                if (axis < 0)
                    break;
                name.Values << TOVStatName::TValue{axis, value, value, value};
            }
            if (name.Values.size() != count)
                continue;
        } else if (format >= 1 && format <= 3) {
            // format, axisIndex, flags, valueNameID, value (format 2: nominal, min, max)
            if (!T.Read(at, format == 2 ? 20 : 12))
                continue;
            const int axis = fvarAxis(T.Word(2));
            if (axis < 0)
                continue;
            name.Elidable = T.Word(4) & 0x0002;
            name.NameID = T.Word(6);
            const qint32 value = T.Fixed(8);
            TOVStatName::TValue v{axis, value, value, value};
            if (format == 2) {
                v.RangeMin = T.Fixed(12);
                v.RangeMax = T.Fixed(16);
            }
            name.Values << v;
        } else {
            continue;
        }
        V.StatNames << name;
    }
}

// STAT's name for Coordinates in one group: the names of the values on each axis in
// STAT's order (a combination of values first), elidable ones left out.
QString StatName(const TOVVariations &V, const QList<qint32> &Coordinates, const TTTFNameInfo &G) {
    QSet<int> named;
    QStringList parts;
    bool any = false;
    const auto matches = [&](const TOVStatName::TValue &Value) {
        const qint32 c = Coordinates.value(Value.Axis);
        return c == Value.Value || (Value.RangeMin <= c && c <= Value.RangeMax);
    };
    for (const TOVStatName &s : V.StatNames) {
        if (s.Format != 4 || !std::all_of(s.Values.cbegin(), s.Values.cend(), matches))
            continue;
        if (std::any_of(s.Values.cbegin(), s.Values.cend(), [&](const TOVStatName::TValue &Value) {
                return named.contains(Value.Axis);
            }))
            continue;
        for (const TOVStatName::TValue &value : s.Values)
            named.insert(value.Axis);
        any = true;
        if (!s.Elidable)
            parts << G.Text(s.NameID);
    }
    for (const int axis : V.StatOrder) {
        if (named.contains(axis))
            continue;
        // An exact value before a range that holds it.
        const TOVStatName *best = nullptr;
        for (const TOVStatName &s : V.StatNames) {
            if (s.Format == 4 || s.Values.first().Axis != axis || !matches(s.Values.first()))
                continue;
            if (!best || s.Values.first().Value == Coordinates.value(axis))
                best = &s;
            if (s.Values.first().Value == Coordinates.value(axis))
                break;
        }
        if (!best)
            continue;
        any = true;
        if (!best->Elidable)
            parts << G.Text(best->NameID);
    }
    if (!any)
        return {};
    parts.removeAll(QString());
    if (parts.isEmpty())
        return G.Text(V.ElidedFallbackNameID ? V.ElidedFallbackNameID : quint16(2));
    return parts.join(u' ');
}

QString CoordinatesText(const TOVVariations &V, const QList<qint32> &Coordinates) {
    QStringList parts;
    for (int i = 0; i < V.Axes.size(); ++i)
        parts << OVTagText(V.Axes[i].Tag).trimmed() + u' ' +
                     QString::number(OVFixedToDouble(Coordinates.value(i)));
    return parts.join(u' ');
}

// Letters and digits only, as PostScript names are made.
QString PostScriptPart(const QString &Text) {
    QString out;
    for (const QChar c : Text)
        if (c.unicode() < 0x80 && c.isLetterOrNumber())
            out += c;
    return out;
}

QString FamilyOf(const TTTFNameInfo &G) {
    const QString typographic = G.Text(TypographicFamily);
    return typographic.isEmpty() ? G.FamilyName : typographic;
}

} // namespace

QString OVTagText(quint32 Tag) {
    QString text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += QChar(char16_t((Tag >> shift) & 0xFF));
    return text;
}

QList<qint32> TOVVariations::DefaultCoordinates() const {
    QList<qint32> c;
    for (const TOVVariationAxis &a : Axes)
        c << a.Default;
    return c;
}

QList<qint32> TOVVariations::Coordinates(int Index) const {
    if (Index < 0 || Index >= Instances.size())
        return DefaultCoordinates();
    return Instances[Index].Coordinates;
}

bool TOVVariations::IsDefault(int Index) const {
    return Index >= 0 && Index < Instances.size() &&
           Instances[Index].Coordinates == DefaultCoordinates();
}

bool TOVVariations::HasDefaultInstance() const {
    for (int i = 0; i < Instances.size(); ++i)
        if (IsDefault(i))
            return true;
    return false;
}

QList<quint16> TOVVariations::NameIDs() const {
    QList<quint16> ids{TypographicFamily, PostScriptPrefix};
    const auto add = [&](quint16 Id) {
        if (Id > 7 && Id != TOVNamedInstance::NoName && !ids.contains(Id))
            ids << Id;
    };
    for (const TOVVariationAxis &a : Axes)
        add(a.NameID);
    for (const TOVNamedInstance &n : Instances) {
        add(n.SubfamilyNameID);
        add(n.PostScriptNameID);
    }
    for (const TOVStatName &s : StatNames)
        add(s.NameID);
    add(ElidedFallbackNameID);
    return ids;
}

std::shared_ptr<const TOVVariations> OVReadVariations(TOVFontReader &In, qint64 FvarOffset,
                                                      qint64 FvarLength, qint64 StatOffset,
                                                      qint64 StatLength) {
    auto v = std::make_shared<TOVVariations>();
    TTableReader fvar(In, FvarOffset, FvarLength);
    if (FvarLength <= 0 || !ReadFvar(fvar, *v))
        return nullptr;
    if (StatLength > 0) {
        TTableReader stat(In, StatOffset, StatLength);
        ReadStat(stat, *v);
    }
    return v;
}

std::vector<TTTFNameInfo> OVInstanceNames(const TOVVariations &Variations, int Index,
                                          const std::vector<TTTFNameInfo> &Groups) {
    if (Index < 0 || Index >= Variations.Instances.size())
        return Groups;
    const TOVNamedInstance &instance = Variations.Instances[Index];
    const auto anyGroup = [&](const auto &Name) {
        return std::any_of(Groups.cbegin(), Groups.cend(),
                           [&](const TTTFNameInfo &G) { return !Name(G).isEmpty(); });
    };
    const auto own = [&](const TTTFNameInfo &G) {
        return G.Text(instance.SubfamilyNameID);
    };
    const auto stat = [&](const TTTFNameInfo &G) {
        return StatName(Variations, instance.Coordinates, G);
    };
    const auto postScript = [&](const TTTFNameInfo &G) {
        return instance.PostScriptNameID == TOVNamedInstance::NoName
                   ? QString()
                   : G.Text(instance.PostScriptNameID);
    };
    // The first way of naming that names the instance in some group names it in all.
    const int way = anyGroup(own) ? 0 : anyGroup(stat) ? 1 : anyGroup(postScript) ? 2 : 3;
    QString givenPostScript;
    for (const TTTFNameInfo &g : Groups)
        if (givenPostScript.isEmpty())
            givenPostScript = postScript(g);

    std::vector<TTTFNameInfo> names;
    names.reserve(Groups.size());
    for (const TTTFNameInfo &g : Groups) {
        TTTFNameInfo &n = names.emplace_back(g);
        QString sub;
        switch (way) {
        case 0:
            sub = own(g);
            break;
        case 1:
            sub = stat(g);
            break;
        case 2:
            sub = postScript(g);
            break;
        default:
            sub = CoordinatesText(Variations, instance.Coordinates);
            break;
        }
        const QString family = FamilyOf(g);
        n.SubfamilyName = sub;
        // A PostScript name standing in is a whole name of its own.
        n.FullName = sub.isEmpty() || family.isEmpty() || way == 2 ? sub : family + u' ' + sub;
        if (!givenPostScript.isEmpty()) {
            n.PostScriptName = givenPostScript;
        } else {
            // Made as the font engine makes it: the prefix the font gives, else its family,
            // then the subfamily, letters and digits only.
            const QString prefix = g.Text(PostScriptPrefix);
            n.PostScriptName =
                PostScriptPart(prefix.isEmpty() ? family : prefix) + u'-' + PostScriptPart(sub);
        }
    }
    return names;
}
