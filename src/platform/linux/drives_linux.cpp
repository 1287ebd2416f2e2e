#include "platform/drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

bool IsRemoteFileSystem(const QByteArray &Type) {
    static const char *const remote[] = {
        "nfs",         "nfs4",      "cifs",  "smb3",        "smbfs",      "ncpfs",
        "afs",         "ceph",      "9p",    "glusterfs",   "fuse.sshfs", "fuse.gvfsd-fuse",
        "fuse.rclone", "fuse.s3fs", "davfs", "fuse.davfs2",
    };
    for (const char *name : remote) {
        if (Type == name)
            return true;
    }
    return false;
}

// The "removable" flag the kernel keeps for the block device holding Path. A partition
// has no flag of its own: its disk (the parent folder in sysfs) has it.
bool IsRemovableBlockDevice(const QString &Path) {
    struct stat st {};
    if (::stat(QFile::encodeName(Path).constData(), &st) != 0)
        return false;
    const QString device =
        QStringLiteral("/sys/dev/block/%1:%2").arg(major(st.st_dev)).arg(minor(st.st_dev));
    const QString real = QFileInfo(device).canonicalFilePath();
    if (real.isEmpty())
        return false; // not a block device: overlay, tmpfs, a network share
    for (const QString &folder : {real, QFileInfo(real).path()}) {
        QFile flag(folder + QStringLiteral("/removable"));
        if (flag.open(QIODevice::ReadOnly))
            return flag.readAll().trimmed() == "1";
    }
    return false;
}

bool IsDesktopMediaMount(const QString &MountPoint) {
    // udisks mounts sticks and external disks here; USB disks often do not carry the
    // kernel's removable flag, yet they travel like a stick.
    return MountPoint.startsWith(QLatin1String("/media/")) ||
           MountPoint.startsWith(QLatin1String("/run/media/"));
}

} // namespace

QString OVMountPoint(const QString &Path) {
    if (Path.isEmpty() || !QFileInfo::exists(Path))
        return {};
    const QStorageInfo info(Path);
    // In a chroot or some containers the mount table names no mount that holds our root;
    // the path exists, so it lies on whatever "/" is here.
    if (!info.isValid() || info.rootPath().isEmpty())
        return QStringLiteral("/");
    return QDir::cleanPath(info.rootPath());
}

TOVDriveType OVDriveType(const QString &Path) {
    if (Path.isEmpty() || !QFileInfo::exists(Path))
        return dtNoRootDir;
    const QStorageInfo info(Path);
    // No mount named for it (a chroot): the root of what this process sees, taken as fixed.
    if (!info.isValid())
        return dtFixed;
    const QByteArray type = info.fileSystemType();
    if (IsRemoteFileSystem(type))
        return dtRemote;
    if (type == "iso9660" || type == "udf" || info.device().startsWith("/dev/sr"))
        return dtCDRom;
    if (type == "tmpfs" || type == "ramfs")
        return dtRamDisk;
    if (IsRemovableBlockDevice(Path) || IsDesktopMediaMount(QDir::cleanPath(info.rootPath())))
        return dtRemovable;
    return dtFixed;
}
