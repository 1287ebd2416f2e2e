#pragma once
// The windowed start of OrvelFont: one instance per user, the main window, the progress
// and message windows, the event loop.

#include <QStringList>

// Runs the program with its window and returns the exit status: 0 after the window
// closed or after handing over to a running instance; 1 when the window could not be
// built (the reason was shown); 3 when there is no display to show it on (one line on
// standard error says so, after one for each of Paths that is not there). Paths
// (absolute) are shown as the opened files, by this window or by the one running.
int OVRunWindowed(int &Argc, char **Argv, const QStringList &Paths = {});
