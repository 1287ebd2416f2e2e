#pragma once
// What the verbs that read folders share: the font files of folders (or folder trees),
// loaded as the main window loads a library item's fonts, every folder and file that
// cannot be read named on standard error; and the text of an option as typed.

#include "fontlib/ovfontlist.h"
#include "platform/filestatus.h"
#include "platform/languagecoverage.h"

#include <QStringList>
#include <QTextStream>

// "\n" typed on a command line stands for a line break, "\\" for a backslash.
QString OVUnescapeCommandText(const QString &Text);

// The languages of a --covers value ("ko,hu": fontconfig's tags, as "fc-list :lang=ko"
// takes them, in any letter case); false, with the problem written to Err ("orvelfont
// VERB: ..."), when one is no language fontconfig knows or the list is empty.
bool OVParseCoversOption(const QString &Value, const QString &Verb, TOVLanguageSet &Languages,
                         QStringList &Tags, QTextStream &Err);

// How reading the folders went.
struct TOVFolderResult {
    bool Failed = false;        // a folder or a file could not be read (named on Err)
    bool AnyFolderRead = false; // at least one of the folders given could be listed
};

// Appends the font files (.ttf, .ttc, .otf, .pfm, .woff, .woff2, not empty; named pipes
// and devices are no files here) lying directly in each folder, with Tree also in every
// folder below it (each folder once, however it is reached), in path order. A folder that is
// missing or cannot be listed, given or met below, is named on Err ("orvelfont VERB: ...").
// Each file is looked at once, on several threads; its status goes to Statuses when given.
TOVFolderResult OVFolderFontFiles(const QStringList &Folders, bool Tree, const QString &Verb,
                                  QStringList &Files, QTextStream &Err,
                                  std::vector<TOVFileStatus> *Statuses = nullptr);

// Adds FileName to List as TOVFontList::Add does, except that a collection that cannot
// be opened raises code 1 as any other font file does: the verbs name every file they
// could not read, where the list passes over such a collection.
void OVAddFontFile(TOVFontList &List, const QString &FileName);
// The same for what reading FileName gave already.
void OVAddFontRead(TOVFontList &List, TOVFontFileRead Read);

// Adds the font files of the folder trees to Master (OVFolderFontFiles with Tree), an
// installed font marked so, any other made drawable for the run. A file that cannot be
// read is named on Err with its error code and message.
TOVFolderResult OVAddFolderFonts(const QStringList &Folders, TOVFontList &Master,
                                 const QString &Verb, QTextStream &Err);
