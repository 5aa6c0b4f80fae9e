// Button pictures and icons drawn as vectors, so they stay crisp at any scale.
#pragma once

#include "components.h"

#include <QIcon>

#include <functional>

using IconPainter = std::function<void(QPainter&, const QRectF&)>;

// An icon drawn by painter at whatever size and scale it is shown; optionally blank when disabled.
QIcon PaintedIcon(IconPainter painter, bool blankWhenDisabled);

// A dark grey disc with a white symbol; an empty icon for TGlyph::None.
QIcon GlyphIcon(TGlyph glyph);
// Paints the picture into a 24-unit square scaled to target.
void PaintGlyph(QPainter& painter, const QRectF& target, TGlyph glyph);

// The sign of a failed step: a white "!" on a red disc, in a 24-unit square scaled to target.
void PaintErrorSign(QPainter& painter, const QRectF& target);
QIcon ErrorSignIcon();
