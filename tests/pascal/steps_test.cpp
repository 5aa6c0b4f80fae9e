// What one step is, what it marks and which block is active, on a program using every statement.
#include "run_helpers.h"

#include <algorithm>

namespace {

constexpr const char* kProgram =
    "var i, s: integer;\n"         // 1
    "  A: array[1..3] of integer;\n"  // 2
    "begin\n"                       // 3
    "  s := 0;\n"                   // 4
    "  i := 1;\n"                   // 5
    "  while i <= 3 do\n"           // 6
    "  begin\n"                     // 7
    "    A[i] := i * i;\n"          // 8
    "    i := i + 1\n"              // 9
    "  end;\n"                      // 10
    "  repeat\n"                    // 11
    "    s := s + A[i - 1];\n"      // 12
    "    i := i - 1\n"              // 13
    "  until i = 1;\n"              // 14
    "  if s > 10 then\n"            // 15
    "    writeln(s)\n"              // 16
    "  else writeln(0);\n"          // 17
    "end.\n";                       // 18

class Steps : public testing::Test {
protected:
    void SetUp() override {
        ran_ = CompileAndRun(kProgram);
        ASSERT_TRUE(ran_.compiled.Ok()) << FirstError(ran_.compiled);
    }
    const Trace& T() const { return *ran_.run.trace; }
    int Cell(const char* name, int index = 0) const { return T().Layout().CellOf(name, index); }
    // The first step at the line, after step from.
    int StepAt(int line, int from = 0) const {
        for (int k = from + 1; k <= T().StepCount(); ++k)
            if (T().LineAt(k) == line) return k;
        return 0;
    }
    Ran ran_;
};

TEST_F(Steps, OneStepPerSimpleStatementAndPerConditionTest) {
    std::vector<int> lines;
    for (int k = 1; k <= T().StepCount(); ++k) lines.push_back(T().LineAt(k));
    const std::vector<int> expected = {4, 5, 6, 8, 9, 6, 8, 9, 6, 8, 9, 6, 12, 13, 14, 12, 13, 14, 12, 13, 14, 15, 16, 0};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(T().KindAt(T().StepCount()), FrameKind::Ended);
    EXPECT_EQ(ran_.run.output, "14\n");
}

TEST_F(Steps, ActiveBlockIsTheRunningTopLevelStatement) {
    EXPECT_TRUE(T().FrameAt(StepAt(4)).block.empty());
    EXPECT_EQ(T().FrameAt(StepAt(8)).block, (std::vector<int>{6, 7, 8, 9, 10}));
    EXPECT_EQ(T().FrameAt(StepAt(14)).block, (std::vector<int>{11, 12, 13, 14}));
    EXPECT_EQ(T().FrameAt(StepAt(16)).block, (std::vector<int>{15, 16, 17}));
    // Before a run: the array's declaration and the statements that change the array.
    EXPECT_EQ(T().Initial().block, (std::vector<int>{2, 6, 7, 8, 9, 10}));
}

TEST_F(Steps, ReadCellsWrittenCellAndIndexOnlyVariablesStayIdle) {
    const Frame store = T().FrameAt(StepAt(8));  // A[i] := i * i, i = 1
    EXPECT_EQ(store.marks[Cell("A", 1)], Mark::Written);
    EXPECT_EQ(store.marks[Cell("i")], Mark::Read);
    EXPECT_EQ(store.marks[Cell("s")], Mark::Idle);

    const Frame sum = T().FrameAt(StepAt(12));  // s := s + A[i - 1], i = 4
    EXPECT_EQ(sum.marks[Cell("s")], Mark::Written);  // read and written: written wins
    EXPECT_EQ(sum.marks[Cell("A", 3)], Mark::Read);
    EXPECT_EQ(sum.marks[Cell("i")], Mark::Idle);  // only an index
    EXPECT_EQ(std::count(sum.marks.begin(), sum.marks.end(), Mark::Idle), 3);

    const Frame test = T().FrameAt(StepAt(6));
    EXPECT_EQ(test.marks[Cell("i")], Mark::Read);
    EXPECT_EQ(std::count(test.marks.begin(), test.marks.end(), Mark::Idle), 4);
}

TEST_F(Steps, ValuesUnknownUntilWrittenAndTheEndResetsThem) {
    EXPECT_FALSE(T().FrameAt(1).values[Cell("i")].known);
    EXPECT_EQ(T().FrameAt(2).values[Cell("i")], (CellValue::Int(1)));
    const Frame end = T().FrameAt(T().StepCount());
    EXPECT_EQ(end.screen, (std::vector<std::string>{"14", std::string(kClosingMessage)}));
    EXPECT_TRUE(std::none_of(end.values.begin(), end.values.end(), [](const CellValue& v) { return v.known; }));
}

TEST(ForSteps, HeaderShowsTheSettingAndEachPassTheLastKeepingTheLastValue) {
    const Ran r = CompileAndRun("var i, k: integer;\nbegin\n  for i := 3 downto 2 do\n    k := i;\n  for i := 5 to 4 do k := 0\nend.");
    ASSERT_TRUE(r.compiled.Ok());
    const Trace& t = *r.run.trace;
    std::vector<int> lines;
    std::vector<std::string> shownI;
    for (int k = 1; k <= t.StepCount(); ++k) {
        lines.push_back(t.LineAt(k));
        shownI.push_back(t.FrameAt(k).values[0].Text());
    }
    EXPECT_EQ(lines, (std::vector<int>{3, 4, 3, 4, 3, 5, 0}));
    // The last test leaves i at the bound, as Free Pascal does, and only reads it; the empty loop shows its
    // header once and sets nothing.
    EXPECT_EQ(shownI, (std::vector<std::string>{"3", "3", "2", "2", "2", "2", "?!"}));
    EXPECT_EQ(t.FrameAt(1).marks[0], Mark::Written);
    EXPECT_EQ(t.FrameAt(3).marks[0], Mark::Written);
    EXPECT_EQ(t.FrameAt(5).marks[0], Mark::Read);
    EXPECT_EQ(t.FrameAt(6).marks[0], Mark::Idle);
}

}  // namespace
