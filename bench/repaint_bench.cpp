// What one step costs on screen: the step with the repaint it causes, against repainting the whole window;
// and what switching the zoom of full-screen costs (every view placed, re-fonted and painted again).
#include "control_views.h"
#include "form_window.h"
#include "zoom.h"

#include <QApplication>
#include <QPaintEvent>
#include <benchmark/benchmark.h>
#include <random>

namespace {

// Counts the widgets that are asked to paint.
class PaintCount : public QObject {
public:
    long long paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

struct Fixture {
    DemonstrationForm form;
    FormWindow window{form};
    PaintCount area;
    QList<QWidget*> widgets;
    Fixture() {
        window.show();
        QApplication::processEvents();
        widgets = window.findChildren<QWidget*>();
        widgets << &window;
        for (QWidget* w : widgets) w->installEventFilter(&area);
        window.installEventFilter(&area);
        form.bbStart->Click();
        QApplication::processEvents();
    }
    void RepaintAll() {
        for (QWidget* w : widgets) w->update();
        QApplication::processEvents();
    }
    // A jump to a random step, as a drag of the timeline ends.
    void Seek() {
        form.tbTimeline->MoveTo(1 + static_cast<int>(rng() % 86));
        QApplication::processEvents();
    }
    void Back() {
        if (!form.bbBack->Enabled()) form.tbTimeline->MoveTo(86);
        form.bbBack->Click();
        QApplication::processEvents();
    }
    std::minstd_rand rng{1};
    // Between the zoom of a 1920 x 1080 screen and the stored size, so each iteration is one switch.
    void SwitchZoom() {
        SetZoom(window, ZoomOf(window) == 1.0 ? 1080.0 / 639.0 : 1.0);
        QApplication::processEvents();
    }
    void Step() {
        if (form.bbNext->Enabled()) form.bbNext->Click();
        else form.bbStart->Click();
        QApplication::processEvents();  // paints what the step marked dirty
    }
};

Fixture* g_fixture = nullptr;

// Times one action per iteration and reports how many widgets each one painted.
template <void (Fixture::*Action)()>
void PaintBenchmark(benchmark::State& state) {
    Fixture& f = *g_fixture;
    f.area.paints = 0;
    for (auto _ : state) (f.*Action)();
    state.counters["widgets_painted"] = static_cast<double>(f.area.paints) / static_cast<double>(state.iterations());
}

void BM_StepWithRepaint(benchmark::State& state) { PaintBenchmark<&Fixture::Step>(state); }
BENCHMARK(BM_StepWithRepaint);

void BM_SeekWithRepaint(benchmark::State& state) { PaintBenchmark<&Fixture::Seek>(state); }
BENCHMARK(BM_SeekWithRepaint);

void BM_BackWithRepaint(benchmark::State& state) { PaintBenchmark<&Fixture::Back>(state); }
BENCHMARK(BM_BackWithRepaint);

void BM_FullWindowRepaint(benchmark::State& state) { PaintBenchmark<&Fixture::RepaintAll>(state); }
BENCHMARK(BM_FullWindowRepaint);

void BM_ZoomSwitch(benchmark::State& state) { PaintBenchmark<&Fixture::SwitchZoom>(state); }
BENCHMARK(BM_ZoomSwitch);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    Fixture fixture;
    g_fixture = &fixture;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
