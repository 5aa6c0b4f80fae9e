// One comparison of a run with Free Pascal's run of the same program: output bytes, final arrays (grids and
// booleans included), and for a failed run the same runtime error on the same line.
#pragma once

#include "fpc_oracle.h"
#include "run_helpers.h"

#include <string>
#include <vector>

// The run's end as Free Pascal's exit code: 0 finished, 200 division, 201 range check, 106 a malformed number
// read, 124 stopped as endless.
inline int FpcExitCode(const pascal::RunResult& run) {
    switch (run.end) {
    case pascal::RunEnd::Finished: return 0;
    case pascal::RunEnd::StepLimit: return 124;
    case pascal::RunEnd::RuntimeError: break;
    }
    const std::string& m = run.error.message;
    if (m.find("делени") != std::string::npos) return 200;
    if (m.find("не целое число") != std::string::npos) return 106;
    if (m.find("вне границ") != std::string::npos || m.find("вне диапазона") != std::string::npos) return 201;
    return -1;
}

// The interpreter's arrays after the run, as the dump prints them (globals start at 0, booleans as 1 and 0).
inline std::vector<std::vector<long long>> DumpedArrays(const Trace& trace) {
    std::vector<std::vector<long long>> arrays;
    const auto values = trace.FinalValues();
    for (const Variable& v : trace.Layout().Variables()) {
        if (!v.IsArray()) continue;
        arrays.emplace_back();
        for (int c = v.firstCell; c < v.firstCell + v.CellCount(); ++c) {
            const CellValue& value = values[static_cast<std::size_t>(c)];
            arrays.back().push_back(value.known ? value.value : 0);
        }
    }
    return arrays;
}

inline std::string Lowered(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// fpc ran the program with the array dump appended (WithArrayDump).
inline void ExpectSameOutcome(const std::string& source, const Ran& mine, const FpcOutcome& fpc) {
    ASSERT_TRUE(mine.compiled.Ok()) << FirstError(mine.compiled) << "\n" << source;
    ASSERT_TRUE(fpc.compiled) << fpc.compilerLog << "\n" << source;
    ASSERT_EQ(FpcExitCode(mine.run), fpc.exitCode) << mine.run.error.Text() << "\n" << source;
    if (fpc.exitCode != 0) {
        EXPECT_EQ(mine.run.output, fpc.output) << source;
        if (fpc.exitCode != 124) {
            EXPECT_EQ(mine.run.error.pos.line, fpc.runtimeErrorLine) << mine.run.error.Text() << "\n" << source;
        }
        return;
    }
    std::string fpcOutput;
    std::vector<std::vector<long long>> fpcArrays;
    if (!SplitDump(fpc.output, fpcOutput, fpcArrays)) {
        // Only exit leaves before the dump at the end: then the output alone is compared.
        ASSERT_NE(Lowered(source).find("exit"), std::string::npos) << "no array dump in fpc's output\n" << fpc.output;
        EXPECT_EQ(mine.run.output, fpc.output) << source;
        return;
    }
    EXPECT_EQ(mine.run.output, fpcOutput) << source;
    EXPECT_EQ(DumpedArrays(*mine.run.trace), fpcArrays) << source;
}

// Runs every program with the interpreter and, in parallel, with Free Pascal (arrays dumped).
struct Compared {
    std::vector<Ran> mine;
    std::vector<FpcOutcome> fpc;
};

inline Compared RunBoth(const std::vector<std::string>& sources, const std::vector<std::string>& inputs) {
    Compared c;
    std::vector<std::string> dumped;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const std::string input = i < inputs.size() ? inputs[i] : std::string();
        c.mine.push_back(CompileAndRunWithInput(sources[i], input));
        const auto& compiled = c.mine.back().compiled;
        dumped.push_back(compiled.Ok() ? WithArrayDump(sources[i], DumpStatements(compiled.layout)) : sources[i]);
    }
    c.fpc = RunWithFpc(dumped, 5, inputs);
    return c;
}
