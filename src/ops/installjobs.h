#pragma once
// The jobs of the Install and Uninstall commands, from the working selection to the
// lines glyphdrop gets, and what the answers mean for the files.
//
// Two fonts folders are this program's to change: the user's own (no rights needed) and
// the system-wide one (/usr/local/share/fonts, through elevation). One glyphdrop run
// serves one of them, so each job line carries the scope it is run in. Fonts registered
// anywhere else came with the system (files the distribution's packages own) and are
// never uninstalled here.

#include "fontlib/installjob.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class TOVFontInfo;

enum class TOVJobVerb : quint8 { jvInstall, jvUninstall };

enum class TOVInstallScope : quint8 {
    isNone,   // not this program's to change: left out of the job
    isUser,   // glyphdrop as the user, for the user's fonts folder
    isSystem, // glyphdrop elevated, for the system-wide fonts folder
};

// The two fonts folders this program changes.
struct TOVFontsFolders {
    QString User;   // what glyphdrop changes when started without elevation
    QString System; // what it changes elevated
    // OVFontsFolder() and OVSystemFontsFolder() of this process: the same folder twice
    // for a process that may write the system-wide one (root).
    static TOVFontsFolders Current();
};

// Which glyphdrop run serves a change in Folder. Install: Folder is the destination
// (empty: registered in place, which a link in the user's folder does; the system-wide
// folder itself needs elevation; any other folder gets the copies and the user's folder
// the links). Uninstall: Folder holds the font's registration (TOVRegistrations); only
// the two fonts folders and what lies below them are this program's.
TOVInstallScope OVChooseScope(TOVJobVerb Verb, const QString &Folder, const TOVFontsFolders &Fonts);

// Where the installed fonts are registered: the file itself inside a fonts folder, or a
// symbolic link in one of them (the top level, where glyphdrop makes its links).
class TOVRegistrations {
public:
    // Reads the links of both fonts folders.
    static TOVRegistrations Scan(const TOVFontsFolders &Fonts);
    // The folder holding FontPath's registration; the file's own folder when no link
    // stands for it.
    QString FolderOf(const QString &FontPath) const;

private:
    TOVFontsFolders FFonts;
    QHash<QString, QString> FLinked; // target path -> fonts folder holding a link to it
};

// One font of the working selection: the path the selection names and its record.
struct TOVSelectedFont {
    QString FileName;
    TOVFontInfo *Record = nullptr;
};

// One line of a job and the glyphdrop run it goes to.
struct TOVJobItem {
    TOVInstallJobLine Line;
    TOVInstallScope Scope = TOVInstallScope::isUser;
};
using TOVJobItems = QList<TOVJobItem>;

// The name a font is registered under: its display name with " Bold", " Italic" or
// " Bolditalic" for a Type 1 font whose styles say so, " (TrueType)" for every other.
// Characters a job line cannot carry (TAB, CR, LF, NUL) become blanks.
QString OVRegistrationName(TOVFontInfo &Record);

// A path a job line can carry: not empty, without TAB, CR, LF or NUL.
bool OVIsJobPath(const QString &Path);

// The install job: every selected font not installed yet, in selection order, with its
// registration name, all in Scope (OVChooseScope of the destination).
TOVJobItems OVBuildInstallJob(const QList<TOVSelectedFont> &Selection, TOVInstallScope Scope);
// The uninstall job: every selected installed font that is not protected and whose
// registration is this program's, with its display name and its scope.
TOVJobItems OVBuildUninstallJob(const QList<TOVSelectedFont> &Selection,
                                const QStringList &Protected, const TOVRegistrations &Registrations,
                                const TOVFontsFolders &Folders);

// "protected.lst" in ProgramFolder: each line a bare file name standing for that name in
// the fonts folders (both of them), as full paths. Read as UTF-8 unless a byte-order
// mark says otherwise; empty lines are skipped; no file, no entries. Throws EOVFileError
// (fontlib/textfile.h) when the file exists but cannot be read: nothing should be
// uninstalled without it.
QStringList OVLoadProtectedFonts(const QString &ProgramFolder, const TOVFontsFolders &Fonts);

// The folder argument of an install: mode 0 Fonts.User, 1 empty (in place),
// 2 the typed folder.
QString OVInstallDestination(int Mode, const QString &Typed, const TOVFontsFolders &Fonts);
// The folder argument of an uninstall: mode 0 "-" (to the trash), 1 empty (files left),
// 2 the backup folder.
QString OVUninstallFolderArgument(int Mode, const QString &BackupFolder);
// The backup folder from the setting BackupPath: empty gives DataFolder/backup, a bare
// name (no "/") or any other relative path lies in DataFolder, an absolute path is taken
// as it is.
QString OVBackupFolder(const QString &BackupPath, const QString &DataFolder);

// Install results: for each line installed ("1") by copy, its file and the copy's path,
// so tags can follow. Nothing when Destination is empty (registered in place).
QList<std::pair<QString, QString>> OVInstalledCopies(const QList<TOVInstallJobLine> &Results,
                                                     const QString &Destination);
// Uninstall results: the files deleted or moved away, whose tags go: "1" lines when the
// folder argument is not empty, and "2" lines whose file is gone all the same (a Type 1
// font whose .pfm moved but whose .pfb did not); a "2" file still in place keeps them.
QStringList OVRemovedFiles(const QList<TOVInstallJobLine> &Results, const QString &FolderArg);
