#include "platform/linux/glyphcanvas_linux.h"

namespace {

// X x A + Y x B over 255 for all four channels at once, two channels per multiply.
inline quint32 Interpolate255(quint32 X, quint32 A, quint32 Y, quint32 B) {
    quint32 t = (X & 0xFF00FF) * A + (Y & 0xFF00FF) * B;
    t = ((t + ((t >> 8) & 0xFF00FF) + 0x800080) >> 8) & 0xFF00FF;
    quint32 u = ((X >> 8) & 0xFF00FF) * A + ((Y >> 8) & 0xFF00FF) * B;
    u = (u + ((u >> 8) & 0xFF00FF) + 0x800080) & 0xFF00FF00;
    return u | t;
}

} // namespace

TGlyphCanvas::TGlyphCanvas(QImage &Target, const QRect &Clip, QRgb Color)
    : FClip(Clip)
    , FColor(Color)
    , FOpaque(Color | 0xFF000000u) {
    const bool direct = Target.format() == QImage::Format_RGB32 ||
                        Target.format() == QImage::Format_ARGB32 ||
                        Target.format() == QImage::Format_ARGB32_Premultiplied;
    if (direct) {
        FBits = Target.bits();
        FStride = Target.bytesPerLine();
    } else {
        FPainter = std::make_unique<QPainter>(&Target);
    }
}

TGlyphCanvas::~TGlyphCanvas() = default;

void TGlyphCanvas::BlendSpan(int Y, int X0, int X1, const uchar *Alpha) {
    QRgb *row = reinterpret_cast<QRgb *>(FBits + Y * FStride);
    // A local copy: the stores into the row could otherwise be the field itself, and the
    // compiler would read it again for every pixel.
    const QRgb opaque = FOpaque;
    for (int x = X0; x < X1; ++x) {
        const quint32 a = Alpha ? Alpha[x - X0] : 255;
        if (a == 0)
            continue;
        if (a == 255) {
            row[x] = opaque;
            continue;
        }
        row[x] = Interpolate255(opaque, a, row[x], 255 - a);
    }
}

void TGlyphCanvas::FillRect(QRect R) {
    R = R.intersected(FClip);
    if (R.isEmpty())
        return;
    if (!FBits) {
        FPainter->fillRect(R, QColor::fromRgb(FOpaque));
        return;
    }
    for (int y = R.top(); y <= R.bottom(); ++y)
        BlendSpan(y, R.left(), R.right() + 1, nullptr);
}

void TGlyphCanvas::Draw(const TGlyph &G, QPoint Pen) {
    if (G.Width == 0 || G.Height == 0)
        return;
    const int gx = Pen.x() + G.Left;
    const int gy = Pen.y() - G.Top;
    const QRect vis = QRect(gx, gy, G.Width, G.Height).intersected(FClip);
    if (vis.isEmpty())
        return;
    if (FBits) {
        for (int y = vis.top(); y <= vis.bottom(); ++y) {
            const uchar *src =
                G.Alpha.data() + size_t(y - gy) * size_t(G.Width) + size_t(vis.left() - gx);
            BlendSpan(y, vis.left(), vis.right() + 1, src);
        }
        return;
    }
    QImage mask(G.Width, G.Height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < G.Height; ++y) {
        QRgb *dst = reinterpret_cast<QRgb *>(mask.scanLine(y));
        for (int x = 0; x < G.Width; ++x) {
            const int a = G.Alpha[size_t(y) * size_t(G.Width) + size_t(x)];
            dst[x] = qPremultiply(qRgba(qRed(FColor), qGreen(FColor), qBlue(FColor), a));
        }
    }
    FPainter->setClipRect(FClip);
    FPainter->drawImage(gx, gy, mask);
}

void TGlyphCanvas::Draw(const TColorGlyph &G, QPoint Pen) {
    const int gx = Pen.x() + G.Left;
    const int gy = Pen.y() - G.Top;
    const QRect vis = QRect(QPoint(gx, gy), G.Pixels.size()).intersected(FClip);
    if (vis.isEmpty())
        return;
    if (!FBits) {
        FPainter->setClipRect(FClip);
        FPainter->drawImage(gx, gy, G.Pixels);
        return;
    }
    // Premultiplied colour over what is there.
    for (int y = vis.top(); y <= vis.bottom(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(FBits + y * FStride);
        const QRgb *src = reinterpret_cast<const QRgb *>(G.Pixels.constScanLine(y - gy));
        for (int x = vis.left(); x <= vis.right(); ++x) {
            const QRgb s = src[x - gx];
            const quint32 a = qAlpha(s);
            if (a == 0)
                continue;
            row[x] = a == 255 ? s : s + Interpolate255(row[x], 255 - a, 0, 0);
        }
    }
}
