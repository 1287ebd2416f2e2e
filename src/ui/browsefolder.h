#pragma once
// The folder chooser of every "choose a folder" command.

#include <QString>

class QWidget;

// Lets the user choose a folder (titled "Open", folders only, a path can be typed),
// starting in the folder last chosen in Dialog (ui/dialogfolders.h), else home.
// Returns its path, or empty when the user cancels or the choice is not a local folder.
QString BrowseForFolder(QWidget *Owner, const char *Dialog = nullptr);
