// A Python program as the other languages can say it: its lists become arrays sized by the longest the run made
// them (with a length variable where the length changes), for x in a walks an index, append and pop move the
// length, tuples are assigned through a spare variable. What has no faithful counterpart is refused at its line.
#pragma once

#include "trace.h"
#include "tree.h"

#include <memory>
#include <vector>

namespace translate {

struct Lowered {
    std::unique_ptr<tree::Program> program;    // Pascal-shaped, on the Python source's lines; null when refused
    std::vector<tree::Diagnostic> refusals;    // what cannot be said, at the source's lines
    MemoryLayout layout;                       // the Pascal-shaped program's memory
    std::vector<int> initialBlock;
};

// The run supplies what the text does not say: how long each list gets, which values need 64 bits, which lists hold
// truths, and how many numbers a line read into a list holds.
Lowered LowerPython(const tree::Program& python, const Trace& run);

}  // namespace translate
