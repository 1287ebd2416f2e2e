#include "platform/safefolder.h"

#include "platform/linux/posixio.h"

#include "platform/caller.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

QByteArray Encoded(const QString &Name) {
    return QFile::encodeName(Name);
}

// Folders are held as paths, not opened for reading: the *at() calls need no more, and
// a folder the caller may search but not list is then as usable as it is to the caller.
constexpr int FolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
// Every file is opened so that a FIFO or a device cannot block the program.
constexpr int ReadFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
constexpr int NewFileFlags =
    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

bool IsElevated(const TOVCaller *Caller) {
    return Caller && Caller->IsElevated();
}

// Whether two folders act with the same rights: a file may then be renamed between them.
bool SameRights(const TOVCaller *A, const TOVCaller *B) {
    if (IsElevated(A) || IsElevated(B))
        return IsElevated(A) && IsElevated(B) && A->Uid() == B->Uid();
    return true;
}

// Copies the bytes [From, To) of In to the same place in Out; a source that got shorter
// meanwhile ends the copy early.
bool CopyRange(int In, int Out, qint64 From, qint64 To) {
    char buffer[64 * 1024];
    while (From < To) {
        const ssize_t n = pread(In, buffer, size_t(qMin<qint64>(To - From, sizeof buffer)), From);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            break;
        if (!OVWriteAll(Out, buffer, n, From))
            return false;
        From += n;
    }
    return true;
}

// Copies the first Size bytes of In to Out, its data only: the holes of a sparse file
// stay holes, so a file of 50 MB holding a few bytes takes a few bytes on disk.
bool CopyContent(int In, int Out, qint64 Size) {
    qint64 pos = 0;
    while (pos < Size) {
        off_t data = lseek(In, pos, SEEK_DATA);
        if (data < 0) {
            if (errno == ENXIO)
                break; // nothing but a hole up to the end
            if (errno != EINVAL)
                return false;
            data = pos; // a file system that cannot tell: all of it is data
        }
        if (data >= Size)
            break;
        off_t hole = lseek(In, data, SEEK_HOLE);
        // A file changing under the copy may answer anything: the rest is then data.
        if (hole <= data || hole > Size)
            hole = Size;
        if (!CopyRange(In, Out, data, hole))
            return false;
        pos = hole;
    }
    return ftruncate(Out, off_t(Size)) == 0;
}

