#pragma once
// The arithmetic of Export As Image and the names of the files it writes. No widgets.

#include <QString>
#include <QStringList>

struct TOVExportExtent {
    int Width = 0;       // the widest sample line and a margin of 4 on each side
    int Height = 0;      // all blocks
    int BlockHeight = 0; // one font's block
    int NameLineHeight = 0;
    int SampleLineHeight = 0;
};

// FontCount blocks of a name line (NameTextHeight of "Apg" in the name font, plus 4) and
// SampleLines lines each SampleLineHeight plus 4 high (the tallest face's "Apgu"). No
// fonts give an empty extent.
TOVExportExtent OVMeasureExport(int FontCount, int SampleLines, int WidestLine,
                                int SampleLineHeight, int NameTextHeight);

// The character that stands for one a file name cannot hold.
inline constexpr char16_t OVFileNameReplacement = u'_';

// A display name made into a file name base that stays in its folder: the characters a
// file name cannot hold (\ / : * ? " < > |) and control characters become "_"; a name
// that is empty or all dots becomes "_" plus it; the result is cut so that it and
// Suffix fit the 255 bytes a file name may have.
QString OVSafeFileName(const QString &Name, const QString &Suffix);

// The file names of one export of a picture per font: each safe name with Suffix, a
// name that an earlier font of the same export took (letter case aside) numbered
// "name (2)", "name (3)" ..., so no picture of the export replaces another.
QStringList OVExportFileNames(const QStringList &Names, const QString &Suffix);
