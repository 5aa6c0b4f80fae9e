// Without a Cyrillic font every caption is drawn as boxes, and nothing else would say why.
#include "font_check.h"

#include <QFontDatabase>
#include <QStringList>

std::optional<std::string> MissingCyrillicFont() {
    if (!QFontDatabase::families(QFontDatabase::Cyrillic).isEmpty()) return std::nullopt;
    return std::string(
        "no installed font has Cyrillic letters, so texts will show as boxes; install the package fonts-liberation");
}
