#include "app/library/librarymedia.h"

#include "platform/drives.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

QString ProgramDrive;
int ProgramDriveType = dtUnknown;

void SetProgramDrive(const QString &ProgramFolder) {
    ProgramDrive = OVMountPoint(ProgramFolder);
    ProgramDriveType = OVDriveType(ProgramFolder);
}

namespace {

// "/a/b/c/" -> {"a", "b", "c"}; only absolute paths have a medium.
QStringList Components(const QString &Path) {
    if (!Path.startsWith(u'/'))
        return {};
    return QDir::cleanPath(Path).split(u'/', Qt::SkipEmptyParts);
}

QString Join(const QStringList &Parts, int Count) {
    return u'/' + Parts.mid(0, Count).join(u'/');
}

bool IsMountRoot(const QString &Folder) {
    return OVMountPoint(Folder) == QDir::cleanPath(Folder);
}

} // namespace

QString TOVLibraryMedia::MediumRoot(const QString &Path) const {
    const QStringList parts = Components(Path);
    const int n = int(parts.size());
    if (n >= 2 && parts[0] == u"mnt")
        return Join(parts, 2);
    if (n >= 2 && parts[0] == u"media") {
        // udisks mounts at /media/<user>/<label>; older mounters use /media/<label>.
        if (n == 2 || IsMountRoot(Join(parts, 2)))
            return Join(parts, 2);
        return Join(parts, 3);
    }
    if (n >= 4 && parts[0] == u"run" && parts[1] == u"media")
        return Join(parts, 4);
    // Network shares that the desktop mounts through gvfs, one folder per share.
    if (n >= 5 && parts[0] == u"run" && parts[1] == u"user" && parts[3] == u"gvfs")
        return Join(parts, 5);
    return {};
}

bool TOVLibraryMedia::IsMediumPresent(const QString &Root) const {
    if (Root.isEmpty())
        return true;
    // A gvfs share is a folder inside one FUSE mount, present while the folder is.
    if (Root.startsWith(u"/run/user/") && Root.contains(u"/gvfs/"))
        return QFileInfo(Root).isDir();
    return IsMountRoot(Root);
}

TOVDriveType TOVLibraryMedia::ProgramMedium() const {
    return ProgramDrive.isEmpty() ? OVDriveType(QCoreApplication::applicationDirPath())
                                  : TOVDriveType(ProgramDriveType);
}

QString TOVLibraryMedia::ProgramRoot() const {
    // Only a program that travels on its medium moves paths onto it; one on a fixed disk
    // would re-root "/media/ann/OLD/Fonts" to "/Fonts".
    const QString drive = ProgramDrive.isEmpty()
                              ? OVMountPoint(QCoreApplication::applicationDirPath())
                              : ProgramDrive;
    switch (ProgramMedium()) {
    case dtRemovable:
    case dtRemote:
    case dtCDRom:
        return drive;
    default:
        return {};
    }
}

QString TOVLibraryMedia::Reroot(const QString &Path) const {
    const QString from = MediumRoot(Path);
    const QString to = ProgramRoot();
    if (from.isEmpty() || to.isEmpty())
        return {};
    const QString rest = QDir::cleanPath(Path).mid(from.size());
    return QDir::cleanPath(to + rest);
}

bool TOVLibraryMedia::IsGone(const QString &Path) const {
    return IsMediumPresent(MediumRoot(Path));
}
