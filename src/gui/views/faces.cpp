// Maps stored face names to installed faces (fonts-liberation) that cover Cyrillic and have a true bold,
// named exactly so that no fallback search runs.
#include "faces.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace {
QString FaceFor(const std::string& storedName) {
    if (storedName == "Courier New") return QStringLiteral("Liberation Mono");  // same metrics
    return QStringLiteral("Liberation Sans");  // Tahoma's role: fits the listing column in bold
}
}  // namespace

QFont ToQFont(const TFont& font, double zoom) {
    QFont f(FaceFor(font.Name));
    const int pixels = font.Height < 0 ? -font.Height : font.Height * 96 / 72;
    // Zoomed type rounds down: hinting widens a glyph, so rounding up could push a caption past its box.
    f.setPixelSize(zoom == 1.0 ? pixels : std::max(1, static_cast<int>(std::floor(pixels * zoom + 1e-6))));
    f.setBold(font.Bold);
    return f;
}

Qt::Alignment HorizontalOf(TAlignment a) {
    switch (a) {
    case TAlignment::Center: return Qt::AlignHCenter;
    case TAlignment::Right: return Qt::AlignRight;
    case TAlignment::Left: break;
    }
    return Qt::AlignLeft;
}
