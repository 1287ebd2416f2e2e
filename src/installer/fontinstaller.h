#pragma once
// The work of glyphdrop: installs and uninstalls the fonts of a job, line by line,
// writing each line's result code over its value.
//
// Installing a font puts it into the fonts folder: copied there, or registered where it
// lies (or where it was copied to) by a symbolic link in the fonts folder. Uninstalling
// removes that file or link again and then leaves the file, moves it to the trash or
// moves it to a backup folder; a file lying in the fonts folder that is to be left there
// is taken out of use by this program's fontconfig list of rejected fonts instead
// (platform/rejectedfonts.h), and installing it again takes it off that list.
// fontconfig's cache of the fonts folder is renewed after a job that changed it.
//
// This may run with an administrator's rights for a user who is not one, so nothing it
// is given is trusted. Only absolute, clean paths are acted on; a source must be a
// regular file (never a link, FIFO or device) whose first bytes are a font of the kind
// its extension names, at most OVMaxFontFileSize bytes. It writes only into the
// destination, backup and fonts folders and the trash, removes only what it found
// registered in the fonts folder and the files of lines it has just unregistered, never
// follows a symbolic link it removes or moves, and refuses a destination or backup
// folder that is a link.
//
// For an elevated caller (platform/caller.h) it does, besides, only what the caller
// could do: every path of the job and the trash are opened with the caller's rights and
// through no symbolic link at all, files it makes in the caller's folders are the
// caller's, and only the system fonts folder (and the system-wide list of rejected
// fonts) is written with root's rights. It installs only by copying into the fonts
// folder, never in place or into another folder (the caller does those in its own
// fonts folder without elevation), and uninstalls only what is registered there.

#include "fontlib/installjob.h"
#include "platform/caller.h"
#include "platform/rejectedfonts.h"
#include "platform/safefolder.h"

#include <QList>
#include <QString>

#include <functional>

class TOVFontInstaller {
public:
    explicit TOVFontInstaller(const QString &FontsFolder, TOVCaller Caller = TOVCaller::Self());

    // Called before each line with its incoming value, and after it; the window shows
    // progress and lets pending events run there, which is when Cancel can come.
    std::function<void(const QString &Value)> OnLineStart;
    std::function<void()> OnLineDone;

    // Stops the job before its next line; the lines not reached keep their values.
    void Cancel() { FCancel = true; }
    bool IsCancelled() const { return FCancel; }
    QString FontsFolder() const { return FFontsFolder; }

    // DestFolder: empty registers the files where they are; otherwise they are copied
    // there (the fonts folder itself, or any other folder, which then gets links).
    // "1" installed, "0" not. False, every line unchanged, when the fonts folder cannot
    // be opened or made.
    bool InstallFonts(QList<TOVInstallJobLine> &Lines, const QString &DestFolder);
    // FolderArg: empty leaves the files, one character trashes them, more is the backup
    // folder (made, one level, when missing). "1" done, "0" not registered or not
    // removable (file untouched), "2" unregistered but the file step failed.
    bool UninstallFonts(QList<TOVInstallJobLine> &Lines, const QString &FolderArg);

private:
    enum class TFileStep { fsLeave, fsTrash, fsBackup };
    struct TSource;
    struct TStepResult {
        bool First = false; // the line's own file went
        bool All = false;   // and its Type 1 outline too, if any
    };

    // Opens the fonts folder and reads the rejected fonts; false when the folder cannot
    // be had. Clears the cancel flag.
    bool BeginJob();
    // The one loop of both jobs: Work gives each line's result from its path.
    void RunLines(QList<TOVInstallJobLine> &Lines,
                  const std::function<QString(const QString &Path)> &Work);
    QString InstallLine(const QString &Path, bool InPlace, TOVSafeFolder *Target);
    QString UninstallLine(const QString &Path, TFileStep Step, TOVSafeFolder *Backup);

    // Links the caller's paths may go through: none at all for an elevated caller.
    TOVLinks CallerLinks(TOVLinks Plain) const;
    bool OpenSource(const QString &Path, TSource &Source) const;
    // The fonts folder's entries for Source: its name and, for Type 1, its outline's.
    QStringList FontsEntries(const TSource &Source) const;
    // Takes the entries a line installed off the list of rejected fonts.
    bool Admit(const TSource &Source);
    TStepResult FileStep(TOVSafeFolder &Folder, const QString &Name, const QString &PfbName,
                         TFileStep Step, TOVSafeFolder *Backup);

    QString FFontsFolder;
    TOVCaller FCaller;
    TOVSafeFolder FFonts;
    TOVRejectedFonts FRejected;
    bool FCancel = false;
    bool FChanged = false; // the fonts folder changed: its cache needs renewing
};
