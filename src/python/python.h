// The Python subset as a whole: compile a source text, then run it into a trace of frames. The memory layout comes
// from the run itself: names in the order the program first assigns them, each list as long as it ever gets.
#pragma once

#include "run.h"
#include "syntax.h"
#include "trace.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace python {

// All names and list elements together, as the memory panel can show them (the same limit as Pascal's).
inline constexpr int kMaxCells = 1000;
// What a run may print, and what its big integers' digits may take in the trace.
inline constexpr std::size_t kMaxOutputBytes = 16u << 20;
inline constexpr std::size_t kMaxBigDigitBytes = 200u << 20;

struct Compilation {
    std::unique_ptr<Program> program;   // null when there are errors
    std::vector<Diagnostic> errors;     // a syntax error alone, as CPython reports it; else every refusal, by position
    std::vector<std::string> listing;   // the source's lines, line 1 first
    std::vector<int> initialBlock;      // shown before a run: the top-level statements that change lists
    bool Ok() const { return program != nullptr; }
};

Compilation Compile(std::string_view source);

// Runs a compiled program (compilation.Ok() must hold). The run is made twice: once to learn the memory layout,
// once to record the trace against it (input is given up front, so both runs are the same run).
RunResult Run(const Compilation& compilation, const RunOptions& options = {});

// The first of those two runs alone: the memory layout a run of the program has.
MemoryLayout LayoutOfRun(const Compilation& compilation, const RunOptions& options = {});

}  // namespace python
