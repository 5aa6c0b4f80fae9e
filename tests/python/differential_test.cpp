// The Python front end against CPython: the corpus and random programs, output byte for byte, every variable's final
// value, and for failing programs the same error class on the same line.
#include "program_generator.h"
#include "run_helpers.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Shown(const CPythonProgram& p) { return "--- program:\n" + p.source + "--- input:\n" + p.input; }

// Same output, same final variables, and the same end: finished, or the same error class on the same line.
void ExpectSameRun(const CPythonProgram& program, const PyRan& mine, const CPythonOutcome& cpython, int lineBudget = 0) {
    ASSERT_NE(cpython.end, CPythonOutcome::End::Missing) << "CPython did not report\n" << Shown(program);
    ASSERT_NE(cpython.end, CPythonOutcome::End::SyntaxError) << cpython.errorClass << " " << cpython.errorLine << "\n" << Shown(program);
    ASSERT_TRUE(mine.compiled.Ok()) << PyFirstError(mine.compiled) << "\n" << Shown(program);
    // One of our own limits (more cells than the memory panel holds, digits beyond what print takes) is no Python
    // error: up to it the run is CPython's, and CPython goes on past it.
    const bool ownLimit = mine.run.end == tree::RunEnd::RuntimeError && ErrorClass(mine.run.error.message).empty();
    if (ownLimit && cpython.end != CPythonOutcome::End::Endless) {
        EXPECT_TRUE(cpython.output.starts_with(mine.run.output)) << mine.run.error.Text() << "\n" << Shown(program);
        return;
    }
    if (cpython.end != CPythonOutcome::End::Endless) {
        EXPECT_EQ(mine.run.output, cpython.output) << Shown(program);
    }
    if (cpython.end == CPythonOutcome::End::Endless) {
        // Past CPython's line budget we stop at the step limit, or sooner at one of our own limits; a run that ends
        // after more steps than that budget is longer than CPython was given, and tells nothing.
        const bool pastBudget = lineBudget > 0 && mine.run.trace && mine.run.trace->StepCount() > lineBudget;
        EXPECT_TRUE(mine.run.end == tree::RunEnd::StepLimit || ownLimit || pastBudget)
            << mine.run.error.Text() << "\n" << Shown(program);
    } else if (cpython.end == CPythonOutcome::End::Finished) {
        EXPECT_EQ(mine.run.end, tree::RunEnd::Finished) << mine.run.error.Text() << "\n" << Shown(program);
    } else if (cpython.end == CPythonOutcome::End::RuntimeError) {
        EXPECT_EQ(mine.run.end, tree::RunEnd::RuntimeError) << Shown(program);
        EXPECT_EQ(ErrorClass(mine.run.error.message), cpython.errorClass) << mine.run.error.Text() << "\n" << Shown(program);
        EXPECT_EQ(mine.run.error.pos.line, cpython.errorLine) << mine.run.error.Text() << "\n" << Shown(program);
    }
    if (cpython.end != CPythonOutcome::End::Endless) {
        EXPECT_EQ(FinalGlobals(*mine.run.trace), cpython.globals) << Shown(program);
    }
}

// --- the corpus ---------------------------------------------------------------------------------

// The first line says what to expect: "# expect: output", "# expect: error CLASS LINE" (a run-time error),
// "# expect: syntax CLASS LINE" (CPython does not compile it), "# expect: refused LINE" (CPython runs it, the subset
// does not), "# expect: endless". NAME.in beside NAME.py is the input.
struct CorpusProgram {
    std::string name;
    CPythonProgram program;
    std::string expect;
    std::string errorClass;
    int line = 0;
};

