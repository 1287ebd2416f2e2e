#pragma once
// Small pieces of POSIX file work the Linux units share: a descriptor closed on every way
// out, and writes that go on until everything is written.

#include <QtGlobal>

#include <cerrno>
#include <unistd.h>

// Closes a descriptor on every way out.
struct TOVFdGuard {
    int Fd = -1;
    TOVFdGuard() = default;
    explicit TOVFdGuard(int Value)
        : Fd(Value) {}
    TOVFdGuard(const TOVFdGuard &) = delete;
    TOVFdGuard &operator=(const TOVFdGuard &) = delete;
    ~TOVFdGuard() {
        if (Fd >= 0)
            ::close(Fd);
    }
    // Gives the descriptor up to the caller.
    int Release() {
        const int fd = Fd;
        Fd = -1;
        return fd;
    }
};

// Writes all of Data at the descriptor's position (Offset < 0) or at Offset; false with
// errno set when the system refuses part of it (a write that makes no progress is EIO).
inline bool OVWriteAll(int Fd, const char *Data, qint64 Size, qint64 Offset = -1) {
    while (Size > 0) {
        const size_t chunk = size_t(qMin<qint64>(Size, qint64(1) << 30));
        const ssize_t n = Offset < 0 ? ::write(Fd, Data, chunk) : ::pwrite(Fd, Data, chunk, Offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        Data += n;
        Size -= n;
        if (Offset >= 0)
            Offset += n;
    }
    return true;
}
