#pragma once
// orvelfont render: the preview list drawn without a window, written as a PNG. The
// fonts of the folders are laid out by the same control the main window shows.

#include <QStringList>
#include <QTextStream>

// True when the verb draws (render, print) and so needs a graphical application object.
bool OVCommandDraws(const QString &Verb);
// Runs "render" with the arguments after the verb; exit status as the other verbs:
// 0 done, 1 a file failed (unreadable, or its face could not be drawn) or the picture
// could not be written, 2 a usage error.
int OVRunRenderCommand(const QStringList &Args, QTextStream &Out, QTextStream &Err);
// The verb's part of the help text.
QString OVRenderCommandHelp();
