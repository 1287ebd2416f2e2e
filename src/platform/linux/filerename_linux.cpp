#include "platform/filerename.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

TOVRenameResult Result(int Error) {
    if (Error == 0)
        return {TOVRenameStatus::rsDone, 0};
    return {Error == EEXIST ? TOVRenameStatus::rsExists : TOVRenameStatus::rsFailed, Error};
}

} // namespace

TOVRenameResult OVRenameNoReplace(const QString &From, const QString &To) {
    const QByteArray from = QFile::encodeName(From);
    const QByteArray to = QFile::encodeName(To);
    if (renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return Result(0);
    const int error = errno;
    // EINVAL: the file system does not know the flag (some network and FUSE file systems).
    if (error == EINVAL || error == ENOSYS || error == ENOTSUP)
        return OVRenameByLink(From, To);
    return Result(error);
}

TOVRenameResult OVRenameByLink(const QString &From, const QString &To) {
    const QByteArray from = QFile::encodeName(From);
    const QByteArray to = QFile::encodeName(To);
    // linkat without AT_SYMLINK_FOLLOW links a symbolic link itself, as rename moves it.
    if (linkat(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), 0) != 0)
        return Result(errno);
    if (unlink(from.constData()) != 0) {
        const int error = errno;
        unlink(to.constData());
        return Result(error);
    }
    return Result(0);
}
