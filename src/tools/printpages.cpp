#include "tools/printpages.h"

#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QFontMetrics>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>

namespace {

// The height of a line of text in Font on Device, whatever the text ("Ag", "Apg"): the
// font's line, not the ink of those letters.
int TextHeight(const QFont &Font, QPaintDevice &Device) {
    return QFontMetrics(Font, &Device).height();
}

// Text with the top of its line at (X, Y), as the page's coordinates are tops.
void TextOut(QPainter &P, int X, int Y, const QString &Text) {
    P.drawText(QPoint(X, Y + P.fontMetrics().ascent()), Text);
}

class TPagePainter {
public:
    TPagePainter(QPainter &Painter, const QList<TOVToolFont> &Fonts, const TPrintLayout &Layout,
                 int ScreenDpi, TOVSampleDrawing Drawing)
        : P(Painter)
        , FFonts(Fonts)
        , L(Layout)
        , FScreenDpi(ScreenDpi > 0 ? ScreenDpi : 96)
        , FDrawing(Drawing)
        , FLines(OVSampleLines(Layout.SampleText)) {}

    QStringList Run() {
        bool first = true;
        for (const int page : OVPagesToPrint(L)) {
            if (!first && L.Printer)
                L.Printer->newPage();
            first = false;
            Page(page);
        }
        return FFailed;
    }

private:
    int Part(double Factor) const { return OVDpiPart(L.Dpi, Factor); }

    void Page(int PageNo) {
        const int y0 = L.MarginTop - Part(0.07);
        P.setPen(QPen(OVGrey, std::max(1, L.Dpi / FScreenDpi), Qt::SolidLine, Qt::FlatCap));
        P.drawLine(L.MarginLeft, y0, L.PageWidth - L.MarginRight, y0);

        P.setFont(OVTahoma(10));
        P.setPen(Qt::black);
        const int agHeight = P.fontMetrics().height();
        TextOut(P, L.MarginLeft + Part(0.04), y0 - agHeight - Part(0.08),
                LangStr(QString::fromLatin1(LK_FONTLIST_BY_ORVELFONT)));

        P.setFont(OVTahoma(10, true));
        P.setPen(L.TitleColor);
        const QFontMetrics title = P.fontMetrics();
        TextOut(P, (L.PageWidth - title.horizontalAdvance(L.Title)) / 2,
                y0 - title.height() - Part(0.16), L.Title);

        P.setFont(OVTahoma(8));
        P.setPen(OVGrey);
        const QString size = LangFormat(QString::fromLatin1(LK_PRINT_FONTSIZE), {L.FontSize});
        const QFontMetrics note = P.fontMetrics();
        TextOut(P, L.PageWidth - L.MarginRight - Part(0.04) - note.horizontalAdvance(size),
                y0 - note.height() - 8, size);

        int y = L.MarginTop;
        for (int k = 0; k < L.PerPage; ++k) {
            const qint64 i = qint64(PageNo - 1) * L.PerPage + k;
            if (i >= FFonts.size())
                break;
            Entry(int(i), y);
            y += L.EntryHeight + L.LineSpace;
        }

        const int footer = L.PageHeight - L.MarginBottom + Part(0.13);
        P.setFont(OVToolsFont(QStringLiteral("Verdana"), 8));
        P.setPen(OVSilver);
        TextOut(P, L.MarginLeft, footer, LangStr(QString::fromLatin1(LK_PRINT_CREDIT)));
        P.setPen(OVGrey);
        const QString pages =
            LangFormat(QString::fromLatin1(LK_PRINT_PAGEOF), {PageNo, L.PageCount});
        TextOut(P, (L.PageWidth - P.fontMetrics().horizontalAdvance(pages)) / 2, footer, pages);
    }

