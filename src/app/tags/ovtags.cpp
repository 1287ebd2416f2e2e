#include "app/tags/ovtags.h"

#include "app/tags/delimitedtext.h"
#include "fontlib/common.h"
#include "fontlib/textfile.h"
#include "platform/drives.h"

#include <QFileInfo>

namespace {

// Blanks around a tag go: spaces and control characters, and the wider spaces input
// methods type (the ideographic space among them).
bool IsBlank(QChar C) {
    return C.unicode() <= u' ' || C.isSpace();
}

QString Trimmed(const QString &Text) {
    qsizetype Start = 0, End = Text.size();
    while (Start < End && IsBlank(Text[Start]))
        ++Start;
    while (End > Start && IsBlank(Text[End - 1]))
        --End;
    return Text.sliced(Start, End - Start);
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
    : FEntries(Separator, false) {}

void TOVTags::Load(const QString &Path, const TPathMover &MoveVanished) {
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
    if (!MoveVanished || (ProgramDriveType != dtRemovable && ProgramDriveType != dtCDRom))
        return;
    for (int I = 0; I < FEntries.Count(); ++I) {
        if (!FEntries.HasName(I))
            continue;
        const QString Old = FEntries.Names(I);
        const QString New = MoveVanished(Old);
        if (New.isEmpty() || New == Old || QFileInfo::exists(Old) || !QFileInfo::exists(New))
            continue;
        FEntries.Put(I, New + Separator + FEntries.ValueFromIndex(I));
    }
}

void TOVTags::Save(const QString &Path) {
    Purge();
    const QString Target = Path.isEmpty() ? FFileName : Path;
    if (Target.isEmpty())
        throw EOVFileError(Target, QStringLiteral("No file to write the tags to"));
    if (FUnread && Target == FFileName)
        throw EOVFileError(Target, QStringLiteral("Not written: the file could not be read, and "
                                                  "writing it would lose the tags it holds"));
    OVSaveTextLines(Target, FEntries.Lines());
}

void TOVTags::Purge() {
    if (!FDirty)
        return;
    FEntries.DeleteIf([](const QString &Line) {
        const qsizetype Sep = Line.indexOf(Separator);
        return Sep >= 0 && Sep == Line.size() - 1;
    });
    FDirty = false;
}

int TOVTags::IndexOfFont(const QString &Path) const {
    return FEntries.IndexOfName(Path);
}

QString TOVTags::GetTags(const QString &Path) const {
    const int I = IndexOfFont(Path);
    return I < 0 ? QString() : FEntries.ValueFromIndex(I);
}

QString TOVTags::AddEntry(const QString &Path, const QString &Text) {
    if (!IsStorablePath(Path))
        return {};
    const QString Normal = NormalizeTags(Text);
    if (!Normal.isEmpty())
        FEntries.Add(Path + Separator + Normal);
    return Normal;
}

QString TOVTags::SetTags(const QString &Path, const QString &Text) {
    const int I = IndexOfFont(Path);
    if (I < 0)
        return {};
    const QString Normal = NormalizeTags(Text);
    if (Normal.isEmpty()) {
        ClearTags(Path);
        return {};
    }
    // The line keeps the path as it was written.
    FEntries.Put(I, FEntries.Names(I) + Separator + Normal);
    return Normal;
}

bool TOVTags::ClearTags(const QString &Path) {
    bool Removed = false;
    for (int I = IndexOfFont(Path); I >= 0; I = IndexOfFont(Path)) {
        FEntries.Delete(I);
        Removed = true;
    }
    FDirty = FDirty || Removed;
    return Removed;
}

QString TOVTags::NormalizeTags(const QString &Text) {
    QStringList Tags = OVSplitTags(Text);
    if (Tags.isEmpty())
        return {};
    for (QString &Tag : Tags) {
        Tag.replace(u'\r', u' ').replace(u'\n', u' ');
        Tag = Trimmed(Tag);
    }
    return OVJoinDelimited(Tags);
}
