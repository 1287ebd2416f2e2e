#pragma once
// GIF pictures, which Qt reads but cannot write.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

// The picture as the bytes of a GIF file (one frame, no transparency). A picture of at
// most 256 colours keeps them exactly; one of more is reduced to 256 with diffusion
// dithering. Nothing, with Error set, for an empty picture, one wider or higher than a
// GIF can describe (65535 pixels) or a failure of the encoder.
std::optional<QByteArray> OVEncodeGif(const QImage &Picture, QString &Error);
