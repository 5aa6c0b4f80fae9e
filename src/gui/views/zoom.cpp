// Scaling of component geometry and frames.
#include "zoom.h"

#include <QPainter>
#include <QVariant>
#include <QWidget>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>

namespace {
constexpr const char* kZoomProperty = "arraydemoZoom";

// Top-left and bottom-right strips of one ring.
void Ring(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight, int line) {
    p.fillRect(QRect(r.left(), r.bottom() - line + 1, r.width(), line), bottomRight);
    p.fillRect(QRect(r.right() - line + 1, r.top(), line, r.height()), bottomRight);
    p.fillRect(QRect(r.left(), r.top(), r.width() - line, line), topLeft);
    p.fillRect(QRect(r.left(), r.top(), line, r.height() - line), topLeft);
}
}  // namespace

double ZoomOf(const QWidget& widget) {
    const QVariant v = widget.window()->property(kZoomProperty);
    return v.isValid() ? v.toDouble() : 1.0;
}

void SetZoomFactor(QWidget& window, double factor) { window.setProperty(kZoomProperty, factor); }

int Zoomed(int length, double factor) { return static_cast<int>(std::lround(length * factor)); }

int ZoomedLine(double factor) { return std::max(1, Zoomed(1, factor)); }

QRect ZoomedRect(const TRect& r, double factor) {
    const int left = Zoomed(r.Left, factor);
    const int top = Zoomed(r.Top, factor);
    return {left, top, Zoomed(r.Left + r.Width, factor) - left, Zoomed(r.Top + r.Height, factor) - top};
}

void DrawSunkenFrame(QPainter& p, const QRect& r, const QPalette& palette, int line) {
    if (line == 1) {
        qDrawWinPanel(&p, r, palette, true);  // exactly the unzoomed frame
        return;
    }
    Ring(p, r, palette.color(QPalette::Dark), palette.color(QPalette::Light), line);
    Ring(p, r.adjusted(line, line, -line, -line), palette.color(QPalette::Shadow), palette.color(QPalette::Midlight),
         line);
}
