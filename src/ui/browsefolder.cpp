#include "ui/browsefolder.h"

#include "ui/dialogfolders.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

QString BrowseForFolder(QWidget *Owner, const char *Dialog) {
    // The URL form lets the desktop's dialog offer remote places; only folders of the
    // file system can be listed and scanned, so anything else counts as no choice.
    const QString start = Dialog ? OVDialogStartFolder(Dialog) : QDir::homePath();
    const QUrl chosen = QFileDialog::getExistingDirectoryUrl(
        Owner, QStringLiteral("Open"), QUrl::fromLocalFile(start), QFileDialog::ShowDirsOnly,
        {QStringLiteral("file")});
    if (!chosen.isLocalFile())
        return {};
    const QString path = QDir::cleanPath(chosen.toLocalFile());
    if (!QFileInfo(path).isDir())
        return {};
    if (Dialog)
        OVRememberDialogChoice(Dialog, path);
    return path;
}