std::vector<CorpusProgram> LoadCorpus() {
    std::vector<CorpusProgram> programs;
    for (const auto& entry : std::filesystem::directory_iterator(ARRAYDEMO_PYTHON_CORPUS)) {
        if (entry.path().extension() != ".py") continue;
        CorpusProgram p;
        p.name = entry.path().stem().string();
        p.program.source = ReadFile(entry.path());
        std::filesystem::path input = entry.path();
        input.replace_extension(".in");
        if (std::filesystem::exists(input)) p.program.input = ReadFile(input);
        static const std::regex header(R"(^# expect: ([a-z]+)(?: ([A-Za-z]+))?(?: (\d+))?)");
        std::smatch m;
        if (std::regex_search(p.program.source, m, header)) {
            p.expect = m[1].str();
            p.errorClass = m[2].str();
            p.line = m[3].matched ? std::stoi(m[3].str()) : 0;
        }
        programs.push_back(std::move(p));
    }
    std::sort(programs.begin(), programs.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return programs;
}

class Corpus : public testing::TestWithParam<std::string> {
public:
    static void SetUpTestSuite() {
        programs_ = LoadCorpus();
        std::vector<CPythonProgram> batch;
        for (const auto& p : programs_) batch.push_back(p.program);
        const auto outcomes = RunWithCPython(batch);
        for (std::size_t i = 0; i < programs_.size(); ++i) cpython_[programs_[i].name] = outcomes[i];
    }
    static inline std::vector<CorpusProgram> programs_;
    static inline std::map<std::string, CPythonOutcome> cpython_;
};

TEST_P(Corpus, BehavesAsCPython) {
    const auto it = std::find_if(programs_.begin(), programs_.end(), [](const auto& p) { return p.name == GetParam(); });
    ASSERT_NE(it, programs_.end());
    const CorpusProgram& p = *it;
    const CPythonOutcome& cpython = cpython_[p.name];
    const PyRan mine = PyCompileAndRun(p.program.source, p.program.input);
    if (p.expect == "output") {
        EXPECT_EQ(cpython.end, CPythonOutcome::End::Finished) << cpython.errorClass << " " << cpython.errorLine;
        ExpectSameRun(p.program, mine, cpython);
    } else if (p.expect == "error") {
        EXPECT_EQ(cpython.end, CPythonOutcome::End::RuntimeError);
        EXPECT_EQ(cpython.errorClass, p.errorClass);
        EXPECT_EQ(cpython.errorLine, p.line);
        ExpectSameRun(p.program, mine, cpython);
    } else if (p.expect == "syntax") {
        EXPECT_EQ(cpython.end, CPythonOutcome::End::SyntaxError);
        EXPECT_EQ(cpython.errorClass, p.errorClass);
        EXPECT_EQ(cpython.errorLine, p.line);
        ASSERT_FALSE(mine.compiled.Ok());
        EXPECT_EQ(ErrorClass(mine.compiled.errors.front().message), p.errorClass) << PyFirstError(mine.compiled);
        EXPECT_EQ(mine.compiled.errors.front().pos.line, p.line) << PyFirstError(mine.compiled);
        EXPECT_EQ(mine.compiled.errors.size(), 1u) << "CPython reports one syntax error";
    } else if (p.expect == "refused") {
        EXPECT_NE(cpython.end, CPythonOutcome::End::SyntaxError) << "CPython compiles what the subset refuses";
        ASSERT_FALSE(mine.compiled.Ok());
        EXPECT_EQ(mine.compiled.errors.front().pos.line, p.line) << PyFirstError(mine.compiled);
        EXPECT_EQ(ErrorClass(mine.compiled.errors.front().message), "") << "a refusal is not a Python error";
    } else if (p.expect == "endless") {
        EXPECT_EQ(cpython.end, CPythonOutcome::End::Endless);
        ASSERT_TRUE(mine.compiled.Ok()) << PyFirstError(mine.compiled);
        EXPECT_EQ(mine.run.end, tree::RunEnd::StepLimit);
        EXPECT_EQ(mine.run.error.message, tree::StepLimitMessage(tree::kDefaultStepLimit));
    } else {
        FAIL() << p.name << ": no \"# expect: ...\" line";
    }
}

std::vector<std::string> CorpusNames() {
    std::vector<std::string> names;
    for (const auto& p : LoadCorpus()) names.push_back(p.name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Programs, Corpus, testing::ValuesIn(CorpusNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// --- random programs --------------------------------------------------------------------------------

unsigned long long SeedFromEnvironment() {
    if (const char* s = std::getenv("ARRAYDEMO_PYTHON_SEED")) return std::stoull(s);
    return std::random_device{}();
}

int ProgramCount() {
    if (const char* s = std::getenv("ARRAYDEMO_PYTHON_PROGRAMS")) return std::max(1, std::atoi(s));
    return 400;
}

TEST(RandomPrograms, BehaveAsCPython) {
    const unsigned long long seed = SeedFromEnvironment();
    const int count = ProgramCount();
    std::printf("random Python programs: %d, seed %llu (ARRAYDEMO_PYTHON_SEED=%llu repeats them)\n", count, seed, seed);
    std::vector<CPythonProgram> programs;
    for (int i = 0; i < count; ++i) {
        std::mt19937_64 rng(seed + static_cast<unsigned long long>(i));
        GeneratedProgram g = GeneratePythonProgram(rng);
        programs.push_back({std::move(g.source), std::move(g.input)});
    }
    if (const char* dump = std::getenv("ARRAYDEMO_PYTHON_DUMP")) {  // to look at the programs by hand
        for (std::size_t i = 0; i < programs.size(); ++i) {
            std::ofstream(std::string(dump) + "/" + std::to_string(i) + ".py") << programs[i].source;
            std::ofstream(std::string(dump) + "/" + std::to_string(i) + ".in") << programs[i].input;
        }
    }
    constexpr int kLineBudget = 20000;
    const auto outcomes = RunWithCPython(programs, kLineBudget);
    int failed = 0;
    std::map<std::string, int> ends;
    for (int i = 0; i < count && failed < 3; ++i) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", program " + std::to_string(i));
        const auto& program = programs[static_cast<std::size_t>(i)];
        const PyRan mine = PyCompileAndRun(program.source, program.input);
        ExpectSameRun(program, mine, outcomes[static_cast<std::size_t>(i)], kLineBudget);
        const CPythonOutcome& o = outcomes[static_cast<std::size_t>(i)];
        const bool ownLimit = mine.run.end == tree::RunEnd::RuntimeError && ErrorClass(mine.run.error.message).empty();
        ++ends[ownLimit ? "our limit" : o.end == CPythonOutcome::End::Finished ? "finished" : o.end == CPythonOutcome::End::Endless ? "endless" : o.errorClass];
        if (testing::Test::HasFailure()) ++failed;
    }
    for (const auto& [end, n] : ends) std::printf("  %s: %d\n", end.c_str(), n);
}

}  // namespace
