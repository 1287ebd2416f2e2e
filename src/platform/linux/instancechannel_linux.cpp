#include "platform/instancechannel.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Why Path may not hold a channel of the current user; empty when it may. The folder
// itself is looked at, never a link's target.
QString FolderProblem(const QByteArray &Path) {
    struct stat St {};
    if (::lstat(Path.constData(), &St) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (!S_ISDIR(St.st_mode))
        return QStringLiteral("not a folder");
    if (St.st_uid != ::getuid())
        return QStringLiteral("owned by user %1").arg(St.st_uid);
    if ((St.st_mode & 0077) != 0)
        return QStringLiteral("open to others (mode %1)")
            .arg(St.st_mode & 07777, 4, 8, QChar(u'0'));
    return {};
}

} // namespace

QString OVInstanceChannelFolder(QString *Refusal) {
    const QByteArray Runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!Runtime.isEmpty() && FolderProblem(Runtime).isEmpty())
        return QDir::cleanPath(QString::fromLocal8Bit(Runtime));

    const QString Folder =
        QDir(QDir::tempPath()).filePath(QStringLiteral("orvelfont-%1").arg(::getuid()));
    const QByteArray Native = QFile::encodeName(Folder);
    // Made private from the start; one that is there already must prove it is ours.
    if (::mkdir(Native.constData(), 0700) != 0 && errno != EEXIST) {
        if (Refusal)
            *Refusal =
                QStringLiteral("%1: %2").arg(Folder, QString::fromLocal8Bit(std::strerror(errno)));
        return {};
    }
    if (const QString Problem = FolderProblem(Native); !Problem.isEmpty()) {
        if (Refusal)
            *Refusal = QStringLiteral("%1: %2").arg(Folder, Problem);
        return {};
    }
    return Folder;
}

QString OVInstanceChannelPath(const QString &Name, QString *Refusal) {
    const QString Folder = OVInstanceChannelFolder(Refusal);
    return Folder.isEmpty() ? QString() : QDir(Folder).filePath(Name + QStringLiteral(".socket"));
}

bool OVSocketPeerIsCurrentUser(qintptr Descriptor) {
    struct ucred Cred {};
    socklen_t Len = sizeof Cred;
    if (::getsockopt(int(Descriptor), SOL_SOCKET, SO_PEERCRED, &Cred, &Len) != 0 ||
        Len != sizeof Cred)
        return false;
    return Cred.uid == ::getuid();
}
