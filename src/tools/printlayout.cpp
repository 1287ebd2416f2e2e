#include "tools/printlayout.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

double NumberOr(const QString &Text, double Default) {
    bool ok = false;
    const double v = Text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) && v >= 0 ? v : Default;
}

// A product of pixels that cannot leave the range of int, however large the inputs.
int Truncate(double Value) {
    if (!(Value > std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (Value >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return int(Value);
}

} // namespace

TPrintNumbers TPrintNumbers::FromTexts(const QString &Top, const QString &Bottom,
                                       const QString &Left, const QString &Right,
                                       const QString &LineHeight, const QString &LineSpace,
                                       const QString &FontSize) {
    TPrintNumbers n;
    n.Top = NumberOr(Top, n.Top);
    n.Bottom = NumberOr(Bottom, n.Bottom);
    n.Left = NumberOr(Left, n.Left);
    n.Right = NumberOr(Right, n.Right);
    n.LineHeight = NumberOr(LineHeight, n.LineHeight);
    n.LineSpace = NumberOr(LineSpace, n.LineSpace);
    bool ok = false;
    const int size = FontSize.trimmed().toInt(&ok);
    if (ok && size > 0)
        n.FontSize = size;
    return n;
}

int OVMmToPixels(double Mm, int Dpi) {
    return Truncate(Mm * 0.0393700787 * Dpi);
}

int OVDpiPart(int Dpi, double Factor) {
    return Truncate(Dpi * Factor);
}

void OVSetPrintLengths(TPrintLayout &Layout, const TPrintNumbers &Numbers, int PageWidth,
                       int PageHeight, int DpiX, int DpiY) {
    Layout.PageWidth = PageWidth;
    Layout.PageHeight = PageHeight;
    Layout.Dpi = DpiY;
    Layout.MarginTop = OVMmToPixels(Numbers.Top, DpiY);
    Layout.MarginBottom = OVMmToPixels(Numbers.Bottom, DpiY);
    Layout.LineHeight = OVMmToPixels(Numbers.LineHeight, DpiY);
    Layout.LineSpace = OVMmToPixels(Numbers.LineSpace, DpiY);
    Layout.MarginLeft = OVMmToPixels(Numbers.Left, DpiX);
    Layout.MarginRight = OVMmToPixels(Numbers.Right, DpiX);
    Layout.FontSize = unsigned(Numbers.FontSize);
}

void OVMeasurePrintLayout(TPrintLayout &Layout, int FontCount, int NameTextHeight,
                          int SampleTextHeight) {
    Layout.NameHeight = Truncate(NameTextHeight * 1.3);
    if (Layout.LineHeight == 0)
        Layout.LineHeight = SampleTextHeight;
    const qint64 g = OVDpiPart(Layout.Dpi, 0.061);
    const qint64 entry =
        g + Layout.NameHeight + (g + Layout.LineHeight) * qint64(std::max(Layout.SampleLines, 1));
    Layout.EntryHeight = Truncate(double(entry));
    const qint64 room =
        qint64(Layout.PageHeight) + Layout.LineSpace - Layout.MarginTop - Layout.MarginBottom;
    const qint64 step = qint64(Layout.LineSpace) + Layout.EntryHeight;
    Layout.PerPage = step > 0 && room > 0 ? Truncate(double(room / step)) : 0;
    Layout.PageCount =
        Layout.PerPage <= 0 ? 0 : int((qint64(FontCount) + Layout.PerPage - 1) / Layout.PerPage);
}

bool OVParsePageRange(const QString &Text, int &From, int &To) {
    static const QRegularExpression re(QStringLiteral("^([0-9]+)(?:-([0-9]+))?$"));
    const QRegularExpressionMatch m = re.match(Text.trimmed());
    if (!m.hasMatch())
        return false;
    bool okFrom = false;
    bool okTo = true;
    const int from = m.captured(1).toInt(&okFrom);
    const int to = m.hasCaptured(2) ? m.captured(2).toInt(&okTo) : from;
    // Page 0 and a range that ends before it starts select nothing: say so rather than
    // print nothing.
    if (!okFrom || !okTo || from < 1 || to < from)
        return false;
    From = from;
    To = to;
    return true;
}

bool OVPrintsPage(const TPrintLayout &Layout, int Page) {
    if (Page < 1 || Page > Layout.PageCount)
        return false;
    if (Layout.OddEven == 1 && Page % 2 == 0)
        return false;
    if (Layout.OddEven == 2 && Page % 2 == 1)
        return false;
    if (Layout.FromPage != -1 && (Page < Layout.FromPage || Page > Layout.ToPage))
        return false;
    return true;
}

QList<int> OVPagesToPrint(const TPrintLayout &Layout) {
    QList<int> pages;
    for (int p = 1; p <= Layout.PageCount; ++p)
        if (OVPrintsPage(Layout, p))
            pages << p;
    return pages;
}

QStringList OVSampleLines(const QString &SampleText) {
    QString text = SampleText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text.split(u'\n');
}
