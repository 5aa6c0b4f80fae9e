// array-demo: opens the demonstration window and runs until it is closed.
#include "app_identity.h"
#include "faces.h"
#include "font_check.h"
#include "form_window.h"
#include "qt_texts.h"
#include "startup.h"
#include "window_lost.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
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

    TForm1 form;  // built from its stored layout; FormCreate has run
    // The form's font as the default: no widget then asks fontconfig for a generic alias.
    QApplication::setFont(ToQFont(form.Font()));
    FormWindow window(form);
    window.CentreOnDesktop();
    window.show();
    const WindowDestroyedWatch watch(window);
    return QApplication::exec();
}
