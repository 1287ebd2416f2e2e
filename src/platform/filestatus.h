#pragma once
// What the system says of a file without opening it: enough to tell later that it is still
// the file it was (the same size, times, inode and device), as a cache of what was read
// from it needs. Links are followed.

#include <QString>
#include <QStringList>

struct TOVFileStatus {
    bool Exists = false; // something is there (a file, a folder, a device ...)
    bool Regular = false;
    bool Folder = false;
    quint64 Size = 0;
    qint64 ModifiedNs = 0; // last write, nanoseconds since 1970-01-01 UTC
    // Last change of the contents or the entry (ctime): set by the system at every change
    // and never set back by a program, as a modification time can be.
    qint64 ChangedNs = 0;
    quint64 Inode = 0;
    quint64 Device = 0;

    friend bool operator==(const TOVFileStatus &, const TOVFileStatus &) = default;
};

// The status of Path; Exists false when nothing is there or the system would not tell.
TOVFileStatus OVFileStatus(const QString &Path);

// The names of the entries of Folder but its subfolders (and "." and ".."), hidden ones
// included, in the order the system lists them; an entry whose kind the listing does not
// tell (a link, say) is named. The subfolders' names go to Folders when given. Nothing
// is looked at but the folder itself.
QStringList OVFolderEntryNames(const QString &Folder, QStringList *Folders = nullptr);

// Whether this process may read the file at Path.
bool OVIsReadable(const QString &Path);

// The system's clock, in nanoseconds since 1970-01-01 UTC: the clock file times come from.
qint64 OVWallClockNs();
