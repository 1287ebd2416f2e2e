#pragma once
// Showing files and folders in the desktop's file manager.

#include <QString>

#include <functional>

// Shows the folder of the file Path in the file manager with the file selected, through
// the file manager's ShowItems call on the session bus (org.freedesktop.FileManager1).
// When no file manager answers it, the folder is opened with the desktop's default
// handler instead, and OnFailed runs when that fails too. Returns at once; the answer is
// taken in the event loop.
void OVShowFileInFolder(const QString &Path, std::function<void()> OnFailed = {});

// Opens a folder or a file with the desktop's default handler (the file manager for a
// folder, the font viewer for a font file). False when none could be started.
bool OVOpenWithDesktop(const QString &Path);
