// Random, mutated and pathological inputs: always a program or errors with positions, never a crash or a hang.
// Built into the sanitizer build as well, where any memory error aborts the test.
#include "builtin_trace.h"
#include "run_helpers.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace {

constexpr int kStepLimit = 20'000;

std::vector<std::string> Seeds() {
    std::vector<std::string> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(ARRAYDEMO_PASCAL_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        seeds.push_back(text.str());
    }
    std::string builtin;
    for (const auto& line : BuiltinListing()) builtin += line + "\n";
    seeds.push_back(builtin);
    return seeds;
}

const std::vector<std::string> kPieces = {
    "begin", "end", "end.", "var", "const", "program", "array", "[", "]", "of", "integer", "..", ":", ";", ",", ".",
    ":=", "for", "to", "downto", "do", "while", "repeat", "until", "if", "then", "else", "write", "writeln", "(", ")",
    "+", "-", "*", "/", "div", "mod", "and", "or", "not", "=", "<>", "<", "<=", ">", ">=", "i", "A", "A[i]", "N",
    "0", "1", "-1", "10", "2147483647", "2147483648", "99999999999999999999", "1.5", "'текст'", "'", "''", "#65",
    "#999", "{", "}", "(*", "*)", "//", "\n", " ", "\t", "true", "false", "readln", "real", "procedure", "x:",
    "\xD0", "\xFF", "\0", "$", "@", "case", "otherwise", "inc", "dec", "read", "break", "continue", "exit", "abs",
    "sqr", "odd", "boolean", "int64", "longint", "array[1..2, 0..3]", "of array[1..2] of", "A[i, j]", "A[i][j]",
    "\xEF\xBB\xBF", "{ {", "(* (*", "(*)", "9223372036854775807", "-2147483648", "b: boolean;", "q: int64;"};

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

    // The property: errors all carry a position inside the text and a message, or the program runs to an end.
    void Check(const std::string& input) {
        const pascal::Compilation c = pascal::Compile(input);
        const int lines = static_cast<int>(std::count(input.begin(), input.end(), '\n')) + 1;
        if (!c.Ok()) {
            ASSERT_FALSE(c.errors.empty()) << Shown(input);
            for (const auto& e : c.errors) {
                ASSERT_GE(e.pos.line, 1) << Shown(input);
                ASSERT_LE(e.pos.line, lines) << Shown(input);
                ASSERT_GE(e.pos.column, 1) << Shown(input);
                ASSERT_FALSE(e.message.empty()) << Shown(input);
            }
            return;
        }
        ASSERT_TRUE(c.errors.empty());
        const pascal::RunResult run = pascal::Run(c, {kStepLimit, RandomInput()});
        ASSERT_GE(run.trace->StepCount(), 1) << Shown(input);
        ASSERT_NE(run.trace->KindAt(run.trace->StepCount()), FrameKind::Step) << Shown(input);
        ASSERT_LE(run.trace->StepCount(), kStepLimit + 1);
    }

    // What a program reads: numbers, blanks, line ends and now and then something that is no number.
    std::string RandomInput() {
        static const std::vector<std::string> words = {"1", "-7", "2147483648", "$ff", "x", " ", "\n", "\r\n", "12a", "\t"};
        std::string input;
        const int count = Int(0, 8);
        for (int i = 0; i < count; ++i) input += words[static_cast<std::size_t>(Int(0, static_cast<int>(words.size()) - 1))] + " ";
        return input;
    }

    std::string Shown(const std::string& input) const {
        return "seed " + std::to_string(seed_) + ", input:\n" + input.substr(0, 2000);
    }

    std::string Mutate(std::string s) {
        const int edits = Int(1, 6);
        for (int e = 0; e < edits; ++e) {
            const int at = s.empty() ? 0 : Int(0, static_cast<int>(s.size()) - 1);
            const auto pos = static_cast<std::size_t>(at);
            switch (Int(0, 4)) {
            case 0: s.erase(pos, static_cast<std::size_t>(Int(1, 20))); break;
            case 1: s.insert(pos, kPieces[static_cast<std::size_t>(Int(0, static_cast<int>(kPieces.size()) - 1))]); break;
            case 2: s.insert(pos, s.substr(pos, static_cast<std::size_t>(Int(1, 60)))); break;
            case 3:
                if (!s.empty()) s[pos] = static_cast<char>(Int(0, 255));
                break;
            default: s.insert(pos, " "); break;
            }
        }
        return s;
    }

    unsigned long long seed_ = 0;
    int inputs_ = 0;
    std::mt19937_64 rng_;
};

