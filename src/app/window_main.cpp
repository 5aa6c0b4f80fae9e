// array-demo's Qt part: the demonstration window, and trace tables as PDF. The command line starts it for those
// (see main.cpp) with the same arguments; it parses them with the same parser.
#include "app_identity.h"
#include "command_line.h"
#include "commands.h"
#include "faces.h"
#include "font_check.h"
#include "form_window.h"
#include "program_commands.h"
#include "projector.h"
#include "qt_texts.h"
#include "settings.h"
#include "startup.h"
#include "startup_preload.h"
#include "trace_command.h"
#include "window_lost.h"

#include <QApplication>
#include <QFile>
#include <cstdio>
#include <cstdlib>

namespace {

int OpenWindow(const cli::Command& command, char* programName) {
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
    // Qt gets only its own options: a file named like one of them (after "--") stays a file.
    std::vector<std::string> qtArguments = command.qtOptions;
    std::vector<char*> qtArgv{programName};
    for (std::string& a : qtArguments) qtArgv.push_back(a.data());
    qtArgv.push_back(nullptr);
    int qtArgc = static_cast<int>(qtArgv.size()) - 1;
    StartupPreload preload;
    InstallStartupMessageHandler();
    QApplication app(qtArgc, qtArgv.data());
    RemoveStartupMessageHandler();
    ApplyAppIdentity();
    PrepareRussianApplication(app);
    DemonstrationForm form;  // built from its stored layout; FormCreate has run
    preload.Wait();
    if (auto why = MissingCyrillicFont()) std::fprintf(stderr, "array-demo: %s\n", why->c_str());

    // The form's font as the default: no widget then asks fontconfig for a generic alias.
    QApplication::setFont(ToQFont(form.Font()));
    FormWindow window(form);
    window.CentreOnDesktop();
    ReportSettingsProblemsOn(window);
    ProjectorOf(window)->RememberSettings();
    auto* commands = new ProgramCommands(window);
    window.show();
    GiveWindowsTheAppIconOnceShown();
    const WindowDestroyedWatch watch(window);
    // array-demo FILE: the file replaces the built-in program; if it cannot, the message says why.
    if (command.fragment) {
        commands->OpenFragment(QFile::decodeName(command.program.c_str()), command.declarations, command.task);
    } else if (!command.program.empty()) {
        commands->Open(QFile::decodeName(command.program.c_str()));
    }
    return QApplication::exec();
}

}  // namespace

int main(int argc, char* argv[]) {
    cli::GuardStandardStreams();
    const cli::Parsed parsed = cli::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.Ok()) return cli::UsageError(parsed.error);
    if (parsed.command.mode == cli::Mode::Window) return OpenWindow(parsed.command, argv[0]);
    return cli::Execute(parsed.command, [argc, argv](const Trace& trace, const std::string& path) {
        return WriteTracePdfWithoutWindow(trace, path, argc, argv);
    });
}
