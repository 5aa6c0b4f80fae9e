// WCAG contrast, the per-window switch for the contrast scheme, and the desktop's high-contrast wish.
#include "contrast.h"

#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {
constexpr const char* kContrastProperty = "arraydemoContrast";

// Plain black on a light grey reaches about 18:1; high-contrast themes use pure black and white (21:1).
constexpr double kHighContrastTheme = 19.5;

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}
}  // namespace

double RelativeLuminance(const QColor& c) {
    const QColor rgb = c.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool ContrastOf(const QWidget& widget) { return widget.window()->property(kContrastProperty).toBool(); }

void SetContrast(QWidget& window, bool on) {
    window.setProperty(kContrastProperty, on);
    window.update();
    for (QWidget* child : window.findChildren<QWidget*>()) child->update();
}

QColor ContrastGrey() { return {0x59, 0x59, 0x59}; }

QColor ReadableText(const QColor& text, const QColor& background) {
    return ContrastRatio(text, background) < kReadableContrast ? ContrastGrey() : text;
}

// Qt 6.4 has no high-contrast hint of its own, so the palette is the desktop's only word on it.
bool DesktopAsksForContrast(const QPalette& palette) {
    return ContrastRatio(palette.color(QPalette::WindowText), palette.color(QPalette::Window)) >= kHighContrastTheme;
}
