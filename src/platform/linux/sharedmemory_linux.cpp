#include "platform/sharedmemory.h"

#include <QFile>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Maps the whole object and closes the descriptor, which the mapping does not need.
char *MapAndClose(int Fd, qsizetype Size) {
    void *p = mmap(nullptr, size_t(Size), PROT_READ | PROT_WRITE, MAP_SHARED, Fd, 0);
    close(Fd);
    return p == MAP_FAILED ? nullptr : static_cast<char *>(p);
}

} // namespace

TOVSharedMemory::~TOVSharedMemory() {
    if (FData)
        munmap(FData, size_t(FSize));
    if (FOwner)
        shm_unlink(QFile::encodeName(FName).constData());
}

bool TOVSharedMemory::IsValidName(const QString &Name) {
    return Name.size() > 1 && Name.size() <= 255 && Name.startsWith(u'/') &&
           Name.indexOf(u'/', 1) < 0 && !Name.contains(QChar(0));
}

std::unique_ptr<TOVSharedMemory> TOVSharedMemory::OpenExisting(const QString &Name) {
    if (!IsValidName(Name))
        return nullptr;
    const int fd =
        shm_open(QFile::encodeName(Name).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 077) != 0 || st.st_size <= 0 ||
        st.st_size > MaxSize) {
        close(fd);
        return nullptr;
    }
    std::unique_ptr<TOVSharedMemory> block(new TOVSharedMemory);
    block->FName = Name;
    block->FSize = qsizetype(st.st_size);
    block->FData = MapAndClose(fd, block->FSize);
    if (!block->FData)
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
    // The umask may only take rights away; make the mode exactly 0600 all the same.
    if (fchmod(fd, 0600) != 0 || ftruncate(fd, off_t(Size)) != 0) {
        close(fd);
        shm_unlink(name.constData());
        return nullptr;
    }
    std::unique_ptr<TOVSharedMemory> block(new TOVSharedMemory);
    block->FName = Name;
    block->FSize = Size;
    block->FOwner = true;
    block->FData = MapAndClose(fd, Size);
    if (!block->FData)
        return nullptr; // the destructor removes the object
    return block;
}
