// The school algorithmic language (КуМир) as a whole: compile a .kum source text, then run it into a trace.
#pragma once

#include "run.h"
#include "trace.h"
#include "tree.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kumir {

using namespace tree;

// All of the program's cells together, as for Pascal.
inline constexpr int kMaxCells = 1000;

// How КуМир writes its booleans.
inline constexpr ValueWords kKumirWords{"да", "нет"};

struct Compilation {
    std::unique_ptr<Program> program;   // null when there are errors
    std::vector<Diagnostic> errors;     // every message, by position
    std::vector<std::string> listing;   // the source's lines, line 1 first
    MemoryLayout layout;
    std::vector<int> initialBlock;      // shown before a run: the table declarations and the statements changing tables
    bool Ok() const { return program != nullptr; }
};

Compilation Compile(std::string_view source);

// Whether the program has a ввод anywhere.
bool ReadsInput(const Compilation& compilation);

// Runs a compiled program (compilation.Ok() must hold) as КуМир runs it.
RunResult Run(const Compilation& compilation, const RunOptions& options = {});

}  // namespace kumir
