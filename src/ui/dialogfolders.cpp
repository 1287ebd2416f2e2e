#include "ui/dialogfolders.h"

#include <QDir>
#include <QFileInfo>

QMap<QString, QString> &OVDialogFolders() {
    static QMap<QString, QString> folders;
    return folders;
}

QString OVDialogStartFolder(const char *Dialog) {
    const QString last = OVDialogFolders().value(QString::fromLatin1(Dialog));
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    return QDir::homePath();
}

void OVRememberDialogChoice(const char *Dialog, const QString &Chosen) {
    if (Chosen.isEmpty())
        return;
    const QFileInfo chosen(Chosen);
    const QString folder = chosen.isDir() ? chosen.absoluteFilePath() : chosen.absolutePath();
    OVDialogFolders().insert(QString::fromLatin1(Dialog), QDir::cleanPath(folder));
}
