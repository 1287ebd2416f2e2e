#include "platform/filestatus.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

namespace {

qint64 Nanoseconds(const statx_timestamp &Time) {
    return qint64(Time.tv_sec) * 1000000000 + qint64(Time.tv_nsec);
}

} // namespace

TOVFileStatus OVFileStatus(const QString &Path) {
    TOVFileStatus status;
    const QByteArray encoded = QFile::encodeName(Path);
    if (encoded.isEmpty())
        return status;
    // statx: the times to the nanosecond and the inode in one call, without opening the
    // file (a named pipe is not waited on).
    struct statx st {};
    constexpr unsigned wanted = STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_CTIME | STATX_INO;
    if (::statx(AT_FDCWD, encoded.constData(), 0, wanted, &st) != 0)
        return status;
    status.Exists = true;
    status.Regular = S_ISREG(st.stx_mode);
    status.Folder = S_ISDIR(st.stx_mode);
    status.Size = st.stx_size;
    // A file system that keeps no such time reports none: 0 then stands for it.
    status.ModifiedNs = (st.stx_mask & STATX_MTIME) ? Nanoseconds(st.stx_mtime) : 0;
    status.ChangedNs = (st.stx_mask & STATX_CTIME) ? Nanoseconds(st.stx_ctime) : 0;
    status.Inode = st.stx_ino;
    status.Device = quint64(makedev(st.stx_dev_major, st.stx_dev_minor));
    return status;
}

QStringList OVFolderEntryNames(const QString &Folder, QStringList *Folders) {
    QStringList names;
    const QByteArray encoded = QFile::encodeName(Folder);
    DIR *dir = encoded.isEmpty() ? nullptr : ::opendir(encoded.constData());
    if (!dir)
        return names;
    while (const dirent *e = ::readdir(dir)) {
        const char *name = e->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        if (e->d_type != DT_DIR)
            names << QFile::decodeName(name);
        else if (Folders)
            *Folders << QFile::decodeName(name);
    }
    ::closedir(dir);
    return names;
}

bool OVIsReadable(const QString &Path) {
    const QByteArray encoded = QFile::encodeName(Path);
    return !encoded.isEmpty() && ::access(encoded.constData(), R_OK) == 0;
}

qint64 OVWallClockNs() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}
