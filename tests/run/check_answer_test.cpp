// Checking a predicted array and printed lines against the built-in run, and refusing entries that are no whole numbers.
#include "demo_program.h"
#include "builtin_trace.h"
#include "check_answer.h"
#include "demo_support.h"

#include <gtest/gtest.h>

namespace {

const std::vector<std::int32_t> kFinal{11, 10, 9, 8, 7, 7, 10, 11, 12, 13, 14};

struct AnswerCase {
    const char* name;
    PupilAnswer answer;
    std::vector<Verdict> cells;
    std::vector<Verdict> lines;
    std::string summary;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

PupilAnswer Right() {
    PupilAnswer a;
    for (std::int32_t v : kFinal) a.cells.emplace_back(v);
    a.lines = {kFirstRow, kSecondRow};
    return a;
}

PupilAnswer With(PupilAnswer a, std::size_t index, std::optional<std::int32_t> value) {
    if (a.cells.size() <= index) a.cells.resize(index + 1);
    a.cells[index] = value;
    return a;
}

PupilAnswer WithLine(PupilAnswer a, std::size_t index, std::string line) {
    a.lines[index] = std::move(line);
    return a;
}

constexpr Verdict R = Verdict::Right, W = Verdict::Wrong, E = Verdict::NotAnswered;

class CheckBuiltin : public testing::TestWithParam<AnswerCase> {};

TEST_P(CheckBuiltin, MarksEachCellAndLineAndSumsUp) {
    const CheckResult result = CheckAnswer(*RecordBuiltinTrace(), GetParam().answer);
    std::vector<Verdict> cells, lines;
    for (const CellCheck& c : result.cells) cells.push_back(c.verdict);
    for (const LineCheck& l : result.lines) lines.push_back(l.verdict);
    EXPECT_EQ(cells, GetParam().cells);
    EXPECT_EQ(lines, GetParam().lines);
    EXPECT_EQ(result.Summary(), GetParam().summary);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CheckBuiltin,
    testing::Values(
        AnswerCase{"AllRight", Right(), std::vector<Verdict>(11, R), {R, R}, "Значения: верно 11 из 11; вывод: верно 2 строки из 2"},
        // The usual slip: A[5] and A[6] taken as written by the exchange loop.
        AnswerCase{"TwoWrong", With(With(Right(), 5, 6), 6, 9), {R, R, R, R, R, W, W, R, R, R, R}, {R, R},
                   "Значения: верно 9 из 11; вывод: верно 2 строки из 2"},
        AnswerCase{"EmptyFieldsAreNotAnsweredNorRight", With(With(PupilAnswer{}, 0, 0), 3, 8),
                   {W, E, E, R, E, E, E, E, E, E, E}, {E, E}, "Значения: верно 1 из 11; вывод: верно 0 строк из 2"},
        AnswerCase{"WrongSecondLineSpacesIgnored", WithLine(WithLine(Right(), 0, "2 3 4 5 6 7 8 9 10 11 12"), 1,
                                                            "11 10 9 8 7 6 10 11 12 13 14"),
                   std::vector<Verdict>(11, R), {R, W}, "Значения: верно 11 из 11; вывод: верно 1 строка из 2"},
        AnswerCase{"NegativeAndExtremeValuesAreWrong",
                   With(With(Right(), 0, -11), 10, std::numeric_limits<std::int32_t>::min()),
                   {W, R, R, R, R, R, R, R, R, R, W}, {R, R}, "Значения: верно 9 из 11; вывод: верно 2 строки из 2"}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST(CheckBuiltin, NamesTheStepAndLineOfEachCellsLastWrite) {
    const CheckResult result = CheckAnswer(*RecordBuiltinTrace(), Right());
    ASSERT_EQ(result.cells.size(), 11u);
    // A[0..4] last written by line 13, A[6..10] by line 14 in the exchange loop; A[5] only by the first loop.
    const std::vector<std::pair<int, int>> expected{{49, 13}, {52, 13}, {55, 13}, {58, 13}, {61, 13}, {12, 7},
                                                    {62, 14}, {59, 14}, {56, 14}, {53, 14}, {50, 14}};
    for (std::size_t j = 0; j < expected.size(); ++j) {
        SCOPED_TRACE("A[" + std::to_string(j) + "]");
        EXPECT_EQ(result.cells[j].cell, CellOfA(static_cast<int>(j)));
        EXPECT_EQ(result.cells[j].expected, (CellValue::Int(kFinal[j])));
        EXPECT_EQ(std::make_pair(result.cells[j].lastWrite, result.cells[j].line), expected[j]);
    }
    EXPECT_EQ(result.lines[0].expected, kFirstRow);
    EXPECT_EQ(result.lines[1].expected, kSecondRow);
}

TEST(CheckAnswer, ACellNoStepWroteIsNotJudged) {
    MemoryLayout layout;
    layout.AddArray("B", 1, 2);
    TraceBuilder builder({"B[1] := 4;"}, layout);
    StepRecord step;
    step.line = 1;
    step.writes = {{0, CellValue::Int(4)}};
    builder.Add(step);
    builder.EndRun();
    const auto trace = builder.Finish();
    for (const std::optional<std::int32_t> given : {std::optional<std::int32_t>(), std::optional<std::int32_t>(0)}) {
        const CheckResult result = CheckAnswer(*trace, PupilAnswer{{4, given}, {}, {}});
        EXPECT_EQ(result.cells[1].verdict, Verdict::NoValue);
        EXPECT_EQ(result.cells[1].lastWrite, 0);
        EXPECT_EQ(result.Summary(), "Верно 1 из 1");  // no output, no lines to predict
    }
}

// s, A[1..3], B[-1..1]: line 1 writes s, lines 2 and 3 run twice writing A and B, line 4 prints.
std::shared_ptr<const Trace> SmallRun() {
    MemoryLayout layout;
    layout.AddScalar("s");
    layout.AddArray("A", 1, 3);
    layout.AddArray("B", -1, 1);
    TraceBuilder builder({"s := 5;", "A[k] := s;", "B[k - 2] := k;", "writeln(s);"}, layout);
    StepRecord step;
    const auto add = [&](int line, int cell, std::int64_t value) {
        step.Clear();
        step.line = line;
        step.writes = {{cell, CellValue::Int(value)}};
        builder.Add(step);
    };
    add(1, 0, 5);
    for (int k = 1; k <= 2; ++k) {
        add(2, layout.CellOf("A", k), 5);
        add(3, layout.CellOf("B", k - 2), k);
    }
    step.Clear();
    step.line = 4;
    step.printed = "5\n";
    builder.Add(step);
    builder.EndRun();
    return builder.Finish();
}

struct SheetCase {
    const char* asks;
    std::vector<std::string> rows;  // each row's cells by name, separated by blanks
    bool lines;
    std::vector<int> counts;
};

void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.asks; }

std::vector<std::string> RowNames(const AnswerSheet& sheet, const MemoryLayout& layout) {
    std::vector<std::string> rows;
    for (const AskedRow& row : sheet.rows) {
        std::string names;
        for (int cell : row.cells) names += (names.empty() ? "" : " ") + layout.CellName(cell);
        rows.push_back(names);
    }
    return rows;
}

class Sheet : public testing::TestWithParam<SheetCase> {};

// Exactly the fields the question names, each variable a row of its own from its first index; no question: every
// array and the printed lines.
TEST_P(Sheet, AsksExactlyWhatTheQuestionNames) {
    const auto run = SmallRun();
    const std::string asks = GetParam().asks;
    const Question question{"q", asks.empty() ? std::vector<Asked>{} : ParseAsks(asks)};
    const AnswerSheet sheet = SheetFor(question, run->Layout());
    EXPECT_EQ(RowNames(sheet, run->Layout()), GetParam().rows);
    EXPECT_EQ(sheet.lines, GetParam().lines);
    EXPECT_EQ(sheet.counts, GetParam().counts);
}

INSTANTIATE_TEST_SUITE_P(
    Questions, Sheet,
    testing::Values(SheetCase{"", {"A[1] A[2] A[3]", "B[-1] B[0] B[1]"}, true, {}},
                    SheetCase{"variable:s", {"s"}, false, {}},
                    SheetCase{"array:B", {"B[-1] B[0] B[1]"}, false, {}},
                    SheetCase{"array", {"A[1] A[2] A[3]", "B[-1] B[0] B[1]"}, false, {}},
                    SheetCase{"output", {}, true, {}},
                    SheetCase{"count:2,variable:s,array:B,array:B", {"s", "B[-1] B[0] B[1]"}, false, {2}},
                    SheetCase{"variable:nothere,array:C", {}, false, {}}));

TEST(CheckAnswer, AScalarACountAndLinesAsTheQuestionAsks) {
    const auto run = SmallRun();
    const AnswerSheet sheet = SheetFor({"q", ParseAsks("variable:s,count:3,output")}, run->Layout());
    ASSERT_EQ(sheet.Cells(), std::vector<int>{0});
    const CheckResult right = CheckAnswer(*run, sheet, PupilAnswer{{5}, {"5"}, {2}});
    ASSERT_EQ(right.counts.size(), 1u);
    EXPECT_EQ(right.counts[0].expected, 2);
    EXPECT_EQ(right.Summary(), "Значения: верно 2 из 2; вывод: верно 1 строка из 1");
    const CheckResult wrong = CheckAnswer(*run, sheet, PupilAnswer{{4}, {}, {3}});
    EXPECT_EQ(wrong.cells[0].verdict, Verdict::Wrong);
    EXPECT_EQ(wrong.counts[0].verdict, Verdict::Wrong);
    EXPECT_EQ(wrong.Summary(), "Значения: верно 0 из 2; вывод: верно 0 строк из 1");
    const AnswerSheet printedOnly = SheetFor({"q", ParseAsks("output")}, run->Layout());
    EXPECT_EQ(CheckAnswer(*run, printedOnly, PupilAnswer{{}, {"5"}, {}}).Summary(), "Вывод: верно 1 строка из 1");
}

// s := 5; writeln(s); then A[3] := s fails: A has only A[1] and A[2].
std::shared_ptr<const Trace> FailingRun() {
    MemoryLayout layout;
    layout.AddScalar("s");
    layout.AddArray("A", 1, 2);
    TraceBuilder builder({"s := 5;", "writeln(s);", "A[3] := s;"}, layout);
    StepRecord step;
    step.line = 1;
    step.writes = {{0, CellValue::Int(5)}};
    builder.Add(step);
    step.Clear();
    step.line = 2;
    step.printed = "5\n";
    builder.Add(step);
    step.Clear();
    step.line = 3;
    step.fault = true;
    step.message = "индекс 3 вне границ массива A[1..2]";
    builder.Add(step);
    return builder.Finish();
}

// What it prints is asked up to the error, which the pupil names as the last line; the values are those it stopped with.
TEST(CheckAnswer, ARunThatStopsWithAnErrorTakesOshibkaAsItsLastLine) {
    const auto run = FailingRun();
    EXPECT_EQ(PrintedLines(*run), std::vector<std::string>{"5"});
    EXPECT_EQ(AskedLines(*run), (std::vector<std::string>{"5", "ошибка"}));
    const AnswerSheet sheet = SheetFor({"q", ParseAsks("variable:s,output")}, run->Layout());
    const CheckResult right = CheckAnswer(*run, sheet, PupilAnswer{{5}, {"5", "Ошибка!"}, {}});
    ASSERT_EQ(right.lines.size(), 2u);
    EXPECT_FALSE(right.lines[0].error);
    EXPECT_TRUE(right.lines[1].error);
    EXPECT_EQ(right.lines[1].verdict, Verdict::Right);
    EXPECT_EQ(right.Summary(), "Значения: верно 1 из 1; вывод: верно 2 строки из 2");
    const CheckResult wrong = CheckAnswer(*run, sheet, PupilAnswer{{5}, {"5", "5"}, {}});
    EXPECT_EQ(wrong.lines[1].verdict, Verdict::Wrong);
    EXPECT_EQ(CheckAnswer(*run, sheet, PupilAnswer{{5}, {"5"}, {}}).lines[1].verdict, Verdict::NotAnswered);
}

TEST(CheckAnswer, SaysErrorTakesTheWordInAnyCaseAndWhatFollowsIt) {
    for (const char* yes : {"ошибка", "Ошибка.", "ОШИБКА!", "  ошибка: индекс вне границ", "Ошибка, деление на ноль"})
        EXPECT_TRUE(SaysError(yes)) << yes;
    for (const char* no : {"", "  ", "5", "нет ошибки", "ошибкаа", "error"}) EXPECT_FALSE(SaysError(no)) << no;
}

struct EntryCase {
    const char* text;
    EntryKind kind;
    std::int32_t value;
    const char* message;
};

// A program printing more than anyone predicts by hand is asked its first lines, each no longer than a page of
// typing; the lines of a short output are asked whole, a final line break starting none.
TEST(CheckAnswer, AsksAtMostTheFirstLinesOfALongOutput) {
    struct Case {
        int lines;
        std::size_t longLine;  // the length of the first line
        bool finalBreak;
    };
    for (const Case c : {Case{3, 5, true}, Case{3, 5, false}, Case{kAskedLines, 5, true}, Case{150, 5, true},
                         Case{1, 100'000, false}, Case{2, 100'000, true}}) {
        TraceBuilder builder({"x"}, MemoryLayout{});
        StepRecord step;
        step.line = 1;
        for (int k = 1; k <= c.lines; ++k) {
            step.printed = k == 1 ? std::string(c.longLine, 'x') : "line " + std::to_string(k);
            if (k < c.lines || c.finalBreak) step.printed += '\n';
            builder.Add(step);
        }
        builder.EndRun();
        const auto trace = builder.Finish();
        SCOPED_TRACE(std::to_string(c.lines) + " lines, the first " + std::to_string(c.longLine) + " long");
        EXPECT_EQ(PrintedLineCount(*trace), c.lines);
        const std::vector<std::string> asked = PrintedLines(*trace);
        ASSERT_EQ(asked.size(), static_cast<std::size_t>(std::min(c.lines, kAskedLines)));
        EXPECT_EQ(asked.front(), std::string(std::min(c.longLine, kAskedLineBytes), 'x'));
        EXPECT_EQ(asked.back(), asked.size() == 1 ? asked.front() : "line " + std::to_string(asked.size()));
    }
}

// The error is asked as the line after the last printed one: only while every printed line is asked, for after the
// first kAskedLines the next line is printed text, not the error.
TEST(CheckAnswer, AnErrorAfterALongOutputIsAskedOnlyWhenItsLinesAreAllAsked) {
    for (const int lines : {kAskedLines, kAskedLines + 1}) {
        TraceBuilder builder({"writeln(k)", "A[k] := 0"}, MemoryLayout{});
        StepRecord step;
        step.line = 1;
        for (int k = 1; k <= lines; ++k) {
            step.printed = std::to_string(k) + "\n";
            builder.Add(step);
        }
        step.Clear();
        step.line = 2;
        step.fault = true;
        step.message = "индекс вне границ";
        builder.Add(step);
        const auto trace = builder.Finish();
        EXPECT_EQ(AsksError(*trace), lines <= kAskedLines);
        const std::vector<std::string> asked = AskedLines(*trace);
        ASSERT_EQ(asked.size(), static_cast<std::size_t>(kAskedLines + (lines <= kAskedLines ? 1 : 0))) << lines;
        EXPECT_EQ(asked.back(), lines <= kAskedLines ? std::string(kErrorAnswer) : std::to_string(kAskedLines)) << lines;
    }
}

class Entries : public testing::TestWithParam<EntryCase> {};

TEST_P(Entries, AcceptOnlyWholeNumbersInThirtyTwoBits) {
    const Entry e = ParseEntry(GetParam().text);
    EXPECT_EQ(e.kind, GetParam().kind);
    if (e.kind == EntryKind::Number) {
        EXPECT_EQ(e.value, GetParam().value);
    }
    EXPECT_EQ(e.message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Entries,
    testing::Values(EntryCase{"", EntryKind::Empty, 0, ""}, EntryCase{"  ", EntryKind::Empty, 0, ""},
                    EntryCase{"10", EntryKind::Number, 10, ""}, EntryCase{" -7 ", EntryKind::Number, -7, ""},
                    EntryCase{"007", EntryKind::Number, 7, ""},
                    EntryCase{"2147483647", EntryKind::Number, 2147483647, ""},
                    EntryCase{"-2147483648", EntryKind::Number, std::numeric_limits<std::int32_t>::min(), ""},
                    EntryCase{"2147483648", EntryKind::Refused, 0, "слишком большое число"},
                    EntryCase{"99999999999", EntryKind::Refused, 0, "слишком большое число"},
                    EntryCase{"-99999999999999999999999", EntryKind::Refused, 0, "слишком большое число"},
                    EntryCase{"1e3", EntryKind::Refused, 0, "только целое число"},
                    EntryCase{"abc", EntryKind::Refused, 0, "только целое число"},
                    EntryCase{"+5", EntryKind::Refused, 0, "только целое число"},
                    EntryCase{"1.5", EntryKind::Refused, 0, "только целое число"},
                    EntryCase{"--1", EntryKind::Refused, 0, "только целое число"},
                    EntryCase{"-", EntryKind::Incomplete, 0, "после минуса нужны цифры"}));

}  // namespace
