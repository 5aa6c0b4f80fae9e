// The run control: the three states, every transition between them, and clicks that are not allowed.
#include "probe.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

enum class State { Ready, Manual, Automatic };

std::string Name(State s) {
    return s == State::Ready ? "Ready" : s == State::Manual ? "Manual" : "Automatic";
}

// The state the form is in, judged by its buttons, Auto and the clock together.
std::optional<State> StateOf(const DemoSnapshot& s) {
    using B = std::array<bool, 5>;
    if (s.Buttons == B{true, false, false, true, false} && !s.Auto && !s.TimerOn && s.NextStep == 0)
        return State::Ready;
    if (s.Buttons == B{false, true, true, false, true} && !s.Auto && !s.TimerOn) return State::Manual;
    if (s.Buttons == B{false, false, true, false, true} && s.Auto && s.TimerOn) return State::Automatic;
    return std::nullopt;
}

struct Transition {
    const char* name;
    const char* setup;
    char event;
    State to;
    std::int32_t nextStep;  // label after the event: tells whether and which step ran
};

void PrintTo(const Transition& c, std::ostream* os) { *os << c.name; }

const Transition kTransitions[] = {
    {"ReadyStart_PerformsStep0", "", 'S', State::Manual, 10},
    {"ReadyAuto_PerformsStep0AndStartsClock", "", 'A', State::Automatic, 10},
    {"AfterStopStart", "SNNX", 'S', State::Manual, 10},
    {"AfterStopAuto", "SNNNNX", 'A', State::Automatic, 10},
    {"ManualNext_PerformsOneStep", "S", 'N', State::Manual, 20},
    {"ManualNext_LastStepEndsRun", nullptr, 'N', State::Ready, 0},
    {"ManualPause_NoStepNow", "SN", 'P', State::Automatic, 20},
    {"ManualStop", "SNN", 'X', State::Ready, 0},
    {"AutomaticTick_PerformsOneStep", "A", 'T', State::Automatic, 20},
    {"AutomaticTick_LastStepEndsRun", nullptr, 'T', State::Ready, 0},
    {"AutomaticPause_NoStep", "AT", 'P', State::Manual, 20},
    {"AutomaticStop", "ATT", 'X', State::Ready, 0},
    {"PausedAutoResumesOnTick", "SP", 'T', State::Automatic, 20},
    {"ManualBack_ShowsStepBefore", "SNN", 'B', State::Manual, 20},
    {"AutomaticBack_PausesThenGoesBack", "ATT", 'B', State::Manual, 20},
    {"BackAfterEnd_ReturnsIntoRunManual", nullptr, 'B', State::Manual, 170},
};

std::string SetupOf(const Transition& t) {
    if (t.setup != nullptr) return t.setup;
    // Just before the last step: 85 steps after the first; for Back, just after it.
    if (t.event == 'B') return "S" + Repeat('N', 86);
    return t.event == 'N' ? "S" + Repeat('N', 85) : "A" + Repeat('T', 85);
}

class RunControl : public testing::TestWithParam<Transition> {};

TEST_P(RunControl, TransitionLeadsToState) {
    const Transition& t = GetParam();
    DemonstrationForm form;
    Play(form, SetupOf(t));
    Play(form, std::string(1, t.event));
    const DemoSnapshot s = TakeSnapshot(form);
    const auto state = StateOf(s);
    ASSERT_TRUE(state.has_value()) << "buttons, Auto and clock form no state";
    EXPECT_EQ(Name(*state), Name(t.to));
    EXPECT_EQ(s.NextStep, t.nextStep);
}

INSTANTIATE_TEST_SUITE_P(Transitions, RunControl, testing::ValuesIn(kTransitions),
                         [](const testing::TestParamInfo<Transition>& info) { return std::string(info.param.name); });

// In each state, the events that state does not allow leave every visible thing as it was.
struct Refused {
    const char* name;
    const char* setup;
    const char* events;
};

void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }

