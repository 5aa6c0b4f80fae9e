// The Pascal subset as a whole: compile a source text, then run it into a trace of frames.
#pragma once

#include "ast.h"
#include "run.h"
#include "trace.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pascal {

struct Compilation {
    std::unique_ptr<Program> program;   // null when there are errors
    std::vector<Diagnostic> errors;     // every message, by position
    std::vector<std::string> listing;   // the source's lines, line 1 first
    MemoryLayout layout;
    std::vector<int> initialBlock;      // shown before a run: the array declarations and the statements changing arrays
    bool Ok() const { return program != nullptr; }
};

Compilation Compile(std::string_view source);

// Whether the program has a read or readln anywhere: only then does a command line need its standard input.
bool ReadsInput(const Compilation& compilation);

// Runs a compiled program (compilation.Ok() must hold).
RunResult Run(const Compilation& compilation, const RunOptions& options = {});

}  // namespace pascal
