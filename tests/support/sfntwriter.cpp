#include "support/sfntwriter.h"

#include "fontlib/sfntbytes.h"

#include <QtEndian>

#include <algorithm>

namespace {

void PutLE16(QByteArray &B, int At, quint16 V) {
    B[At] = char(V & 0xFF);
    B[At + 1] = char(V >> 8);
}

void PutLE32(QByteArray &B, int At, quint32 V) {
    PutLE16(B, At, quint16(V & 0xFFFF));
    PutLE16(B, At + 2, quint16(V >> 16));
}

// Characters of a drawable font: U+0020 is glyph 1, U+0021 glyph 2, and so on.
constexpr quint16 FirstChar = 0x20;
constexpr quint16 LastChar = 0x7E;
constexpr int GlyphCount = 2 + LastChar - FirstChar; // .notdef, then one per character

QByteArray CmapTable(const TSfntBuilder &F) {
    QByteArray t;
    const int n = int(F.Encodings.size());
    OVPut16(t, 0);
    OVPut16(t, F.CmapCount.value_or(quint16(n)));
    const quint32 sub = 4 + 8 * n;
    for (const TTestEncoding &e : F.Encodings) {
        OVPut16(t, e.PlatformID);
        OVPut16(t, e.EncodingID);
        OVPut32(t, sub);
    }
    // One format 4 subtable shared by every record: the printable ASCII range when the
    // font can be drawn, then the closing segment.
    struct TSegment {
        quint16 Start, End, Delta;
    };
    QList<TSegment> segments;
    if (F.Outlines)
        segments.append({FirstChar, LastChar, quint16(1 - FirstChar)});
    segments.append({0xFFFF, 0xFFFF, 1});
    const quint16 segCount = quint16(segments.size());
    OVPut16(t, 4);
    OVPut16(t, quint16(16 + 8 * segCount));
    OVPut16(t, 0);
    OVPut16(t, quint16(2 * segCount)); // segCountX2
    OVPut16(t, 2);                     // searchRange, entrySelector, rangeShift: unused here
    OVPut16(t, 0);
    OVPut16(t, 0);
    for (const TSegment &s : segments)
        OVPut16(t, s.End);
    OVPut16(t, 0); // reserved
    for (const TSegment &s : segments)
        OVPut16(t, s.Start);
    for (const TSegment &s : segments)
        OVPut16(t, s.Delta);
    for (int i = 0; i < segCount; ++i)
        OVPut16(t, 0); // idRangeOffset
    return t;
}

// The tables that make a font drawable, in tag order.
QList<std::pair<QByteArray, QByteArray>> OutlineTables(const TTestOutlines &o) {
    QByteArray glyf, loca;
    OVPut32(loca, 0);
    for (int g = 0; g < GlyphCount; ++g) {
        if (g >= 2) {         // .notdef and the space have no contours
            OVPut16(glyf, 1); // numberOfContours
            OVPut16(glyf, quint16(o.XMin));
            OVPut16(glyf, quint16(o.YMin));
            OVPut16(glyf, quint16(o.XMax));
            OVPut16(glyf, quint16(o.YMax));
            OVPut16(glyf, 3); // endPtsOfContours: four points
            OVPut16(glyf, 0); // no instructions
            for (int i = 0; i < 4; ++i)
                glyf.append(char(0x01)); // on curve, 16-bit deltas
            // Up the left side, along the top, down the right: clockwise, as outer
            // contours run.
            const qint16 w = qint16(o.XMax - o.XMin), h = qint16(o.YMax - o.YMin);
            for (qint16 dx : {o.XMin, qint16(0), w, qint16(0)})
                OVPut16(glyf, quint16(dx));
            for (qint16 dy : {o.YMin, h, qint16(0), qint16(-h)})
                OVPut16(glyf, quint16(dy));
            OVPad4(glyf);
        }
        OVPut32(loca, quint32(glyf.size()));
    }

    QByteArray head;
    OVPut32(head, 0x00010000); // version
    OVPut32(head, 0x00010000); // fontRevision
    OVPut32(head, 0);          // checkSumAdjustment
    OVPut32(head, 0x5F0F3CF5); // magicNumber
    OVPut16(head, 0);          // flags
    OVPut16(head, o.UnitsPerEm);
    head.append(QByteArray(16, '\0')); // created, modified
    OVPut16(head, quint16(o.XMin));
    OVPut16(head, quint16(std::min<qint16>(o.YMin, -200)));
    OVPut16(head, quint16(o.XMax));
    OVPut16(head, quint16(std::max<qint16>(o.YMax, 800)));
    OVPut16(head, 0); // macStyle
    OVPut16(head, 8); // lowestRecPPEM
    OVPut16(head, 2); // fontDirectionHint
    OVPut16(head, 1); // indexToLocFormat: long offsets
    OVPut16(head, 0); // glyphDataFormat

    QByteArray hhea;
    OVPut32(hhea, 0x00010000);
    OVPut16(hhea, 800);             // ascender
    OVPut16(hhea, quint16(-200));   // descender
    OVPut16(hhea, 0);               // lineGap
    OVPut16(hhea, o.Advance);       // advanceWidthMax
    OVPut16(hhea, quint16(o.XMin)); // minLeftSideBearing
    OVPut16(hhea, quint16(o.Advance - o.XMax));
    OVPut16(hhea, quint16(o.XMax)); // xMaxExtent
    OVPut16(hhea, 1);               // caretSlopeRise
    for (int i = 0; i < 7; ++i)
        OVPut16(hhea, 0); // caretSlopeRun, caretOffset, reserved, metricDataFormat
    OVPut16(hhea, quint16(GlyphCount));

    QByteArray hmtx;
    for (int g = 0; g < GlyphCount; ++g) {
        OVPut16(hmtx, o.Advance);
        OVPut16(hmtx, quint16(g >= 2 ? o.XMin : 0));
    }

    QByteArray maxp;
    OVPut32(maxp, 0x00010000);
    OVPut16(maxp, quint16(GlyphCount));
    OVPut16(maxp, 4); // maxPoints
    OVPut16(maxp, 1); // maxContours
    OVPut16(maxp, 0); // maxCompositePoints
    OVPut16(maxp, 0); // maxCompositeContours
    OVPut16(maxp, 2); // maxZones
    for (int i = 0; i < 8; ++i)
        OVPut16(maxp, 0); // twilight points .. component depth

    return {{"glyf", glyf}, {"head", head}, {"hhea", hhea},
            {"hmtx", hmtx}, {"loca", loca}, {"maxp", maxp}};
}

QByteArray NameTable(const TSfntBuilder &F) {
    QByteArray records, strings;
    for (const TTestNameRecord &r : F.Names) {
        const quint16 offset = r.Offset.value_or(quint16(strings.size()));
        OVPut16(records, r.PlatformID);
        OVPut16(records, r.EncodingID);
        OVPut16(records, r.LanguageID);
        OVPut16(records, r.NameID);
        OVPut16(records, r.Length.value_or(quint16(r.Bytes.size())));
        OVPut16(records, offset);
        strings += r.Bytes;
    }
    QByteArray t;
    const int n = int(F.Names.size());
    OVPut16(t, 0);
    OVPut16(t, F.NameCount.value_or(quint16(n)));
    OVPut16(t, F.StringOffset.value_or(quint16(6 + 12 * n)));
    return t + records + strings;
}

quint32 Fixed(double V) {
    return quint32(qint32(qRound(V * 65536.0)));
}

QByteArray FvarTable(const TSfntBuilder &F) {
    const int axes = int(F.Axes.size());
    const bool postScript =
        std::any_of(F.Instances.cbegin(), F.Instances.cend(),
                    [](const TTestInstance &I) { return I.PostScriptNameID.has_value(); });
    const quint16 instanceSize = quint16(axes * 4 + (postScript ? 6 : 4));
    QByteArray t;
    OVPut16(t, 1);  // majorVersion
    OVPut16(t, 0);  // minorVersion
    OVPut16(t, 16); // axesArrayOffset
    OVPut16(t, 2);  // reserved
    OVPut16(t, quint16(axes));
    OVPut16(t, 20); // axisSize
    OVPut16(t, quint16(F.Instances.size()));
    OVPut16(t, instanceSize);
    for (const TTestAxis &a : F.Axes) {
        t += a.Tag.leftJustified(4, ' ', true);
        OVPut32(t, Fixed(a.Min));
        OVPut32(t, Fixed(a.Default));
        OVPut32(t, Fixed(a.Max));
        OVPut16(t, a.Flags);
        OVPut16(t, a.NameID);
    }
    for (const TTestInstance &i : F.Instances) {
        OVPut16(t, i.SubfamilyNameID);
        OVPut16(t, 0); // flags
        for (int a = 0; a < axes; ++a)
            OVPut32(t, Fixed(i.Coordinates.value(a)));
        if (postScript)
            OVPut16(t, i.PostScriptNameID.value_or(0xFFFF));
    }
    return t;
}

QByteArray StatTable(const TTestStat &S) {
    const bool v11 = S.ElidedFallbackNameID.has_value();
    const quint32 header = v11 ? 20 : 18;
    const quint32 axesAt = header;
    const quint32 valuesAt = axesAt + 8 * quint32(S.Axes.size());
    QByteArray t;
    OVPut16(t, 1);
    OVPut16(t, v11 ? 1 : 0);
    OVPut16(t, 8); // designAxisSize
    OVPut16(t, quint16(S.Axes.size()));
    OVPut32(t, axesAt);
    OVPut16(t, quint16(S.Values.size()));
    OVPut32(t, valuesAt);
    if (v11)
        OVPut16(t, *S.ElidedFallbackNameID);
    for (int i = 0; i < S.Axes.size(); ++i) {
        t += S.Axes[i].leftJustified(4, ' ', true);
        OVPut16(t, 0); // axisNameID
        OVPut16(t, quint16(i));
    }
    QByteArray tables;
    QByteArray offsets;
    const quint32 first = 2 * quint32(S.Values.size());
    for (const TTestStatValue &v : S.Values) {
        OVPut16(offsets, quint16(first + tables.size()));
        const quint16 flags = v.Elidable ? 0x0002 : 0;
        OVPut16(tables, quint16(v.Format));
        if (v.Format == 4) {
            OVPut16(tables, quint16(v.Combination.size()));
            OVPut16(tables, flags);
            OVPut16(tables, v.NameID);
            for (const auto &[axis, value] : v.Combination) {
                OVPut16(tables, quint16(axis));
                OVPut32(tables, Fixed(value));
            }
            continue;
        }
        OVPut16(tables, quint16(v.Axis));
        OVPut16(tables, flags);
        OVPut16(tables, v.NameID);
        OVPut32(tables, Fixed(v.Value));
        if (v.Format == 2) {
            OVPut32(tables, Fixed(v.Min));
            OVPut32(tables, Fixed(v.Max));
        } else if (v.Format == 3) {
            OVPut32(tables, Fixed(v.Value));
        }
    }
    return t + offsets + tables;
}

} // namespace

