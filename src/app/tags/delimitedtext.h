#pragma once
// Delimited text: a list of strings written on one line, separated by a delimiter, with a
// string that holds the delimiter or the quote character enclosed in quotes (the quotes
// inside doubled). Delimiting is strict: blanks are part of the strings, and only the
// delimiter separates them. Tags texts ("serif,sans") are written this way.

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

// The strings of Text. A quoted string runs to the next lone quote (doubled quotes stand
// for one); a quote left open takes the rest of the text. Whatever follows a closing quote
// up to the next delimiter starts a string of its own. A delimiter at the very end adds an
// empty last string; an empty text has no strings.
QStringList OVSplitDelimited(QStringView Text, QChar Delimiter = u',', QChar Quote = u'"');

// The text OVSplitDelimited turns back into Strings. A single empty string is written as
// two quotes, so that it stays one string and not none.
QString OVJoinDelimited(const QStringList &Strings, QChar Delimiter = u',', QChar Quote = u'"');
