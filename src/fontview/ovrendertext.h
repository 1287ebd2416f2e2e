#pragma once
// OVRenderText: text smoothed by supersampling, whatever the desktop's own smoothing.
// The text is drawn at Factor times the target size and reduced with a box filter.

#include "platform/facerenderer.h"

#include <QImage>
#include <QString>

// Overwrites the whole rectangle (X, Y, Width, Height) of Target (background included)
// with Text drawn top-left in Font, in Color on BackColor. Font describes the face at
// target size. Factor 1 copies, 2 and 3 average 2x2 and 3x3 blocks, 4 and more use the
// 4x4 block at each block's corner. A face that cannot be drawn leaves the background.
void OVRenderText(QImage &Target, int X, int Y, int Width, int Height, int Factor,
                  const QString &Text, const TOVFaceFont &Font, QRgb Color, QRgb BackColor);

// The reduction alone: Source must be (Width x Factor) x (Height x Factor), 32 bits per
// pixel; Dest gets Width x Height pixels at (X, Y), clipped to Dest.
void OVReduceBox(const QImage &Source, int Factor, QImage &Dest, int X, int Y, int Width,
                 int Height);
