#include "ops/renamefonts.h"

#include "fontlib/common.h"
#include "fontlib/fontfile.h"
#include "fontlib/ovfontinfo.h"
#include "fontlib/ovfontlist.h"
#include "ops/formgettext.h"
#include "platform/safefolder.h"
#include "platform/textcompare.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTextBoundaryFinder>

#include <cerrno>

namespace {

// The most bytes a file name may have on the file systems of this platform.
constexpr qsizetype MaxNameBytes = 255;
// The failures the error box names one by one.
constexpr int ShownFailures = 10;

bool IsType1Metrics(const QString &Path) {
    return OVHasFileExtension(Path, QLatin1String(".pfm"));
}

// Controls of the writing direction: embeddings, overrides and isolates.
bool IsDirectionControl(char16_t C) {
    return (C >= 0x202A && C <= 0x202E) || (C >= 0x2066 && C <= 0x2069);
}

// Anything stands at Path, a link that leads nowhere too.
bool IsTaken(const QString &Path) {
    const QFileInfo info(Path);
    return info.exists() || info.isSymLink();
}

// How one row went: Moved says the record now names its new path (also when the .pfb
// could not follow and the .pfm could not go back).
struct TRowResult {
    TOVRenameResult Result;
    bool Moved = false;
};

// Renames the record's file to NewPath, a Type 1 font's .pfb with it, and gives the
// record its new path(s).
TRowResult RenameFiles(TOVFontInfo &Record, const QString &NewPath) {
    const QString oldPath = Record.FileName();
    TAdobeType1Info *type1 = IsType1Metrics(oldPath) ? Record.Type1Info() : nullptr;
    QString oldPfb, newPfb;
    if (type1) {
        oldPfb = type1->PfbFileName.isEmpty()
                     ? OVChangeFileExtension(oldPath, QStringLiteral(".pfb"))
                     : type1->PfbFileName;
        newPfb = OVChangeFileExtension(NewPath, QStringLiteral(".pfb"));
        // A pair without its outline, or one whose outline has the name already, moves
        // its .pfm alone.
        if (newPfb == oldPfb || !IsTaken(oldPfb))
            newPfb.clear();
    }
    // Both names free before either file moves: a .pfm renamed beside someone else's .pfb
    // of the new name would be paired with it.
    for (const QString &target : {NewPath, newPfb})
        if (!target.isEmpty() && IsTaken(target))
            return {{TOVRenameStatus::rsExists, EEXIST}, false};
    const TOVRenameResult metrics = OVRenameNoReplace(oldPath, NewPath);
    if (metrics.Status != TOVRenameStatus::rsDone)
        return {metrics, false};
    if (!newPfb.isEmpty()) {
        const TOVRenameResult outline = OVRenameNoReplace(oldPfb, newPfb);
        if (outline.Status != TOVRenameStatus::rsDone) {
            // The pair stays whole under its old name.
            if (OVRenameNoReplace(NewPath, oldPath).Status == TOVRenameStatus::rsDone)
                return {outline, false};
            Record.RenameFile(NewPath);
            return {outline, true};
        }
        type1->PfbFileName = newPfb;
    }
    Record.RenameFile(NewPath);
    return {{TOVRenameStatus::rsDone, 0}, true};
}

} // namespace

QString OVSafeFileNameBase(const QString &Name) {
    QString safe = Name;
    for (QChar &c : safe)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || IsDirectionControl(c.unicode()) ||
            OVHasInvalidFileNameChar(QString(c)))
            c = u'_';
    if (safe.isEmpty())
        return QStringLiteral("_");
    // "." and ".." name folders; a name of dots alone would also hide the file.
    if (safe.count(u'.') == safe.size())
        safe.fill(u'_');
    return safe;
}

QString OVFitFileName(const QString &Base, const QString &Ext) {
    const qsizetype room = MaxNameBytes - QFile::encodeName(Ext).size();
    if (QFile::encodeName(Base).size() <= room)
        return Base + Ext;
    // The longest run of whole characters that fits.
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, Base);
    qsizetype fits = 0;
    for (qsizetype at = letters.toNextBoundary(); at > 0; at = letters.toNextBoundary()) {
        if (QFile::encodeName(Base.left(at)).size() > room)
            break;
        fits = at;
    }
    QString cut = Base.left(fits);
    while (cut.endsWith(u' '))
        cut.chop(1);
    return (cut.isEmpty() ? QStringLiteral("_") : cut) + Ext;
}

