#pragma once
// Open Folder and Open System Font Folder: the file manager shows a font's file, or the
// fonts folder. What no program of the desktop opened is told over Owner (when given),
// with the folder to copy.

#include <QString>

class QWidget;

// Shows the folder of the font file FontPath with the file selected (nothing for an
// empty path: no current font).
void OVExploreFontFolder(const QString &FontPath, QWidget *Owner = nullptr);

// Opens the fonts folder that fonts are installed into without elevation (OVFontsFolder:
// the user's own, or the system-wide one for root), made when missing, so that fonts
// can be dropped into it. False when it cannot be made or no handler opened it.
bool OVExploreSystemFontFolder(QWidget *Owner = nullptr);
