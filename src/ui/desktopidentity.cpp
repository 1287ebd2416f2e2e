#include "ui/desktopidentity.h"

#include "ovdesktopid.h"
#include "ui/datafolder.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>

namespace {

QString IconFileName() {
    return QLatin1String(OVDesktopId) + u".png"_qs;
}

} // namespace

QString OVIconThemeFolder(const QString &DataFolder) {
    for (const QString &candidate : {u"icons/hicolor"_qs, u"../icons/hicolor"_qs}) {
        const QDir theme(QDir(DataFolder).filePath(candidate));
        // One size tells: the build renders them all at once.
        if (QFileInfo::exists(theme.filePath(u"48x48/apps/"_qs + IconFileName())))
            return QDir::cleanPath(theme.path());
    }
    return {};
}

QIcon OVApplicationIcon(const QString &DataFolder) {
    const QString folder = OVIconThemeFolder(DataFolder);
    if (folder.isEmpty())
        return QIcon::fromTheme(QLatin1String(OVDesktopId));
    static const QRegularExpression sizeFolder(u"^(\\d+)x\\1$"_qs);
    QIcon icon;
    const QDir theme(folder);
    for (const QString &entry : theme.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch match = sizeFolder.match(entry);
        const QString file = theme.filePath(entry + u"/apps/"_qs + IconFileName());
        if (match.hasMatch() && QFileInfo::exists(file)) {
            const int size = match.captured(1).toInt();
            icon.addFile(file, QSize(size, size));
        }
    }
    return icon;
}

void OVApplyDesktopIdentity() {
    QGuiApplication::setDesktopFileName(QLatin1String(OVDesktopId));
    QGuiApplication::setWindowIcon(OVApplicationIcon(OVDataFolder()));
}
