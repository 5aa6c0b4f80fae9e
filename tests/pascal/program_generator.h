// Random programs of the subset, with the input they read: bounded size, loops that end.
#pragma once

#include <random>
#include <string>

struct GeneratedProgram {
    std::string source;
    std::string input;  // the program's standard input
};

// A safe program stays inside its arrays and inside integer by construction and reads well-formed numbers; a
// risky one (about one in three) may also divide by zero, index outside an array, store a value beyond integer,
// overflow a quotient or read a malformed or too large number, so runtime errors are compared too.
GeneratedProgram GenerateProgram(std::mt19937_64& rng);
