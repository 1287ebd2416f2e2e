#pragma once
// Text as outlines (QPainterPath) for vector targets such as a printer: unhinted, at the
// face's design shapes scaled to the size, synthetic bold and slant applied as in drawing.

#include "platform/linux/textshaper_linux.h"

#include <QPainterPath>

// Text's lines with the first line's top at Origin; underline and strike-out come as
// filled rectangles. F must be set to Font's size (TFace::SetSize).
QPainterPath OutlineText(TFace &F, TTextShaper &Shaper, const QString &Text,
                         const TOVFaceFont &Font, const QPointF &Origin);
