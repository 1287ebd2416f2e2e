#pragma once
// Replacing a file's contents so that a failure never costs the old contents: the bytes
// go to a new file in the same folder, which is flushed to the disk and checked before
// it takes the old file's name in one step. A full disk, a quota, a cut-off write or a
// failing device leaves the old file exactly as it was, and says so.
//
// QSaveFile is not used: the one in Qt 6.4 reports a commit as done when its last
// flush failed, and then renames the truncated file over the old one.

#include <QByteArrayView>
#include <QString>

// Empty when the file was written; otherwise the system's reason, e.g. "No space left on
// device".
struct TOVWriteResult {
    QString Error;
    bool Ok() const { return Error.isEmpty(); }
};

// How sure a write must be of the disk before it reports.
enum class TOVWriteDurability : quint8 {
    wdSynced, // on the disk before the new name takes the old one's place (data files)
    // Left to the system to write out, whole or not at all under the name: for data that
    // is checked when read and made again (a cache), where waiting on the disk would
    // hold up every other file the program writes meanwhile.
    wdUnsynced,
};

// Writes Bytes as the whole new content of FileName. A file that is there keeps its
// permission bits; a new file gets 0666 less the umask. When FileName is a symbolic
// link to a regular file, that file is replaced and the link stays; any other link is
// replaced by the file. A folder at FileName is refused.
TOVWriteResult OVWriteFileAtomically(const QString &FileName, QByteArrayView Bytes,
                                     TOVWriteDurability Durability = TOVWriteDurability::wdSynced);
