#include "fontlib/fontfile.h"

#include "fontlib/common.h"
#include "fontlib/ovfontreader.h"
#include "platform/fonttable.h"

#include <QFileInfo>

namespace {

template <typename TInfo> auto SlotOf(TInfo &Info, quint16 NameID) -> decltype(&Info.Notice) {
    switch (NameID) {
    case 0:
        return &Info.Notice;
    case 1:
        return &Info.FamilyName;
    case 2:
        return &Info.SubfamilyName;
    case 3:
        return &Info.UniqueID;
    case 4:
        return &Info.FullName;
    case 5:
        return &Info.Version;
    case 6:
        return &Info.PostScriptName;
    case 7:
        return &Info.Trademark;
    default:
        return nullptr;
    }
}

} // namespace

QString *TTTFNameInfo::Slot(quint16 NameID) {
    return SlotOf(*this, NameID);
}

QString TTTFNameInfo::Text(quint16 NameID) const {
    if (const QString *slot = SlotOf(*this, NameID))
        return *slot;
    for (const auto &[id, text] : OtherNames)
        if (id == NameID)
            return text;
    return {};
}

namespace {

// As the platform's file-exists test: anything there but a folder. A named pipe or a
// device in place of a font counts, so that opening it fails and is reported, rather
// than the pair passing for incomplete.
bool FileExists(const QString &Path) {
    if (Path.isEmpty())
        return false;
    const QFileInfo info(Path);
    return info.exists() && !info.isDir();
}

} // namespace

TFontFileFormat GetFontFileFormat(const QString &FileName) {
    if (OVHasExtension(FileName, u".ttf"))
        return TFontFileFormat::ffTrueType;
    if (OVHasExtension(FileName, u".ttc"))
        return TFontFileFormat::ffTrueTypeCollection;
    if (OVHasExtension(FileName, u".otf"))
        return TFontFileFormat::ffOpenType;
    if (OVHasExtension(FileName, u".fon"))
        return TFontFileFormat::ffFon;
    if (OVHasExtension(FileName, u".pfm") || OVHasExtension(FileName, u".pfb"))
        return TFontFileFormat::ffType1;
    if (OVHasExtension(FileName, u".woff"))
        return TFontFileFormat::ffWoff;
    if (OVHasExtension(FileName, u".woff2"))
        return TFontFileFormat::ffWoff2;
    return TFontFileFormat::ffUnknown;
}

QString FontFileFormatName(TFontFileFormat Format) {
    switch (Format) {
    case TFontFileFormat::ffTrueType:
        return QStringLiteral("TrueType");
    case TFontFileFormat::ffTrueTypeCollection:
        return QStringLiteral("TrueTypeCollection");
    case TFontFileFormat::ffOpenType:
        return QStringLiteral("OpenType");
    case TFontFileFormat::ffFon:
        return QStringLiteral("Fon");
    case TFontFileFormat::ffType1:
        return QStringLiteral("Type1");
    case TFontFileFormat::ffWoff:
        return QStringLiteral("WOFF");
    case TFontFileFormat::ffWoff2:
        return QStringLiteral("WOFF2");
    case TFontFileFormat::ffUnknown:
        break;
    }
    return QStringLiteral("Unknown");
}

bool ParseType1FontFileName(const QString &Name, QString &PfmOut, QString &PfbOut,
                            bool CheckExist) {
    if (Name.contains(u'|')) {
        const auto pair = OVSplitType1Name(Name);
        if (!pair)
            return false;
        PfmOut = pair->Metrics;
        PfbOut = pair->Outline;
    } else {
        PfmOut = OVChangeFileExtension(Name, QStringLiteral(".pfm")).left(OVMaxPath);
        PfbOut = OVChangeFileExtension(Name, QStringLiteral(".pfb")).left(OVMaxPath);
    }
    if (CheckExist)
        return FileExists(PfmOut) && FileExists(PfbOut);
    return true;
}

QString OVFontResourceName(const QString &FileName) {
    // The platform built these names in a buffer of 1024 UTF-16 units.
    constexpr qsizetype maxName = 1023;
    if (!OVHasExtension(FileName, u".pfm") && !OVHasExtension(FileName, u".pfb") &&
        !OVHasExtension(FileName, u".pfa"))
        return FileName.left(maxName);
    if (FileName.contains(u'|'))
        return FileName.left(maxName);
    const QString pfb = OVChangeFileExtension(FileName, QStringLiteral(".pfb"));
    if (FileExists(pfb))
        return (FileName + u'|' + pfb).left(maxName);
    const QString pfa = OVChangeFileExtension(FileName, QStringLiteral(".pfa"));
    if (FileExists(pfa))
        return (FileName + u'|' + pfa).left(maxName);
    return FileName.left(maxName);
}

int OVAddFontResource(const QString &FileName) {
    return TOVFontTable::Instance().Add(OVFontResourceName(FileName));
}

bool OVRemoveFontResource(const QString &FileName) {
    return TOVFontTable::Instance().Remove(OVFontResourceName(FileName));
}

TOVCollectionResult ReadCollectionHeader(TOVFontReader &Reader, TOVCollectionHeader &Header) {
    char head[TOVCollectionHeader::MaxBytes];
    Reader.Seek(0);
    const qint64 got = Reader.ReadSome(head, sizeof head);
    return OVParseCollectionHeader(QByteArrayView(head, got), Header);
}
