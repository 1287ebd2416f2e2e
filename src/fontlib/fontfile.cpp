#include "fontlib/fontfile.h"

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

bool IsFontFileExt(const QString &Path) {
    const QString ext = OVFileExtension(Path);
    if (ext.isEmpty())
        return false;
    for (const QLatin1String font :
         {QLatin1String(".ttf"), QLatin1String(".ttc"), QLatin1String(".otf"),
          QLatin1String(".pfm"), QLatin1String(".woff"), QLatin1String(".woff2")}) {
        if (ext.compare(font, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString OVChangeFileExtension(const QString &FileName, const QString &Ext) {
    return FileName.chopped(OVFileExtension(FileName).size()) + Ext;
}

bool OVHasFileExtension(const QString &FileName, QLatin1String Ext) {
    return OVFileExtension(FileName).compare(Ext, Qt::CaseInsensitive) == 0;
}

bool OVIsFontFileHeader(const QString &FileName, const QByteArray &Head) {
    const auto starts = [&](const char *Bytes, qsizetype Size) {
        return Head.startsWith(QByteArrayView(Bytes, Size));
    };
    switch (GetFontFileFormat(FileName)) {
    case TFontFileFormat::ffTrueType:
    case TFontFileFormat::ffOpenType:
    case TFontFileFormat::ffTrueTypeCollection:
        return starts("\x00\x01\x00\x00", 4) || starts("true", 4) || starts("OTTO", 4) ||
               starts("ttcf", 4);
    case TFontFileFormat::ffWoff:
        return starts("wOFF", 4);
    case TFontFileFormat::ffWoff2:
        return starts("wOF2", 4);
    case TFontFileFormat::ffType1:
        if (OVHasFileExtension(FileName, QLatin1String(".pfb")))
            return starts("\x80\x01", 2);
        // dfVersion, a little-endian word: 0x0100, 0x0200 or 0x0300.
        return Head.size() >= 2 && Head[0] == '\0' && Head[1] >= 1 && Head[1] <= 3;
    default:
        return false;
    }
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

bool OVIsOpenableFontFile(const QString &Path) {
    return IsFontFileExt(Path) || OVHasFileExtension(Path, QLatin1String(".pfb"));
}

QString OVMetricsBeside(const QString &PfbPath) {
    const QString base = PfbPath.chopped(4);
    for (const QLatin1String ext : {QLatin1String(".pfm"), QLatin1String(".PFM")}) {
        const QFileInfo pfm(base + ext);
        if (pfm.isFile())
            return pfm.isSymLink() ? pfm.canonicalFilePath() : pfm.filePath();
    }
    return {};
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
