// Start-up failures: no display, or a platform plugin that cannot load.
#include "startup.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {
bool Set(const char* v) { return v != nullptr && *v != '\0'; }
}  // namespace

std::optional<std::string> MissingDisplay(const char* platform, const char* display, const char* waylandDisplay) {
    if (Set(platform)) return std::nullopt;  // an explicit platform (offscreen, vnc...) needs no display
    if (Set(display) || Set(waylandDisplay)) return std::nullopt;
    return std::string("no graphical display available: neither DISPLAY (X11) nor WAYLAND_DISPLAY is set");
}

namespace {
// Messages Qt gives while the platform loads; the last one usually names the cause of a failure.
QStringList g_pending;

void StartupMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg) return;
    if (type != QtFatalMsg) {
        g_pending << message.section(QLatin1Char('\n'), 0, 0);
        return;
    }
    const QString cause = g_pending.isEmpty() ? message.section(QLatin1Char('\n'), 0, 0) : g_pending.last();
    std::fprintf(stderr, "array-demo: cannot start the window system: %s\n", cause.toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(2);
}
}  // namespace

void InstallStartupMessageHandler() { qInstallMessageHandler(StartupMessage); }

void RemoveStartupMessageHandler() {
    qInstallMessageHandler(nullptr);
    for (const QString& m : std::exchange(g_pending, {})) std::fprintf(stderr, "%s\n", m.toLocal8Bit().constData());
}
