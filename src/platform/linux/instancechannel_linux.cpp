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
    struct stat st {};
    if (::lstat(Path.constData(), &st) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("not a folder");
    if (st.st_uid != ::getuid())
        return QStringLiteral("owned by user %1").arg(st.st_uid);
    if ((st.st_mode & 0077) != 0)
        return QStringLiteral("open to others (mode %1)")
            .arg(st.st_mode & 07777, 4, 8, QChar(u'0'));
    return {};
}

} // namespace

QString OVInstanceChannelFolder(QString *Refusal) {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && FolderProblem(runtime).isEmpty())
        return QDir::cleanPath(QString::fromLocal8Bit(runtime));

    const QString folder =
        QDir(QDir::tempPath()).filePath(QStringLiteral("orvelfont-%1").arg(::getuid()));
    const QByteArray native = QFile::encodeName(folder);
    // Made private from the start; one that is there already must prove it is ours.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        if (Refusal)
            *Refusal =
                QStringLiteral("%1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return {};
    }
    if (const QString problem = FolderProblem(native); !problem.isEmpty()) {
        if (Refusal)
            *Refusal = QStringLiteral("%1: %2").arg(folder, problem);
        return {};
    }
    return folder;
}

QString OVInstanceChannelPath(const QString &Name, QString *Refusal) {
    const QString folder = OVInstanceChannelFolder(Refusal);
    return folder.isEmpty() ? QString() : QDir(folder).filePath(Name + QStringLiteral(".socket"));
}

bool OVSocketPeerIsCurrentUser(qintptr Descriptor) {
    struct ucred cred {};
    socklen_t len = sizeof cred;
    if (::getsockopt(int(Descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 ||
        len != sizeof cred)
        return false;
    return cred.uid == ::getuid();
}
