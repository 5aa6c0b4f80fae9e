// A whole run, by hand and by the clock, ends with the array of the exam answer and the closing message.
#include "probe.h"

#include <gtest/gtest.h>

namespace {

struct WholeRun {
    const char* name;
    std::string events;
};

void PrintTo(const WholeRun& c, std::ostream* os) { *os << c.name; }

class FullRun : public testing::TestWithParam<WholeRun> {};

TEST_P(FullRun, EndsWithExchangedArrayBothRowsAndReadyState) {
    DemonstrationForm form;
    Play(form, GetParam().events);
    const DemoSnapshot s = TakeSnapshot(form);
    EXPECT_EQ(s.Values("A"), (std::vector<std::int64_t>{11, 10, 9, 8, 7, 7, 10, 11, 12, 13, 14}));
    EXPECT_EQ(s.Screen, (std::vector<std::string>{kFirstRow, kSecondRow, std::string(kClosingMessage)}));
    EXPECT_EQ(kFirstRow.size(), 33u);
    EXPECT_EQ(kSecondRow.size(), 33u);
    EXPECT_EQ(s.Cell("i"), (CellView{"?!", clInfoBk}));
    for (const CellView& cell : s.Cells) EXPECT_EQ(cell, (CellView{"?!", clInfoBk}));
    EXPECT_EQ(s.HighlightedLine(), 0);
    EXPECT_TRUE(s.BlueLines().empty());
    EXPECT_EQ(s.Buttons, (std::array<bool, 5>{true, false, false, true, false}));
    EXPECT_FALSE(s.TimerOn);
    EXPECT_FALSE(s.Auto);
    EXPECT_EQ(s.NextStep, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, FullRun,
    testing::Values(WholeRun{"StartThen86Next", "S" + Repeat('N', 86)},
                    WholeRun{"AutoThen86Ticks", "A" + Repeat('T', 86)},
                    WholeRun{"AutoPausedHalfwayThenNext", "A" + Repeat('T', 40) + "P" + Repeat('N', 46)},
                    WholeRun{"SecondRunAfterFirst", "S" + Repeat('N', 86) + "A" + Repeat('T', 86)},
                    WholeRun{"StoppedRunThenFullRun", "S" + Repeat('N', 30) + "XS" + Repeat('N', 86)}),
    [](const testing::TestParamInfo<WholeRun>& info) { return std::string(info.param.name); });

TEST(FullRun, ExtraClicksAndTicksAfterTheEndChangeNothing) {
    DemonstrationForm form;
    Play(form, "A" + Repeat('T', 86));
    const DemoSnapshot end = TakeSnapshot(form);
    Play(form, "TTNNXP");
    EXPECT_EQ(TakeSnapshot(form), end);
}

}  // namespace
