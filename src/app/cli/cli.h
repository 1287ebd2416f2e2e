#pragma once
// orvelfont's command-line verbs, which need no display: info, list, render, duplicates,
// print.

#include "fontlib/ovfontlist.h"

#include <QStringList>
#include <QTextStream>

// True when the arguments (without the program path) start with a word (a verb, known or
// not) or ask for help, so that no window is needed; Qt's own "-options" open the window.
bool OVIsCommandLine(const QStringList &Args);
// Runs a verb; returns the exit status (0 done, 1 a file or folder failed, 2 usage).
int OVRunCommandLine(const QStringList &Args, QTextStream &Out, QTextStream &Err);
QString OVCommandLineHelp();
// Whether a verb's argument is an option ("-x", "--name"): "-" alone is not.
bool OVIsCommandOption(const QString &Arg);
// The sort order named on a command line: none, name, file, path, size or type.
bool OVParseSortName(const QString &Text, TOVFontSortType &Sort);
