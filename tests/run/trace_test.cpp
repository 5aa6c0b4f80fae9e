// The trace's storage: screens from output text, memory layouts, and frames rebuilt equal to frames played.
#include "builtin_trace.h"
#include "trace.h"

#include <gtest/gtest.h>

#include <random>
#include <tuple>

namespace {

using Lines = std::vector<std::string>;

struct ScreenCase {
    const char* name;
    std::vector<std::string> pieces;  // printed by successive steps
    Lines screen;
    Lines closed;  // after the closing message
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

const ScreenCase kScreens[] = {
    {"NothingPrinted", {}, {}, {"Программа закончена..."}},
    {"OneLineNoNewline", {"  2", "  3"}, {"  2  3"}, {"  2  3", "Программа закончена..."}},
    {"NewlineThenNothing", {"  2", "\n"}, {"  2", ""}, {"  2", "Программа закончена..."}},
    {"NewlineStartsNextLine", {"ab", "\n", "cd"}, {"ab", "cd"}, {"ab", "cd", "Программа закончена..."}},
    {"EmptyLineBetween", {"a\n\nb"}, {"a", "", "b"}, {"a", "", "b", "Программа закончена..."}},
    {"LeadingNewline", {"\n", "x"}, {"", "x"}, {"", "x", "Программа закончена..."}},
};

class Screen : public testing::TestWithParam<ScreenCase> {};

TEST_P(Screen, OutputPiecesMakeLinesAsPrinted) {
    const ScreenCase& c = GetParam();
    Lines screen;
    std::string whole;
    for (const auto& piece : c.pieces) {
        AppendOutput(screen, piece);
        whole += piece;
    }
    EXPECT_EQ(screen, c.screen);
    EXPECT_EQ(ScreenLines(whole), c.screen);
    AddScreenLine(screen, kClosingMessage);
    EXPECT_EQ(screen, c.closed);
}

INSTANTIATE_TEST_SUITE_P(Output, Screen, testing::ValuesIn(kScreens),
                         [](const testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

TEST(MemoryLayout, CellsFollowDeclarationOrderWithAnyBounds) {
    MemoryLayout layout;
    layout.AddScalar("s");
    layout.AddArray("B", -5, 5);
    layout.AddScalar("k");
    layout.AddArray("C", 1, 3);
    EXPECT_EQ(layout.CellCount(), 1 + 11 + 1 + 3);
    const std::pair<int, const char*> names[] = {{0, "s"}, {1, "B[-5]"}, {6, "B[0]"}, {11, "B[5]"},
                                                 {12, "k"}, {13, "C[1]"}, {15, "C[3]"}};
    for (const auto& [cell, name] : names) EXPECT_EQ(layout.CellName(cell), name) << cell;
    EXPECT_EQ(layout.CellOf("B", -5), 1);
    EXPECT_EQ(layout.CellOf("B", 6), -1);
    EXPECT_EQ(layout.CellOf("k"), 12);
    EXPECT_EQ(layout.CellOf("C", 0), -1);
    EXPECT_EQ(layout.CellOf("nothing"), -1);
    EXPECT_THROW(layout.CellName(16), std::out_of_range);
    EXPECT_THROW(layout.AddArray("D", 3, 1), std::invalid_argument);
}

// Grids number their cells row by row; lists (empty ones too) sit between the other variables.
TEST(MemoryLayout, GridsAndListsNameAndFindTheirCells) {
    MemoryLayout layout;
    layout.AddGrid("M", 1, 2, 0, 2);  // cells 0..5
    layout.AddList("e", 0);           // no cells
    layout.AddList("a", 3);           // cells 6..8
    layout.AddScalar("n");            // cell 9
    EXPECT_EQ(layout.CellCount(), 10);
    const std::tuple<int, const char*, int, int> cells[] = {
        {0, "M[1,0]", 1, 0}, {2, "M[1,2]", 1, 2}, {3, "M[2,0]", 2, 0}, {5, "M[2,2]", 2, 2},
        {6, "a[0]", 0, 0},   {8, "a[2]", 2, 0},   {9, "n", 0, 0}};
    for (const auto& [cell, name, row, column] : cells) {
        EXPECT_EQ(layout.CellName(cell), name) << cell;
        EXPECT_EQ(layout.IndexOf(cell), row) << cell;
        EXPECT_EQ(layout.ColumnOf(cell), column) << cell;
        EXPECT_EQ(layout.CellOf(layout.VariableOf(cell).name, row, column), cell) << cell;
    }
    EXPECT_EQ(layout.CellOf("M", 3, 0), -1);
    EXPECT_EQ(layout.CellOf("M", 1, 3), -1);
    EXPECT_EQ(layout.CellOf("a", 0, 1), -1);
    EXPECT_EQ(layout.CellOf("e", 0), -1);
    EXPECT_THROW(layout.AddGrid("G", 1, 2, 3, 2), std::invalid_argument);
}

TEST(CellValue, TextAsTheLanguageWritesIt) {
    const std::tuple<CellValue, ValueWords, const char*> cases[] = {
        {CellValue{}, kPascalWords, "?!"},
        {CellValue::Absent(), kPascalWords, ""},
        {CellValue::Int(-9000000000), kPascalWords, "-9000000000"},
        {CellValue::Bool(true), kPascalWords, "TRUE"},
        {CellValue::Bool(false), kPythonWords, "False"},
        {CellValue::Big("-123456789012345678901234567890"), kPythonWords, "-123456789012345678901234567890"},
    };
    for (const auto& [value, words, text] : cases) EXPECT_EQ(value.Text(words), text);
    EXPECT_NE(CellValue::Int(1), CellValue::Bool(true));
    EXPECT_NE(CellValue::Big("10000000000000000000000"), CellValue::Big("10000000000000000000001"));
    EXPECT_EQ(CellValue{}, CellValue{});
    EXPECT_NE(CellValue{}, CellValue::Absent());
}

// A long random run: frames rebuilt from checkpoints must equal frames reached by playing every step.
TEST(Trace, FrameAtEqualsPlayingEveryStepAcrossCheckpoints) {
    MemoryLayout layout;
    layout.AddScalar("i");
    layout.AddArray("A", -3, 6);
    TraceBuilder builder({"line one", "line two", "line three"}, layout);
    std::mt19937 rng(7);
    StepRecord step;
    const int steps = 1000;  // several checkpoints
    for (int k = 1; k < steps; ++k) {
        step.Clear();
        step.line = 1 + static_cast<int>(rng() % 3);
        step.block = k % 2 == 0 ? std::vector<int>{1, 2} : std::vector<int>{};
        for (int w = static_cast<int>(rng() % 3); w > 0; --w)
            step.writes.push_back({static_cast<int>(rng() % 11), CellValue::Int(static_cast<std::int32_t>(rng() % 200) - 100)});
        if (rng() % 2 == 0) step.marks.push_back({static_cast<int>(rng() % 11), rng() % 2 == 0 ? Mark::Read : Mark::Written});
        if (rng() % 5 == 0) step.printed = rng() % 2 == 0 ? " 7" : "\n";
        step.nextLabel = k;
        builder.Add(step);
    }
    builder.EndRun();
    const auto trace = builder.Finish();
    ASSERT_EQ(trace->StepCount(), steps);

    Frame played = trace->FrameAt(1);
    for (int k = 2; k <= steps; ++k) {
        trace->Advance(played);
        ASSERT_EQ(played, trace->FrameAt(k)) << "step " << k;
    }
    EXPECT_EQ(played.kind, FrameKind::Ended);
    EXPECT_EQ(played.screen.back(), kClosingMessage);
    Lines closed = ScreenLines(trace->Output());
    AddScreenLine(closed, kClosingMessage);
    EXPECT_EQ(played.screen, closed);
}

TEST(Trace, BuilderRefusesCellsOutsideMemoryAndStepsAfterTheEnd) {
    MemoryLayout layout;
    layout.AddScalar("i");
    TraceBuilder builder({"x"}, layout);
    StepRecord step;
    step.writes.push_back({1, CellValue::Int(5)});
    EXPECT_THROW(builder.Add(step), std::out_of_range);
    step.Clear();
    step.marks.push_back({-1, Mark::Read});
    EXPECT_THROW(builder.Add(step), std::out_of_range);
    step.Clear();
    step.fault = true;
    step.printed = "7";
    step.message = "деление на ноль";
    builder.Add(step);
    builder.EndRun();  // a fault has already ended the run
    step.Clear();
    EXPECT_THROW(builder.Add(step), std::logic_error);
    const auto trace = builder.Finish();
    ASSERT_EQ(trace->StepCount(), 1);
    EXPECT_EQ(trace->FrameAt(1).kind, FrameKind::Fault);
    // The message stands apart from what the step printed before failing.
    EXPECT_EQ(trace->FrameAt(1).screen, Lines{"7"});
    EXPECT_EQ(trace->FrameAt(1).faultMessage, "деление на ноль");
    EXPECT_EQ(trace->Output(), "7");
    EXPECT_EQ(trace->FaultMessage(), "деление на ноль");
}

TEST(BuiltinTrace, HasTheWholeRunAndItsFinalArray) {
    const auto trace = RecordBuiltinTrace();
    EXPECT_EQ(trace->StepCount(), 87);
    EXPECT_EQ(trace->Listing().size(), 18u);
    EXPECT_EQ(trace->Output(), "  2  3  4  5  6  7  8  9 10 11 12\n 11 10  9  8  7  7 10 11 12 13 14");
    const std::vector<std::int32_t> expected = {11, 10, 9, 8, 7, 7, 10, 11, 12, 13, 14};
    const auto values = trace->FinalValues();
    for (int j = 0; j < 11; ++j) EXPECT_EQ(values[static_cast<std::size_t>(1 + j)], (CellValue::Int(expected[static_cast<std::size_t>(j)])));
    EXPECT_EQ(values[0], (CellValue::Int(11)));
    EXPECT_EQ(trace->Initial().block, (std::vector<int>{4, 6, 7, 11, 12, 13, 14, 15}));
}

}  // namespace
