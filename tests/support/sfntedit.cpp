#include "support/sfntedit.h"

#include "fontlib/facedata.h"

#include <QList>
#include <QtEndian>

namespace {

void Put16(QByteArray &B, quint16 V) {
    B.append(char(V >> 8));
    B.append(char(V & 0xFF));
}
void Put32(QByteArray &B, quint32 V) {
    Put16(B, quint16(V >> 16));
    Put16(B, quint16(V));
}

} // namespace

QByteArray ReplaceSfntTables(const QByteArray &Font, const QMap<QByteArray, QByteArray> &Tables) {
    const auto *p = reinterpret_cast<const uchar *>(Font.constData());
    const int n = qFromBigEndian<quint16>(p + 4);
    QMap<QByteArray, QByteArray> tables;
    for (int i = 0; i < n; ++i) {
        const uchar *e = p + 12 + 16 * i;
        const quint32 off = qFromBigEndian<quint32>(e + 8);
        const quint32 len = qFromBigEndian<quint32>(e + 12);
        tables.insert(QByteArray(reinterpret_cast<const char *>(e), 4), Font.mid(off, len));
    }
    for (auto it = Tables.begin(); it != Tables.end(); ++it)
        tables.insert(it.key(), it.value());
    QList<TOVSfntTable> list;
    for (auto it = tables.begin(); it != tables.end(); ++it)
        list.append({qFromBigEndian<quint32>(it.key().constData()), it.value()});
    return OVBuildSfnt(qFromBigEndian<quint32>(p), list);
}

QByteArray RenameSfnt(const QByteArray &Font, const QString &Family, const QString &Style,
                      const QString &Full) {
    return ReplaceSfntTables(
        Font,
        {{"name", OVWindowsNameTable(
                      {{1, Family}, {2, Style}, {4, Full}, {6, QString(Full).remove(u' ')}})}});
}

QByteArray BuildCmap12(quint32 First, quint32 Count, quint16 GlyphCount, quint16 EncodingID) {
    // Groups of consecutive codes on consecutive glyphs, starting again at glyph 1.
    const quint32 span = std::max<quint32>(1, GlyphCount - 1u);
    QByteArray groups;
    quint32 groupCount = 0;
    for (quint32 done = 0; done < Count; done += span, ++groupCount) {
        const quint32 n = std::min(span, Count - done);
        Put32(groups, First + done);
        Put32(groups, First + done + n - 1);
        Put32(groups, 1);
    }
    QByteArray sub;
    Put16(sub, 12);
    Put16(sub, 0);
    Put32(sub, 16 + quint32(groups.size()));
    Put32(sub, 0);
    Put32(sub, groupCount);
    sub += groups;
    QByteArray cmap;
    Put16(cmap, 0);
    Put16(cmap, 1);
    Put16(cmap, 3); // Windows
    Put16(cmap, EncodingID);
    Put32(cmap, 12);
    return cmap + sub;
}

QByteArray EmptyCmap() {
    QByteArray cmap;
    Put16(cmap, 0);
    Put16(cmap, 0);
    return cmap;
}

quint16 GlyphCountOf(const QByteArray &Font) {
    const auto *p = reinterpret_cast<const uchar *>(Font.constData());
    const int n = qFromBigEndian<quint16>(p + 4);
    for (int i = 0; i < n; ++i) {
        const uchar *e = p + 12 + 16 * i;
        if (QByteArrayView(reinterpret_cast<const char *>(e), 4) == "maxp")
            return qFromBigEndian<quint16>(p + qFromBigEndian<quint32>(e + 8) + 4);
    }
    return 0;
}
