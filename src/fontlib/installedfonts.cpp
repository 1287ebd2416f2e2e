#include "fontlib/installedfonts.h"

#include "fontlib/fontfile.h"
#include "platform/installedfonts.h"

#include <QFileInfo>
#include <QSet>

void EnumInstalledFonts(QStringList &List) {
    List.clear();
    QSet<QString> seen;
    for (const QString &configured : OVSystemFontFiles()) {
        QString path = configured;
        const QFileInfo info(configured);
        if (info.isSymLink()) {
            // A font registered in place: the link stands for the file it points to.
            path = info.canonicalFilePath();
            if (path.isEmpty())
                continue;
        }
        if (OVHasFileExtension(path, QLatin1String(".pfb"))) {
            // Type 1 fonts are known by their metrics file everywhere in the program.
            QString pfm = OVMetricsBeside(path);
            if (pfm.isEmpty() && path != configured)
                pfm = OVMetricsBeside(configured);
            if (pfm.isEmpty())
                continue;
            path = pfm;
        } else if (!IsFontFileExt(path)) {
            continue;
        }
        if (seen.contains(path))
            continue;
        seen.insert(path);
        List.append(path);
    }
}

bool RefreshInstalledFonts() {
    return OVRefreshSystemFonts();
}
