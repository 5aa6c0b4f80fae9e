// Compiling and running a source text in one call, for the tests.
#pragma once

#include "pascal.h"

#include <gtest/gtest.h>

#include <string>

struct Ran {
    pascal::Compilation compiled;
    pascal::RunResult run;
};

inline Ran CompileAndRun(const std::string& source, int stepLimit = pascal::kDefaultStepLimit, const std::string& input = {}) {
    Ran r{pascal::Compile(source), {}};
    if (r.compiled.Ok()) r.run = pascal::Run(r.compiled, {stepLimit, input});
    return r;
}

inline Ran CompileAndRunWithInput(const std::string& source, const std::string& input) {
    return CompileAndRun(source, pascal::kDefaultStepLimit, input);
}

inline std::string FirstError(const pascal::Compilation& c) { return c.errors.empty() ? "" : c.errors.front().Text(); }
