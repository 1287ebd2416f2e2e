#pragma once
// glyphdrop's command line: the program path and exactly six arguments
//
//   install|uninstall BLOCK FOLDER CAPTION CANCELCAPTION LEFT,TOP,WIDTH,HEIGHT
//
// BLOCK is the shared memory name of the job. FOLDER for install is the destination
// folder (empty: register the files where they are); for uninstall empty leaves the
// files, one character ("-") deletes them to the trash, anything longer is the backup
// folder. The last argument is the caller's window, on which this window is centred.

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

enum class TOVInstallMode { imInstall, imUninstall };

class TOVInstallerCommandLine {
public:
    // Args as the process got them, the program path first.
    static TOVInstallerCommandLine Parse(const QStringList &Args);

    // Where a window of Size goes: centred on the caller's rectangle, or at 100, 100
    // when Placement holds fewer than four comma-separated items. Items that are not
    // integers count as 20, 20, 500 and 400 in their places.
    static QPoint PlaceWindow(const QString &Placement, QSize Size);

    bool Invalid = true; // wrong argument count or unknown verb
    TOVInstallMode Mode = TOVInstallMode::imInstall;
    QString BlockName;
    QString Folder;
    QString Caption;
    QString CancelCaption;
    QString Placement;
};
