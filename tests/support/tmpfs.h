#pragma once
// A tmpfs mounted over a folder for as long as it lives: a small disk to fill up, or a
// second file system to move across. Only inside a test's own private mount namespace
// (unshare -m), so nothing outside sees it.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

class TTmpfs {
public:
    // Options as mount takes them, e.g. "size=64k,mode=0755".
    TTmpfs(const QString &Folder, const QByteArray &Options)
        : FFolder(QFile::encodeName(Folder)) {
        FMounted = ::mount("tmpfs", FFolder.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                           Options.constData()) == 0;
        FError = FMounted ? 0 : errno;
    }
    ~TTmpfs() {
        if (FMounted)
            ::umount2(FFolder.constData(), MNT_DETACH);
    }
    TTmpfs(const TTmpfs &) = delete;
    TTmpfs &operator=(const TTmpfs &) = delete;
    bool Mounted() const { return FMounted; }
    QString Error() const { return QString::fromLocal8Bit(std::strerror(FError)); }

private:
    QByteArray FFolder;
    bool FMounted = false;
    int FError = 0;
};

// Writes a file at Path that takes every byte still free on its file system; false when
// the disk did not fill up.
inline bool FillDisk(const QString &Path) {
    QFile filler(Path);
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    return filler.error() == QFileDevice::ResourceError;
}
