#include "support/sfntwriter.h"

#include <QtEndian>

namespace {

void Put16(QByteArray &B, quint16 V) {
    B.append(char(V >> 8));
    B.append(char(V & 0xFF));
}

void Put32(QByteArray &B, quint32 V) {
    Put16(B, quint16(V >> 16));
    Put16(B, quint16(V & 0xFFFF));
}

void PutLE16(QByteArray &B, int At, quint16 V) {
    B[At] = char(V & 0xFF);
    B[At + 1] = char(V >> 8);
}

void PutLE32(QByteArray &B, int At, quint32 V) {
    PutLE16(B, At, quint16(V & 0xFFFF));
    PutLE16(B, At + 2, quint16(V >> 16));
}

void Pad4(QByteArray &B) {
    while (B.size() % 4)
        B.append('\0');
}

QByteArray CmapTable(const TSfntBuilder &F) {
    QByteArray t;
    const int n = int(F.Encodings.size());
    Put16(t, 0);
    Put16(t, F.CmapCount.value_or(quint16(n)));
    const quint32 sub = 4 + 8 * n;
    for (const TTestEncoding &e : F.Encodings) {
        Put16(t, e.PlatformID);
        Put16(t, e.EncodingID);
        Put32(t, sub);
    }
    // One format 4 subtable with only the closing segment, shared by every record.
    Put16(t, 4);
    Put16(t, 24);
    Put16(t, 0);
    Put16(t, 2); // segCountX2
    Put16(t, 2);
    Put16(t, 0);
    Put16(t, 0);
    Put16(t, 0xFFFF); // endCode
    Put16(t, 0);      // reserved
    Put16(t, 0xFFFF); // startCode
    Put16(t, 1);      // idDelta
    Put16(t, 0);      // idRangeOffset
    return t;
}

QByteArray NameTable(const TSfntBuilder &F) {
    QByteArray records, strings;
    for (const TTestNameRecord &r : F.Names) {
        const quint16 offset = r.Offset.value_or(quint16(strings.size()));
        Put16(records, r.PlatformID);
        Put16(records, r.EncodingID);
        Put16(records, r.LanguageID);
        Put16(records, r.NameID);
        Put16(records, r.Length.value_or(quint16(r.Bytes.size())));
        Put16(records, offset);
        strings += r.Bytes;
    }
    QByteArray t;
    const int n = int(F.Names.size());
    Put16(t, 0);
    Put16(t, F.NameCount.value_or(quint16(n)));
    Put16(t, F.StringOffset.value_or(quint16(6 + 12 * n)));
    return t + records + strings;
}

} // namespace

QByteArray Utf16BE(const QString &Text) {
    QByteArray b;
    for (QChar c : Text)
        Put16(b, c.unicode());
    return b;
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

QByteArray TSfntBuilder::Build(quint32 Base) const {
    struct TTable {
        QByteArray Tag;
        QByteArray Data;
    };
    QList<TTable> tables;
    if (!OmitCmap)
        tables.append({"cmap", CmapTable(*this)});
    if (!OmitName)
        tables.append({"name", NameTable(*this)});
    static const char *const filler[] = {"head", "hhea", "maxp", "post",
                                         "OS/2", "hmtx", "glyf", "loca"};
    for (int i = 0; tables.size() < TableCount; ++i) {
        const QByteArray tag =
            i < 8 ? QByteArray(filler[i]) : "z" + QByteArray::number(i).rightJustified(3, '0');
        tables.append({tag, QByteArray(8, '\0')});
    }

    const int n = TableCount;
    QByteArray out;
    Put32(out, Version);
    Put16(out, quint16(n));
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, 0);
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
        dir += t.Tag.leftJustified(4, ' ', true);
        Put32(dir, 0);
        Put32(dir, offset);
        Put32(dir, quint32(t.Data.size()));
        if (i < tables.size()) {
            body += t.Data;
            Pad4(body);
        }
    }
    return out + dir + body;
}

QByteArray BuildCollection(const QList<TSfntBuilder> &Members, std::optional<quint32> NumFonts,
                           std::optional<QList<quint32>> Offsets) {
    const quint32 count = quint32(Members.size());
    const quint32 listed = Offsets ? quint32(Offsets->size()) : count;
    QByteArray out("ttcf");
    Put32(out, 0x00010000);
    Put32(out, NumFonts.value_or(count));
    quint32 at = 12 + 4 * listed;
    QList<QByteArray> bodies;
    QList<quint32> offsets;
    for (const TSfntBuilder &m : Members) {
        QByteArray b = m.Build(at);
        Pad4(b);
        offsets << at;
        at += quint32(b.size());
        bodies << b;
    }
    for (quint32 o : Offsets.value_or(offsets))
        Put32(out, o);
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
