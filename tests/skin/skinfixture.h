#pragma once
// A skin folder made for one test: skin.xml from the elements it needs and small pictures
// of chosen sizes, each frame of a strip in a colour of its own (FrameColors), so that a
// cut can be told from the pixels.
//
//     TSkinFixture F;
//     F.Strip(u"btn.png"_qs, 4, QSize(30, 30), true);
//     TOVSkin Skin;
//     const TOVSkinProblems Problems = Skin.LoadSkin(
//         F.Xml(u"<element name='moretags'><img src='btn.png' num='4'/></element>"_qs));

#include "support/testdir.h"
#include "ui/langmanager.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <array>
#include <memory>

inline const std::array<QColor, 4> FrameColors = {QColor(255, 0, 0), QColor(0, 255, 0),
                                                  QColor(0, 0, 255), QColor(255, 255, 0)};

class TSkinFixture {
public:
    QString Folder() const { return FDir.Path(QStringLiteral("skin")); }
    QString Path(const QString &Name) const { return Folder() + u'/' + Name; }

    // One picture of one colour.
    QString Picture(const QString &Name, QSize Size, const QColor &Color = Qt::red) const {
        QImage image(Size, QImage::Format_ARGB32);
        image.fill(Color);
        return Save(image, Name);
    }

    // Frames of Frame size, frame k filled with FrameColors[k % 4].
    QString Strip(const QString &Name, int Frames, QSize Frame, bool Horizontal) const {
        const QSize size = Horizontal ? QSize(Frame.width() * Frames, Frame.height())
                                      : QSize(Frame.width(), Frame.height() * Frames);
        QImage image(size, QImage::Format_ARGB32);
        for (int k = 0; k < Frames; ++k) {
            const QPoint at =
                Horizontal ? QPoint(k * Frame.width(), 0) : QPoint(0, k * Frame.height());
            for (int y = 0; y < Frame.height(); ++y)
                for (int x = 0; x < Frame.width(); ++x)
                    image.setPixelColor(at + QPoint(x, y), FrameColors[k % 4]);
        }
        return Save(image, Name);
    }

    QString Save(const QImage &Image, const QString &Name) const {
        FDir.MakeDir(QStringLiteral("skin"));
        const QString target = Path(Name);
        Image.save(target, "PNG");
        return target;
    }

    QString Bytes(const QString &Name, const QByteArray &Content) const {
        return FDir.Write(QStringLiteral("skin/") + Name, Content);
    }

    // skin/skin.xml holding Elements inside <skin><elements>.
    QString Xml(const QString &Elements) const {
        return Bytes(QStringLiteral("skin.xml"), ("<?xml version=\"1.0\"?>\n<skin>\n<elements>\n" +
                                                  Elements + "\n</elements>\n</skin>\n")
                                                     .toUtf8());
    }

    const TTestDir &Dir() const { return FDir; }

private:
    TTestDir FDir;
};

// A PNG file of nothing but its header: it claims Width x Height pixels and holds none,
// so a reader that trusts it before decoding is caught without a large file.
inline QByteArray PngHeaderOnly(quint32 Width, quint32 Height) {
    const auto crc = [](const QByteArray &Data) {
        quint32 c = 0xFFFFFFFFu;
        for (char byte : Data) {
            c ^= quint8(byte);
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return c ^ 0xFFFFFFFFu;
    };
    const auto chunk = [&](const char *Type, const QByteArray &Data) {
        QByteArray out(4, '\0');
        qToBigEndian(quint32(Data.size()), out.data());
        const QByteArray body = QByteArray(Type) + Data;
        out += body;
        QByteArray sum(4, '\0');
        qToBigEndian(crc(body), sum.data());
        return out + sum;
    };
    QByteArray header(13, '\0');
    qToBigEndian(Width, header.data());
    qToBigEndian(Height, header.data() + 4);
    header[8] = 8; // bits per channel
    header[9] = 6; // red, green, blue, alpha
    // An image stream that ends at once: the header is all a reader sees before decoding.
    const QByteArray empty("\x78\x9c\x03\x00\x00\x00\x00\x01", 8);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", empty) +
           chunk("IEND", {});
}

// The shipped English texts, so that messages read as the user sees them.
inline void UseEnglishTexts() {
    static std::unique_ptr<TOVLangManager> lang;
    if (!lang)
        lang = std::make_unique<TOVLangManager>(QStringLiteral("english"),
                                                QStringLiteral(OV_PROGRAM_DIR));
    OFLang = lang.get();
}
