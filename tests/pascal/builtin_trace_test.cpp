// The interpreter, given the built-in listing, records the same run as the hand-written step table, but for one
// difference stated below.
#include "builtin_trace.h"
#include "pascal.h"

#include <gtest/gtest.h>

#include <map>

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

// The one difference: when a for loop ends, the hand table (as the demonstration has always shown it) leaves i one
// past the bound, 11 after "for i := 0 to 10" and 5 after "for i := 0 to 4", and shows the last test writing it.
// The interpreter, as Free Pascal, leaves i at the bound, and the last test only reads it. This turns a table frame
// into the interpreter's: bound + 1 becomes the bound, and on the header line the write becomes a read.
class ForVariableAsFreePascal {
public:
    Frame Apply(Frame frame) {
        if (const auto header = kForHeaders.find(frame.line); header != kForHeaders.end()) bound_ = header->second;
        CellValue& i = frame.values[kCellI];
        if (frame.kind != FrameKind::Step || !i.known || i.value != bound_ + 1) return frame;
        i = CellValue::Int(bound_);
        if (kForHeaders.contains(frame.line)) frame.marks[kCellI] = Mark::Read;
        return frame;
    }

private:
    static constexpr int kCellI = 0;
    static inline const std::map<int, int> kForHeaders = {{6, 10}, {8, 10}, {11, 4}, {16, 10}};  // line: bound
    std::int64_t bound_ = 10;
};

TEST(BuiltinListing, InterpretedTraceEqualsTheHandTableFrameByFrameButForTheForVariable) {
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
    ForVariableAsFreePascal difference;
    int differing = 0;
    for (int k = 1; k <= table->StepCount(); ++k) {
        SCOPED_TRACE("step " + std::to_string(k));
        const Frame tableFrame = table->FrameAt(k);
        const Frame expected = difference.Apply(tableFrame);
        if (!(expected == tableFrame)) ++differing;
        ExpectSameDisplay(mine.FrameAt(k), expected);
    }
    EXPECT_EQ(differing, 5);  // the four loops' last tests and the writeln after the second loop
    EXPECT_EQ(mine.Output(), table->Output());
}

}  // namespace
