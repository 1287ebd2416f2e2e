#pragma once
// Where the program's own data (lang/, skin/, protected.lst) lies.

#include <QString>

// The folder of the running program (QCoreApplication::applicationDirPath()).
QString OVProgramFolder();
// The folder holding lang/ and skin/: the program's folder when it has a "lang" folder (a
// build tree or a portable copy), else the installed data folder <prefix>/share/orvelfont
// beside <prefix>/bin when that has one, else the program's folder.
QString OVDataFolder();
