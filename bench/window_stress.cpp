// Plays a program in the shown window as a teacher would and prints what each action cost: opening the file, Start,
// End, Back, showing the trace tab, saving the table as CSV; wall and CPU milliseconds, and the peak resident memory
// so far. Usage: window_stress FILE.pas [OUT.csv]
#include "form_window.h"
#include "program_commands.h"
#include "trace_tab.h"

#include <QApplication>
#include <QWidget>
#include <QTabWidget>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>

namespace {

long PeakKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// With ARRAYDEMO_SHOTS set, the window after each action is saved there as WHAT.png.
void Shoot(QWidget& window, const char* what) {
    const QString dir = qEnvironmentVariable("ARRAYDEMO_SHOTS");
    if (!dir.isEmpty()) window.grab().save(dir + QStringLiteral("/%1.png").arg(QString::fromUtf8(what).replace(u' ', u'-')));
}

void Measure(const char* what, const std::function<void()>& action) {
    const auto wall = std::chrono::steady_clock::now();
    const double cpu = CpuMs();
    action();
    QApplication::processEvents();  // the paint the action caused
    const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count();
    std::printf("%-10s %9.1f ms wall %9.1f ms CPU   peak %8ld KiB\n", what, wallMs, CpuMs() - cpu, PeakKiB());
    std::fflush(stdout);
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) Shoot(*window, what);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_stress FILE.pas [OUT.csv]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString out = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QStringLiteral("table.csv"));

    DemonstrationForm form;
    FormWindow window(form);
    ProgramCommands commands(window);
    commands.ShowError = [](const QString& why) {
        std::fprintf(stderr, "window_stress: %s\n", qPrintable(why));
        std::exit(1);
    };
    Measure("window", [&] { window.show(); });
    Measure("open", [&] { commands.Open(QString::fromLocal8Bit(argv[1])); });
    std::printf("steps %d, trace %zu KiB\n", form.GetPlayer().StepCount(), form.GetPlayer().GetTrace().MemoryBytes() / 1024);
    Measure("start", [&] { form.bbStart->Click(); });
    Measure("next", [&] { form.bbNext->Click(); });
    Measure("end", [&] { form.tbTimeline->MoveTo(form.GetPlayer().StepCount() - 1); });
    Measure("back", [&] { form.bbBack->Click(); });
    Measure("home", [&] { form.tbTimeline->MoveTo(1); });
    auto& pages = static_cast<QTabWidget&>(ViewOf(*form.PageControl1)->Widget());
    Measure("trace tab", [&] { pages.setCurrentIndex(2); });
    Measure("table end", [&] { form.tbTimeline->MoveTo(form.GetPlayer().StepCount()); });
    Measure("save csv", [&] {
        if (!TraceTabOf(form)->SaveTo(out)) std::exit(1);
    });
    Measure("demo tab", [&] { pages.setCurrentIndex(0); });
    Measure("check tab", [&] { pages.setCurrentIndex(3); });
    Measure("demo tab", [&] { pages.setCurrentIndex(0); });
    return 0;
}
