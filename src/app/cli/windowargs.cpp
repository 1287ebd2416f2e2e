#include "app/cli/windowargs.h"

#include "app/cli/cli.h"
#include "fontlib/fontfile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace {

// Qt's own options, which the window takes: how many values follow the option (0 or 1),
// or -1 for an option Qt does not know. Qt accepts "--name" for "-name" too.
int WindowOptionValues(const QString &Arg) {
    static const char *const withValue[] = {"platform",      "platformpluginpath",
                                            "platformtheme", "plugin",
                                            "qmljsdebugger", "qwindowgeometry",
                                            "qwindowicon",   "qwindowtitle",
                                            "session",       "style",
                                            "stylesheet",    "display",
                                            "geometry",      "name",
                                            "title"};
    static const char *const flags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
    QString name = Arg.mid(Arg.startsWith(u"--") ? 2 : 1);
    const bool joined = name.contains(u'=');
    name = name.section(u'=', 0, 0);
    for (const char *option : withValue)
        if (name == QLatin1String(option))
            return joined ? 0 : 1;
    for (const char *option : flags)
        if (name == QLatin1String(option) && !joined)
            return 0;
    return -1;
}

// "scheme:" of an address (file:, https:); a path never starts so, unless it is meant
// relative and holds a colon in its first name, which an address's scheme cannot hold
// together with a "/" right after.
bool IsAddress(const QString &Word) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:/"));
    return scheme.match(Word).hasMatch();
}

// Walks Args as the window takes them: Visit(word, afterDashes) for each word that is not
// an option, nor an option's value, nor the "--".
template <typename Visit> void ForEachWord(const QStringList &Args, Visit V) {
    bool dashes = false;
    for (qsizetype i = 0; i < Args.size(); ++i) {
        if (!dashes && Args[i] == u"--") {
            dashes = true;
            continue;
        }
        if (!dashes && OVIsCommandOption(Args[i])) {
            i += std::max(0, WindowOptionValues(Args[i]));
            continue;
        }
        if (!V(Args[i], dashes))
            return;
    }
}

} // namespace

bool OVIsVerbName(const QString &Word) {
    for (const char *verb : {"info", "list", "render", "duplicates", "print", "help"})
        if (Word == QLatin1String(verb))
            return true;
    return false;
}

bool OVLooksLikePath(const QString &Word) {
    if (Word.isEmpty())
        return false;
    if (Word.contains(u'/') || OVIsOpenableFontFile(Word))
        return true;
    return QFileInfo::exists(Word);
}

QString OVFirstUnknownOption(const QStringList &Args) {
    for (qsizetype i = 0; i < Args.size(); ++i) {
        if (Args[i] == u"--")
            break;
        if (!OVIsCommandOption(Args[i]))
            continue;
        const int values = WindowOptionValues(Args[i]);
        if (values < 0)
            return Args[i];
        i += values;
    }
    return {};
}

QString OVFirstStrayWord(const QStringList &Args) {
    QString stray;
    ForEachWord(Args, [&](const QString &Word, bool AfterDashes) {
        if (AfterDashes)
            return false;
        if (!OVLooksLikePath(Word))
            stray = Word;
        return stray.isEmpty();
    });
    return stray;
}

QStringList OVWindowPaths(const QStringList &Args) {
    QStringList paths;
    ForEachWord(Args, [&](const QString &Word, bool) {
        paths << Word;
        return true;
    });
    return paths;
}

qsizetype OVEndOfOptions(const QStringList &Args) {
    for (qsizetype i = 0; i < Args.size(); ++i) {
        if (Args[i] == u"--")
            return i;
        if (OVIsCommandOption(Args[i]))
            i += std::max(0, WindowOptionValues(Args[i]));
    }
    return -1;
}

QString OVOpenedPath(const QString &Word, const QString &Folder) {
    QString path = Word;
    if (IsAddress(Word)) {
        const QUrl url(Word, QUrl::StrictMode);
        if (!url.isValid() || !url.isLocalFile())
            return {};
        path = url.toLocalFile();
    }
    if (path.isEmpty())
        return {};
    return QDir::cleanPath(QDir(Folder).absoluteFilePath(path));
}
