#pragma once
// Renaming a file in place without ever replacing another: a plain rename replaces a
// file that already has the new name, and that file would be lost.

#include <QString>

enum class TOVRenameStatus : quint8 {
    rsDone,   // renamed
    rsExists, // a file (or anything else) of the new name exists; nothing changed
    rsFailed, // nothing changed; Error says why
};

struct TOVRenameResult {
    TOVRenameStatus Status = TOVRenameStatus::rsFailed;
    int Error = 0; // errno-style code, 0 when done
};

// Renames From to To when nothing named To exists, atomically where the file system can
// (renameat2 with RENAME_NOREPLACE), else by OVRenameByLink.
TOVRenameResult OVRenameNoReplace(const QString &From, const QString &To);
// The way for file systems without an atomic no-replace rename: a new hard link To
// (which fails when To exists), then From unlinked. When From cannot be unlinked, the new
// link goes again and the rename fails.
TOVRenameResult OVRenameByLink(const QString &From, const QString &To);
