// Runs without traces, the parameter found where the source writes it, the search's slices, progress, cancel and
// step-limit marks, and where two runs part.
#include "practice_set.h"
#include "runs_question.h"

#include <gtest/gtest.h>

void PrintTo(const PracticeTask& task, std::ostream* out) { *out << task.file; }

namespace {

constexpr const char* kYesNo = R"(program yesno;
const
  K = 10;
var
  s, t, A: integer;
begin
  A := -3;
  readln(s);
  readln(t);
  if (s > A) and (t < K) then
    writeln('YES')
  else
    writeln('NO');
end.
)";

struct ParameterCase {
    const char* name;
    tree::Language language;
    const char* source;
    const char* parameter;
    const char* changed;  // the source with the parameter set to 42, or empty when refused
    const char* refusal;  // a part of the reason
};

void PrintTo(const ParameterCase& c, std::ostream* os) { *os << c.name; }

class Parameter : public testing::TestWithParam<ParameterCase> {};

TEST_P(Parameter, IsTheOneNumberTheSourceWritesForIt) {
    const ParameterCase& c = GetParam();
    RunsProgram program(c.source, c.language);
    ASSERT_TRUE(program.Ok());
    const auto refused = program.FindParameter(c.parameter);
    if (*c.changed == '\0') {
        ASSERT_TRUE(refused);
        EXPECT_NE(refused->find(c.refusal), std::string::npos) << *refused;
        return;
    }
    ASSERT_FALSE(refused) << *refused;
    EXPECT_EQ(program.SourceWith(42), c.changed);
    EXPECT_TRUE(CompiledProgram(program.SourceWith(-7), c.language).Ok());
}

INSTANTIATE_TEST_SUITE_P(
    Sources, Parameter,
    testing::Values(
        ParameterCase{"pascal_constant", tree::Language::Pascal, "const K = 10;\nvar x: integer;\nbegin x := K; writeln(x) end.\n", "K",
                      "const K = 42;\nvar x: integer;\nbegin x := K; writeln(x) end.\n", ""},
        ParameterCase{"pascal_variable_with_minus_any_case", tree::Language::Pascal,
                      "var a, x: integer;\nbegin\n  A := - 3;\n  x := a * 2;\n  writeln(x)\nend.\n", "a",
                      "var a, x: integer;\nbegin\n  A := 42;\n  x := a * 2;\n  writeln(x)\nend.\n", ""},
        ParameterCase{"after_cyrillic_text_on_the_line", tree::Language::Pascal,
                      "var A: integer;\nbegin\n  writeln('Ответ'); A := 7; writeln(A)\nend.\n", "A",
                      "var A: integer;\nbegin\n  writeln('Ответ'); A := 42; writeln(A)\nend.\n", ""},
        ParameterCase{"python_name", tree::Language::Python, "A = 5\nprint(A + 1)\n", "A", "A = 42\nprint(A + 1)\n", ""},
        ParameterCase{"assigned_twice", tree::Language::Pascal, "var A: integer;\nbegin A := 1; A := 2; writeln(A) end.\n", "A", "",
                      "больше одного раза"},
        ParameterCase{"read_not_written", tree::Language::Pascal, "var A: integer;\nbegin readln(A); writeln(A) end.\n", "A", "",
                      "должно присваиваться число"},
        ParameterCase{"an_expression", tree::Language::Python, "A = 2 * 3\nprint(A)\n", "A", "", "должно присваиваться число"},
        ParameterCase{"constant_expression", tree::Language::Pascal, "const K = 2 + 3;\nbegin writeln(K) end.\n", "K", "",
                      "должна быть задана числом"},
        ParameterCase{"no_such_name", tree::Language::Pascal, "var x: integer;\nbegin x := 1; writeln(x) end.\n", "A", "",
                      "нет константы или переменной A"},
        ParameterCase{"python_case_matters", tree::Language::Python, "a = 5\nprint(a)\n", "A", "", "нет константы или переменной A"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Runs, KeepOutputStepsAndEndsOfEveryRun) {
    RunsProgram program("var a, b: integer;\nbegin\n  readln(a);\n  readln(b);\n  writeln(a div b);\nend.\n", tree::Language::Pascal);
    const std::vector<RunRow> rows = RunAll(program, ParseInputList("(7, 2); (1, 0)").runs);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].outcome.output, "3\n");
    EXPECT_EQ(rows[0].outcome.steps, 4);  // two reads, the write, the end
    EXPECT_TRUE(rows[0].outcome.Finished());
    EXPECT_EQ(rows[1].outcome.end, tree::RunEnd::RuntimeError);
    EXPECT_EQ(rows[1].outcome.error.pos.line, 5);
    EXPECT_EQ(rows[1].outcome.steps, 3);  // the failing step ends the run
    EXPECT_EQ(RunLabel(program, rows[1]), "(1, 0)");
}

