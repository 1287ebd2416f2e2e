#pragma once
// TOVTags: the tags database, "tags.list" in the user data folder. It maps the full path
// of a font file to the font's tags.
//
// The file is text in UTF-8 with a byte-order mark and CR LF line ends, one line per
// tagged font: the path, a tab, and the tags text, which is the font's tags as delimited
// text ("," between tags, a tag holding a comma or a double quote enclosed in double
// quotes with its quotes doubled, a single empty tag written as two double quotes; see
// delimitedtext.h). Paths compare exactly, as Linux file systems tell letter case apart
// ("One.ttf" and "one.ttf" are two files with tags of their own). Lines the program does
// not understand (no tab) are kept as they are and written back unchanged.
//
// The data lives in memory; nothing is written until Save.

#include "app/tags/ovhashedstringlist.h"
#include "platform/drives.h"

#include <QString>
#include <QStringList>

#include <functional>

// The tags of a tags text, in order (the delimited-text rules with "," and double quote).
QStringList OVSplitTags(const QString &Text);

class TOVTags {
public:
    // Where a vanished path may lie now, or empty (see Load).
    using TPathMover = std::function<QString(const QString &Path)>;

    static constexpr QChar Separator = u'\t';

    TOVTags();

    // One line per tagged font file: path, tab, tags text.
    const TOVHashedStringList &Entries() const { return FEntries; }
    // The file Load was given.
    const QString &FileName() const { return FFileName; }
    // Lines were removed since the last Save.
    bool Dirty() const { return FDirty; }

    // Takes the lines of Path (a missing file gives an empty database). When the program
    // runs from a removable medium or an optical disc (ProgramMedium, the kind of the
    // program's drive, is dtRemovable or dtCDRom), a line whose file is gone gets the path
    // MoveVanished gives for it, when that file exists.
    // Throws EOVFileError when the file is there but cannot be read; the database is then
    // empty and Save refuses to write over that file, so its tags are not lost.
    void Load(const QString &Path, const TPathMover &MoveVanished = {},
              TOVDriveType ProgramMedium = dtUnknown);
    // Purge, then writes every line to Path, or to FileName when Path is empty, replacing
    // the file only once all is written. Throws EOVFileError when it cannot; the file
    // then stays as it was and the tags stay in memory for the next Save.
    void Save(const QString &Path = {});
    // When Dirty: drops the lines with an empty tags text and clears Dirty. Lines without
    // a tab stay.
    void Purge();

    // Position of the line of Path in Entries, or -1.
    int IndexOfFont(const QString &Path) const;
    // The tags text of Path; empty when it has none.
    QString GetTags(const QString &Path) const;
    // Appends a line for Path with the normalised Text (without looking for a line Path
    // may have already: the new line answers from now on) and returns that text. Text
    // without any tag adds nothing and gives empty, as does a path that holds a tab or a
    // line break (it could not be written as one line).
    QString AddEntry(const QString &Path, const QString &Text);
    // When Path has a line: gives it the normalised Text and returns that, or with no tag
    // in Text clears the tags of Path and returns empty. Without a line nothing changes
    // and the result is empty.
    QString SetTags(const QString &Path, const QString &Text);
    // Removes the line of Path (and any older line of the same path) and sets Dirty; false
    // when Path had no line.
    bool ClearTags(const QString &Path);

    // Text split into tags, each without blanks around it, joined again by the delimited
    // text rules: " serif , sans " gives "serif,sans". Empty when Text holds no tag. A
    // line break inside a tag becomes a blank, so a tag always stays on its line.
    static QString NormalizeTags(const QString &Text);

private:
    TOVHashedStringList FEntries;
    QString FFileName;
    bool FDirty = false;
    // FFileName exists but could not be read: writing it would replace tags never seen.
    bool FUnread = false;
};
