#include "app/tags/ovtags.h"

#include "app/tags/delimitedtext.h"
#include "fontlib/textfile.h"

#include <QFileInfo>

namespace {

// Blanks around a tag go: spaces and control characters, and the wider spaces input
// methods type (the ideographic space among them).
bool IsBlank(QChar C) {
    return C.unicode() <= u' ' || C.isSpace();
}

QString Trimmed(const QString &Text) {
    qsizetype start = 0, end = Text.size();
    while (start < end && IsBlank(Text[start]))
        ++start;
    while (end > start && IsBlank(Text[end - 1]))
        --end;
    return Text.sliced(start, end - start);
}

// A path that cannot be written as the first field of one line.
bool IsStorablePath(const QString &Path) {
    return !Path.isEmpty() && !Path.contains(TOVTags::Separator) && !Path.contains(u'\r') &&
           !Path.contains(u'\n');
}

} // namespace

QStringList OVSplitTags(const QString &Text) {
    return OVSplitDelimited(Text, u',', u'"');
}

TOVTags::TOVTags()
    : FEntries(Separator, true) {}

void TOVTags::Load(const QString &Path, const TPathMover &MoveVanished,
                   TOVDriveType ProgramMedium) {
    FFileName = Path;
    FDirty = false;
    FUnread = false;
    FEntries.Clear();
    if (!QFileInfo::exists(Path))
        return;
    try {
        FEntries.Assign(OVLoadTextLines(Path, TOVTextFallback::tfUtf8));
    } catch (const EOVFileError &) {
        FUnread = true;
        throw;
    }
    // A program on a memory stick finds the stick under another mount point on the next
    // machine; the fonts on it moved along.
    if (!MoveVanished || (ProgramMedium != dtRemovable && ProgramMedium != dtCDRom))
        return;
    for (int i = 0; i < FEntries.Count(); ++i) {
        if (!FEntries.HasName(i))
            continue;
        const QString old = FEntries.Names(i);
        const QString New = MoveVanished(old);
        if (New.isEmpty() || New == old || QFileInfo::exists(old) || !QFileInfo::exists(New))
            continue;
        FEntries.Put(i, New + Separator + FEntries.ValueFromIndex(i));
    }
}

void TOVTags::Save(const QString &Path) {
    Purge();
    const QString target = Path.isEmpty() ? FFileName : Path;
    if (target.isEmpty())
        throw EOVFileError(target, QStringLiteral("No file to write the tags to"));
    if (FUnread && target == FFileName)
        throw EOVFileError(target, QStringLiteral("Not written: the file could not be read, and "
                                                  "writing it would lose the tags it holds"));
    OVSaveTextLines(target, FEntries.Lines());
}

void TOVTags::Purge() {
    if (!FDirty)
        return;
    FEntries.DeleteIf([](const QString &Line) {
        const qsizetype sep = Line.indexOf(Separator);
        return sep >= 0 && sep == Line.size() - 1;
    });
    FDirty = false;
}

int TOVTags::IndexOfFont(const QString &Path) const {
    return FEntries.IndexOfName(Path);
}

QString TOVTags::GetTags(const QString &Path) const {
    const int i = IndexOfFont(Path);
    return i < 0 ? QString() : FEntries.ValueFromIndex(i);
}

QString TOVTags::AddEntry(const QString &Path, const QString &Text) {
    if (!IsStorablePath(Path))
        return {};
    const QString normal = NormalizeTags(Text);
    if (!normal.isEmpty())
        FEntries.Add(Path + Separator + normal);
    return normal;
}

QString TOVTags::SetTags(const QString &Path, const QString &Text) {
    const int i = IndexOfFont(Path);
    if (i < 0)
        return {};
    const QString normal = NormalizeTags(Text);
    if (normal.isEmpty()) {
        ClearTags(Path);
        return {};
    }
    // The line keeps the path as it was written.
    FEntries.Put(i, FEntries.Names(i) + Separator + normal);
    return normal;
}

bool TOVTags::ClearTags(const QString &Path) {
    bool removed = false;
    for (int i = IndexOfFont(Path); i >= 0; i = IndexOfFont(Path)) {
        FEntries.Delete(i);
        removed = true;
    }
    FDirty = FDirty || removed;
    return removed;
}

QString TOVTags::NormalizeTags(const QString &Text) {
    QStringList tags = OVSplitTags(Text);
    if (tags.isEmpty())
        return {};
    for (QString &tag : tags) {
        tag.replace(u'\r', u' ').replace(u'\n', u' ');
        tag = Trimmed(tag);
    }
    return OVJoinDelimited(tags);
}
