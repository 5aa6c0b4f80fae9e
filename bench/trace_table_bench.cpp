// What the trace table costs: building its model over the built-in run and over long runs, the visible rows after a
// jump or a page down, showing the tab and scrolling it, and exporting a long run as CSV.
#include "builtin_trace.h"
#include "trace_export.h"
#include "trace_tab.h"
#include "trace_table_model.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QCheckBox>
#include <QScrollBar>
#include <QTableView>
#include <map>
#include <sstream>

namespace {

// A long run over the built-in layout: a loop writing i and one element, reading another, printing now and then.
std::shared_ptr<const Trace> SyntheticRun(int steps) {
    TraceBuilder builder(BuiltinListing(), BuiltinLayout());
    StepRecord step;
    for (int k = 1; k < steps; ++k) {
        step.Clear();
        const int j = k % 11;
        step.line = 6 + k % 12;
        step.writes = {{0, CellValue::Int(j)}, {1 + j, CellValue::Int(k)}};
        step.marks = {{1 + j, Mark::Written}, {1 + (k + 5) % 11, Mark::Read}};
        if (k % 4 == 0) step.printed = k % 44 == 0 ? "\n" : "  7";
        builder.Add(step);
    }
    builder.EndRun();
    return builder.Finish();
}

constexpr int kBuiltin = 87;

const std::shared_ptr<const Trace>& RunOf(int steps) {
    static std::map<int, std::shared_ptr<const Trace>> runs;
    auto& run = runs[steps];
    if (!run) run = steps == kBuiltin ? RecordBuiltinTrace() : SyntheticRun(steps);
    return run;
}

void BM_BuildModel(benchmark::State& state) {
    Player player(RunOf(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        TraceTableModel model(player);
        model.SetShowAll(true);
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_BuildModel)->Arg(kBuiltin)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// Every role the view asks of the visible rows.
void ReadRows(const TraceTableModel& model, int first, int count) {
    for (int r = first; r < first + count; ++r) {
        for (int c = 0; c < model.columnCount(); ++c) {
            const QModelIndex index = model.index(r, c);
            for (int role : {int(Qt::DisplayRole), int(Qt::BackgroundRole), int(Qt::ForegroundRole),
                             int(Qt::TextAlignmentRole), int(Qt::FontRole)})
                benchmark::DoNotOptimize(model.data(index, role));
        }
    }
}
constexpr int kVisibleRows = 30;

// A jump to a part of the run not looked at before: the rows' values are rebuilt from the nearest saved state.
void BM_VisibleRowsAfterJump(benchmark::State& state) {
    const int steps = static_cast<int>(state.range(0));
    Player player(RunOf(steps));
    TraceTableModel model(player);
    model.SetShowAll(true);
    int jump = 0;
    for (auto _ : state) {
        const int row = steps / 2 + (jump++ % 200) * 997 % (steps / 2 - kVisibleRows);  // far apart: no cached block
        ReadRows(model, row, kVisibleRows);
    }
}
BENCHMARK(BM_VisibleRowsAfterJump)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// Page down through the run: each page continues from the rows before it.
void BM_VisibleRowsPageDown(benchmark::State& state) {
    const int steps = static_cast<int>(state.range(0));
    Player player(RunOf(steps));
    TraceTableModel model(player);
    model.SetShowAll(true);
    int row = 0;
    for (auto _ : state) {
        ReadRows(model, row, kVisibleRows);
        row = (row + kVisibleRows) % (steps - kVisibleRows);
    }
}
BENCHMARK(BM_VisibleRowsPageDown)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The tab shown over a long run with every step listed: widgets, model, header sizing and the first paint.
void BM_ShowTab(benchmark::State& state) {
    DemonstrationForm form;
    form.GetPlayer().Load(RunOf(static_cast<int>(state.range(0))));
    form.GetPlayer().Seek(state.range(0) / 2);
    for (auto _ : state) {
        TraceTab tab(form, nullptr);
        tab.ShowAll().setChecked(true);
        tab.resize(1040, 600);
        tab.show();
        QApplication::processEvents();
        tab.Table().viewport()->repaint();
    }
}
BENCHMARK(BM_ShowTab)->Arg(kBuiltin)->Arg(100000)->Unit(benchmark::kMillisecond);

// Dragging the scroll bar to anywhere in a long run and repainting the rows that come into view.
void BM_ScrollAndRepaint(benchmark::State& state) {
    DemonstrationForm form;
    form.GetPlayer().Load(RunOf(static_cast<int>(state.range(0))));
    TraceTab tab(form, nullptr);
    tab.ShowAll().setChecked(true);
    tab.resize(1040, 600);
    tab.show();
    QApplication::processEvents();
    QScrollBar& bar = *tab.Table().verticalScrollBar();
    int jump = 0;
    for (auto _ : state) {
        bar.setValue((jump++ * 7919) % bar.maximum());
        tab.Table().viewport()->repaint();
    }
}
BENCHMARK(BM_ScrollAndRepaint)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CsvExport(benchmark::State& state) {
    const auto& run = RunOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::ostringstream out;
        WriteTraceCsv(*run, out);
        benchmark::DoNotOptimize(out.tellp());
    }
}
BENCHMARK(BM_CsvExport)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
