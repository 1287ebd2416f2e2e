#include "fontview/ovrendertext.h"

#include <QPainter>

#include <algorithm>

void OVReduceBox(const QImage &Source, int Factor, QImage &Dest, int X, int Y, int Width,
                 int Height) {
    Factor = std::max(1, Factor);
    const int block = std::min(Factor, 4); // above 4 only the 4x4 corner counts
    const QRect target = QRect(X, Y, Width, Height).intersected(Dest.rect());
    if (target.isEmpty() || Source.depth() != 32 || Dest.depth() != 32)
        return;
    for (int row = target.top() - Y; row <= target.bottom() - Y; ++row) {
        const QRgb *src[4] = {};
        for (int k = 0; k < block; ++k)
            src[k] = reinterpret_cast<const QRgb *>(Source.constScanLine(row * Factor + k));
        QRgb *dst = reinterpret_cast<QRgb *>(Dest.scanLine(Y + row));
        for (int col = target.left() - X; col <= target.right() - X; ++col) {
            const int x0 = col * Factor;
            quint32 r = 0, g = 0, b = 0;
            for (int k = 0; k < block; ++k) {
                for (int j = 0; j < block; ++j) {
                    const QRgb p = src[k][x0 + j];
                    r += qRed(p);
                    g += qGreen(p);
                    b += qBlue(p);
                }
            }
            switch (block) {
            case 1:
                break;
            case 2:
                r >>= 2, g >>= 2, b >>= 2;
                break;
            case 3:
                r /= 9, g /= 9, b /= 9;
                break;
            default:
                r >>= 4, g >>= 4, b >>= 4;
                break;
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
    QImage big(Width * Factor, Height * Factor, QImage::Format_RGB32);
    big.fill(BackColor | 0xFF000000u);
    TOVFaceFont scaled = Font;
    scaled.PixelSize = Font.PixelSize * Factor;
    TOVFaceRenderer::Instance().DrawText(big, big.rect(), QPoint(0, 0), Text, scaled, Color);
    if (Target.depth() == 32) {
        OVReduceBox(big, Factor, Target, X, Y, Width, Height);
        return;
    }
    QImage small(Width, Height, QImage::Format_RGB32);
    OVReduceBox(big, Factor, small, 0, 0, Width, Height);
    QPainter p(&Target);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(X, Y, small);
}
