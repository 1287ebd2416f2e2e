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
        QImage Image(Size, QImage::Format_ARGB32);
        Image.fill(Color);
        return Save(Image, Name);
    }

    // Frames of Frame size, frame k filled with FrameColors[k % 4].
    QString Strip(const QString &Name, int Frames, QSize Frame, bool Horizontal) const {
        const QSize Size = Horizontal ? QSize(Frame.width() * Frames, Frame.height())
                                      : QSize(Frame.width(), Frame.height() * Frames);
        QImage Image(Size, QImage::Format_ARGB32);
        for (int K = 0; K < Frames; ++K) {
            const QPoint At =
                Horizontal ? QPoint(K * Frame.width(), 0) : QPoint(0, K * Frame.height());
            for (int Y = 0; Y < Frame.height(); ++Y)
                for (int X = 0; X < Frame.width(); ++X)
                    Image.setPixelColor(At + QPoint(X, Y), FrameColors[K % 4]);
        }
        return Save(Image, Name);
    }

    QString Save(const QImage &Image, const QString &Name) const {
        FDir.MakeDir(QStringLiteral("skin"));
        const QString Target = Path(Name);
        Image.save(Target, "PNG");
        return Target;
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
    const auto Crc = [](const QByteArray &Data) {
        quint32 C = 0xFFFFFFFFu;
        for (char Byte : Data) {
            C ^= quint8(Byte);
            for (int K = 0; K < 8; ++K)
                C = (C >> 1) ^ (0xEDB88320u & (0u - (C & 1u)));
        }
        return C ^ 0xFFFFFFFFu;
    };
    const auto Chunk = [&](const char *Type, const QByteArray &Data) {
        QByteArray Out(4, '\0');
        qToBigEndian(quint32(Data.size()), Out.data());
        const QByteArray Body = QByteArray(Type) + Data;
        Out += Body;
        QByteArray Sum(4, '\0');
        qToBigEndian(Crc(Body), Sum.data());
        return Out + Sum;
    };
    QByteArray Header(13, '\0');
    qToBigEndian(Width, Header.data());
    qToBigEndian(Height, Header.data() + 4);
    Header[8] = 8; // bits per channel
    Header[9] = 6; // red, green, blue, alpha
    // An image stream that ends at once: the header is all a reader sees before decoding.
    const QByteArray Empty("\x78\x9c\x03\x00\x00\x00\x00\x01", 8);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", Header) + Chunk("IDAT", Empty) +
           Chunk("IEND", {});
}

// The shipped English texts, so that messages read as the user sees them.
inline void UseEnglishTexts() {
    static std::unique_ptr<TOVLangManager> Lang;
    if (!Lang)
        Lang = std::make_unique<TOVLangManager>(QStringLiteral("english"),
                                                QStringLiteral(OV_PROGRAM_DIR));
    OFLang = Lang.get();
}
