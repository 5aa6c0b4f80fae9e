// New variants of a task over runs: the program stays, the runs change (a new list, a new count to reach, a new output
// to find an input for), and a variant is kept only when running it gives an answer worth asking.
#pragma once

#include "program_description.h"
#include "question.h"
#include "runs_program.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct RunsVariant {
    std::string runs;  // the new list as the exam prints it; empty for a searched input
    Asked asked;       // the question over runs, its count or printed lines changed where the variant changes them
    int attempts = 0;  // lists drawn, the rejected ones included
};

// A count or a choice of runs: a new list with as many runs of as many numbers, each number drawn between the
// smallest and largest the original has in its place, kept when some runs but not all print the text. A searched
// parameter: such a list and a number of runs from 1 to all but one, kept when the search finds a value with a
// neighbour inside the range. A searched input: a value drawn from the range; what it prints becomes the text to
// find, kept when it differs from the original's and the answer has a neighbour inside the range. Every run of a
// kept variant finishes. Nothing after maxAttempts.
std::optional<RunsVariant> MakeRunsVariant(const RunsProgram& program, const Asked& asked, std::string_view runs,
                                           std::uint64_t seed, int maxAttempts = 200);

// The program as a variant: marked as one, with the variant's runs and question (the task's written question,
// questionTemplate, filled in again).
ProgramDescription RunsVariantOf(const ProgramDescription& program, std::string_view questionTemplate, const RunsVariant& variant);
