// The interpreter against Free Pascal: the project's corpus and random programs, output byte for byte,
// final arrays, and for error programs the same kind of error on the same line.
#include "fpc_compare.h"
#include "program_generator.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <sstream>

namespace {

// A program that should run to its end: same output and same arrays.
void ExpectSameRun(const std::string& source, const Ran& mine, const FpcOutcome& fpc) {
    ASSERT_EQ(fpc.exitCode, 0) << "fpc's run failed\n" << source;
    ExpectSameOutcome(source, mine, fpc);
}

// --- the corpus ---------------------------------------------------------------------------------

// The first line of each corpus file says what to expect: { expect: output } or
// { expect: compile-error LINE }, { expect: range-error LINE }, { expect: division-by-zero LINE },
// { expect: endless LINE }.
struct CorpusProgram {
    std::string name;
    std::string source;
    std::string expect;
    int line = 0;
};

std::vector<CorpusProgram> LoadCorpus() {
    std::vector<CorpusProgram> programs;
    for (const auto& entry : std::filesystem::directory_iterator(ARRAYDEMO_PASCAL_CORPUS)) {
        if (entry.path().extension() != ".pas") continue;
        CorpusProgram p;
        p.name = entry.path().stem().string();
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        p.source = text.str();
        static const std::regex header(R"(^\{ expect: ([a-z-]+)(?: (\d+))? \})");
        std::smatch m;
        if (std::regex_search(p.source, m, header)) {
            p.expect = m[1].str();
            p.line = m[2].matched ? std::stoi(m[2].str()) : 0;
        }
        programs.push_back(std::move(p));
    }
    std::sort(programs.begin(), programs.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return programs;
}

class Corpus : public testing::TestWithParam<std::string> {
public:
    // Every corpus program goes through fpc once, all of them in parallel.
    static void SetUpTestSuite() {
        programs_ = LoadCorpus();
        std::vector<std::string> sources;
        for (auto& p : programs_) {
            const pascal::Compilation c = pascal::Compile(p.source);
            sources.push_back(c.Ok() && p.expect == "output" ? WithArrayDump(p.source, DumpStatements(c.layout)) : p.source);
        }
        const auto outcomes = RunWithFpc(sources, 2);
        for (std::size_t i = 0; i < programs_.size(); ++i) fpc_[programs_[i].name] = outcomes[i];
    }
    static inline std::vector<CorpusProgram> programs_;
    static inline std::map<std::string, FpcOutcome> fpc_;
};

TEST_P(Corpus, BehavesAsTheCompiledProgram) {
    const auto it = std::find_if(programs_.begin(), programs_.end(), [](const auto& p) { return p.name == GetParam(); });
    ASSERT_NE(it, programs_.end());
    const CorpusProgram& p = *it;
    const FpcOutcome& fpc = fpc_[p.name];
    const Ran mine = CompileAndRun(p.source);
    if (p.expect == "output") {
        ExpectSameRun(p.source, mine, fpc);
    } else if (p.expect == "compile-error") {
        EXPECT_FALSE(fpc.compiled);
        EXPECT_EQ(fpc.compileErrorLine, p.line) << fpc.compilerLog;
        ASSERT_FALSE(mine.compiled.Ok());
        EXPECT_EQ(mine.compiled.errors.front().pos.line, p.line) << FirstError(mine.compiled);
    } else if (p.expect == "range-error" || p.expect == "division-by-zero") {
        ASSERT_TRUE(fpc.compiled) << fpc.compilerLog;
        EXPECT_EQ(fpc.exitCode, p.expect == "range-error" ? 201 : 200);
        EXPECT_EQ(fpc.runtimeErrorLine, p.line);
        ASSERT_TRUE(mine.compiled.Ok()) << FirstError(mine.compiled);
        EXPECT_EQ(mine.run.end, pascal::RunEnd::RuntimeError);
        EXPECT_EQ(mine.run.error.pos.line, p.line) << mine.run.error.message;
        if (p.expect == "division-by-zero") {
            EXPECT_EQ(mine.run.error.message, "деление на ноль");
        }
        EXPECT_EQ(mine.run.output, fpc.output);
    } else if (p.expect == "endless") {
        ASSERT_TRUE(fpc.compiled) << fpc.compilerLog;
        EXPECT_EQ(fpc.exitCode, 124) << "fpc's run was expected to be stopped by the time limit";
        ASSERT_TRUE(mine.compiled.Ok());
        EXPECT_EQ(mine.run.end, pascal::RunEnd::StepLimit);
        EXPECT_EQ(mine.run.error.message, pascal::StepLimitMessage(pascal::kDefaultStepLimit));
    } else {
        FAIL() << p.name << ": no { expect: ... } header";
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
    if (const char* s = std::getenv("ARRAYDEMO_PASCAL_SEED")) return std::stoull(s);
    return std::random_device{}();
}

int ProgramCount() {
    if (const char* s = std::getenv("ARRAYDEMO_PASCAL_PROGRAMS")) return std::max(1, std::atoi(s));
    return 300;
}

// Every feature, with generated input; about a third of the programs may fail at run time, and then the error
// must be the compiled program's, on its line.
TEST(RandomPrograms, BehaveAsTheCompiledPrograms) {
    const unsigned long long seed = SeedFromEnvironment();
    const int count = ProgramCount();
    std::printf("random programs: %d, seed %llu (ARRAYDEMO_PASCAL_SEED=%llu repeats them)\n", count, seed, seed);
    std::vector<std::string> sources;
    std::vector<std::string> inputs;
    for (int i = 0; i < count; ++i) {
        std::mt19937_64 rng(seed + static_cast<unsigned long long>(i));
        GeneratedProgram p = GenerateProgram(rng);
        sources.push_back(std::move(p.source));
        inputs.push_back(std::move(p.input));
    }
    const Compared both = RunBoth(sources, inputs);
    int failed = 0;
    std::map<int, int> ends;
    for (int i = 0; i < count && failed < 3; ++i) {
        const auto at = static_cast<std::size_t>(i);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", program " + std::to_string(i) + ", input:\n" + inputs[at]);
        ExpectSameOutcome(sources[at], both.mine[at], both.fpc[at]);
        if (testing::Test::HasFailure()) ++failed;
        ++ends[both.fpc[at].exitCode];
    }
    for (const auto& [code, programs] : ends) std::printf("  ended with %d: %d programs\n", code, programs);
}

}  // namespace
