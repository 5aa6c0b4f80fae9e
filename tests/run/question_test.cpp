// What a question asks, as the practice set's index writes it: read, written back, and refused when malformed.
#include "question.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct AsksCase {
    const char* text;
    std::vector<Asked> asks;
};

void PrintTo(const AsksCase& c, std::ostream* os) { *os << c.text; }

class AsksWritten : public testing::TestWithParam<AsksCase> {};

TEST_P(AsksWritten, ReadsAndWritesBack) {
    EXPECT_EQ(ParseAsks(GetParam().text), GetParam().asks);
    EXPECT_EQ(::AsksText(ParseAsks(GetParam().text)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Index, AsksWritten,
    testing::Values(AsksCase{"array", {{Asked::Kind::Arrays, "", 0}}}, AsksCase{"output", {{Asked::Kind::Output, "", 0}}},
                    AsksCase{"array:B", {{Asked::Kind::Array, "B", 0}}},
                    AsksCase{"variable:s", {{Asked::Kind::Variable, "s", 0}}},
                    AsksCase{"count:12", {{Asked::Kind::Count, "", 12}}},
                    AsksCase{"array:A,variable:max_1,output",
                             {{Asked::Kind::Array, "A", 0}, {Asked::Kind::Variable, "max_1", 0}, {Asked::Kind::Output, "", 0}}}));

Asked OverRuns(Asked::Kind kind, std::string name, std::string printed, int times, std::int64_t low, std::int64_t high) {
    Asked a(kind, std::move(name));
    a.printed = std::move(printed);
    a.times = times;
    a.low = low;
    a.high = high;
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    OverRuns, AsksWritten,
    testing::Values(AsksCase{"runs-count:YES", {OverRuns(Asked::Kind::RunsCount, "", "YES", 0, 0, 0)}},
                    AsksCase{"runs-which:NO", {OverRuns(Asked::Kind::RunsWhich, "", "NO", 0, 0, 0)}},
                    AsksCase{"smallest:A:-20..30:NO:3", {OverRuns(Asked::Kind::SmallestParameter, "A", "NO", 3, -20, 30)}},
                    AsksCase{"largest:K:1..100:ДА:1", {OverRuns(Asked::Kind::LargestParameter, "K", "ДА", 1, 1, 100)}},
                    AsksCase{"smallest-input:1..100000:4/11", {OverRuns(Asked::Kind::SmallestInput, "", "4\n11", 0, 1, 100000)}},
                    AsksCase{"largest-input:-5..5:0", {OverRuns(Asked::Kind::LargestInput, "", "0", 0, -5, 5)}},
                    AsksCase{"runs-count:YES,output", {OverRuns(Asked::Kind::RunsCount, "", "YES", 0, 0, 0), {Asked::Kind::Output}}}));

TEST(AsksWritten, RefusesWhatItCannotRead) {
    for (const char* bad : {"", "arrays", "array:", "variable", "variable:1s", "output:x", "count:0", "count:x", "count",
                            "array:A,", "array:A B", "runs-count", "runs-count:", "runs-which:YES//NO", "smallest:A:1..9:NO",
                            "smallest:A:1..9:NO:0", "smallest:1A:1..9:NO:2", "smallest:A:9..1:NO:2", "smallest:A:1-9:NO:2",
                            "smallest-input:1..9", "largest-input:1..99999999999:5", "largest-input:x..9:5"}) {
        EXPECT_THROW(ParseAsks(bad), std::invalid_argument) << bad;
    }
}

TEST(AsksWritten, BlanksAroundItemsAreIgnored) {
    EXPECT_EQ(ParseAsks(" array:A , output "), (std::vector<Asked>{{Asked::Kind::Array, "A", 0}, {Asked::Kind::Output, "", 0}}));
}

TEST(Question, NoAsksMeansEverything) {
    const Question open{"q", {}};
    EXPECT_TRUE(open.AsksEverything());
    EXPECT_TRUE(open.AsksOutput());
    const Question scalar{"q", {{Asked::Kind::Variable, "s", 0}}};
    EXPECT_FALSE(scalar.AsksOutput());
    EXPECT_TRUE(scalar.NamesVariable("s"));
    EXPECT_FALSE(scalar.NamesVariable("k"));
}

// The practice set writes its questions over runs with the runs and the range left to fill in.
TEST(QuestionText, FillsInTheRunsTheRangeAndWhatIsPrinted) {
    const std::vector<Asked> count = ParseAsks("smallest:A:-5..50:NO:3");
    EXPECT_EQ(FillQuestionText("{n}, {ntimes}: {runs}. A от {low} до {high}: {printed} {times}.", count, "(1, 2); (−3, 4)", 2),
              "2, 2 раза: (1, 2); (−3, 4). A от −5 до 50: «NO» 3 раза.");
    EXPECT_EQ(FillQuestionText("{printed}", ParseAsks("smallest-input:1..9:4/11"), "", 0), "сначала 4, а потом 11");
    EXPECT_EQ(FillQuestionText("{printed}", ParseAsks("smallest-input:1..9:1/2/3"), "", 0), "сначала 1, потом 2, а потом 3");
    for (const auto& [times, words] : std::vector<std::pair<int, std::string>>{{1, "1 раз"}, {2, "2 раза"}, {5, "5 раз"}, {12, "12 раз"}, {22, "22 раза"}}) {
        EXPECT_EQ(FillQuestionText("{times}", ParseAsks("largest:A:1..9:NO:" + std::to_string(times)), "", 0), words);
    }
}

TEST(QuestionText, OutputLinesMatchWordForWord) {
    EXPECT_EQ(OutputLines("4\n11\n"), (std::vector<std::string>{"4", "11"}));
    EXPECT_EQ(OutputLines("4 11"), (std::vector<std::string>{"4 11"}));
    EXPECT_TRUE(PrintsLines("YES\n", "YES"));
    EXPECT_TRUE(PrintsLines(" 4  11\n", "4 11"));
    EXPECT_FALSE(PrintsLines("YES\nNO\n", "YES"));
    EXPECT_FALSE(PrintsLines("4\n11\n", "4 11"));
    EXPECT_FALSE(PrintsLines("", "YES"));
}

}  // namespace
