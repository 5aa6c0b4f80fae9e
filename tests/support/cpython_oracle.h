// CPython (/usr/bin/python3) as the oracle: many programs with their inputs run in one interpreter process, each
// reported with how it ended, what it printed and its global variables' final values.
#pragma once

#include <map>
#include <string>
#include <vector>

struct CPythonProgram {
    std::string source;
    std::string input;
};

struct CPythonOutcome {
    enum class End { Finished, RuntimeError, SyntaxError, Endless, Missing } end = End::Missing;
    std::string errorClass;  // IndexError, SyntaxError, IndentationError, ...
    int errorLine = 0;
    std::string output;      // standard output's bytes
    // Every global: "int 5", "bool True", "list 1 2 True", "other".
    std::map<std::string, std::string> globals;
};

// Runs every program under CPython; a program stops after lineBudget executed lines (reported Endless).
std::vector<CPythonOutcome> RunWithCPython(const std::vector<CPythonProgram>& programs, int lineBudget = 200000);
