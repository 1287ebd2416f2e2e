#include "ops/installlog.h"

#include "fontlib/common.h"
#include "fontlib/textfile.h"

#include <QFileInfo>

int OVLogInstallResults(QStringList &LogLines, const QList<TOVInstallJobLine> &Results,
                        const QString &Destination) {
    int installed = 0;
    for (const TOVInstallJobLine &line : Results) {
        if (line.Value == OVResultDone) {
            ++installed;
            AddLogLine(LogLines, QStringLiteral("Installed - %s (%s)"), line.FileName, Destination);
        } else if (line.Value == OVResultFailed) {
            AddLogLine(LogLines, QStringLiteral("Install Failed - %s (%s)"), line.FileName,
                       Destination);
        }
    }
    return installed;
}

QString OVUninstallFileNote(const QString &FolderArg) {
    if (FolderArg.isEmpty())
        return {};
    if (FolderArg.size() == 1)
        return QStringLiteral("(File Deleted)");
    return QStringLiteral("(File Backup Folder: %1)").arg(FolderArg);
}

int OVLogUninstallResults(QStringList &LogLines, const QList<TOVInstallJobLine> &Results,
                          const QString &FolderArg) {
    const QString note = OVUninstallFileNote(FolderArg);
    int uninstalled = 0;
    for (const TOVInstallJobLine &line : Results) {
        if (line.Value == OVResultDone || line.Value == OVResultFileStepFailed) {
            ++uninstalled;
            AddLogLine(LogLines, QStringLiteral("Uninstalled - %s %s"), line.FileName, note);
        } else if (line.Value == OVResultFailed) {
            AddLogLine(LogLines, QStringLiteral("Uninstall Failed - %s %s"), line.FileName, note);
        }
    }
    return uninstalled;
}