    void Entry(int Index, int Y) {
        const TOVToolFont &font = FFonts[Index];
        const int left = L.MarginLeft + Part(0.1);
        const int right = L.PageWidth - L.MarginRight;
        P.setFont(OVTahoma(8));
        P.setPen(L.NameColor);
        const QString name = QStringLiteral("%1. %2").arg(Index + 1).arg(font.Name).left(511);
        P.drawText(QRect(left, Y, std::max(0, right - left), L.NameHeight),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
        if (L.PrintFileName) {
            P.setPen(OVGrey);
            const QString file = font.FileName.section(u'/', -1);
            TextOut(P, right - Part(0.04) - P.fontMetrics().horizontalAdvance(file), Y + 1, file);
        }

        const int g = Part(0.061);
        const int lines = std::max(L.SampleLines, 1);
        const int band = (L.EntryHeight - L.NameHeight - g) / lines;
        const TOVFaceFont face = OVFaceFontOf(font, OVPointsToPixels(int(L.FontSize), L.Dpi), true);
        for (int j = 0; j < lines; ++j) {
            const QRect box(left, Y + L.NameHeight + g + band * j, std::max(0, right - left), band);
            if (!Sample(box, FLines.value(j), face)) {
                CannotDraw(box, font);
                return;
            }
        }
    }

    bool Sample(const QRect &Box, const QString &Line, const TOVFaceFont &Face) {
        TOVFaceRenderer &renderer = TOVFaceRenderer::Instance();
        if (!renderer.Metrics(Face))
            return false;
        if (Line.isEmpty() || Box.isEmpty())
            return true;
        if (FDrawing == TOVSampleDrawing::sdVector) {
            // Outlines in the text colour, colour glyphs in their own (layers as vectors,
            // bitmaps as images).
            P.save();
            P.setClipRect(Box);
            const bool drawn =
                renderer.PaintText(P, QPointF(Box.topLeft()), Line, Face, L.TextColor);
            P.restore();
            return drawn;
        }
        QImage glyphs(Box.size(), QImage::Format_ARGB32_Premultiplied);
        glyphs.fill(Qt::transparent);
        if (!renderer.DrawText(glyphs, glyphs.rect(), QPoint(0, 0), Line, Face, L.TextColor.rgb()))
            return false;
        P.drawImage(Box.topLeft(), glyphs);
        return true;
    }

    void CannotDraw(const QRect &Box, const TOVToolFont &Font) {
        if (!FFailed.contains(Font.FileName))
            FFailed << Font.FileName;
        P.setFont(OVTahoma(8));
        P.setPen(OVGrey);
        const QString reason = TOVFaceRenderer::Instance().FailureReason(Font.Face);
        P.drawText(Box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   LangFormat(QString::fromLatin1(LK_OVSTR_MSG_CANNOT_DRAW), {reason}));
    }

    QPainter &P;
    const QList<TOVToolFont> &FFonts;
    const TPrintLayout &L;
    int FScreenDpi;
    TOVSampleDrawing FDrawing;
    QStringList FLines;
    QStringList FFailed;
};

} // namespace

TPrintLayout OVBuildPrintLayout(const TOVCatalogue &Catalogue, QPaintDevice &Device, int PageWidth,
                                int PageHeight, int DpiX, int DpiY, int FontCount) {
    TPrintLayout layout;
    OVSetPrintLengths(layout, Catalogue.Numbers, PageWidth, PageHeight, DpiX, DpiY);
    layout.OddEven = Catalogue.OddEven;
    layout.FromPage = Catalogue.FromPage;
    layout.ToPage = Catalogue.ToPage;
    layout.TitleColor = Catalogue.TitleColor;
    layout.NameColor = Catalogue.NameColor;
    layout.TextColor = Catalogue.TextColor;
    layout.SetTitle(Catalogue.Title);
    layout.SetSampleText(Catalogue.SampleText);
    layout.SampleLines = std::max(Catalogue.SampleLines, 1);
    layout.PrintFileName = Catalogue.PrintFileName;
    const int name = TextHeight(OVTahoma(8), Device);
    const int sample = layout.LineHeight == 0 ? TextHeight(OVTahoma(layout.FontSize), Device) : 0;
    OVMeasurePrintLayout(layout, FontCount, name, sample);
    return layout;
}

void OVDefaultLineHeights(int FontSize, int ScreenDpi, int &LineHeightMm, int &LineSpaceMm) {
    QFont font = OVTahoma(FontSize);
    // Points at the screen's resolution, whatever the device metrics would say.
    font.setPixelSize(std::max(1, OVPointsToPixels(FontSize, ScreenDpi)));
    const double height = QFontMetricsF(font).height() * 25.4 / std::max(ScreenDpi, 1);
    LineHeightMm = int(height);
    LineSpaceMm = int(height * 0.2);
}

QStringList OVPaintPages(QPainter &Painter, const QList<TOVToolFont> &Fonts,
                         const TPrintLayout &Layout, int ScreenDpi, TOVSampleDrawing Drawing) {
    return TPagePainter(Painter, Fonts, Layout, ScreenDpi, Drawing).Run();
}

TOVPrintResult OVPrintCatalogue(QPagedPaintDevice &Device, const QList<TOVToolFont> &Fonts,
                                const TOVCatalogue &Catalogue, int ScreenDpi) {
    TOVPrintResult result;
    TPrintLayout layout =
        OVBuildPrintLayout(Catalogue, Device, Device.width(), Device.height(), Device.logicalDpiX(),
                           Device.logicalDpiY(), int(Fonts.size()));
    result.Pages = int(OVPagesToPrint(layout).size());
    if (result.Pages == 0) {
        result.Error = LangStr(QString::fromLatin1(LK_PRINT_NOPAGE));
        return result;
    }
    layout.Printer = &Device;
    QPainter painter;
    if (!painter.begin(&Device)) {
        result.Pages = 0;
        result.Error = LangStr(QString::fromLatin1(LK_PRINT_NOT_STARTED));
        return result;
    }
    result.Failed = OVPaintPages(painter, Fonts, layout, ScreenDpi, TOVSampleDrawing::sdVector);
    result.Ok = painter.end();
    if (!result.Ok)
        result.Error = LangStr(QString::fromLatin1(LK_PRINT_NOT_TAKEN));
    return result;
}
