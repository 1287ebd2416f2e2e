#pragma once
// TPrintLayout: the numbers of a printed font catalogue, one record for the printer and
// one for the preview, and the arithmetic that fills it. All lengths are in device
// pixels of the target; real numbers become pixels by truncation toward zero.

#include <QColor>
#include <QList>
#include <QString>

class QPagedPaintDevice;

struct TPrintLayout {
    int PageWidth = 0; // printable page size
    int PageHeight = 0;
    int MarginLeft = 0;
    int MarginRight = 0;
    int MarginTop = 0;
    int MarginBottom = 0;
    int NameHeight = 0;  // a font's name line
    int LineHeight = 0;  // one sample line; 0 means measure it
    int EntryHeight = 0; // one font's entry
    int LineSpace = 0;   // gap between entries
    int Dpi = 0;         // vertical resolution of the target
    int FromPage = -1;   // page range, -1 and -1 for all
    int ToPage = -1;
    int PageCount = 0;      // computed
    int PerPage = 0;        // entries per page, computed
    unsigned OddEven = 0;   // 0 all pages, 1 odd pages only, 2 even pages only
    unsigned FontSize = 16; // sample size in points
    bool PrintFileName = false;
    QColor TitleColor;
    QColor NameColor;
    QColor TextColor;
    QString Title;      // at most MaxTitle characters
    QString SampleText; // at most MaxSampleText characters, lines split at line breaks
    int SampleLines = 1;
    QPagedPaintDevice *Printer = nullptr; // set only when printing

    static constexpr int MaxTitle = 255;
    static constexpr int MaxSampleText = 511;

    void SetTitle(const QString &Value) { Title = Value.left(MaxTitle); }
    void SetSampleText(const QString &Value) { SampleText = Value.left(MaxSampleText); }
};

// The numbers of the dialog's boxes; a box holding no number gives the default.
struct TPrintNumbers {
    double Top = 25;
    double Bottom = 15;
    double Left = 12;
    double Right = 12;
    double LineHeight = 7; // millimetres
    double LineSpace = 7;
    int FontSize = 16; // points

    // Reads the boxes' texts (a number with "." as decimal point); each empty or
    // unreadable text, or a negative number, keeps its default.
    static TPrintNumbers FromTexts(const QString &Top, const QString &Bottom, const QString &Left,
                                   const QString &Right, const QString &LineHeight,
                                   const QString &LineSpace, const QString &FontSize);
};

// Millimetres at Dpi pixels per inch: Mm x 0.0393700787 x Dpi, truncated.
int OVMmToPixels(double Mm, int Dpi);
// A length of Dpi x Factor, truncated (the gaps of the page painter: 0.061 inch ...).
int OVDpiPart(int Dpi, double Factor);

// Page size and lengths of a target. The margins left and right use DpiX, everything
// vertical DpiY, which also becomes Dpi; OddEven and the range stay as they are.
void OVSetPrintLengths(TPrintLayout &Layout, const TPrintNumbers &Numbers, int PageWidth,
                       int PageHeight, int DpiX, int DpiY);

// Entry height, entries per page and page count for FontCount fonts, from the measured
// height of a name line's text ("Ag" in the name font) and, when LineHeight is 0, of a
// sample line ("Ag" and a Hangul syllable at FontSize). A page with no room for one
// entry gives no pages at all.
void OVMeasurePrintLayout(TPrintLayout &Layout, int FontCount, int NameTextHeight,
                          int SampleTextHeight);

// The range typed in "Pages:": one page number n (n to n) or two joined by "-" (from to
// to), blanks around the text allowed. Page numbers start at 1; a range that ends
// before it starts, a missing number ("2-") and anything else are not a range.
bool OVParsePageRange(const QString &Text, int &From, int &To);

// Whether page Page (1 .. PageCount) is printed under the range and odd/even choice.
bool OVPrintsPage(const TPrintLayout &Layout, int Page);
// The pages printed, in order; empty when none is.
QList<int> OVPagesToPrint(const TPrintLayout &Layout);

// The sample's lines, as many as SampleLines counts (at least one).
QStringList OVSampleLines(const QString &SampleText);
