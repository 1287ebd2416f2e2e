#pragma once
// Whether a window can be shown at all, asked before the windowing system is touched so
// that a start without a desktop ends with a clear line instead of an abort.

#include <QString>
#include <QStringList>

// True when Args (the whole command line) and the environment leave the program a
// display: a platform chosen by "-platform" or QT_QPA_PLATFORM other than the desktop
// ones counts as one (offscreen, vnc ...); else DISPLAY or WAYLAND_DISPLAY must be set.
// Otherwise false, with Reason saying what is missing.
bool OVDisplayAvailable(const QStringList &Args, QString &Reason);
