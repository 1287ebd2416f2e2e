#pragma once
// The file work under copying, moving and deleting font files, done so that nothing is
// overwritten by accident and nothing is left half written: a copy is written to a
// hidden temporary file in the destination folder and takes its real name only once it
// is complete, and giving a file a name never replaces another file unless asked to.
//
// Results are errno-style codes: 0 for done, ECANCELED for a copy its caller stopped.

#include <QString>

#include <functional>

// Called between the pieces of a copy with the bytes written so far; false stops it.
using TOVCopyProgress = std::function<bool(qint64 Done)>;

// Copies the file Source (a link is followed, as a copy of a link copies what it points
// to) into a new hidden file in Folder, with Source's modification time and its
// permission bits less the umask; Temporary receives the new file's path. On failure
// (also when Progress stopped the copy) nothing is left in Folder and Temporary is empty.
int OVCopyToTemporary(const QString &Source, const QString &Folder, QString &Temporary,
                      const TOVCopyProgress &Progress = {});

// Gives the file From the name To in one step. With Replace a file named To is replaced;
// without it the result is EEXIST when anything is named To, and nothing changes. EXDEV
// when the two lie on different file systems.
int OVRenameFile(const QString &From, const QString &To, bool Replace);

// Removes the file at Path for good (a link itself, never a folder).
int OVDeleteFile(const QString &Path);

// Moves the file at Path to the user's trash: the freedesktop trash of its file system
// (the home trash, or one at the top of another file system). When no trash can take it,
// or the move fails, the file stays where it was and the result is not 0.
int OVMoveFileToTrash(const QString &Path);

// True when anything is at Path; a link counts itself, wherever it points.
bool OVEntryExists(const QString &Path);
// True when Path is a folder (links followed).
bool OVIsFolder(const QString &Path);
// True when both paths lead to one file (one device and inode; links followed).
bool OVIsSameFile(const QString &A, const QString &B);
// The system's own words for an error code ("No space left on device").
QString OVErrorText(int Error);
