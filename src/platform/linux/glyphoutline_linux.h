#pragma once
// Text as outlines (QPainterPath) for vector targets such as a printer: unhinted, at the
// face's design shapes scaled to the size, synthetic bold and slant applied as in drawing;
// or painted with its colour glyphs in colour (layers as vectors, bitmaps as images).

#include "platform/linux/textshaper_linux.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

// Adds the outline's contours to Path, its points (in the outline's own units, y up)
// mapped through Map.
void AddOutline(QPainterPath &Path, const FT_Outline &Outline, const QTransform &Map);

// Text's lines with the first line's top at Origin; underline and strike-out come as
// filled rectangles. F must be set to Font's size (TFace::SetSize).
QPainterPath OutlineText(TFace &F, TTextShaper &Shaper, const QString &Text,
                         const TOVFaceFont &Font, const QPointF &Origin);
// The same text painted onto Painter at Origin in its coordinates: monochrome glyphs and
// the rules filled in Color, colour glyphs in their own colours.
void PaintText(QPainter &Painter, TFace &F, TTextShaper &Shaper, const QString &Text,
               const TOVFaceFont &Font, const QPointF &Origin, const QColor &Color);
