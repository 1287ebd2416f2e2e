#include "installer/fontinstaller.h"

#include "fontlib/fontfile.h"
#include "platform/fontsfolder.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace {

// Numbered backup names end here; a folder that full is not worth searching further.
constexpr int MaxBackupNumber = 9999;

const QLatin1String PfbExt(".pfb");

bool IsCleanAbsolute(const QString &Path) {
    return QDir::isAbsolutePath(Path) && QDir::cleanPath(Path) == Path && !Path.contains(QChar(0));
}

QString FolderOf(const QString &Path) {
    return QFileInfo(Path).path();
}

QString NameOf(const QString &Path) {
    return QFileInfo(Path).fileName();
}

bool IsType1(const QString &Path) {
    return OVHasFileExtension(Path, QLatin1String(".pfm"));
}

// Without its trailing "/" (the root stays "/").
QString TrimFolder(QString Folder) {
    while (Folder.size() > 1 && Folder.endsWith(u'/'))
        Folder.chop(1);
    return Folder;
}

// The links of the fonts folder that stand for Path: those holding it, or holding a
// relative target that leads to it from the fonts folder.
QStringList LinksTo(const TOVSafeFolder &Fonts, const QString &Path) {
    QStringList links;
    for (const QString &name : Fonts.Entries()) {
        if (Fonts.Kind(name) != TOVEntryKind::ekLink)
            continue;
        QString target = Fonts.LinkTarget(name);
        if (target.isEmpty())
            continue;
        if (!QDir::isAbsolutePath(target))
            target = Fonts.EntryPath(target);
        if (QDir::cleanPath(target) == Path)
            links << name;
    }
    return links;
}

bool RemoveAll(TOVSafeFolder &Folder, const QStringList &Names) {
    bool all = true;
    for (const QString &name : Names)
        all = Folder.Remove(name) && all;
    return all;
}

// "a.ttf", then "a(1).ttf", "a(2).ttf" ... as the backup names of a.ttf.
QString BackupName(const QString &Name, int Number) {
    if (Number == 0)
        return Name;
    const QString ext = OVFileExtension(Name);
    return QStringLiteral("%1(%2)%3").arg(Name.chopped(ext.size())).arg(Number).arg(ext);
}

// A regular font file of the folder, open, of a sane size and with a font's first bytes.
TOVSafeFile OpenFontFile(const TOVSafeFolder &Folder, const QString &Name) {
    TOVSafeFile file = Folder.OpenFile(Name);
    if (file.IsOpen() &&
        (file.Size() > OVMaxFontFileSize || !OVIsFontFileHeader(Name, file.Head(4))))
        return {};
    return file;
}

} // namespace

// A line's font file, open and checked, with its Type 1 outline beside it.
struct TOVFontInstaller::TSource {
    TOVSafeFolder Folder;
    QString Name;
    TOVSafeFile File;
    bool Type1 = false;
    QString PfbName;
    TOVSafeFile Pfb;
};

TOVFontInstaller::TOVFontInstaller(const QString &FontsFolder, TOVCaller Caller)
    : FFontsFolder(TrimFolder(FontsFolder))
    , FCaller(std::move(Caller)) {}

TOVLinks TOVFontInstaller::CallerLinks(TOVLinks Plain) const {
    return FCaller.IsElevated() ? TOVLinks::lkRefuseAny : Plain;
}

bool TOVFontInstaller::BeginJob() {
    FCancel = false;
    FChanged = false;
    // The fonts folder comes from this process's own environment, not from the job, and
    // users do keep it as a link to another disk: it may be one. It is the one folder
    // written with this process's own rights.
    if (!IsCleanAbsolute(FFontsFolder) ||
        !FFonts.Open(FFontsFolder, TOVLinks::lkFollow, TOVMake::mkAll))
        return false;
    // A list that cannot be read is left alone: nothing can be put on or taken off it.
    FRejected.Load(TOVRejectedFonts::FileFor(FFonts.Path()));
    return true;
}

void TOVFontInstaller::RunLines(QList<TOVInstallJobLine> &Lines,
                                const std::function<QString(const QString &Path)> &Work) {
    for (TOVInstallJobLine &line : Lines) {
        if (FCancel)
            break;
        if (OnLineStart)
            OnLineStart(line.Value);
        line.Value = Work(line.FileName);
        if (OnLineDone)
            OnLineDone();
    }
    if (FChanged)
        OVRenewFontCache(FFonts.Path());
    FChanged = false;
}

