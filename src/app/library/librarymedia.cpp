#include "app/library/librarymedia.h"

#include "fontlib/common.h"
#include "platform/drives.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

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
    const QStringList Parts = Components(Path);
    const int N = int(Parts.size());
    if (N >= 2 && Parts[0] == u"mnt")
        return Join(Parts, 2);
    if (N >= 2 && Parts[0] == u"media") {
        // udisks mounts at /media/<user>/<label>; older mounters use /media/<label>.
        if (N == 2 || IsMountRoot(Join(Parts, 2)))
            return Join(Parts, 2);
        return Join(Parts, 3);
    }
    if (N >= 4 && Parts[0] == u"run" && Parts[1] == u"media")
        return Join(Parts, 4);
    // Network shares that the desktop mounts through gvfs, one folder per share.
    if (N >= 5 && Parts[0] == u"run" && Parts[1] == u"user" && Parts[3] == u"gvfs")
        return Join(Parts, 5);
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

QString TOVLibraryMedia::ProgramRoot() const {
    // Only a program that travels on its medium moves paths onto it; one on a fixed disk
    // would re-root "/media/ann/OLD/Fonts" to "/Fonts".
    QString Drive = ProgramDrive;
    int Type = ProgramDriveType;
    if (Drive.isEmpty()) {
        const QString Folder = QCoreApplication::applicationDirPath();
        Drive = OVMountPoint(Folder);
        Type = OVDriveType(Folder);
    }
    switch (Type) {
    case dtRemovable:
    case dtRemote:
    case dtCDRom:
        return Drive;
    default:
        return {};
    }
}

QString TOVLibraryMedia::Reroot(const QString &Path) const {
    const QString From = MediumRoot(Path);
    const QString To = ProgramRoot();
    if (From.isEmpty() || To.isEmpty())
        return {};
    const QString Rest = QDir::cleanPath(Path).mid(From.size());
    return QDir::cleanPath(To + Rest);
}

bool TOVLibraryMedia::IsGone(const QString &Path) const {
    return IsMediumPresent(MediumRoot(Path));
}
