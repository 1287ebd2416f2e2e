#include "ui/skinpaint.h"

#include "ui/ovpngbutton.h"
#include "ui/ovskin.h"
#include "ui/skinxml.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

QList<int> OVTilePositions(int Left, int Right, int TileWidth) {
    QList<int> Positions;
    if (TileWidth <= 0 || Right <= Left)
        return Positions;
    for (int X = Left; X < Right - TileWidth; X += TileWidth)
        Positions << X;
    Positions << Right - TileWidth;
    return Positions;
}

void OVTileBar(QPainter &Painter, const QRect &Rect, const QImage &Picture) {
    if (Picture.isNull())
        return;
    // A double-size picture is as wide as the plain one in the painter's units.
    const int Width = int(std::lround(Picture.deviceIndependentSize().width()));
    const int Right = Rect.left() + Rect.width();
    for (int X : OVTilePositions(Rect.left(), Right, Width))
        Painter.drawImage(QPoint(X, Rect.top()), Picture);
}

bool OVSkinButton(TOVPngButton &Button, const TOVSkinElement *Element, qreal DevicePixelRatio,
                  bool AlwaysHorizontal) {
    if (!Element || !Element->HasPicture())
        return false;
    const QImage Strip = Element->Picture(DevicePixelRatio);
    if (Strip.isNull())
        return false;
    Button.SetImages(Strip, Element->FrameCount, AlwaysHorizontal || Element->Horizontal());
    Button.update();
    return true;
}

TOVTagButtonLook OVTagButtonLook(const TOVSkin &Skin) {
    TOVTagButtonLook Look;
    if (const TOVSkinElement *Off = Skin.FindElement(OVSkinXml::TagBtn)) {
        Look.FontName = Off->FontName;
        Look.FontColor = Off->Color;
    }
    if (const TOVSkinElement *On = Skin.FindElement(OVSkinXml::TagBtnOn)) {
        Look.CheckedTextColor = On->Color;
        Look.Color = On->BackgroundColor;
    }
    return Look;
}

QImage OVGlyphPicture(const QString &Glyph, int Side, QFont Font, qreal DevicePixelRatio) {
    const qreal Ratio = DevicePixelRatio > 1.0 ? 2.0 : 1.0;
    QImage Picture(QSize(Side, Side) * Ratio, QImage::Format_ARGB32_Premultiplied);
    Picture.setDevicePixelRatio(Ratio);
    Picture.fill(Qt::transparent);
    QPainter Painter(&Picture);
    Painter.setRenderHint(QPainter::Antialiasing);
    Font.setPixelSize(std::max(1, Side * 3 / 4));
    Font.setBold(true);
    Painter.setFont(Font);
    Painter.setPen(QColor(0x55, 0x55, 0x55));
    Painter.drawText(QRect(0, 0, Side, Side), Qt::AlignCenter, Glyph);
    return Picture;
}
