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

TEST(AsksWritten, RefusesWhatItCannotRead) {
    for (const char* bad : {"", "arrays", "array:", "variable", "variable:1s", "output:x", "count:0", "count:x", "count",
                            "array:A,", "array:A B"}) {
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

}  // namespace
