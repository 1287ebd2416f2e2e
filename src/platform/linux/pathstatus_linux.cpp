#include "platform/pathstatus.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

TOVPathStatus OVPathStatus(const QString &Path) {
    const QByteArray encoded = QFile::encodeName(Path);
    if (encoded.isEmpty())
        return TOVPathStatus::psMissing;
    struct stat st {};
    if (::stat(encoded.constData(), &st) == 0)
        return TOVPathStatus::psExists;
    // A dangling link is as gone as its target.
    return errno == ENOENT || errno == ENOTDIR ? TOVPathStatus::psMissing
                                               : TOVPathStatus::psUnknown;
}
