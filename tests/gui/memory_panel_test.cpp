// The memory panel for grids, Python's names and lists, absent cells and big integers: geometry, accessible names,
// marks and tooltips, read from the components the window draws.
#include "accessibility.h"
#include "build.h"
#include "cell_history.h"
#include "program_commands.h"
#include "projector.h"
#include "scroll_box.h"
#include "window_support.h"

#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace {

void SaveShot(QWidget& widget, const QString& name) {
    const QString dir = qEnvironmentVariable("ARRAYDEMO_ARTIFACTS", QDir::tempPath());
    widget.grab().save(dir + "/" + name + ".png");
}

std::shared_ptr<const Trace> TraceOf(const std::string& source, tree::Language language = tree::Language::Pascal,
                                     const std::string& input = {}) {
    BuildOptions options;
    options.language = language;
    options.run.input = input;
    BuiltProgram built = BuildProgram(source, options);
    if (!built.Ok()) qFatal("does not compile: %s", built.FirstError().c_str());
    return built.trace;
}

QRect Box(const TControl& control) {
    const TRect& b = control.Bounds();
    return {b.Left, b.Top, b.Width, b.Height};
}

// The scroll box the loaded program's memory sits in.
const TControl& MemoryBox(const DemonstrationForm& form) {
    for (const TControl* c : form.ProgramControls())
        if (dynamic_cast<const TScrollBox*>(c) != nullptr) return *c;
    qFatal("no memory box");
}

int StepWriting(const Trace& trace, int cell) {
    for (int k = 1; k <= trace.StepCount(); ++k)
        for (const auto& w : trace.WritesAt(k))
            if (w.cell == cell) return k;
    return 0;
}

QString Name(const DemonstrationForm& form, const std::string& cell) {
    return AccessibleText(form, *form.CellControl(cell), QAccessible::Name);
}

// Every control of the memory box lies inside it and overlaps no other.
void ExpectApart(const TControl& box) {
    const QRect inside(0, 0, box.Bounds().Width, box.Bounds().Height);
    for (const TControl* a : box.Controls()) {
        QVERIFY2(inside.contains(Box(*a)), qPrintable(QString::fromStdString(a->Caption())));
        for (const TControl* b : box.Controls())
            QVERIFY2(a == b || !Box(*a).intersects(Box(*b)), qPrintable(QString::fromStdString(a->Caption() + " / " + b->Caption())));
    }
}

const char* const kGrid = R"(program grid;
var
  i, j: integer;
  A: array[1..5, 0..6] of integer;
begin
  for i := 1 to 5 do
    for j := 0 to 6 do
      A[i, j] := i * 10 + j;
  A[2, 3] := A[1, 2] + A[5, 6];
end.
)";

const char* const kPythonLists = R"(n = 4
a = []
for i in range(n):
    a.append(i * i)
big = 2 ** 100
flag = a[1] < a[2]
a.pop()
a.pop()
total = sum(a)
)";

}  // namespace

