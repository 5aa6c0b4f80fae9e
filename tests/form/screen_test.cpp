// The screen: writes, line breaks and the closing message, as the printed text a pupil reads.
#include "probe.h"
#include "shown_screen.h"

#include <gtest/gtest.h>

namespace {

struct StopCase {
    const char* name;
    int calls;  // steps since Start before Stop is pressed
    std::vector<std::string> screenAfterStop;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

const std::string kMessage(kClosingMessage);

const StopCase kStops[] = {
    {"BeforeFirstWrite_AfterStep0", 1, {kMessage}},
    {"BeforeFirstWrite_AfterStep30", 24, {kMessage}},
    {"DuringFirstPrinting", 29, {"  2  3  4", kMessage}},
    {"AfterFirstPrintingBeforeWriteln", 46, {kFirstRow, kMessage}},
    {"AfterWriteln", 47, {kFirstRow, kMessage}},
    {"DuringExchange", 55, {kFirstRow, kMessage}},
    {"DuringSecondPrinting", 67, {kFirstRow, " 11 10", kMessage}},
    {"AfterSecondPrinting", 86, {kFirstRow, kSecondRow, kMessage}},
};

class StopAtMoment : public testing::TestWithParam<StopCase> {};

TEST_P(StopAtMoment, AddsClosingMessageAsOwnLine) {
    DemonstrationForm form;
    Play(form, "S" + Repeat('N', GetParam().calls - 1) + "X");
    EXPECT_EQ(form.mOut->Lines.All(), GetParam().screenAfterStop);
}

INSTANTIATE_TEST_SUITE_P(ClosingMessage, StopAtMoment, testing::ValuesIn(kStops),
                         [](const testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

TEST(Screen, FirstNumberLandsOnFirstLineOfClearedScreen) {
    DemonstrationForm form;
    Play(form, "SX");  // leaves the closing message, which the next run clears
    Play(form, "S" + Repeat('N', 24));
    EXPECT_EQ(form.mOut->Lines.All(), std::vector<std::string>{"  2"});
}

TEST(Screen, WritelnStartsSecondRowWithNoEmptyLineBetween) {
    DemonstrationForm form;
    Play(form, "S" + Repeat('N', 46));
    EXPECT_EQ(form.mOut->Lines.All(), (std::vector<std::string>{kFirstRow, ""}));
    Play(form, Repeat('N', 18));
    EXPECT_EQ(form.mOut->Lines.All(), (std::vector<std::string>{kFirstRow, " 11"}));
}

// A run of `lines` printed lines, one step each, some of them long (every seventh is over the panel's cut, in letters
// of two bytes) and the last left open, then the end.
std::shared_ptr<const Trace> PrintingRun(int lines) {
    MemoryLayout layout;
    layout.AddScalar("i");
    TraceBuilder builder({"for i := 1 to n do writeln(...)"}, layout);
    for (int k = 1; k <= lines; ++k) {
        StepRecord step;
        step.line = 1;
        step.writes = {{0, CellValue::Int(k)}};
        step.printed = k % 7 == 0 ? "ж" + std::string(700, 'x') + "ё" : "строка " + std::to_string(k);
        if (k < lines) step.printed += "\n";
        builder.Add(step);
    }
    builder.EndRun();
    return builder.Finish();
}

// What the panel must show of a whole screen: its last lines (all of them while they are few), each cut before the
// character that passes the limit and marked, under a note of how many are left out.
void ExpectShowsTheLastLines(const std::vector<std::string>& shown, const std::vector<std::string>& whole,
                             const ScreenLimits& limits) {
    const bool leavesOut = static_cast<int>(whole.size()) >= limits.lines + limits.slack;
    const std::size_t kept = shown.size() - (leavesOut ? 1 : 0);
    ASSERT_LE(kept, whole.size());
    const std::size_t above = whole.size() - kept;
    if (leavesOut) {
        EXPECT_GE(kept, static_cast<std::size_t>(limits.lines));
        EXPECT_LT(kept, static_cast<std::size_t>(limits.lines + limits.slack));
        EXPECT_EQ(above % static_cast<std::size_t>(limits.slack), 0u);  // the first line shown moves in whole steps
        EXPECT_EQ(shown.front(), LinesAboveNote(static_cast<int>(above)));
    } else {
        EXPECT_EQ(above, 0u);
    }
    for (std::size_t i = 0; i < kept; ++i) {
        const std::string& line = whole[above + i];
        const std::string& seen = shown[shown.size() - kept + i];
        if (line.size() <= limits.lineBytes) {
            EXPECT_EQ(seen, line) << "line " << above + i;
            continue;
        }
        ASSERT_TRUE(seen.ends_with(kLineCutMark)) << "line " << above + i;
        const std::string start = seen.substr(0, seen.size() - kLineCutMark.size());
        EXPECT_TRUE(line.starts_with(start)) << "line " << above + i;
        EXPECT_LE(start.size(), limits.lineBytes);
        EXPECT_GT(start.size() + 2, limits.lineBytes);  // only a character that would not fit is left out
        EXPECT_NE(static_cast<unsigned char>(line[start.size()]) & 0xC0, 0x80);
    }
}

struct ScreenAt {
    const char* name;
    std::string events;  // played after Start; "X" ends with Stop
};

void PrintTo(const ScreenAt& c, std::ostream* os) { *os << c.name; }

class LongOutput : public testing::TestWithParam<ScreenAt> {};

// At each chosen moment the form's screen is the last part of the whole screen the trace has for that step.
TEST_P(LongOutput, ScreenShowsTheLastLinesOfTheWholeScreen) {
    DemonstrationForm form;
    const auto trace = PrintingRun(1'000);
    form.LoadProgram(trace, Described("printing"));
    form.bbStart->Click();
    Play(form, GetParam().events);
    const Frame& shown = form.Shown();
    const bool closed = shown.kind == FrameKind::Ended;
    std::vector<std::string> whole = trace->FrameAt(std::max(shown.step, 1)).screen;
    if (closed && shown.step < trace->StepCount()) AddScreenLine(whole, kClosingMessage);
    ASSERT_EQ(static_cast<int>(whole.size()), trace->ScreenLineCount(shown.step, closed));
    ExpectShowsTheLastLines(form.mOut->Lines.All(), whole, ScreenLimits{});
}

const ScreenAt kMoments[] = {
    {"FirstStep", ""},
    {"FewLinesYet", std::string(150, 'N')},
    {"JustBeforeLeavingAnyOut", std::string(297, 'N')},  // 299 lines: 298 printed and an empty one
    {"FirstLeftOut", std::string(298, 'N')},
    {"Middle", std::string(640, 'N')},
    {"EndKey", "E"},
    {"TheEnd", "EN"},
    {"StoppedInTheMiddle", std::string(640, 'N') + "X"},
    {"BackFromTheEnd", "ENB"},
    {"HomeFromTheEnd", "ENH"},
};

INSTANTIATE_TEST_SUITE_P(Screen, LongOutput, testing::ValuesIn(kMoments),
                         [](const testing::TestParamInfo<ScreenAt>& info) { return std::string(info.param.name); });

// A run that prints `lines` lines, the last left open (or ended), and fails on the step after them.
std::shared_ptr<const Trace> FailingRun(int lines, bool lastEnded) {
    MemoryLayout layout;
    layout.AddScalar("i");
    TraceBuilder builder({"for i := 1 to n do write(...)", "A[i] := A[i] div 0"}, layout);
    for (int k = 1; k <= lines; ++k) {
        StepRecord step;
        step.line = 1;
        step.writes = {{0, CellValue::Int(k)}};
        step.printed = "строка " + std::to_string(k) + (k < lines || lastEnded ? "\n" : "");
        builder.Add(step);
    }
    StepRecord failed;
    failed.line = 2;
    failed.fault = true;
    failed.message = "деление на ноль";
    builder.Add(failed);
    return builder.Finish();
}

// A failed run's message comes after "Ошибка:" on a line of its own below the output, marked as the error line, also
// when the panel shows only the last lines of a long output.
TEST(Screen, FaultMessageIsTheLastLineShownMarkedAsTheError) {
    const std::string message = std::string(kErrorPrefix) + "деление на ноль";
    for (const bool lastEnded : {false, true}) {
        DemonstrationForm form;
        form.LoadProgram(FailingRun(2, lastEnded), Described("failing"));
        form.bbStart->Click();
        Play(form, "EN");
        ASSERT_EQ(form.Shown().kind, FrameKind::Fault);
        EXPECT_EQ(form.mOut->Lines.All(), (std::vector<std::string>{"строка 1", "строка 2", message})) << lastEnded;
        EXPECT_EQ(form.mOut->ErrorLine(), 2);
        form.bbStart->Click();  // a new run: no error line until it fails again
        EXPECT_EQ(form.mOut->ErrorLine(), -1);
    }
    DemonstrationForm form;
    const auto trace = FailingRun(1'000, false);
    form.LoadProgram(trace, Described("failing"));
    form.bbStart->Click();
    Play(form, "EN");
    ASSERT_EQ(form.Shown().kind, FrameKind::Fault);
    const std::vector<std::string> shown = form.mOut->Lines.All();
    EXPECT_EQ(shown.back(), message);
    EXPECT_EQ(form.mOut->ErrorLine(), static_cast<int>(shown.size()) - 1);
    ExpectShowsTheLastLines({shown.begin(), shown.end() - 1}, trace->FrameAt(trace->StepCount()).screen, ScreenLimits{});
}

TEST(Screen, NoteNamesTheLinesLeftOutInRussian) {
    const std::pair<int, const char*> cases[] = {
        {1, "строка"},   {2, "строки"},  {4, "строки"},  {5, "строк"},   {11, "строк"},  {12, "строк"},
        {14, "строк"},   {21, "строка"}, {22, "строки"}, {100, "строк"}, {111, "строк"}, {1001, "строка"},
    };
    for (const auto& [n, word] : cases) EXPECT_EQ(LinesAboveNote(n), "… выше ещё " + std::to_string(n) + " " + word);
    EXPECT_EQ(LinesAboveNote(12'345), "… выше ещё 12\u00A0345 строк");
    EXPECT_EQ(LinesAboveNote(1'234'500), "… выше ещё 1\u00A0234\u00A0500 строк");
}

}  // namespace