const Refused kRefused[] = {
    {"ReadyAtStartUp", "", "NXPTB"},
    {"ReadyAfterStop", "SNX", "NXPTB"},
    {"ManualAtFirstStep", "S", "SATB"},
    {"Manual", "SNN", "SAT"},
    {"ManualAfterPause", "ATP", "SAT"},
    {"Automatic", "AT", "SNA"},
};

class RefusedEvents : public testing::TestWithParam<Refused> {};

TEST_P(RefusedEvents, ChangeNothing) {
    const Refused& r = GetParam();
    DemonstrationForm form;
    Play(form, r.setup);
    const DemoSnapshot before = TakeSnapshot(form);
    for (char e : std::string(r.events)) {
        Play(form, std::string(1, e));
        EXPECT_EQ(TakeSnapshot(form), before) << "event " << e;
    }
}

INSTANTIATE_TEST_SUITE_P(DisabledButtonsAndIdleClock, RefusedEvents, testing::ValuesIn(kRefused),
                         [](const testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

TEST(RunControl, StartThenStopLeavesOnlyTheClosingMessage) {
    DemonstrationForm form;
    Play(form, "SX");
    const DemoSnapshot s = TakeSnapshot(form);
    EXPECT_EQ(s.Screen, std::vector<std::string>{std::string(kClosingMessage)});
    EXPECT_EQ(s.Cell("i"), (CellView{"?!", clInfoBk}));
    for (const CellView& cell : s.Cells) EXPECT_EQ(cell, (CellView{"?!", clInfoBk}));
    EXPECT_EQ(s.HighlightedLine(), 0);
    EXPECT_EQ(StateOf(s), State::Ready);
}

TEST(RunControl, AutoPauseNextPerformsExactlyOneStepAndStaysManual) {
    DemonstrationForm form;
    Play(form, "ATP");
    EXPECT_EQ(TakeSnapshot(form).NextStep, 20);
    Play(form, "N");
    const DemoSnapshot s = TakeSnapshot(form);
    EXPECT_EQ(s.NextStep, 10);
    EXPECT_EQ(s.Value("i"), 1);
    EXPECT_FALSE(s.Auto);
    EXPECT_FALSE(s.TimerOn);
}

TEST(RunControl, StopKeepsArrayValuesButHidesThem) {
    DemonstrationForm form;
    Play(form, "S" + Repeat('N', 22) + "X");
    const DemoSnapshot s = TakeSnapshot(form);
    EXPECT_EQ(s.Values("A"), (std::vector<std::int64_t>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(s.Value("i"), 11);
    for (const CellView& cell : s.Cells) EXPECT_EQ(cell.Caption, "?!");
}

TEST(RunControl, StartAfterFinishedRunClearsScreenAndRefillsCellsOneByOne) {
    DemonstrationForm form;
    Play(form, "S" + Repeat('N', 86));
    Play(form, "S");
    DemoSnapshot s = TakeSnapshot(form);
    EXPECT_TRUE(s.Screen.empty());
    EXPECT_EQ(s.Cell("i"), (CellView{"0", clYellow}));
    for (const CellView& cell : s.ArrayCells("A")) EXPECT_EQ(cell.Caption, "?!");
    Play(form, "N");
    s = TakeSnapshot(form);
    EXPECT_EQ(s.Cell("A[0]").Caption, "2");
    EXPECT_EQ(s.Cell("A[1]").Caption, "?!");
}

TEST(RunControl, TimerEnablingNotifiesOnlyRealChanges) {
    struct Counter : ChangeListener {
        int changes = 0;
        void PropertyChanged(TComponent&, Prop) override { ++changes; }
    } counter;
    DemonstrationForm form;
    form.Timer1->AddListener(&counter);
    Play(form, "A");  // the step arms the clock, then Auto's own enable is no change
    EXPECT_EQ(counter.changes, 1);
    Play(form, "T");  // off, then on again after the step: the interval restarts from the step's end
    EXPECT_EQ(counter.changes, 3);
    form.Timer1->RemoveListener(&counter);
}

}  // namespace
