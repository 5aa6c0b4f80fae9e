// System colour indexes follow the classic desktop numbering that the stored layout uses.
#include "system_colors.h"

QColor ToQColor(TColor color, const QPalette& palette) {
    if (!IsSystemColor(color)) return QColor(RedOf(color), GreenOf(color), BlueOf(color));
    switch (color) {
    case clWindowText: return palette.color(QPalette::WindowText);
    case clBtnFace: return palette.color(QPalette::Button);
    case clInfoBk: return palette.color(QPalette::ToolTipBase);
    default: return palette.color(QPalette::Window);
    }
}