TEST(Runs, PythonReadingOneLineGetsTheRunOnOneLine) {
    RunsProgram program("a, b = map(int, input().split())\nprint(a - b)\n", tree::Language::Python);
    EXPECT_EQ(program.Layout(), InputLayout::OneLine);
    EXPECT_EQ(RunAll(program, ParseInputList("(1, 2)").runs).front().outcome.output, "-1\n");
    EXPECT_EQ(RunsProgram("a = int(input())\nb = int(input())\n", tree::Language::Python).Layout(), InputLayout::LinePerNumber);
}

TEST(Runs, ARowOpensAsTheProgramWithItsInputAndParameter) {
    RunsProgram program(kYesNo, tree::Language::Pascal);
    ASSERT_FALSE(program.FindParameter("A"));
    ProgramDescription base;
    base.source = kYesNo;
    base.title = "t";
    const std::vector<RunRow> rows = RunAll(program, ParseInputList("(−2, 5)").runs, 4);
    const ProgramDescription opened = DescriptionOfRun(base, program, rows.front());
    EXPECT_EQ(opened.input, "-2\n5\n");
    EXPECT_NE(opened.source.find("A := 4;"), std::string::npos);
    EXPECT_EQ(opened.title, "t");
    const BuiltProgram built = BuildProgram(opened.source, {.run = {.input = opened.input}});
    EXPECT_EQ(built.output, rows.front().outcome.output);
    EXPECT_EQ(built.trace->StepCount(), rows.front().outcome.steps);
    EXPECT_EQ(RunLabel(program, rows.front()), "A = 4; (−2, 5)");
}

// The digits of x: L how many, M the largest. 10^5 values, none printing "9 / 9" with 1 digit.
constexpr const char* kDigits = "x = int(input())\nL = 0\nM = 0\nwhile x > 0:\n    L += 1\n    M = max(M, x % 10)\n    x //= 10\nprint(L)\nprint(M)\n";

Asked SmallestInput(std::int64_t low, std::int64_t high, const char* printed) {
    Asked asked(Asked::Kind::SmallestInput);
    asked.low = low;
    asked.high = high;
    asked.printed = printed;
    return asked;
}

