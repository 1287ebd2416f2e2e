#include "fontview/ovrendertext.h"

#include <QPainter>

#include <algorithm>

namespace {

// Sums of a block's pixels, red with blue and alpha with green sharing one register:
// a 4 x 4 block sums to at most 4080 per channel, which fits a 16-bit lane.
inline void AddPacked(quint32 P, quint32 &RB, quint32 &AG) {
    RB += P & 0xFF00FF;
    AG += (P >> 8) & 0xFF00FF;
}

void FillRect(QImage &Image, const QRect &Rect, QRgb Color) {
    const QRect r = Rect.intersected(Image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(Image.scanLine(y));
        std::fill(line + r.left(), line + r.right() + 1, Color);
    }
}

} // namespace

void OVReduceBox(const QImage &Source, int Factor, QImage &Dest, int X, int Y, int Width,
                 int Height) {
    Factor = std::max(1, Factor);
    const int block = std::min(Factor, 4); // above 4 only the 4x4 corner counts
    const QRect target = QRect(X, Y, Width, Height).intersected(Dest.rect());
    if (target.isEmpty() || Source.depth() != 32 || Dest.depth() != 32)
        return;
    if ((target.right() - X + 1) * Factor > Source.width() ||
        (target.bottom() - Y + 1) * Factor > Source.height())
        return;
    const int shift = block == 2 ? 2 : block == 4 ? 4 : 0;
    for (int row = target.top() - Y; row <= target.bottom() - Y; ++row) {
        const QRgb *src[4] = {};
        for (int k = 0; k < block; ++k)
            src[k] = reinterpret_cast<const QRgb *>(Source.constScanLine(row * Factor + k));
        QRgb *dst = reinterpret_cast<QRgb *>(Dest.scanLine(Y + row));
        if (block == 2) {
            // The preview list's case, written out so it runs without inner loops.
            const QRgb *a = src[0];
            const QRgb *b = src[1];
            for (int col = target.left() - X; col <= target.right() - X; ++col) {
                const int x0 = 2 * col;
                quint32 rb = 0, ag = 0;
                AddPacked(a[x0], rb, ag);
                AddPacked(a[x0 + 1], rb, ag);
                AddPacked(b[x0], rb, ag);
                AddPacked(b[x0 + 1], rb, ag);
                dst[X + col] = 0xFF000000u | ((rb >> 2) & 0xFF00FF) | (((ag >> 2) & 0xFF) << 8);
            }
            continue;
        }
        for (int col = target.left() - X; col <= target.right() - X; ++col) {
            const int x0 = col * Factor;
            if (block == 1) {
                dst[X + col] = src[0][x0] | 0xFF000000u;
                continue;
            }
            quint32 rb = 0, ag = 0;
            for (int k = 0; k < block; ++k)
                for (int j = 0; j < block; ++j)
                    AddPacked(src[k][x0 + j], rb, ag);
            quint32 r, g, b;
            if (shift) {
                r = ((rb >> 16) & 0xFFFF) >> shift;
                b = (rb & 0xFFFF) >> shift;
                g = (ag & 0xFFFF) >> shift;
            } else {
                r = ((rb >> 16) & 0xFFFF) / 9;
                b = (rb & 0xFFFF) / 9;
                g = (ag & 0xFFFF) / 9;
            }
            dst[X + col] = qRgb(int(r), int(g), int(b));
        }
    }
}

void OVRenderText(QImage &Target, int X, int Y, int Width, int Height, int Factor,
                  const QString &Text, const TOVFaceFont &Font, QRgb Color, QRgb BackColor) {
    if (Width <= 0 || Height <= 0)
        return;
    Factor = std::max(1, Factor);
    const QRgb back = BackColor | 0xFF000000u;
    TOVFaceFont scaled = Font;
    scaled.PixelSize = Font.PixelSize * Factor;
    TOVFaceRenderer &renderer = TOVFaceRenderer::Instance();

    // Right of the text there is only background: supersample just the part the text
    // can reach (its advance plus an em for overhangs) and fill the rest directly.
    int inked = Width;
    if (const auto w = renderer.TextWidth(Text, scaled))
        inked = std::min(Width, (*w + Factor - 1) / Factor + Font.PixelSize);

    // One scratch picture reused from row to row: the list draws many rows per repaint.
    static thread_local QImage big;
    const QSize need(std::max(1, inked) * Factor, Height * Factor);
    if (big.width() < need.width() || big.height() < need.height())
        big = QImage(std::max(big.width(), need.width()), std::max(big.height(), need.height()),
                     QImage::Format_RGB32);
    const QRect area(QPoint(0, 0), need);
    FillRect(big, area, back);
    if (inked > 0)
        renderer.DrawText(big, area, QPoint(0, 0), Text, scaled, Color);

    QImage *dest = &Target;
    QImage converted;
    int dx = X, dy = Y;
    if (Target.depth() != 32) {
        converted = QImage(Width, Height, QImage::Format_RGB32);
        dest = &converted;
        dx = dy = 0;
    }
    if (inked > 0)
        OVReduceBox(big, Factor, *dest, dx, dy, inked, Height);
    FillRect(*dest, QRect(dx + std::max(0, inked), dy, Width - std::max(0, inked), Height), back);
    if (dest == &converted) {
        QPainter p(&Target);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(X, Y, converted);
    }
}
