// What one step is, what it marks and which block is active, on a program using every statement.
#include "run_helpers.h"
#include "trace_table.h"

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

namespace {

// The statements beyond the original subset: case, inc/dec, read, break/continue/exit, booleans and a grid.
constexpr const char* kSchoolProgram =
    "var i, j, n: integer;\n"                  // 1
    "  ok: boolean;\n"                          // 2
    "  G: array[1..2, 1..3] of integer;\n"      // 3
    "begin\n"                                   // 4
    "  readln(n, j);\n"                         // 5
    "  case n of\n"                             // 6
    "    1..3: inc(G[1, n], j);\n"              // 7
    "    4: dec(n)\n"                           // 8
    "  else\n"                                  // 9
    "    n := 0\n"                              // 10
    "  end;\n"                                  // 11
    "  for i := 1 to 3 do\n"                    // 12
    "  begin\n"                                 // 13
    "    if i = 1 then continue;\n"             // 14
    "    ok := odd(i);\n"                       // 15
    "    if ok then break;\n"                   // 16
    "  end;\n"                                  // 17
    "  writeln(ok, ' ', i, ' ', G[1][2]);\n"    // 18
    "  exit;\n"                                 // 19
    "  writeln('never')\n"                      // 20
    "end.\n";                                   // 21

class SchoolSteps : public testing::Test {
protected:
    void SetUp() override {
        ran_ = CompileAndRunWithInput(kSchoolProgram, "2 40 7\n9\n");
        ASSERT_TRUE(ran_.compiled.Ok()) << FirstError(ran_.compiled);
        ASSERT_EQ(ran_.run.end, pascal::RunEnd::Finished) << ran_.run.error.Text();
    }
    const Trace& T() const { return *ran_.run.trace; }
    int Cell(const char* name, int index = 0, int column = 0) const { return T().Layout().CellOf(name, index, column); }
    int StepAt(int line, int from = 0) const {
        for (int k = from + 1; k <= T().StepCount(); ++k)
            if (T().LineAt(k) == line) return k;
        return 0;
    }
    Ran ran_;
};

// case is a step on its own line, then the chosen arm; continue, break and exit are a step each, and the
// header's steps follow a continue as they follow a pass.
TEST_F(SchoolSteps, EachNewStatementIsOneStepOnItsLine) {
    std::vector<int> lines;
    for (int k = 1; k <= T().StepCount(); ++k) lines.push_back(T().LineAt(k));
    EXPECT_EQ(lines, (std::vector<int>{5, 6, 7, 12, 14, 14, 12, 14, 15, 16, 12, 14, 15, 16, 16, 18, 19, 0}));
    EXPECT_EQ(ran_.run.output, "TRUE 3 40\n");
}

TEST_F(SchoolSteps, ReadWritesItsTargetsAndRecordsWhatItConsumed) {
    const int read = StepAt(5);
    EXPECT_EQ(T().InputAt(read), "2 40 7\n");  // readln takes the rest of the line
    const Frame f = T().FrameAt(read);
    EXPECT_EQ(f.values[Cell("n")], CellValue::Int(2));
    EXPECT_EQ(f.marks[Cell("n")], Mark::Written);
    EXPECT_EQ(f.marks[Cell("j")], Mark::Written);
    EXPECT_EQ(T().InputAt(StepAt(6)), "");
}

TEST_F(SchoolSteps, IncWritesTheGridCellAndReadsTheAmount) {
    const Frame f = T().FrameAt(StepAt(7));
    EXPECT_EQ(T().Layout().CellName(Cell("G", 1, 2)), "G[1,2]");
    EXPECT_EQ(f.values[Cell("G", 1, 2)], CellValue::Int(40));
    EXPECT_EQ(f.marks[Cell("G", 1, 2)], Mark::Written);
    EXPECT_EQ(f.marks[Cell("j")], Mark::Read);
    EXPECT_EQ(f.marks[Cell("n")], Mark::Idle);  // only an index
    EXPECT_EQ(T().FrameAt(StepAt(6)).marks[Cell("n")], Mark::Read);  // the selector
}

TEST_F(SchoolSteps, BooleanCellsShowTrueAndFalse) {
    const Frame f = T().FrameAt(StepAt(15));
    EXPECT_EQ(f.values[Cell("ok")].Text(), "FALSE");
    EXPECT_EQ(T().FrameAt(StepAt(15, StepAt(15))).values[Cell("ok")].Text(), "TRUE");
    EXPECT_EQ(T().FrameAt(StepAt(16)).marks[Cell("ok")], Mark::Read);
}

TEST_F(SchoolSteps, BreakLeavesTheLoopVariableWhereItWasAndACaseIsABlock) {
    EXPECT_EQ(T().FrameAt(StepAt(18)).values[Cell("i")], CellValue::Int(3));
    EXPECT_EQ(T().FrameAt(StepAt(7)).block, (std::vector<int>{6, 7, 8, 9, 10, 11}));
    EXPECT_TRUE(T().FrameAt(StepAt(19)).block.empty());
    EXPECT_EQ(T().Initial().block, (std::vector<int>{3, 6, 7, 8, 9, 10, 11}));
}

// The trace table gets an input column only when the run reads; blanks and line ends show as in the output.
TEST_F(SchoolSteps, TraceTableShowsWhatEachStepRead) {
    const TraceTable table(ran_.run.trace);
    const auto& headers = table.Headers();
    ASSERT_GE(headers.size(), 2u);
    EXPECT_EQ(headers[headers.size() - 2], "Ввод");
    EXPECT_EQ(headers.back(), "Вывод");
    const int input = table.ColumnCount() - 2;
    EXPECT_EQ(table.KindOf(input), TraceColumn::Input);
    EXPECT_EQ(table.CellOf(input), -1);
    EXPECT_EQ(table.Text(0, input), "2 40 7\n");
    EXPECT_EQ(table.ShownText(0, input), "2·40·7¶");
    EXPECT_EQ(table.Text(1, input), "");
    // A read that skipped blanks and a line end before its number shows the number.
    const Ran spaced = CompileAndRunWithInput("var x: integer;\nbegin\n  read(x);\n  readln\nend.", " \n 12 3\n");
    const TraceTable skipped(spaced.run.trace);
    const int column = skipped.ColumnCount() - 2;
    EXPECT_EQ(skipped.Text(0, column), " \n 12");
    EXPECT_EQ(skipped.ShownText(0, column), "12");
    EXPECT_EQ(skipped.ShownText(1, column), "3¶");  // readln took the rest of the line

    const Ran silent = CompileAndRun("var i: integer;\nbegin\n  i := 1;\n  writeln(i)\nend.");
    const TraceTable plain(silent.run.trace);
    EXPECT_EQ(plain.Headers(), (std::vector<std::string>{"Шаг", "Строка", "Оператор", "i", "Вывод"}));
    EXPECT_EQ(plain.KindOf(3), TraceColumn::Cell);
}

TEST(ReadSteps, AProgramReadsInputOnlyWithReadAnywhere) {
    EXPECT_TRUE(pascal::ReadsInput(pascal::Compile(kSchoolProgram)));
    EXPECT_TRUE(pascal::ReadsInput(pascal::Compile("var x: integer;\nbegin\n  case x of 1: if x > 0 then readln end\nend.")));
    EXPECT_FALSE(pascal::ReadsInput(pascal::Compile("var x: integer;\nbegin\n  x := 1; writeln(x)\nend.")));
}

TEST(ReadSteps, PastTheEndReadsZeroAndAFaultKeepsWhatWasConsumed) {
    const Ran r = CompileAndRunWithInput("var x, y: integer;\nbegin\n  x := 5;\n  read(x, y);\n  read(y);\nend.", " 7\n8x");
    ASSERT_TRUE(r.compiled.Ok());
    EXPECT_EQ(r.run.end, pascal::RunEnd::RuntimeError);
    EXPECT_EQ(r.run.error.Text(), "строка 4, позиция 11: во вводе «8x» — не целое число");
    const Trace& t = *r.run.trace;
    ASSERT_EQ(t.StepCount(), 2);
    EXPECT_EQ(t.InputAt(2), " 7\n8x");
    EXPECT_EQ(t.KindAt(2), FrameKind::Fault);

    const Ran empty = CompileAndRunWithInput("var x: integer;\nbegin\n  x := 5;\n  readln(x);\n  write(x)\nend.", "");
    EXPECT_EQ(empty.run.output, "0");
    EXPECT_EQ(empty.run.trace->FrameAt(2).marks[0], Mark::Written);
}

}  // namespace
