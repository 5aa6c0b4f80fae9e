// The stored window and what start-up builds from it: listing labels, cell bindings, initial colours.
#include "align.h"
#include "listing.h"
#include "probe.h"
#include "stored_layout.h"

#include <gtest/gtest.h>

namespace {

TEST(FormCreate, ListingLinesEqualMemoLinesExactly) {
    DemonstrationForm form;
    ASSERT_EQ(form.Memo1->Lines.Count(), 18);
    ASSERT_EQ(form.CodeListing->Count(), 18);
    ASSERT_EQ(form.NumberListing->Count(), 18);
    for (int k = 1; k <= 18; ++k) {
        EXPECT_EQ(form.CodeListing->RowText(k), form.Memo1->Lines[k - 1]);
        EXPECT_EQ(form.Memo1->Lines[k - 1], kListing[static_cast<std::size_t>(k - 1)]);
        EXPECT_EQ(form.NumberListing->RowText(k), std::to_string(k));
    }
    EXPECT_EQ(form.Memo1->Lines[1], "var ");
    EXPECT_EQ(form.Memo1->Lines[9], "  writeln; \t");
    EXPECT_EQ(form.Memo1->Lines[13], "    A[10-i]:=A[i]+3; ");
}

TEST(FormCreate, ListingIsBoldEighteenPointOnWhiteFillingItsPanels) {
    DemonstrationForm form;
    const TListing& code = *form.CodeListing;
    const TListing& number = *form.NumberListing;
    EXPECT_EQ(code.Parent(), form.CodePanel);
    EXPECT_EQ(number.Parent(), form.NPanel);
    for (const TListing* listing : {&code, &number}) {
        EXPECT_EQ(listing->Font().Height, -24);
        EXPECT_TRUE(listing->Font().Bold);
        EXPECT_EQ(listing->Align, TAlign::Client);
        EXPECT_EQ(listing->FirstShown(), 1);
        for (int k = 1; k <= 18; ++k) EXPECT_EQ(listing->LineColor(k), clWhite);
    }
    EXPECT_FALSE(number.ShowsNumbers == code.ShowsNumbers);
    EXPECT_EQ(number.Font().Color, LineNumberColor);
    EXPECT_EQ(number.Alignment, TAlignment::Right);
    EXPECT_EQ(code.Alignment, TAlignment::Left);
}

TEST(FormCreate, CellsAreBoundByNameInIndexOrder) {
    DemonstrationForm form;
    for (int j = 0; j < 11; ++j) EXPECT_EQ(form.CellControl("A[" + std::to_string(j) + "]")->Name(), "za" + std::to_string(j));
    EXPECT_EQ(form.CellControl("i")->Name(), "z_i");
    EXPECT_NE(form.CellControl("A[10]"), form.CellControl("A[1]"));
}

TEST(FormCreate, OpensReadyWithInitialBlockAndUnknownCells) {
    DemonstrationForm form;
    const DemoSnapshot s = TakeSnapshot(form);
    EXPECT_EQ(s.BlueLines(), (std::vector<int>{4, 6, 7, 11, 12, 13, 14, 15}));
    EXPECT_EQ(s.HighlightedLine(), 0);
    EXPECT_EQ(s.Cell("i"), (CellView{"?!", clInfoBk}));
    for (const CellView& cell : s.Cells) EXPECT_EQ(cell, (CellView{"?!", clInfoBk}));
    EXPECT_TRUE(s.Screen.empty());
    EXPECT_EQ(s.Buttons, (std::array<bool, 5>{true, false, false, true, false}));
    EXPECT_FALSE(s.TimerOn);
    EXPECT_EQ(form.PageControl1->ActivePageIndex(), 0);
    // The stored captions are the stored program's title and question.
    EXPECT_EQ(form.Program().origin, ProgramOrigin::Builtin);
    EXPECT_EQ(form.Caption(), form.Program().title);
    EXPECT_EQ(form.QuestionLabel->Caption(), form.Program().question.text);
    EXPECT_EQ(form.Memo1->Lines.Text() + "\n", form.Program().source);
}

TEST(DisplayOperations, LineNumbersOutsideListingColourNothing) {
    DemonstrationForm form;
    DemonstrationFormProbe probe(form);
    for (int k : {0, -1, 19, 255}) {
        probe.HighlightLine(k);
        for (int line = 1; line <= form.CodeListing->Count(); ++line) EXPECT_EQ(form.CodeListing->LineColor(line), clWhite) << k;
    }
    probe.MarkCodeBlock({0, 18, 19, 200});
    for (int line = 1; line <= form.CodeListing->Count(); ++line)
        EXPECT_EQ(form.CodeListing->LineFontColor(line), line == 18 ? clBlue : clBlack) << line;
}

TEST(DisplayOperations, MarkCellWithUnknownMarkLeavesColour) {
    DemonstrationForm form;
    DemonstrationFormProbe probe(form);
    for (int mark : {2, -2, 100}) {
        probe.MarkCell(*form.CellControl("i"), 1);
        probe.MarkCell(*form.CellControl("i"), mark);
        EXPECT_EQ(form.CellControl("i")->Color(), clYellow) << mark;
    }
}

struct Placed {
    const char* parent;
    const char* child;
    TRect expected;
};

void PrintTo(const Placed& c, std::ostream* os) { *os << c.child; }

// Aligned controls land where the stored layout puts them.
const Placed kPlaced[] = {
    {"Демонстрация", "Panel7", {0, 0, 1048, 27}},    {"Демонстрация", "Panel6", {0, 569, 1048, 42}},
    {"Демонстрация", "Panel8", {0, 27, 387, 542}},   {"Демонстрация", "Panel2", {387, 27, 661, 542}},
    {"Panel8", "NPanel", {1, 1, 30, 540}},           {"Panel8", "Panel1", {31, 1, 15, 540}},
    {"Panel8", "CodePanel", {46, 1, 340, 540}},      {"Panel2", "Label3", {4, 2, 655, 23}},
    {"Panel2", "Panel5", {1, 275, 659, 266}},        {"Panel5", "Label8", {3, 1, 655, 23}},
    {"Panel5", "mOut", {0, 25, 659, 241}},
};

class Alignment : public testing::TestWithParam<Placed> {};

TEST_P(Alignment, ChildTakesStoredBounds) {
    DemonstrationForm form;
    auto& parent = form.Component<TControl>(GetParam().parent);
    auto& child = form.Component<TControl>(GetParam().child);
    child.SetBounds({-5, -5, child.Bounds().Width, child.Bounds().Height});
    ArrangeChildren(parent, parent.Bounds().Width, parent.Bounds().Height);
    EXPECT_EQ(child.Bounds(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(StoredLayout, Alignment, testing::ValuesIn(kPlaced));

// The question keeps its stored centre on the bar, between the places for the verdicts and the commands, which
// stay inside the bar's frame and never reach into it; the language chooser stands before the verdicts.
TEST(TaskBar, QuestionLiesBetweenTheVerdictsAndTheCommands) {
    DemonstrationForm form;
    const TaskBarPlaces places = TaskBarPlacesOf(*form.TaskPanel);
    const TRect& bar = form.TaskPanel->Bounds();
    const TRect& question = form.QuestionLabel->Bounds();
    EXPECT_EQ(question, places.question);
    EXPECT_EQ(2 * question.Left + question.Width, bar.Width);
    EXPECT_LE(places.status.Left + places.status.Width, question.Left);
    EXPECT_LE(question.Left + question.Width, places.commands.Left);
    EXPECT_GE(places.status.Left, form.TaskPanel->ClientInset());
    // the language chooser, where the window offers it, at the left end before the verdicts
    const TaskBarPlaces offered = TaskBarPlacesOf(*form.TaskPanel, true);
    EXPECT_GE(offered.language.Left, form.TaskPanel->ClientInset());
    EXPECT_LE(offered.language.Left + offered.language.Width, offered.status.Left);
    EXPECT_LE(offered.status.Left + offered.status.Width, question.Left);
    EXPECT_EQ(offered.question, places.question);
    EXPECT_EQ(offered.commands, places.commands);
    EXPECT_LE(places.commands.Left + places.commands.Width, bar.Width - form.TaskPanel->ClientInset());
    EXPECT_TRUE(form.QuestionLabel->EndEllipsis);
}

TEST(Alignment, ListingRowsStackInOrderFromTheFirstShown) {
    DemonstrationForm form;
    TListing& listing = *form.CodeListing;
    listing.SetBounds({0, 0, 10, 10});
    ArrangeChildren(*form.CodePanel, 340, 540);
    EXPECT_EQ(listing.Bounds(), (TRect{0, 0, 340, 540}));
    listing.SetRowHeight(29);
    for (int k = 1; k <= 18; ++k) EXPECT_EQ(listing.RowBounds(k), (TRect{0, (k - 1) * 29, 340, 29}));
    EXPECT_EQ(listing.RowsInView(), 19);  // the last in part
    listing.SetFirstShown(5);
    EXPECT_EQ(listing.RowBounds(4), (TRect{0, -29, 340, 29}));
    EXPECT_EQ(listing.RowBounds(18), (TRect{0, 13 * 29, 340, 29}));
}

}  // namespace
