// Guessing step by step: questions before the steps that write array elements, counted answers, and a display
// that after every revealed step is exactly the ordinary run's.
#include "demo_program.h"
#include "guess_mode.h"
#include "probe.h"

#include <gtest/gtest.h>

namespace {

// The 21 steps of the built-in run that write an element: the first loop, then the exchange loop's pairs.
std::vector<int> WritingSteps() {
    std::vector<int> steps;
    for (int j = 0; j <= 10; ++j) steps.push_back(2 + 2 * j);
    for (int i = 0; i <= 4; ++i) steps.insert(steps.end(), {49 + 3 * i, 50 + 3 * i});
    return steps;
}

class Guessing : public testing::Test {
protected:
    Guessing() { guess.SetOn(true); }
    DemonstrationForm form;
    DemonstrationForm reference;  // played the ordinary way, step for step
    GuessMode guess{form.GetPlayer()};

    void ExpectSameDisplay() {
        if (reference.GetPlayer().Step() == 0) Play(reference, "S");
        while (reference.GetPlayer().Step() < form.GetPlayer().Step()) Play(reference, "N");
        EXPECT_EQ(form.Shown(), form.GetPlayer().GetTrace().FrameAt(form.GetPlayer().Step()));
        EXPECT_EQ(TakeSnapshot(form), TakeSnapshot(reference));
    }
};

// Question n (from 0): every third is given up with Next, every other remaining one answered wrong.
enum class Reply { Right, Wrong, GiveUp };
Reply Script(int n) { return n % 3 == 2 ? Reply::GiveUp : n % 2 == 0 ? Reply::Right : Reply::Wrong; }

TEST_F(Guessing, WholeRunAsksEachWriteOnceCountsAnswersAndShowsTheOrdinaryFrames) {
    Play(form, "S");
    std::vector<int> asked;
    int right = 0, wrong = 0, givenUp = 0;
    while (form.GetPlayer().State() == RunState::Manual) {
        const auto q = guess.Pending();
        if (!q) {
            Play(form, "N");
        } else {
            EXPECT_EQ(q->step, form.GetPlayer().Step() + 1);
            const auto write = form.GetPlayer().GetTrace().WritesAt(q->step);
            EXPECT_EQ(q->cell, write.front().cell);
            EXPECT_EQ(q->value, write.front().value);
            // The entry stands over the cell: the display still shows the step before.
            ExpectSameDisplay();
            const Reply reply = Script(static_cast<int>(asked.size()));
            asked.push_back(q->step);
            if (reply == Reply::GiveUp) {
                ++givenUp;
                Play(form, "N");
            } else {
                reply == Reply::Right ? ++right : ++wrong;
                EXPECT_TRUE(guess.Answer(reply == Reply::Right ? q->value.value : q->value.value + 1));
            }
            EXPECT_EQ(form.GetPlayer().Step(), asked.back());
        }
        ExpectSameDisplay();
    }
    EXPECT_EQ(asked, WritingSteps());
    EXPECT_EQ(std::make_tuple(guess.Right(), guess.Wrong(), guess.GivenUp()), std::make_tuple(right, wrong, givenUp));
    EXPECT_EQ(std::make_tuple(right, wrong, givenUp), std::make_tuple(7, 7, 7));
    EXPECT_EQ(form.GetPlayer().Step(), kRunSteps);
    EXPECT_EQ(guess.Status(), "верно 7 из 21");
}

TEST_F(Guessing, VerdictNamesTheCellAndTheRightValue) {
    Play(form, "S");
    ASSERT_TRUE(guess.Pending());
    EXPECT_EQ(guess.Pending()->cell, CellOfA(0));
    guess.Answer(2);
    EXPECT_EQ(guess.Status(), "A[0]: верно");
    Play(form, "N");
    guess.Answer(5);
    EXPECT_EQ(guess.Status(), "A[1]: неверно, записано 3");
    Play(form, "NN");
    EXPECT_EQ(guess.Status(), "A[2]: не угадано, записано 4");
    EXPECT_EQ(std::make_tuple(guess.Right(), guess.Wrong(), guess.GivenUp()), std::make_tuple(1, 1, 1));
}

TEST_F(Guessing, BackAndReplayedStepsAskNothingNewUntilPastTheFurthest) {
    Play(form, "S");
    guess.Answer(2);       // step 2 shown
    Play(form, "N");       // step 3; step 4 writes A[1]
    ASSERT_TRUE(guess.Pending());
    Play(form, "BB");      // back to step 1: step 2 was already shown
    EXPECT_EQ(form.GetPlayer().Step(), 1);
    EXPECT_FALSE(guess.Pending());
    Play(form, "NN");
    EXPECT_EQ(guess.Pending(), (GuessQuestion{4, CellOfA(1), CellValue::Int(3)}));
    EXPECT_EQ(std::make_tuple(guess.Right(), guess.Asked()), std::make_tuple(1, 1));  // Back gave nothing up
}

TEST_F(Guessing, AutomaticModeAndTheModeOffAskNothing) {
    Play(form, "A");
    for (int i = 0; i < kRunSteps - 1; ++i) {
        EXPECT_FALSE(guess.Pending());
        Play(form, "T");
    }
    EXPECT_EQ(guess.Asked(), 0);
    EXPECT_EQ(guess.Status(), "");
    guess.SetOn(false);
    Play(form, "S");
    EXPECT_FALSE(guess.Pending());
    EXPECT_FALSE(guess.Answer(2));
    EXPECT_EQ(form.GetPlayer().Step(), 1);
}

TEST_F(Guessing, ANewRunCountsAfreshButReturningFromTheEndDoesNot) {
    Play(form, "S");
    guess.Answer(0);  // wrong
    while (form.GetPlayer().State() == RunState::Manual) Play(form, "N");
    EXPECT_EQ(guess.Wrong(), 1);
    Play(form, "B");  // back into the ended run
    EXPECT_EQ(guess.Wrong(), 1);
    Play(form, "XS");
    EXPECT_EQ(guess.Asked(), 0);
    EXPECT_TRUE(guess.Pending());
}

TEST_F(Guessing, TimelineJumpPassesOverSkippedQuestions) {
    Play(form, "S");
    form.tbTimeline->MoveTo(47);
    EXPECT_EQ(guess.Asked(), 0);
    EXPECT_FALSE(guess.Pending());  // step 48 sets i
    Play(form, "N");
    EXPECT_EQ(guess.Pending(), (GuessQuestion{49, CellOfA(0), CellValue::Int(11)}));
}

}  // namespace
