// Free Pascal as the oracle: compiles and runs many programs in parallel, reporting what each did.
#pragma once

#include "trace.h"

#include <string>
#include <vector>

struct FpcOutcome {
    bool compiled = false;
    int compileErrorLine = 0;  // the first error's line when it did not compile
    std::string compilerLog;
    std::string output;        // standard output of the run
    int exitCode = 0;          // 200 division by zero, 201 range check, 106 bad number read; 124 stopped by the time limit
    int runtimeErrorLine = 0;  // from the line-info backtrace
};

// Compiles each source with fpc -Mobjfpc -Cr -gl and runs it for at most runSeconds, its standard input the
// matching entry of inputs (empty when there is none).
std::vector<FpcOutcome> RunWithFpc(const std::vector<std::string>& sources, int runSeconds = 5,
                                   const std::vector<std::string>& inputs = {});

// Compiles each source once and runs it on each of its inputs (one shell for them all, so that a thousand short runs
// cost seconds): outcomes[i][j] is source i run on inputs[i][j]. A source that does not compile gives one outcome.
std::vector<std::vector<FpcOutcome>> RunWithFpcOnInputs(const std::vector<std::string>& sources,
                                                        const std::vector<std::vector<std::string>>& inputs);

// A copy of an array-using program that also prints every array element after its own output,
// after a line "#DUMP", one array per line (a grid's elements row by row on one line).
std::string WithArrayDump(const std::string& source, const std::vector<std::string>& arrays);

// The statements that print every array of layout, one array per line, for WithArrayDump.
std::vector<std::string> DumpStatements(const MemoryLayout& layout);

// Splits what a dumped program printed into its own output and the arrays' values (TRUE and FALSE read as 1 and 0).
bool SplitDump(const std::string& printed, std::string& output, std::vector<std::vector<long long>>& arrays);
