// Explanation chains worked out by hand, for the built-in run and for traces of other shapes; links jump to their steps.
#include "demo_program.h"
#include "builtin_trace.h"
#include "demo_support.h"
#include "explain.h"
#include "step_link.h"

#include <gtest/gtest.h>

namespace {

std::vector<int> LinkedSteps(const std::vector<TextPiece>& pieces) {
    std::vector<int> steps;
    for (const TextPiece& p : pieces)
        if (p.step != 0) steps.push_back(p.step);
    return steps;
}

struct ChainCase {
    int index;  // A[index]
    std::string text;
    std::vector<int> links;
};

class BuiltinChain : public testing::TestWithParam<ChainCase> {};

TEST_P(BuiltinChain, FollowsArrayReadsAndNamesTheLoopVariable) {
    const auto trace = RecordBuiltinTrace();
    const auto pieces = ExplanationPieces(trace->Layout(), ExplainFinal(*trace, CellOfA(GetParam().index)));
    EXPECT_EQ(PlainText(pieces), GetParam().text);
    EXPECT_EQ(LinkedSteps(pieces), GetParam().links);
    for (const TextPiece& p : pieces) {
        if (p.step != 0) {
            EXPECT_EQ(p.text, "Шаг " + std::to_string(p.step));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cells, BuiltinChain,
    testing::Values(
        // A[6]'s own earlier value is named as such.
        ChainCase{6,
                  "A[6] = 10:\n"
                  "1. Шаг 14, строка 7: A[i] := 2 + i при i = 6 → A[6] = 8 (прежнее значение A[6])\n"
                  "2. Шаг 61, строка 13: A[i]:=A[10-i]-1 при i = 4 → A[4] = 7\n"
                  "3. Шаг 62, строка 14: A[10-i]:=A[i]+3 при i = 4 → A[6] = 10",
                  {14, 61, 62}},
        ChainCase{0,
                  "A[0] = 11:\n"
                  "1. Шаг 22, строка 7: A[i] := 2 + i при i = 10 → A[10] = 12 (прежнее значение A[10])\n"
                  "2. Шаг 49, строка 13: A[i]:=A[10-i]-1 при i = 0 → A[0] = 11",
                  {22, 49}},
        ChainCase{5, "A[5] = 7:\n1. Шаг 12, строка 7: A[i] := 2 + i при i = 5 → A[5] = 7", {12}},
        ChainCase{10,
                  "A[10] = 14:\n"
                  "1. Шаг 22, строка 7: A[i] := 2 + i при i = 10 → A[10] = 12 (прежнее значение A[10])\n"
                  "2. Шаг 49, строка 13: A[i]:=A[10-i]-1 при i = 0 → A[0] = 11\n"
                  "3. Шаг 50, строка 14: A[10-i]:=A[i]+3 при i = 0 → A[10] = 14",
                  {22, 49, 50}}),
    [](const testing::TestParamInfo<ChainCase>& info) { return "A" + std::to_string(info.param.index); });

TEST(BuiltinChain, ChainHoldsStepsLinesAndValuesAsData) {
    const auto trace = RecordBuiltinTrace();
    const Origin o = ExplainFinal(*trace, CellOfA(6));
    EXPECT_EQ(std::make_tuple(o.step, o.line, o.value.value), std::make_tuple(62, 14, 10));
    ASSERT_EQ(o.scalars.size(), 1u);
    EXPECT_EQ(o.scalars[0].name, "i");
    EXPECT_EQ(o.scalars[0].value, (CellValue::Int(4)));
    ASSERT_EQ(o.sources.size(), 1u);
    const Origin& read = o.sources[0];
    EXPECT_EQ(std::make_tuple(read.cell, read.step, read.line, read.value.value), std::make_tuple(CellOfA(4), 61, 13, 7));
    ASSERT_EQ(read.sources.size(), 1u);
    EXPECT_EQ(std::make_tuple(read.sources[0].cell, read.sources[0].step, read.sources[0].value.value),
              std::make_tuple(CellOfA(6), 14, 8));
    EXPECT_TRUE(read.sources[0].sources.empty());
}

TEST(BuiltinChain, MidRunExplainsTheValueShownThen) {
    // After step 61 A[6] still holds the first loop's 8.
    const auto trace = RecordBuiltinTrace();
    EXPECT_EQ(PlainText(ExplanationPieces(trace->Layout(), Explain(*trace, CellOfA(6), 61))),
              "A[6] = 8:\n1. Шаг 14, строка 7: A[i] := 2 + i при i = 6 → A[6] = 8");
}

class StepLinks : public testing::TestWithParam<int> {};

TEST_P(StepLinks, OpenTheDemonstrationAtTheNamedStep) {
    DemonstrationForm form;
    PlayTo(form, 70);
    form.PageControl1->SetActivePageIndex(1);
    const auto trace = RecordBuiltinTrace();
    const int step = *StepOfLink(StepLink(GetParam()));
    ShowStepOnDemonstration(form, step);
    EXPECT_EQ(form.PageControl1->ActivePageIndex(), 0);
    EXPECT_EQ(form.GetPlayer().Step(), GetParam());
    EXPECT_EQ(form.Shown(), trace->FrameAt(GetParam(), WithScreen::No));
    EXPECT_EQ(form.lblStep->Caption(), "Шаг " + std::to_string(GetParam()) + " из 87");
}

INSTANTIATE_TEST_SUITE_P(ChainSteps, StepLinks, testing::Values(62, 61, 14, 1));

TEST(StepLinks, OpenFromReadyStartsARunThere) {
    DemonstrationForm form;
    ShowStepOnDemonstration(form, 14);
    EXPECT_EQ(form.GetPlayer().State(), RunState::Manual);
    EXPECT_EQ(form.GetPlayer().Step(), 14);
}

TEST(StepLinks, OnlyStepLinksNameSteps) {
    EXPECT_EQ(StepOfLink("step:62"), 62);
    for (const char* other : {"step:", "step:0", "step:-3", "step:6x", "http://x", "62"})
        EXPECT_EQ(StepOfLink(other), std::nullopt) << other;
}

// A program of another shape: scalars k and s, an array B[1..3].
class OtherProgram : public testing::Test {
protected:
    static constexpr int kK = 0, kB1 = 1, kB2 = 2, kB3 = 3, kS = 4;
    static MemoryLayout Layout() {
        MemoryLayout layout;
        layout.AddScalar("k");
        layout.AddArray("B", 1, 3);
        layout.AddScalar("s");
        return layout;
    }
    static void Add(TraceBuilder& b, int line, std::vector<StepRecord::Write> writes, std::vector<int> reads) {
        StepRecord step;
        step.line = line;
        step.writes = std::move(writes);
        for (int r : reads) step.marks.push_back({r, Mark::Read});
        for (const auto& w : step.writes) step.marks.push_back({w.cell, Mark::Written});
        b.Add(step);
    }
};

TEST_F(OtherProgram, FollowsEveryArrayElementReadAndNamesScalarsFromTheLine) {
    TraceBuilder b({"s := 1;", "B[1] := 5;", "K := 2;", "B[K] := B[k-1] * 2 + S;", "B[1] := B[1] + B[2];"}, Layout());
    Add(b, 1, {{kS, CellValue::Int(1)}}, {});
    Add(b, 2, {{kB1, CellValue::Int(5)}}, {});
    Add(b, 3, {{kK, CellValue::Int(2)}}, {});
    Add(b, 4, {{kB2, CellValue::Int(11)}}, {kK, kB1});  // s is read but not marked: its name in the line is enough
    Add(b, 5, {{kB1, CellValue::Int(16)}}, {kB1, kB2});
    b.EndRun();
    const auto trace = b.Finish();
    EXPECT_EQ(PlainText(ExplanationPieces(trace->Layout(), ExplainFinal(*trace, kB1))),
              "B[1] = 16:\n"
              "1. Шаг 2, строка 2: B[1] := 5 → B[1] = 5 (прежнее значение B[1])\n"
              "2. Шаг 4, строка 4: B[K] := B[k-1] * 2 + S при k = 2, s = 1 → B[2] = 11\n"
              "3. Шаг 5, строка 5: B[1] := B[1] + B[2] → B[1] = 16");  // step 2, read twice, told once
    EXPECT_EQ(PlainText(ExplanationPieces(trace->Layout(), ExplainFinal(*trace, kB3))),
              "B[3] = ?!: значение в B[3] не записал ни один шаг");
}

TEST_F(OtherProgram, ReadOfAnUnwrittenElementSaysSo) {
    TraceBuilder b({"B[2] := B[3] + 1;"}, Layout());
    Add(b, 1, {{kB2, CellValue::Int(1)}}, {kB3});
    const auto trace = b.Finish();
    EXPECT_EQ(PlainText(ExplanationPieces(trace->Layout(), ExplainFinal(*trace, kB2))),
              "B[2] = 1:\n1. B[3] = ?!: значение в B[3] не записал ни один шаг\n2. Шаг 1, строка 1: B[2] := B[3] + 1 → B[2] = 1");
}

TEST_F(OtherProgram, LongLoopIsCutAfterTheStepLimit) {
    TraceBuilder b({"B[1] := 0;", "for k := 1 to 100000 do", "  B[1] := B[1] + 1;"}, Layout());
    Add(b, 1, {{kB1, CellValue::Int(0)}}, {});
    constexpr int kRounds = 100000;
    for (int r = 1; r <= kRounds; ++r) {
        Add(b, 2, {{kK, CellValue::Int(r)}}, {});
        Add(b, 3, {{kB1, CellValue::Int(r)}}, {kB1});
    }
    const auto trace = b.Finish();
    const auto pieces = ExplanationPieces(trace->Layout(), ExplainFinal(*trace, kB1));
    const std::vector<int> links = LinkedSteps(pieces);
    ASSERT_EQ(links.size(), static_cast<std::size_t>(kMaxExplainedSteps) + 1);
    EXPECT_EQ(links.back(), 2 * kRounds + 1);  // the steps in the order they ran
    EXPECT_EQ(links.front(), 2 * kRounds + 1 - 2 * kMaxExplainedSteps);
    EXPECT_TRUE(PlainText(pieces).find("строка 3:   B[1] := B[1] + 1") == std::string::npos);  // indentation dropped
    EXPECT_NE(PlainText(pieces).find("; более ранние шаги не показаны\n2. "), std::string::npos);
}

}  // namespace
