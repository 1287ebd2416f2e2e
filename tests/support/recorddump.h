#pragma once
// Everything a font record holds, as text: two records that read the same are the same to
// every part of the program. Used to compare records made in different ways (from the
// file, from the record cache). Each field of TOVFontInfo and of what it holds is here;
// one added to the record belongs here too.

#include "fontlib/ovfontlist.h"

#include <QStringList>

// The record's fields, in a fixed order. Reads what it needs as the program would (the
// display name is chosen), so call it on both records of a comparison.
QStringList OVDescribeRecord(TOVFontInfo &Record);
// A file's read: its flags, its error and each face.
QStringList OVDescribeRead(TOVFontFileRead &Read);
// Every record of the list in its order.
QStringList OVDescribeList(const TOVFontList &List);
