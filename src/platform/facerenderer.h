#pragma once
// TOVFaceRenderer: draws text in one exact face of one font file.
//
// A preview must show the face of the listed file itself: the right member of a
// collection, a named instance of a variable font, a Type 1 font through its outline
// file, a folder's older copy of an installed font. Looking faces up by family name
// cannot promise that, so the renderer opens the file it is given, at the instance or
// design coordinates it is given (shaped at the same coordinates). Faces are opened when
// they are first drawn and kept in a bounded set (the least recently drawn is closed
// first); glyph images are cached per face, pixel size and style, so repaints draw from
// memory. The caches are bounded by their bytes, and a glyph far larger than its em is
// rasterised only where it shows: a font may claim any em and any outline.
//
// Colour glyphs are drawn in their own colours: COLR layers and paint graphs, CBDT and
// sbix bitmaps (the nearest strike scaled smoothly to the size). The text's colour is
// for monochrome glyphs, and for the layers a font paints "in the text's colour". SVG
// documents are not drawn: the face's outlines stand in for them.
//
// User-interface thread by design; calls are serialised, so a second thread is safe.

#include "platform/charrange.h"
#include "platform/fontfeature.h"
#include "platform/fontstyle.h"

#include <QColor>
#include <QFlags>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>

class QPainter;

// Which face of which file, and where in the design space of a variable font.
struct TOVFaceId {
    QString FileName;        // the file opened: the font file, for Type 1 the .pfb or .pfa
    QString MetricsFileName; // Type 1: the .pfm or .afm whose metrics are attached
    quint32 Offset = 0;      // header offset of a collection member, 0 otherwise
    // The collection member opened, from 0 in the header's order; -1 finds it by Offset in
    // the file's collection header. A WOFF2 collection's offsets lie in its decoded image,
    // so its members are opened by their number.
    int MemberIndex = -1;
    // A variable font's named instance, from 1 (the engine's numbering); 0 draws the
    // default instance, and every font without axes.
    int InstanceIndex = 0;
    // Design coordinates (16.16 fixed point, one per axis in the font's order) that
    // override the named instance's; empty keeps the instance's own. Axes past the list
    // keep the instance's value. (Initialised, so that ids written in braces need not
    // name it.)
    QList<qint32> Coordinates = {};

    // From a font-table resource name ("font.ttf", or "metrics.pfm|outline.pfb" in
    // either order) and the record's member offset and number.
    static TOVFaceId FromResource(const QString &ResourceName, quint32 Offset,
                                  int InstanceIndex = 0, int MemberIndex = -1);
    bool operator==(const TOVFaceId &) const = default;
};

struct TOVFaceFont {
    TOVFaceId Face;
    int PixelSize = 16; // em height in pixels
    TFontStyles Style;
    bool Smooth = true; // grayscale anti-aliasing; false draws monochrome
    // Features applied over the shaper's defaults, in order.
    QList<TOVFontFeature> Features = {};
};

// The colour glyph formats of a face.
enum class TOVColorFormat : quint8 {
    cfColrV0 = 0x01, // COLR version 0 layers with CPAL colours
    cfColrV1 = 0x02, // COLR version 1 paint graphs
    cfCbdt = 0x04,   // CBDT/CBLC colour bitmaps
    cfSbix = 0x08,   // sbix bitmaps
    cfSvg = 0x10,    // SVG documents
};
Q_DECLARE_FLAGS(TOVColorFormats, TOVColorFormat)
Q_DECLARE_OPERATORS_FOR_FLAGS(TOVColorFormats)

struct TOVColorSupport {
    TOVColorFormats Formats; // what the face holds
    TOVColorFormats Drawn;   // of those, what is drawn in colour
    // The face has outlines of its own, which stand in for what is not drawn in colour.
    bool HasOutlines = false;
};

struct TOVFaceMetrics {
    int Ascent = 0;                                 // pixels above the baseline
    int Descent = 0;                                // pixels below it
    int Height() const { return Ascent + Descent; } // the advance from line to line
    bool FaceBold = false;                          // the face is bold itself
    bool FaceItalic = false;                        // the face is italic itself
};

