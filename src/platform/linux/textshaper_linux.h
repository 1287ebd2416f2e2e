#pragma once
// Lines of text turned into positioned glyphs of one face (HarfBuzz), kept per face in
// a cache bounded by bytes so that a repaint shapes nothing again.

#include "platform/linux/bytecache_linux.h"
#include "platform/linux/facecache_linux.h"

#include <QStringList>

#include <vector>

struct TPlacedGlyph {
    qint64 X = 0; // 26.6 pixels from the line's start: a long text overflows 32 bits
    quint32 Glyph = 0;
    qint32 Y = 0; // 26.6 pixels up from the baseline
};

struct TShapedLine {
    std::vector<TPlacedGlyph> Glyphs;
    qint64 Advance = 0; // 26.6
};

// The lines of Text: they break at LF (an optional CR before it is dropped) and U+2028.
QStringList SplitLines(const QString &Text);

class TTextShaper {
public:
    TTextShaper();
    ~TTextShaper();
    TTextShaper(const TTextShaper &) = delete;
    TTextShaper &operator=(const TTextShaper &) = delete;

    // One line (no line breaks) in the face at Font's size, smoothing and synthetic bold.
    // Valid until the next call.
    const TShapedLine &Shape(TFace &F, const QString &Line, const TOVFaceFont &Font);

    void Drop(const TFace &F) { FLines.Drop(F.Serial); }
    void Clear() { FLines.Clear(); }
    qint64 Bytes() const { return FLines.Bytes(); }
    qint64 Limit() const { return FLines.Limit(); }
    void SetLimit(qint64 Bytes) { FLines.SetLimit(Bytes); }

private:
    // A shaped line of a face: its text, pixel size, smoothing, synthetic bold and the
    // features asked for (tag and value pairs).
    struct TLineKey {
        QString Text;
        quint32 Style = 0;
        QList<quint32> Features;
        bool operator==(const TLineKey &) const = default;
        friend size_t qHash(const TLineKey &Key, size_t Seed = 0) {
            return qHashMulti(Seed, Key.Text, Key.Style, Key.Features);
        }
    };

    hb_buffer_t *FBuffer = nullptr;
    std::vector<hb_feature_t> FFeatures;
    TByteCache<TLineKey, TShapedLine> FLines;
    // A line too long for the cache.
    TShapedLine FScratch;
};
