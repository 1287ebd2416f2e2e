#pragma once
// The font files the system knows as installed, as its font configuration lists them.
//
// The configuration is read once and kept, and built again when it or its folders
// changed: each listing checks first, so a list taken after fonts were installed or
// uninstalled shows them.

#include <QStringList>

// Every font file the system's font configuration lists, each path once (a collection is
// listed once, not once per member), in the order the configuration gives them. Paths
// are as configured: a symbolic link in a fonts folder is listed as the link.
QStringList OVSystemFontFiles();

// Reloads the font configuration and the caches of its folders, so that files added to
// or removed from a fonts folder since the last listing show. Returns false when the
// configuration could not be reloaded; the previous view then stays.
bool OVRefreshSystemFonts();

// Reloads the font configuration when it changed since it was last built or checked: a
// configuration file or folder, a font folder, or one of this program's lists of fonts
// taken out of use (platform/rejectedfonts.h), compared to the nanosecond. fontconfig's
// own check, FcConfigUptoDate, only reports and sees whole seconds, so a font installed
// in the second of the last check would stay unseen. True when it reloaded.
bool OVRefreshSystemFontsIfChanged();
