#include "ops/installjobs.h"

#include "fontlib/fontfile.h"
#include "fontlib/ovfontinfo.h"
#include "fontlib/textfile.h"
#include "platform/fontsfolder.h"
#include "platform/textcompare.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString Clean(const QString &Path) {
    return QDir::cleanPath(Path);
}

bool SameFolder(const QString &A, const QString &B) {
    if (A.isEmpty() || B.isEmpty())
        return false;
    if (OVSameFileName(Clean(A), Clean(B)))
        return true;
    const QString canonical = QFileInfo(A).canonicalFilePath();
    return !canonical.isEmpty() && OVSameFileName(canonical, QFileInfo(B).canonicalFilePath());
}

// Folder itself or anything below it.
bool IsWithin(const QString &Path, const QString &Folder) {
    if (Folder.isEmpty() || !QDir::isAbsolutePath(Path))
        return false;
    const QString path = Clean(Path);
    const QString folder = Clean(Folder);
    return OVSameFileName(path, folder) ||
           (path.size() > folder.size() && path.startsWith(folder + u'/'));
}

QString NoJobBreaks(QString Text) {
    for (QChar &c : Text)
        if (c == u'\t' || c == u'\r' || c == u'\n' || c == QChar(0))
            c = u' ';
    return Text;
}

} // namespace

TOVFontsFolders TOVFontsFolders::Current() {
    // The folder glyphdrop installs into when started without elevation, so that both
    // programs mean the same folder by "the fonts folder" (for root the system-wide one).
    return {OVFontsFolder(), OVSystemFontsFolder()};
}

TOVInstallScope OVChooseScope(TOVJobVerb Verb, const QString &Folder,
                              const TOVFontsFolders &Fonts) {
    // The user's folder first: when it is the system-wide one (run as root), this
    // process may write it and no elevation is needed.
    if (Verb == TOVJobVerb::jvInstall)
        return SameFolder(Folder, Fonts.System) && !SameFolder(Folder, Fonts.User)
                   ? TOVInstallScope::isSystem
                   : TOVInstallScope::isUser;
    if (IsWithin(Folder, Fonts.User))
        return TOVInstallScope::isUser;
    if (IsWithin(Folder, Fonts.System))
        return TOVInstallScope::isSystem;
    return TOVInstallScope::isNone;
}

TOVRegistrations TOVRegistrations::Scan(const TOVFontsFolders &Fonts) {
    TOVRegistrations found;
    found.FFonts = Fonts;
    // The system-wide folder first, so a font linked from both counts as the user's:
    // that registration goes without elevation.
    for (const QString &folder : {Fonts.System, Fonts.User}) {
        if (folder.isEmpty())
            continue;
        const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo &entry : entries) {
            if (!entry.isSymLink())
                continue;
            // As the link says, and as the installed list names it (links resolved).
            found.FLinked.insert(Clean(entry.symLinkTarget()), folder);
            const QString canonical = entry.canonicalFilePath();
            if (!canonical.isEmpty())
                found.FLinked.insert(canonical, folder);
        }
    }
    return found;
}

QString TOVRegistrations::FolderOf(const QString &FontPath) const {
    const QString path = Clean(FontPath);
    if (IsWithin(path, FFonts.User) || IsWithin(path, FFonts.System))
        return QFileInfo(path).path();
    return FLinked.value(path, QFileInfo(path).path());
}

QString OVRegistrationName(TOVFontInfo &Record) {
    QString name = Record.GetName();
    const TAdobeType1Info *type1 = Record.Type1Info();
    if (Record.Format() == TFontFileFormat::ffType1 && type1) {
        if (type1->Bold && type1->Italic)
            name += QStringLiteral(" Bolditalic");
        else if (type1->Italic)
            name += QStringLiteral(" Italic");
        else if (type1->Bold)
            name += QStringLiteral(" Bold");
    } else {
        name += QStringLiteral(" (TrueType)");
    }
    return NoJobBreaks(name);
}

bool OVIsJobPath(const QString &Path) {
    return !Path.isEmpty() && NoJobBreaks(Path) == Path;
}