class MemoryPanelTest : public QObject {
    Q_OBJECT

private slots:
    // A grid: its cells in rows and columns, each row's index beside the row and each column's above the column, all
    // inside the panel without overlapping; screen readers hear "A[2,3] = 5"; the written and read cells are marked.
    void gridShowsRowsAndColumnsWithTheirIndexes() {
        ShownWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        DemonstrationForm& form = *w.form;
        form.LoadProgram(TraceOf(kGrid), Described("grid.pas"));
        const MemoryLayout& layout = form.Layout();
        const TControl& box = MemoryBox(form);
        ExpectApart(box);
        QCOMPARE(static_cast<QScrollArea&>(View(box)).verticalScrollBar()->maximum(), 0);
        // Cells of one row share a top, of one column a left; rows go down and columns right in index order.
        const Variable& grid = layout.Variables().back();
        for (std::int32_t r = grid.low; r <= grid.high; ++r) {
            for (std::int32_t c = grid.low2; c <= grid.high2; ++c) {
                const QRect cell = Box(*form.CellControl(layout.CellOf("A", r, c)));
                const QRect first = Box(*form.CellControl(layout.CellOf("A", grid.low, grid.low2)));
                QCOMPARE(cell.top(), first.top() + (r - grid.low) * (cell.height() + kCellGap));
                QCOMPARE(cell.left(), first.left() + (c - grid.low2) * (cell.width() + kCellGap));
            }
        }
        // Each index label names the row to its right or the column below it.
        int rowLabels = 0, columnLabels = 0;
        for (const TControl* label : box.Controls()) {
            if (form.CellOf(*label) >= 0 || label->Caption().find(':') != std::string::npos) continue;
            const int index = std::stoi(label->Caption());
            bool row = false, column = false;
            for (int cell = grid.firstCell; cell < grid.firstCell + grid.CellCount(); ++cell) {
                const QRect c = Box(*form.CellControl(cell));
                if (c.top() == Box(*label).top() && c.left() > Box(*label).right()) {
                    QCOMPARE(layout.IndexOf(cell), index);
                    row = true;
                }
                if (c.left() == Box(*label).left() && c.width() == Box(*label).width() && c.top() > Box(*label).bottom()) {
                    QCOMPARE(layout.ColumnOf(cell), index);
                    column = true;
                }
            }
            QVERIFY2(row != column, label->Caption().c_str());
            rowLabels += row ? 1 : 0;
            columnLabels += column ? 1 : 0;
        }
        QCOMPARE(rowLabels, grid.Rows());
        QCOMPARE(columnLabels, grid.Columns());
        // The last step writes A[2,3] from A[1,2] and A[5,6].
        const int last = form.GetPlayer().StepCount() - 1;
        PlayTo(form, last);
        QCOMPARE(Name(form, "A[2,3]"), QString("A[2,3] = 68"));
        QCOMPARE(Name(form, "A[5,0]"), QString("A[5,0] = 50"));
        QCOMPARE(form.CellControl("A[2,3]")->Color(), clYellow);
        QCOMPARE(form.CellControl("A[1,2]")->Color(), ReadColor);
        QCOMPARE(form.CellControl("A[5,6]")->Color(), ReadColor);
        QCOMPARE(form.CellControl("A[4,4]")->Color(), clInfoBk);
        SaveShot(*w.window, "grid-task");
    }

    // 64-bit values are shown whole, in cells as wide as they need (the rows wrap if they must); only longer
    // integers are elided.
    void int64ValuesAreShownWhole() {
        ShownWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        const std::string source = "program p;\nvar\n  i: integer;\n  p: int64;\n  S: array[1..6] of int64;\nbegin\n"
                                   "  p := -1;\n  for i := 1 to 6 do\n  begin\n    p := p * 1000;\n    S[i] := p - i;\n  end;\n"
                                   "  p := -9223372036854775807 - 1;\nend.\n";
        w.form->LoadProgram(TraceOf(source), Described("int64.pas"));
        ExpectApart(MemoryBox(*w.form));
        Play(*w.form, std::string("E"));
        w.form->bbNext->Click();
        Play(*w.form, std::string("E"));
        for (int cell = 0; cell < w.form->Layout().CellCount(); ++cell) {
            const TPanel& panel = *w.form->CellControl(cell);
            QCOMPARE(panel.Caption(), w.form->CellText(cell));
            QVERIFY(w.form->MeasureText(panel.Font(), panel.Caption()) + 2 * kCellInset <= panel.Bounds().Width);
        }
        QCOMPARE(w.form->CellText(w.form->Layout().CellOf("p")), std::string("-9223372036854775808"));
        SaveShot(*w.window, "int64-task");
    }

    // A grid too wide for the panel at the smallest readable size scrolls sideways instead of overlapping.
    void wideGridScrollsSideways() {
        ShownWindow w;
        std::string source = "program wide;\nvar\n  i, j: integer;\n  W: array[1..3, 1..40] of integer;\nbegin\n"
                             "  for i := 1 to 3 do\n    for j := 1 to 40 do\n      W[i, j] := 100000 + i * j;\nend.\n";
        w.form->LoadProgram(TraceOf(source), Described("wide.pas"));
        const TControl& box = MemoryBox(*w.form);
        const auto& area = static_cast<QScrollArea&>(View(box));
        QVERIFY(area.horizontalScrollBar()->maximum() > 0);
        for (const TControl* a : box.Controls())
            for (const TControl* b : box.Controls()) QVERIFY(a == b || !Box(*a).intersects(Box(*b)));
    }

