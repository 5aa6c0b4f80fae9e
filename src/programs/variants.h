// New variants of a task: the same program with other numeric constants, kept only if it still runs cleanly.
#pragma once

#include "tree.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A numeric literal of the program's statements that a variant may change.
struct VariableConstant {
    std::size_t offset = 0;  // in the source text
    std::size_t length = 0;
    std::int64_t value = 0;
    std::int64_t low = 0;    // the range a variant draws from
    std::int64_t high = 0;
};

// Pascal: the literals after the main "begin" outside index brackets, write widths, case labels (which must stay
// distinct), strings and comments, and not equal to an array's or a grid's bound (those usually tie loops to the
// array). Python: the decimal literals outside index brackets, range(...)'s arguments, a list's repetition count
// ([0] * 10), strings and comments, and not equal to a list's longest length in a run on input (the same tie).
std::vector<VariableConstant> VariableConstants(std::string_view source, tree::Language language = tree::Language::Pascal,
                                                std::string_view input = {});

struct Variant {
    std::string source;
    int attempts = 0;  // drawn programs, the rejected ones included
};

// Draws constants until the program compiles, runs to its end within a few times the original's steps, prints
// as many lines with no value wider than the original's and differs from it. Nothing after maxAttempts. A program
// that reads is judged on the task's input.
std::optional<Variant> MakeVariant(std::string_view source, std::uint64_t seed, int maxAttempts = 200,
                                   std::string_view input = {}, tree::Language language = tree::Language::Pascal);
