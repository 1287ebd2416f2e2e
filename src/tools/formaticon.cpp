#include "tools/formaticon.h"

#include "fontlib/ovfontinfo.h"
#include "tools/toolfont.h"

#include <QPainter>

int OVFormatIconIndex(TFontFileFormat Format) {
    switch (Format) {
    case TFontFileFormat::ffTrueType:
        return 0;
    case TFontFileFormat::ffTrueTypeCollection:
        return 1;
    case TFontFileFormat::ffOpenType:
        return 2;
    case TFontFileFormat::ffType1:
        return 3;
    default:
        return -1;
    }
}

QString OVFormatText(TFontFileFormat Format) {
    static const char *const texts[] = {"True Type", "True Type Collection", "Open Type",
                                        "Adobe Type1"};
    const int i = OVFormatIconIndex(Format);
    return i < 0 ? QString() : QString::fromLatin1(texts[i]);
}

QString OVRecordFormatText(const TOVFontInfo &Record) {
    const QString wrapped = OVFormatText(Record.WrappedFormat());
    if (!OVIsWebFontFormat(Record.Format()))
        return wrapped;
    return FontFileFormatName(Record.Format()) + QStringLiteral(" (") + wrapped + u')';
}

QImage OVFormatIcon(int Index) {
    // A badge of the format's colour with its letters, drawn rather than shipped.
    static const std::pair<QRgb, const char *> looks[] = {
        {qRgb(0x1F, 0x5F, 0xBF), "T"},
        {qRgb(0x1F, 0x8F, 0x8F), "C"},
        {qRgb(0x2F, 0x8F, 0x2F), "O"},
        {qRgb(0xBF, 0x3F, 0x1F), "1"},
    };
    if (Index < 0 || Index >= int(std::size(looks)))
        return {};
    QImage icon(13, 12, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(looks[Index].first));
    p.drawRoundedRect(QRectF(0.5, 0.5, 12, 11), 2, 2);
    QFont font = OVTahoma(6, true);
    font.setPixelSize(9);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 13, 12), Qt::AlignCenter, QString::fromLatin1(looks[Index].second));
    return icon;
}
