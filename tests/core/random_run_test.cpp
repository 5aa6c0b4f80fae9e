// Long seeded random sessions of clicks and ticks, checked against a small model after every event.
#include "probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

namespace {

long EnvOr(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::strtol(v, nullptr, 10) : fallback;
}

// What the model expects: where in the run we are, and whether the clock drives it.
struct Model {
    enum Mode { Ready, Manual, Automatic } mode = Ready;
    std::size_t performed = 0;  // steps of the current run done so far

    void Step(const std::vector<std::int32_t>& order) {
        ++performed;
        if (performed == order.size()) *this = Model{};
    }
    void Apply(char e, const std::vector<std::int32_t>& order) {
        switch (e) {
        case 'S': mode = Manual; performed = 0; Step(order); break;
        case 'A': mode = Automatic; performed = 0; Step(order); break;
        case 'N':
        case 'T': Step(order); break;
        case 'P': mode = mode == Automatic ? Manual : Automatic; break;
        case 'X': *this = Model{}; break;
        }
    }
};

std::string Allowed(const TForm1& form) {
    std::string events;
    if (form.bbStart->Enabled()) events += 'S';
    if (form.bbNext->Enabled()) events += 'N';
    if (form.bbStop->Enabled()) events += 'X';
    if (form.bbAuto->Enabled()) events += 'A';
    if (form.bbPauseAuto->Enabled()) events += 'P';
    if (form.Timer1->Enabled()) events += "TTTT";  // the clock is the busiest source in automatic mode
    return events;
}

void CheckInvariants(const TForm1& form, const Model& model, const std::vector<std::int32_t>& order) {
    const DemoSnapshot s = TakeSnapshot(form);
    ASSERT_EQ(s.TimerOn, s.Auto);
    using B = std::array<bool, 5>;
    switch (model.mode) {
    case Model::Ready: ASSERT_EQ(s.Buttons, (B{true, false, false, true, false})); ASSERT_FALSE(s.Auto); break;
    case Model::Manual: ASSERT_EQ(s.Buttons, (B{false, true, true, false, true})); ASSERT_FALSE(s.Auto); break;
    case Model::Automatic: ASSERT_EQ(s.Buttons, (B{false, false, true, false, true})); ASSERT_TRUE(s.Auto); break;
    }
    ASSERT_EQ(s.NextStep, model.mode == Model::Ready ? 0 : order[model.performed]);
    ASSERT_NE(std::find(order.begin(), order.end(), s.NextStep), order.end());
    // The index the next step will write lies in the array.
    if (s.NextStep == 10 || s.NextStep == 40 || s.NextStep == 110) {
        ASSERT_TRUE(s.X_i >= 0 && s.X_i <= 10);
    }
    if (s.NextStep == 80 || s.NextStep == 85) {
        ASSERT_TRUE(s.X_i >= 0 && s.X_i <= 4);
    }
    for (const CellView& cell : s.Cells) ASSERT_TRUE(cell.Color == clInfoBk || cell.Color == clYellow || cell.Color == ReadColor);
}

TEST(RandomSession, InvariantsHoldAfterEveryEvent) {
    const auto seed = static_cast<std::uint32_t>(EnvOr("ARRAYDEMO_SEED", 20261217));
    const long events = EnvOr("ARRAYDEMO_RANDOM_EVENTS", 100000);
    std::mt19937 rng(seed);
    const auto order = RunOrder();
    ASSERT_EQ(order.size(), 87u);

    TForm1 form;
    Model model;
    long ends = 0;
    for (long n = 0; n < events; ++n) {
        const std::string allowed = Allowed(form);
        ASSERT_FALSE(allowed.empty());
        const char e = allowed[std::uniform_int_distribution<std::size_t>(0, allowed.size() - 1)(rng)];
        const bool wasRunning = model.mode != Model::Ready;
        Play(form, std::string(1, e));
        model.Apply(e, order);
        if (wasRunning && model.mode == Model::Ready) ++ends;
        CheckInvariants(form, model, order);
        if (testing::Test::HasFatalFailure()) {
            ADD_FAILURE() << "seed " << seed << ", event " << n << " '" << e << "'";
            return;
        }
    }
    EXPECT_GT(ends, 0) << "the random session never finished a run";
}

}  // namespace
