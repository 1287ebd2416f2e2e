#include "platform/readonlyfile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TOVReadOnlyFile::~TOVReadOnlyFile() {
    Close();
}

bool TOVReadOnlyFile::Open(const QString &FileName) {
    Close();
    const QByteArray path = QFile::encodeName(FileName);
    if (path.isEmpty())
        return false;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    FHandle = fd;
    FSize = qint64(st.st_size);
    FModified = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    return true;
}

void TOVReadOnlyFile::Close() {
    if (FHandle >= 0)
        ::close(FHandle);
    FHandle = -1;
    FSize = 0;
    FModified = 0;
}

qint64 TOVReadOnlyFile::ReadAt(qint64 Pos, char *Dest, qint64 N) const {
    if (FHandle < 0 || Pos < 0 || N < 0)
        return -1;
    qint64 done = 0;
    while (done < N) {
        const ssize_t got = ::pread(FHandle, Dest + done, size_t(N - done), off_t(Pos + done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return done > 0 ? done : -1;
        }
        if (got == 0)
            break;
        done += got;
    }
    return done;
}
