// PDF for the command line: fonts and painting on Qt's offscreen platform, so no display is needed.
#include "trace_command.h"

#include "trace_document.h"

#include <QFile>
#include <QGuiApplication>
#include <memory>

namespace {

QtMessageHandler gPrevious = nullptr;

// Qt probes the runtime directory while it starts a platform, even the offscreen one that never uses it; without
// a desktop session that probe warns about XDG_RUNTIME_DIR. A PDF for a handout has no use for that warning.
void WithoutRuntimeDirWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    gPrevious(type, context, message);
}

}  // namespace

std::optional<std::string> WriteTracePdfWithoutWindow(const Trace& trace, const std::string& path, int argc, char** argv) {
    std::unique_ptr<QGuiApplication> app;
    if (QGuiApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        gPrevious = qInstallMessageHandler(WithoutRuntimeDirWarning);
        app = std::make_unique<QGuiApplication>(argc, argv);
        qInstallMessageHandler(gPrevious);
    }
    if (const auto why = WriteTraceFile(trace, QFile::decodeName(path.c_str()))) return why->toStdString();
    return std::nullopt;
}