// The characters a face maps to glyphs: ranges in ascending order, not touching each
// other, and the number of characters in them.
struct TOVGlyphSet {
    QList<TOVCharRange> Ranges;
    quint32 GlyphsSupported = 0;
};

class TOVFaceRenderer {
public:
    static constexpr int DefaultOpenFaceLimit = 64;
    // Bytes of glyph images and shaped lines kept for the whole process.
    static constexpr qint64 DefaultCacheLimit = qint64(32) << 20;
    // The widest text TextWidth reports; a wider one is cut off when drawn anyway.
    static constexpr int MaxTextWidth = 1 << 30;

    static TOVFaceRenderer &Instance();
    ~TOVFaceRenderer();
    TOVFaceRenderer(const TOVFaceRenderer &) = delete;
    TOVFaceRenderer &operator=(const TOVFaceRenderer &) = delete;

    // Opens the face when needed; nothing when it cannot be opened.
    std::optional<TOVFaceMetrics> Metrics(const TOVFaceFont &Font);
    // Width in pixels of the widest line of Text, at most MaxTextWidth.
    std::optional<int> TextWidth(const QString &Text, const TOVFaceFont &Font);

    // Draws Text with the top of its first line at Origin, clipped to Clip. Lines break
    // at LF (an optional CR before it is dropped) and U+2028 and follow each other at
    // the face's line height. Only the glyphs are drawn, not a background. False when
    // the face cannot be opened (FailureReason tells why); nothing is drawn then.
    bool DrawText(QImage &Target, const QRect &Clip, const QPoint &Origin, const QString &Text,
                  const TOVFaceFont &Font, QRgb Color);

    // The same text as outlines at Font's size, first line's top at Origin, for vector
    // targets such as a printer. Underline and strike-out come as filled rectangles.
    // Colour glyphs come as their monochrome outlines.
    std::optional<QPainterPath> TextPath(const QString &Text, const TOVFaceFont &Font,
                                         const QPointF &Origin);
    // The same text painted onto Painter in its own coordinates, for vector targets:
    // monochrome glyphs and rules as filled outlines in Color, colour layers and
    // gradients as vector paint, colour bitmaps as images. False when the face cannot
    // be opened; nothing is painted then.
    bool PaintText(QPainter &Painter, const QPointF &Origin, const QString &Text,
                   const TOVFaceFont &Font, const QColor &Color);

    // The colour glyph formats of the face and which of them are drawn in colour;
    // nothing when the face cannot be opened.
    std::optional<TOVColorSupport> ColorSupport(const TOVFaceId &Face);

    // The characters of the face's own Unicode character map; a symbol font's map (codes
    // U+F020..U+F0FF) is given at U+0020..U+00FF, where the keys of a keyboard type it
    // and where it draws them, as Windows does. A face with neither map (a map the engine
    // makes up from glyph names does not count) gives an empty set. Nothing when the
    // face cannot be opened (FailureReason tells why).
    std::optional<TOVGlyphSet> GlyphSet(const TOVFaceId &Face);

    // Empty while the face has not failed to open.
    QString FailureReason(const TOVFaceId &Face) const;
    bool IsOpen(const TOVFaceId &Face) const;
    // Closes every face of the file and forgets a failure, e.g. after the file changed.
    void Forget(const QString &FileName);
    // Closes every face and empties the caches.
    void CloseAll();

    int OpenFaceCount() const;
    int OpenFaceLimit() const;
    void SetOpenFaceLimit(int Limit);
    // Faces opened since the start of the run (reopened ones counted again).
    quint64 FacesOpened() const;

    // What the glyph, colour glyph and line caches hold now, in bytes, and their bound.
    qint64 CacheBytes() const;
    qint64 CacheLimit() const;
    void SetCacheLimit(qint64 Bytes);
    // Of those, the colour glyph images, and their share of the bound.
    qint64 ColorCacheBytes() const;
    qint64 ColorCacheLimit() const;
    // Bytes of the largest glyph image rasterised since CloseAll.
    qint64 LargestGlyphImage() const;

    // Whether the desktop draws text smoothed (fontconfig's default "antialias").
    static bool SystemSmoothing();

private:
    TOVFaceRenderer();
    struct TPrivate;
    std::unique_ptr<TPrivate> d;
};
