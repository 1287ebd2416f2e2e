#pragma once
// What the drawing verbs share: the fonts of folders trees loaded as the main window
// loads a library item's fonts, and the text of an option as typed.

#include "fontlib/ovfontlist.h"

#include <QStringList>
#include <QTextStream>

// "\n" typed on a command line stands for a line break, "\\" for a backslash.
QString OVUnescapeCommandText(const QString &Text);

// Adds every font file (.ttf, .ttc, .otf, .pfm, .woff, .woff2, not empty) in each folder and in
// every folder below it to Master, in path order; an installed font is marked so, any other is made
// drawable for the run. Unreadable files and missing folders are written to Err
// ("orvelfont VERB: no such folder: ..."); false when any was.
bool OVAddFolderFonts(const QStringList &Folders, TOVFontList &Master, const QString &Verb,
                      QTextStream &Err);
