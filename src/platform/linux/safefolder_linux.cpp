#include "platform/safefolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Encoded(const QString &Name) {
    return QFile::encodeName(Name);
}

// Closes a descriptor on every way out.
struct TFdGuard {
    int Fd = -1;
    ~TFdGuard() {
        if (Fd >= 0)
            close(Fd);
    }
};

bool WriteAll(int Fd, const char *Data, ssize_t Size) {
    while (Size > 0) {
        const ssize_t n = write(Fd, Data, size_t(Size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        Data += n;
        Size -= n;
    }
    return true;
}

// Copies everything from In to Out and gives Out the mode and modification time wanted.
bool CopyContent(int In, int Out, const struct stat &Source) {
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = read(In, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            break;
        if (!WriteAll(Out, buffer, n))
            return false;
    }
    const struct timespec times[2] = {Source.st_atim, Source.st_mtim};
    return fchmod(Out, 0644) == 0 && futimens(Out, times) == 0;
}

// Copies the regular file open as In into a new entry Name of folder DirFd.
int CopyIntoFolder(int In, int DirFd, const char *Name) {
    struct stat st {};
    if (fstat(In, &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return EINVAL;
    const int out = openat(DirFd, Name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0)
        return errno;
    const bool ok = CopyContent(In, out, st);
    const int error = ok ? 0 : errno;
    if (close(out) != 0 || !ok) {
        unlinkat(DirFd, Name, 0);
        return error ? error : EIO;
    }
    return 0;
}

// A trash folder of the freedesktop trash: its "files" and "info" folders, and the
// top folder of its file system when it is not the user's home trash.
struct TTrash {
    TFdGuard Files;
    TFdGuard Info;
    QString TopDir;
};

// Opens the folder Name in the folder AtFd, made with Mode when missing; never through
// a link.
int OpenFolderAt(int AtFd, const char *Name, mode_t Mode) {
    if (mkdirat(AtFd, Name, Mode) != 0 && errno != EEXIST)
        return -1;
    return openat(AtFd, Name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The device of a path, or of the nearest folder above it that exists.
bool DeviceOf(QString Path, dev_t &Device) {
    struct stat st {};
    while (stat(Encoded(Path).constData(), &st) != 0) {
        const QString up = QFileInfo(Path).path();
        if (up == Path)
            return false;
        Path = up;
    }
    Device = st.st_dev;
    return true;
}

// The top of the file system Folder lies on: the last folder upwards on Device.
QString MountPointOf(QString Folder, dev_t Device) {
    struct stat st {};
    while (Folder != u"/") {
        const QString up = QFileInfo(Folder).path();
        if (stat(Encoded(up).constData(), &st) != 0 || st.st_dev != Device)
            break;
        Folder = up;
    }
    return Folder;
}

bool OpenFilesAndInfo(int TrashFd, dev_t Device, TTrash &Trash) {
    struct stat st {};
    if (fstat(TrashFd, &st) != 0 || st.st_dev != Device)
        return false;
    Trash.Files.Fd = OpenFolderAt(TrashFd, "files", 0700);
    Trash.Info.Fd = OpenFolderAt(TrashFd, "info", 0700);
    return Trash.Files.Fd >= 0 && Trash.Info.Fd >= 0;
}

// The trash for a file on Device in Folder, as the freedesktop trash rules choose it:
// the home trash ($XDG_DATA_HOME/Trash) for files on its file system, else
// $topdir/.Trash/$uid (when .Trash is a sticky folder, not a link) or $topdir/.Trash-$uid.
// Nothing else: a file no trash can take is not trashed.
bool OpenTrash(const QString &Folder, dev_t Device, TTrash &Trash) {
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    const QString home = qEnvironmentVariable("HOME");
    QString dataHome;
    if (QDir::isAbsolutePath(data))
        dataHome = QDir::cleanPath(data);
    else if (QDir::isAbsolutePath(home))
        dataHome = QDir::cleanPath(home + QStringLiteral("/.local/share"));
    dev_t homeDevice = 0;
    if (!dataHome.isEmpty() && DeviceOf(dataHome + QStringLiteral("/Trash"), homeDevice) &&
        homeDevice == Device) {
        QDir().mkpath(dataHome);
        TFdGuard parent{open(Encoded(dataHome).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
        if (parent.Fd < 0)
            return false;
        TFdGuard trash{OpenFolderAt(parent.Fd, "Trash", 0700)};
        return trash.Fd >= 0 && OpenFilesAndInfo(trash.Fd, Device, Trash);
    }

    const QString top = MountPointOf(Folder, Device);
    TFdGuard topFd{open(Encoded(top).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (topFd.Fd < 0)
        return false;
    const QByteArray uid = QByteArray::number(qulonglong(geteuid()));
    struct stat st {};
    if (fstatat(topFd.Fd, ".Trash", &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode) &&
        (st.st_mode & S_ISVTX)) {
        TFdGuard shared{
            openat(topFd.Fd, ".Trash", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
        if (shared.Fd >= 0) {
            TFdGuard own{OpenFolderAt(shared.Fd, uid.constData(), 0700)};
            if (own.Fd >= 0 && OpenFilesAndInfo(own.Fd, Device, Trash)) {
                Trash.TopDir = top;
                return true;
            }
        }
    }
    const QByteArray name = ".Trash-" + uid;
    TFdGuard own{OpenFolderAt(topFd.Fd, name.constData(), 0700)};
    if (own.Fd < 0 || fstat(own.Fd, &st) != 0 || st.st_uid != geteuid())
        return false;
    if (!OpenFilesAndInfo(own.Fd, Device, Trash))
        return false;
    Trash.TopDir = top;
    return true;
}

} // namespace

TOVSafeFolder::~TOVSafeFolder() {
    if (FFd >= 0)
        close(FFd);
}

bool TOVSafeFolder::Fail(int Error) const {
    FError = Error ? Error : EIO;
    return false;
}

bool TOVSafeFolder::IsValidName(const QString &Name) {
    return !Name.isEmpty() && Name != u"." && Name != u".." && !Name.contains(u'/') &&
           !Name.contains(QChar(0));
}

QString TOVSafeFolder::EntryPath(const QString &Name) const {
    return FPath == u"/" ? FPath + Name : FPath + u'/' + Name;
}

bool TOVSafeFolder::Open(const QString &Path, bool RefuseLink, bool CreateMissing) {
    if (FFd >= 0) {
        close(FFd);
        FFd = -1;
    }
    FPath.clear();
    if (!QDir::isAbsolutePath(Path) || Path.contains(QChar(0)))
        return Fail(EINVAL);
    const QString clean = QDir::cleanPath(Path);
    if (CreateMissing && !QFileInfo::exists(clean))
        QDir().mkpath(clean);
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (RefuseLink ? O_NOFOLLOW : 0);
    const int fd = open(Encoded(clean).constData(), flags);
    if (fd < 0)
        return Fail(errno);
    FFd = fd;
    FPath = clean;
    FError = 0;
    return true;
}

TOVEntryKind TOVSafeFolder::Kind(const QString &Name) const {
    if (FFd < 0 || !IsValidName(Name))
        return TOVEntryKind::ekNone;
    struct stat st {};
    if (fstatat(FFd, Encoded(Name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return TOVEntryKind::ekNone;
    if (S_ISREG(st.st_mode))
        return TOVEntryKind::ekFile;
    if (S_ISLNK(st.st_mode))
        return TOVEntryKind::ekLink;
    if (S_ISDIR(st.st_mode))
        return TOVEntryKind::ekFolder;
    return TOVEntryKind::ekOther;
}

QStringList TOVSafeFolder::Entries() const {
    QStringList names;
    if (FFd < 0)
        return names;
    // fdopendir takes over the descriptor it is given, so give it a copy.
    const int fd = openat(FFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return names;
    DIR *dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return names;
    }
    while (const dirent *e = readdir(dir)) {
        const QString name = QFile::decodeName(e->d_name);
        if (name != u"." && name != u"..")
            names << name;
    }
    closedir(dir);
    return names;
}

QString TOVSafeFolder::LinkTarget(const QString &Name) const {
    if (Kind(Name) != TOVEntryKind::ekLink)
        return {};
    QByteArray buffer(4096, Qt::Uninitialized);
    const ssize_t n =
        readlinkat(FFd, Encoded(Name).constData(), buffer.data(), size_t(buffer.size()));
    if (n <= 0 || n >= buffer.size())
        return {};
    buffer.truncate(n);
    return QFile::decodeName(buffer);
}

bool TOVSafeFolder::CopyFileIn(const QString &SourcePath, const QString &Name) {
    if (FFd < 0 || !IsValidName(Name) || !QDir::isAbsolutePath(SourcePath))
        return Fail(EINVAL);
    TFdGuard in{open(Encoded(SourcePath).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
    if (in.Fd < 0)
        return Fail(errno);
    const int error = CopyIntoFolder(in.Fd, FFd, Encoded(Name).constData());
    return error ? Fail(error) : true;
}

bool TOVSafeFolder::CreateLink(const QString &Name, const QString &Target) {
    if (FFd < 0 || !IsValidName(Name) || Target.isEmpty() || Target.contains(QChar(0)))
        return Fail(EINVAL);
    if (symlinkat(Encoded(Target).constData(), FFd, Encoded(Name).constData()) != 0)
        return Fail(errno);
    return true;
}

bool TOVSafeFolder::Remove(const QString &Name) {
    const TOVEntryKind kind = Kind(Name);
    if (kind != TOVEntryKind::ekFile && kind != TOVEntryKind::ekLink)
        return Fail(kind == TOVEntryKind::ekNone ? ENOENT : EISDIR);
    // unlinkat removes the entry itself, never what a link points to.
    if (unlinkat(FFd, Encoded(Name).constData(), 0) != 0)
        return Fail(errno);
    return true;
}

bool TOVSafeFolder::MoveTo(const QString &Name, TOVSafeFolder &Dest, const QString &DestName) {
    if (!Dest.IsOpen() || !IsValidName(DestName))
        return Fail(EINVAL);
    if (Kind(Name) != TOVEntryKind::ekFile)
        return Fail(ENOENT);
    const QByteArray from = Encoded(Name);
    const QByteArray to = Encoded(DestName);
    if (renameat2(FFd, from.constData(), Dest.FFd, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    int error = errno;
    if (error == EINVAL) {
        // A file system without RENAME_NOREPLACE: a hard link fails on an existing name
        // just the same.
        if (linkat(FFd, from.constData(), Dest.FFd, to.constData(), 0) == 0) {
            if (unlinkat(FFd, from.constData(), 0) == 0)
                return true;
            error = errno;
            unlinkat(Dest.FFd, to.constData(), 0);
            return Fail(error);
        }
        error = errno;
    }
    if (error != EXDEV)
        return Fail(error);
    TFdGuard in{openat(FFd, from.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
    if (in.Fd < 0)
        return Fail(errno);
    error = CopyIntoFolder(in.Fd, Dest.FFd, to.constData());
    if (error)
        return Fail(error);
    if (unlinkat(FFd, from.constData(), 0) != 0) {
        error = errno;
        unlinkat(Dest.FFd, to.constData(), 0); // keep one copy, not two
        return Fail(error);
    }
    return true;
}

bool TOVSafeFolder::MoveToTrash(const QString &Name) {
    struct stat st {};
    const QByteArray name = Encoded(Name);
    if (Kind(Name) != TOVEntryKind::ekFile ||
        fstatat(FFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return Fail(ENOENT);
    TTrash trash;
    if (!OpenTrash(FPath, st.st_dev, trash))
        return Fail(EACCES);

    // The information file comes first and is made exclusively, so two programs
    // trashing files of one name never take the same place.
    const QString ext =
        QFileInfo(Name).completeSuffix().isEmpty() ? QString() : u'.' + QFileInfo(Name).suffix();
    const QString stem = Name.left(Name.size() - ext.size());
    const QString original = EntryPath(Name);
    const QString pathForInfo =
        trash.TopDir.isEmpty() ? original : QDir(trash.TopDir).relativeFilePath(original);
    const QByteArray info =
        "[Trash Info]\nPath=" + QUrl::toPercentEncoding(pathForInfo, "/") + "\nDeletionDate=" +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() +
        "\n";
    for (int n = 1; n <= 9999; ++n) {
        const QString unique = n == 1 ? Name : QStringLiteral("%1.%2%3").arg(stem).arg(n).arg(ext);
        const QByteArray target = Encoded(unique);
        const QByteArray infoName = Encoded(unique + QStringLiteral(".trashinfo"));
        TFdGuard out{openat(trash.Info.Fd, infoName.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)};
        if (out.Fd < 0) {
            if (errno == EEXIST)
                continue;
            return Fail(errno);
        }
        const bool written = WriteAll(out.Fd, info.constData(), info.size());
        const int closed = close(out.Fd);
        out.Fd = -1;
        if (!written || closed != 0) {
            unlinkat(trash.Info.Fd, infoName.constData(), 0);
            return Fail(EIO);
        }
        if (renameat2(FFd, name.constData(), trash.Files.Fd, target.constData(),
                      RENAME_NOREPLACE) == 0)
            return true;
        const int error = errno;
        unlinkat(trash.Info.Fd, infoName.constData(), 0);
        if (error != EEXIST)
            return Fail(error);
    }
    return Fail(EEXIST);
}
