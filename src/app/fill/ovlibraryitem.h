#pragma once
// TOVLibraryItem: which item of the library is meant, without the pane that shows it: its
// kind and where it lies in the library document. The kind's names are the ones the
// settings store in "LastShowing".

#include <QString>

enum class TOVItemKind : quint8 {
    ikNone,      // no item
    ikInstalled, // the installed fonts
    ikGroup,     // a group of folders
    ikFolder,    // one folder of a group
    ikSet,       // a set of font files
    ikOpened,    // the files and folders opened in this run (TOVLibraryFill::Opened; never
                 // stored)
};

// "installed", "group", "folder", "set", or empty for ikNone and ikOpened.
QString OVItemKindName(TOVItemKind Kind);
// The kind a stored name stands for; ikNone for anything else (compared exactly).
TOVItemKind OVItemKindFromName(const QString &Name);

struct TOVLibraryItem {
    TOVItemKind Kind = TOVItemKind::ikNone;
    // The group's name (also for a folder) or the set's; empty otherwise.
    QString Name;
    // A folder's position among its group's folders; -1 otherwise.
    int Folder = -1;
};
