#pragma once
// install.log: one line per font that an install or uninstall did or failed to do,
// collected per run and appended to the file in the user data folder.

#include "fontlib/installjob.h"

#include <QList>
#include <QString>
#include <QStringList>

// Appends to LogLines, through AddLogLine, "Installed - path (destination)" for each "1"
// and "Install Failed - path (destination)" for each "0"; lines that came back unchanged
// get none. Returns the number installed.
int OVLogInstallResults(QStringList &LogLines, const QList<TOVInstallJobLine> &Results,
                        const QString &Destination);
// The same for an uninstall: "Uninstalled - path note" for "1" and "2", "Uninstall Failed -
// path note" for "0", the note telling what became of the file by the folder argument.
// Returns the number uninstalled.
int OVLogUninstallResults(QStringList &LogLines, const QList<TOVInstallJobLine> &Results,
                          const QString &FolderArg);
// "(File Deleted)" for "-", empty for empty, "(File Backup Folder: folder)" otherwise.
QString OVUninstallFileNote(const QString &FolderArg);

// The lines are appended to install.log with OVAppendLogFile (fontlib/common.h).
