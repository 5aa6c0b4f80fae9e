// Random programs over the whole Python subset, with the input they read: exam-style and small, always ending
// (loops are bounded), sometimes failing as CPython fails (an index outside a list, division by zero, bad input).
#pragma once

#include <random>
#include <string>

struct GeneratedProgram {
    std::string source;
    std::string input;
};

GeneratedProgram GeneratePythonProgram(std::mt19937_64& rng);
