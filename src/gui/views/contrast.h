// The contrast scheme: captions too faint for a projector (line numbers, grey headings, cell indexes)
// are drawn in a dark grey instead; every other colour stays.
#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

// The least contrast a caption keeps with the scheme on (WCAG's level for normal text).
inline constexpr double kReadableContrast = 4.5;

// WCAG relative luminance of an sRGB colour, 0 (black) to 1 (white).
double RelativeLuminance(const QColor& c);
// WCAG contrast ratio, 1 (same luminance) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// Whether the scheme is on for the window that widget is on.
bool ContrastOf(const QWidget& widget);
// Switches the scheme on a top-level window and repaints it.
void SetContrast(QWidget& window, bool on);

// The dark grey of faint captions under the scheme: at least 4.5:1 on white and on the button face.
QColor ContrastGrey();
// The colour a caption in `text` over `background` is drawn in under the scheme: the grey when too faint.
QColor ReadableText(const QColor& text, const QColor& background);

// Whether the desktop asks for high contrast: a palette whose window text stands out from the window far more
// than an ordinary theme's does.
bool DesktopAsksForContrast(const QPalette& palette);
