#include "platform/buildid.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstring>
#include <elf.h>
#include <link.h>

namespace {

// The build-id note of the main program: the first object dl_iterate_phdr names.
int FindNote(dl_phdr_info *Info, size_t, void *Result) {
    QByteArray &id = *static_cast<QByteArray *>(Result);
    for (int i = 0; i < Info->dlpi_phnum; ++i) {
        const ElfW(Phdr) &segment = Info->dlpi_phdr[i];
        if (segment.p_type != PT_NOTE)
            continue;
        const char *at = reinterpret_cast<const char *>(Info->dlpi_addr + segment.p_vaddr);
        const char *end = at + segment.p_memsz;
        // Each note: its header, its name and its description, each padded to 4 bytes.
        while (end - at >= qsizetype(sizeof(ElfW(Nhdr)))) {
            ElfW(Nhdr) note;
            std::memcpy(&note, at, sizeof note);
            const size_t name = (note.n_namesz + 3) & ~size_t(3);
            const size_t desc = (note.n_descsz + 3) & ~size_t(3);
            at += sizeof note;
            if (size_t(end - at) < name + desc)
                break;
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 &&
                std::memcmp(at, "GNU", 4) == 0) {
                id = QByteArray(at + name, qsizetype(note.n_descsz));
                return 1;
            }
            at += name + desc;
        }
    }
    return 1; // only the main program counts
}

} // namespace

QByteArray OVProgramBuildId() {
    static const QByteArray id = [] {
        QByteArray found;
        dl_iterate_phdr(FindNote, &found);
        if (!found.isEmpty())
            return QByteArray("gnu:") + found.toHex();
        const QFileInfo program(QCoreApplication::applicationFilePath());
        return QStringLiteral("file:%1:%2:%3")
            .arg(program.absoluteFilePath())
            .arg(program.size())
            .arg(program.lastModified().toMSecsSinceEpoch())
            .toUtf8();
    }();
    return id;
}
