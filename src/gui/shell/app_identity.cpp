// The application icon drawn as vectors, the same design as the packaged icon files: a dark disc with a row of
// array cells over a play triangle. Painting it avoids decoding image files at start-up.
#include "app_identity.h"

#include "glyph_icon.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QTimer>

namespace {
void PaintAppIcon(QPainter& p, const QRectF& target) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(target.topLeft());
    p.scale(target.width() / 48.0, target.height() / 48.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x40, 0x40, 0x40));
    p.drawEllipse(QPointF(24, 24), 23, 23);
    QPainterPath cells;
    cells.setFillRule(Qt::OddEvenFill);
    cells.addRect(9, 12, 30, 12);
    for (int left : {12, 21, 30}) cells.addRect(left, 15, 6, 6);
    p.setBrush(Qt::white);
    p.drawPath(cells);
    const QPointF play[] = {{18, 27}, {18, 39}, {30, 33}};
    p.drawPolygon(play, 3);
    p.restore();
}
}  // namespace

QIcon AppIcon() { return PaintedIcon(PaintAppIcon, false); }

void ApplyAppIdentity() {
    QCoreApplication::setApplicationName(QLatin1String(kAppName));  // the data folder: saved attempts
    QGuiApplication::setDesktopFileName(QLatin1String(kDesktopId));
}

// Qt hands the X server the icon at four sizes, painted and converted: about a hundred page faults, which
// would delay the window's first appearance by milliseconds. Desktops read the installed icon files first.
void GiveWindowsTheAppIconOnceShown() {
    QTimer::singleShot(0, qApp, [] { QGuiApplication::setWindowIcon(AppIcon()); });
}
