#include "fontlib/fontfile.h"

#include "fontlib/ovfontreader.h"
#include "platform/fonttable.h"

#include <QFileInfo>

QString *TTTFNameInfo::Slot(quint16 NameID) {
    switch (NameID) {
    case 0:
        return &Notice;
    case 1:
        return &FamilyName;
    case 2:
        return &SubfamilyName;
    case 3:
        return &UniqueID;
    case 4:
        return &FullName;
    case 5:
        return &Version;
    case 6:
        return &PostScriptName;
    case 7:
        return &Trademark;
    default:
        return nullptr;
    }
}

namespace {

QString ChangeExtension(const QString &FileName, const QString &Ext) {
    const QString old = OVFileExtension(FileName);
    return FileName.left(FileName.size() - old.size()) + Ext;
}

bool SameExt(const QString &Ext, const char16_t *Wanted) {
    return Ext.compare(QStringView(Wanted), Qt::CaseInsensitive) == 0;
}

bool FileExists(const QString &Path) {
    return !Path.isEmpty() && QFileInfo(Path).isFile();
}

} // namespace

QString OVFileExtension(const QString &FileName) {
    const qsizetype slash = FileName.lastIndexOf(u'/');
    const qsizetype dot = FileName.lastIndexOf(u'.');
    if (dot < 0 || dot < slash)
        return {};
    return FileName.mid(dot);
}

TFontFileFormat GetFontFileFormat(const QString &FileName) {
    const QString ext = OVFileExtension(FileName);
    if (SameExt(ext, u".ttf"))
        return TFontFileFormat::ffTrueType;
    if (SameExt(ext, u".ttc"))
        return TFontFileFormat::ffTrueTypeCollection;
    if (SameExt(ext, u".otf"))
        return TFontFileFormat::ffOpenType;
    if (SameExt(ext, u".fon"))
        return TFontFileFormat::ffFon;
    if (SameExt(ext, u".pfm") || SameExt(ext, u".pfb"))
        return TFontFileFormat::ffType1;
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
    case TFontFileFormat::ffUnknown:
        break;
    }
    return QStringLiteral("Unknown");
}

bool ParseType1FontFileName(const QString &Name, QString &PfmOut, QString &PfbOut,
                            bool CheckExist) {
    const qsizetype bar = Name.indexOf(u'|');
    if (bar >= 0) {
        const QString first = Name.left(bar).left(OVMaxPath);
        const QString second = Name.mid(bar + 1).left(OVMaxPath);
        const QString ext = OVFileExtension(first);
        if (SameExt(ext, u".pfm")) {
            PfmOut = first;
            PfbOut = second;
        } else if (SameExt(ext, u".pfb")) {
            PfbOut = first;
            PfmOut = second;
        } else {
            return false;
        }
    } else {
        PfmOut = ChangeExtension(Name, QStringLiteral(".pfm")).left(OVMaxPath);
        PfbOut = ChangeExtension(Name, QStringLiteral(".pfb")).left(OVMaxPath);
    }
    if (CheckExist)
        return FileExists(PfmOut) && FileExists(PfbOut);
    return true;
}

QString OVFontResourceName(const QString &FileName) {
    // The platform built these names in a buffer of 1024 UTF-16 units.
    constexpr qsizetype MaxName = 1023;
    const QString ext = OVFileExtension(FileName);
    if (!SameExt(ext, u".pfm") && !SameExt(ext, u".pfb") && !SameExt(ext, u".pfa"))
        return FileName.left(MaxName);
    if (FileName.contains(u'|'))
        return FileName.left(MaxName);
    const QString pfb = ChangeExtension(FileName, QStringLiteral(".pfb"));
    if (FileExists(pfb))
        return (FileName + u'|' + pfb).left(MaxName);
    const QString pfa = ChangeExtension(FileName, QStringLiteral(".pfa"));
    if (FileExists(pfa))
        return (FileName + u'|' + pfa).left(MaxName);
    return FileName.left(MaxName);
}

int OVAddFontResource(const QString &FileName) {
    return TOVFontTable::Instance().Add(OVFontResourceName(FileName));
}

bool OVRemoveFontResource(const QString &FileName) {
    return TOVFontTable::Instance().Remove(OVFontResourceName(FileName));
}

TOVCollectionResult ReadCollectionHeader(TOVFontReader &Reader, TOVCollectionHeader &Header) {
    Header = {};
    char head[12];
    Reader.Seek(0);
    if (!Reader.Read(head, sizeof head))
        return TOVCollectionResult::TooShort;
    if (head[0] != 't' || head[1] != 't' || head[2] != 'c' || head[3] != 'f')
        return TOVCollectionResult::NotCollection;
    Header.NumFonts = (quint32(uchar(head[8])) << 24) | (quint32(uchar(head[9])) << 16) |
                      (quint32(uchar(head[10])) << 8) | quint32(uchar(head[11]));
    const int n = int(qMin<quint32>(Header.NumFonts, TOVCollectionHeader::MaxMembers));
    Header.Offsets.reserve(n);
    for (int i = 0; i < n; ++i)
        Header.Offsets << Reader.U32().value_or(0);
    return TOVCollectionResult::Ok;
}
