// array-demo: opens the demonstration window and runs until it is closed (or, with --trace, writes the run's table).
#include "app_identity.h"
#include "command_line.h"
#include "faces.h"
#include "font_check.h"
#include "form_window.h"
#include "program_commands.h"
#include "projector.h"
#include "qt_texts.h"
#include "startup.h"
#include "trace_command.h"
#include "window_lost.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    // Modes with no window: a Pascal file's output or trace, and the built-in run's table for handouts.
    const TraceWriter writeTrace = [argc, argv](const Trace& trace, const std::string& file) {
        return ExportTrace(trace, file.empty() ? std::nullopt : std::optional(QString::fromLocal8Bit(file)), argc, argv);
    };
    bool handled = false;
    if (const int code = RunPascalCommandLine(argc, argv, handled, writeTrace); handled) return code;
    if (IsTraceCommand(argc, argv)) return RunTraceCommand(argc, argv);
    // Refused before Qt reads them: out of range they give no window, or one that eats memory without end.
    if (auto why = RefusedScaleSetting(std::getenv)) {
        std::fprintf(stderr, "array-demo: %s\n", why->c_str());
        return 2;
    }
    if (auto why = MissingDisplay(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"),
                                  std::getenv("WAYLAND_DISPLAY"))) {
        std::fprintf(stderr, "array-demo: %s\n", why->c_str());
        return 1;
    }
    InstallStartupMessageHandler();
    QApplication app(argc, argv);  // Qt takes its own options; the program has none, so others are ignored
    RemoveStartupMessageHandler();
    ApplyAppIdentity();
    PrepareRussianApplication(app);
    if (auto why = MissingCyrillicFont()) std::fprintf(stderr, "array-demo: %s\n", why->c_str());

    DemonstrationForm form;  // built from its stored layout; FormCreate has run
    // The form's font as the default: no widget then asks fontconfig for a generic alias.
    QApplication::setFont(ToQFont(form.Font()));
    FormWindow window(form);
    window.CentreOnDesktop();
    ProjectorOf(window)->RememberSettings();
    auto* commands = new ProgramCommands(window);
    window.show();
    const WindowDestroyedWatch watch(window);
    // array-demo FILE.pas: the file replaces the built-in program; if it cannot, the message says why.
    if (const QString file = ProgramFileArgument(QApplication::arguments()); !file.isEmpty()) commands->Open(file);
    return QApplication::exec();
}
