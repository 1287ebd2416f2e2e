#include "ui/skinpaint.h"

#include "ui/ovpngbutton.h"
#include "ui/ovskin.h"
#include "ui/skinxml.h"
#include "ui/themecolors.h"

#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

QList<int> OVTilePositions(int Left, int Right, int TileWidth) {
    QList<int> positions;
    if (TileWidth <= 0 || Right <= Left)
        return positions;
    for (int x = Left; x < Right - TileWidth; x += TileWidth)
        positions << x;
    positions << Right - TileWidth;
    return positions;
}

void OVTileBar(QPainter &Painter, const QRect &Rect, const QImage &Picture) {
    if (Picture.isNull())
        return;
    // A double-size picture is as wide as the plain one in the painter's units.
    const int width = int(std::lround(Picture.deviceIndependentSize().width()));
    const int right = Rect.left() + Rect.width();
    for (int x : OVTilePositions(Rect.left(), right, width))
        Painter.drawImage(QPoint(x, Rect.top()), Picture);
}

bool OVSkinButton(TOVPngButton &Button, const TOVSkinElement *Element, qreal DevicePixelRatio,
                  bool AlwaysHorizontal) {
    if (!Element || !Element->HasPicture())
        return false;
    const QImage strip = Element->Picture(DevicePixelRatio);
    if (strip.isNull())
        return false;
    Button.SetImages(strip, Element->FrameCount, AlwaysHorizontal || Element->Horizontal());
    Button.update();
    return true;
}

TOVTagButtonLook OVTagButtonLook(const TOVSkin &Skin) {
    TOVTagButtonLook look;
    if (const TOVSkinElement *off = Skin.FindElement(OVSkinXml::TagBtn)) {
        look.FontName = off->FontName;
        look.FontColor = off->Color;
    }
    if (const TOVSkinElement *on = Skin.FindElement(OVSkinXml::TagBtnOn)) {
        look.CheckedTextColor = on->Color;
        look.Color = on->BackgroundColor;
    }
    return look;
}

QImage OVGlyphPicture(const QString &Glyph, int Side, QFont Font, qreal DevicePixelRatio) {
    const qreal ratio = DevicePixelRatio > 1.0 ? 2.0 : 1.0;
    QImage picture(QSize(Side, Side) * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    Font.setPixelSize(std::max(1, Side * 3 / 4));
    Font.setBold(true);
    painter.setFont(Font);
    painter.setPen(OVToneColor(QGuiApplication::palette(), QColor(0x55, 0x55, 0x55),
                               QPalette::WindowText, 80));
    painter.drawText(QRect(0, 0, Side, Side), Qt::AlignCenter, Glyph);
    return picture;
}
