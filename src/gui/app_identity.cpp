// Icon sizes come from the packaged PNGs compiled into the program.
#include "app_identity.h"

#include <QGuiApplication>
#include <QString>

QIcon AppIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48})
        icon.addFile(QStringLiteral(":/icons/%1x%1/%2.png").arg(size).arg(QLatin1String(kDesktopId)), QSize(size, size));
    return icon;
}

void ApplyAppIdentity() {
    QGuiApplication::setWindowIcon(AppIcon());
    QGuiApplication::setDesktopFileName(QLatin1String(kDesktopId));
}