    // Python: names appear as the program first assigns them, each absent (hollow, no text) until then; the list
    // is as long as it gets, its places past the current end absent; append and pop mark the place they touch;
    // a big integer is elided in its cell and whole in its tooltip and accessible name; booleans read True/False.
    void pythonNamesAndListsFollowTheRun() {
        ShownWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        DemonstrationForm& form = *w.form;
        ProgramDescription program = Described("lists.py");
        program.language = tree::Language::Python;
        form.LoadProgram(TraceOf(kPythonLists, tree::Language::Python), program);
        const MemoryLayout& layout = form.Layout();
        std::vector<std::string> names;
        for (const Variable& v : layout.Variables()) names.push_back(v.name);
        QCOMPARE(names, (std::vector<std::string>{"n", "a", "i", "big", "flag", "total"}));
        ExpectApart(MemoryBox(form));
        // In the layout's order on the panel: n's cell before a's first, a's before big's.
        QVERIFY(Box(*form.CellControl("n")).top() < Box(*form.CellControl("a[0]")).top());
        QVERIFY(Box(*form.CellControl("a[0]")).top() < Box(*form.CellControl("big")).top());

        form.bbStart->Click();  // n = 4
        QCOMPARE(form.CellControl("n")->Caption(), std::string("4"));
        QVERIFY(!form.CellControl("n")->Hollow());
        for (const char* absent : {"a[0]", "a[3]", "i", "big", "total"}) {
            QVERIFY2(form.CellControl(absent)->Hollow(), absent);
            QCOMPARE(form.CellControl(absent)->Caption(), std::string());
        }
        QCOMPARE(Name(form, "big"), QString("big: ещё не присвоено"));
        QCOMPARE(Name(form, "a[2]"), QString("a[2]: за концом списка, элемента нет"));
        // The list grows: each append marks the new place written.
        const Trace& trace = form.GetPlayer().GetTrace();
        for (int k : {0, 1, 2, 3}) {
            const int cell = layout.CellOf("a", k);
            SeekTo(form, StepWriting(trace, cell));
            QVERIFY(!form.CellControl(cell)->Hollow());
            QCOMPARE(form.CellControl(cell)->Color(), clYellow);
            if (k < 3) QVERIFY(form.CellControl(cell + 1)->Hollow());
        }
        SaveShot(*w.window, "python-list-grown");
        // big = 2 ** 100: elided in the cell, whole in the tooltip and the accessible name.
        const std::string digits = "1267650600228229401496703205376";
        SeekTo(form, StepWriting(trace, layout.CellOf("big")));
        const std::string shown = form.CellControl("big")->Caption();
        QVERIFY2(shown.find("…") != std::string::npos && shown.size() < digits.size(), shown.c_str());
        QVERIFY(shown.starts_with(shown.substr(0, shown.find("…"))) && digits.starts_with(shown.substr(0, shown.find("…"))));
        QVERIFY(digits.ends_with(shown.substr(shown.find("…") + std::string("…").size())));
        QVERIFY(form.MeasureText(form.CellControl("big")->Font(), shown) + 2 * kCellInset <= form.CellControl("big")->Bounds().Width);
        QVERIFY2(form.CellControl("big")->Hint().starts_with("big = " + digits + ":"), form.CellControl("big")->Hint().c_str());
        QCOMPARE(Name(form, "big"), QString::fromStdString("big = " + digits));
        SeekTo(form, StepWriting(trace, layout.CellOf("flag")));
        QCOMPARE(form.CellControl("flag")->Caption(), std::string("True"));
        // The list shrinks: each pop marks the place it frees, now absent.
        const int pop = StepWriting(trace, layout.CellOf("flag")) + 1;
        SeekTo(form, pop);
        QVERIFY(form.CellControl("a[3]")->Hollow());
        QCOMPARE(form.CellControl("a[3]")->Color(), clYellow);
        QCOMPARE(form.CellControl("a[3]")->Caption(), std::string());
        SeekTo(form, pop + 1);
        QVERIFY(form.CellControl("a[2]")->Hollow());
        QVERIFY(form.CellControl("a[3]")->Hollow());
        QVERIFY(form.CellControl("a[3]")->Color() != clYellow);
        QVERIFY(!form.CellControl("a[1]")->Hollow());
        SaveShot(*w.window, "python-list-shrunk");
        form.bbNext->Click();
        QCOMPARE(form.CellControl("total")->Caption(), std::string("1"));
    }
};

QTEST_MAIN(MemoryPanelTest)
#include "memory_panel_test.moc"
