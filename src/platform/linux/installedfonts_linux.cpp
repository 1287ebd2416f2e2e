#include "platform/installedfonts.h"

#include "platform/rejectedfonts.h"

#include <fontconfig/fontconfig.h>

#include <QFile>
#include <QSet>

#include <memory>
#include <sys/stat.h>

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
struct TFcStrListDeleter {
    void operator()(FcStrList *L) const { FcStrListDone(L); }
};
using TFcPattern = std::unique_ptr<FcPattern, TFcPatternDeleter>;
using TFcObjectSet = std::unique_ptr<FcObjectSet, TFcObjectSetDeleter>;
using TFcFontSet = std::unique_ptr<FcFontSet, TFcFontSetDeleter>;
using TFcStrList = std::unique_ptr<FcStrList, TFcStrListDeleter>;

// What the configuration was last built from or checked against.
QByteArray gCheckedState;

void AddFileState(QByteArray &State, const QByteArray &Path) {
    State += Path;
    struct stat st {};
    if (stat(Path.constData(), &st) != 0) {
        State += "\t-\n";
        return;
    }
    State += '\t' + QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' +
             QByteArray::number(qint64(st.st_mtim.tv_nsec)) + ' ' +
             QByteArray::number(quint64(st.st_ino)) + ' ' + QByteArray::number(qint64(st.st_size)) +
             '\n';
}

void AddListState(QByteArray &State, FcStrList *List) {
    const TFcStrList list(List);
    if (!list)
        return;
    while (const FcChar8 *path = FcStrListNext(list.get()))
        AddFileState(State, QByteArray(reinterpret_cast<const char *>(path)));
}

// The times of everything the current configuration was built from.
QByteArray ConfigurationState() {
    QByteArray state;
    AddListState(state, FcConfigGetConfigFiles(nullptr));
    AddListState(state, FcConfigGetConfigDirs(nullptr));
    AddListState(state, FcConfigGetFontDirs(nullptr));
    // Seen even where their folder did not exist when the configuration was read.
    AddFileState(state, QFile::encodeName(TOVRejectedFonts::UserFile()));
    AddFileState(state, QFile::encodeName(TOVRejectedFonts::SystemFile()));
    return state;
}

} // namespace

QStringList OVSystemFontFiles() {
    QStringList files;
    if (!FcInit())
        return files;
    OVRefreshSystemFontsIfChanged();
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
    // The folders' caches are only read again; a folder whose time changed is rescanned.
    const bool reloaded = FcInitReinitialize() == FcTrue;
    gCheckedState = ConfigurationState();
    return reloaded;
}

bool OVRefreshSystemFontsIfChanged() {
    if (!FcInit())
        return false;
    const QByteArray now = ConfigurationState();
    const bool changed =
        !FcConfigUptoDate(nullptr) || (!gCheckedState.isEmpty() && now != gCheckedState);
    // Taken before reloading: a change while it reloads shows at the next check.
    gCheckedState = now;
    return changed && FcInitReinitialize() == FcTrue;
}
