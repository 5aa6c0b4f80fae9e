// New variants: only the statements' free constants change, and every drawn program runs as Free Pascal runs it.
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
