// The interpreter, given the built-in listing, records the same run as the hand-written step table.
#include "builtin_trace.h"
#include "pascal.h"

#include <gtest/gtest.h>

namespace {

std::string BuiltinSource() {
    std::string source;
    for (const auto& line : BuiltinListing()) source += line + "\n";
    return source;
}

// Everything the display shows; the label is the step table's own numbering and has no counterpart here.
void ExpectSameDisplay(const Frame& interpreted, const Frame& table) {
    EXPECT_EQ(interpreted.step, table.step);
    EXPECT_EQ(interpreted.kind, table.kind);
    EXPECT_EQ(interpreted.line, table.line);
    EXPECT_EQ(interpreted.block, table.block);
    EXPECT_EQ(interpreted.values, table.values);
    EXPECT_EQ(interpreted.marks, table.marks);
    EXPECT_EQ(interpreted.screen, table.screen);
}

TEST(BuiltinListing, InterpretedTraceEqualsTheHandTableFrameByFrame) {
    const pascal::Compilation compiled = pascal::Compile(BuiltinSource());
    ASSERT_TRUE(compiled.Ok());
    const pascal::RunResult run = pascal::Run(compiled);
    ASSERT_EQ(run.end, pascal::RunEnd::Finished);
    const auto table = RecordBuiltinTrace();
    const Trace& mine = *run.trace;

    EXPECT_EQ(mine.Listing(), table->Listing());
    EXPECT_EQ(mine.Layout(), table->Layout());
    ASSERT_EQ(mine.StepCount(), 87);
    ASSERT_EQ(mine.StepCount(), table->StepCount());
    {
        SCOPED_TRACE("before the run");
        ExpectSameDisplay(mine.Initial(), table->Initial());
    }
    for (int k = 1; k <= table->StepCount(); ++k) {
        SCOPED_TRACE("step " + std::to_string(k));
        ExpectSameDisplay(mine.FrameAt(k), table->FrameAt(k));
    }
    EXPECT_EQ(mine.Output(), table->Output());
}

}  // namespace
