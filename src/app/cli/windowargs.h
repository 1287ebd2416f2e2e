#pragma once
// What a command line without a verb gives the window: Qt's own options ("-reverse",
// "-style NAME") and the font files and folders to open, as a file manager passes them
// ("orvelfont %F" gives paths, "%U" file:// addresses) or a user types them. A word
// after "--" is always a file or folder, also one that starts with "-".

#include <QString>
#include <QStringList>

// The verbs, which come first: info, list, render, duplicates, print, help.
bool OVIsVerbName(const QString &Word);

// Whether Word (not a verb) names a file or folder to open: a file:// address, anything
// holding a "/" or ending in a font file's extension (.ttf .ttc .otf .pfm .pfb .woff
// .woff2, any letter case), or the name of something that exists.
bool OVLooksLikePath(const QString &Word);

// The first of Args (the arguments without the program) that is an option Qt does not
// take, before any "--"; empty when there is none.
QString OVFirstUnknownOption(const QStringList &Args);
// The first word of Args, before any "--", that is neither one of Qt's options or their
// values nor a file or folder (OVLooksLikePath); empty when there is none.
QString OVFirstStrayWord(const QStringList &Args);
// The words of Args that name files and folders: all but Qt's options and their values
// and the first "--", in the order given.
QStringList OVWindowPaths(const QStringList &Args);
// The index in Args of the "--" that ends Qt's options, or -1: Qt must not see what
// follows, since a file may be called "-reverse".
qsizetype OVEndOfOptions(const QStringList &Args);

// Word as an absolute, clean path, a relative one taken from Folder (where the program
// was started) and a file:// address decoded (blanks and letters past ASCII as the
// address escapes them); empty for an address of another kind, which names no file here.
QString OVOpenedPath(const QString &Word, const QString &Folder);
