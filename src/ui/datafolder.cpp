#include "ui/datafolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString OVProgramFolder() {
    return QCoreApplication::applicationDirPath();
}

QString OVDataFolder() {
    const QString program = OVProgramFolder();
    if (QFileInfo(QDir(program).filePath(u"lang"_qs)).isDir())
        return program;
    // The layout `cmake --install` makes: programs in <prefix>/bin, data in share/orvelfont.
    const QString installed = QDir::cleanPath(program + u"/../share/orvelfont"_qs);
    if (QFileInfo(QDir(installed).filePath(u"lang"_qs)).isDir())
        return installed;
    return program;
}
