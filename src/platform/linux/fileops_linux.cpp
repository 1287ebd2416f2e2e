#include "platform/fileops.h"

#include "platform/caller.h"
#include "platform/filerename.h"
#include "platform/linux/posixio.h"
#include "platform/safefolder.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Encoded(const QString &Path) {
    return QFile::encodeName(Path);
}

// The umask, read once: the system tells it only by setting it, so it is set back at
// once, before this program makes any other file.
mode_t ProcessUmask() {
    static const mode_t processMask = [] {
        const mode_t mask = umask(0);
        umask(mask);
        return mask;
    }();
    return processMask;
}

constexpr qint64 Piece = 1 << 20; // bytes between two progress calls

// Copies In to Out from their current positions to the end of In. 0 or an errno code.
int CopyData(int In, int Out, const TOVCopyProgress &Progress) {
    qint64 done = 0;
    // The kernel copies without a round trip through this process where it can (and
    // shares the blocks on file systems that can); where it cannot, plain reads and
    // writes do.
    bool kernelCopy = true;
    std::unique_ptr<char[]> buffer;
    for (;;) {
        if (Progress && !Progress(done))
            return ECANCELED;
        ssize_t n = -1;
        if (kernelCopy) {
            n = copy_file_range(In, nullptr, Out, nullptr, size_t(Piece), 0);
            if (n < 0 && errno == EINTR)
                continue;
            // Not for these two files (other file systems, a kernel without it), or a
            // pseudo file that claims to be empty: read it instead.
            if ((n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS ||
                           errno == EOPNOTSUPP || errno == EPERM)) ||
                (n == 0 && done == 0)) {
                kernelCopy = false;
                continue;
            }
            if (n < 0)
                return errno;
        } else {
            if (!buffer)
                buffer = std::make_unique<char[]>(size_t(Piece));
            n = read(In, buffer.get(), size_t(Piece));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return errno;
            if (n > 0 && !OVWriteAll(Out, buffer.get(), n))
                return errno;
        }
        if (n == 0)
            return 0;
        done += n;
    }
}

} // namespace

int OVCopyToTemporary(const QString &Source, const QString &Folder, QString &Temporary,
                      const TOVCopyProgress &Progress) {
    Temporary.clear();
    TOVFdGuard in{open(Encoded(Source).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)};
    if (in.Fd < 0)
        return errno;
    struct stat st {};
    if (fstat(in.Fd, &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    // The regular file is open: reads may block as they do for any file.
    fcntl(in.Fd, F_SETFL, fcntl(in.Fd, F_GETFL) & ~O_NONBLOCK);

    // A hidden name of the program's own, so a file manager or a font scan passing by
    // takes it for nothing of the user's.
    QByteArray name = Encoded(Folder) + "/.orvelfont-copy-XXXXXX";
    TOVFdGuard out{mkostemp(name.data(), O_CLOEXEC)};
    if (out.Fd < 0)
        return errno;
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    int error = CopyData(in.Fd, out.Fd, Progress);
    if (!error && fchmod(out.Fd, st.st_mode & 0777 & ~ProcessUmask()) != 0)
        error = errno;
    if (!error && futimens(out.Fd, times) != 0)
        error = errno;
    // A network file system may report a full disk only when the file is closed.
    const int fd = out.Fd;
    out.Fd = -1;
    if (close(fd) != 0 && !error)
        error = errno;
    if (error) {
        unlink(name.constData());
        return error;
    }
    Temporary = QFile::decodeName(name);
    return 0;
}

int OVRenameFile(const QString &From, const QString &To, bool Replace) {
    if (!Replace)
        return OVRenameNoReplace(From, To).Error;
    return rename(Encoded(From).constData(), Encoded(To).constData()) == 0 ? 0 : errno;
}

int OVDeleteFile(const QString &Path) {
    struct stat st {};
    const QByteArray path = Encoded(Path);
    if (lstat(path.constData(), &st) != 0)
        return errno;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    return unlink(path.constData()) == 0 ? 0 : errno;
}

int OVMoveFileToTrash(const QString &Path) {
    // Not QFile::moveToTrash: in Qt 6.4 it moves a file for which it finds no trash into
    // a ".Trash" folder of the current folder. The safe folder writes into a trash only.
    const QFileInfo info(Path);
    TOVSafeFolder folder;
    if (!folder.Open(info.absolutePath(), TOVLinks::lkFollow))
        return folder.LastError();
    if (folder.MoveToTrash(info.fileName(), TOVCaller::Self()))
        return 0;
    return folder.LastError() ? folder.LastError() : EIO;
}

bool OVEntryExists(const QString &Path) {
    struct stat st {};
    return lstat(Encoded(Path).constData(), &st) == 0;
}

bool OVIsFolder(const QString &Path) {
    struct stat st {};
    return stat(Encoded(Path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool OVIsSameFile(const QString &A, const QString &B) {
    struct stat a {
    }, b{};
    return stat(Encoded(A).constData(), &a) == 0 && stat(Encoded(B).constData(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

QString OVErrorText(int Error) {
    return QString::fromLocal8Bit(std::strerror(Error));
}
