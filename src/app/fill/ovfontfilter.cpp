#include "app/fill/ovfontfilter.h"

#include "app/tags/ovtags.h"
#include "fontlib/ovfontinfo.h"

namespace {

QStringView FileNamePart(const QString &Path) {
    const qsizetype slash = Path.lastIndexOf(u'/');
    return slash < 0 ? QStringView(Path) : QStringView(Path).mid(slash + 1);
}

} // namespace

bool TOVFontFilter::Passes(TOVFontInfo &Record) const {
    // The bit tests first: over many records they cost the least.
    if (!Record.Languages().Contains(Languages))
        return false;
    for (const quint32 feature : Features)
        if (!Record.HasFeature(feature))
            return false;
    if (!Search.isEmpty() && !Record.GetName().contains(Search, Qt::CaseInsensitive) &&
        !FileNamePart(Record.FileName()).contains(Search, Qt::CaseInsensitive) &&
        !Record.Tags().contains(Search, Qt::CaseInsensitive))
        return false;
    if (Tags.isEmpty())
        return true;
    if (Record.Tags().isEmpty())
        return false;
    for (const QString &tag : OVSplitTags(Record.Tags()))
        if (Tags.contains(tag, Qt::CaseInsensitive))
            return true;
    return false;
}
