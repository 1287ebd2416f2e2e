#include "ops/explorefolder.h"

#include "platform/filemanager.h"
#include "platform/fontsfolder.h"

#include <QDir>

void OVExploreFontFolder(const QString &FontPath) {
    if (!FontPath.isEmpty())
        OVShowFileInFolder(FontPath);
}

bool OVExploreSystemFontFolder() {
    const QString folder = OVFontsFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    return OVOpenWithDesktop(folder);
}
