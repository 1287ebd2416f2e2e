#include "platform/installedfonts.h"

#include <fontconfig/fontconfig.h>

#include <QFile>
#include <QSet>

#include <memory>

namespace {

struct TFcPatternDeleter {
    void operator()(FcPattern *P) const { FcPatternDestroy(P); }
};
struct TFcObjectSetDeleter {
    void operator()(FcObjectSet *S) const { FcObjectSetDestroy(S); }
};
struct TFcFontSetDeleter {
    void operator()(FcFontSet *S) const { FcFontSetDestroy(S); }
};
using TFcPattern = std::unique_ptr<FcPattern, TFcPatternDeleter>;
using TFcObjectSet = std::unique_ptr<FcObjectSet, TFcObjectSetDeleter>;
using TFcFontSet = std::unique_ptr<FcFontSet, TFcFontSetDeleter>;

} // namespace

QStringList OVSystemFontFiles() {
    QStringList files;
    if (!FcInit())
        return files;
    // An empty pattern matches every font; only the file is wanted from each.
    const TFcPattern pattern(FcPatternCreate());
    const TFcObjectSet objects(FcObjectSetBuild(FC_FILE, nullptr));
    if (!pattern || !objects)
        return files;
    const TFcFontSet set(FcFontList(nullptr, pattern.get(), objects.get()));
    if (!set)
        return files;
    QSet<QString> seen;
    seen.reserve(set->nfont);
    for (int i = 0; i < set->nfont; ++i) {
        FcChar8 *file = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file)
            continue;
        const QString path = QFile::decodeName(reinterpret_cast<const char *>(file));
        if (path.isEmpty() || seen.contains(path))
            continue;
        seen.insert(path);
        files.append(path);
    }
    return files;
}

bool OVRefreshSystemFonts() {
    // FcConfigUptoDate compares modification times in whole seconds, so a file added in
    // the same second as the last check would go unseen; reloading always is cheap, as
    // the folders' caches are only read again (a folder whose time changed is rescanned).
    return FcInitReinitialize() == FcTrue;
}
