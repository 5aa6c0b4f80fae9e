// Every question over runs in the practice set, answered independently by Free Pascal (the Pascal task) and CPython
// (its Python twin) over the same inputs: the answer, the check of right and wrong answers, the deciding runs.
#include "cpython_oracle.h"
#include "fpc_oracle.h"
#include "practice_set.h"
#include "runs_question.h"

#include <gtest/gtest.h>

#include <regex>

void PrintTo(const PracticeTask& task, std::ostream* out);

namespace {

std::vector<PracticeTask> TasksOverRuns(bool searched) {
    std::vector<PracticeTask> tasks;
    for (const PracticeTask& t : PracticeTasks())
        if (const Asked* a = t.question.OverRuns(); a && a->Searched() == searched) tasks.push_back(t);
    return tasks;
}

std::string TaskName(const testing::TestParamInfo<PracticeTask>& info) {
    std::string name = info.param.file.substr(0, info.param.file.find('.'));
    for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// What an oracle printed, judged without our own comparison: the exact bytes of the asked lines.
bool Prints(const std::string& output, const Asked& asked) { return output == asked.printed + "\n"; }

std::vector<std::string> Inputs(const std::vector<RunInput>& runs) {
    std::vector<std::string> inputs;
    for (const RunInput& r : runs) inputs.push_back(StandardInput(r));
    return inputs;
}

// The parameter's value replaced by a pattern of the test's own, not by the code under test.
std::string WithValue(const std::string& source, const std::string& name, std::int64_t value) {
    const std::regex written("(\\b" + name + "\\s*(:=|=)\\s*)-?\\d+");
    std::smatch m;
    if (!std::regex_search(source, m, written)) return source;
    return m.prefix().str() + m[1].str() + std::to_string(value) + m.suffix().str();
}

struct OracleOutputs {
    std::vector<std::vector<std::string>> fpc;      // [candidate][run]
    std::vector<std::vector<std::string>> cpython;  // the same for the Python twin
};

// Runs each candidate's programs and inputs under both oracles.
OracleOutputs RunOracles(const std::vector<std::string>& pascal, const std::vector<std::string>& python,
                         const std::vector<std::vector<std::string>>& inputs) {
    OracleOutputs out;
    for (const auto& runs : RunWithFpcOnInputs(pascal, inputs)) {
        out.fpc.emplace_back();
        for (const FpcOutcome& o : runs) {
            EXPECT_TRUE(o.compiled) << o.compilerLog;
            EXPECT_EQ(o.exitCode, 0);
            out.fpc.back().push_back(o.output);
        }
    }
    std::vector<CPythonProgram> programs;
    for (std::size_t c = 0; c < python.size(); ++c)
        for (const std::string& input : inputs[c]) programs.push_back({python[c], input});
    const std::vector<CPythonOutcome> outcomes = RunWithCPython(programs);
    std::size_t k = 0;
    for (std::size_t c = 0; c < python.size(); ++c) {
        out.cpython.emplace_back();
        for (std::size_t r = 0; r < inputs[c].size(); ++r, ++k) {
            EXPECT_EQ(outcomes[k].end, CPythonOutcome::End::Finished);
            out.cpython.back().push_back(outcomes[k].output);
        }
    }
    return out;
}

class CountedRuns : public testing::TestWithParam<PracticeTask> {};

// "Сколько раз напечатает YES" and "при каких запусках": the runs that print it, as both compilers run them.
TEST_P(CountedRuns, AnswerChecksAndDecidingRunsAgreeWithFreePascalAndCPython) {
    const PracticeTask& task = GetParam();
    const Asked& asked = *task.question.OverRuns();
    const std::vector<RunInput> runs = ParseInputList(task.runs).runs;
    const OracleOutputs oracle = RunOracles({std::string(task.source)}, {std::string(task.pythonSource)}, {Inputs(runs)});
    std::vector<int> printing;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        EXPECT_EQ(oracle.fpc[0][r], oracle.cpython[0][r]) << ExamText(runs[r]);
        if (Prints(oracle.fpc[0][r], asked)) printing.push_back(static_cast<int>(r) + 1);
    }
    ASSERT_FALSE(printing.empty());
    ASSERT_LT(printing.size(), runs.size()) << "a task where every run prints the text asks nothing";

    for (const tree::Language language : {tree::Language::Pascal, tree::Language::Python}) {
        SCOPED_TRACE(language == tree::Language::Pascal ? "Pascal" : "Python");
        const RunsProgram program(std::string(language == tree::Language::Pascal ? task.source : task.pythonSource), language);
        const std::vector<RunRow> rows = RunAll(program, runs);
        for (std::size_t r = 0; r < runs.size(); ++r) EXPECT_EQ(rows[r].outcome.output, oracle.fpc[0][r]);
        const RunsAnswer right = AnswerFromRows(asked, rows);
        EXPECT_EQ(right.printing, printing);

        const int count = static_cast<int>(printing.size());
        if (asked.kind == Asked::Kind::RunsCount) {
            EXPECT_EQ(CheckRunsAnswer(right, {std::to_string(count), {}}, program, runs).verdict, Verdict::Right);
            EXPECT_EQ(CheckRunsAnswer(right, {std::to_string(count + 1), {}}, program, runs).verdict, Verdict::Wrong);
            EXPECT_EQ(CheckRunsAnswer(right, {std::to_string(count - 1), {}}, program, runs).verdict, Verdict::Wrong);
        } else {
            std::string typed;
            for (int r : printing) typed += std::to_string(r) + ", ";
            EXPECT_EQ(CheckRunsAnswer(right, {typed, {}}, program, runs).verdict, Verdict::Right) << typed;
            EXPECT_EQ(CheckRunsAnswer(right, {"", printing}, program, runs).verdict, Verdict::Right);
            const std::vector<int> missing(printing.begin() + 1, printing.end());
            const RunsCheck fewer = CheckRunsAnswer(right, {"", missing}, program, runs);
            EXPECT_EQ(fewer.verdict, Verdict::Wrong);
            EXPECT_NE(fewer.message.find("не все"), std::string::npos) << fewer.message;
            std::vector<int> extra = printing;
            for (int r = 1; r <= static_cast<int>(runs.size()); ++r)
                if (std::find(printing.begin(), printing.end(), r) == printing.end()) {
                    extra.push_back(r);
                    break;
                }
            const RunsCheck more = CheckRunsAnswer(right, {"", extra}, program, runs);
            EXPECT_EQ(more.verdict, Verdict::Wrong);
            EXPECT_NE(more.message.find("не печатают"), std::string::npos) << more.message;
            EXPECT_EQ(CheckRunsAnswer(right, {std::to_string(runs.size() + 1), {}}, program, runs).verdict, Verdict::NotAnswered);
        }
        EXPECT_EQ(CheckRunsAnswer(right, {"", {}}, program, runs).verdict, Verdict::NotAnswered);
        EXPECT_EQ(CheckRunsAnswer(right, {"много", {}}, program, runs).verdict, Verdict::NotAnswered);

        const Deciding why = DecidingRuns(right, program, runs);
        EXPECT_EQ(why.printing, printing);
        for (int r : printing) EXPECT_NE(why.summary.find(std::to_string(r)), std::string::npos) << why.summary;
    }
}

INSTANTIATE_TEST_SUITE_P(Tasks, CountedRuns, testing::ValuesIn(TasksOverRuns(false)), TaskName);

class SearchedValue : public testing::TestWithParam<PracticeTask> {};

// "Наименьшее/наибольшее A" and "наименьшее x": both compilers run every value from the range's start to the answer
// (a parameter written into the source by the test's own pattern); the answer is the first value whose runs do
// what is asked, the value before it is the deciding neighbour.
TEST_P(SearchedValue, AnswerChecksAndDecidingRunsAgreeWithFreePascalAndCPython) {
    const PracticeTask& task = GetParam();
    const Asked& asked = *task.question.OverRuns();
    const std::vector<RunInput> runs = task.runs.empty() ? std::vector<RunInput>{} : ParseInputList(task.runs).runs;

    RunsProgram pascal(std::string(task.source), tree::Language::Pascal);
    if (asked.SearchesParameter()) {
        ASSERT_EQ(pascal.FindParameter(asked.name), std::nullopt);
    }
    ParameterSearch search(pascal, asked, runs);
    ASSERT_TRUE(search.Run({}));
    ASSERT_TRUE(search.Found()) << "no answer in the task's range";
    const std::int64_t answer = *search.Found();
    const std::int64_t step = asked.Smallest() ? 1 : -1;
    const std::int64_t start = asked.Smallest() ? asked.low : asked.high;

    std::vector<std::int64_t> values;
    std::vector<std::string> pascalSources, pythonSources;
    std::vector<std::vector<std::string>> inputs;
    for (std::int64_t v = start;; v += step) {
        values.push_back(v);
        if (asked.SearchesParameter()) {
            pascalSources.push_back(WithValue(std::string(task.source), asked.name, v));
            pythonSources.push_back(WithValue(std::string(task.pythonSource), asked.name, v));
            inputs.push_back(Inputs(runs));
        } else {
            inputs.push_back({std::to_string(v) + "\n"});
        }
        if (v == answer) break;
    }
    if (!asked.SearchesParameter()) {
        // One program read with every value: one compilation, one source per oracle.
        std::vector<std::string> all;
        for (const auto& i : inputs) all.push_back(i.front());
        inputs = {all};
        pascalSources = {std::string(task.source)};
        pythonSources = {std::string(task.pythonSource)};
    }
    const OracleOutputs oracle = RunOracles(pascalSources, pythonSources, inputs);
    // outputs[value index][run]
    std::vector<std::vector<std::string>> outputs = oracle.fpc;
    if (!asked.SearchesParameter()) {
        outputs.clear();
        for (const std::string& o : oracle.fpc.front()) outputs.push_back({o});
    }
    ASSERT_EQ(oracle.fpc, oracle.cpython);
    const auto holds = [&](std::size_t i) {
        const long printing = std::count_if(outputs[i].begin(), outputs[i].end(), [&](const std::string& o) { return Prints(o, asked); });
        return printing == (asked.SearchesParameter() ? asked.times : 1);
    };
    for (std::size_t i = 0; i + 1 < values.size(); ++i) EXPECT_FALSE(holds(i)) << values[i] << " already does it";
    EXPECT_TRUE(holds(values.size() - 1)) << "the oracles disagree at " << answer;
    ASSERT_GE(values.size(), 2u) << "the answer needs a neighbour to be explained";

    for (const tree::Language language : {tree::Language::Pascal, tree::Language::Python}) {
        SCOPED_TRACE(language == tree::Language::Pascal ? "Pascal" : "Python");
        RunsProgram program(std::string(language == tree::Language::Pascal ? task.source : task.pythonSource), language);
        if (asked.SearchesParameter()) {
            ASSERT_EQ(program.FindParameter(asked.name), std::nullopt);
        }
        ParameterSearch own(program, asked, runs);
        own.Run({});
        ASSERT_EQ(own.Found(), answer);
        EXPECT_EQ(own.Tried(), static_cast<std::int64_t>(values.size()));
        const RunsAnswer right = AnswerFromSearch(asked, own);

        const std::int64_t neighbour = answer - step;
        EXPECT_EQ(CheckRunsAnswer(right, {std::to_string(answer), {}}, program, runs).verdict, Verdict::Right);
        EXPECT_EQ(CheckRunsAnswer(right, {ExamNumber(answer), {}}, program, runs).verdict, Verdict::Right) << "typed with −";
        const RunsCheck near = CheckRunsAnswer(right, {std::to_string(neighbour), {}}, program, runs);
        EXPECT_EQ(near.verdict, Verdict::Wrong);
        EXPECT_NE(near.message.find("при " + AtValue(program, asked, neighbour)), std::string::npos) << near.message;
        const RunsCheck outside = CheckRunsAnswer(right, {std::to_string(asked.high + 1), {}}, program, runs);
        EXPECT_EQ(outside.verdict, Verdict::Wrong);
        EXPECT_NE(outside.message.find("от " + ExamNumber(asked.low) + " до " + ExamNumber(asked.high)), std::string::npos);

        const Deciding why = DecidingRuns(right, program, runs);
        ASSERT_EQ(why.neighbour, neighbour);
        const std::vector<std::string>& before = outputs[outputs.size() - 2];
        const std::vector<std::string>& after = outputs.back();
        ASSERT_EQ(why.pairs.size(), after.size());
        int parting = 0;
        for (std::size_t r = 0; r < why.pairs.size(); ++r) {
            EXPECT_EQ(why.pairs[r].before.outcome.output, before[r]);
            EXPECT_EQ(why.pairs[r].after.outcome.output, after[r]);
            if (before[r] == after[r]) {
                EXPECT_FALSE(why.pairs[r].difference);
                continue;
            }
            ++parting;
            ASSERT_TRUE(why.pairs[r].difference) << r;
            EXPECT_NE(why.pairs[r].differenceText.find("при " + AtValue(program, asked, neighbour)), std::string::npos);
        }
        EXPECT_GE(parting, 1) << "some run must print differently at the neighbour";
    }
}

INSTANTIATE_TEST_SUITE_P(Tasks, SearchedValue, testing::ValuesIn(TasksOverRuns(true)), TaskName);

}  // namespace