bool TOVFontInstaller::OpenSource(const QString &Path, TSource &Source) const {
    if (!IsCleanAbsolute(Path) || !IsFontFileExt(Path))
        return false;
    Source.Name = NameOf(Path);
    Source.Type1 = IsType1(Path);
    if (!Source.Folder.Open(FolderOf(Path), CallerLinks(TOVLinks::lkFollow), TOVMake::mkNothing,
                            &FCaller))
        return false;
    Source.File = OpenFontFile(Source.Folder, Source.Name);
    if (!Source.File.IsOpen())
        return false;
    if (Source.Type1) {
        // The metrics alone give fontconfig nothing to load.
        Source.PfbName = OVChangeFileExtension(Source.Name, PfbExt);
        Source.Pfb = OpenFontFile(Source.Folder, Source.PfbName);
        if (!Source.Pfb.IsOpen())
            return false;
    }
    return true;
}

QStringList TOVFontInstaller::FontsEntries(const TSource &Source) const {
    QStringList entries{FFonts.EntryPath(Source.Name)};
    if (Source.Type1)
        entries << FFonts.EntryPath(Source.PfbName);
    return entries;
}

bool TOVFontInstaller::Admit(const TSource &Source) {
    QStringList listed;
    for (const QString &entry : FontsEntries(Source)) {
        if (FRejected.Contains(entry))
            listed << entry;
    }
    return listed.isEmpty() || FRejected.Remove(listed);
}

bool TOVFontInstaller::InstallFonts(QList<TOVInstallJobLine> &Lines, const QString &DestFolder) {
    if (!BeginJob())
        return false;
    const QString dest = TrimFolder(DestFolder);
    const bool inPlace = dest.isEmpty();
    TOVSafeFolder other;
    TOVSafeFolder *target = nullptr;
    if (!inPlace && dest == FFonts.Path())
        target = &FFonts;
    else if (!inPlace && !FCaller.IsElevated() && IsCleanAbsolute(dest) &&
             other.Open(dest, TOVLinks::lkRefuseLast))
        target = &other;
    // Any other destination (relative, a link, missing) fails every line. An elevated
    // caller gets copies into the fonts folder only: it registers fonts in place, or in
    // folders of its own, in its own fonts folder without elevation.
    const bool refused = FCaller.IsElevated() && target != &FFonts;
    RunLines(Lines, [&](const QString &Path) {
        return refused ? QString(OVResultFailed) : InstallLine(Path, inPlace, target);
    });
    return true;
}

QString TOVFontInstaller::InstallLine(const QString &Path, bool InPlace, TOVSafeFolder *Target) {
    TSource source;
    if (!OpenSource(Path, source))
        return OVResultFailed;
    const QString &name = source.Name;
    const QString &pfbName = source.PfbName;
    const bool inFonts = FolderOf(Path) == FFonts.Path();
    // A font uninstalled with its file left in the fonts folder is installed again, in
    // place or into the fonts folder, by taking it off the list of rejected fonts.
    const bool rejected = inFonts && FRejected.Contains(FFonts.EntryPath(name));

    if (InPlace || (rejected && Target == &FFonts)) {
        // A file lying in the fonts folder is installed by lying there.
        if (!inFonts) {
            if (!FFonts.CreateLink(name, Path))
                return OVResultFailed;
            if (source.Type1 && !FFonts.CreateLink(pfbName, OVChangeFileExtension(Path, PfbExt))) {
                FFonts.Remove(name);
                return OVResultFailed;
            }
            FChanged = true;
        }
        if (!Admit(source)) {
            if (!inFonts)
                RemoveAll(FFonts, {name, pfbName});
            return OVResultFailed;
        }
        OVAddFontResource(Path);
        return OVResultDone;
    }

    if (!Target || !Target->CopyFileIn(source.File, name))
        return OVResultFailed;
    if (source.Type1 && !Target->CopyFileIn(source.Pfb, pfbName)) {
        Target->Remove(name);
        return OVResultFailed;
    }
    const QString copy = Target->EntryPath(name);
    bool registered = true;
    if (Target != &FFonts) {
        registered = FFonts.CreateLink(name, copy);
        if (registered && source.Type1 && !FFonts.CreateLink(pfbName, Target->EntryPath(pfbName))) {
            FFonts.Remove(name);
            registered = false;
        }
    }
    if (registered && !Admit(source)) {
        if (Target != &FFonts)
            RemoveAll(FFonts, {name, pfbName});
        registered = false;
    }
    if (!registered) {
        // Copies of this run go again when they could not be registered.
        Target->Remove(name);
        if (source.Type1)
            Target->Remove(pfbName);
        return OVResultFailed;
    }
    FChanged = true;
    OVAddFontResource(copy);
    return OVResultDone;
}

