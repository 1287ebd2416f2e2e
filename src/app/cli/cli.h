#pragma once
// orvelfont's command-line verbs, which need no display: info, list, render, duplicates,
// print.

#include "fontlib/ovfontlist.h"

#include <QStringList>
#include <QTextStream>

// True when the arguments (without the program path) are for the command line: they
// start with a verb, ask for help or the version, or hold an option Qt does not take or a
// word that is neither a verb nor a file or folder (windowargs.h), which get the usage
// text. Otherwise the window opens with Qt's own options and the files and folders named.
bool OVIsCommandLine(const QStringList &Args);
// Runs a verb; returns the exit status (0 done, 1 a file or folder failed, 2 usage).
int OVRunCommandLine(const QStringList &Args, QTextStream &Out, QTextStream &Err);
QString OVCommandLineHelp();
// Whether a verb's argument is an option ("-x", "--name"): "-" alone is not.
bool OVIsCommandOption(const QString &Arg);
// The sort order named on a command line: none, name, file, path, size or type.
bool OVParseSortName(const QString &Text, TOVFontSortType &Sort);
