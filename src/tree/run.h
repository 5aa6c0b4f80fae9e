// What running a program means for every language: the options a run takes and what it gives back.
#pragma once

#include "trace.h"
#include "tree.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tree {

inline constexpr int kDefaultStepLimit = 1'000'000;

struct RunOptions {
    int stepLimit = kDefaultStepLimit;
    std::string input = {};  // what the program reads: standard input's bytes, or the window's input lines joined by '\n'
    // False: RunResult::output stays empty and the run keeps no second copy of what it prints (the trace has it).
    bool keepOutput = true;
};

enum class RunEnd : std::uint8_t { Finished, RuntimeError, StepLimit };

struct RunResult {
    std::shared_ptr<const Trace> trace;
    std::string output;           // what the program printed, without any error message
    RunEnd end = RunEnd::Finished;
    Diagnostic error;             // when the run did not finish: where and why
};

// "программа не закончилась за 1 000 000 шагов"
std::string StepLimitMessage(int limit);

}  // namespace tree
