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
    const int Width = int(std::lround(Strip.deviceIndependentSize().width()));
    return Horizontal ? Width / FrameCount : Width;
}

QFont OVFontForHeight(QFont Font, int PixelHeight) {
    if (PixelHeight < 1)
        return Font;
    // The line is about a fifth taller than the size; step down from the height to the
    // first size whose line fits.
    for (int Size = PixelHeight; Size > 1; --Size) {
        Font.setPixelSize(Size);
        if (QFontMetrics(Font).height() <= PixelHeight)
            return Font;
    }
    Font.setPixelSize(1);
    return Font;
}

TOVListBarGeometry OVListBarGeometry(const TOVSkin &Skin, int BarWidth,
                                     const TOVListBarGeometry &Designed, qreal DevicePixelRatio) {
    TOVListBarGeometry G = Designed;
    if (const TOVSkinElement *E = Skin.FindElement(X::Search)) {
        if (IsSet(E->Width)) {
            G.Search.setWidth(E->Width);
            G.Search.moveLeft(BarWidth - E->Width);
        }
        if (IsSet(E->Right))
            G.Search.moveLeft(G.Search.left() - E->Right);
        if (IsSet(E->Top))
            G.Search.moveTop(E->Top);
        if (IsSet(E->Height))
            G.Search.setHeight(E->Height);
    }
    if (const TOVSkinElement *E = Skin.FindElement(X::SearchInput)) {
        G.SearchInput.moveLeft(G.Search.left() + (IsSet(E->Left) ? E->Left : 0));
        if (IsSet(E->Width))
            G.SearchInput.setWidth(E->Width);
        if (IsSet(E->Top))
            G.SearchInput.moveTop(E->Top);
        if (IsSet(E->Height)) {
            G.SearchInput.setHeight(E->Height);
            G.InputFontHeight = E->Height - 2;
        }
    }
    if (const TOVSkinElement *E = Skin.FindElement(X::MoreTags)) {
        if (E->HasPicture()) {
            const int Width = IsSet(E->Width) ? E->Width
                                              : OVStripFrameWidth(E->Picture(DevicePixelRatio),
                                                                  E->FrameCount, E->Horizontal());
            if (Width > 0)
                G.MoreTags.setWidth(Width);
        }
        if (IsSet(E->Top))
            G.MoreTags.moveTop(E->Top);
        if (IsSet(E->Height))
            G.MoreTags.setHeight(E->Height);
    }
    G.MoreTags.moveLeft(G.Search.left() - G.MoreTags.width() - 10);
    return G;
}

TOVSampleTextGeometry OVSampleTextGeometry(const TOVSkin &Skin,
                                           const TOVSampleTextGeometry &Designed,
                                           qreal DevicePixelRatio) {
    TOVSampleTextGeometry G = Designed;
    if (const TOVSkinElement *E = Skin.FindElement(X::SampleTextInput)) {
        if (IsSet(E->Left))
            G.Frame.moveLeft(E->Left);
        if (IsSet(E->Width))
            G.Frame.setWidth(E->Width);
        if (IsSet(E->Top))
            G.Frame.moveTop(E->Top);
        if (IsSet(E->Height))
            G.Frame.setHeight(E->Height);
        G.Button.moveTopLeft(QPoint(G.Frame.left() + G.Frame.width() + 1, G.Frame.top()));
        G.Button.setHeight(G.Frame.height());
    }
    // The text box fills the frame but for its one-pixel border.
    G.TextBox = QRect(1, 1, G.Frame.width() - 2, G.Frame.height() - 2);
    if (const TOVSkinElement *E = Skin.FindElement(X::SampleTextButton); E && E->HasPicture()) {
        const int Width =
            OVStripFrameWidth(E->Picture(DevicePixelRatio), E->FrameCount, E->Horizontal());
        if (Width > 0)
            G.Button.setWidth(Width);
    }
    return G;
}