TOVJobItems OVBuildInstallJob(const QList<TOVSelectedFont> &Selection, TOVInstallScope Scope) {
    TOVJobItems job;
    for (const TOVSelectedFont &font : Selection) {
        if (!font.Record || font.Record->Installed() || !OVIsJobPath(font.FileName))
            continue;
        QString value = OVRegistrationName(*font.Record);
        if (value.trimmed().isEmpty())
            value = QFileInfo(font.FileName).fileName(); // a value is never empty
        job.append({{font.FileName, value}, Scope});
    }
    return job;
}

TOVJobItems OVBuildUninstallJob(const QList<TOVSelectedFont> &Selection,
                                const QStringList &Protected, const TOVRegistrations &Registrations,
                                const TOVFontsFolders &Folders) {
    TOVJobItems job;
    for (const TOVSelectedFont &font : Selection) {
        if (!font.Record || !font.Record->Installed() || !OVIsJobPath(font.FileName))
            continue;
        const bool isProtected =
            std::any_of(Protected.cbegin(), Protected.cend(),
                        [&](const QString &P) { return OVSameFileName(P, font.FileName); });
        if (isProtected)
            continue;
        const TOVInstallScope scope =
            OVChooseScope(TOVJobVerb::jvUninstall, Registrations.FolderOf(font.FileName), Folders);
        if (scope == TOVInstallScope::isNone)
            continue;
        QString value = NoJobBreaks(font.Record->GetName());
        if (value.trimmed().isEmpty())
            value = QFileInfo(font.FileName).fileName();
        job.append({{font.FileName, value}, scope});
    }
    return job;
}

QStringList OVLoadProtectedFonts(const QString &ProgramFolder, const TOVFontsFolders &Fonts) {
    const QString file = QDir(ProgramFolder).filePath(QStringLiteral("protected.lst"));
    if (!QFileInfo::exists(file))
        return {};
    QStringList paths;
    for (const QString &line : OVLoadTextLines(file, TOVTextFallback::tfUtf8)) {
        if (line.isEmpty())
            continue;
        for (const QString &folder : {Fonts.User, Fonts.System})
            if (!folder.isEmpty())
                paths << Clean(folder) + u'/' + line;
    }
    return paths;
}

QString OVInstallDestination(int Mode, const QString &Typed, const TOVFontsFolders &Fonts) {
    switch (Mode) {
    case 1:
        return {};
    case 2:
        return Typed;
    default:
        return Fonts.User;
    }
}

QString OVUninstallFolderArgument(int Mode, const QString &BackupFolder) {
    switch (Mode) {
    case 1:
        return {};
    case 2:
        return BackupFolder;
    default:
        return QStringLiteral("-");
    }
}

QString OVBackupFolder(const QString &BackupPath, const QString &DataFolder) {
    if (BackupPath.isEmpty())
        return Clean(DataFolder + QStringLiteral("/backup"));
    if (QDir::isAbsolutePath(BackupPath))
        return Clean(BackupPath);
    return Clean(DataFolder + u'/' + BackupPath);
}

QList<std::pair<QString, QString>> OVInstalledCopies(const QList<TOVInstallJobLine> &Results,
                                                     const QString &Destination) {
    QList<std::pair<QString, QString>> copies;
    if (Destination.isEmpty())
        return copies;
    for (const TOVInstallJobLine &line : Results)
        if (line.Value == OVResultDone)
            copies.append(
                {line.FileName, Clean(Destination + u'/' + QFileInfo(line.FileName).fileName())});
    return copies;
}

QStringList OVRemovedFiles(const QList<TOVInstallJobLine> &Results, const QString &FolderArg) {
    QStringList removed;
    if (FolderArg.isEmpty())
        return removed;
    for (const TOVInstallJobLine &line : Results) {
        const bool gone = line.Value == OVResultDone || (line.Value == OVResultFileStepFailed &&
                                                         !QFileInfo(line.FileName).isSymLink() &&
                                                         !QFileInfo::exists(line.FileName));
        if (gone)
            removed << line.FileName;
    }
    return removed;
}
