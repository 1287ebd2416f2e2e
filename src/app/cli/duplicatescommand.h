#pragma once
// orvelfont duplicates: the duplicate search of the Find Duplicates window for scripts,
// printed as one JSON object.

#include <QStringList>
#include <QTextStream>

// Runs "duplicates" with the arguments after the verb: 0 done (whatever was found), 1 a
// folder or a file could not be read, 2 a usage error.
int OVRunDuplicatesCommand(const QStringList &Args, QTextStream &Out, QTextStream &Err);
// The verb's part of the help text.
QString OVDuplicatesCommandHelp();
