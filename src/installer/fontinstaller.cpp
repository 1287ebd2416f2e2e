#include "installer/fontinstaller.h"

#include "fontlib/common.h"
#include "fontlib/fontfile.h"
#include "platform/fontsfolder.h"
#include "platform/safefolder.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace {

// Numbered backup names end here; a folder that full is not worth searching further.
constexpr int MaxBackupNumber = 9999;

bool IsCleanAbsolute(const QString &Path) {
    return QDir::isAbsolutePath(Path) && QDir::cleanPath(Path) == Path && !Path.contains(QChar(0));
}

QString FolderOf(const QString &Path) {
    return QFileInfo(Path).path();
}

QString NameOf(const QString &Path) {
    return QFileInfo(Path).fileName();
}

// The extension with its dot: the name from its last dot on; empty without one.
QString Extension(const QString &Name) {
    const qsizetype dot = Name.lastIndexOf(u'.');
    const qsizetype slash = Name.lastIndexOf(u'/');
    return dot < 0 || dot < slash ? QString() : Name.mid(dot);
}

QString ChangeExtension(const QString &Name, const QString &Ext) {
    return Name.left(Name.size() - Extension(Name).size()) + Ext;
}

bool IsType1(const QString &Path) {
    return Extension(Path).compare(QLatin1String(".pfm"), Qt::CaseInsensitive) == 0;
}

bool IsPlainFile(const QString &Path) {
    const QFileInfo info(Path);
    return !info.isSymLink() && info.isFile();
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
    const QString ext = Extension(Name);
    return QStringLiteral("%1(%2)%3").arg(Name.left(Name.size() - ext.size())).arg(Number).arg(ext);
}

// Moves Name (and the Type 1 outline PfbName, when given, beside the new name) into
// the backup folder under the first free numbered name. First tells whether Name moved.
struct TStepResult {
    bool First = false;
    bool All = false;
};

TStepResult MoveToBackup(TOVSafeFolder &From, const QString &Name, const QString &PfbName,
                         TOVSafeFolder &Backup) {
    for (int n = 0; n <= MaxBackupNumber; ++n) {
        const QString target = BackupName(Name, n);
        const QString pfbTarget =
            PfbName.isEmpty() ? QString() : ChangeExtension(target, QStringLiteral(".pfb"));
        // A pair keeps one number, so the outline is found beside its metrics.
        if (Backup.Kind(target) != TOVEntryKind::ekNone ||
            (!pfbTarget.isEmpty() && Backup.Kind(pfbTarget) != TOVEntryKind::ekNone))
            continue;
        if (!From.MoveTo(Name, Backup, target)) {
            if (From.LastError() == EEXIST)
                continue; // taken meanwhile
            return {};
        }
        if (PfbName.isEmpty())
            return {true, true};
        return {true, From.MoveTo(PfbName, Backup, pfbTarget)};
    }
    return {};
}

TStepResult MoveToTrash(TOVSafeFolder &From, const QString &Name, const QString &PfbName) {
    if (!From.MoveToTrash(Name))
        return {};
    return {true, PfbName.isEmpty() || From.MoveToTrash(PfbName)};
}

} // namespace

TOVFontInstaller::TOVFontInstaller(const QString &FontsFolder)
    : FFontsFolder(TrimFolder(FontsFolder)) {}

bool TOVFontInstaller::IsFontFileToActOn(const QString &Path) {
    return IsCleanAbsolute(Path) && IsFontFileExt(Path) && IsPlainFile(Path);
}

bool TOVFontInstaller::OpenFontsFolder(TOVSafeFolder &Fonts) const {
    // The fonts folder comes from this process's own environment, not from the job, and
    // users do keep it as a link to another disk: it may be one.
    return IsCleanAbsolute(FFontsFolder) && Fonts.Open(FFontsFolder, false, true);
}

void TOVFontInstaller::StartLine(const QString &Value) {
    if (OnLineStart)
        OnLineStart(Value);
}

void TOVFontInstaller::EndLine() {
    if (OnLineDone)
        OnLineDone();
}

void TOVFontInstaller::Finish(const TOVSafeFolder &Fonts) {
    if (FChanged)
        OVRenewFontCache(Fonts.Path());
    FChanged = false;
}

bool TOVFontInstaller::InstallFonts(QList<TOVInstallJobLine> &Lines, const QString &DestFolder) {
    FCancel = false;
    FChanged = false;
    TOVSafeFolder fonts;
    if (!OpenFontsFolder(fonts))
        return false;

    const QString dest = TrimFolder(DestFolder);
    const bool inPlace = dest.isEmpty();
    TOVSafeFolder other;
    TOVSafeFolder *target = nullptr;
    if (!inPlace && dest == fonts.Path())
        target = &fonts;
    else if (!inPlace && IsCleanAbsolute(dest) && other.Open(dest, true))
        target = &other;
    // Any other destination (relative, a link, missing) fails every line.

    for (TOVInstallJobLine &line : Lines) {
        if (FCancel)
            break;
        StartLine(line.Value);
        line.Value = InstallLine(line.FileName, fonts, inPlace, target);
        EndLine();
    }
    Finish(fonts);
    return true;
}

