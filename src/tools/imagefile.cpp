#include "tools/imagefile.h"

#include "platform/atomicfile.h"
#include "platform/fontformat.h"
#include "platform/gifwriter.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QBuffer>
#include <QImageWriter>

namespace {

const std::pair<const char *, const char *> KnownNames[] = {
    {"png", "Portable Network Graphics"},
    {"gif", "GIF Image"},
    {"jpg", "JPEG Image File"},
    {"jpeg", "JPEG Image File"},
    {"bmp", "Bitmaps"},
    {"ppm", "Portable Pixmap"},
    {"pgm", "Portable Graymap"},
    {"pbm", "Portable Bitmap"},
    {"xpm", "X11 Pixmap"},
    {"xbm", "X11 Bitmap"},
};

QString GifFailureText(const TOVGifFailure &Failure) {
    switch (Failure.Error) {
    case TOVGifError::geEmpty:
        return LangStr(QString::fromLatin1(LK_PICTURE_EMPTY));
    case TOVGifError::geTooLarge:
        return LangStr(QString::fromLatin1(LK_PICTURE_GIF_TOO_LARGE));
    case TOVGifError::geNoMemory:
        return LangStr(QString::fromLatin1(LK_PICTURE_NO_MEMORY));
    case TOVGifError::geEncoder:
        break;
    }
    return LangFormat(QString::fromLatin1(LK_PICTURE_GIF_FAILED), {Failure.Detail});
}

} // namespace

bool OVPictureFits(int Width, int Height) {
    return Width > 0 && Height > 0 && Width <= MaxPictureSide && Height <= MaxPictureSide &&
           qint64(Width) * Height <= MaxPicturePixels;
}

QStringList OVPictureExtensions() {
    QStringList list{QStringLiteral("gif")};
    for (const QByteArray &format : QImageWriter::supportedImageFormats()) {
        const QString ext = QString::fromLatin1(format).toLower();
        if (ext != u"ico" && ext != u"cur" && ext != u"icns" && !list.contains(ext))
            list << ext;
    }
    return list;
}

QString OVPictureFilterEntry(const QString &Extension) {
    QString name = Extension.toUpper() + QStringLiteral(" Image");
    for (const auto &[ext, known] : KnownNames)
        if (Extension == QLatin1String(ext))
            name = QLatin1String(known);
    return QStringLiteral("%1 (*.%2)").arg(name, Extension);
}

QString OVPictureFilter(const QStringList &Leading) {
    const QStringList all = OVPictureExtensions();
    QStringList order;
    for (const QString &ext : Leading)
        if (all.contains(ext))
            order << ext;
    for (const QString &ext : all)
        if (!order.contains(ext))
            order << ext;
    QStringList patterns;
    for (const QString &ext : order)
        patterns << QStringLiteral("*.") + ext;
    QStringList entries{QStringLiteral("All (%1)").arg(patterns.join(u' '))};
    for (const QString &ext : order)
        entries << OVPictureFilterEntry(ext);
    return entries.join(QStringLiteral(";;"));
}

bool OVSavePicture(const QImage &Picture, const QString &FileName, QString &Error) {
    const QString ext = OVFileExtension(FileName).mid(1).toLower();
    if (ext.isEmpty() || !OVPictureExtensions().contains(ext)) {
        Error = LangFormat(QString::fromLatin1(LK_PICTURE_NO_FORMAT), {OVFileExtension(FileName)});
        return false;
    }
    if (Picture.isNull()) {
        Error = LangStr(QString::fromLatin1(LK_PICTURE_EMPTY));
        return false;
    }
    QByteArray bytes;
    if (ext == u"gif") {
        TOVGifFailure failure;
        auto gif = OVEncodeGif(Picture, failure);
        if (!gif) {
            Error = GifFailureText(failure);
            return false;
        }
        bytes = std::move(*gif);
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, ext.toLatin1());
        // A picture with alpha is flattened: the formats without it would show black.
        if (!writer.write(Picture.convertToFormat(QImage::Format_RGB32))) {
            Error = writer.errorString();
            return false;
        }
    }
    const TOVWriteResult result = OVWriteFileAtomically(FileName, bytes);
    Error = result.Error;
    return result.Ok();
}
