#pragma once
// Where fonts are installed on this system, and telling fontconfig that a fonts folder
// changed. A font is installed when its file, or a symbolic link to it, lies in a
// fonts folder that fontconfig reads.

#include <QString>

// The user's own fonts folder: $XDG_DATA_HOME/fonts, else ~/.local/share/fonts.
QString OVUserFontsFolder();
// The system-wide fonts folder for fonts the administrator adds: /usr/local/share/fonts.
QString OVSystemFontsFolder();
// The folder this process installs into: the system-wide one when the process may
// write it (or create it) and fontconfig reads it, else the user's own. The one answer
// to "which fonts folder" for both programs: the install dialog's default, the folder
// glyphdrop works in when not elevated, and Open System Font Folder.
QString OVFontsFolder();

// True when this process (its effective ids) may create entries in Folder, or, when
// Folder does not exist yet, in the nearest folder above it that does.
bool OVIsFolderWritable(const QString &Folder);
// True when Folder is one of the font folders of the current fontconfig configuration
// (FONTCONFIG_FILE and the rest of fontconfig's environment apply).
bool OVFontconfigReadsFolder(const QString &Folder);

// Renews fontconfig's cache of Folder with fc-cache (from the system's own bin folder,
// never from PATH) and waits for it. False when fc-cache is missing or failed.
bool OVRenewFontCache(const QString &Folder);
