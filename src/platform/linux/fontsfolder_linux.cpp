#include "platform/fontsfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <fontconfig/fontconfig.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

QString Clean(const QString &Path) {
    return QDir::cleanPath(Path);
}

// Compares font folders as fontconfig names them and as they are on disk.
bool SameFolder(const QString &A, const QString &B) {
    if (Clean(A) == Clean(B))
        return true;
    const QString ca = QFileInfo(A).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(B).canonicalFilePath();
}

} // namespace

QString OVUserFontsFolder() {
    // Relative values of XDG_DATA_HOME are invalid and ignored, as the XDG rules say.
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (QDir::isAbsolutePath(data))
        return Clean(data + QStringLiteral("/fonts"));
    return Clean(QDir::homePath() + QStringLiteral("/.local/share/fonts"));
}

QString OVSystemFontsFolder() {
    return QStringLiteral("/usr/local/share/fonts");
}

QString OVFontsFolder() {
    const QString system = OVSystemFontsFolder();
    if (OVIsFolderWritable(system) && OVFontconfigReadsFolder(system))
        return system;
    return OVUserFontsFolder();
}

bool OVIsFolderWritable(const QString &Folder) {
    QString path = Clean(Folder);
    if (!QDir::isAbsolutePath(path))
        return false;
    while (!QFileInfo::exists(path)) {
        const QString up = QFileInfo(path).path();
        if (up == path)
            return false;
        path = up;
    }
    return QFileInfo(path).isDir() &&
           faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool OVFontconfigReadsFolder(const QString &Folder) {
    // A configuration of its own: the fonts are not needed, only the folders named.
    FcConfig *config = FcInitLoadConfig();
    if (!config)
        return false;
    bool found = false;
    if (FcStrList *dirs = FcConfigGetFontDirs(config)) {
        while (FcChar8 *dir = FcStrListNext(dirs)) {
            if (SameFolder(QFile::decodeName(reinterpret_cast<const char *>(dir)), Folder)) {
                found = true;
                break;
            }
        }
        FcStrListDone(dirs);
    }
    FcConfigDestroy(config);
    return found;
}

bool OVRenewFontCache(const QString &Folder) {
    // This may run with an administrator's rights: take the tool from where the system
    // installs it, not from a search path someone else may have set.
    QString tool;
    for (const char *candidate : {"/usr/bin/fc-cache", "/bin/fc-cache"}) {
        if (QFileInfo(QString::fromLatin1(candidate)).isExecutable()) {
            tool = QString::fromLatin1(candidate);
            break;
        }
    }
    if (tool.isEmpty())
        return false;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    // Without -f: fontconfig sees the folder's change by its time stamp (to the
    // nanosecond), and -f would wait two seconds for the clock on every run.
    process.start(tool, {QStringLiteral("--"), Folder});
    if (!process.waitForStarted(10000))
        return false;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished(5000);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
