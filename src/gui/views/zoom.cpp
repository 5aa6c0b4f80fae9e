// Scaling of component geometry and frames.
#include "zoom.h"

#include "scroll_box.h"

#include <QHash>
#include <QPainter>
#include <QWidget>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>

namespace {
// Factors by window, looked up by pointer: views ask for the zoom hundreds of times while the window is built, and a
// dynamic property is found only after every static property name of the class has been compared.
QHash<const QWidget*, double>& Factors() {
    static QHash<const QWidget*, double> factors;
    return factors;
}

// Top-left and bottom-right strips of one ring.
void Ring(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight, int line) {
    p.fillRect(QRect(r.left(), r.bottom() - line + 1, r.width(), line), bottomRight);
    p.fillRect(QRect(r.right() - line + 1, r.top(), line, r.height()), bottomRight);
    p.fillRect(QRect(r.left(), r.top(), r.width() - line, line), topLeft);
    p.fillRect(QRect(r.left(), r.top(), line, r.height() - line), topLeft);
}
}  // namespace

// A window without a zoom of its own (a dialog) takes the zoom of the window it was opened from.
double ZoomOf(const QWidget& widget) {
    for (const QWidget* w = widget.window(); w != nullptr; w = w->parentWidget() != nullptr ? w->parentWidget()->window() : nullptr) {
        const auto found = Factors().constFind(w);
        if (found != Factors().cend()) return *found;
    }
    return 1.0;
}

void SetZoomFactor(QWidget& window, double factor) {
    if (!Factors().contains(&window)) {
        QObject::connect(&window, &QObject::destroyed, [key = static_cast<const QWidget*>(&window)] { Factors().remove(key); });
    }
    Factors().insert(&window, factor);
}

int Zoomed(int length, double factor) { return static_cast<int>(std::lround(length * factor)); }

int ZoomedLine(double factor) { return std::max(1, Zoomed(1, factor)); }

QRect ZoomedRect(const TRect& r, double factor) {
    const int left = Zoomed(r.Left, factor);
    const int top = Zoomed(r.Top, factor);
    return {left, top, Zoomed(r.Left + r.Width, factor) - left, Zoomed(r.Top + r.Height, factor) - top};
}

TPoint OriginOn(const TControl* parent) {
    TPoint origin;
    // A page and a scroll box place their children afresh; the form's root is the window.
    for (const TControl* c = parent; c != nullptr && c->Parent() != nullptr; c = c->Parent()) {
        if (dynamic_cast<const TTabSheet*>(c) != nullptr || dynamic_cast<const TScrollBox*>(c) != nullptr) break;
        origin.X += c->Bounds().Left;
        origin.Y += c->Bounds().Top;
    }
    return origin;
}

QRect ZoomedRectOn(const TPoint& o, const TRect& r, double factor) {
    const QRect onPage = ZoomedRect({o.X + r.Left, o.Y + r.Top, r.Width, r.Height}, factor);
    return onPage.translated(-Zoomed(o.X, factor), -Zoomed(o.Y, factor));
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
