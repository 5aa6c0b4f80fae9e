// New variants: only the statements' free constants change, and every drawn program runs as Free Pascal runs it.
#include "cpython_oracle.h"
#include "fpc_check.h"
#include "practice_set.h"
#include "program_source.h"
#include "variants.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>

void PrintTo(const PracticeTask& task, std::ostream* out);

namespace {

struct ConstantsCase {
    const char* name;
    const char* source;
    std::vector<std::int64_t> varied;  // the values found, in source order
};

class FoundConstants : public testing::TestWithParam<ConstantsCase> {};

// Declarations, array bounds, index offsets, write widths, strings and comments keep their numbers.
TEST_P(FoundConstants, AreOnlyTheStatementsFreeNumbers) {
    std::vector<std::int64_t> values;
    for (const VariableConstant& c : VariableConstants(GetParam().source)) values.push_back(c.value);
    EXPECT_EQ(values, GetParam().varied);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, FoundConstants,
    testing::Values(
        ConstantsCase{"start_value_and_term",
                      "program p;\nvar\n  i, s: integer;\n  A: array[1..5] of integer;\nbegin\n  s := 7;\n"
                      "  for i := 1 to 5 do\n    A[i] := s + 3;\nend.\n",
                      {7, 3}},
        ConstantsCase{"widths_indices_strings_comments",
                      "program p;\nvar\n  i: integer;\n  A: array[0..9] of integer;\nbegin\n  { 12 }\n"
                      "  for i := 0 to 8 do\n    A[i + 1] := 2 * i;\n  write(A[4]:3, ' 77 ');\n  writeln(i:5);\nend.\n",
                      {8, 2}},
        ConstantsCase{"negative_bounds", "program p;\nvar\n  A: array[-5..5] of integer;\nbegin\n  A[-5] := 6;\nend.\n", {6}},
        // Case labels stay distinct; a grid's column bounds are bounds too.
        ConstantsCase{"case_labels_and_grid_bounds",
                      "program p;\nvar\n  i, m: integer;\n  G: array[1..2, 0..7] of integer;\nbegin\n  for i := 0 to 7 do\n"
                      "    case (i * 3) mod 8 of\n      1, 2: m := 20;\n      3..5: m := 30\n    else\n      m := 40\n    end;\n"
                      "  G[1, 7] := m + 9;\nend.\n",
                      {3, 8, 20, 30, 40, 9}}),
    [](const auto& info) { return std::string(info.param.name); });

class FoundPythonConstants : public testing::TestWithParam<ConstantsCase> {};

// Index brackets, range's arguments, a list's repetition count, numbers as long as a list gets, strings and comments
// keep their numbers; a list literal's elements and the statements' other numbers vary.
TEST_P(FoundPythonConstants, AreOnlyTheStatementsFreeNumbers) {
    std::vector<std::int64_t> values;
    for (const VariableConstant& c : VariableConstants(GetParam().source, tree::Language::Python)) values.push_back(c.value);
    EXPECT_EQ(values, GetParam().varied);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, FoundPythonConstants,
    testing::Values(
        ConstantsCase{"loop_bounds_indices_and_repetition",
                      "A = [0] * 10\nfor i in range(1, 10):\n    A[i - 1] = 3 * i + 7\nprint(A[2], '5 7', sep=' ')  # 12\n",
                      {3, 7}},
        ConstantsCase{"list_literal_and_its_length",
                      "B = [4, 8, 15]\ns = 0\nfor x in B:\n    s += x * 2\nprint(s + 3)\n", {4, 8, 15, 0, 2}},
        ConstantsCase{"repetition_first_and_triple_quotes",
                      "\"\"\"Задача 12.\"\"\"\nC = 5 * [1]\nn = 4\nwhile n > 0:\n    C[n] += n % 2\n    n -= 1\n",
                      {4, 0, 2, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every Python twin's variants, a fresh seed a run: each prints exactly what CPython prints for it.
TEST(PythonVariants, RunAsCPythonRunsThem) {
    const std::uint64_t seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 seeds(seed);
    std::vector<CPythonProgram> programs;
    std::vector<std::string> outputs;
    int tasks = 0, made = 0;
    for (const PracticeTask& task : PracticeTasks()) {
        ++tasks;
        for (int k = 0; k < 3; ++k) {
            const auto variant = MakeVariant(task.pythonSource, seeds(), 200, task.input, tree::Language::Python);
            if (!variant) continue;
            ++made;
            EXPECT_NE(variant->source, task.pythonSource);
            BuildOptions options;
            options.language = tree::Language::Python;
            options.run.input = std::string(task.input);
            const BuiltProgram built = BuildProgram(variant->source, options);
            ASSERT_TRUE(built.Ok()) << variant->source;
            EXPECT_EQ(built.end, tree::RunEnd::Finished) << variant->source;
            programs.push_back({variant->source, std::string(task.input)});
            outputs.push_back(built.output);
        }
    }
    EXPECT_GE(made, tasks * 3 * 3 / 4);
    const std::vector<CPythonOutcome> cpython = RunWithCPython(programs);
    ASSERT_EQ(cpython.size(), programs.size());
    for (std::size_t i = 0; i < programs.size(); ++i) {
        EXPECT_EQ(cpython[i].end, CPythonOutcome::End::Finished) << programs[i].source;
        EXPECT_EQ(outputs[i], cpython[i].output) << programs[i].source;
    }
}

class EveryTaskVariant : public testing::TestWithParam<PracticeTask> {};

constexpr int kVariantsPerTask = 12;

// A few hundred variants a run (a fresh seed each time, printed for a rerun): each compiles with Free Pascal
// too and prints exactly what the interpreter prints, leaving the same arrays.
TEST_P(EveryTaskVariant, RunsAsFreePascalRunsIt) {
    const PracticeTask& task = GetParam();
    const std::uint64_t seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 seeds(seed);
    int made = 0;
    for (int k = 0; k < kVariantsPerTask; ++k) {
        const std::optional<Variant> variant = MakeVariant(task.source, seeds(), 200, task.input);
        if (!variant) continue;
        ++made;
        EXPECT_NE(variant->source, task.source);
        const BuiltProgram built = BuildProgram(variant->source, {.run = {.input = std::string(task.input)}});
        ASSERT_TRUE(built.Ok()) << variant->source;
        EXPECT_EQ(built.end, tree::RunEnd::Finished);
        const FpcRun fpc = CompileAndRunWithFpc(variant->source, &built.trace->Layout(), std::string(task.input));
        ASSERT_TRUE(fpc.ran) << fpc.log << variant->source;
        EXPECT_EQ(built.output, fpc.output) << variant->source;
        EXPECT_EQ(FinalArrays(*built.trace, built.trace->FinalValues()), fpc.arrays) << variant->source;
    }
    EXPECT_GE(made, kVariantsPerTask * 3 / 4);
}

// A task over many runs keeps its program and varies its runs instead (tests/runs).
std::vector<PracticeTask> TasksOfOneRun() {
    std::vector<PracticeTask> tasks;
    for (const PracticeTask& t : PracticeTasks())
        if (!t.question.OverRuns()) tasks.push_back(t);
    return tasks;
}

INSTANTIATE_TEST_SUITE_P(Tasks, EveryTaskVariant, testing::ValuesIn(TasksOfOneRun()), [](const auto& info) {
    std::string name = info.param.file.substr(0, info.param.file.find('.'));
    for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

}  // namespace
