// Random, mutated and pathological inputs: always a refusal with a line inside the text, or a run that ends.
// Built into the sanitizer build as well, where any memory error aborts the test.
#include "run_helpers.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace {

constexpr int kStepLimit = 20'000;

std::vector<std::string> Seeds() {
    std::vector<std::string> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(ARRAYDEMO_PYTHON_CORPUS)) {
        if (entry.path().extension() != ".py") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        seeds.push_back(text.str());
    }
    return seeds;
}

const std::vector<std::string> kPieces = {
    "if", "elif", "else", ":", "for", "in", "range(", "while", "break", "continue", "pass", "print(", ")", "(", "[",
    "]", "{", "}", ",", "=", "==", "+=", "//=", "**", "//", "%", "-", "+", "*", "/", "<", "<=", "!=", "and", "or",
    "not", "True", "False", "None", "a", "i", "x", "a[i]", "a.append(", "a.pop(", "len(", "sum(", "min(", "max(",
    "abs(", "int(input())", "map(int, input().split())", "list(", "0", "1", "-1", "10", "9223372036854775807",
    "99999999999999999999999", "1.5", "0x1F", "007", "1_000", "'текст'", "'", "\"", "'''", "\"\"\"", "f'{x}'",
    "#", "\n", "    ", "\t", " ", "\\", "\\\n", ";", "def", "class", "return", "lambda", "import", "@", "$", "?",
    "\xD0", "\xFF", "\0", "sep=", "end=", "[0] * 5", "a, b = b, a", "\r", "\f"};

class Fuzz : public testing::Test {
protected:
    void SetUp() override {
        const char* s = std::getenv("ARRAYDEMO_FUZZ_SEED");
        seed_ = s ? std::stoull(s) : std::random_device{}();
        const char* n = std::getenv("ARRAYDEMO_FUZZ_INPUTS");
        inputs_ = n ? std::max(1, std::atoi(n)) : 3000;
        std::printf("fuzz seed %llu (ARRAYDEMO_FUZZ_SEED repeats it), %d inputs per kind\n", seed_, inputs_);
        rng_.seed(seed_);
    }

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    // The property: every error has a line inside the text, a column and a message; or the run ends.
    void Check(const std::string& input) {
        const python::Compilation c = python::Compile(input);
        int lines = 1;
        for (std::size_t i = 0; i < input.size(); ++i)
            if (input[i] == '\n' || (input[i] == '\r' && (i + 1 >= input.size() || input[i + 1] != '\n'))) ++lines;
        if (!c.Ok()) {
            ASSERT_FALSE(c.errors.empty()) << Shown(input);
            for (const auto& e : c.errors) {
                ASSERT_GE(e.pos.line, 1) << Shown(input);
                ASSERT_LE(e.pos.line, lines) << e.Text() << "\n" << Shown(input);
                ASSERT_GE(e.pos.column, 1) << Shown(input);
                ASSERT_FALSE(e.message.empty()) << Shown(input);
            }
            return;
        }
        const tree::RunResult run = python::Run(c, {kStepLimit, "1\n2 3\n4 5 6\n"});
        ASSERT_GE(run.trace->StepCount(), 1) << Shown(input);
        ASSERT_NE(run.trace->KindAt(run.trace->StepCount()), FrameKind::Step) << Shown(input);
        ASSERT_LE(run.trace->StepCount(), kStepLimit + 1);
        if (run.end != tree::RunEnd::Finished) {
            ASSERT_GE(run.error.pos.line, 1) << Shown(input);
            ASSERT_LE(run.error.pos.line, lines) << Shown(input);
        }
    }

    std::string Shown(const std::string& input) const {
        return "seed " + std::to_string(seed_) + ", input:\n" + input.substr(0, 2000);
    }

    std::string Piece() { return kPieces[static_cast<std::size_t>(Int(0, static_cast<int>(kPieces.size()) - 1))]; }

