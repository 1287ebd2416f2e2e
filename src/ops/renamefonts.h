#pragma once
// Renaming font files to their fonts' names: the proposed names, and the renaming of a
// batch that keeps the private font table and the records in step.
//
// A file is never renamed over another: a row whose new name is taken fails with
// rsExists. A row that fails stops only itself; the others are renamed. Each renamed font
// is unloaded from the font table only for its rename and loaded again afterwards, under
// its new name or, when the rename failed, its old one.

#include "platform/filerename.h"

#include <QList>
#include <QString>

#include <functional>

class TOVFontInfo;
class TOVFontList;

// The file name a font is proposed to get: its display name (of a variable font, whose
// file holds all its instances, their family's name), for a Type 1 font with
// " Bold" and then " Italic" after it as its styles say, and the old extension as it was
// written (".TTF" stays upper case). Font names come from the files, so every character a
// file name must not hold ("/", NUL and the other control characters, and
// \ : * ? " < > |) becomes "_", and so does every control of the writing direction
// (U+202A to U+202E, U+2066 to U+2069), which would show a name reversed
// ("...gnp.exe.ttf"); an empty name becomes "_" and a name of dots alone becomes as many
// "_": the new name is always one name inside the file's own folder. A name longer than
// a file system takes is shortened (OVFitFileName).
QString OVProposedFileName(TOVFontInfo &Record);
// The name part of a proposal made safe as above (without the extension).
QString OVSafeFileNameBase(const QString &Name);
// Base + Ext within the 255 bytes a file name may have on the disk: Base cut at the end
// of a character (a whole letter with its marks; trailing blanks of the cut go too), Ext
// kept whole.
QString OVFitFileName(const QString &Base, const QString &Ext);

// One row of a rename: the record (of the preview list) and the new file name, a name
// only, without folder.
struct TOVRenameItem {
    TOVFontInfo *Record = nullptr;
    QString NewName;
};

// A row that could not be renamed: its files are as they were.
struct TOVRenameFailure {
    QString FileName; // its old path
    TOVRenameStatus Status = TOVRenameStatus::rsFailed;
    int Error = 0; // errno-style code
};

// How a batch ended.
struct TOVRenameOutcome {
    int Renamed = 0;
    QList<TOVRenameFailure> Failures; // in the order of the rows
};

// Called after each renamed font, once the record holds its new path (and, for Type 1,
// its new outline file) and the font is loaded again under it: the owner of the records
// moves its own state (marks, the master list's record, tags) from OldPath.
using TOVFontRenamed = std::function<void(TOVFontInfo &Record, const QString &OldPath)>;

// Renames the files of Items in order. Installed fonts are passed over without a word,
// and so is a row whose new name is the old one. A file that cannot be renamed fails its
// row only. A Type 1 font's .pfm and .pfb go together to the new name and the new name
// with ".pfb": both names must be free before either file moves, and when the .pfb
// cannot follow the .pfm goes back, so a pair is never split or paired with another's
// file. A font the font table does not hold is renamed all the same: nothing keeps a
// loaded font's file from being renamed here, so there is nothing to free first.
TOVRenameOutcome OVRenameFontFiles(const QList<TOVRenameItem> &Items,
                                   const TOVFontRenamed &OnRenamed = {});

// Moves the records of another list that still name OldPath (each face of a collection)
// to Renamed's path and, when both are Type 1, to its outline file: the master list's
// part of an OnRenamed. Returns how many records moved.
int OVFollowRename(TOVFontList &List, const TOVFontInfo &Renamed, const QString &OldPath);

// The error box text for a batch with failures, a line each (at most ten, then how many
// more): "OVSTR_MSG_ALREADY_EXISTS" with the old file name, or "OVSTR_MSG_RENAME_FAILED"
// with the old file name and the error code. Empty without failures.
QString OVRenameErrorText(const TOVRenameOutcome &Outcome);
