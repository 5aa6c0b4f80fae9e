// The timeline: Back and Seek show exactly the frames a plain run shows, in every state, and Stop leaves no marks.
#include "demo_program.h"
#include "cell_history.h"
#include "probe.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

// What the display shows, without the run control.
auto Display(const DemoSnapshot& s) {
    return std::tie(s.LineBackgrounds, s.LineTextColors, s.Cells, s.Screen, s.Line, s.Block);
}

// The display after Start and k-1 Next, for every k: the reference every jump is held to.
const std::vector<DemoSnapshot>& PlainRun() {
    static const std::vector<DemoSnapshot> frames = [] {
        std::vector<DemoSnapshot> shown(1);  // index 0 unused
        DemonstrationForm form;
        Play(form, "S");
        shown.push_back(TakeSnapshot(form));
        for (int k = 2; k <= kRunSteps; ++k) {
            Play(form, "N");
            shown.push_back(TakeSnapshot(form));
        }
        return shown;
    }();
    return frames;
}

TEST(Timeline, BackFromEveryStepShowsTheFrameFirstShownThere) {
    DemonstrationForm form;
    PlayTo(form, kRunSteps);  // the end: Back returns into the run
    for (int k = kRunSteps - 1; k >= 1; --k) {
        Play(form, "B");
        const DemoSnapshot s = TakeSnapshot(form);
        ASSERT_EQ(Display(s), Display(PlainRun()[static_cast<std::size_t>(k)])) << "back to step " << k;
        ASSERT_EQ(s.Step, k);
        ASSERT_EQ(s.NextStep, PlainRun()[static_cast<std::size_t>(k)].NextStep);
    }
    EXPECT_FALSE(form.bbBack->Enabled());  // at step 1 there is nothing before
}

// Where a jump may start from.
struct Origin {
    const char* name;
    std::string events;
};

void PrintTo(const Origin& o, std::ostream* os) { *os << o.name; }

const Origin kOrigins[] = {
    {"ReadyAtStartUp", ""},
    {"ManualEarly", "SNN"},
    {"ManualLate", "S" + Repeat('N', 70)},
    {"Automatic", "ATTT"},
    {"AfterStop", "SNNNNX"},
    {"AfterTheEnd", "S" + Repeat('N', 86)},
};

class SeekFrom : public testing::TestWithParam<Origin> {};

TEST_P(SeekFrom, EveryStepEqualsStartAndNexts) {
    for (int k = 1; k <= kRunSteps; ++k) {
        DemonstrationForm form;
        Play(form, GetParam().events);
        const bool wasAutomatic = form.IsAuto();
        SeekTo(form, k);
        const DemoSnapshot s = TakeSnapshot(form);
        ASSERT_EQ(Display(s), Display(PlainRun()[static_cast<std::size_t>(k)])) << "seek to " << k;
        ASSERT_EQ(s.Step, k);
        // A jump keeps automatic stepping on; from Ready it starts a manual run; the end is Ready.
        const RunState expected = k == kRunSteps ? RunState::Ready
                                  : wasAutomatic ? RunState::Automatic
                                                 : RunState::Manual;
        ASSERT_EQ(form.GetPlayer().State(), expected) << "seek to " << k;
        ASSERT_EQ(s.TimerOn, expected == RunState::Automatic);
    }
}

INSTANTIATE_TEST_SUITE_P(Origins, SeekFrom, testing::ValuesIn(kOrigins),
                         [](const testing::TestParamInfo<Origin>& info) { return std::string(info.param.name); });

TEST(Timeline, CounterReadsStepsPerformedOfWholeRun) {
    const std::pair<std::string, const char*> cases[] = {
        {"", "Шаг 0 из 87"},          {"S", "Шаг 1 из 87"},        {"SNNN", "Шаг 4 из 87"},
        {"SNNNB", "Шаг 3 из 87"},     {"SNNX", "Шаг 0 из 87"},     {"S" + Repeat('N', 86), "Шаг 87 из 87"},
        {"ATTP", "Шаг 3 из 87"},
    };
    for (const auto& [events, counter] : cases) {
        DemonstrationForm form;
        Play(form, events);
        EXPECT_EQ(form.lblStep->Caption(), counter) << events;
        EXPECT_EQ(form.tbTimeline->Position(), form.GetPlayer().Step()) << events;
    }
}

TEST(Timeline, SliderRestsAtZeroOnlyBeforeARun) {
    DemonstrationForm form;
    EXPECT_EQ(form.tbTimeline->Min(), 0);
    EXPECT_EQ(form.tbTimeline->Max(), kRunSteps);
    SeekTo(form, 40);
    EXPECT_EQ(form.tbTimeline->Min(), 1);
    SeekTo(form, 0);  // below the run's first step: the first step
    EXPECT_EQ(form.GetPlayer().Step(), 1);
}

