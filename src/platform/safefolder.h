#pragma once
// An open folder whose entries are made, removed and moved through the folder's handle,
// so that a symbolic link put in place of an entry is never followed: a program that
// runs with an administrator's rights may work in folders that others can write.
//
// Entry names are single path elements (no "/", not "." or "..").

#include <QString>
#include <QStringList>

enum class TOVEntryKind { ekNone, ekFile, ekLink, ekFolder, ekOther };

class TOVSafeFolder {
public:
    TOVSafeFolder() = default;
    ~TOVSafeFolder();
    TOVSafeFolder(const TOVSafeFolder &) = delete;
    TOVSafeFolder &operator=(const TOVSafeFolder &) = delete;

    // Opens the folder at an absolute path. With RefuseLink, a path whose last element
    // is a symbolic link is refused. With CreateMissing, missing folders on the way are
    // made first (mode 0755). False on failure; errno-style code in LastError().
    bool Open(const QString &Path, bool RefuseLink, bool CreateMissing = false);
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

    // Copies the regular file SourcePath (not followed when it is a link) to a new entry
    // Name, keeping its modification time; the copy is readable by everyone (0644).
    // Fails when Name exists; a partial copy is removed.
    bool CopyFileIn(const QString &SourcePath, const QString &Name);
    // Makes a new symbolic link Name holding Target; fails when Name exists.
    bool CreateLink(const QString &Name, const QString &Target);
    // Removes a file or a link (the link itself); never a folder.
    bool Remove(const QString &Name);
    // Moves the regular file Name to a new entry DestName of Dest, which must not exist;
    // across file systems the file is copied and the original removed.
    bool MoveTo(const QString &Name, TOVSafeFolder &Dest, const QString &DestName);
    // Moves the regular file Name to the trash of its file system (freedesktop trash:
    // the user's home trash, or the trash at the top of another file system). Fails,
    // writing nothing, when no trash folder can be had there.
    bool MoveToTrash(const QString &Name);

    static bool IsValidName(const QString &Name);

private:
    bool Fail(int Error) const;
    int FFd = -1;
    QString FPath;
    mutable int FError = 0;
};
