// What the display shows after chosen steps of a run, reached by Start and clicks on Next.
#include "demo_program.h"
#include "probe.h"
#include "step_cases.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

TColor MarkColor(char m) { return m == 'W' ? clYellow : m == 'R' ? ReadColor : clInfoBk; }

class StepTable : public testing::TestWithParam<StepCase> {};

TEST_P(StepTable, DisplayAfterStepMatchesListing) {
    const StepCase& c = GetParam();
    DemonstrationForm form;
    Play(form, "S" + Repeat('N', c.calls - 1));
    const DemoSnapshot s = TakeSnapshot(form);

    EXPECT_EQ(s.HighlightedLine(), c.line);
    EXPECT_EQ(s.BlueLines(), c.blue);
    EXPECT_EQ(s.Cell("i").Caption, c.iCaption);
    EXPECT_EQ(s.Cell("i").Color, c.iColor);
    const auto captions = Words(c.cells);
    ASSERT_EQ(captions.size(), 11u);
    const std::vector<CellView> row = s.ArrayCells("A");
    for (std::size_t j = 0; j < 11; ++j) {
        const CellView& cell = row[j];
        EXPECT_EQ(cell.Caption, captions[j]) << "A[" << j << "]";
        EXPECT_EQ(cell.Color, MarkColor(c.marks[j])) << "A[" << j << "]";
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
    DemonstrationForm form;
    form.Timer1->AddListener(&counter);
    Play(form, "S" + Repeat('N', 86) + "S" + Repeat('N', 10) + "BBX");
    EXPECT_EQ(counter.changes, 0);
    form.Timer1->RemoveListener(&counter);
}

TEST(StepEngine, LoopHeaderLinesAndBodyLinesAreTheOnlyOnesHighlighted) {
    DemonstrationForm form;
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
