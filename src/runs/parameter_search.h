// Searching a range for the smallest or largest value that makes the program's runs do what a question asks:
// each candidate compiled once (a parameter) or read as the input, run to a step limit, tried in slices so that
// a window can show progress, stay responsive and cancel between them.
#pragma once

#include "question.h"
#include "runs_program.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The runs at one value and whether they do what the question asks.
struct CandidateRuns {
    std::int64_t value = 0;
    std::vector<RunRow> runs;  // one per listed input; for a searched input, the one run reading the value
    int printing = 0;          // how many of them print the asked lines
    bool holds = false;        // exactly `times` of them do (for a searched input: the one does)
    // Some run did not finish (an error, or the step limit): such a value is never the answer, and is reported.
    bool unfinished = false;
    const RunRow* FirstUnfinished() const;
};

// The runs at one value: with the parameter set to it over every listed input, or with it read as the input.
CandidateRuns RunCandidate(const RunsProgram& program, const Asked& asked, const std::vector<RunInput>& runs,
                           std::int64_t value, int stepLimit = kSearchStepLimit);

class ParameterSearch {
public:
    // asked is searched (Asked::Searched()); for a parameter, program.FindParameter must have found it.
    ParameterSearch(const RunsProgram& program, Asked asked, std::vector<RunInput> runs, int stepLimit = kSearchStepLimit);

    // Tries at most count more values, from the range's start (its low end for the smallest, high for the largest).
    // Whether the search is over afterwards.
    bool Advance(std::int64_t count);
    bool Over() const { return found_.has_value() || tried_ >= Total(); }
    std::int64_t Tried() const { return tried_; }
    std::int64_t Total() const { return asked_.high - asked_.low + 1; }
    // The answer once found; none while searching or when no value in the range does it.
    std::optional<std::int64_t> Found() const { return found_; }
    // Values where some run did not finish, and the first of them as it ran.
    std::int64_t UnfinishedCount() const { return unfinished_; }
    const std::optional<CandidateRuns>& FirstUnfinished() const { return firstUnfinished_; }

    // Runs to the end in slices of `slice` values, calling progress(tried, total) after each; progress returns false
    // to cancel. Whether the search ran to its end.
    bool Run(const std::function<bool(std::int64_t tried, std::int64_t total)>& progress, std::int64_t slice = 64);

private:
    const RunsProgram& program_;
    Asked asked_;
    std::vector<RunInput> runs_;
    int stepLimit_;
    std::int64_t tried_ = 0;
    std::optional<std::int64_t> found_;
    std::int64_t unfinished_ = 0;
    std::optional<CandidateRuns> firstUnfinished_;
};

// A searched value as a text names it: "A = 5" or "17" (ValueName), "A = 5" or "вводе 17" after "при" (AtValue).
std::string ValueName(const RunsProgram& program, const Asked& asked, std::int64_t value);
std::string AtValue(const RunsProgram& program, const Asked& asked, std::int64_t value);

// "Не закончилось значений: 3 (первое — A = 0: запуск (1, 2): деление на ноль)"-style mark for values skipped.
std::string UnfinishedText(const RunsProgram& program, const Asked& asked, const ParameterSearch& search);