bool TOVFontInstaller::UninstallFonts(QList<TOVInstallJobLine> &Lines, const QString &FolderArg) {
    if (!BeginJob())
        return false;
    const TFileStep step = FolderArg.isEmpty()     ? TFileStep::fsLeave
                           : FolderArg.size() == 1 ? TFileStep::fsTrash
                                                   : TFileStep::fsBackup;
    TOVSafeFolder backup;
    TOVSafeFolder *backupFolder = nullptr;
    const QString folder = TrimFolder(FolderArg);
    // Made when missing, one level only, with the caller's rights; never through a link.
    if (step == TFileStep::fsBackup && IsCleanAbsolute(folder) &&
        backup.Open(folder, CallerLinks(TOVLinks::lkRefuseLast), TOVMake::mkLast, &FCaller))
        backupFolder = &backup;
    RunLines(Lines, [&](const QString &Path) { return UninstallLine(Path, step, backupFolder); });
    return true;
}

TOVFontInstaller::TStepResult TOVFontInstaller::FileStep(TOVSafeFolder &Folder, const QString &Name,
                                                         const QString &PfbName, TFileStep Step,
                                                         TOVSafeFolder *Backup) {
    switch (Step) {
    case TFileStep::fsLeave:
        return {true, true};
    case TFileStep::fsTrash:
        if (!Folder.MoveToTrash(Name, FCaller))
            return {};
        return {true, PfbName.isEmpty() || Folder.MoveToTrash(PfbName, FCaller)};
    case TFileStep::fsBackup:
        break;
    }
    if (!Backup)
        return {};
    for (int n = 0; n <= MaxBackupNumber; ++n) {
        const QString target = BackupName(Name, n);
        const QString pfbTarget =
            PfbName.isEmpty() ? QString() : OVChangeFileExtension(target, PfbExt);
        // A pair keeps one number, so the outline is found beside its metrics.
        if (Backup->Kind(target) != TOVEntryKind::ekNone ||
            (!pfbTarget.isEmpty() && Backup->Kind(pfbTarget) != TOVEntryKind::ekNone))
            continue;
        if (!Folder.MoveTo(Name, *Backup, target)) {
            if (Folder.LastError() == EEXIST)
                continue; // taken meanwhile
            return {};
        }
        return {true, PfbName.isEmpty() || Folder.MoveTo(PfbName, *Backup, pfbTarget)};
    }
    return {};
}

QString TOVFontInstaller::UninstallLine(const QString &Path, TFileStep Step,
                                        TOVSafeFolder *Backup) {
    if (!IsCleanAbsolute(Path) || !IsFontFileExt(Path))
        return OVResultFailed;
    const QString name = NameOf(Path);
    const bool type1 = IsType1(Path);
    const QString pfbName = type1 ? OVChangeFileExtension(name, PfbExt) : QString();

    if (FolderOf(Path) == FFonts.Path()) {
        // The file is its own registration: it is uninstalled by leaving the fonts
        // folder, or by going on the list of rejected fonts when it is to stay. One on
        // that list is uninstalled already.
        if (FFonts.Kind(name) != TOVEntryKind::ekFile || FRejected.Contains(Path))
            return OVResultFailed;
        const bool withPfb = type1 && FFonts.Kind(pfbName) == TOVEntryKind::ekFile;
        if (Step == TFileStep::fsLeave) {
            QStringList entries{Path};
            if (withPfb)
                entries << FFonts.EntryPath(pfbName);
            if (!FRejected.Add(entries))
                return OVResultFailed;
            OVRemoveFontResource(Path);
            return OVResultDone;
        }
        OVRemoveFontResource(Path);
        const TStepResult result =
            FileStep(FFonts, name, withPfb ? pfbName : QString(), Step, Backup);
        if (!result.First)
            return OVResultFailed;
        FChanged = true;
        return result.All ? QString(OVResultDone) : QString(OVResultFileStepFailed);
    }

    // Registered where it lies: every link of the fonts folder to it goes, else the font
    // would stay installed through the one left behind. The file is looked at, and
    // moved, with the caller's rights.
    TOVSafeFolder home;
    if (!home.Open(FolderOf(Path), CallerLinks(TOVLinks::lkFollow), TOVMake::mkNothing, &FCaller) ||
        home.Kind(name) != TOVEntryKind::ekFile)
        return OVResultFailed;
    const QStringList links = LinksTo(FFonts, Path);
    if (links.isEmpty())
        return OVResultFailed;
    const bool removed = RemoveAll(FFonts, links);
    FChanged = true;
    if (!removed)
        return OVResultFailed;
    if (type1)
        RemoveAll(FFonts, LinksTo(FFonts, home.EntryPath(pfbName)));
    OVRemoveFontResource(Path);
    const bool withPfb = type1 && home.Kind(pfbName) == TOVEntryKind::ekFile;
    return FileStep(home, name, withPfb ? pfbName : QString(), Step, Backup).All
               ? QString(OVResultDone)
               : QString(OVResultFileStepFailed);
}
