#include "platform/fonttable.h"

#include "platform/fontformat.h"
#include "platform/readonlyfile.h"

#include <QMutexLocker>
#include <QtEndian>

namespace {

// The first bytes of a font file, read through a descriptor that cannot block (a named
// pipe in a font's place is refused, not waited on); empty when it is not a regular file.
QByteArray FileHead(const QString &FileName, qsizetype Bytes) {
    TOVReadOnlyFile f;
    if (!f.Open(FileName))
        return {};
    QByteArray head(Bytes, Qt::Uninitialized);
    const qint64 got = f.ReadAt(0, head.data(), Bytes);
    head.truncate(got > 0 ? got : 0);
    return head;
}

// Faces a font file holds, judged from its first bytes only: adding must stay cheap,
// the renderer opens the face when it first draws it.
int CountFaces(const QString &FileName) {
    const QByteArray head = FileHead(FileName, TOVCollectionHeader::MaxBytes);
    if (head.size() < 4)
        return 0;
    TOVCollectionHeader collection;
    if (OVParseCollectionHeader(head, collection) == TOVCollectionResult::Ok)
        return collection.MemberCount();
    switch (qFromBigEndian<quint32>(head.constData())) {
    case 0x00010000:
    case 0x4F54544F: // 'OTTO'
    case 0x74727565: // 'true'
    case 0x74797031: // 'typ1'
    // Web fonts: one face at least (the members of a WOFF2 collection lie inside its
    // compressed stream); the table only needs to know the file can be drawn.
    case 0x774F4646: // 'wOFF'
    case 0x774F4632: // 'wOF2'
        return 1;
    default:
        break;
    }
    if (head.startsWith("MZ")) // Windows .fon
        return 1;
    return 0;
}

bool IsType1Outline(const QString &FileName) {
    const QByteArray head = FileHead(FileName, 2);
    // .pfb segments start with 0x80 0x01, a .pfa is PostScript text.
    return head == QByteArrayView("\x80\x01", 2) || head == QByteArrayView("%!");
}

bool IsRegularFile(const QString &FileName) {
    TOVReadOnlyFile f;
    return f.Open(FileName);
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

int TOVFontTable::AddVouched(const QString &ResourceName, int FaceCount) {
    return Add(ResourceName, qMax(1, FaceCount));
}

int TOVFontTable::FacesOf(const QString &ResourceName) const {
    return Describe(ResourceName, 0).FaceCount;
}

TOVFontResource TOVFontTable::Describe(const QString &ResourceName, int KnownFaces) {
    TOVFontResource res;
    res.ResourceName = ResourceName;
    res.FileName = ResourceName;
    if (ResourceName.contains(u'|')) {
        // Type 1: the metrics file and the outline file must both be there.
        if (const auto pair = OVSplitType1Name(ResourceName)) {
            res.FileName = pair->Metrics;
            res.OutlineFileName = pair->Outline;
            if (KnownFaces > 0)
                res.FaceCount = KnownFaces;
            else if (IsRegularFile(res.FileName) && IsType1Outline(res.OutlineFileName))
                res.FaceCount = 1;
        }
    } else if (KnownFaces > 0) {
        res.FaceCount = KnownFaces;
    } else if (OVHasExtension(ResourceName, u".pfb") || OVHasExtension(ResourceName, u".pfa")) {
        res.OutlineFileName = ResourceName;
        res.FaceCount = IsType1Outline(ResourceName) ? 1 : 0;
    } else if (!OVHasExtension(ResourceName, u".pfm")) { // a metrics file alone draws nothing
        res.FaceCount = CountFaces(ResourceName);
    }
    return res;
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
    TOVFontResource res = Describe(ResourceName, KnownFaces);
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

void TOVFontTable::Reserve(int Count) {
    QMutexLocker lock(&FLock);
    FEntries.reserve(FEntries.size() + size_t(qMax(0, Count)));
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
    names.sort();
    return names;
}
