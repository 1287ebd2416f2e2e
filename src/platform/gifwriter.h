#pragma once
// GIF pictures, which Qt reads but cannot write.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

// Why a picture could not be encoded; the caller words it in the user's language.
enum class TOVGifError : quint8 {
    geEmpty,    // no pixels
    geTooLarge, // wider or higher than a GIF can describe (65535 pixels)
    geNoMemory,
    geEncoder, // giflib refused: Detail holds its own (English) reason
};

struct TOVGifFailure {
    TOVGifError Error = TOVGifError::geEmpty;
    QString Detail;
};

// The picture as the bytes of a GIF file (one frame, no transparency). A picture of at
// most 256 colours keeps them exactly; one of more is reduced to 256 with diffusion
// dithering. Nothing, with Failure set, when it cannot be encoded.
std::optional<QByteArray> OVEncodeGif(const QImage &Picture, TOVGifFailure &Failure);
