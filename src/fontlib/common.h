#pragma once
// Common functions of the main program: printf-style formatting, install-log lines, the
// user data folder and reading a number.

#include <QChar>
#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <concepts>
#include <initializer_list>
#include <type_traits>

// One argument of a printf-style format: text, a character, an integer or a floating
// point number. Anything else does not convert, so a wrong argument is caught when the
// program is built rather than when the line is written.
class TOVFormatArg {
public:
    enum class TKind { Text, Char, Signed, Unsigned, Float };

    TOVFormatArg(const QString &Value)
        : FKind(TKind::Text)
        , FText(Value) {}
    TOVFormatArg(QStringView Value)
        : FKind(TKind::Text)
        , FText(Value.toString()) {}
    TOVFormatArg(QLatin1String Value)
        : FKind(TKind::Text)
        , FText(Value) {}
    TOVFormatArg(const char *Utf8)
        : FKind(TKind::Text)
        , FText(QString::fromUtf8(Utf8)) {}
    TOVFormatArg(QChar Value)
        : FKind(TKind::Char)
        , FChar(Value) {}
    TOVFormatArg(char Value)
        : FKind(TKind::Char)
        , FChar(QLatin1Char(Value)) {}
    template <std::signed_integral T>
    TOVFormatArg(T Value)
        : FKind(TKind::Signed)
        , FSigned(Value)
        // %u and %x show a negative number in the width of its own type, as printf does.
        , FUnsigned(quint64(std::make_unsigned_t<T>(Value))) {}
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) TOVFormatArg(T Value)
        : FKind(TKind::Unsigned)
        , FSigned(qint64(Value))
        , FUnsigned(Value) {}
    template <std::floating_point T>
    TOVFormatArg(T Value)
        : FKind(TKind::Float)
        , FFloat(double(Value)) {}
    TOVFormatArg(bool) = delete;

    TKind Kind() const { return FKind; }
    const QString &Text() const { return FText; }
    QChar Char() const { return FChar; }
    qint64 Signed() const { return FSigned; }
    quint64 Unsigned() const { return FUnsigned; }
    double Float() const { return FFloat; }

private:
    TKind FKind;
    QString FText;
    QChar FChar;
    qint64 FSigned = 0;
    quint64 FUnsigned = 0;
    double FFloat = 0;
};
// The arguments of one format, in order; a braced list ({Count, Name}) makes one.
using TOVFormatArgs = QList<TOVFormatArg>;

// Formats a printf-style Format: %s (text), %c (character), %d %i (integers), %u %o %x %X
// (integers shown unsigned), %f %F %e %E %g %G (numbers), %% (a percent sign), each with
// optional flags "-+ #0", a width and a precision. Length modifiers (l, ll, h) are
// accepted and ignored. Fails, leaving Out alone, on an unknown conversion (also %p, %n
// and the hexadecimal %a), a missing argument or an argument of the wrong kind; arguments
// left over are ignored.
bool OVFormat(const QString &Format, const TOVFormatArgs &Args, QString &Out);

// Appends "[yyyy-mm-dd hh:nn:ss]: ", a tab and the formatted message to List (local
// time, nn the minutes), at most 4095 characters in all. Nothing is appended when the
// format fails; the result tells whether a line was appended.
bool AddLogLineArgs(QStringList &List, const QString &Format, const TOVFormatArgs &Args);

// AddLogLine(LogLines, "Installed - %s (%s)", name, path)
template <typename... TArgs>
bool AddLogLine(QStringList &List, const QString &Format, const TArgs &...Args) {
    return AddLogLineArgs(List, Format, {TOVFormatArg(Args)...});
}

// Appends Lines to the log file FileName ("install.log"): the old lines (read as UTF-8
// unless a byte-order mark says otherwise) and the new ones are written whole through
// OVSaveTextLines, so a failed write keeps the old log as it was. Nothing to append
// writes nothing. Throws EOVFileError (fontlib/textfile.h) naming the file when the log
// cannot be read or written; a log that cannot be read is never replaced.
void OVAppendLogFile(const QString &FileName, const QStringList &Lines);

// The folder for the program's data files: "userdata" in the program's folder when that
// can be written (made when missing), else "OrvelFont" in the per-user data folder
// ($XDG_DATA_HOME, by default ~/.local/share), made when missing. A copy of the program
// on a memory stick so keeps its data beside itself; an installed copy (programs in
// <prefix>/bin, data in <prefix>/share/orvelfont) always uses the per-user folder. The
// first form uses the folder of the running program.
QString GetUserDataFolder();
QString GetUserDataFolder(const QString &ProgramFolder);

// The decimal integer in Text (optional sign, surrounding blanks allowed), or Default
// when Text holds anything else or a number outside the 32-bit range.
int StrToIntDefault(const QString &Text, int Default);
