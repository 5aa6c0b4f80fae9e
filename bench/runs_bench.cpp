// Searches over 10^5 values (a number read as the input, and a parameter over nine listed runs), and what a table of
// runs keeps against what keeping every run's trace would cost.
#include "parameter_search.h"

#include <benchmark/benchmark.h>

namespace {

// The upper exam's kind of program: how many digits x has and its largest digit.
constexpr const char* kDigitsPascal =
    "var x, L, M: integer;\nbegin\n  readln(x);\n  L := 0;\n  M := 0;\n  while x > 0 do\n  begin\n    L := L + 1;\n"
    "    if x mod 10 > M then\n      M := x mod 10;\n    x := x div 10;\n  end;\n  writeln(L);\n  writeln(M);\nend.\n";
constexpr const char* kDigitsPython =
    "x = int(input())\nL = 0\nM = 0\nwhile x > 0:\n    L = L + 1\n    if x % 10 > M:\n        M = x % 10\n"
    "    x = x // 10\nprint(L)\nprint(M)\n";

// The lower exam's: nine pairs and a parameter.
constexpr const char* kYesNoPascal =
    "var s, t, A: integer;\nbegin\n  A := 0;\n  readln(s);\n  readln(t);\n  if (s > A) or (t > A) then\n"
    "    writeln('YES')\n  else\n    writeln('NO');\nend.\n";
constexpr const char* kYesNoPython = "A = 0\ns = int(input())\nt = int(input())\nif s > A or t > A:\n    print(\"YES\")\nelse:\n    print(\"NO\")\n";
constexpr const char* kPairs = "(1, 2); (11, 2); (1, 12); (11, 12); (−11, −12); (−11, 12); (−12, 11); (10, 10); (10, 5)";

// A search that finds nothing tries every value: the worst case.
void SearchInput(benchmark::State& state, const char* source, tree::Language language) {
    const RunsProgram program(source, language);
    Asked asked(Asked::Kind::SmallestInput);
    asked.low = 1;
    asked.high = 100'000;
    asked.printed = "9\n9";
    for (auto _ : state) {
        ParameterSearch search(program, asked, {});
        search.Run({}, 256);
        benchmark::DoNotOptimize(search.Found());
        state.counters["values"] = static_cast<double>(search.Tried());
    }
    state.SetItemsProcessed(state.iterations() * asked.high);
}

void SearchParameter(benchmark::State& state, const char* source, tree::Language language) {
    RunsProgram program(source, language);
    program.FindParameter("A");
    Asked asked(Asked::Kind::SmallestParameter, "A");
    asked.low = 1;
    asked.high = 100'000;
    asked.printed = "YES";
    asked.times = 4;  // never: the counts are 9, 8, 7, 5, 3 and 0
    const std::vector<RunInput> runs = ParseInputList(kPairs).runs;
    for (auto _ : state) {
        ParameterSearch search(program, asked, runs);
        search.Run({}, 256);
        benchmark::DoNotOptimize(search.Found());
    }
    state.SetItemsProcessed(state.iterations() * asked.high);
    state.counters["runs"] = static_cast<double>(asked.high * 9);
}

// A table of 10^4 runs as kept (outputs, steps, ends), against the traces it would hold if it kept them.
void TableMemory(benchmark::State& state) {
    const RunsProgram program(kDigitsPascal, tree::Language::Pascal);
    std::vector<RunInput> inputs;
    for (int x = 1; x <= 10'000; ++x) inputs.push_back({{std::to_string(x * 97)}});
    std::size_t kept = 0, traces = 0;
    for (auto _ : state) {
        const std::vector<RunRow> rows = RunAll(program, inputs);
        kept = rows.capacity() * sizeof(RunRow);
        for (const RunRow& r : rows) kept += r.outcome.output.capacity() + r.input.numbers.capacity() * sizeof(std::string);
        benchmark::DoNotOptimize(rows.data());
    }
    for (const RunInput& input : inputs)
        traces += program.Compiled().Run({.input = program.InputOf(input)}).trace->MemoryBytes();
    state.counters["table_bytes_per_run"] = static_cast<double>(kept) / static_cast<double>(inputs.size());
    state.counters["trace_bytes_per_run"] = static_cast<double>(traces) / static_cast<double>(inputs.size());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(inputs.size()));
}

BENCHMARK_CAPTURE(SearchInput, pascal_1e5_values, kDigitsPascal, tree::Language::Pascal)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchInput, python_1e5_values, kDigitsPython, tree::Language::Python)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchParameter, pascal_1e5_values_x9_runs, kYesNoPascal, tree::Language::Pascal)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchParameter, python_1e5_values_x9_runs, kYesNoPython, tree::Language::Python)->Unit(benchmark::kMillisecond);
BENCHMARK(TableMemory)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
