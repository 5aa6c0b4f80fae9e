// The exam's Basic (DIM A(10) AS INTEGER, FOR … NEXT, WHILE … WEND, DO … LOOP, IF … END IF, SELECT CASE, PRINT,
// INPUT, \ and MOD): compile a source text into the shared tree, then run it into a trace. No Debian interpreter
// reads this dialect, so this is how a Basic translation is read back and played.
#pragma once

#include "run.h"
#include "trace.h"
#include "tree.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace basic {

using namespace tree;

// All of the program's cells together, as for Pascal.
inline constexpr int kMaxCells = 1000;

struct Compilation {
    std::unique_ptr<Program> program;   // null when there are errors
    std::vector<Diagnostic> errors;     // every message, by position
    std::vector<std::string> listing;   // the source's lines, line 1 first
    MemoryLayout layout;
    std::vector<int> initialBlock;      // shown before a run: the DIM lines of arrays and the statements changing them
    bool Ok() const { return program != nullptr; }
};

Compilation Compile(std::string_view source);

// Runs a compiled program (compilation.Ok() must hold) as Basic runs it: 32-bit integers that stop on overflow,
// \ and MOD towards zero, true as -1, FOR leaving its variable past the bound, INPUT reading a whole line,
// PRINT setting a blank before a number that is not negative and one after every number.
RunResult Run(const Compilation& compilation, const RunOptions& options = {});

}  // namespace basic
