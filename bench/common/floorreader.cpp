#include "common/floorreader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace {

std::uint32_t Be16(const unsigned char *P) {
    return std::uint32_t(P[0]) << 8 | P[1];
}
std::uint32_t Be32(const unsigned char *P) {
    return Be16(P) << 16 | Be16(P + 2);
}

bool ReadAt(int Fd, void *Dest, std::size_t N, std::uint64_t At) {
    return pread(Fd, Dest, N, off_t(At)) == ssize_t(N);
}

// One face at Offset: header, directory, naming table.
// Header, when given, holds the face's first 12 bytes already.
bool ReadFace(int Fd, std::uint32_t Offset, const unsigned char *Header,
              std::vector<unsigned char> &Buf, TFloorResult &R) {
    unsigned char own[12];
    if (!Header) {
        if (!ReadAt(Fd, own, sizeof own, Offset))
            return false;
        Header = own;
    }
    const std::uint32_t tables = Be16(Header + 4);
    Buf.resize(16 * std::size_t(tables));
    if (tables == 0 || !ReadAt(Fd, Buf.data(), Buf.size(), Offset + 12ull))
        return false;
    std::uint32_t nameOffset = 0;
    std::uint32_t nameLength = 0;
    for (std::uint32_t i = 0; i < tables; ++i) {
        const unsigned char *e = Buf.data() + 16 * i;
        if (std::memcmp(e, "name", 4) == 0) {
            nameOffset = Be32(e + 8);
            nameLength = Be32(e + 12);
        }
    }
    if (nameLength < 6)
        return false;
    Buf.resize(nameLength);
    const ssize_t got = pread(Fd, Buf.data(), nameLength, off_t(nameOffset));
    if (got < 6)
        return false;
    const unsigned char *t = Buf.data();
    const std::uint32_t count = Be16(t + 2);
    const std::uint32_t storage = Be16(t + 4);
    for (std::uint32_t i = 0; i < count && 6 + 12 * (i + 1) <= std::uint32_t(got); ++i) {
        const unsigned char *rec = t + 6 + 12 * i;
        const std::uint32_t length = Be16(rec + 8);
        const std::uint32_t at = storage + Be16(rec + 10);
        if (at + length <= std::uint32_t(got) && length > 0)
            R.Sink += t[at] + length;
    }
    ++R.Faces;
    return true;
}

} // namespace

TFloorResult FloorReadFile(const char *Path) {
    TFloorResult r;
    const int fd = open(Path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return r;
    std::vector<unsigned char> buf;
    unsigned char head[12];
    if (ReadAt(fd, head, sizeof head, 0)) {
        if (std::memcmp(head, "ttcf", 4) == 0) {
            const std::uint32_t members = Be32(head + 8);
            std::vector<unsigned char> offsets(4 * std::size_t(members < 4096 ? members : 0));
            if (ReadAt(fd, offsets.data(), offsets.size(), 12))
                for (std::uint32_t i = 0; i < members && i < 4096; ++i)
                    ReadFace(fd, Be32(offsets.data() + 4 * i), nullptr, buf, r);
        } else {
            ReadFace(fd, 0, head, buf, r);
        }
    }
    close(fd);
    return r;
}
