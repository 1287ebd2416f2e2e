#pragma once
// orvelfont print: the font catalogue of the print dialog laid out without a display and
// written as a PDF file, each sample in its font's own face as outlines.

#include <QStringList>
#include <QTextStream>

// Runs "print" with the arguments after the verb: 0 done, 1 a file failed (unreadable,
// or its face could not be drawn) or the PDF could not be written, 2 a usage error.
int OVRunPrintCommand(const QStringList &Args, QTextStream &Out, QTextStream &Err);
// The verb's part of the help text.
QString OVPrintCommandHelp();
