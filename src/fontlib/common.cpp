#include "fontlib/common.h"

#include "fontlib/textfile.h"

#include "platform/fontsfolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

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
