// What a Python run shows step by step: the memory layout learnt from the run, absent cells, one step per simple
// statement, loop pass and test, the active block, read and written marks, input consumed, faults.
#include "run_helpers.h"

namespace {

struct StepView {
    int line;
    std::string marks;  // "a[0]W iR" in the order recorded
};

std::string MarksText(const Trace& t, int k) {
    std::string s;
    for (const auto& m : t.MarksAt(k)) s += (s.empty() ? "" : " ") + t.Layout().CellName(m.cell) + (m.mark == Mark::Written ? "W" : "R");
    return s;
}

std::vector<StepView> Steps(const Trace& t) {
    std::vector<StepView> steps;
    for (int k = 1; k <= t.StepCount(); ++k) steps.push_back({t.LineAt(k), MarksText(t, k)});
    return steps;
}

PyRan Ran(const std::string& source, const std::string& input = {}) {
    PyRan r = PyCompileAndRun(source, input);
    EXPECT_TRUE(r.compiled.Ok()) << PyFirstError(r.compiled);
    return r;
}

TEST(PythonMemory, VariablesInOrderOfFirstAssignmentListsAsLongAsTheyGet) {
    const PyRan r = Ran("a = []\nn = 3\nfor i in range(n):\n    a.append(i)\na.pop()\nflag = n > 2\n");
    const MemoryLayout& layout = r.run.trace->Layout();
    ASSERT_EQ(layout.Variables().size(), 4u);
    EXPECT_EQ(layout.Variables()[0], (Variable{"a", Shape::List, 0, 2, 0}));
    EXPECT_EQ(layout.Variables()[1].name, "n");
    EXPECT_EQ(layout.Variables()[2].name, "i");
    EXPECT_EQ(layout.Variables()[3].name, "flag");
    EXPECT_EQ(layout.Words(), kPythonWords);
    // Before the run and before its first assignment a name is absent, not "?!".
    for (const CellValue& v : r.run.trace->Initial().values) EXPECT_TRUE(v.absent);
    EXPECT_TRUE(r.run.trace->FrameAt(1).values[static_cast<std::size_t>(layout.CellOf("n"))].absent);
    const auto finals = r.run.trace->FinalValues();
    EXPECT_EQ(finals[0], CellValue::Int(0));
    EXPECT_EQ(finals[1], CellValue::Int(1));
    EXPECT_TRUE(finals[2].absent) << "popped: beyond the list's current length";
    EXPECT_EQ(finals[static_cast<std::size_t>(layout.CellOf("flag"))], CellValue::Bool(true));
    EXPECT_EQ(layout.Text(finals[static_cast<std::size_t>(layout.CellOf("flag"))]), "True");
}

TEST(PythonMemory, BigIntegersKeepTheirDigits) {
    const PyRan r = Ran("x = 2 ** 100\ny = -x\n");
    const auto finals = r.run.trace->FinalValues();
    EXPECT_EQ(finals[0], CellValue::Big("1267650600228229401496703205376"));
    EXPECT_EQ(finals[1], CellValue::Big("-1267650600228229401496703205376"));
}

TEST(PythonMemory, AListSharedByTwoNamesChangesInBothRows) {
    const PyRan r = Ran("a = [1, 2]\nb = a\nb[0] = 7\nb.append(3)\n");
    const Trace& t = *r.run.trace;
    EXPECT_EQ(MarksText(t, 3), "a[0]W b[0]W");
    EXPECT_EQ(MarksText(t, 4), "a[2]W b[2]W");
    const auto finals = t.FinalValues();
    EXPECT_EQ(finals[static_cast<std::size_t>(t.Layout().CellOf("a", 0))], CellValue::Int(7));
    EXPECT_EQ(finals[static_cast<std::size_t>(t.Layout().CellOf("b", 2))], CellValue::Int(3));
}

TEST(PythonMemory, AReboundListClearsTheCellsItNoLongerHas) {
    const PyRan r = Ran("a = [1, 2, 3]\na = [9]\n");
    const auto finals = r.run.trace->FinalValues();
    EXPECT_EQ(finals[0], CellValue::Int(9));
    EXPECT_TRUE(finals[1].absent);
    EXPECT_TRUE(finals[2].absent);
    EXPECT_EQ(MarksText(*r.run.trace, 2), "a[0]W") << "only the cells the new list has are marked";
}

struct StepCase {
    const char* name;
    const char* source;
    std::vector<StepView> steps;  // the last, the end, is not listed
};

class PythonSteps : public testing::TestWithParam<StepCase> {};

TEST_P(PythonSteps, OneStepPerStatementPassAndTestWithItsMarks) {
    const StepCase& c = GetParam();
    const PyRan r = Ran(c.source, "4\n");
    std::vector<StepView> steps = Steps(*r.run.trace);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(r.run.trace->KindAt(r.run.trace->StepCount()), FrameKind::Ended);
    steps.pop_back();
    ASSERT_EQ(steps.size(), c.steps.size()) << c.source;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        EXPECT_EQ(steps[k].line, c.steps[k].line) << "step " << k + 1;
        EXPECT_EQ(steps[k].marks, c.steps[k].marks) << "step " << k + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PythonSteps,
    testing::Values(
        StepCase{"ForPassAssignsTheVariable", "s = 0\nfor i in range(2):\n    s += i\n",
                 {{1, "sW"}, {2, "iW"}, {3, "sW iR"}, {2, "iW"}, {3, "sW iR"}}},
        StepCase{"EmptyRangeShowsTheHeaderOnce", "n = 0\nfor i in range(n):\n    n += 1\n", {{1, "nW"}, {2, "nR"}}},
        StepCase{"WhileTestEveryTimeIncludingTheLast", "k = 2\nwhile k > 0:\n    k -= 1\n",
                 {{1, "kW"}, {2, "kR"}, {3, "kW"}, {2, "kR"}, {3, "kW"}, {2, "kR"}}},
        StepCase{"IfAndElifTestsThenTheBranch", "x = 5\nif x < 0:\n    x = 0\nelif x > 3:\n    x = 3\nelse:\n    pass\n",
                 {{1, "xW"}, {2, "xR"}, {4, "xR"}, {5, "xW"}}},
        StepCase{"IndexOnlyReadsAreNotMarked", "a = [3, 1]\ni = 1\na[i - 1] = a[i] + a[a[i]]\n",
                 {{1, "a[0]W a[1]W"}, {2, "iW"}, {3, "a[1]R a[0]W"}}},
        StepCase{"SwapMarksBothWritten", "a = [3, 1]\na[0], a[1] = a[1], a[0]\n", {{1, "a[0]W a[1]W"}, {2, "a[1]W a[0]W"}}},
        StepCase{"ForOverAListReadsTheElement", "a = [4, 5]\nfor x in a:\n    pass\n",
                 {{1, "a[0]W a[1]W"}, {2, "a[0]R xW"}, {3, ""}, {2, "a[1]R xW"}, {3, ""}}},
        StepCase{"PopMarksEveryShiftedCell", "a = [1, 2, 3]\na.pop(0)\n", {{1, "a[0]W a[1]W a[2]W"}, {2, "a[0]W a[1]W a[2]W"}}},
        StepCase{"BreakAndContinueAreSteps", "for i in range(3):\n    if i == 0:\n        continue\n    break\n",
                 {{1, "iW"}, {2, "iR"}, {3, ""}, {1, "iW"}, {2, "iR"}, {4, ""}}},
        StepCase{"ReadingIsOneStep", "n = int(input())\nprint(n * 2)\n", {{1, "nW"}, {2, "nR"}}},
        StepCase{"SemicolonsMakeSeparateSteps", "x = 1; y = x\n", {{1, "xW"}, {1, "xR yW"}}},
        StepCase{"DocstringsAreNoSteps", "\"\"\"Задача\"\"\"\nx = 1\n", {{2, "xW"}}}),
    [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST(PythonBlocks, TheActiveBlockIsTheLoopOrBranchBeingRun) {
    const PyRan r = Ran("s = 0\nfor i in range(2):\n    if i > 0:\n        s += i\n    else:\n        s -= 1\nprint(s)\n");
    const Trace& t = *r.run.trace;
    const std::vector<std::vector<int>> blocks = {{}, {2, 3, 4, 5, 6}, {2, 3, 4, 5, 6}, {6}, {2, 3, 4, 5, 6},
                                                  {2, 3, 4, 5, 6}, {4}, {}};
    for (std::size_t k = 0; k < blocks.size(); ++k) EXPECT_EQ(t.FrameAt(static_cast<int>(k) + 1).block, blocks[k]) << "step " << k + 1;
    EXPECT_EQ(t.Initial().block, std::vector<int>{}) << "no top-level statement changes a list";
    const PyRan lists = Ran("a = [0] * 3\nfor i in range(3):\n    a[i] = i\nprint(a)\n");
    EXPECT_EQ(lists.run.trace->Initial().block, (std::vector<int>{1, 2, 3}));
}

TEST(PythonInput, EachStepRecordsTheInputItConsumed) {
    const PyRan r = Ran("n = int(input('n: '))\na, b = map(int, input().split())\nc = list(map(int, input().split()))\n",
                        "3\r\n1 2\n4 5 6");
    const Trace& t = *r.run.trace;
    EXPECT_EQ(t.InputAt(1), "3\r\n");
    EXPECT_EQ(t.InputAt(2), "1 2\n");
    EXPECT_EQ(t.InputAt(3), "4 5 6");
    EXPECT_EQ(r.run.output, "n: ");
    EXPECT_EQ(FinalGlobals(t).at("c"), "list 4 5 6");
}

TEST(PythonFaults, TheFailingStepEndsTheRunKeepingWhatItDid) {
    const PyRan r = Ran("a = [1, 2]\nprint('до')\ni, a[i] = 5, 0\n");
    const Trace& t = *r.run.trace;
    ASSERT_EQ(r.run.end, tree::RunEnd::RuntimeError);
    EXPECT_EQ(r.run.error.message, "IndexError: индекс 5 вне списка a длины 2");
    EXPECT_EQ(r.run.error.pos.line, 3);
    EXPECT_EQ(t.KindAt(t.StepCount()), FrameKind::Fault);
    EXPECT_EQ(t.FrameAt(t.StepCount()).screen, (std::vector<std::string>{"до", ""}));
    EXPECT_EQ(t.FrameAt(t.StepCount()).faultMessage, "IndexError: индекс 5 вне списка a длины 2");
    EXPECT_EQ(FinalGlobals(t).at("i"), "int 5") << "i was assigned before a[i] failed, as in CPython";
    EXPECT_EQ(r.run.output, "до\n");
}

TEST(PythonFaults, AnEndlessLoopStopsAtTheStepLimit) {
    const PyRan r = PyCompileAndRun("x = 0\nwhile True:\n    x += 1\n", {}, 1000);
    ASSERT_TRUE(r.compiled.Ok());
    EXPECT_EQ(r.run.end, tree::RunEnd::StepLimit);
    EXPECT_EQ(r.run.trace->StepCount(), 1001);
    EXPECT_EQ(r.run.error.message, tree::StepLimitMessage(1000));
}

}  // namespace