    std::string Mutate(std::string s) {
        const int edits = Int(1, 6);
        for (int e = 0; e < edits; ++e) {
            const int at = s.empty() ? 0 : Int(0, static_cast<int>(s.size()) - 1);
            const auto pos = static_cast<std::size_t>(at);
            switch (Int(0, 5)) {
            case 0: s.erase(pos, static_cast<std::size_t>(Int(1, 20))); break;
            case 1: s.insert(pos, Piece()); break;
            case 2: s.insert(pos, s.substr(pos, static_cast<std::size_t>(Int(1, 60)))); break;
            case 3:
                if (!s.empty()) s[pos] = static_cast<char>(Int(0, 255));
                break;
            case 4: s.insert(pos, std::string(static_cast<std::size_t>(Int(1, 8)), ' ')); break;
            default: s.insert(pos, "\n"); break;
            }
        }
        return s;
    }

    unsigned long long seed_ = 0;
    int inputs_ = 0;
    std::mt19937_64 rng_;
};

TEST_F(Fuzz, RandomBytesGiveErrorsWithLines) {
    for (int i = 0; i < inputs_ && !HasFatalFailure(); ++i) {
        std::string input(static_cast<std::size_t>(Int(0, 300)), '\0');
        for (char& c : input) c = static_cast<char>(Int(0, 255));
        Check(input);
    }
}

TEST_F(Fuzz, TokenSoupGivesAProgramOrErrorsWithLines) {
    for (int i = 0; i < inputs_ && !HasFatalFailure(); ++i) {
        std::string input;
        const int count = Int(0, 120);
        for (int t = 0; t < count; ++t) input += Piece() + (Int(0, 3) == 0 ? "" : " ");
        Check(input);
    }
}

TEST_F(Fuzz, MutatedProgramsGiveAProgramOrErrorsWithLines) {
    const auto seeds = Seeds();
    ASSERT_FALSE(seeds.empty());
    for (int i = 0; i < inputs_ && !HasFatalFailure(); ++i)
        Check(Mutate(seeds[static_cast<std::size_t>(Int(0, static_cast<int>(seeds.size()) - 1))]));
}

TEST_F(Fuzz, DeepNestingAndIndentationAreRefusedWithoutExhaustingTheStack) {
    auto repeat = [](const std::string& piece, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += piece;
        return s;
    };
    std::string indented;
    for (int depth = 0; depth < 150; ++depth) indented += std::string(static_cast<std::size_t>(depth), ' ') + "if 1:\n";
    indented += std::string(150, ' ') + "x = 1\n";
    std::string tabs;
    for (int depth = 0; depth < 120; ++depth) tabs += std::string(static_cast<std::size_t>(depth), '\t') + "while 0:\n";
    tabs += std::string(120, '\t') + "pass\n";
    const std::vector<std::string> inputs = {
        "x = " + repeat("(", 20000) + "1" + repeat(")", 20000) + "\n",
        "x = " + repeat("[", 20000) + "1" + repeat("]", 20000) + "\n",
        "x = " + repeat("-", 20000) + "1\n",
        "x = " + repeat("not ", 20000) + "1\n",
        "x = " + repeat("1 + ", 20000) + "1\n",
        "x = " + repeat("2 ** ", 20000) + "1\n",
        "x = " + repeat("1 < ", 20000) + "1\n",
        "x = " + repeat("1 and ", 20000) + "1\n",
        "a = [0]\nx = " + repeat("a[", 20000) + "0" + repeat("]", 20000) + "\n",
        indented,
        tabs,
        repeat("x = 1\n", 20000),
        repeat("if 1: pass\n", 20000),
        repeat("'", 20001),
        repeat("\"\"\"", 3),
        repeat("\\\n", 20000),
        repeat("#", 20000),
        "x = 1\n" + repeat(" ", 20000) + "y = 2\n",
    };
    for (const auto& input : inputs) {
        Check(input);
        if (HasFatalFailure()) return;
    }
    // A long but reasonable expression still compiles.
    EXPECT_TRUE(python::Compile("x = " + repeat("1 + ", 50) + "1\n").Ok());
}

}  // namespace
