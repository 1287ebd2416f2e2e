#pragma once
// The font files the system knows as installed, as its font configuration lists them.
//
// The configuration is read once and kept; after fonts were added to or removed from a
// fonts folder, OVRefreshSystemFonts makes the next listing see the change.

#include <QStringList>

// Every font file the system's font configuration lists, each path once (a collection is
// listed once, not once per member), in the order the configuration gives them. Paths
// are as configured: a symbolic link in a fonts folder is listed as the link.
QStringList OVSystemFontFiles();

// Reloads the font configuration and the caches of its folders, so that files added to
// or removed from a fonts folder since the last listing show. Returns false when the
// configuration could not be reloaded; the previous view then stays.
bool OVRefreshSystemFonts();
