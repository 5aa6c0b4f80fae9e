// What the display shows after chosen steps of a run, reached by Start and clicks on Next.
#include "probe.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

struct StepCase {
    const char* name;
    int calls;               // steps performed since Start, Start's own step 0 included
    int line;                // highlighted listing line, 0 for none
    std::vector<int> blue;   // lines of the active block
    const char* iCaption;
    TColor iColor;
    const char* cells;       // captions of za0..za10
    const char* marks;       // per cell: . idle, W written, R read
    std::int32_t nextStep;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

TColor MarkColor(char m) { return m == 'W' ? clYellow : m == 'R' ? ReadColor : clInfoBk; }

const char* const kUnset = "?! ?! ?! ?! ?! ?! ?! ?! ?! ?! ?!";
const char* const kFilled = "2 3 4 5 6 7 8 9 10 11 12";
const char* const kExchanged = "11 10 9 8 7 7 10 11 12 13 14";
const char* const kIdle = "...........";

const StepCase kSteps[] = {
    {"Step0_AssignsIAndClearsScreen", 1, 6, {6, 7}, "0", clYellow, kUnset, kIdle, 10},
    {"Step10_WritesA0", 2, 7, {6, 7}, "0", ReadColor, "2 ?! ?! ?! ?! ?! ?! ?! ?! ?! ?!", "W..........", 20},
    {"Step10_WithI3_WritesA3", 8, 7, {6, 7}, "3", ReadColor, "2 3 4 5 ?! ?! ?! ?! ?! ?! ?!", "...W.......", 20},
    {"Step20_WithI3_LoopsBack", 9, 6, {6, 7}, "4", clYellow, "2 3 4 5 ?! ?! ?! ?! ?! ?! ?!", kIdle, 10},
    {"Step20_WithI9_LoopsBack", 21, 6, {6, 7}, "10", clYellow, "2 3 4 5 6 7 8 9 10 11 ?!", kIdle, 10},
    {"Step20_WithI10_LeavesLoop", 23, 6, {6, 7}, "11", clYellow, kFilled, kIdle, 30},
    {"Step30_StartsPrinting", 24, 8, {8, 9}, "0", clYellow, kFilled, kIdle, 40},
    {"Step40_ReadsA0", 25, 9, {8, 9}, "0", clInfoBk, kFilled, "R..........", 50},
    {"Step40_ReadsA10", 45, 9, {8, 9}, "10", clInfoBk, kFilled, "..........R", 50},
    {"Step50_WithI10_LeavesLoop", 46, 8, {8, 9}, "11", clYellow, kFilled, kIdle, 60},
    {"Step60_Writeln", 47, 10, {}, "11", clInfoBk, kFilled, kIdle, 70},
    {"Step70_StartsExchange", 48, 11, {11, 12, 13, 14, 15}, "0", clYellow, kFilled, kIdle, 80},
    {"Step80_WithI0_WritesA0ReadsA10", 49, 13, {11, 12, 13, 14, 15}, "0", clInfoBk,
     "11 3 4 5 6 7 8 9 10 11 12", "W.........R", 85},
    {"Step85_WithI0_WritesA10ReadsA0", 50, 14, {11, 12, 13, 14, 15}, "0", clInfoBk,
     "11 3 4 5 6 7 8 9 10 11 14", "R.........W", 90},
    {"Step90_WithI3_LoopsBack", 60, 11, {11, 12, 13, 14, 15}, "4", clYellow, "11 10 9 8 6 7 8 11 12 13 14", kIdle, 80},
    {"Step80_WithI4_WritesA4ReadsA6", 61, 13, {11, 12, 13, 14, 15}, "4", clInfoBk,
     "11 10 9 8 7 7 8 11 12 13 14", "....W.R....", 85},
    {"Step85_WithI4_WritesA6ReadsA4", 62, 14, {11, 12, 13, 14, 15}, "4", clInfoBk, kExchanged, "....R.W....", 90},
    {"Step90_WithI4_LeavesLoop", 63, 11, {11, 12, 13, 14, 15}, "5", clYellow, kExchanged, kIdle, 100},
    {"Step100_StartsSecondPrinting", 64, 16, {16, 17}, "0", clYellow, kExchanged, kIdle, 110},
    {"Step110_ReadsA5", 75, 17, {16, 17}, "5", clInfoBk, kExchanged, ".....R.....", 120},
    {"Step120_WithI10_LeavesLoop", 86, 16, {16, 17}, "11", clYellow, kExchanged, kIdle, 170},
    {"Step170_EndsRun", 87, 0, {}, "?!", clInfoBk, kUnset, kIdle, 0},
};

class StepTable : public testing::TestWithParam<StepCase> {};

TEST_P(StepTable, DisplayAfterStepMatchesListing) {
    const StepCase& c = GetParam();
    TForm1 form;
    Play(form, "S" + Repeat('N', c.calls - 1));
    const DemoSnapshot s = TakeSnapshot(form);

    EXPECT_EQ(s.HighlightedLine(), c.line);
    EXPECT_EQ(s.BlueLines(), c.blue);
    EXPECT_EQ(s.I.Caption, c.iCaption);
    EXPECT_EQ(s.I.Color, c.iColor);
    const auto captions = Words(c.cells);
    ASSERT_EQ(captions.size(), 11u);
    for (std::size_t j = 0; j < 11; ++j) {
        EXPECT_EQ(s.Cells[j].Caption, captions[j]) << "za" << j;
        EXPECT_EQ(s.Cells[j].Color, MarkColor(c.marks[j])) << "za" << j;
    }
    EXPECT_EQ(s.NextStep, c.nextStep);
    // The presenter draws what the frame means: the shown line yellow, the block blue, nothing else.
    for (std::size_t k = 1; k <= s.LineBackgrounds.size(); ++k) {
        EXPECT_EQ(s.LineBackgrounds[k - 1], static_cast<int>(k) == c.line ? clYellow : clWhite) << "line " << k;
        const bool blue = std::find(c.blue.begin(), c.blue.end(), static_cast<int>(k)) != c.blue.end();
        EXPECT_EQ(s.LineTextColors[k - 1], blue ? clBlue : clBlack) << "line " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(ChosenSteps, StepTable, testing::ValuesIn(kSteps),
                         [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST(StepEngine, LabelOutsideTableDoesNothing) {
    for (std::int32_t label : {5, -10, 15, 171, 1000}) {
        DemoProgram program;
        StepRecord step;
        for (int n = 0; n < 9; ++n) ASSERT_TRUE(program.ExecuteNextStep(step));
        const auto i = program.x_i;
        const auto a = program.A;
        program.NextStep = label;
        EXPECT_FALSE(program.ExecuteNextStep(step)) << "label " << label;
        EXPECT_EQ(program.x_i, i);
        EXPECT_EQ(program.A, a);
        EXPECT_EQ(program.NextStep, label);
        EXPECT_FALSE(program.RunEnded());
    }
}

TEST(StepEngine, ManualStepsNeverTouchTheClock) {
    struct Counter : ChangeListener {
        int changes = 0;
        void PropertyChanged(TComponent&, Prop) override { ++changes; }
    } counter;
    TForm1 form;
    form.Timer1->AddListener(&counter);
    Play(form, "S" + Repeat('N', 86) + "S" + Repeat('N', 10) + "BBX");
    EXPECT_EQ(counter.changes, 0);
    form.Timer1->RemoveListener(&counter);
}

TEST(StepEngine, LoopHeaderLinesAndBodyLinesAreTheOnlyOnesHighlighted) {
    TForm1 form;
    Play(form, "S");
    std::vector<int> seen(19, 0);
    for (int call = 1; call <= 86; ++call) {
        ++seen[static_cast<std::size_t>(TakeSnapshot(form).HighlightedLine())];
        Play(form, "N");
    }
    for (int line : {1, 2, 3, 4, 5, 12, 15, 18}) EXPECT_EQ(seen[static_cast<std::size_t>(line)], 0) << line;
    // Headers: once for i := 0 and once per pass; bodies once per pass.
    EXPECT_EQ(seen[6], 12);
    EXPECT_EQ(seen[7], 11);
    EXPECT_EQ(seen[8], 12);
    EXPECT_EQ(seen[9], 11);
    EXPECT_EQ(seen[10], 1);
    EXPECT_EQ(seen[11], 6);
    EXPECT_EQ(seen[13], 5);
    EXPECT_EQ(seen[14], 5);
    EXPECT_EQ(seen[16], 12);
    EXPECT_EQ(seen[17], 11);
}

}  // namespace
