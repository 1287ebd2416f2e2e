#pragma once
// What ties the three programs' windows to the desktop: the application icon and the
// desktop entry they belong to (org.orvelfont.OrvelFont).
//
//   QApplication app(argc, argv);
//   OVApplyDesktopIdentity();

#include <QIcon>
#include <QString>

// The icon's theme folder: <DataFolder>/icons/hicolor beside lang/ (the build tree, a
// portable copy), else <DataFolder>/../icons/hicolor (the install's <prefix>/share).
// Empty when neither holds the icon.
QString OVIconThemeFolder(const QString &DataFolder);

// The application icon at every size found there, else the icon theme's.
QIcon OVApplicationIcon(const QString &DataFolder);

// Sets the icon of every window of this run (OVApplicationIcon of OVDataFolder) and the
// desktop entry its windows belong to, where Wayland shells take the icon from.
void OVApplyDesktopIdentity();