QByteArray Utf16BE(const QString &Text) {
    QByteArray b;
    for (QChar c : Text)
        OVPut16(b, c.unicode());
    return b;
}

TTestNameRecord MacName(quint16 NameID, const QByteArray &Bytes) {
    TTestNameRecord r;
    r.PlatformID = 1;
    r.EncodingID = 0;
    r.LanguageID = 0;
    r.NameID = NameID;
    r.Bytes = Bytes;
    return r;
}

TTestNameRecord WinName(quint16 NameID, const QString &Text, quint16 LanguageID,
                        quint16 EncodingID) {
    TTestNameRecord r;
    r.NameID = NameID;
    r.LanguageID = LanguageID;
    r.EncodingID = EncodingID;
    r.Bytes = Utf16BE(Text);
    return r;
}

TSfntBuilder TSfntBuilder::Simple(const QString &FullName, const QString &Family) {
    TSfntBuilder f;
    const QString family = Family.isEmpty() ? FullName : Family;
    f.Names = {WinName(1, family), WinName(2, QStringLiteral("Regular")), WinName(4, FullName),
               WinName(6, QString(FullName).remove(u' '))};
    return f;
}

TSfntBuilder TSfntBuilder::Variable(const QString &Family,
                                    const QList<std::pair<double, QString>> &Instances) {
    TSfntBuilder f = Simple(Family + QStringLiteral(" Regular"), Family);
    f.Axes = {TTestAxis{}};
    f.Names << WinName(256, QStringLiteral("Weight"));
    quint16 id = 257;
    for (const auto &[weight, style] : Instances) {
        f.Instances << TTestInstance{id, {weight}, std::nullopt};
        f.Names << WinName(id++, style);
    }
    return f;
}

