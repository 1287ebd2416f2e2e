#pragma once
// The page painter of the font catalogue, for the preview and for the printer alike, and
// the building of a layout for a target. Samples come from each record's own face:
// raster glyphs on a picture (the preview), outlines on a printer or PDF, so a printed
// page is sharp at any resolution.

#include "tools/printlayout.h"
#include "tools/toolfont.h"

#include <QList>
#include <QStringList>

class QPagedPaintDevice;
class QPainter;
class QPaintDevice;

// What the dialog's boxes and choices hold, apart from the target.
struct TOVCatalogue {
    TPrintNumbers Numbers;
    QColor TitleColor = Qt::black;
    QColor NameColor = Qt::black;
    QColor TextColor = Qt::black;
    QString Title;
    QString SampleText;
    int SampleLines = 1;
    bool PrintFileName = false;
    unsigned OddEven = 0;
    int FromPage = -1;
    int ToPage = -1;
};

enum class TOVSampleDrawing : quint8 { sdRaster, sdVector };

// A layout for a target of the given printable page size and resolutions, measured on
// Device (the printer, or a picture at the screen's resolution for the preview).
TPrintLayout OVBuildPrintLayout(const TOVCatalogue &Catalogue, QPaintDevice &Device, int PageWidth,
                                int PageHeight, int DpiX, int DpiY, int FontCount);

// The line height and line space the dialog starts with, in whole millimetres: the
// height of "Apg" at FontSize on the screen, and a fifth of it.
void OVDefaultLineHeights(int FontSize, int ScreenDpi, int &LineHeightMm, int &LineSpaceMm);

// Paints every page the layout prints (OVPrintsPage) onto Painter; with Layout.Printer
// set, each page after the first starts a new page of it. ScreenDpi sets the width of
// the header rule (Dpi / ScreenDpi). Returns the files whose face could not be drawn;
// their entries say so in place of the sample.
QStringList OVPaintPages(QPainter &Painter, const QList<TOVToolFont> &Fonts,
                         const TPrintLayout &Layout, int ScreenDpi, TOVSampleDrawing Drawing);

struct TOVPrintResult {
    bool Ok = false;
    QString Error;      // why nothing or not all was printed
    int Pages = 0;      // pages painted
    QStringList Failed; // files whose face could not be drawn
};

// Prints the catalogue on a printer or PDF writer that has not started yet: a layout
// for its printable area and resolution, then every page it prints as outlines. A
// layout that prints no page (margins leave no room, a range past the end) prints
// nothing and says so.
TOVPrintResult OVPrintCatalogue(QPagedPaintDevice &Device, const QList<TOVToolFont> &Fonts,
                                const TOVCatalogue &Catalogue, int ScreenDpi);
