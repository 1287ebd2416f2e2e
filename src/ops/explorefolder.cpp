#include "ops/explorefolder.h"

#include "platform/filemanager.h"
#include "platform/fontsfolder.h"
#include "ui/desktopopen.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>
#include <QWidget>

void OVExploreFontFolder(const QString &FontPath, QWidget *Owner) {
    if (FontPath.isEmpty())
        return;
    // The answer comes later: the window may be gone by then.
    const QPointer<QWidget> owner(Owner);
    const QString folder = QFileInfo(FontPath).absolutePath();
    OVShowFileInFolder(FontPath, [owner, folder] {
        if (owner)
            OVTellNotOpened(owner, QUrl::fromLocalFile(folder));
    });
}

bool OVExploreSystemFontFolder(QWidget *Owner) {
    const QString folder = OVFontsFolder();
    if (folder.isEmpty())
        return false;
    if (!QDir().mkpath(folder) || !OVOpenWithDesktop(folder)) {
        if (Owner)
            OVTellNotOpened(Owner, QUrl::fromLocalFile(folder));
        return false;
    }
    return true;
}
