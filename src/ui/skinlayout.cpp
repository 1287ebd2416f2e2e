#include "ui/skinlayout.h"

#include "ui/ovskin.h"
#include "ui/skinxml.h"

#include <QFontMetrics>

#include <cmath>

namespace X = OVSkinXml;

namespace {

bool IsSet(int Value) {
    return Value != TOVSkinElement::NotSet;
}

} // namespace

int OVStripFrameWidth(const QImage &Strip, int FrameCount, bool Horizontal) {
    if (Strip.isNull() || FrameCount < 1)
        return 0;
    const int width = int(std::lround(Strip.deviceIndependentSize().width()));
    return Horizontal ? width / FrameCount : width;
}

QFont OVFontForHeight(QFont Font, int PixelHeight) {
    if (PixelHeight < 1)
        return Font;
    // The line is about a fifth taller than the size; step down from the height to the
    // first size whose line fits.
    for (int size = PixelHeight; size > 1; --size) {
        Font.setPixelSize(size);
        if (QFontMetrics(Font).height() <= PixelHeight)
            return Font;
    }
    Font.setPixelSize(1);
    return Font;
}

TOVListBarGeometry OVListBarGeometry(const TOVSkin &Skin, int BarWidth,
                                     const TOVListBarGeometry &Designed, qreal DevicePixelRatio) {
    TOVListBarGeometry g = Designed;
    if (const TOVSkinElement *e = Skin.FindElement(X::Search)) {
        if (IsSet(e->Width)) {
            g.Search.setWidth(e->Width);
            g.Search.moveLeft(BarWidth - e->Width);
        }
        if (IsSet(e->Right))
            g.Search.moveLeft(g.Search.left() - e->Right);
        if (IsSet(e->Top))
            g.Search.moveTop(e->Top);
        if (IsSet(e->Height))
            g.Search.setHeight(e->Height);
    }
    if (const TOVSkinElement *e = Skin.FindElement(X::SearchInput)) {
        g.SearchInput.moveLeft(g.Search.left() + (IsSet(e->Left) ? e->Left : 0));
        if (IsSet(e->Width))
            g.SearchInput.setWidth(e->Width);
        if (IsSet(e->Top))
            g.SearchInput.moveTop(e->Top);
        if (IsSet(e->Height)) {
            g.SearchInput.setHeight(e->Height);
            g.InputFontHeight = e->Height - 2;
        }
    }
    if (const TOVSkinElement *e = Skin.FindElement(X::MoreTags)) {
        if (e->HasPicture()) {
            const int width = IsSet(e->Width) ? e->Width
                                              : OVStripFrameWidth(e->Picture(DevicePixelRatio),
                                                                  e->FrameCount, e->Horizontal());
            if (width > 0)
                g.MoreTags.setWidth(width);
        }
        if (IsSet(e->Top))
            g.MoreTags.moveTop(e->Top);
        if (IsSet(e->Height))
            g.MoreTags.setHeight(e->Height);
    }
    g.MoreTags.moveLeft(g.Search.left() - g.MoreTags.width() - 10);
    return g;
}

TOVSampleTextGeometry OVSampleTextGeometry(const TOVSkin &Skin,
                                           const TOVSampleTextGeometry &Designed,
                                           qreal DevicePixelRatio) {
    TOVSampleTextGeometry g = Designed;
    if (const TOVSkinElement *e = Skin.FindElement(X::SampleTextInput)) {
        if (IsSet(e->Left))
            g.Frame.moveLeft(e->Left);
        if (IsSet(e->Width))
            g.Frame.setWidth(e->Width);
        if (IsSet(e->Top))
            g.Frame.moveTop(e->Top);
        if (IsSet(e->Height))
            g.Frame.setHeight(e->Height);
        g.Button.moveTopLeft(QPoint(g.Frame.left() + g.Frame.width() + 1, g.Frame.top()));
        g.Button.setHeight(g.Frame.height());
    }
    // The text box fills the frame but for its one-pixel border.
    g.TextBox = QRect(1, 1, g.Frame.width() - 2, g.Frame.height() - 2);
    if (const TOVSkinElement *e = Skin.FindElement(X::SampleTextButton); e && e->HasPicture()) {
        const int width =
            OVStripFrameWidth(e->Picture(DevicePixelRatio), e->FrameCount, e->Horizontal());
        if (width > 0)
            g.Button.setWidth(width);
    }
    return g;
}
