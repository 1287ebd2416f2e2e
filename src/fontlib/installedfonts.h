#pragma once
// The installed font files as the program lists them: what the system's font
// configuration knows (platform/installedfonts.h), in the names the rest of the program
// uses for font files.

#include <QStringList>

// Clears List and fills it with the full paths of the installed font files, each once:
// the TrueType, OpenType, collection and web font files the system's font configuration
// knows, and for a Type 1 font its .pfm when one lies beside the .pfb (a .pfb without one
// is left out, like every other file IsFontFileExt rejects). A symbolic link stands for its
// target: the list holds the target's path, as for a font registered in place.
void EnumInstalledFonts(QStringList &List);

// Makes the next EnumInstalledFonts see fonts added to or removed from a fonts folder
// since the last one. False when the font configuration could not be reloaded.
bool RefreshInstalledFonts();