TEST(ParameterSearch, ReportsProgressOverAHundredThousandValues) {
    RunsProgram program(kDigits, tree::Language::Python);
    ParameterSearch search(program, SmallestInput(1, 100'000, "1\n10"), {});
    std::vector<std::int64_t> seen;
    ASSERT_TRUE(search.Run([&](std::int64_t tried, std::int64_t total) {
        EXPECT_EQ(total, 100'000);
        seen.push_back(tried);
        return true;
    }, 5000));
    EXPECT_EQ(search.Found(), std::nullopt);
    EXPECT_EQ(search.Tried(), 100'000);
    ASSERT_EQ(seen.size(), 20u);  // after each slice, the last one when the search is over
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 100'000);
}

TEST(ParameterSearch, StopsWhenCancelledAndResumesWhereItStopped) {
    RunsProgram program(kDigits, tree::Language::Python);
    ParameterSearch search(program, SmallestInput(1, 100'000, "5\n7"), {});
    int slices = 0;
    EXPECT_FALSE(search.Run([&](std::int64_t, std::int64_t) { return ++slices < 3; }, 100));
    EXPECT_EQ(search.Tried(), 300);
    EXPECT_FALSE(search.Over());
    EXPECT_FALSE(search.Found());
    search.Advance(100'000);
    EXPECT_EQ(search.Found(), 10007);  // the first five-digit number whose largest digit is 7
}

TEST(ParameterSearch, LargestSearchesFromTheTopAndStopsAtTheFirstFound) {
    RunsProgram program(kDigits, tree::Language::Python);
    Asked asked = SmallestInput(1, 1000, "2\n3");
    asked.kind = Asked::Kind::LargestInput;
    ParameterSearch search(program, asked, {});
    search.Advance(10'000);
    EXPECT_EQ(search.Found(), 33);
    EXPECT_EQ(search.Tried(), 1000 - 33 + 1);
}

// A value at which the program loops forever costs one run to the step limit and is named, not taken for an answer.
TEST(ParameterSearch, MarksValuesWhoseRunsStopAtTheStepLimitOrFail) {
    RunsProgram program("var x, k: integer;\nbegin\n  readln(x);\n  k := 100 div (x - 2) + x;\n  while x = 3 do k := k + 1;\n"
                        "  writeln(k mod 2);\nend.\n",
                        tree::Language::Pascal);
    Asked asked = SmallestInput(1, 10, "0");
    ParameterSearch search(program, asked, {}, 1000);
    search.Advance(100);
    EXPECT_EQ(search.Found(), 4);  // 1 prints -1, 2 divides by zero, 3 never ends, 4 prints 54 mod 2
    EXPECT_EQ(search.UnfinishedCount(), 2);
    ASSERT_TRUE(search.FirstUnfinished());
    EXPECT_EQ(search.FirstUnfinished()->value, 2);
    const std::string mark = UnfinishedText(program, asked, search);
    EXPECT_NE(mark.find(": 2 (первое — при вводе 2: деление на ноль"), std::string::npos) << mark;
    const CandidateRuns endless = RunCandidate(program, asked, {}, 3, 1000);
    EXPECT_TRUE(endless.unfinished);
    EXPECT_FALSE(endless.holds);
    EXPECT_EQ(endless.runs.front().outcome.end, tree::RunEnd::StepLimit);
}

TEST(ParameterSearch, ParameterValuesRunOverEveryListedRun) {
    RunsProgram program(kYesNo, tree::Language::Pascal);
    ASSERT_FALSE(program.FindParameter("A"));
    Asked asked(Asked::Kind::SmallestParameter, "A");
    asked.low = -10;
    asked.high = 10;
    asked.printed = "YES";
    asked.times = 1;
    const std::vector<RunInput> runs = ParseInputList("(1, 2); (5, 3); (8, 20)").runs;
    const CandidateRuns at0 = RunCandidate(program, asked, runs, 0);
    ASSERT_EQ(at0.runs.size(), 3u);
    EXPECT_EQ(at0.printing, 2);
    EXPECT_EQ(RunCandidate(program, asked, runs, 1).printing, 1);
    ParameterSearch search(program, asked, runs);
    search.Advance(100);
    EXPECT_EQ(search.Found(), 1);
}

TEST(StepDifference, NamesTheCheckThatSentTheRunsApart) {
    const char* source = "var x: integer;\nbegin\n  readln(x);\n  if x > 5 then\n    writeln('big')\n  else\n    writeln('small');\nend.\n";
    const BuiltProgram five = BuildProgram(source, {.run = {.input = "5\n"}});
    const BuiltProgram six = BuildProgram(source, {.run = {.input = "6\n"}});
    const auto d = FirstDifference(*five.trace, *six.trace);
    ASSERT_TRUE(d);
    EXPECT_EQ(*d, (StepDifference{3, 7, 5, "small\n", "big\n", 2, 4}));
    EXPECT_EQ(DifferenceText(*d, *six.trace, "x = 5", "x = 6"),
              "шаг 3: при x = 5 — строка 7 (writeln('small')), при x = 6 — строка 5 (writeln('big')); решила проверка на шаге "
              "2, строка 4 (if x > 5 then)");
    EXPECT_FALSE(FirstDifference(*six.trace, *BuildProgram(source, {.run = {.input = "7\n"}}).trace));
}

TEST(StepDifference, ARunThatEndsEarlierPartsWhereTheOtherGoesOn) {
    const char* source = "var x: integer;\nbegin\n  readln(x);\n  while x > 0 do\n    x := x - 2;\n  writeln(x)\nend.\n";
    const BuiltProgram two = BuildProgram(source, {.run = {.input = "2\n"}});
    const BuiltProgram three = BuildProgram(source, {.run = {.input = "3\n"}});
    const auto d = FirstDifference(*two.trace, *three.trace);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->step, 5);  // read, check, x := 0 / 1, check: 2 leaves the loop, 3 goes round again
    EXPECT_EQ(d->lineBefore, 6);
    EXPECT_EQ(d->lineAfter, 5);
    EXPECT_EQ(d->decidingLine, 4);
}

}  // namespace
