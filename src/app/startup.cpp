// Start-up failures: no display, or a platform plugin that cannot load.
#include "startup.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
bool Set(const char* v) { return v != nullptr && *v != '\0'; }
}  // namespace

std::optional<std::string> MissingDisplay(const char* platform, const char* display, const char* waylandDisplay) {
    if (Set(platform)) return std::nullopt;  // an explicit platform (offscreen, vnc...) needs no display
    if (Set(display) || Set(waylandDisplay)) return std::nullopt;
    return std::string("no graphical display available: neither DISPLAY (X11) nor WAYLAND_DISPLAY is set");
}

namespace {
void StartupMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) {
        const QByteArray first = message.section(QLatin1Char('\n'), 0, 0).toLocal8Bit();
        std::fprintf(stderr, "array-demo: cannot start the window system: %s\n", first.constData());
        std::fflush(stderr);
        std::_Exit(2);
    }
    if (type != QtDebugMsg && type != QtInfoMsg) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    }
}
}  // namespace

void InstallStartupMessageHandler() { qInstallMessageHandler(StartupMessage); }
void RemoveStartupMessageHandler() { qInstallMessageHandler(nullptr); }
