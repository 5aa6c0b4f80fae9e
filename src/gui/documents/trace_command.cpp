// PDF for the command line: fonts and painting on Qt's offscreen platform, so no display is needed.
#include "trace_command.h"

#include "trace_document.h"

#include <QFile>
#include <QGuiApplication>
#include <memory>

std::optional<std::string> WriteTracePdfWithoutWindow(const Trace& trace, const std::string& path, int argc, char** argv) {
    std::unique_ptr<QGuiApplication> app;
    if (QGuiApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    if (const auto why = WriteTraceFile(trace, QFile::decodeName(path.c_str()))) return why->toStdString();
    return std::nullopt;
}
