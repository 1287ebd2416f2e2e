#include "support/sfntedit.h"

#include "fontlib/facedata.h"
#include "fontlib/sfntbytes.h"

#include <QList>
#include <QtEndian>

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
        OVPut32(groups, First + done);
        OVPut32(groups, First + done + n - 1);
        OVPut32(groups, 1);
    }
    QByteArray sub;
    OVPut16(sub, 12);
    OVPut16(sub, 0);
    OVPut32(sub, 16 + quint32(groups.size()));
    OVPut32(sub, 0);
    OVPut32(sub, groupCount);
    sub += groups;
    QByteArray cmap;
    OVPut16(cmap, 0);
    OVPut16(cmap, 1);
    OVPut16(cmap, 3); // Windows
    OVPut16(cmap, EncodingID);
    OVPut32(cmap, 12);
    return cmap + sub;
}

QByteArray EmptyCmap() {
    QByteArray cmap;
    OVPut16(cmap, 0);
    OVPut16(cmap, 0);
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
