// Long seeded random sessions of clicks, ticks, Back and timeline jumps, checked against a small model after every event.
#include "probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <tuple>

namespace {

long EnvOr(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::strtol(v, nullptr, 10) : fallback;
}

// What the model expects: where in the run we are, and whether the clock drives it.
struct Model {
    enum Mode { Ready, Manual, Automatic } mode = Ready;
    std::size_t performed = 0;  // steps of the current run done so far
    bool ended = false;         // the run reached its end by itself: Back may return into it
    bool stopped = false;       // Ready after Stop or the end: the closing message is shown

    void GoTo(std::size_t k, std::size_t total) {
        performed = k;
        ended = k == total;
        if (ended) {
            mode = Ready;
            stopped = true;
        }
    }
    void Apply(char e, std::size_t seekTarget, std::size_t total) {
        switch (e) {
        case 'S': mode = Manual; GoTo(1, total); break;
        case 'A': mode = Automatic; GoTo(1, total); break;
        case 'N':
        case 'T': GoTo(performed + 1, total); break;
        case 'P': mode = mode == Automatic ? Manual : Automatic; break;
        case 'X': *this = Model{}; stopped = true; break;
        case 'B': mode = Manual; GoTo(performed - 1, total); break;
        case 'K':
            if (mode == Ready) mode = Manual;
            GoTo(seekTarget, total);
            break;
        }
    }
};

auto Display(const DemoSnapshot& s) {
    return std::tie(s.LineBackgrounds, s.LineTextColors, s.Cells, s.Screen, s.Line, s.Block);
}

// The display after Start and k-1 Next, for every k.
std::vector<DemoSnapshot> PlainRun() {
    std::vector<DemoSnapshot> shown(1);
    DemonstrationForm form;
    for (int k = 1; k <= kRunSteps; ++k) {
        Play(form, k == 1 ? "S" : "N");
        shown.push_back(TakeSnapshot(form));
    }
    return shown;
}

std::string Allowed(const DemonstrationForm& form) {
    std::string events = "K";  // the timeline always takes a jump
    if (form.bbStart->Enabled()) events += 'S';
    if (form.bbNext->Enabled()) events += "NN";
    if (form.bbStop->Enabled()) events += 'X';
    if (form.bbAuto->Enabled()) events += 'A';
    if (form.bbPauseAuto->Enabled()) events += 'P';
    if (form.bbBack->Enabled()) events += 'B';
    if (form.Timer1->Enabled()) events += "TTTT";  // the clock is the busiest source in automatic mode
    return events;
}

void CheckInvariants(const DemonstrationForm& form, const Model& model, const std::vector<std::int32_t>& order,
                     const std::vector<DemoSnapshot>& plain) {
    const DemoSnapshot s = TakeSnapshot(form);
    ASSERT_EQ(s.TimerOn, s.Auto);
    using B = std::array<bool, 5>;
    switch (model.mode) {
    case Model::Ready: ASSERT_EQ(s.Buttons, (B{true, false, false, true, false})); ASSERT_FALSE(s.Auto); break;
    case Model::Manual: ASSERT_EQ(s.Buttons, (B{false, true, true, false, true})); ASSERT_FALSE(s.Auto); break;
    case Model::Automatic: ASSERT_EQ(s.Buttons, (B{false, false, true, false, true})); ASSERT_TRUE(s.Auto); break;
    }
    ASSERT_EQ(s.Back, (model.mode != Model::Ready || model.ended) && model.performed > 1);
    ASSERT_EQ(s.Step, static_cast<int>(model.performed));
    ASSERT_EQ(s.NextStep, model.mode == Model::Ready ? 0 : order[model.performed]);
    if (model.mode != Model::Ready || model.ended) {
        ASSERT_TRUE(Display(s) == Display(plain[model.performed])) << "not the frame of step " << model.performed;
    } else {
        for (const CellView& cell : s.Cells) ASSERT_EQ(cell, (CellView{"?!", clInfoBk}));
        ASSERT_EQ(s.Cell("i"), (CellView{"?!", clInfoBk}));
        ASSERT_EQ(s.Line, 0);
        if (model.stopped) {
            ASSERT_EQ(s.Screen.back(), kClosingMessage);
        }
    }
}

TEST(RandomSession, InvariantsHoldAfterEveryEvent) {
    const auto seed = static_cast<std::uint32_t>(EnvOr("ARRAYDEMO_SEED", 20261217));
    const long events = EnvOr("ARRAYDEMO_RANDOM_EVENTS", 100000);
    std::mt19937 rng(seed);
    const auto order = RunOrder();
    ASSERT_EQ(order.size(), 87u);
    const auto plain = PlainRun();

    DemonstrationForm form;
    Model model;
    long ends = 0, backs = 0, jumps = 0;
    for (long n = 0; n < events; ++n) {
        const std::string allowed = Allowed(form);
        const char e = allowed[std::uniform_int_distribution<std::size_t>(0, allowed.size() - 1)(rng)];
        const auto target = std::uniform_int_distribution<std::size_t>(1, order.size())(rng);
        const bool wasRunning = model.mode != Model::Ready;
        // A jump to where the slider already is changes nothing.
        const bool moves = e != 'K' || static_cast<int>(target) != form.tbTimeline->Position();
        if (e == 'K') {
            SeekTo(form, static_cast<int>(target));
        } else {
            Play(form, std::string(1, e));
        }
        if (moves) model.Apply(e, target, order.size());
        if (wasRunning && model.mode == Model::Ready) ++ends;
        backs += e == 'B';
        jumps += e == 'K' && moves;
        CheckInvariants(form, model, order, plain);
        if (testing::Test::HasFatalFailure()) {
            ADD_FAILURE() << "seed " << seed << ", event " << n << " '" << e << "'";
            return;
        }
    }
    EXPECT_GT(ends, 0) << "the random session never finished a run";
    EXPECT_GT(backs, 0);
    EXPECT_GT(jumps, 0);
}

}  // namespace
