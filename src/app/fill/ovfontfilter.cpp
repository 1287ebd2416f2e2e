#include "app/fill/ovfontfilter.h"

#include "app/tags/ovtags.h"
#include "fontlib/ovfontinfo.h"

namespace {

QStringView FileNamePart(const QString &Path) {
    const qsizetype Slash = Path.lastIndexOf(u'/');
    return Slash < 0 ? QStringView(Path) : QStringView(Path).mid(Slash + 1);
}

} // namespace

bool TOVFontFilter::Passes(TOVFontInfo &Record) const {
    if (!Search.isEmpty() && !Record.GetName().contains(Search, Qt::CaseInsensitive) &&
        !FileNamePart(Record.FileName()).contains(Search, Qt::CaseInsensitive) &&
        !Record.Tags().contains(Search, Qt::CaseInsensitive))
        return false;
    if (Tags.isEmpty())
        return true;
    if (Record.Tags().isEmpty())
        return false;
    for (const QString &Tag : OVSplitTags(Record.Tags()))
        if (Tags.contains(Tag, Qt::CaseInsensitive))
            return true;
    return false;
}
