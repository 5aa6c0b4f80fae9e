// Naming a pupil's wrong answer by the kind of mistake, from comparing it with the run.
//
// Only the recorded run is used: its lines, writes, read marks, output and the listing's text, so the
// classifier works for any language's trace. The first kind that explains the answer wins, most specific first:
// a loop's last check, the old value kept, division of a negative number, overflow, a neighbouring element,
// another pass of the loop. Anything else is just "неверно".
#pragma once

#include "explain.h"
#include "run_index.h"
#include "trace.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class MistakeKind : std::uint8_t {
    OldValue,          // the value before the step kept: the assignment not done
    NeighbourElement,  // the value of the element next to the right one: an index off by one
    EarlierPass,       // what the same line gave one pass of the loop earlier
    LaterPass,         // what the same line gives one pass later
    BoundNotPassed,    // the loop variable left at the bound, though the last check moves it one past
    StepPastBound,     // the loop variable moved one past its last value, though the loop leaves it there
    NegativeDivision,  // rounding down instead of towards zero (or the other way), or the remainder's sign
    OverflowIgnored,   // the exact value where the program's arithmetic wraps around
    WrongBranch,       // the next line of the other way the condition could go
    Unknown,           // none of these: "неверно"
};
inline constexpr int kMistakeKindCount = 10;

// The kind as a summary lists it: "старое значение", "соседний элемент", ...
std::string_view KindName(MistakeKind kind);
std::optional<MistakeKind> KindOfName(std::string_view name);

struct Mistake {
    MistakeKind kind = MistakeKind::Unknown;
    // One short sentence; the piece naming the step links to it ("шаге 14").
    std::vector<TextPiece> message;
    std::string Text() const { return PlainText(message); }
};

class MistakeClassifier {
public:
    explicit MistakeClassifier(std::shared_ptr<const Trace> trace);

    const Trace& GetTrace() const { return *trace_; }
    // The pupil's value for a memory cell after step k (written by the step or not).
    Mistake ForValue(int k, int cell, const CellValue& answer) const;
    // The pupil's text for what step k printed.
    Mistake ForOutput(int k, std::string_view answer) const;
    // The pupil's line for step k.
    Mistake ForLine(int k, int line) const;

private:
    class Case;
    std::shared_ptr<const Trace> trace_;
    RunIndex index_;
};