TEST_F(Fuzz, RandomBytesGiveErrorsWithPositions) {
    for (int i = 0; i < inputs_ && !HasFatalFailure(); ++i) {
        std::string input(static_cast<std::size_t>(Int(0, 300)), '\0');
        for (char& c : input) c = static_cast<char>(Int(0, 255));
        Check(input);
    }
}

TEST_F(Fuzz, TokenSoupGivesAProgramOrErrorsWithPositions) {
    for (int i = 0; i < inputs_ && !HasFatalFailure(); ++i) {
        std::string input;
        const int count = Int(0, 120);
        for (int t = 0; t < count; ++t) input += kPieces[static_cast<std::size_t>(Int(0, static_cast<int>(kPieces.size()) - 1))] + " ";
        Check(input);
    }
}

TEST_F(Fuzz, MutatedProgramsGiveAProgramOrErrorsWithPositions) {
    const auto seeds = Seeds();
    for (int i = 0; i < inputs_ && !HasFatalFailure(); ++i)
        Check(Mutate(seeds[static_cast<std::size_t>(Int(0, static_cast<int>(seeds.size()) - 1))]));
}

TEST_F(Fuzz, DeepNestingAndLongChainsAreRefusedWithoutExhaustingTheStack) {
    auto repeat = [](const std::string& piece, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += piece;
        return s;
    };
    const std::string head = "var i: integer; A: array[0..3] of integer;\nbegin\n";
    const std::vector<std::string> inputs = {
        head + "i := " + repeat("(", 20000) + "1" + repeat(")", 20000) + ";\nend.",
        head + repeat("begin ", 20000) + repeat("end; ", 20000) + "\nend.",
        head + "i := " + repeat("-", 20000) + "1;\nend.",
        head + "i := " + repeat("1 + ", 20000) + "1;\nend.",
        head + "i := " + repeat("1 * ", 20000) + "1;\nend.",
        head + repeat("if i < 1 then ", 20000) + "i := 1;\nend.",
        head + repeat("for i := 0 to 1 do ", 20000) + "A[i] := 1;\nend.",
        head + "i := " + repeat("A[", 20000) + "0" + repeat("]", 20000) + ";\nend.",
        head + repeat("repeat ", 20000) + repeat("until true; ", 20000) + "\nend.",
        head + repeat("case i of 1: ", 20000) + "i := 1" + repeat(" end", 20000) + ";\nend.",
        head + "inc(" + repeat("A[", 20000) + "0" + repeat("]", 20000) + ");\nend.",
        head + "i := " + repeat("abs(", 20000) + "1" + repeat(")", 20000) + ";\nend.",
        head + "i := " + repeat("not ", 20000) + "1;\nend.",
        head + repeat("i := 1;\n", 20000) + "end.",
        repeat("{", 20000),
        repeat("(*", 20000),
        repeat("{", 20000) + repeat("}", 19999),
        repeat("'", 20001),
    };
    for (const auto& input : inputs) {
        Check(input);
        if (HasFatalFailure()) return;
    }
    // A long but reasonable program still compiles.
    EXPECT_TRUE(pascal::Compile(head + "i := " + repeat("1 + ", 50) + "1;\nend.").Ok());
}

}  // namespace
