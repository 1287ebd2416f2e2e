#include "platform/atomicfile.h"

#include "platform/linux/posixio.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TOVWriteResult Failed(int Error) {
    return {QString::fromLocal8Bit(std::strerror(Error))};
}

// Where the bytes really go: the regular file a link points to, else the path itself.
QString FinalTarget(const QString &FileName) {
    const QFileInfo info(FileName);
    if (info.isSymLink() && info.isFile()) {
        const QString target = info.canonicalFilePath();
        if (!target.isEmpty())
            return target;
    }
    return FileName;
}

// A new, empty file beside Target with a name nobody else uses; -1 with errno set.
int CreateTemporary(const QByteArray &Target, QByteArray &TempName) {
    const qsizetype slash = Target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray() : Target.left(slash + 1);
    // Room for the marks around it within the 255 bytes a name may have.
    const QByteArray base = Target.mid(slash + 1).left(200);
    for (int attempt = 0; attempt < 100; ++attempt) {
        TempName = folder + '.' + base + '.' +
                   QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        // The mode given to open lets the umask apply, as for any new file.
        const int fd = ::open(TempName.constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

void SyncFolder(const QByteArray &Target) {
    const qsizetype slash = Target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : Target.left(slash + 1);
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

TOVWriteResult OVWriteFileAtomically(const QString &FileName, QByteArrayView Bytes,
                                     TOVWriteDurability Durability) {
    const bool sync = Durability == TOVWriteDurability::wdSynced;
    const QByteArray target = QFile::encodeName(FinalTarget(FileName));
    if (target.isEmpty())
        return Failed(ENOENT);
    struct stat old {};
    const bool haveOld = ::lstat(target.constData(), &old) == 0;
    if (haveOld && S_ISDIR(old.st_mode))
        return Failed(EISDIR);

    QByteArray tempName;
    const int fd = CreateTemporary(target, tempName);
    if (fd < 0)
        return Failed(errno);
    int error = 0;
    if (haveOld && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 07777) != 0)
        error = errno;
    // Only what fsync confirms is on the disk: a full disk may show itself no earlier.
    if (!error && (!OVWriteAll(fd, Bytes.data(), Bytes.size()) || (sync && ::fsync(fd) != 0)))
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    if (!error && ::rename(tempName.constData(), target.constData()) != 0)
        error = errno;
    if (error) {
        ::unlink(tempName.constData());
        return Failed(error);
    }
    // The new contents are in place; this only makes the new name itself durable.
    if (sync)
        SyncFolder(target);
    return {};
}
