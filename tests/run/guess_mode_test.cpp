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
        EXPECT_EQ(form.Shown(), form.GetPlayer().GetTrace().FrameAt(form.GetPlayer().Step(), WithScreen::No));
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
    EXPECT_EQ(guess.Status(), "Верно 7 из 21");
}

// The verdict names the cell and the value written, and the step shown carries it for the cell's mark; the next step
// or a step back takes the mark away.
TEST_F(Guessing, VerdictNamesTheCellAndTheRightValue) {
    Play(form, "S");
    ASSERT_TRUE(guess.Pending());
    EXPECT_TRUE(guess.FirstQuestion());
    EXPECT_EQ(guess.Pending()->cell, CellOfA(0));
    guess.Answer(2);
    EXPECT_EQ(guess.Status(), "A[0]: верно");
    EXPECT_EQ(guess.ShownVerdict(), (GuessVerdict{2, CellOfA(0), GuessOutcome::Right}));
    Play(form, "N");
    EXPECT_FALSE(guess.ShownVerdict());
    EXPECT_FALSE(guess.FirstQuestion());
    guess.Answer(5);
    EXPECT_EQ(guess.Status(), "A[1]: неверно, записано 3");
    EXPECT_EQ(guess.ShownVerdict(), (GuessVerdict{4, CellOfA(1), GuessOutcome::Wrong}));
    Play(form, "NN");
    EXPECT_EQ(guess.Status(), "A[2]: не угадано, записано 4");
    EXPECT_EQ(guess.ShownVerdict(), (GuessVerdict{6, CellOfA(2), GuessOutcome::GivenUp}));
    Play(form, "B");
    EXPECT_FALSE(guess.ShownVerdict());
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

TEST_F(Guessing, NextLineIsAskedBeforeTheValueAndShowsAStepThatWritesNoElement) {
    guess.SetAskNextLine(true);
    Play(form, "S");  // step 2 (line 7) writes A[0]
    ASSERT_EQ(guess.PendingLine(), std::optional<int>(2));
    EXPECT_FALSE(guess.Pending());
    EXPECT_FALSE(guess.Answer(2));  // the value waits for the line
    EXPECT_TRUE(guess.AnswerLine(7));
    EXPECT_EQ(guess.Status(), "Строка 7: верно");
    EXPECT_EQ(form.GetPlayer().Step(), 1);
    EXPECT_EQ(guess.Pending(), (GuessQuestion{2, CellOfA(0), CellValue::Int(2)}));
    EXPECT_FALSE(guess.PendingLine());
    guess.Answer(2);
    ASSERT_EQ(guess.PendingLine(), std::optional<int>(3));  // the loop's header sets i
    EXPECT_TRUE(guess.AnswerLine(8));
    EXPECT_EQ(guess.Status(), "Строка 8: неверно, выполняется строка 6");
    EXPECT_EQ(form.GetPlayer().Step(), 3);
    Play(form, "N");  // the line of step 4 given up
    EXPECT_EQ(guess.Status(), "Строка не угадана: выполнена строка 7");
    EXPECT_EQ(form.GetPlayer().Step(), 4);
    EXPECT_EQ(std::make_tuple(guess.LinesRight(), guess.LinesWrong(), guess.LinesGivenUp()), std::make_tuple(1, 1, 1));
    EXPECT_EQ(std::make_tuple(guess.Right(), guess.Asked()), std::make_tuple(1, 1));
    EXPECT_EQ(guess.PendingLine(), std::optional<int>(5));  // asked afresh before the next step
    guess.SetOn(false);
    EXPECT_FALSE(guess.PendingLine());
    EXPECT_FALSE(guess.AnswerLine(6));
}

TEST_F(Guessing, WholeRunWithLinesCountsEveryStepsLine) {
    guess.SetAskNextLine(true);
    Play(form, "S");
    const Trace& trace = form.GetPlayer().GetTrace();
    while (form.GetPlayer().State() == RunState::Manual) {
        if (const auto step = guess.PendingLine()) {
            ASSERT_TRUE(guess.AnswerLine(trace.LineAt(*step)));
        } else if (const auto q = guess.Pending()) {
            ASSERT_TRUE(guess.Answer(q->value.value));
        } else {
            Play(form, "N");  // the run's end asks nothing
        }
        ExpectSameDisplay();
    }
    // Every step but the first (Start shows it) and the end.
    EXPECT_EQ(guess.Status(), "Значения: верно 21 из 21; строки: верно 85 из 85");
    guess.SetAskNextLine(false);
    Play(form, "XS");
    EXPECT_FALSE(guess.PendingLine());
    EXPECT_TRUE(guess.Pending());
}

// A question naming a scalar asks its writes too, before the array's; without it the scalar is passed over.
TEST(GuessingScalars, AskedWhenTheQuestionNamesThem) {
    MemoryLayout layout;
    layout.AddScalar("s");
    layout.AddScalar("k");
    layout.AddArray("A", 1, 2);
    TraceBuilder builder({"s := 1;", "k := 2;", "A[1] := 3;"}, layout);
    StepRecord step;
    for (int cell = 0; cell < 3; ++cell) {
        step.Clear();
        step.line = cell + 1;
        step.writes = {{cell, CellValue::Int(cell + 1)}};
        builder.Add(step);
    }
    builder.EndRun();
    Player player(builder.Finish());
    GuessMode guess(player);
    guess.SetOn(true);
    const auto askedSteps = [&] {
        std::vector<int> steps;
        player.Stop();
        player.Start();  // shows the first step itself: it is never asked
        while (player.State() == RunState::Manual) {
            if (guess.Pending()) steps.push_back(guess.Pending()->step);
            player.Next();
        }
        return steps;
    };
    EXPECT_EQ(askedSteps(), std::vector<int>{3});
    guess.SetQuestion({"q", ParseAsks("variable:k")});
    EXPECT_EQ(askedSteps(), (std::vector<int>{2, 3}));
}

}  // namespace