QByteArray TSfntBuilder::Build(quint32 Base) const {
    struct TTable {
        QByteArray Tag;
        QByteArray Data;
    };
    QList<TTable> tables;
    if (!Gpos.isEmpty())
        tables.append({"GPOS", TestLayoutTable(Gpos)});
    if (!Gsub.isEmpty())
        tables.append({"GSUB", TestLayoutTable(Gsub)});
    if (CodePages) {
        QByteArray os2(86, '\0');
        os2[1] = 1; // version 1
        for (int i = 0; i < 4; ++i)
            os2[78 + i] = char(*CodePages >> (24 - 8 * i));
        tables.append({"OS/2", os2});
    }
    if (!OmitCmap)
        tables.append({"cmap", CharMaps.isEmpty() ? CmapTable(*this) : TestCmapTable(CharMaps)});
    if (Outlines)
        for (const auto &[tag, data] : OutlineTables(*Outlines))
            tables.append({tag, data});
    if (!OmitName)
        tables.append({"name", NameTable(*this)});
    if (!Axes.isEmpty() || FvarBytes)
        tables.append({"fvar", FvarBytes.value_or(FvarTable(*this))});
    if (Stat)
        tables.append({"STAT", StatTable(*Stat)});
    static const char *const filler[] = {"head", "hhea", "maxp", "post",
                                         "OS/2", "hmtx", "glyf", "loca"};
    for (int i = 0; tables.size() < TableCount; ++i) {
        const QByteArray tag =
            i < 8 ? QByteArray(filler[i]) : "z" + QByteArray::number(i).rightJustified(3, '0');
        if (std::any_of(tables.cbegin(), tables.cend(),
                        [&](const TTable &T) { return T.Tag == tag; }))
            continue;
        tables.append({tag, QByteArray(8, '\0')});
    }

    // Every table a knob asked for is written, beyond TableCount if need be.
    const int n = std::max<int>(TableCount, int(tables.size()));
    QByteArray out;
    OVPut32(out, Version);
    OVPut16(out, quint16(n));
    OVPut16(out, 0);
    OVPut16(out, 0);
    OVPut16(out, 0);
    quint32 at = Base + 12 + 16 * quint32(n);
    QByteArray body;
    QByteArray dir;
    for (int i = 0; i < n; ++i) {
        const TTable &t = i < tables.size() ? tables[i] : tables.back();
        quint32 offset = at + quint32(body.size());
        if (t.Tag == "name" && NameOffset)
            offset = *NameOffset;
        if (t.Tag == "cmap" && CmapOffset)
            offset = *CmapOffset;
        quint32 length = quint32(t.Data.size());
        if (t.Tag == "name" && NameLength)
            length = *NameLength;
        if (t.Tag == "cmap" && CmapLength)
            length = *CmapLength;
        dir += t.Tag.leftJustified(4, ' ', true);
        OVPut32(dir, 0);
        OVPut32(dir, offset);
        OVPut32(dir, length);
        if (i < tables.size()) {
            body += t.Data;
            OVPad4(body);
        }
    }
    return out + dir + body;
}

