// array-demo: opens the demonstration window and runs until it is closed.
#include "app_identity.h"
#include "command_line.h"
#include "faces.h"
#include "form_window.h"
#include "program_commands.h"
#include "startup.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    bool handled = false;  // --run and --trace of a .pas file need no display
    if (const int code = RunPascalCommandLine(argc, argv, handled); handled) return code;
    if (auto why = MissingDisplay(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"),
                                  std::getenv("WAYLAND_DISPLAY"))) {
        std::fprintf(stderr, "array-demo: %s\n", why->c_str());
        return 1;
    }
    InstallStartupMessageHandler();
    QApplication app(argc, argv);  // Qt takes its own options; the program has none, so others are ignored
    RemoveStartupMessageHandler();
    ApplyAppIdentity();

    TForm1 form;  // built from its stored layout; FormCreate has run
    // The form's font as the default: no widget then asks fontconfig for a generic alias.
    QApplication::setFont(ToQFont(form.Font()));
    FormWindow window(form);
    window.CentreOnDesktop();
    auto* commands = new ProgramCommands(window);
    window.show();
    // array-demo FILE.pas: the file replaces the built-in program; if it cannot, the message says why.
    if (const QString file = ProgramFileArgument(QApplication::arguments()); !file.isEmpty()) commands->Open(file);
    return QApplication::exec();
}
