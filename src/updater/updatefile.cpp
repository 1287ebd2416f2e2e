#include "updater/updatefile.h"

#include "ui/textlines.h"

#include <algorithm>

namespace {

constexpr QStringView Marker = u"OVUPDATEINFO1";
constexpr qsizetype StampLength = 12;

} // namespace

std::optional<TOVUpdateFile> TOVUpdateFile::Parse(const QString &Text) {
    const QStringList lines = OVTextLines(Text);
    if (lines.size() < 3 || !lines[0].startsWith(Marker))
        return std::nullopt;
    // A stamp hand-edited with a blank around it is still the stamp.
    const QString stamp = lines[1].trimmed();
    if (!OVIsBuildStamp(stamp))
        return std::nullopt;
    return TOVUpdateFile{stamp, lines[2]};
}

bool OVIsBuildStamp(const QString &Stamp) {
    return Stamp.size() == StampLength &&
           std::all_of(Stamp.begin(), Stamp.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool OVIsNewerBuild(const QString &Published, const QString &Running) {
    return OVIsBuildStamp(Published) && OVIsBuildStamp(Running) && Published > Running;
}
