#pragma once
// An open folder whose entries are made, removed and moved through the folder's handle,
// so that a symbolic link put in place of an entry is never followed: a program that
// runs with an administrator's rights may work in folders that others can write.
//
// A folder works with the rights of the caller it was opened for (platform/caller.h):
// an elevated helper opens every folder its caller named for that caller, so that it
// can do there only what the caller could, and what it makes there is the caller's.
// Files are opened without blocking (a FIFO or a device never hangs the program) and
// used only when they are regular files.
//
// Entry names are single path elements (no "/", not "." or "..").

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class TOVCaller;

enum class TOVEntryKind { ekNone, ekFile, ekLink, ekFolder, ekOther };

// Which symbolic links opening a folder by its path may go through.
enum class TOVLinks {
    lkFollow,     // any: a folder of this process's own choosing
    lkRefuseLast, // none as the folder itself; the folders above it may be links
    lkRefuseAny,  // none in any element of the path: a path an elevated caller named
};

// What opening a folder makes when it is missing (mode 0755).
enum class TOVMake { mkNothing, mkLast, mkAll };

// A regular file opened through a folder for reading: its size as it was when opened.
class TOVSafeFile {
public:
    TOVSafeFile() = default;
    ~TOVSafeFile();
    TOVSafeFile(TOVSafeFile &&Other) noexcept;
    TOVSafeFile &operator=(TOVSafeFile &&Other) noexcept;
    TOVSafeFile(const TOVSafeFile &) = delete;
    TOVSafeFile &operator=(const TOVSafeFile &) = delete;

    bool IsOpen() const { return FFd >= 0; }
    qint64 Size() const { return FSize; }
    // Up to Bytes bytes from the start; fewer when the file is shorter.
    QByteArray Head(qsizetype Bytes) const;

private:
    friend class TOVSafeFolder;
    int FFd = -1;
    qint64 FSize = 0;
};

class TOVSafeFolder {
public:
    TOVSafeFolder() = default;
    ~TOVSafeFolder();
    TOVSafeFolder(const TOVSafeFolder &) = delete;
    TOVSafeFolder &operator=(const TOVSafeFolder &) = delete;

    // Opens the folder at an absolute path, through the links Links allows, making what
    // Make says when missing, with the rights of Caller (nullptr or a plain caller: this
    // process's own). False on failure; errno-style code in LastError().
    bool Open(const QString &Path, TOVLinks Links, TOVMake Make = TOVMake::mkNothing,
              const TOVCaller *Caller = nullptr);
    bool IsOpen() const { return FFd >= 0; }
    // The path as opened (cleaned, without a trailing "/").
    QString Path() const { return FPath; }
    QString EntryPath(const QString &Name) const;
    int LastError() const { return FError; }

    // What the entry itself is; a link is a link, whatever it points to.
    TOVEntryKind Kind(const QString &Name) const;
    QStringList Entries() const;
    // The target a link holds, as written in it; empty when Name is not a link.
    QString LinkTarget(const QString &Name) const;

    // Opens the regular file Name for reading (never a link, a FIFO or a device).
    TOVSafeFile OpenFile(const QString &Name) const;
    // The whole of the regular file Name when it holds at most MaxSize bytes.
    std::optional<QByteArray> ReadFile(const QString &Name, qsizetype MaxSize) const;

    // Copies Source to a new entry Name, keeping its modification time and its holes
    // (a sparse file stays sparse); the copy is readable by everyone (0644). Fails when
    // Name exists; a partial copy is removed.
    bool CopyFileIn(const TOVSafeFile &Source, const QString &Name);
    // Replaces (or makes) the file Name with Bytes (0644) all at once: a new file is
    // written and synced beside it and then renamed over it, so the old one stays whole
    // when anything fails.
    bool ReplaceFile(const QString &Name, const QByteArray &Bytes);
    // Makes a new symbolic link Name holding Target; fails when Name exists.
    bool CreateLink(const QString &Name, const QString &Target);
    // Removes a file or a link (the link itself); never a folder.
    bool Remove(const QString &Name);
    // Moves the regular file Name to a new entry DestName of Dest, which must not exist.
    // Across file systems, or between folders opened with different rights, the file is
    // copied and the original removed; such a copy is read with the caller's rights, so
    // that it goes to the caller only when the caller could have read it.
    bool MoveTo(const QString &Name, TOVSafeFolder &Dest, const QString &DestName);
    // Moves the regular file Name to Owner's trash (freedesktop trash: Owner's home
    // trash, or the trash at the top of another file system; the home trash as well for
    // a file of a folder opened with other rights than Owner's). The trash is found and
    // written with Owner's rights. Fails, writing nothing, when no trash can be had.
    bool MoveToTrash(const QString &Name, const TOVCaller &Owner);

    static bool IsValidName(const QString &Name);

private:
    struct TTrash;
    bool Fail(int Error) const;
    // Takes over the folder descriptor Fd (-1: none) as the folder at Path.
    void Adopt(int Fd, const QString &Path, const TOVCaller *Caller);
    bool OpenTrash(quint64 Device, const TOVCaller &Owner, TTrash &Trash) const;

    int FFd = -1;
    QString FPath;
    const TOVCaller *FCaller = nullptr;
    mutable int FError = 0;
};
