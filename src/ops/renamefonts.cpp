#include "ops/renamefonts.h"

#include "fontlib/fontfile.h"
#include "fontlib/ovfontinfo.h"
#include "fontlib/ovfontlist.h"
#include "ops/formgettext.h"
#include "platform/textcompare.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QFileInfo>
#include <QHash>

#include <cerrno>

namespace {

bool IsType1Metrics(const QString &Path) {
    return OVFileExtension(Path).compare(QLatin1String(".pfm"), Qt::CaseInsensitive) == 0;
}

QString ChangeExtension(const QString &Path, const QString &Ext) {
    return Path.left(Path.size() - OVFileExtension(Path).size()) + Ext;
}

// One name inside a folder: nothing that leads elsewhere.
bool IsSingleName(const QString &Name) {
    return !Name.isEmpty() && Name != u"." && Name != u".." && !Name.contains(u'/') &&
           !Name.contains(QChar(0));
}

} // namespace

QString OVSafeFileNameBase(const QString &Name) {
    QString safe = Name;
    for (QChar &c : safe)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || OVHasInvalidFileNameChar(QString(c)))
            c = u'_';
    if (safe.isEmpty())
        return QStringLiteral("_");
    // "." and ".." name folders; a name of dots alone would also hide the file.
    if (safe.count(u'.') == safe.size())
        safe.fill(u'_');
    return safe;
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
    return OVSafeFileNameBase(name) + OVFileExtension(Record.FileName());
}

TOVRenameOutcome OVRenameFontFiles(const QList<TOVRenameItem> &Items,
                                   const TOVFontRenamed &OnRenamed) {
    TOVRenameOutcome outcome;
    // Files renamed so far: the other faces of a collection follow their file.
    QHash<QString, QString> renamed;
    const auto stop = [&](const QString &OldPath, const TOVRenameResult &Result) {
        outcome.Status = Result.Status;
        outcome.Error = Result.Error;
        outcome.FailedFileName = OldPath;
    };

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
        if (!IsSingleName(item.NewName)) {
            stop(oldPath, {TOVRenameStatus::rsFailed, EINVAL});
            break;
        }
        const QString newPath = QFileInfo(oldPath).path() + u'/' + item.NewName;
        if (newPath == oldPath)
            continue;

        const bool unloaded = OVRemoveFontResource(record.ResourceName());
        if (unloaded)
            record.SetLoaded(false);
        const TOVRenameResult result = OVRenameNoReplace(oldPath, newPath);
        if (result.Status != TOVRenameStatus::rsDone) {
            // The file is where it was: so is the font.
            if (unloaded)
                record.SetLoaded(OVAddFontResource(record.ResourceName()) > 0);
            stop(oldPath, result);
            break;
        }
        record.RenameFile(newPath);
        renamed.insert(oldPath, newPath);
        ++outcome.Renamed;

        if (IsType1Metrics(oldPath)) {
            TAdobeType1Info *type1 = record.Type1Info();
            const QString oldPfb = type1 && !type1->PfbFileName.isEmpty()
                                       ? type1->PfbFileName
                                       : ChangeExtension(oldPath, QStringLiteral(".pfb"));
            const QString newPfb = ChangeExtension(newPath, QStringLiteral(".pfb"));
            if (type1 && OVRenameNoReplace(oldPfb, newPfb).Status == TOVRenameStatus::rsDone)
                type1->PfbFileName = newPfb;
        }
        if (unloaded)
            record.SetLoaded(OVAddFontResource(record.ResourceName()) > 0);
        if (OnRenamed)
            OnRenamed(record, oldPath);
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
    const QString name = QFileInfo(Outcome.FailedFileName).fileName();
    if (Outcome.Status == TOVRenameStatus::rsExists)
        return LangFormat(QString::fromLatin1(LK_OVSTR_MSG_ALREADY_EXISTS), {name});
    return LangFormat(QString::fromLatin1(LK_OVSTR_MSG_RENAME_FAILED), {name, Outcome.Error});
}
