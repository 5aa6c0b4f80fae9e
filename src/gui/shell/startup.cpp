// Start-up failures: no display, scale settings out of range, or a platform plugin that cannot load.
#include "startup.h"

#include "qt_texts.h"

#include <QApplication>
#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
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
// Limits for the scale a user may ask for: below half size nothing is legible; at eight times the window already
// takes seconds to appear, and beyond it memory grows by gigabytes.
constexpr double kMinScale = 0.5;
constexpr double kMaxScale = 8;
constexpr int kMinFontDpi = 48;   // 96 dpi is scale 1
constexpr int kMaxFontDpi = 768;

std::string_view Trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

template <class Number>
std::optional<Number> ParsedWhole(std::string_view text) {
    text = Trimmed(text);
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool ScaleAccepted(std::string_view text) {
    const auto value = ParsedWhole<double>(text);
    return value && std::isfinite(*value) && *value >= kMinScale && *value <= kMaxScale;
}

// Entries are "factor" or "screen name=factor", separated by semicolons.
bool ScreenScalesAccepted(std::string_view list) {
    while (!list.empty()) {
        const auto end = list.find(';');
        std::string_view entry = list.substr(0, end);
        if (const auto eq = entry.rfind('='); eq != std::string_view::npos) entry.remove_prefix(eq + 1);
        if (!Trimmed(entry).empty() && !ScaleAccepted(entry)) return false;
        if (end == std::string_view::npos) break;
        list.remove_prefix(end + 1);
    }
    return true;
}

bool FontDpiAccepted(std::string_view text) {
    const auto value = ParsedWhole<int>(text);
    return value && *value >= kMinFontDpi && *value <= kMaxFontDpi;
}

std::string Refusal(const char* name, const char* value, const std::string& accepted) {
    return std::string(name) + "=" + value + " is refused: " + accepted;
}

std::string Number(double v) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    return std::string(buffer, end);
}
}  // namespace

std::optional<std::string> RefusedScaleSetting(const EnvLookup& env) {
    const std::string scaleRange = "a number from " + Number(kMinScale) + " to " + Number(kMaxScale);
    if (const char* v = env("QT_SCALE_FACTOR"); Set(v) && !ScaleAccepted(v))
        return Refusal("QT_SCALE_FACTOR", v, "it must be " + scaleRange);
    if (const char* v = env("QT_SCREEN_SCALE_FACTORS"); Set(v) && !ScreenScalesAccepted(v))
        return Refusal("QT_SCREEN_SCALE_FACTORS", v,
                       "it must list factors (or NAME=factor) separated by ';', each " + scaleRange);
    if (const char* v = env("QT_FONT_DPI"); Set(v) && !FontDpiAccepted(v))
        return Refusal("QT_FONT_DPI", v,
                       "it must be a whole number from " + std::to_string(kMinFontDpi) + " to " +
                           std::to_string(kMaxFontDpi));
    return std::nullopt;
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

void PrepareRussianApplication(QApplication& app) {
    LoadQtRussianTexts(app);
    // Whatever the machine's locale: numbers, dates and the names of file types as a Russian reader writes them.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // After the translator: a translation may carry its own direction.
    QApplication::setLayoutDirection(Qt::LeftToRight);
}
