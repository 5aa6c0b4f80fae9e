// The command line's trace mode: the arguments, the output, the exit code.
#include "trace_command.h"

#include "builtin_trace.h"
#include "trace_document.h"
#include "trace_export.h"

#include <QGuiApplication>
#include <cstring>
#include <iostream>
#include <memory>

namespace {

constexpr const char* kOption = "--trace";
constexpr const char* kUsage = "usage: array-demo --trace [FILE.csv|FILE.html|FILE.pdf]";

}  // namespace

bool IsTraceCommand(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], kOption) == 0) return true;
    return false;
}

int WriteTraceOutput(const Trace& trace, const std::optional<QString>& file, std::ostream& out, std::ostream& err) {
    if (!file) {
        WriteTraceCsv(trace, out);
        out.flush();
        if (out) return 0;
        err << "array-demo: cannot write the standard output\n";
        return 1;
    }
    if (const auto why = WriteTraceFile(trace, *file)) {
        err << "array-demo: cannot write " << file->toStdString() << ": " << why->toStdString() << '\n';
        return 1;
    }
    return 0;
}

int RunTraceCommand(int argc, char* argv[]) {
    std::optional<QString> file;
    bool seen = false;
    for (int i = 1; i < argc; ++i) {
        if (!seen && std::strcmp(argv[i], kOption) == 0) {
            seen = true;
        } else if (seen && !file && argv[i][0] != '-') {
            file = QString::fromLocal8Bit(argv[i]);
        } else {
            std::cerr << kUsage << '\n';
            return 2;
        }
    }
    return ExportTrace(*RecordBuiltinTrace(), file, argc, argv);
}

int ExportTrace(const Trace& trace, const std::optional<QString>& file, int argc, char* argv[]) {
    if (file && !TraceFormatOf(*file)) {
        std::cerr << "array-demo: " << file->toStdString() << ": unknown format\n" << kUsage << '\n';
        return 2;
    }
    std::unique_ptr<QGuiApplication> app;
    if (file && TraceFormatOf(*file) == TraceFormat::Pdf && QGuiApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");  // fonts and painting, but no window: works with no display
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    return WriteTraceOutput(trace, file, std::cout, std::cerr);
}
