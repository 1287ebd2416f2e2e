#pragma once
// Everything a font record holds, as text: two records that read the same are the same to
// every part of the program. Used to compare records made in different ways (from the
// file, from the record cache). Each field of TOVFontInfo and of what it holds is here;
// one added to the record belongs here too.

#include "fontlib/ovfontlist.h"

#include <QStringList>

// The record's fields, in a fixed order, as they stand: nothing is read or chosen.
QStringList OVDescribeRecord(const TOVFontInfo &Record);
// Then what the program asks of a record (its names chosen, its encodings read again when
// it has none, sort keys kept), which may change it: call it on both records of a
// comparison.
QStringList OVDescribeUse(TOVFontInfo &Record);
// A file's read: its flags, its error, whether the faces of a variable font share their
// axes, and each face (with Use, also OVDescribeUse).
QStringList OVDescribeRead(TOVFontFileRead &Read, bool Use = false);
// Every record of the list in its order.
QStringList OVDescribeList(const TOVFontList &List);