QString OVProposedFileName(TOVFontInfo &Record) {
    QString name = Record.GetName();
    // A variable font's file holds all its instances: it takes their family's name.
    if (Record.IsVariable()) {
        const TTTFNameInfo *names = Record.GetDefaultName();
        const QString typographic = Record.NameText(16);
        const QString family = typographic.isEmpty() && names ? names->FamilyName : typographic;
        if (!family.isEmpty())
            name = family;
    }
    if (Record.Format() == TFontFileFormat::ffType1 && Record.Type1Info()) {
        if (Record.Type1Info()->Bold)
            name += QStringLiteral(" Bold");
        if (Record.Type1Info()->Italic)
            name += QStringLiteral(" Italic");
    }
    return OVFitFileName(OVSafeFileNameBase(name), OVFileExtension(Record.FileName()));
}

TOVRenameOutcome OVRenameFontFiles(const QList<TOVRenameItem> &Items,
                                   const TOVFontRenamed &OnRenamed) {
    TOVRenameOutcome outcome;
    // Files renamed so far: the other faces of a collection follow their file.
    QHash<QString, QString> renamed;
    for (const TOVRenameItem &item : Items) {
        TOVFontInfo &record = *item.Record;
        if (record.Installed())
            continue;
        const QString oldPath = record.FileName();
        if (const auto moved = renamed.constFind(oldPath); moved != renamed.cend()) {
            record.RenameFile(*moved);
            if (OnRenamed)
                OnRenamed(record, oldPath);
            continue;
        }
        if (!TOVSafeFolder::IsValidName(item.NewName)) {
            outcome.Failures.append({oldPath, TOVRenameStatus::rsFailed, EINVAL});
            continue;
        }
        const QString newPath = QFileInfo(oldPath).path() + u'/' + item.NewName;
        if (newPath == oldPath)
            continue;

        const bool unloaded = OVRemoveFontResource(record.ResourceName());
        if (unloaded)
            record.SetLoaded(false);
        const TRowResult row = RenameFiles(record, newPath);
        // Loaded again where its files are now.
        if (unloaded)
            record.SetLoaded(OVAddFontResource(record.ResourceName()) > 0);
        if (row.Result.Status != TOVRenameStatus::rsDone)
            outcome.Failures.append({oldPath, row.Result.Status, row.Result.Error});
        else
            ++outcome.Renamed;
        if (row.Moved) {
            renamed.insert(oldPath, newPath);
            if (OnRenamed)
                OnRenamed(record, oldPath);
        }
    }
    return outcome;
}

int OVFollowRename(TOVFontList &List, const TOVFontInfo &Renamed, const QString &OldPath) {
    int moved = 0;
    for (int i = 0; i < List.Count(); ++i) {
        TOVFontInfo *record = List[i];
        if (record == &Renamed || !OVSameFileName(record->FileName(), OldPath))
            continue;
        record->RenameFile(Renamed.FileName());
        if (record->Type1Info() && Renamed.Type1Info())
            record->Type1Info()->PfbFileName = Renamed.Type1Info()->PfbFileName;
        ++moved;
    }
    return moved;
}

QString OVRenameErrorText(const TOVRenameOutcome &Outcome) {
    QStringList lines;
    for (qsizetype i = 0; i < Outcome.Failures.size() && i < ShownFailures; ++i) {
        const TOVRenameFailure &failure = Outcome.Failures[i];
        const QString name = QFileInfo(failure.FileName).fileName();
        lines << (failure.Status == TOVRenameStatus::rsExists
                      ? LangFormat(QString::fromLatin1(LK_OVSTR_MSG_ALREADY_EXISTS), {name})
                      : LangFormat(QString::fromLatin1(LK_OVSTR_MSG_RENAME_FAILED),
                                   {name, failure.Error}));
    }
    if (Outcome.Failures.size() > ShownFailures)
        lines << LangFormat(QString::fromLatin1(LK_RENAME_MORE_FAILED),
                            {Outcome.Failures.size() - ShownFailures});
    return lines.join(u'\n');
}
