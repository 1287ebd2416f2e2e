#include "fontlib/common.h"

#include "fontlib/fontfile.h"
#include "fontlib/textfile.h"

#include "platform/drives.h"
#include "platform/fontsfolder.h"
#include "platform/installedfonts.h"
#include "platform/readonlyfile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

QString ProgramDrive;
int ProgramDriveType = dtUnknown;

void SetProgramDrive(const QString &ProgramFolder) {
    ProgramDrive = OVMountPoint(ProgramFolder);
    ProgramDriveType = OVDriveType(ProgramFolder);
}

namespace {

// The metrics file of a Type 1 outline: same name, extension ".pfm" in either case.
QString PfmBeside(const QString &PfbPath) {
    const QString base = PfbPath.chopped(4);
    for (const QLatin1String ext : {QLatin1String(".pfm"), QLatin1String(".PFM")}) {
        const QString pfm = base + ext;
        if (QFileInfo(pfm).isFile())
            return QFileInfo(pfm).isSymLink() ? QFileInfo(pfm).canonicalFilePath() : pfm;
    }
    return {};
}

} // namespace

void EnumInstalledFonts(QStringList &List) {
    List.clear();
    QSet<QString> seen;
    for (const QString &configured : OVSystemFontFiles()) {
        QString path = configured;
        const QFileInfo info(configured);
        if (info.isSymLink()) {
            // A font registered in place: the link stands for the file it points to.
            path = info.canonicalFilePath();
            if (path.isEmpty())
                continue;
        }
        if (OVHasFileExtension(path, QLatin1String(".pfb"))) {
            // Type 1 fonts are known by their metrics file everywhere in the program.
            QString pfm = PfmBeside(path);
            if (pfm.isEmpty() && path != configured)
                pfm = PfmBeside(configured);
            if (pfm.isEmpty())
                continue;
            path = pfm;
        } else if (!IsFontFileExt(path)) {
            continue;
        }
        if (seen.contains(path))
            continue;
        seen.insert(path);
        List.append(path);
    }
}