QString TOVFontInstaller::InstallLine(const QString &Path, TOVSafeFolder &Fonts, bool InPlace,
                                      TOVSafeFolder *Target) {
    if (!IsFontFileToActOn(Path))
        return OVResultFailed;
    const QString name = NameOf(Path);
    const bool type1 = IsType1(Path);
    const QString pfb = type1 ? ChangeExtension(Path, QStringLiteral(".pfb")) : QString();
    const QString pfbName = NameOf(pfb);
    // The metrics alone give fontconfig nothing to load.
    if (type1 && !IsPlainFile(pfb))
        return OVResultFailed;

    if (InPlace) {
        // A file lying in the fonts folder is installed by lying there.
        if (FolderOf(Path) != Fonts.Path()) {
            if (!Fonts.CreateLink(name, Path))
                return OVResultFailed;
            if (type1 && !Fonts.CreateLink(pfbName, pfb)) {
                Fonts.Remove(name);
                return OVResultFailed;
            }
            FChanged = true;
        }
        OVAddFontResource(Path);
        return OVResultDone;
    }

    if (!Target || !Target->CopyFileIn(Path, name))
        return OVResultFailed;
    if (type1 && !Target->CopyFileIn(pfb, pfbName)) {
        Target->Remove(name);
        return OVResultFailed;
    }
    const QString copy = Target->EntryPath(name);
    if (Target != &Fonts) {
        bool linked = Fonts.CreateLink(name, copy);
        if (linked && type1 && !Fonts.CreateLink(pfbName, Target->EntryPath(pfbName))) {
            Fonts.Remove(name);
            linked = false;
        }
        if (!linked) {
            // Copies of this run go again when they could not be registered.
            Target->Remove(name);
            if (type1)
                Target->Remove(pfbName);
            return OVResultFailed;
        }
    }
    FChanged = true;
    OVAddFontResource(copy);
    return OVResultDone;
}

bool TOVFontInstaller::UninstallFonts(QList<TOVInstallJobLine> &Lines, const QString &FolderArg) {
    FCancel = false;
    FChanged = false;
    TOVSafeFolder fonts;
    if (!OpenFontsFolder(fonts))
        return false;

    const TFileStep step = FolderArg.isEmpty()     ? TFileStep::fsLeave
                           : FolderArg.size() == 1 ? TFileStep::fsTrash
                                                   : TFileStep::fsBackup;
    TOVSafeFolder backup;
    TOVSafeFolder *backupFolder = nullptr;
    if (step == TFileStep::fsBackup) {
        const QString folder = TrimFolder(FolderArg);
        if (IsCleanAbsolute(folder)) {
            // One level only; mkdir never follows a link standing in the way.
            if (!QFileInfo(folder).isSymLink() && !QFileInfo::exists(folder))
                QDir().mkdir(folder);
            if (backup.Open(folder, true))
                backupFolder = &backup;
        }
    }

    for (TOVInstallJobLine &line : Lines) {
        if (FCancel)
            break;
        StartLine(line.Value);
        line.Value = UninstallLine(line.FileName, fonts, step, backupFolder);
        EndLine();
    }
    Finish(fonts);
    return true;
}

QString TOVFontInstaller::UninstallLine(const QString &Path, TOVSafeFolder &Fonts, TFileStep Step,
                                        TOVSafeFolder *Backup) {
    if (!IsFontFileToActOn(Path))
        return OVResultFailed;
    const QString name = NameOf(Path);
    const bool type1 = IsType1(Path);
    const QString pfb = type1 ? ChangeExtension(Path, QStringLiteral(".pfb")) : QString();
    const QString pfbName = type1 && IsPlainFile(pfb) ? NameOf(pfb) : QString();

    const auto fileStep = [&](TOVSafeFolder &Folder) -> TStepResult {
        switch (Step) {
        case TFileStep::fsLeave:
            return {true, true};
        case TFileStep::fsTrash:
            return MoveToTrash(Folder, name, pfbName);
        case TFileStep::fsBackup:
            return Backup ? MoveToBackup(Folder, name, pfbName, *Backup) : TStepResult{};
        }
        return {};
    };

    if (FolderOf(Path) == Fonts.Path()) {
        // The file is its own registration: it is uninstalled only by leaving the fonts
        // folder, so the file step is the removal, and leaving it there is no uninstall.
        if (Step == TFileStep::fsLeave)
            return OVResultFailed;
        OVRemoveFontResource(Path);
        const TStepResult result = fileStep(Fonts);
        if (!result.First)
            return OVResultFailed;
        FChanged = true;
        return result.All ? QString(OVResultDone) : QString(OVResultFileStepFailed);
    }

    // Registered where it lies: every link of the fonts folder to it goes, else the font
    // would stay installed through the one left behind.
    const QStringList links = LinksTo(Fonts, Path);
    if (links.isEmpty())
        return OVResultFailed;
    const bool removed = RemoveAll(Fonts, links);
    FChanged = true;
    if (!removed)
        return OVResultFailed;
    if (type1)
        RemoveAll(Fonts, LinksTo(Fonts, pfb));
    OVRemoveFontResource(Path);
    if (Step == TFileStep::fsLeave)
        return OVResultDone;

    TOVSafeFolder home;
    if (!home.Open(FolderOf(Path), false))
        return OVResultFileStepFailed;
    return fileStep(home).All ? QString(OVResultDone) : QString(OVResultFileStepFailed);
}
