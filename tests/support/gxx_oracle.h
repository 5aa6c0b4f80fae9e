// g++ as the oracle for C++ translations: many programs compiled into one binary per batch (each in a namespace of
// its own, picked by an argument), with undefined behaviour made to stop the run and uninitialised variables filled
// with a pattern, so that what the language leaves undefined shows instead of passing by chance.
#pragma once

#include <string>
#include <vector>

struct GxxProgram {
    std::string source;  // a whole program: includes, using namespace std, int main()
    std::string input;
};

struct GxxOutcome {
    bool compiled = false;
    std::string compilerLog;  // the batch's messages when it did not compile
    std::string output;
    int exitCode = 0;         // 124 stopped by the time limit
    bool undefined = false;   // the sanitizer stopped the run: "runtime error: signed integer overflow ..."
    std::string errors;       // standard error
};

// Compiles the programs in a few batches (in parallel) and runs each for at most runSeconds.
std::vector<GxxOutcome> RunWithGxx(const std::vector<GxxProgram>& programs, int runSeconds = 5);
