#pragma once
// The 13 x 12 format icons of the properties dialog: 0 TrueType, 1 collection,
// 2 OpenType, 3 Type 1; a web font has the icon of the font it wraps.

#include "fontlib/fontfile.h"

class TOVFontInfo;

#include <QImage>

// The icon's index for a format, -1 for the formats without one.
int OVFormatIconIndex(TFontFileFormat Format);
// The icon of an index 0 .. 3; a null picture otherwise.
QImage OVFormatIcon(int Index);
// The format's text beside the icon ("True Type" ...); empty without an icon.
QString OVFormatText(TFontFileFormat Format);
// A record's format text: a web font's format and the font it wraps ("WOFF2 (Open
// Type)"); OVFormatText for any other. Its icon is that of WrappedFormat().
QString OVRecordFormatText(const TOVFontInfo &Record);
