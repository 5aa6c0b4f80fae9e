// What a jump costs in the shown window on runs of about a million steps (End, Home, a jump to any step, a jump while
// the trace table is shown), with a screen reader listening and without; and opening and stepping a long program.
// The programs come from bench/programs; the long ones are made here.
#include "form_window.h"
#include "program_commands.h"
#include "trace_tab.h"

#include <QAccessible>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace {

const char* const kPrograms[] = {"bubble_sort", "sieve", "prefix_sums", "printing"};

QTemporaryDir& MadeDir() {
    static QTemporaryDir dir;
    return dir;
}

// `i:=1;` on each of `lines` lines.
QString LongListing(int lines) {
    const QString path = MadeDir().filePath(QStringLiteral("lines%1.pas").arg(lines));
    if (!QFile::exists(path)) {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("program p;\nvar i: integer;\nbegin\n");
        for (int k = 0; k < lines; ++k) file.write("i:=1;\n");
        file.write("end.\n");
    }
    return path;
}

QString BenchProgram(const std::string& name) {
    return QStringLiteral(ARRAYDEMO_BENCH_PROGRAMS "/%1.pas").arg(QString::fromStdString(name));
}

long long g_heard = 0;  // events a listening reader was sent

// What a screen reader hears: the bridge reads the name, description or value each event announces.
void Listener(QAccessibleEvent* event) {
    ++g_heard;
    QAccessibleInterface* iface = event->accessibleInterface();
    if (iface == nullptr) return;
    switch (event->type()) {
    case QAccessible::NameChanged: benchmark::DoNotOptimize(iface->text(QAccessible::Name)); break;
    case QAccessible::DescriptionChanged: benchmark::DoNotOptimize(iface->text(QAccessible::Description)); break;
    case QAccessible::ValueChanged:
        benchmark::DoNotOptimize(static_cast<QAccessibleValueChangeEvent*>(event)->value());
        break;
    default: break;
    }
}

// As when a screen reader starts or stops listening: only then does Qt pass change events on.
void ListenAsScreenReader(bool on) {
    QAccessible::installUpdateHandler(on ? Listener : nullptr);
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(on);
}

struct Window {
    DemonstrationForm form;
    FormWindow window{form};
    ProgramCommands commands{window};
    explicit Window(const QString& path) {
        commands.ShowError = [](const QString& why) { qFatal("%s", qPrintable(why)); };
        window.show();
        QApplication::processEvents();
        if (!path.isEmpty()) commands.Open(path);
        form.bbStart->Click();
        QApplication::processEvents();
    }
    void Jump(int step) {
        form.tbTimeline->MoveTo(step);
        QApplication::processEvents();  // paints what the jump changed
    }
    int Steps() const { return form.GetPlayer().StepCount(); }
};

// Closed before the application ends, as a window must be.
std::map<std::string, std::unique_ptr<Window>>& Windows() {
    static std::map<std::string, std::unique_ptr<Window>> windows;
    return windows;
}

Window& WindowWith(const std::string& program) {
    auto& w = Windows()[program];
    if (!w) w = std::make_unique<Window>(BenchProgram(program));
    return *w;
}

enum Jump { kEnd, kHome, kAny, kTableAny };

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// One jump per iteration; End and Home start from the other end (untimed).
void BM_Jump(benchmark::State& state, std::string program, Jump jump) {
    ListenAsScreenReader(state.range(0) != 0);
    Window& w = WindowWith(program);
    auto& pages = static_cast<QTabWidget&>(ViewOf(*w.form.PageControl1)->Widget());
    pages.setCurrentIndex(jump == kTableAny ? 2 : 0);
    QApplication::processEvents();
    std::minstd_rand rng(7);
    const int last = w.Steps() - 1;
    g_heard = 0;
    double worst = 0;  // the goal is for every jump, not their mean
    for (auto _ : state) {
        int target = 1 + static_cast<int>(rng() % static_cast<unsigned>(last));
        if (jump == kEnd || jump == kHome) {
            target = jump == kEnd ? last : 1;
            state.PauseTiming();
            w.Jump(jump == kEnd ? 1 : last);
            state.ResumeTiming();
        }
        const double before = CpuMs();
        w.Jump(target);
        worst = std::max(worst, CpuMs() - before);
    }
    state.counters["worst_cpu_ms"] = worst;
    state.counters["steps"] = w.Steps();
    state.counters["heard"] = benchmark::Counter(static_cast<double>(g_heard), benchmark::Counter::kAvgIterations);
    pages.setCurrentIndex(0);
    ListenAsScreenReader(false);
}

void RegisterJumps() {
    const std::pair<const char*, Jump> jumps[] = {{"End", kEnd}, {"Home", kHome}, {"Any", kAny}, {"TableAny", kTableAny}};
    for (const char* program : kPrograms) {
        for (const auto& [name, jump] : jumps) {
            benchmark::RegisterBenchmark(("BM_Jump/" + std::string(program) + "/" + name).c_str(), BM_Jump, program, jump)
                ->ArgName("reader")
                ->Arg(0)
                ->Arg(1)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(jump == kAny || jump == kTableAny ? 20 : 5);
        }
    }
}

// Opening a file of `lines` lines into the shown window, until it is painted.
void BM_OpenLongProgram(benchmark::State& state) {
    const QString path = LongListing(static_cast<int>(state.range(0)));
    Window w({});
    for (auto _ : state) {
        w.commands.Open(path);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_OpenLongProgram)->ArgName("lines")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// One step of a long program, with its repaint; the listing scrolls along.
void BM_StepLongProgram(benchmark::State& state) {
    Window w(LongListing(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        if (!w.form.bbNext->Enabled()) w.form.bbStart->Click();
        w.form.bbNext->Click();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_StepLongProgram)->ArgName("lines")->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    RegisterJumps();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Windows().clear();
    return 0;
}
