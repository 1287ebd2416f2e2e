#pragma once
// Text comparison as the user's locale orders words, without regard to case. Safe on any
// thread.

#include <QCollator>
#include <QCollatorSortKey>
#include <QString>

// < 0, 0 or > 0 as A sorts before, with or after B in the user's locale, ignoring case.
int OVCompareText(const QString &A, const QString &B);
// A key whose compare() orders as OVCompareText does; cheaper when sorting many texts.
QCollatorSortKey OVSortKey(const QString &Text);
// The collator both use, for a thread that makes many keys: its sortKey() is OVSortKey's,
// and each thread holding its own copy keeps the threads from waiting on one another.
QCollator OVTextCollator();
// Whether two paths name the same file name text. Linux file systems tell letter case
// apart, so paths compare exactly here.
bool OVSameFileName(const QString &A, const QString &B);
// The text two paths share exactly when OVSameFileName holds them the same: a key for
// looking file names up in a hash.
QString OVFileNameKey(const QString &Path);
// Rebuilds the collator after the locale variables changed (tests).
void OVRefreshCollator();
