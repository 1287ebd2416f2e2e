#include "platform/instancechannel.h"

#include <QDir>
#include <QFileInfo>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The runtime folder counts only when it is a real folder of ours that nobody else may
// enter; otherwise another user could have planted the socket there.
bool IsPrivateFolder(const QByteArray &Path) {
    struct stat St {};
    if (Path.isEmpty() || ::lstat(Path.constData(), &St) != 0)
        return false;
    return S_ISDIR(St.st_mode) && St.st_uid == ::getuid() && (St.st_mode & 0077) == 0;
}

} // namespace

QString OVInstanceChannelPath(const QString &Name) {
    const QByteArray Runtime = qgetenv("XDG_RUNTIME_DIR");
    if (IsPrivateFolder(Runtime))
        return QDir(QString::fromLocal8Bit(Runtime)).filePath(Name + QStringLiteral(".socket"));
    return QDir(QDir::tempPath())
        .filePath(QStringLiteral("%1-%2.socket").arg(Name).arg(::getuid()));
}

bool OVSocketPeerIsCurrentUser(qintptr Descriptor) {
    struct ucred Cred {};
    socklen_t Len = sizeof Cred;
    if (::getsockopt(int(Descriptor), SOL_SOCKET, SO_PEERCRED, &Cred, &Len) != 0 ||
        Len != sizeof Cred)
        return false;
    return Cred.uid == ::getuid();
}