bool RefreshInstalledFonts() {
    return OVRefreshSystemFonts();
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

namespace {

struct TFormatDirective {
    QString Flags;
    int Width = -1;
    int Precision = -1;
    QChar Conversion;

    bool LeftAlign() const { return Flags.contains(u'-'); }
    // The directive in printf's own form, with the length modifier the argument needs.
    QByteArray Printf(const char *Length) const {
        QByteArray directive = "%" + Flags.toLatin1();
        if (Width >= 0)
            directive += QByteArray::number(Width);
        if (Precision >= 0)
            directive += "." + QByteArray::number(Precision);
        return directive + Length + char(Conversion.unicode());
    }
};

QString Pad(QString Text, const TFormatDirective &Directive) {
    if (Directive.Width > Text.size()) {
        const QString fill(Directive.Width - Text.size(), u' ');
        Text = Directive.LeftAlign() ? Text + fill : fill + Text;
    }
    return Text;
}

// Reads "[flags][width][.precision][length]conversion" after a "%"; false when it
// breaks off or its numbers are out of all reason.
bool ParseDirective(const QString &Format, qsizetype &Pos, TFormatDirective &Directive) {
    constexpr int maxField = 4096;
    const qsizetype n = Format.size();
    while (Pos < n && QStringView(u"-+ #0").contains(Format[Pos]))
        Directive.Flags += Format[Pos++];
    auto number = [&](int &Value) {
        Value = 0;
        while (Pos < n && Format[Pos].isDigit() && Format[Pos].unicode() < 128) {
            Value = Value * 10 + (Format[Pos++].unicode() - '0');
            if (Value > maxField)
                return false;
        }
        return true;
    };
    if (Pos < n && Format[Pos].isDigit() && !number(Directive.Width))
        return false;
    if (Pos < n && Format[Pos] == u'.') {
        ++Pos;
        if (!number(Directive.Precision))
            return false;
    }
    while (Pos < n && QStringView(u"hlLqjzt").contains(Format[Pos]))
        ++Pos;
    if (Pos >= n)
        return false;
    Directive.Conversion = Format[Pos++];
    return true;
}

bool FormatOne(const TFormatDirective &Directive, const TOVFormatArg &Arg, QString &Out) {
    using K = TOVFormatArg::TKind;
    const char16_t c = Directive.Conversion.unicode();
    switch (c) {
    case u's': {
        if (Arg.Kind() != K::Text)
            return false;
        const QString &text = Arg.Text();
        Out += Pad(Directive.Precision >= 0 ? text.left(Directive.Precision) : text, Directive);
        return true;
    }
    case u'c': {
        QChar ch;
        if (Arg.Kind() == K::Char)
            ch = Arg.Char();
        else if ((Arg.Kind() == K::Signed || Arg.Kind() == K::Unsigned) && Arg.Unsigned() <= 0xFFFF)
            ch = QChar(char16_t(Arg.Unsigned()));
        else
            return false;
        Out += Pad(QString(ch), Directive);
        return true;
    }
    case u'd':
    case u'i':
        if (Arg.Kind() == K::Signed)
            Out += QString::asprintf(Directive.Printf("ll").constData(), qlonglong(Arg.Signed()));
        else if (Arg.Kind() == K::Unsigned) {
            TFormatDirective asUnsigned = Directive;
            asUnsigned.Conversion = u'u';
            Out +=
                QString::asprintf(asUnsigned.Printf("ll").constData(), qulonglong(Arg.Unsigned()));
        } else
            return false;
        return true;
    case u'u':
    case u'o':
    case u'x':
    case u'X': {
        if (Arg.Kind() != K::Signed && Arg.Kind() != K::Unsigned)
            return false;
        const QString digits =
            QString::asprintf(Directive.Printf("ll").constData(), qulonglong(Arg.Unsigned()));
        // Qt writes the "#" prefix of %X as "0x"; printf writes "0X".
        Out += c == u'X' ? digits.toUpper() : digits;
        return true;
    }
    case u'f':
    case u'F':
    case u'e':
    case u'E':
    case u'g':
    case u'G':
        if (Arg.Kind() != K::Float)
            return false;
        Out += QString::asprintf(Directive.Printf("").constData(), Arg.Float());
        return true;
    default:
        return false;
    }
}

} // namespace

bool OVFormat(const QString &Format, const TOVFormatArgs &Args, QString &Out) {
    QString result;
    result.reserve(Format.size() + 32);
    auto next = Args.begin();
    const qsizetype n = Format.size();
    for (qsizetype pos = 0; pos < n;) {
        const qsizetype percent = Format.indexOf(u'%', pos);
        if (percent < 0) {
            result += QStringView(Format).mid(pos);
            break;
        }
        result += QStringView(Format).mid(pos, percent - pos);
        pos = percent + 1;
        if (pos < n && Format[pos] == u'%') {
            result += u'%';
            ++pos;
            continue;
        }
        TFormatDirective directive;
        if (!ParseDirective(Format, pos, directive) || next == Args.end())
            return false;
        if (!FormatOne(directive, *next++, result))
            return false;
    }
    Out = result;
    return true;
}

bool AddLogLineArgs(QStringList &List, const QString &Format, const TOVFormatArgs &Args) {
    constexpr qsizetype maxLine = 4095;
    QString message;
    if (!OVFormat(Format, Args, message))
        return false;
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    QString line = u'[' + stamp + QLatin1String("]: \t") + message;
    if (line.size() > maxLine) {
        line.truncate(maxLine);
        // Never leave half of a surrogate pair at the cut.
        if (line.back().isHighSurrogate())
            line.chop(1);
    }
    List.append(line);
    return true;
}

void OVAppendLogFile(const QString &FileName, const QStringList &Lines) {
    if (Lines.isEmpty())
        return;
    QStringList log;
    // A link or anything else in the log's place is read as it is (and refused when it is
    // no file); only a log that is not there at all starts empty.
    if (QFileInfo::exists(FileName) || QFileInfo(FileName).isSymLink())
        log = OVLoadTextLines(FileName, TOVTextFallback::tfUtf8);
    OVSaveTextLines(FileName, log + Lines);
}

QString GetUserDataFolder() {
    return GetUserDataFolder(QCoreApplication::applicationDirPath());
}

namespace {

// The layout `cmake --install` makes: programs in <prefix>/bin without lang/ beside them,
// their data in <prefix>/share/orvelfont (ui/datafolder.h looks there the same way).
bool IsInstalledProgramFolder(const QString &ProgramFolder) {
    const QDir program(ProgramFolder);
    return !QFileInfo(program.filePath(QStringLiteral("lang"))).isDir() &&
           QFileInfo(program.filePath(QStringLiteral("../share/orvelfont/lang"))).isDir();
}

// "userdata" in the program's folder when it is there and can be written, or can be made.
QString ProgramUserData(const QString &ProgramFolder) {
    const QString candidate = QDir::cleanPath(ProgramFolder + QStringLiteral("/userdata"));
    if (!QFileInfo::exists(candidate))
        return QDir().mkdir(candidate) ? candidate : QString();
    // Asked of the system, which knows read-only mounts and access lists; writing a probe
    // file instead could hang on whatever stands under its name.
    return QFileInfo(candidate).isDir() && OVIsFolderWritable(candidate) ? candidate : QString();
}

} // namespace

QString GetUserDataFolder(const QString &ProgramFolder) {
    // An installed copy is a protected folder even to root, who could write it: its users'
    // data never goes beside the programs (nor stays behind when the package goes).
    if (!IsInstalledProgramFolder(ProgramFolder)) {
        const QString beside = ProgramUserData(ProgramFolder);
        if (!beside.isEmpty())
            return beside;
    }
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString folder = QDir::cleanPath(base + QStringLiteral("/OrvelFont"));
    QDir().mkpath(folder);
    return folder;
}

int StrToIntDefault(const QString &Text, int Default) {
    bool ok = false;
    const int value = Text.trimmed().toInt(&ok, 10);
    return ok ? value : Default;
}

namespace {

// Only a regular file has a date here; opening never waits (a pipe in its place).
qint64 LastWriteTime(const QString &FileName) {
    TOVReadOnlyFile file;
    return file.Open(FileName) ? file.ModifiedMSecs() : 0;
}

} // namespace

int CompareFileDates(const QString &FileA, const QString &FileB) {
    const qint64 a = LastWriteTime(FileA);
    const qint64 b = LastWriteTime(FileB);
    return a < b ? -1 : (a > b ? 1 : 0);
}

bool IsWow64() {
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
