// Every practice task's Python twin: runs as CPython runs it, and gives the pupil the same answers as the Pascal
// original (the printed lines word for word, the final arrays by name, the asked variable).
#include "build.h"
#include "check_answer.h"
#include "cpython_oracle.h"
#include "practice_set.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>

void PrintTo(const PracticeTask& task, std::ostream* out);

namespace {

// A task that reads gets its input, in both languages.
BuiltProgram Build(std::string_view source, tree::Language language, std::string_view input) {
    BuildOptions options;
    options.language = language;
    options.run.input = std::string(input);
    return BuildProgram(source, options);
}

// A variable's known values: an array's elements up to the last assigned one, a list's current elements. Booleans
// compare by value, not by how each language spells them.
std::vector<std::string> Known(const Trace& trace, const Variable& v) {
    const auto values = trace.FinalValues();
    std::vector<std::string> known;
    for (int k = 0; k < v.CellCount(); ++k) {
        const CellValue& c = values[static_cast<std::size_t>(v.firstCell + k)];
        if (c.absent) break;
        known.push_back(c.known ? c.Text(kPascalWords) : "?");
    }
    while (!known.empty() && known.back() == "?") known.pop_back();
    return known;
}

std::map<std::string, std::vector<std::string>> Arrays(const Trace& trace) {
    std::map<std::string, std::vector<std::string>> arrays;
    for (const Variable& v : trace.Layout().Variables())
        if (v.IsArray()) arrays[v.name] = Known(trace, v);
    return arrays;
}

class PythonTwin : public testing::TestWithParam<PracticeTask> {
public:
    static void SetUpTestSuite() {
        std::vector<CPythonProgram> programs;
        for (const PracticeTask& t : PracticeTasks()) programs.push_back({std::string(t.pythonSource), std::string(t.input)});
        const auto outcomes = RunWithCPython(programs);
        for (std::size_t i = 0; i < outcomes.size(); ++i) cpython_[PracticeTasks()[i].file] = outcomes[i];
    }
    static inline std::map<std::string, CPythonOutcome> cpython_;
};

TEST_P(PythonTwin, RunsAsCPythonAndAnswersAsThePascalTask) {
    const PracticeTask& task = GetParam();
    ASSERT_FALSE(task.pythonSource.empty()) << "no Python twin for " << task.file;
    const BuiltProgram python = Build(task.pythonSource, tree::Language::Python, task.input);
    ASSERT_TRUE(python.Ok()) << python.FirstError();
    ASSERT_EQ(python.end, tree::RunEnd::Finished) << python.error.Text();
    const CPythonOutcome& cpython = cpython_[task.file];
    ASSERT_EQ(cpython.end, CPythonOutcome::End::Finished);
    EXPECT_EQ(python.output, cpython.output);

    const BuiltProgram pascal = Build(task.source, tree::Language::Pascal, task.input);
    ASSERT_TRUE(pascal.Ok()) << pascal.FirstError();
    const std::vector<std::string> pascalLines = PrintedLines(*pascal.trace);
    const std::vector<std::string> pythonLines = PrintedLines(*python.trace);
    ASSERT_EQ(pythonLines.size(), pascalLines.size());
    for (std::size_t i = 0; i < pascalLines.size(); ++i)
        EXPECT_TRUE(SamePrintedLine(pascalLines[i], pythonLines[i])) << pascalLines[i] << " | " << pythonLines[i];

    const auto pythonArrays = Arrays(*python.trace);
    for (const auto& [name, values] : Arrays(*pascal.trace)) {
        ASSERT_TRUE(pythonArrays.count(name)) << "the Python twin has no list " << name;
        EXPECT_EQ(pythonArrays.at(name), values) << name;
    }
    for (const Asked& asked : task.question.asks) {
        if (asked.kind != Asked::Kind::Variable) continue;
        const int pascalCell = pascal.trace->Layout().CellOf(asked.name);
        const int pythonCell = python.trace->Layout().CellOf(asked.name);
        ASSERT_GE(pythonCell, 0) << asked.name;
        EXPECT_EQ(python.trace->FinalValues()[static_cast<std::size_t>(pythonCell)],
                  pascal.trace->FinalValues()[static_cast<std::size_t>(pascalCell)]);
    }
}

INSTANTIATE_TEST_SUITE_P(Tasks, PythonTwin, testing::ValuesIn(PracticeTasks()), [](const auto& info) {
    std::string name = info.param.file.substr(0, info.param.file.find('.'));
    for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

}  // namespace
