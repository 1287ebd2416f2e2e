#include "ui/browsefolder.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

QString BrowseForFolder(QWidget *Owner) {
    // The URL form lets the desktop's dialog offer remote places; only folders of the
    // file system can be listed and scanned, so anything else counts as no choice.
    const QUrl chosen = QFileDialog::getExistingDirectoryUrl(
        Owner, QStringLiteral("Open"), QUrl(), QFileDialog::ShowDirsOnly, {QStringLiteral("file")});
    if (!chosen.isLocalFile())
        return {};
    const QString path = QDir::cleanPath(chosen.toLocalFile());
    return QFileInfo(path).isDir() ? path : QString();
}
