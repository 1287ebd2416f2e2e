#pragma once
// Whether a path is there, as the system answers it. A path the system cannot look at
// (a folder on the way that may not be entered, a failing disk) is not known to be gone:
// code that drops entries for vanished paths must keep those.

#include <QString>

enum class TOVPathStatus {
    psExists,  // the path names a file, folder or other entry (links followed)
    psMissing, // nothing is there: no such entry, or an element on the way is no folder
    psUnknown, // the system would not tell (permission denied, I/O error, link loops ...)
};

TOVPathStatus OVPathStatus(const QString &Path);
