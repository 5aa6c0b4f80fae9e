// The window's zoom as geometry: one factor by which every view turns component pixels into screen pixels.
#pragma once

#include "components.h"

#include <QRect>

class QPainter;
class QPalette;
class QWidget;

// The factor of the window that widget is on (or of the window a dialog was opened from); 1 draws the components at
// their stored size.
double ZoomOf(const QWidget& widget);
// Records the factor on a top-level window; the views take it in ApplyZoom (see SetZoom in control_views.h).
void SetZoomFactor(QWidget& window, double factor);

// A length in component pixels at the given factor.
int Zoomed(int length, double factor);
// A line width that stays whole pixels: never thinner than one.
int ZoomedLine(double factor);
// A component rectangle on the screen. Edges are scaled, not sizes, so neighbours stay touching.
QRect ZoomedRect(const TRect& r, double factor);

// Where the component pixels a control's parent measures from lie on the page (or scroll box, or window) it is on.
TPoint OriginOn(const TControl* parent);
// A rectangle on a parent at the factor, its edges scaled from that page: a child inside its parent stays inside it.
QRect ZoomedRectOn(const TPoint& parentOrigin, const TRect& r, double factor);

// The sunken double frame of a windowed control, each of its two rings `line` pixels wide.
void DrawSunkenFrame(QPainter& p, const QRect& r, const QPalette& palette, int line);