// Copies the regular file open as In (its first Size bytes) into a new entry Name of
// folder DirFd, with In's modification time, readable by everyone.
int CopyIntoFolder(int In, qint64 Size, int DirFd, const char *Name) {
    struct stat st {};
    if (fstat(In, &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return EINVAL;
    const int out = openat(DirFd, Name, NewFileFlags, 0600);
    if (out < 0)
        return errno;
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    const bool ok =
        CopyContent(In, out, Size) && fchmod(out, 0644) == 0 && futimens(out, times) == 0;
    const int error = ok ? 0 : errno;
    if (close(out) != 0 || !ok) {
        unlinkat(DirFd, Name, 0);
        return error ? error : EIO;
    }
    return 0;
}

// Opens the folder Path one element at a time from "/", following links only where
// Links allows, and making the missing folders Make asks for. 0 or an errno code.
int WalkToFolder(const QString &Path, TOVLinks Links, TOVMake Make, int &Out) {
    const QStringList parts = Path.split(u'/', Qt::SkipEmptyParts);
    TOVFdGuard at{open("/", FolderFlags)};
    if (at.Fd < 0)
        return errno;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const bool last = i == parts.size() - 1;
        const QByteArray name = Encoded(parts[i]);
        const bool noFollow =
            Links == TOVLinks::lkRefuseAny || (last && Links == TOVLinks::lkRefuseLast);
        const int flags = FolderFlags | (noFollow ? O_NOFOLLOW : 0);
        int fd = openat(at.Fd, name.constData(), flags);
        if (fd < 0 && errno == ENOENT &&
            (Make == TOVMake::mkAll || (last && Make == TOVMake::mkLast))) {
            // mkdirat never follows a link standing in the way: that is EEXIST, and the
            // open below then refuses it.
            if (mkdirat(at.Fd, name.constData(), 0755) != 0 && errno != EEXIST)
                return errno;
            fd = openat(at.Fd, name.constData(), flags);
        }
        if (fd < 0)
            return errno;
        close(at.Fd);
        at.Fd = fd;
    }
    Out = at.Release();
    return 0;
}

int OpenFolderPath(const QString &Path, TOVLinks Links, TOVMake Make, int &Out) {
    if (Links == TOVLinks::lkRefuseAny) {
        // One call where the kernel has it (Linux 5.6): no link anywhere on the way, and
        // none of /proc's magic links either.
        open_how how{};
        how.flags = FolderFlags;
        how.resolve = RESOLVE_NO_SYMLINKS;
        const long fd = syscall(SYS_openat2, AT_FDCWD, Encoded(Path).constData(), &how, sizeof how);
        if (fd >= 0) {
            Out = int(fd);
            return 0;
        }
        const int error = errno;
        const bool noOpenat2 = error == ENOSYS || error == EPERM || error == E2BIG;
        if (!noOpenat2 && !(error == ENOENT && Make != TOVMake::mkNothing))
            return error;
    }
    return WalkToFolder(Path, Links, Make, Out);
}

// Opens (making it with Mode when missing) the folder Name in AtFd; never through a link.
int OpenFolderAt(int AtFd, const char *Name, mode_t Mode) {
    if (mkdirat(AtFd, Name, Mode) != 0 && errno != EEXIST)
        return -1;
    return openat(AtFd, Name, FolderFlags | O_NOFOLLOW);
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

} // namespace

// A trash folder of the freedesktop trash: its "files" and "info" folders, and the top
// folder of its file system when it is not the home trash.
struct TOVSafeFolder::TTrash {
    TOVSafeFolder Files;
    TOVSafeFolder Info;
    QString TopDir;

    // Takes the trash folder TrashFd when it lies on Device (any device without one).
    bool Adopt(int TrashFd, const QString &TrashPath, const TOVCaller &Owner,
               std::optional<quint64> Device) {
        struct stat st {};
        if (fstat(TrashFd, &st) != 0 || (Device && quint64(st.st_dev) != *Device))
            return false;
        Files.Adopt(OpenFolderAt(TrashFd, "files", 0700), TrashPath + QStringLiteral("/files"),
                    &Owner);
        Info.Adopt(OpenFolderAt(TrashFd, "info", 0700), TrashPath + QStringLiteral("/info"),
                   &Owner);
        return Files.IsOpen() && Info.IsOpen();
    }
};

TOVSafeFile::~TOVSafeFile() {
    if (FFd >= 0)
        close(FFd);
}

TOVSafeFile::TOVSafeFile(TOVSafeFile &&Other) noexcept
    : FFd(Other.FFd)
    , FSize(Other.FSize) {
    Other.FFd = -1;
}

TOVSafeFile &TOVSafeFile::operator=(TOVSafeFile &&Other) noexcept {
    if (this != &Other) {
        if (FFd >= 0)
            close(FFd);
        FFd = Other.FFd;
        FSize = Other.FSize;
        Other.FFd = -1;
    }
    return *this;
}

QByteArray TOVSafeFile::Head(qsizetype Bytes) const {
    QByteArray head(qMax<qsizetype>(0, qMin<qint64>(Bytes, FSize)), Qt::Uninitialized);
    qsizetype done = 0;
    while (FFd >= 0 && done < head.size()) {
        const ssize_t n = pread(FFd, head.data() + done, size_t(head.size() - done), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    head.truncate(done);
    return head;
}

TOVSafeFolder::~TOVSafeFolder() {
    if (FFd >= 0)
        close(FFd);
}

bool TOVSafeFolder::Fail(int Error) const {
    FError = Error ? Error : EIO;
    return false;
}

void TOVSafeFolder::Adopt(int Fd, const QString &Path, const TOVCaller *Caller) {
    if (FFd >= 0)
        close(FFd);
    FFd = Fd;
    FPath = Fd >= 0 ? Path : QString();
    FCaller = Caller;
}

bool TOVSafeFolder::IsValidName(const QString &Name) {
    return !Name.isEmpty() && Name != u"." && Name != u".." && !Name.contains(u'/') &&
           !Name.contains(QChar(0));
}

QString TOVSafeFolder::EntryPath(const QString &Name) const {
    return FPath == u"/" ? FPath + Name : FPath + u'/' + Name;
}

bool TOVSafeFolder::Open(const QString &Path, TOVLinks Links, TOVMake Make,
                         const TOVCaller *Caller) {
    Adopt(-1, {}, Caller);
    if (!QDir::isAbsolutePath(Path) || Path.contains(QChar(0)))
        return Fail(EINVAL);
    const QString clean = QDir::cleanPath(Path);
    const TOVCallerRights rights(FCaller);
    if (!rights.Ok())
        return Fail(EPERM);
    int fd = -1;
    if (const int error = OpenFolderPath(clean, Links, Make, fd))
        return Fail(error);
    Adopt(fd, clean, Caller);
    FError = 0;
    return true;
}

TOVEntryKind TOVSafeFolder::Kind(const QString &Name) const {
    if (FFd < 0 || !IsValidName(Name))
        return TOVEntryKind::ekNone;
    const TOVCallerRights rights(FCaller);
    struct stat st {};
    if (!rights.Ok() || fstatat(FFd, Encoded(Name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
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
    const TOVCallerRights rights(FCaller);
    if (!rights.Ok())
        return names;
    // The folder is held as a path; listing it needs it opened for reading.
    const int fd = openat(FFd, ".", O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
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
    const TOVCallerRights rights(FCaller);
    QByteArray buffer(4096, Qt::Uninitialized);
    const ssize_t n =
        readlinkat(FFd, Encoded(Name).constData(), buffer.data(), size_t(buffer.size()));
    if (!rights.Ok() || n <= 0 || n >= buffer.size())
        return {};
    buffer.truncate(n);
    return QFile::decodeName(buffer);
}

TOVSafeFile TOVSafeFolder::OpenFile(const QString &Name) const {
    TOVSafeFile file;
    if (FFd < 0 || !IsValidName(Name)) {
        Fail(EINVAL);
        return file;
    }
    const TOVCallerRights rights(FCaller);
    if (!rights.Ok()) {
        Fail(EPERM);
        return file;
    }
    TOVFdGuard fd{openat(FFd, Encoded(Name).constData(), ReadFlags)};
    if (fd.Fd < 0) {
        Fail(errno);
        return file;
    }
    struct stat st {};
    if (fstat(fd.Fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        Fail(EINVAL);
        return file;
    }
    file.FFd = fd.Release();
    file.FSize = qint64(st.st_size);
    return file;
}

std::optional<QByteArray> TOVSafeFolder::ReadFile(const QString &Name, qsizetype MaxSize) const {
    const TOVSafeFile file = OpenFile(Name);
    if (!file.IsOpen())
        return std::nullopt;
    if (file.Size() > MaxSize) {
        Fail(EFBIG);
        return std::nullopt;
    }
    QByteArray bytes = file.Head(qsizetype(file.Size()));
    if (bytes.size() != file.Size()) {
        Fail(EIO);
        return std::nullopt;
    }
    return bytes;
}

bool TOVSafeFolder::CopyFileIn(const TOVSafeFile &Source, const QString &Name) {
    if (FFd < 0 || !IsValidName(Name) || !Source.IsOpen())
        return Fail(EINVAL);
    const TOVCallerRights rights(FCaller);
    if (!rights.Ok())
        return Fail(EPERM);
    const int error = CopyIntoFolder(Source.FFd, Source.FSize, FFd, Encoded(Name).constData());
    return error ? Fail(error) : true;
}

bool TOVSafeFolder::ReplaceFile(const QString &Name, const QByteArray &Bytes) {
    if (FFd < 0 || !IsValidName(Name))
        return Fail(EINVAL);
    const TOVCallerRights rights(FCaller);
    if (!rights.Ok())
        return Fail(EPERM);
    const QByteArray target = Encoded(Name);
    for (int n = 0; n < 100; ++n) {
        const QByteArray temporary = '.' + target + '.' + QByteArray::number(getpid()) + '.' +
                                     QByteArray::number(n) + ".new";
        TOVFdGuard out{openat(FFd, temporary.constData(), NewFileFlags, 0600)};
        if (out.Fd < 0) {
            if (errno == EEXIST)
                continue;
            return Fail(errno);
        }
        const bool written = OVWriteAll(out.Fd, Bytes.constData(), Bytes.size(), 0) &&
                             fsync(out.Fd) == 0 && fchmod(out.Fd, 0644) == 0;
        int error = written ? 0 : errno;
        if (close(out.Release()) != 0 && !error)
            error = errno;
        // renameat replaces a link standing at Name, never what it points to.
        if (!error && renameat(FFd, temporary.constData(), FFd, target.constData()) == 0)
            return true;
        error = error ? error : errno;
        unlinkat(FFd, temporary.constData(), 0);
        return Fail(error);
    }
    return Fail(EEXIST);
}

bool TOVSafeFolder::CreateLink(const QString &Name, const QString &Target) {
    if (FFd < 0 || !IsValidName(Name) || Target.isEmpty() || Target.contains(QChar(0)))
        return Fail(EINVAL);
    const TOVCallerRights rights(FCaller);
    if (!rights.Ok())
        return Fail(EPERM);
    if (symlinkat(Encoded(Target).constData(), FFd, Encoded(Name).constData()) != 0)
        return Fail(errno);
    return true;
}

bool TOVSafeFolder::Remove(const QString &Name) {
    const TOVEntryKind kind = Kind(Name);
    if (kind != TOVEntryKind::ekFile && kind != TOVEntryKind::ekLink)
        return Fail(kind == TOVEntryKind::ekNone ? ENOENT : EISDIR);
    const TOVCallerRights rights(FCaller);
    // unlinkat removes the entry itself, never what a link points to.
    if (!rights.Ok() || unlinkat(FFd, Encoded(Name).constData(), 0) != 0)
        return Fail(rights.Ok() ? errno : EPERM);
    return true;
}

bool TOVSafeFolder::MoveTo(const QString &Name, TOVSafeFolder &Dest, const QString &DestName) {
    if (!Dest.IsOpen() || !IsValidName(DestName))
        return Fail(EINVAL);
    if (Kind(Name) != TOVEntryKind::ekFile)
        return Fail(ENOENT);
    const QByteArray from = Encoded(Name);
    const QByteArray to = Encoded(DestName);
    if (SameRights(FCaller, Dest.FCaller)) {
        const TOVCallerRights rights(FCaller);
        if (!rights.Ok())
            return Fail(EPERM);
        if (renameat2(FFd, from.constData(), Dest.FFd, to.constData(), RENAME_NOREPLACE) == 0)
            return true;
        int error = errno;
        if (error == EINVAL) {
            // A file system without RENAME_NOREPLACE: a hard link fails on an existing
            // name just the same.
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
    }

    // A copy: read with the caller's rights where a caller is involved, made with the
    // destination's, and the original removed with this folder's.
    TOVSafeFile in;
    {
        TOVSafeFolder reader;
        reader.Adopt(dup(FFd), FPath, IsElevated(FCaller) ? FCaller : Dest.FCaller);
        in = reader.OpenFile(Name);
        if (!in.IsOpen())
            return Fail(reader.LastError());
    }
    if (!Dest.CopyFileIn(in, DestName))
        return Fail(Dest.LastError());
    {
        const TOVCallerRights rights(FCaller);
        if (rights.Ok() && unlinkat(FFd, from.constData(), 0) == 0)
            return true;
        FError = rights.Ok() ? errno : EPERM;
    }
    const int error = FError;
    Dest.Remove(DestName); // keep one copy, not two
    return Fail(error);
}

bool TOVSafeFolder::OpenTrash(quint64 Device, const TOVCaller &Owner, TTrash &Trash) const {
    const TOVCallerRights rights(&Owner);
    if (!rights.Ok())
        return false;
    const TOVLinks links = Owner.IsElevated() ? TOVLinks::lkRefuseAny : TOVLinks::lkFollow;
    // The home trash takes files of its own file system, and those that come from
    // folders of other rights: they are copied to the owner in any case.
    const bool crossRights = !SameRights(FCaller, &Owner);
    const QString dataHome = Owner.DataHome();
    dev_t homeDevice = 0;
    if (!dataHome.isEmpty() && DeviceOf(dataHome + QStringLiteral("/Trash"), homeDevice) &&
        (quint64(homeDevice) == Device || crossRights)) {
        TOVSafeFolder home;
        if (!home.Open(dataHome, links, TOVMake::mkAll, &Owner))
            return false;
        TOVFdGuard trash{OpenFolderAt(home.FFd, "Trash", 0700)};
        return trash.Fd >= 0 &&
               Trash.Adopt(trash.Fd, home.EntryPath(QStringLiteral("Trash")), Owner,
                           crossRights ? std::nullopt : std::optional(Device));
    }

    // Otherwise $topdir/.Trash/$uid (when .Trash is a sticky folder, not a link, and the
    // $uid folder in it is the owner's own, not a link) or $topdir/.Trash-$uid (the
    // owner's own), as the freedesktop trash rules choose. Anyone may make folders in a
    // shared .Trash: one named after this user but made by another would let that one
    // read and change what is trashed there. Nothing else: a file no trash can take is
    // not trashed.
    const QString top = MountPointOf(FPath, dev_t(Device));
    TOVSafeFolder topDir;
    if (!topDir.Open(top, links, TOVMake::mkNothing, &Owner))
        return false;
    const QByteArray uid = QByteArray::number(Owner.Uid());
    struct stat st {};
    if (fstatat(topDir.FFd, ".Trash", &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode) &&
        (st.st_mode & S_ISVTX)) {
        TOVFdGuard shared{openat(topDir.FFd, ".Trash", FolderFlags | O_NOFOLLOW)};
        if (shared.Fd >= 0) {
            TOVFdGuard own{OpenFolderAt(shared.Fd, uid.constData(), 0700)};
            if (own.Fd >= 0 && fstat(own.Fd, &st) == 0 && st.st_uid == Owner.Uid() &&
                Trash.Adopt(own.Fd, topDir.EntryPath(QStringLiteral(".Trash/") + uid), Owner,
                            Device)) {
                Trash.TopDir = top;
                return true;
            }
        }
    }
    const QByteArray name = ".Trash-" + uid;
    TOVFdGuard own{OpenFolderAt(topDir.FFd, name.constData(), 0700)};
    if (own.Fd < 0 || fstat(own.Fd, &st) != 0 || st.st_uid != Owner.Uid())
        return false;
    if (!Trash.Adopt(own.Fd, topDir.EntryPath(QString::fromLatin1(name)), Owner, Device))
        return false;
    Trash.TopDir = top;
    return true;
}

bool TOVSafeFolder::MoveToTrash(const QString &Name, const TOVCaller &Owner) {
    struct stat st {};
    const QByteArray name = Encoded(Name);
    {
        const TOVCallerRights rights(FCaller);
        if (Kind(Name) != TOVEntryKind::ekFile || !rights.Ok() ||
            fstatat(FFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return Fail(ENOENT);
    }
    TTrash trash;
    if (!OpenTrash(st.st_dev, Owner, trash))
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
        const QString infoName = unique + QStringLiteral(".trashinfo");
        {
            const TOVCallerRights rights(&Owner);
            const QByteArray infoFile = Encoded(infoName);
            TOVFdGuard out{openat(trash.Info.FFd, infoFile.constData(), NewFileFlags, 0600)};
            if (out.Fd < 0) {
                if (errno == EEXIST)
                    continue;
                return Fail(errno);
            }
            const bool written = OVWriteAll(out.Fd, info.constData(), info.size(), 0);
            if (close(out.Release()) != 0 || !written) {
                unlinkat(trash.Info.FFd, infoFile.constData(), 0);
                return Fail(EIO);
            }
        }
        if (MoveTo(Name, trash.Files, unique))
            return true;
        const int error = FError;
        trash.Info.Remove(infoName);
        if (error != EEXIST)
            return Fail(error);
    }
    return Fail(EEXIST);
}