// Stop must clear every mark, not only captions and the screen.
TEST(Timeline, StopLeavesNoCellMarkedAndNextRunStartsClean) {
    for (int k : {2, 25, 49, 50, 75}) {
        DemonstrationForm form;
        PlayTo(form, k);
        Play(form, "X");
        for (int cell = 0; cell < form.Layout().CellCount(); ++cell) {
            ASSERT_EQ(form.Shown().marks[static_cast<std::size_t>(cell)], Mark::Idle) << "after stop at " << k;
            ASSERT_EQ(form.CellControl(cell)->Color(), clInfoBk) << "after stop at " << k;
        }
        Play(form, "S");
        ASSERT_EQ(Display(TakeSnapshot(form)), Display(PlainRun()[1])) << "first step after stop at " << k;
    }
}

TEST(Timeline, NextLineIsTheLineOfTheStepToCome) {
    DemonstrationForm form;
    EXPECT_EQ(form.GetPlayer().NextLine(), 0);
    const std::pair<int, int> cases[] = {{1, 7}, {2, 6}, {23, 8}, {48, 13}, {49, 14}, {86, 0}};
    for (const auto& [k, next] : cases) {
        SeekTo(form, k);
        EXPECT_EQ(form.GetPlayer().NextLine(), next) << "at step " << k;
    }
    SeekTo(form, kRunSteps);
    EXPECT_EQ(form.GetPlayer().NextLine(), 0);
}

struct History {
    int step;
    int cell;
    const char* text;
};

TEST(Timeline, CellHistoryNamesLastWriteAndTheReadsSince) {
    const History cases[] = {
        {1, CellOfA(3), "A[3] = ?!: ещё не записано"},
        {8, CellOfA(3), "A[3] = 5: записано на шаге 8 (строка 7)"},
        {31, CellOfA(3), "A[3] = 5: записано на шаге 8 (строка 7); прочитано на шаге 31"},
        {60, CellOfA(3), "A[3] = 8: записано на шаге 58 (строка 13); прочитано на шаге 59"},
        {62, CellOfA(6), "A[6] = 10: записано на шаге 62 (строка 14)"},
        {62, CellOfA(4), "A[4] = 7: записано на шаге 61 (строка 13); прочитано на шаге 62"},
        {3, kCellI, "i = 1: записано на шаге 3 (строка 6)"},
        {4, kCellI, "i = 1: записано на шаге 3 (строка 6); прочитано на шаге 4"},
    };
    for (const History& c : cases) {
        DemonstrationForm form;
        SeekTo(form, c.step);
        EXPECT_EQ(form.CellControl(c.cell)->Hint(), c.text) << "step " << c.step;
    }
    DemonstrationForm form;
    EXPECT_EQ(form.CellControl("A[0]")->Hint(), "");  // before a run there is no story
    PlayTo(form, kRunSteps);
    EXPECT_EQ(form.CellControl("A[0]")->Hint(), "");  // nor after the end, when the cells show "?!"
}

// A value read on every step of a long loop: the story names a few steps and how many, not every one of them.
TEST(Timeline, CellHistoryOfManyReadsStaysShort) {
    MemoryLayout layout;
    layout.AddScalar("x");
    TraceBuilder builder({"x := 5; for i := 1 to n do write(x)"}, layout);
    StepRecord step;
    step.line = 1;
    step.writes = {{0, CellValue::Int(5)}};
    builder.Add(step);
    step.writes.clear();
    step.marks = {{0, Mark::Read}};
    for (int k = 2; k <= 300'001; ++k) builder.Add(step);
    builder.EndRun();
    Player player(builder.Finish());
    const std::pair<int, const char*> cases[] = {
        {11, "x = 5: записано на шаге 1 (строка 1); прочитано на шагах 2, 3, 4, 5, 6, 7, 8, 9, 10, 11"},
        {12, "x = 5: записано на шаге 1 (строка 1); прочитано на шагах 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12"},
        {13, "x = 5: записано на шаге 1 (строка 1); прочитано на шагах 2, 3, 4, 5, 6, 7, 8, 9, …, 12, 13 — всего шагов: 12"},
        {300'001, "x = 5: записано на шаге 1 (строка 1); прочитано на шагах 2, 3, 4, 5, 6, 7, 8, 9, …, 300000, 300001 — "
                  "всего шагов: 300000"},
    };
    for (const auto& [k, text] : cases) {
        player.Seek(k);
        EXPECT_EQ(CellHistory(player, 0), text) << "step " << k;
    }
}

}  // namespace
