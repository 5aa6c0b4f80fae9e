// The practice set: every task is a valid exam-style program whose run the interpreter and Free Pascal agree on.
#include "builtin_trace.h"
#include "fpc_check.h"
#include "listing.h"
#include "input_list.h"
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
    EXPECT_EQ(tasks.front().question, BuiltinProgram().question);
    EXPECT_EQ(tasks.front().Description().source, BuiltinProgram().source);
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
    EXPECT_FALSE(task.question.text.empty());
}

bool HasArray(const MemoryLayout& layout, const std::string& name) {
    return std::any_of(layout.Variables().begin(), layout.Variables().end(),
                       [&](const Variable& v) { return v.IsArray() && (name.empty() || v.name == name); });
}

// What a task asks for is in its program: the arrays and scalars it names, a line that runs, output it prints.
TEST_P(EveryTask, AsksForWhatItsProgramHas) {
    const PracticeTask& task = GetParam();
    ASSERT_FALSE(task.question.asks.empty()) << "every task declares what it asks";
    const BuiltProgram built = BuildProgram(task.source);
    ASSERT_TRUE(built.Ok());
    const MemoryLayout& layout = built.trace->Layout();
    for (const Asked& asked : task.question.asks) {
        switch (asked.kind) {
        case Asked::Kind::Arrays: EXPECT_TRUE(HasArray(layout, {})); break;
        case Asked::Kind::Array: EXPECT_TRUE(HasArray(layout, asked.name)) << asked.name; break;
        case Asked::Kind::Variable:
            ASSERT_GE(layout.CellOf(asked.name), 0) << asked.name;
            EXPECT_FALSE(layout.VariableOf(layout.CellOf(asked.name)).IsArray()) << asked.name;
            break;
        case Asked::Kind::Output: EXPECT_FALSE(built.output.empty()); break;
        case Asked::Kind::Count: {
            int runs = 0;
            for (int k = 1; k <= built.trace->StepCount(); ++k) runs += built.trace->LineAt(k) == asked.line ? 1 : 0;
            EXPECT_GT(runs, 0) << "line " << asked.line;
            break;
        }
        // Questions over runs are checked against Free Pascal and CPython in tests/runs; here: what they need is there.
        case Asked::Kind::RunsCount:
        case Asked::Kind::RunsWhich: EXPECT_FALSE(task.runs.empty()) << "a list of runs"; break;
        case Asked::Kind::SmallestParameter:
        case Asked::Kind::LargestParameter:
            EXPECT_FALSE(task.runs.empty()) << "a list of runs";
            EXPECT_TRUE(task.question.text.find(" " + asked.name + " ") != std::string::npos) << "names its parameter";
            break;
        case Asked::Kind::SmallestInput:
        case Asked::Kind::LargestInput: EXPECT_TRUE(task.runs.empty()); break;
        }
    }
    // The question's text names the array or variable asked about when there is more than one to choose from.
    for (const Asked& asked : task.question.asks) {
        if (asked.kind == Asked::Kind::Variable) {
            EXPECT_NE(task.question.text.find(" " + asked.name + " "), std::string::npos);
        }
    }
}

// A question over runs shows the task's list and range: nothing is left to fill in, and the first run is what the
// demonstration plays.
TEST(PracticeSet, QuestionsOverRunsShowTheirRuns) {
    int overRuns = 0;
    for (const PracticeTask& task : PracticeTasks()) {
        EXPECT_EQ(task.question.text.find('{'), std::string::npos) << task.file;
        if (!task.question.OverRuns() || task.runs.empty()) continue;
        ++overRuns;
        const InputList list = ParseInputList(task.runs);
        ASSERT_TRUE(list.Ok()) << task.file;
        EXPECT_NE(task.question.text.find(ExamText(list.runs)), std::string::npos) << task.file;
        EXPECT_EQ(task.input, StandardInput(list.runs.front())) << task.file;
        EXPECT_EQ(task.Description().runs, task.runs);
    }
    EXPECT_GE(overRuns, 8);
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

// A task's file opened from anywhere, in either line-end convention, keeps its title and question; the same file
// edited becomes a program of its own that asks what it prints.
TEST(PracticeSet, TaskFileOpenedByNameKeepsItsQuestion) {
    const PracticeTask& histogram = *std::find_if(PracticeTasks().begin(), PracticeTasks().end(),
                                                  [](const PracticeTask& t) { return t.file == "19-histogram.pas"; });
    std::string crlf;
    for (char c : histogram.source) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (const std::string& text : {std::string(histogram.source), crlf}) {
        const ProgramDescription opened = DescribeProgramFile("/home/teacher/задачи/19-histogram.pas", text);
        EXPECT_EQ(opened.origin, ProgramOrigin::PracticeTask);
        EXPECT_EQ(opened.title, histogram.Description().title);
        EXPECT_EQ(opened.question, histogram.question);
        EXPECT_EQ(opened.question.asks, (std::vector<Asked>{{Asked::Kind::Array, "C", 0}}));
        EXPECT_EQ(opened.source, text);
        EXPECT_EQ(opened.file, "/home/teacher/задачи/19-histogram.pas");
    }
    ASSERT_FALSE(histogram.pythonSource.empty());
    const ProgramDescription twin = DescribeProgramFile("19-histogram.py", std::string(histogram.pythonSource));
    EXPECT_EQ(twin.language, tree::Language::Python);
    EXPECT_EQ(twin.question, histogram.question);
    EXPECT_EQ(twin.title, histogram.title + " — 19-histogram.py");
    const ProgramDescription edited =
        DescribeProgramFile("19-histogram.pas", std::string(histogram.source) + "{ изменено }\n");
    EXPECT_EQ(edited.origin, ProgramOrigin::File);
    EXPECT_EQ(edited.question, QuestionOfAnyProgram());
    EXPECT_TRUE(edited.question.AsksEverything());
}

// Any other file is titled by its name and the language it is written in.
TEST(PracticeSet, OtherFilesAreTitledByNameAndLanguage) {
    const struct {
        const char* path;
        const char* source;
        const char* title;
    } cases[] = {
        {"/tmp/fib.pas", "begin end.\n", "fib.pas — Массивы в Паскале: шаг за шагом"},
        {"fib.py", "x = 1\n", "fib.py — Массивы в Python: шаг за шагом"},
        {"fib.kum", "алг\nнач\nкон\n", "fib.kum — Массивы в КуМире: шаг за шагом"},
    };
    for (const auto& c : cases) EXPECT_EQ(DescribeProgramFile(c.path, c.source).title, c.title) << c.path;
    EXPECT_EQ(EditedProgram("x = 1\n", tree::Language::Python).title, "Изменённая программа — Массивы в Python: шаг за шагом");
}

// A variant keeps the task's question and origin, and is marked once in its title however often it is drawn.
TEST(PracticeSet, VariantKeepsTheQuestion) {
    const ProgramDescription task = PracticeTasks()[2].Description();
    const ProgramDescription once = VariantOf(task, "program v1;");
    const ProgramDescription twice = VariantOf(once, "program v2;");
    for (const ProgramDescription* v : {&once, &twice}) {
        EXPECT_EQ(v->question, task.question);
        EXPECT_EQ(v->origin, ProgramOrigin::PracticeTask);
        EXPECT_TRUE(v->variant);
        EXPECT_EQ(v->title, "Вариант: " + task.title);
    }
    EXPECT_EQ(twice.source, "program v2;");
}

}  // namespace
