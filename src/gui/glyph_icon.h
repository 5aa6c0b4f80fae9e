// Button pictures drawn as vectors, so they stay crisp at any scale.
#pragma once

#include "components.h"

#include <QIcon>

// A dark grey disc with a white symbol; an empty icon for TGlyph::None.
QIcon GlyphIcon(TGlyph glyph);
// Paints the picture into a 24-unit square scaled to target.
void PaintGlyph(QPainter& painter, const QRectF& target, TGlyph glyph);
