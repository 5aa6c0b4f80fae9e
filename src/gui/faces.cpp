// Maps stored face names to installed faces (fonts-liberation) that cover Cyrillic and have a true bold,
// named exactly so that no fallback search runs.
#include "faces.h"

#include <QString>

namespace {
QString FaceFor(const std::string& storedName) {
    if (storedName == "Courier New") return QStringLiteral("Liberation Mono");  // same metrics
    return QStringLiteral("Liberation Sans");  // Tahoma's role: fits the listing column in bold
}
}  // namespace

QFont ToQFont(const TFont& font) {
    QFont f(FaceFor(font.Name));
    f.setPixelSize(font.Height < 0 ? -font.Height : font.Height * 96 / 72);
    f.setBold(font.Bold);
    return f;
}
