#include "platform/sharedmemory.h"

#include "platform/caller.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

TOVSharedMemory::~TOVSharedMemory() {
    if (FFd >= 0)
        close(FFd);
    if (FOwner)
        shm_unlink(QFile::encodeName(FName).constData());
}

bool TOVSharedMemory::IsValidName(const QString &Name) {
    return Name.size() > 1 && Name.size() <= 255 && Name.startsWith(u'/') &&
           Name.indexOf(u'/', 1) < 0 && !Name.contains(QChar(0));
}

std::unique_ptr<TOVSharedMemory> TOVSharedMemory::OpenExisting(const QString &Name,
                                                               const TOVCaller &Owner) {
    if (!IsValidName(Name))
        return nullptr;
    int fd = -1;
    {
        // The name is the caller's to give: it is opened as the caller could open it.
        const TOVCallerRights rights(&Owner);
        if (!rights.Ok())
            return nullptr;
        fd = shm_open(QFile::encodeName(Name).constData(),
                      O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
    }
    if (fd < 0)
        return nullptr;
    std::unique_ptr<TOVSharedMemory> block(new TOVSharedMemory);
    block->FName = Name;
    block->FFd = fd;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != Owner.Uid() ||
        (st.st_mode & 077) != 0 || st.st_size <= 0 || st.st_size > MaxSize)
        return nullptr;
    return block;
}

std::unique_ptr<TOVSharedMemory> TOVSharedMemory::Create(const QString &Name, qsizetype Size) {
    if (!IsValidName(Name) || Size <= 0 || Size > MaxSize)
        return nullptr;
    const QByteArray name = QFile::encodeName(Name);
    const int fd = shm_open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    std::unique_ptr<TOVSharedMemory> block(new TOVSharedMemory);
    block->FName = Name;
    block->FFd = fd;
    block->FOwner = true;
    // The umask may only take rights away; make the mode exactly 0600 all the same.
    if (fchmod(fd, 0600) != 0 || ftruncate(fd, off_t(Size)) != 0)
        return nullptr; // the destructor removes the object
    return block;
}

qsizetype TOVSharedMemory::Size() const {
    struct stat st {};
    if (FFd < 0 || fstat(FFd, &st) != 0)
        return -1;
    return qsizetype(st.st_size);
}

std::optional<QByteArray> TOVSharedMemory::Read() const {
    const qsizetype size = Size();
    if (size < 0 || size > MaxSize)
        return std::nullopt;
    QByteArray bytes(size, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = pread(FFd, bytes.data() + done, size_t(size - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break; // shrunk meanwhile: what is there is the block
        done += n;
    }
    bytes.truncate(done);
    return bytes;
}

bool TOVSharedMemory::Write(const QByteArray &Bytes) const {
    const qsizetype size = Size();
    if (size < Bytes.size())
        return false;
    qsizetype done = 0;
    while (done < Bytes.size()) {
        const ssize_t n =
            pwrite(FFd, Bytes.constData() + done, size_t(Bytes.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}