QByteArray BuildCollection(const QList<TSfntBuilder> &Members, std::optional<quint32> NumFonts,
                           std::optional<QList<quint32>> Offsets) {
    const quint32 count = quint32(Members.size());
    const quint32 listed = Offsets ? quint32(Offsets->size()) : count;
    QByteArray out("ttcf");
    OVPut32(out, 0x00010000);
    OVPut32(out, NumFonts.value_or(count));
    quint32 at = 12 + 4 * listed;
    QList<QByteArray> bodies;
    QList<quint32> offsets;
    for (const TSfntBuilder &m : Members) {
        QByteArray b = m.Build(at);
        OVPad4(b);
        offsets << at;
        at += quint32(b.size());
        bodies << b;
    }
    for (quint32 o : Offsets.value_or(offsets))
        OVPut32(out, o);
    for (const QByteArray &b : bodies)
        out += b;
    return out;
}

QByteArray BuildPfm(const TPfmFields &Fields) {
    // dfVersion .. dfFace and the fields in between, as a Windows printer font metrics
    // header lays them out (little-endian), then the face name.
    QByteArray b(147, '\0');
    PutLE16(b, 0, 0x0100);
    const QByteArray notice = Fields.Notice.left(60);
    b.replace(6, notice.size(), notice);
    b[80] = char(Fields.Italic);
    PutLE16(b, 83, Fields.Weight);
    const quint32 face = Fields.FaceOffset.value_or(quint32(b.size()));
    PutLE32(b, 105, face);
    b += Fields.FaceName;
    b.append('\0');
    PutLE32(b, 2, quint32(b.size()));
    if (Fields.TruncateTo >= 0)
        b.truncate(Fields.TruncateTo);
    return b;
}

QByteArray BuildPfb(const QByteArray &FontName) {
    const QByteArray text = "%!PS-AdobeFont-1.0: " + FontName + "\n/FontName /" + FontName +
                            " def\ncurrentfile eexec\n";
    QByteArray b;
    b.append(char(0x80));
    b.append(char(1));
    QByteArray len(4, '\0');
    PutLE32(len, 0, quint32(text.size()));
    b += len + text;
    b.append(char(0x80));
    b.append(char(3));
    return b;
}
