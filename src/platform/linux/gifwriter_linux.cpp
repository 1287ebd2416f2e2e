#include "platform/gifwriter.h"

#include <gif_lib.h>

#include <memory>
#include <vector>

namespace {

int AppendBytes(GifFileType *File, const GifByteType *Bytes, int Length) {
    static_cast<QByteArray *>(File->UserData)
        ->append(reinterpret_cast<const char *>(Bytes), Length);
    return Length;
}

QString GifError(int Code) {
    if (const char *text = GifErrorString(Code))
        return QString::fromLatin1(text);
    return QStringLiteral("GIF error %1").arg(Code);
}

struct TMapDeleter {
    void operator()(ColorMapObject *Map) const { GifFreeMapObject(Map); }
};

} // namespace

std::optional<QByteArray> OVEncodeGif(const QImage &Picture, TOVGifFailure &Failure) {
    const auto failed = [&Failure](TOVGifError Error, const QString &Detail = {}) {
        Failure = {Error, Detail};
        return std::nullopt;
    };
    if (Picture.isNull() || Picture.width() <= 0 || Picture.height() <= 0)
        return failed(TOVGifError::geEmpty);
    if (Picture.width() > 0xFFFF || Picture.height() > 0xFFFF)
        return failed(TOVGifError::geTooLarge);
    // Qt keeps the colours exactly when there are no more than 256 of them.
    const QImage indexed = Picture.convertToFormat(QImage::Format_RGB32)
                               .convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
    if (indexed.isNull())
        return failed(TOVGifError::geNoMemory);
    const QList<QRgb> table = indexed.colorTable();
    // A GIF colour table holds a power of two entries, at least 2.
    int size = 2;
    while (size < table.size())
        size *= 2;
    std::vector<GifColorType> colours(size_t(size), GifColorType{0, 0, 0});
    for (qsizetype i = 0; i < table.size(); ++i)
        colours[size_t(i)] = {GifByteType(qRed(table[i])), GifByteType(qGreen(table[i])),
                              GifByteType(qBlue(table[i]))};
    const std::unique_ptr<ColorMapObject, TMapDeleter> map(GifMakeMapObject(size, colours.data()));
    if (!map)
        return failed(TOVGifError::geNoMemory);

    QByteArray bytes;
    int code = 0;
    GifFileType *file = EGifOpen(&bytes, AppendBytes, &code);
    if (!file)
        return failed(TOVGifError::geEncoder, GifError(code));
    bool ok =
        EGifPutScreenDesc(file, indexed.width(), indexed.height(), 8, 0, map.get()) == GIF_OK &&
        EGifPutImageDesc(file, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(size_t(indexed.width()));
    for (int y = 0; ok && y < indexed.height(); ++y) {
        const uchar *row = indexed.constScanLine(y);
        std::copy(row, row + indexed.width(), line.begin());
        ok = EGifPutLine(file, line.data(), indexed.width()) == GIF_OK;
    }
    if (!ok)
        code = file->Error;
    int closeCode = 0;
    if (EGifCloseFile(file, &closeCode) != GIF_OK && ok) {
        ok = false;
        code = closeCode;
    }
    if (!ok)
        return failed(TOVGifError::geEncoder, GifError(code));
    return bytes;
}
