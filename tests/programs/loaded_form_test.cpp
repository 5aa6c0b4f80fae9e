// The presenter with a loaded program and no window: every cell, line and the screen follow the player's frame.
#include "demo_support.h"
#include "practice_set.h"
#include "program_source.h"

#include <gtest/gtest.h>

#include <ostream>

void PrintTo(const PracticeTask& task, std::ostream* out);

namespace {

TColor MarkColor(Mark mark) {
    switch (mark) {
    case Mark::Read: return ReadColor;
    case Mark::Written: return clYellow;
    case Mark::Idle: break;
    }
    return clInfoBk;
}

void ExpectShows(const DemonstrationForm& form, const Frame& frame) {
    const int cells = form.GetPlayer().GetTrace().Layout().CellCount();
    for (int cell = 0; cell < cells; ++cell) {
        const TPanel& panel = *form.CellControl(cell);
        ASSERT_EQ(form.CellOf(panel), cell);
        EXPECT_EQ(panel.Caption(), frame.values[static_cast<std::size_t>(cell)].Text()) << "cell " << cell;
        EXPECT_EQ(panel.Color(), MarkColor(frame.marks[static_cast<std::size_t>(cell)])) << "cell " << cell;
    }
    const TListing& listing = *form.CodeListing;
    for (int line = 1; line <= listing.Count(); ++line) {
        EXPECT_EQ(listing.LineColor(line) != clWhite, line == frame.line) << "line " << line;
        EXPECT_EQ(listing.LineFontColor(line) == clBlue, frame.InBlock(line)) << "line " << line;
    }
    EXPECT_EQ(form.mOut->Lines.All(), frame.screen);
}

class LoadedTask : public testing::TestWithParam<PracticeTask> {};

// Forward through the whole run, then back to the first step: the form always shows the trace's frame.
TEST_P(LoadedTask, FormShowsEveryFrameOfTheRun) {
    const BuiltProgram built = BuildProgram(GetParam().source);
    ASSERT_TRUE(built.Ok());
    DemonstrationForm form;
    form.LoadProgram(built.trace, GetParam().Description());
    EXPECT_EQ(form.Caption(), GetParam().Description().title);
    EXPECT_EQ(form.QuestionLabel->Caption(), GetParam().question.text);
    EXPECT_EQ(form.Memo1->Lines.All(), built.trace->Listing());
    ASSERT_EQ(form.CodeListing->Count(), static_cast<int>(built.trace->Listing().size()));
    ExpectShows(form, built.trace->Initial());
    const int n = built.trace->StepCount();
    form.bbStart->Click();
    for (int k = 1; k < n; ++k) {
        ASSERT_EQ(form.GetPlayer().Step(), k);
        ExpectShows(form, built.trace->FrameAt(k));
        form.bbNext->Click();
    }
    EXPECT_EQ(form.GetPlayer().State(), RunState::Ready);
    form.tbTimeline->MoveTo(n - 1);
    for (int k = n - 1; k >= 1; --k) {
        ExpectShows(form, built.trace->FrameAt(k));
        form.bbBack->Click();
    }
}

INSTANTIATE_TEST_SUITE_P(Tasks, LoadedTask, testing::ValuesIn(PracticeTasks()), [](const auto& info) {
    std::string name = info.param.file.substr(0, info.param.file.find('.'));
    for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

// Loading twice replaces everything: no control of an earlier program is left on the form.
TEST(LoadedForm, SecondProgramReplacesTheFirst) {
    DemonstrationForm form;
    const auto& tasks = PracticeTasks();
    form.LoadProgram(BuildProgram(tasks[20].source).trace, Described("a", "q"));
    const BuiltProgram second = BuildProgram(tasks[1].source);
    form.LoadProgram(second.trace, Described("b", "q"));
    // The listing, one control however long, shows the second program's lines.
    EXPECT_EQ(form.CodePanel->Controls(), std::vector<TControl*>{form.CodeListing});
    EXPECT_EQ(form.NPanel->Controls(), std::vector<TControl*>{form.NumberListing});
    EXPECT_EQ(form.CodeListing->Count(), static_cast<int>(second.trace->Listing().size()));
    EXPECT_EQ(form.CodeListing->Line(1), second.trace->Listing().front());
    // The memory panel keeps its caption and screen beside the new box, nothing else.
    EXPECT_EQ(form.MemoryPanel->Controls().size(), 3u);
    const TControl& box = *form.ProgramControls().back();
    std::size_t elements = 0, variables = second.trace->Layout().Variables().size();
    for (const Variable& v : second.trace->Layout().Variables()) elements += v.IsArray() ? static_cast<std::size_t>(v.CellCount()) : 0;
    const auto cells = static_cast<std::size_t>(second.trace->Layout().CellCount());
    EXPECT_EQ(box.Controls().size(), cells + elements + variables);  // cells, index labels, names
    EXPECT_EQ(form.FindComponent("za0"), nullptr);
    EXPECT_EQ(form.FindComponent("z_i"), nullptr);
}

// The button bar names the shown program's language; a Pascal program keeps the built-in caption.
TEST(LoadedForm, ButtonBarNamesTheProgramsLanguage) {
    DemonstrationForm form;
    const PracticeTask& task = PracticeTasks()[1];
    const std::string builtIn = form.ProgramNameLabel->Caption();
    const BuiltProgram python = BuildProgram(task.pythonSource, {tree::Language::Python, {}});
    ASSERT_TRUE(python.Ok());
    form.LoadProgram(python.trace, task.Description(tree::Language::Python));
    EXPECT_EQ(form.ProgramNameLabel->Caption(), "Массивы в Python: шаг за шагом");
    form.LoadProgram(BuildProgram(task.source).trace, task.Description());
    EXPECT_EQ(form.ProgramNameLabel->Caption(), builtIn);
    EXPECT_EQ(builtIn, "Массивы в Паскале: шаг за шагом");
}

}  // namespace
