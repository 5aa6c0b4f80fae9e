// The practice set: every task is a valid exam-style program whose run the interpreter and Free Pascal agree on.
#include "fpc_check.h"
#include "listing.h"
#include "practice_set.h"
#include "program_source.h"

#include <gtest/gtest.h>

#include <ostream>

void PrintTo(const PracticeTask& task, std::ostream* out) { *out << task.file; }

namespace {

std::string BuiltinSource() {
    std::string text;
    for (std::string_view line : kListing) text += std::string(line) + "\n";
    return text;
}

TEST(PracticeSet, HasTwentyTasksEasyToHardWithTheBuiltInProgramFirst) {
    const auto& tasks = PracticeTasks();
    ASSERT_GE(tasks.size(), 20u);
    EXPECT_EQ(std::string(tasks.front().source), BuiltinSource());
    for (std::size_t i = 1; i < tasks.size(); ++i) EXPECT_LE(tasks[i - 1].level, tasks[i].level) << tasks[i].file;
    for (int level = 1; level <= 3; ++level) {
        EXPECT_TRUE(std::any_of(tasks.begin(), tasks.end(), [level](const PracticeTask& t) { return t.level == level; }))
            << LevelName(level);
    }
}

class EveryTask : public testing::TestWithParam<PracticeTask> {};

// The interpreter's output equals Free Pascal's byte for byte, and so do the final arrays.
TEST_P(EveryTask, RunsAsFreePascalRunsIt) {
    const PracticeTask& task = GetParam();
    const BuiltProgram built = BuildProgram(task.source, {.run = {.input = std::string(task.input)}});
    ASSERT_TRUE(built.Ok()) << built.FirstError();
    ASSERT_EQ(built.end, tree::RunEnd::Finished);
    const FpcRun fpc = CompileAndRunWithFpc(std::string(task.source), &built.trace->Layout(), std::string(task.input));
    ASSERT_TRUE(fpc.ran) << fpc.log;
    EXPECT_EQ(built.output, fpc.output);
    EXPECT_EQ(FinalArrays(*built.trace, built.trace->FinalValues()), fpc.arrays);
    EXPECT_FALSE(task.question.empty());
    if (task.kind == AnswerKind::Variable) {
        EXPECT_GE(built.trace->Layout().CellOf(task.variable), 0) << task.variable;
    }
}

// A task that reads gets its input from the file beside it, and reads all of it.
TEST(PracticeSet, TasksThatReadHaveTheirInput) {
    int reading = 0;
    for (const PracticeTask& task : PracticeTasks()) {
        const BuiltProgram built = BuildProgram(task.source, {.run = {.input = std::string(task.input)}});
        ASSERT_TRUE(built.Ok()) << task.file;
        std::string consumed;
        for (int k = 1; k <= built.trace->StepCount(); ++k) consumed += built.trace->InputAt(k);
        EXPECT_EQ(consumed.empty(), task.input.empty()) << task.file;
        if (task.input.empty()) continue;
        ++reading;
        EXPECT_GE(consumed.size() + 1, task.input.size()) << task.file << ": the input is longer than the program reads";
    }
    EXPECT_GE(reading, 2);
}

INSTANTIATE_TEST_SUITE_P(Tasks, EveryTask, testing::ValuesIn(PracticeTasks()), [](const auto& info) {
    std::string name = info.param.file.substr(0, info.param.file.find('.'));
    for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

}  // namespace
