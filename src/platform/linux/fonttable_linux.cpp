#include "platform/fonttable.h"

#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QtEndian>

namespace {

// Faces a font file holds, judged from its first bytes only: adding must stay cheap,
// the renderer opens the face when it first draws it.
int CountFaces(const QString &FileName) {
    QFile f(FileName);
    if (!QFileInfo(FileName).isFile() || !f.open(QIODevice::ReadOnly))
        return 0;
    char head[12];
    const qint64 got = f.read(head, sizeof head);
    if (got < 4)
        return 0;
    const quint32 tag = qFromBigEndian<quint32>(head);
    switch (tag) {
    case 0x74746366: // 'ttcf'
        if (got < 12)
            return 0;
        return int(qMin<quint32>(qFromBigEndian<quint32>(head + 8), 0xFFFF));
    case 0x00010000:
    case 0x4F54544F: // 'OTTO'
    case 0x74727565: // 'true'
    case 0x74797031: // 'typ1'
        return 1;
    default:
        break;
    }
    if (head[0] == 'M' && head[1] == 'Z') // Windows .fon
        return 1;
    return 0;
}

bool IsType1Outline(const QString &FileName) {
    QFile f(FileName);
    if (!QFileInfo(FileName).isFile() || !f.open(QIODevice::ReadOnly))
        return false;
    char head[2];
    if (f.read(head, 2) != 2)
        return false;
    // .pfb segments start with 0x80 0x01, a .pfa is PostScript text.
    return (uchar(head[0]) == 0x80 && head[1] == 1) || (head[0] == '%' && head[1] == '!');
}

} // namespace

TOVFontTable &TOVFontTable::Instance() {
    static TOVFontTable table;
    return table;
}

int TOVFontTable::Add(const QString &ResourceName) {
    return Add(ResourceName, 0);
}

int TOVFontTable::AddKnown(const QString &ResourceName, int FaceCount) {
    // Type 1 names are always checked: their outline file is looked at nowhere else.
    return Add(ResourceName, ResourceName.contains(u'|') ? 0 : qMax(0, FaceCount));
}

int TOVFontTable::Add(const QString &ResourceName, int KnownFaces) {
    if (ResourceName.isEmpty())
        return 0;
    QMutexLocker lock(&FLock);
    auto it = FEntries.find(ResourceName);
    if (it != FEntries.end()) {
        ++it->second.RefCount;
        return it->second.FaceCount;
    }

    TOVFontResource res;
    res.ResourceName = ResourceName;
    res.FileName = ResourceName;
    const qsizetype bar = ResourceName.indexOf(u'|');
    if (KnownFaces > 0) {
        res.FaceCount = KnownFaces;
    } else if (bar >= 0) {
        // Type 1: the metrics file and the outline file must both be there.
        res.FileName = ResourceName.left(bar);
        res.OutlineFileName = ResourceName.mid(bar + 1);
        if (QFileInfo(res.FileName).isFile() && IsType1Outline(res.OutlineFileName))
            res.FaceCount = 1;
    } else {
        const QString ext = QFileInfo(ResourceName).suffix().toLower();
        if (ext == u"pfb" || ext == u"pfa") {
            res.OutlineFileName = ResourceName;
            res.FaceCount = IsType1Outline(ResourceName) ? 1 : 0;
        } else if (ext != u"pfm") { // a metrics file alone draws nothing
            res.FaceCount = CountFaces(ResourceName);
        }
    }
    if (res.FaceCount == 0)
        return 0;
    res.RefCount = 1;
    const int faces = res.FaceCount;
    FEntries.emplace(ResourceName, std::move(res));
    return faces;
}

bool TOVFontTable::Remove(const QString &ResourceName) {
    QMutexLocker lock(&FLock);
    auto it = FEntries.find(ResourceName);
    if (it == FEntries.end())
        return false;
    if (--it->second.RefCount <= 0)
        FEntries.erase(it);
    return true;
}

std::optional<TOVFontResource> TOVFontTable::Find(const QString &ResourceName) const {
    QMutexLocker lock(&FLock);
    auto it = FEntries.find(ResourceName);
    if (it == FEntries.end())
        return std::nullopt;
    return it->second;
}

int TOVFontTable::Count() const {
    QMutexLocker lock(&FLock);
    return int(FEntries.size());
}

QStringList TOVFontTable::ResourceNames() const {
    QMutexLocker lock(&FLock);
    QStringList names;
    names.reserve(qsizetype(FEntries.size()));
    for (const auto &[name, res] : FEntries)
        names << name;
    return names;
}
