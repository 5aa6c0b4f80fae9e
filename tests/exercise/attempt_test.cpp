// Whole runs filled in by a scripted pupil: every cell right, every kind of mistake once, a wrong answer followed
// by the run's own state, the two rules for showing a value, next-line questions, stopping, another program
// loaded, and the summary and CSV of an attempt to the byte.
#include "exercise_support.h"
#include "demo_program.h"
#include "results_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

namespace {

enum class Run { Builtin, Signs, Pairs, Range };

std::shared_ptr<const Trace> TraceOf(Run run) {
    switch (run) {
    case Run::Builtin: return RecordBuiltinTrace();
    case Run::Signs: return PascalTrace(kSignsProgram);
    case Run::Pairs: return PascalTrace(kPairsProgram);
    case Run::Range: return RangeLoopTrace();
    }
    return nullptr;
}

AttemptSettings Strict() { return {true, false, RevealRule::AfterSecondTry}; }
AttemptSettings WithLines() { return {false, true, RevealRule::AfterSecondTry}; }
AttemptSettings OnRequest() { return {false, false, RevealRule::OnRequest}; }

// While an attempt fills, each opened row stands right after the step before it on the player, and (in the
// ordinary form) asks exactly the cells its step writes.
class RowWatcher : public AttemptObserver {
public:
    explicit RowWatcher(const Player& player) : player_(player) {}
    void AttemptChanged(const Attempt& attempt, AttemptChange change) override {
        ++events[change];
        if (change != AttemptChange::RowOpened) return;
        const FillRow& row = *attempt.Current();
        const Trace& trace = attempt.GetTrace();
        EXPECT_EQ(player_.Step(), row.step - 1);
        EXPECT_EQ(player_.Shown(), row.step == 1 ? trace.Initial() : trace.FrameAt(row.step - 1, WithScreen::No));
        if (attempt.Settings().askUnchanged) return;
        std::set<int> asked, written;
        for (const FillCell& c : row.cells)
            if (c.what == FillWhat::Value) asked.insert(c.cell);
        for (const auto& w : trace.WritesAt(row.step)) written.insert(w.cell);
        EXPECT_EQ(asked, written) << "step " << row.step;
    }
    std::map<AttemptChange, int> events;

private:
    const Player& player_;
};

struct WholeRun {
    Run run;
    AttemptSettings settings;
    int answered;  // counted by hand from the run
};

std::ostream& operator<<(std::ostream& out, const WholeRun& c) {
    return out << "run " << static_cast<int>(c.run) << (c.settings.askUnchanged ? " strict" : "")
               << (c.settings.askNextLine ? " lines" : "");
}

const WholeRun kWholeRuns[] = {
    // i written 12 + 12 + 6 + 12 times, 21 elements, 22 printed numbers (writeln alone asks nothing).
    {Run::Builtin, {}, 85},
    // And the line of each of the 86 steps before the end.
    {Run::Builtin, WithLines(), 85 + 86},
    // Every known cell of every row: i and the elements written so far in steps 1..22 (143), all 12 cells in
    // steps 23..86 (768), and the 22 printed numbers.
    {Run::Builtin, Strict(), 143 + 768 + 22},
    // x, q, r; i four times (the loop's last check leaves it at the bound); four squares; s; the big product.
    {Run::Signs, {}, 3 + 4 + 4 + 1 + 1},
    {Run::Signs, WithLines(), 13 + 16},
    // i 6 times, 6 squares, k := 1, 3 differences, k 3 times, i 3 times, 3 changed elements, the quotient.
    {Run::Pairs, {}, 6 + 6 + 1 + 3 + 3 + 3 + 3 + 1},
    // 1 + 2 + 3 × 7 (steps 3..9) + 4 + 4 and the printed line.
    {Run::Range, Strict(), 1 + 2 + 21 + 4 + 4 + 1},
};

class AllRight : public testing::TestWithParam<WholeRun> {};

TEST_P(AllRight, EveryRowAsksWhatItsStepChangesAndTheRunEndsWithNoMistake) {
    const WholeRun& c = GetParam();
    Player player(TraceOf(c.run));
    Attempt attempt(player, c.settings);
    RowWatcher watcher(player);
    attempt.AddObserver(&watcher);
    attempt.Begin();
    FillAsScripted(attempt, {});
    EXPECT_EQ(attempt.State(), AttemptState::Finished);
    EXPECT_EQ(static_cast<int>(attempt.Rows().size()), player.StepCount());
    EXPECT_EQ(player.Step(), player.StepCount());
    EXPECT_EQ(player.State(), RunState::Ready);
    const AttemptSummary s = attempt.Summary();
    EXPECT_EQ(s.answered, c.answered);
    EXPECT_EQ(s.right, c.answered);
    EXPECT_EQ(s.Wrong(), 0);
    EXPECT_TRUE(s.wrongSteps.empty());
    EXPECT_TRUE(s.finished);
    EXPECT_EQ(watcher.events[AttemptChange::Ended], 1);
    const auto asking = std::count_if(attempt.Rows().begin(), attempt.Rows().end(), [](const FillRow& r) { return !r.cells.empty(); });
    EXPECT_EQ(watcher.events[AttemptChange::RowOpened], asking);
}

INSTANTIATE_TEST_SUITE_P(Programs, AllRight, testing::ValuesIn(kWholeRuns));

struct ScriptedMistake {
    int step;
    std::string what;
    std::string wrong;
    MistakeKind kind;
};

struct MistakesRun {
    Run run;
    AttemptSettings settings;
    std::vector<ScriptedMistake> mistakes;
};

// Each kind once over the three programs, and the range loop for the kind only such a loop makes.
const MistakesRun kMistakeRuns[] = {
    {Run::Builtin,
     WithLines(),
     {{2, "A[0]", "3", MistakeKind::LaterPass},
      {23, "i", "10", MistakeKind::BoundNotPassed},
      {24, "строка", "7", MistakeKind::WrongBranch},
      {27, "вывод", "33", MistakeKind::Unknown},
      {49, "A[0]", "2", MistakeKind::OldValue},
      {65, "вывод", "10", MistakeKind::NeighbourElement}}},
    {Run::Signs,
     {},
     {{2, "q", "-4", MistakeKind::NegativeDivision},
      {9, "вывод", "4", MistakeKind::EarlierPass},
      {16, "вывод", "-70000000000000000000", MistakeKind::OverflowIgnored}}},
    {Run::Pairs, {}, {{19, "A[3]", "16", MistakeKind::NeighbourElement}, {35, "вывод", "-2", MistakeKind::NegativeDivision}}},
    {Run::Range, Strict(), {{9, "i", "3", MistakeKind::StepPastBound}}},
};

class EachKind : public testing::TestWithParam<MistakesRun> {};

TEST_P(EachKind, AWrongFirstAnswerIsNamedByItsKindThenCorrected) {
    const MistakesRun& c = GetParam();
    Player player(TraceOf(c.run));
    Attempt attempt(player, c.settings);
    attempt.Begin();
    PupilScript script;
    for (const auto& m : c.mistakes) script[{m.step, m.what}] = {m.wrong};
    FillAsScripted(attempt, script);
    ASSERT_EQ(attempt.State(), AttemptState::Finished);
    std::array<int, kMistakeKindCount> byKind{};
    std::vector<int> steps;
    for (const auto& m : c.mistakes) {
        const FillRow& row = attempt.Rows()[static_cast<std::size_t>(m.step - 1)];
        const auto cell = std::find_if(row.cells.begin(), row.cells.end(), [&](const FillCell& f) { return f.name == m.what; });
        ASSERT_NE(cell, row.cells.end()) << m.step << " " << m.what;
        ASSERT_TRUE(cell->firstMistake.has_value());
        EXPECT_EQ(cell->firstMistake->kind, m.kind) << m.step << " " << m.what << ": " << cell->firstMistake->Text();
        EXPECT_EQ(cell->state, FillState::Corrected);
        EXPECT_EQ(cell->firstAnswer, m.wrong);
        EXPECT_EQ(cell->lastAnswer, cell->expected);
        ++byKind[static_cast<std::size_t>(m.kind)];
        steps.push_back(m.step);
    }
    const AttemptSummary s = attempt.Summary();
    EXPECT_EQ(s.byKind, byKind);
    EXPECT_EQ(s.wrongSteps, steps);
    EXPECT_EQ(s.corrected, static_cast<int>(c.mistakes.size()));
    EXPECT_EQ(s.right, s.answered - static_cast<int>(c.mistakes.size()));
}

INSTANTIATE_TEST_SUITE_P(Programs, EachKind, testing::ValuesIn(kMistakeRuns));

TEST(EachKindOverall, TheScriptsNameEveryKind) {
    std::set<MistakeKind> kinds;
    for (const auto& run : kMistakeRuns)
        for (const auto& m : run.mistakes) kinds.insert(m.kind);
    EXPECT_EQ(kinds.size(), static_cast<std::size_t>(kMistakeKindCount));
}

TEST(WrongAnswer, TheRunGoesOnFromTheRightStateAfterASecondWrongTry) {
    Player player(RecordBuiltinTrace());
    Attempt attempt(player);
    attempt.Begin();
    ASSERT_EQ(attempt.Current()->step, 1);
    attempt.Submit({"0"});
    ASSERT_EQ(attempt.Current()->step, 2);  // A[0] := 2 + i
    attempt.Submit({"7"});
    EXPECT_EQ(attempt.Current()->step, 2);
    EXPECT_EQ(attempt.Current()->cells[0].lastMistake->Text(), "неверно");
    EXPECT_FALSE(attempt.Current()->Done());
    attempt.Submit({"3"});  // the second wrong try shows the value and the row is done
    const FillCell& shown = attempt.Rows()[1].cells[0];
    EXPECT_EQ(shown.state, FillState::Revealed);
    EXPECT_EQ(shown.wrongTries, 2);
    EXPECT_EQ(shown.firstAnswer, "7");
    EXPECT_EQ(shown.lastMistake->kind, MistakeKind::LaterPass);
    EXPECT_EQ(shown.expected, "2");
    // Row 3 stands on the run's step 2, not on the pupil's values.
    ASSERT_EQ(attempt.Current()->step, 3);
    EXPECT_EQ(player.Shown().values[CellOfA(0)], CellValue::Int(2));
    attempt.Submit({"1"});
    attempt.Submit({"3"});
    EXPECT_EQ(attempt.Rows()[3].cells[0].state, FillState::Right);
    EXPECT_EQ(attempt.Summary().revealed, 1);
    EXPECT_EQ(attempt.Summary().wrongSteps, std::vector<int>{2});
}

TEST(WrongAnswer, OnRequestTheValueIsShownOnlyWhenAskedAfterAWrongTry) {
    Player player(RecordBuiltinTrace());
    Attempt attempt(player, OnRequest());
    attempt.Begin();
    EXPECT_FALSE(attempt.Reveal(0));  // nothing wrong yet: nothing to show
    for (const char* wrong : {"5", "6", "7"}) attempt.Submit({wrong});
    EXPECT_EQ(attempt.Current()->step, 1);
    EXPECT_EQ(attempt.Current()->cells[0].wrongTries, 3);
    EXPECT_EQ(attempt.Current()->cells[0].firstMistake->Text(), "неверно");
    EXPECT_TRUE(attempt.Reveal(0));
    EXPECT_EQ(attempt.Rows()[0].cells[0].state, FillState::Revealed);
    EXPECT_EQ(attempt.Current()->step, 2);
    EXPECT_FALSE(attempt.Reveal(0));
}

TEST(WrongAnswer, ARefusedTextCountsNoTryAndJudgesNothing) {
    Player again(RangeLoopTrace());
    Attempt strict(again, Strict());
    strict.Begin();
    while (strict.Current()->step < 10) {
        std::vector<std::string> texts;
        for (const auto& c : strict.Current()->cells) texts.push_back(c.expected);
        ASSERT_TRUE(strict.Submit(texts).checked) << "step " << strict.Current()->step;
    }
    // ok := s > 2 in a language writing True and False: "true" is no value there; the big integer with zeros is.
    const FillRow& row = *strict.Current();
    ASSERT_EQ(row.cells.size(), 4u);
    EXPECT_EQ(row.cells[3].name, "ok");
    const SubmitResult refused = strict.Submit({"3", "001180591620717411303424", "2", "true"});
    EXPECT_FALSE(refused.checked);
    EXPECT_EQ(refused.refused, (std::vector<std::pair<std::size_t, std::string>>{{3, "нужно целое число, True или False"}}));
    EXPECT_EQ(strict.Current()->cells[0].wrongTries + strict.Current()->cells[3].wrongTries, 0);
    EXPECT_TRUE(strict.Submit({"3", "001180591620717411303424", "2", "True"}).checked);
    EXPECT_EQ(strict.Rows()[9].cells[1].state, FillState::Right);
    EXPECT_EQ(strict.Current()->step, 11);
}

TEST(NextLine, TheLineComesFirstAndIsScoredLikeTheValues) {
    Player player(RecordBuiltinTrace());
    Attempt attempt(player, WithLines());
    attempt.Begin();
    ASSERT_TRUE(attempt.Current()->LineOpen());
    EXPECT_FALSE(attempt.Submit({"", "0"}).checked);  // the values wait for the line
    EXPECT_TRUE(attempt.AnswerLine(6));
    EXPECT_FALSE(attempt.Current()->LineOpen());
    EXPECT_FALSE(attempt.AnswerLine(6));
    EXPECT_TRUE(attempt.Submit({"", "0"}).checked);
    ASSERT_EQ(attempt.Current()->step, 2);
    EXPECT_TRUE(attempt.AnswerLine(8));  // the loop does not end yet
    const FillCell& line = attempt.Current()->cells[0];
    EXPECT_EQ(line.lastMistake->Text(), "Не та ветвь: на шаге 2 выполняется строка 7");
    EXPECT_TRUE(attempt.Current()->LineOpen());
    EXPECT_TRUE(attempt.AnswerLine(7));
    EXPECT_EQ(attempt.Current()->cells[0].state, FillState::Corrected);
    const AttemptSummary s = attempt.Summary();
    EXPECT_EQ(std::make_tuple(s.linesAnswered, s.linesRight, s.answered, s.right), std::make_tuple(2, 1, 3, 2));
    EXPECT_EQ(s.byKind[static_cast<std::size_t>(MistakeKind::WrongBranch)], 1);
}

TEST(CellsToFill, AccessibleNamesSayTheStepAndTheCell) {
    Player player(RecordBuiltinTrace());
    Attempt attempt(player, WithLines());
    attempt.Begin();
    PupilScript script;
    FillAsScripted(attempt, script);
    const auto names = [&](int step) {
        std::vector<std::string> out;
        for (const auto& c : attempt.Rows()[static_cast<std::size_t>(step - 1)].cells) out.push_back(c.accessibleName);
        return out;
    };
    EXPECT_EQ(names(49), (std::vector<std::string>{"Шаг 49, строка", "Шаг 49, A[0]"}));
    EXPECT_EQ(names(65), (std::vector<std::string>{"Шаг 65, строка", "Шаг 65, вывод"}));
    EXPECT_EQ(names(87), std::vector<std::string>{});  // the end asks nothing
}

TEST(Stop, EndsEarlyKeepingTheAnswersAndTheWrongCellLeftOpen) {
    FakeClock clock;
    Player player(RecordBuiltinTrace());
    Attempt attempt(player, {}, clock);
    attempt.Begin();
    attempt.Submit({"0"});
    clock.Advance(std::chrono::seconds(41));
    attempt.Submit({"9"});
    attempt.Stop();
    EXPECT_EQ(attempt.State(), AttemptState::Stopped);
    EXPECT_EQ(attempt.Current(), nullptr);
    EXPECT_FALSE(attempt.Submit({"2"}).checked);
    clock.Advance(std::chrono::seconds(100));
    const AttemptRecord record = attempt.Record("Петя", "Встроенная");
    EXPECT_FALSE(record.finished);
    EXPECT_EQ(record.duration, std::chrono::seconds(41));
    ASSERT_EQ(record.answers.size(), 2u);
    EXPECT_EQ(record.answers[1].outcome, Outcome::Unsettled);
    const AttemptSummary s = Summarize(record);
    EXPECT_EQ(PlainText(SummaryPieces(s)),
              "Верно с первого раза 1 из 2.\nОшибки: другая ошибка — 1.\nШаги с ошибками: 2.\nВремя: 41 с.\n"
              "Таблица заполнена не до конца.");
}

TEST(Fault, ARunThatFailsEndsAtTheFaultyStepWhichAsksOnlyItsLine) {
    const auto trace = PascalTrace("program f;\nvar x: integer;\nbegin\n  x := 3;\n  x := x div (x - 3);\n  writeln(x)\nend.\n");
    ASSERT_EQ(trace->KindAt(2), FrameKind::Fault);
    Player player(trace);
    Attempt attempt(player, WithLines());
    attempt.Begin();
    FillAsScripted(attempt, {{{2, "строка"}, {"6"}}});
    EXPECT_EQ(attempt.State(), AttemptState::Finished);
    ASSERT_EQ(attempt.Rows().size(), 2u);
    ASSERT_EQ(attempt.Rows()[1].cells.size(), 1u);  // not the error message as output
    EXPECT_EQ(attempt.Rows()[1].cells[0].firstMistake->Text(), "неверно");
    EXPECT_EQ(attempt.Summary().answered, 3);
}

// xs = [5, 7], then xs.pop(): the removed element is answered with a dash.
TEST(TypedValues, AListElementRemovedIsAnsweredWithADash) {
    MemoryLayout layout;
    layout.AddList("xs", 2);
    layout.SetWords(kPythonWords);
    TraceBuilder builder({"xs = [5, 7]", "xs.pop()"}, layout);
    StepRecord fill;
    fill.line = 1;
    fill.writes = {{0, CellValue::Int(5)}, {1, CellValue::Int(7)}};
    builder.Add(fill);
    StepRecord pop;
    pop.line = 2;
    pop.writes = {{1, CellValue::Absent()}};
    builder.Add(pop);
    builder.EndRun();
    Player player(builder.Finish());
    Attempt attempt(player);
    attempt.Begin();
    FillAsScripted(attempt, {{{2, "xs[1]"}, {"7"}}});
    const FillCell& removed = attempt.Rows()[1].cells.at(0);
    EXPECT_EQ(removed.expected, "—");
    EXPECT_EQ(removed.firstMistake->Text(), "Ты оставил старое значение xs[1]: на шаге 2 элемента xs[1] не стало");
    EXPECT_EQ(removed.state, FillState::Corrected);
}

class Events : public AttemptObserver {
public:
    void AttemptChanged(const Attempt&, AttemptChange change) override { seen.push_back(change); }
    std::vector<AttemptChange> seen;
};

TEST(Abandon, AnotherProgramOnThePlayerEndsTheAttempt) {
    Player player(RecordBuiltinTrace());
    Attempt attempt(player);
    Events events;
    attempt.AddObserver(&events);
    attempt.Begin();
    attempt.Submit({"0"});
    player.Load(PascalTrace(kSignsProgram));
    EXPECT_EQ(attempt.State(), AttemptState::Abandoned);
    EXPECT_FALSE(attempt.Submit({"2"}).checked);
    EXPECT_EQ(events.seen, (std::vector<AttemptChange>{AttemptChange::RowOpened, AttemptChange::RowChecked,
                                                        AttemptChange::RowOpened, AttemptChange::Abandoned}));
}

TEST(Abandon, AnAttemptNotBegunBeforeAnotherProgramNeverBringsItsOwnBack) {
    Player player(RecordBuiltinTrace());
    Attempt attempt(player);
    const auto signs = PascalTrace(kSignsProgram);
    player.Load(signs);
    EXPECT_EQ(attempt.State(), AttemptState::Abandoned);
    attempt.Begin();
    EXPECT_EQ(player.SharedTrace(), signs);
    EXPECT_EQ(attempt.Current(), nullptr);
    EXPECT_EQ(attempt.Elapsed(), std::chrono::seconds(0));
}

// The signs program with four mistakes, 12 min 34 s: the counts, the summary's text and links, and the CSV rows.
class SignsAttempt : public testing::Test {
protected:
    SignsAttempt() {
        UseUtc();
        attempt.Begin();
        clock.Advance(std::chrono::seconds(754));
        FillAsScripted(attempt, {{{2, "q"}, {"-4"}},
                                 {{9, "вывод"}, {"4", "5"}},
                                 {{15, "s"}, {"5"}},
                                 {{16, "вывод"}, {"-70000000000000000000"}}});
    }
    FakeClock clock;
    Player player{PascalTrace(kSignsProgram)};
    Attempt attempt{player, {}, clock};
};

TEST_F(SignsAttempt, SummaryCountsEachKindAndLinksTheSteps) {
    AttemptSummary expected;
    expected.answered = 13;
    expected.right = 9;
    expected.corrected = 3;
    expected.revealed = 1;
    expected.byKind[static_cast<std::size_t>(MistakeKind::EarlierPass)] = 1;
    expected.byKind[static_cast<std::size_t>(MistakeKind::StepPastBound)] = 1;
    expected.byKind[static_cast<std::size_t>(MistakeKind::NegativeDivision)] = 1;
    expected.byKind[static_cast<std::size_t>(MistakeKind::OverflowIgnored)] = 1;
    expected.wrongSteps = {2, 9, 15, 16};
    expected.duration = std::chrono::seconds(754);
    expected.finished = true;
    EXPECT_EQ(attempt.Summary(), expected);
    const auto pieces = SummaryPieces(attempt.Summary());
    EXPECT_EQ(PlainText(pieces),
              "Верно с первого раза 9 из 13. Исправлено 3, показано 1.\n"
              "Ошибки: прошлый проход цикла — 1, лишний шаг за границу цикла — 1, деление отрицательного числа — 1, "
              "переполнение не учтено — 1.\n"
              "Шаги с ошибками: 2, 9, 15, 16.\nВремя: 12 мин 34 с.");
    std::vector<int> links;
    for (const auto& p : pieces)
        if (p.step != 0) links.push_back(p.step);
    EXPECT_EQ(links, (std::vector<int>{2, 9, 15, 16}));
}

TEST_F(SignsAttempt, CsvHasOneRowPerAnsweredCell) {
    std::ostringstream out;
    WriteAttemptCsv(attempt.Record("Иванова Маша", "Знаки"), out);
    const std::string own = "Иванова Маша;Знаки;2024-05-01 10:00:00;754;да;";
    const std::vector<std::string> rows = {
        "Ученик;Задача;Начало;Время, с;Закончено;Шаг;Строка;Что;Ответ;Верный ответ;Итог;Ошибка;Пояснение",
        own + "1;4;x;-7;-7;верно;;",
        own + "2;5;q;-4;-3;исправлено;деление отрицательного числа;"
              "div отбрасывает дробную часть, а не округляет вниз: на шаге 2 в q записано -3",
        own + "3;6;r;-1;-1;верно;;",
        own + "4;7;i;1;1;верно;;",
        own + "5;8;вывод;1;1;верно;;",
        own + "6;7;i;2;2;верно;;",
        own + "7;8;вывод;4;4;верно;;",
        own + "8;7;i;3;3;верно;;",
        own + "9;8;вывод;4;9;показано;прошлый проход цикла;Это значение с прошлого прохода цикла: на шаге 9 напечатано 9",
        own + "10;7;i;4;4;верно;;",
        own + "11;8;вывод;16;16;верно;;",
        own + "15;11;s;5;4;исправлено;лишний шаг за границу цикла;"
              "После цикла i остаётся на последнем значении: на шаге 12 в i осталось 4",
        own + "16;14;вывод;-70000000000000000000;3786976294838206464;исправлено;переполнение не учтено;"
              "Ты не учёл переполнение: на шаге 16 напечатано 3786976294838206464",
    };
    std::string expected = "\xEF\xBB\xBF";
    for (const auto& r : rows) expected += r + "\r\n";
    EXPECT_EQ(out.str(), expected);
}

TEST_F(SignsAttempt, ResultsCsvHasOneRowPerAttemptWithEachKindsCount) {
    std::ostringstream out;
    WriteResultsCsv({attempt.Record("Иванова Маша", "Знаки")}, out);
    EXPECT_EQ(out.str(),
              "\xEF\xBB\xBF"
              "Ученик;Задача;Начало;Время, с;Закончено;Ответов;Верно с первого раза;Исправлено;Показано;Не исправлено;"
              "Строк спрошено;Строк верно;старое значение;соседний элемент;прошлый проход цикла;следующий проход цикла;"
              "выход за границу цикла не учтён;лишний шаг за границу цикла;деление отрицательного числа;"
              "переполнение не учтено;не та ветвь;другая ошибка;Шаги с ошибками\r\n"
              "Иванова Маша;Знаки;2024-05-01 10:00:00;754;да;13;9;3;1;0;0;0;0;0;1;0;0;1;1;1;0;0;2, 9, 15, 16\r\n");
}

}  // namespace
