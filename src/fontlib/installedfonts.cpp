#include "fontlib/installedfonts.h"

#include "fontlib/fontfile.h"
#include "platform/installedfonts.h"

#include <QFileInfo>
#include <QSet>

namespace {

// The metrics file of a Type 1 outline: same name, extension ".pfm" in either case.
QString PfmBeside(const QString &PfbPath) {
    const QString base = PfbPath.chopped(4);
    for (const QLatin1String ext : {QLatin1String(".pfm"), QLatin1String(".PFM")}) {
        const QString pfm = base + ext;
        if (QFileInfo(pfm).isFile())
            return QFileInfo(pfm).isSymLink() ? QFileInfo(pfm).canonicalFilePath() : pfm;
    }
    return {};
}

} // namespace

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
            QString pfm = PfmBeside(path);
            if (pfm.isEmpty() && path != configured)
                pfm = PfmBeside(configured);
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
