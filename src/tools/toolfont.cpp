#include "tools/toolfont.h"

#include "fontlib/ovfontinfo.h"

#include <QFont>
#include <QGuiApplication>
#include <QScreen>

TOVToolFont OVToolFont(TOVFontInfo &Record) {
    TOVToolFont font;
    font.Name = Record.GetName();
    font.FileName = Record.FileName();
    font.Face = TOVFaceId::FromResource(Record.ResourceName(), Record.Offset(),
                                        Record.InstanceIndex(), Record.MemberIndex());
    if (const TAdobeType1Info *t1 = Record.Type1Info()) {
        if (t1->Bold)
            font.Style |= TFontStyle::fsBold;
        if (t1->Italic)
            font.Style |= TFontStyle::fsItalic;
    }
    return font;
}

QList<TOVToolFont> OVToolFonts(const QList<TOVFontInfo *> &Records) {
    QList<TOVToolFont> fonts;
    fonts.reserve(Records.size());
    for (TOVFontInfo *record : Records)
        fonts << OVToolFont(*record);
    return fonts;
}

TOVFaceFont OVFaceFontOf(const TOVToolFont &Font, int PixelSize, bool Smooth) {
    TOVFaceFont face;
    face.Face = Font.Face;
    face.PixelSize = std::max(1, PixelSize);
    face.Style = Font.Style;
    face.Smooth = Smooth;
    return face;
}

int OVScreenDpi() {
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const int dpi = qRound(screen->logicalDotsPerInchY());
        if (dpi > 0)
            return dpi;
    }
    return 96;
}

QFont OVToolsFont(const QString &Family, double Points, bool Bold) {
    QFont font(Family);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(Points);
    font.setBold(Bold);
    return font;
}

QFont OVTahoma(double Points, bool Bold) {
    return OVToolsFont(QStringLiteral("Tahoma"), Points, Bold);
}
