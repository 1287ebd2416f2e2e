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
    const QFileInfo Info(FileName);
    if (Info.isSymLink() && Info.isFile()) {
        const QString Target = Info.canonicalFilePath();
        if (!Target.isEmpty())
            return Target;
    }
    return FileName;
}

// A new, empty file beside Target with a name nobody else uses; -1 with errno set.
int CreateTemporary(const QByteArray &Target, QByteArray &TempName) {
    const qsizetype Slash = Target.lastIndexOf('/');
    const QByteArray Folder = Slash < 0 ? QByteArray() : Target.left(Slash + 1);
    // Room for the marks around it within the 255 bytes a name may have.
    const QByteArray Base = Target.mid(Slash + 1).left(200);
    for (int Attempt = 0; Attempt < 100; ++Attempt) {
        TempName = Folder + '.' + Base + '.' +
                   QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        // The mode given to open lets the umask apply, as for any new file.
        const int Fd = ::open(TempName.constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (Fd >= 0 || errno != EEXIST)
            return Fd;
    }
    return -1;
}

void SyncFolder(const QByteArray &Target) {
    const qsizetype Slash = Target.lastIndexOf('/');
    const QByteArray Folder = Slash < 0 ? QByteArray(".") : Target.left(Slash + 1);
    const int Fd = ::open(Folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Fd >= 0) {
        ::fsync(Fd);
        ::close(Fd);
    }
}

} // namespace

TOVWriteResult OVWriteFileAtomically(const QString &FileName, QByteArrayView Bytes) {
    const QByteArray Target = QFile::encodeName(FinalTarget(FileName));
    if (Target.isEmpty())
        return Failed(ENOENT);
    struct stat Old {};
    const bool HaveOld = ::lstat(Target.constData(), &Old) == 0;
    if (HaveOld && S_ISDIR(Old.st_mode))
        return Failed(EISDIR);

    QByteArray TempName;
    const int Fd = CreateTemporary(Target, TempName);
    if (Fd < 0)
        return Failed(errno);
    int Error = 0;
    if (HaveOld && S_ISREG(Old.st_mode) && ::fchmod(Fd, Old.st_mode & 07777) != 0)
        Error = errno;
    // Only what fsync confirms is on the disk: a full disk may show itself no earlier.
    if (!Error && (!OVWriteAll(Fd, Bytes.data(), Bytes.size()) || ::fsync(Fd) != 0))
        Error = errno;
    if (::close(Fd) != 0 && !Error)
        Error = errno;
    if (!Error && ::rename(TempName.constData(), Target.constData()) != 0)
        Error = errno;
    if (Error) {
        ::unlink(TempName.constData());
        return Failed(Error);
    }
    // The new contents are in place; this only makes the new name itself durable.
    SyncFolder(Target);
    return {};
}
