// Free Pascal as the oracle for one program at a time: its output and, printed after a marker, its final arrays.
#pragma once

#include "fpc_oracle.h"
#include "trace.h"

#include <cstdint>
#include <string>
#include <vector>

struct FpcRun {
    bool ran = false;
    std::string output;                // what the program printed
    std::vector<std::int64_t> arrays;  // every array element in declaration order, when dumped (booleans as 1, 0)
    std::string log;                   // the compiler's messages when it failed
};

// Compiles and runs source with the given standard input; with dumpArrays the program's final arrays are read back too.
inline FpcRun CompileAndRunWithFpc(const std::string& source, const MemoryLayout* dumpArrays = nullptr,
                                   const std::string& input = {}) {
    const std::string program = dumpArrays != nullptr ? WithArrayDump(source, DumpStatements(*dumpArrays)) : source;
    const FpcOutcome outcome = RunWithFpc({program}, 5, {input}).front();
    FpcRun run;
    run.log = outcome.compilerLog;
    run.ran = outcome.compiled && outcome.exitCode == 0;
    run.output = outcome.output;
    if (!run.ran || dumpArrays == nullptr) return run;
    std::vector<std::vector<long long>> arrays;
    if (!SplitDump(outcome.output, run.output, arrays)) {
        run.ran = false;
        run.log = "no array dump in the output";
        return run;
    }
    for (const auto& array : arrays)
        for (long long v : array) run.arrays.push_back(v);
    return run;
}

// The trace's final values of every array element, in declaration order.
inline std::vector<std::int64_t> FinalArrays(const Trace& trace, const std::vector<CellValue>& values) {
    std::vector<std::int64_t> arrays;
    for (const Variable& v : trace.Layout().Variables()) {
        if (!v.IsArray()) continue;
        for (int k = 0; k < v.CellCount(); ++k) arrays.push_back(values[static_cast<std::size_t>(v.firstCell + k)].value);
    }
    return arrays;
}
