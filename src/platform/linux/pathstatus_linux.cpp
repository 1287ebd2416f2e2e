#include "platform/pathstatus.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

TOVPathStatus OVPathStatus(const QString &Path) {
    const QByteArray Encoded = QFile::encodeName(Path);
    if (Encoded.isEmpty())
        return TOVPathStatus::psMissing;
    struct stat St {};
    if (::stat(Encoded.constData(), &St) == 0)
        return TOVPathStatus::psExists;
    // A dangling link is as gone as its target.
    return errno == ENOENT || errno == ENOTDIR ? TOVPathStatus::psMissing
                                               : TOVPathStatus::psUnknown;
}
