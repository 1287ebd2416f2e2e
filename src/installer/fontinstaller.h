#pragma once
// The work of glyphdrop: installs and uninstalls the fonts of a job, line by line,
// writing each line's result code over its value.
//
// Installing a font puts it into the fonts folder: copied there, or registered where it
// lies (or where it was copied to) by a symbolic link in the fonts folder. Uninstalling
// removes that file or link again and then leaves the file, moves it to the trash or
// moves it to a backup folder. fontconfig's cache of the fonts folder is renewed after a
// job that changed it.
//
// This may run with an administrator's rights for a user who is not one, so nothing it
// is given is trusted: only absolute, clean paths of existing regular font files are
// acted on; it writes only into the destination, backup and fonts folders, removes only
// what it found registered in the fonts folder and the files of lines it has just
// unregistered, never follows a symbolic link it removes or moves, and refuses a
// destination or backup folder that is a link.

#include "fontlib/installjob.h"

#include <QList>
#include <QString>

#include <functional>

class TOVSafeFolder;

class TOVFontInstaller {
public:
    explicit TOVFontInstaller(const QString &FontsFolder);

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

    // An absolute, clean path ("." "..", "//" and a trailing "/" are not) of a regular
    // file, not a symbolic link, with a font file extension (.ttf .ttc .otf .pfm).
    static bool IsFontFileToActOn(const QString &Path);

private:
    enum class TFileStep { fsLeave, fsTrash, fsBackup };

    bool OpenFontsFolder(TOVSafeFolder &Fonts) const;
    QString InstallLine(const QString &Path, TOVSafeFolder &Fonts, bool InPlace,
                        TOVSafeFolder *Target);
    QString UninstallLine(const QString &Path, TOVSafeFolder &Fonts, TFileStep Step,
                          TOVSafeFolder *Backup);
    void StartLine(const QString &Value);
    void EndLine();
    void Finish(const TOVSafeFolder &Fonts);

    QString FFontsFolder;
    bool FCancel = false;
    bool FChanged = false; // the fonts folder changed: its cache needs renewing
};
