// New variants of the tasks over runs: new lists, counts and texts whose answers, checked by our runs, Free Pascal
// agrees with.
#include "fpc_oracle.h"
#include "practice_set.h"
#include "runs_question.h"
#include "runs_variant.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>

void PrintTo(const PracticeTask& task, std::ostream* out);

namespace {

std::vector<PracticeTask> TasksOverRuns() {
    std::vector<PracticeTask> tasks;
    for (const PracticeTask& t : PracticeTasks())
        if (t.question.OverRuns()) tasks.push_back(t);
    return tasks;
}

std::string WithValue(const std::string& source, const std::string& name, std::int64_t value) {
    const std::regex written("(\\b" + name + "\\s*(:=|=)\\s*)-?\\d+");
    std::smatch m;
    if (!std::regex_search(source, m, written)) return source;
    return m.prefix().str() + m[1].str() + std::to_string(value) + m.suffix().str();
}

// How many of the runs print the lines under Free Pascal, with the parameter (if any) at value.
std::vector<int> FpcPrinting(const PracticeTask& task, const Asked& asked, const std::vector<RunInput>& runs,
                             std::optional<std::int64_t> value) {
    std::vector<std::string> inputs;
    for (const RunInput& r : runs) inputs.push_back(StandardInput(r));
    const std::string source = value ? WithValue(std::string(task.source), asked.name, *value) : std::string(task.source);
    std::vector<int> printing;
    const auto outcomes = RunWithFpcOnInputs({source}, {inputs}).front();
    for (std::size_t r = 0; r < outcomes.size(); ++r) {
        EXPECT_EQ(outcomes[r].exitCode, 0) << outcomes[r].compilerLog;
        if (outcomes[r].output == asked.printed + "\n") printing.push_back(static_cast<int>(r) + 1);
    }
    return printing;
}

class RunsTaskVariant : public testing::TestWithParam<PracticeTask> {};

constexpr int kVariantsPerTask = 3;

// A fresh seed each run, printed for a rerun. The variant's answer is ours; Free Pascal runs the variant's list at
// the answer (and at its neighbour) and must agree.
TEST_P(RunsTaskVariant, HasAnAnswerWorthAskingThatFreePascalConfirms) {
    const PracticeTask& task = GetParam();
    const Asked& asked = *task.question.OverRuns();
    const std::uint64_t seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 seeds(seed);
    RunsProgram program(std::string(task.source), tree::Language::Pascal);
    if (asked.SearchesParameter()) {
        ASSERT_FALSE(program.FindParameter(asked.name));
    }
    const ProgramDescription original = task.Description();
    for (int k = 0; k < kVariantsPerTask; ++k) {
        const std::optional<RunsVariant> variant = MakeRunsVariant(program, asked, task.runs, seeds());
        ASSERT_TRUE(variant);
        const ProgramDescription shown = RunsVariantOf(original, task.questionTemplate, *variant);
        EXPECT_TRUE(shown.variant);
        EXPECT_EQ(shown.source, original.source);
        EXPECT_EQ(shown.runs, variant->runs);
        EXPECT_EQ(*shown.question.OverRuns(), variant->asked);
        EXPECT_EQ(shown.question.text.find('{'), std::string::npos) << shown.question.text;
        const std::vector<RunInput> runs = variant->runs.empty() ? std::vector<RunInput>{} : ParseInputList(variant->runs).runs;
        const Asked& v = variant->asked;
        if (!asked.Searched()) {
            EXPECT_NE(variant->runs, std::string(task.runs));
            ASSERT_EQ(runs.size(), ParseInputList(task.runs).runs.size());
            EXPECT_NE(shown.question.text.find(variant->runs), std::string::npos);
            const RunsAnswer right = AnswerFromRows(v, RunAll(program, runs));
            EXPECT_EQ(FpcPrinting(task, v, runs, std::nullopt), right.printing) << variant->runs;
            EXPECT_GT(right.printing.size(), 0u);
            EXPECT_LT(right.printing.size(), runs.size());
            continue;
        }
        ParameterSearch search(program, v, runs);
        search.Run({});
        ASSERT_TRUE(search.Found());
        const std::int64_t answer = *search.Found();
        const std::int64_t neighbour = v.Smallest() ? answer - 1 : answer + 1;
        ASSERT_GE(neighbour, v.low);
        ASSERT_LE(neighbour, v.high);
        if (v.SearchesParameter()) {
            EXPECT_EQ(FpcPrinting(task, v, runs, answer).size(), static_cast<std::size_t>(v.times)) << variant->runs << " at " << answer;
            EXPECT_NE(FpcPrinting(task, v, runs, neighbour).size(), static_cast<std::size_t>(v.times));
        } else {
            EXPECT_NE(v.printed, asked.printed);
            EXPECT_EQ(FpcPrinting(task, v, {RunInput{{std::to_string(answer)}}}, std::nullopt).size(), 1u) << answer;
            EXPECT_EQ(FpcPrinting(task, v, {RunInput{{std::to_string(neighbour)}}}, std::nullopt).size(), 0u) << neighbour;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tasks, RunsTaskVariant, testing::ValuesIn(TasksOverRuns()), [](const auto& info) {
    std::string name = info.param.file.substr(0, info.param.file.find('.'));
    for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

}  // namespace
