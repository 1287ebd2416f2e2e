#pragma once
// The faces the renderer has open. A face is opened when it is first drawn and kept in a
// bounded set, the least recently drawn closed first; a face that cannot be opened is
// remembered with its reason, so that a repaint does not try it again.

#include "platform/facerenderer.h"
#include "platform/linux/facestream_linux.h"

#include <QHash>

#include <hb.h>

#include <functional>
#include <list>
#include <memory>

// What tells two open faces apart: every part of a face id that makes it draw
// differently. The metrics file of a Type 1 face is not part of it; each instance of a
// variable font, and each set of coordinates, is a face of its own.
struct TFaceKey {
    QString FileName;
    quint32 Offset = 0;
    int MemberIndex = -1;
    int InstanceIndex = 0;
    QList<qint32> Coordinates;

    static TFaceKey Of(const TOVFaceId &Id) {
        return {Id.FileName, Id.Offset, Id.MemberIndex, Id.InstanceIndex, Id.Coordinates};
    }
    bool operator==(const TFaceKey &) const = default;
    friend size_t qHash(const TFaceKey &Key, size_t Seed = 0) {
        return qHashMulti(Seed, Key.FileName, Key.Offset, Key.MemberIndex, Key.InstanceIndex,
                          Key.Coordinates);
    }
};

int RoundToPixels(qint64 FontUnits, int PixelSize, int UnitsPerEm);

class TColrTable;

struct TFace {
    TOVFaceId Id;
    TFaceKey Key;
    // Numbers the faces opened in a run: what the glyph and line caches file this face's
    // entries under, never reused by a later face.
    quint64 Serial = 0;
    TStreamFile File;
    FT_Face Face = nullptr;
    hb_font_t *Font = nullptr;
    int CurrentSize = 0;
    bool CurrentMono = false;
    bool OwnBold = false;
    bool OwnItalic = false;
    // Line metrics in font units: the Windows ascent and descent where the face has them.
    int Ascender = 0;
    int Descender = 0;
    int UnderlinePosition = 0; // negative below the baseline
    int UnderlineThickness = 0;
    int StrikeoutPosition = 0; // above the baseline
    int StrikeoutSize = 0;
    TOVColorSupport Color;
    // A colour bitmap face without outlines (CBDT emoji): its nearest strike is scaled to
    // the size, and it is shaped from its own metrics tables at the size, not the strike's.
    bool ScaledStrikes = false;
    // A face with outlines and colour strikes (sbix beside glyf): the strike a colour
    // glyph is loaded from lives in a size object of its own, so the outlines keep theirs.
    FT_Size StrikeSize = nullptr;
    // The paint graphs of a COLR version 1 table; null without one.
    std::unique_ptr<TColrTable> Colr;

    TFace() = default;
    TFace(const TFace &) = delete;
    TFace &operator=(const TFace &) = delete;
    ~TFace();

    // The em in font units, 1000 for a face that claims none. A bitmap face's comes from
    // its header, which the engine reports only for outline faces.
    int Em = 1000;
    int UnitsPerEm() const { return Em; }
    // Checks that the face can be drawn at the size; FreeType and HarfBuzz are switched
    // to it only when a glyph or a line is not in the caches (ApplySize).
    bool SetSize(int PixelSize, bool Mono);
    bool ApplySize(int PixelSize, bool Mono);
    TOVFaceMetrics LineMetrics(int PixelSize) const;
    bool SyntheticBold(const TOVFaceFont &Font) const {
        return Font.Style.testFlag(TFontStyle::fsBold) && !OwnBold;
    }
    bool SyntheticItalic(const TOVFaceFont &Font) const {
        return Font.Style.testFlag(TFontStyle::fsItalic) && !OwnItalic;
    }
    // How far synthetic bold widens a glyph at the current size, in 26.6 pixels.
    qint32 BoldStrength() const;
    // The strike whose bitmaps are drawn at PixelSize: the smallest at least that large,
    // else the largest (scaling a bitmap down looks better than up); -1 without strikes.
    int StrikeFor(int PixelSize) const;
    // The characters of the face's own character map (see TOVFaceRenderer::GlyphSet).
    TOVGlyphSet GlyphSet() const;
};

class TFaceCache {
public:
    // Told of every face before it closes, so that what was kept of it can go too.
    using TClosing = std::function<void(const TFace &)>;

    explicit TFaceCache(TClosing Closing);
    ~TFaceCache();
    TFaceCache(const TFaceCache &) = delete;
    TFaceCache &operator=(const TFaceCache &) = delete;

    // Null when the engine could not start.
    FT_Library Library() const { return FLibrary; }
    // The face, opened when needed and made the most recently drawn; null when it
    // cannot be opened (FailureReason tells why).
    TFace *Acquire(const TOVFaceId &Id);
    QString FailureReason(const TOVFaceId &Id) const;
    bool IsOpen(const TOVFaceId &Id) const;
    // Closes every face of the file and forgets its failures.
    void Forget(const QString &FileName);
    // Closes every face and forgets every failure.
    void Clear();

    int Count() const { return int(FOpen.size()); }
    int Limit() const { return FLimit; }
    void SetLimit(int Limit);
    quint64 Opened() const { return FOpened; }

private:
    using TOpenList = std::list<std::unique_ptr<TFace>>;

    std::unique_ptr<TFace> OpenFace(const TOVFaceId &Id, QString &Reason);
    void Trim();
    TOpenList::iterator Close(TOpenList::iterator It);

    FT_Library FLibrary = nullptr;
    TOpenList FOpen; // most recently drawn first
    QHash<TFaceKey, TOpenList::iterator> FByKey;
    QHash<TFaceKey, QString> FFailed;
    int FLimit = TOVFaceRenderer::DefaultOpenFaceLimit;
    quint64 FOpened = 0;
    TClosing FClosing;
};
