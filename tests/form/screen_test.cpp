// The screen: writes, line breaks and the closing message, as the printed text a pupil reads.
#include "probe.h"

#include <gtest/gtest.h>

namespace {

struct StopCase {
    const char* name;
    int calls;  // steps since Start before Stop is pressed
    std::vector<std::string> screenAfterStop;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

const std::string kMessage(kClosingMessage);

const StopCase kStops[] = {
    {"BeforeFirstWrite_AfterStep0", 1, {kMessage}},
    {"BeforeFirstWrite_AfterStep30", 24, {kMessage}},
    {"DuringFirstPrinting", 29, {"  2  3  4", kMessage}},
    {"AfterFirstPrintingBeforeWriteln", 46, {kFirstRow, kMessage}},
    {"AfterWriteln", 47, {kFirstRow, kMessage}},
    {"DuringExchange", 55, {kFirstRow, kMessage}},
    {"DuringSecondPrinting", 67, {kFirstRow, " 11 10", kMessage}},
    {"AfterSecondPrinting", 86, {kFirstRow, kSecondRow, kMessage}},
};

class StopAtMoment : public testing::TestWithParam<StopCase> {};

TEST_P(StopAtMoment, AddsClosingMessageAsOwnLine) {
    DemonstrationForm form;
    Play(form, "S" + Repeat('N', GetParam().calls - 1) + "X");
    EXPECT_EQ(form.mOut->Lines.All(), GetParam().screenAfterStop);
}

INSTANTIATE_TEST_SUITE_P(ClosingMessage, StopAtMoment, testing::ValuesIn(kStops),
                         [](const testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

TEST(Screen, FirstNumberLandsOnFirstLineOfClearedScreen) {
    DemonstrationForm form;
    Play(form, "SX");  // leaves the closing message, which the next run clears
    Play(form, "S" + Repeat('N', 24));
    EXPECT_EQ(form.mOut->Lines.All(), std::vector<std::string>{"  2"});
}

TEST(Screen, WritelnStartsSecondRowWithNoEmptyLineBetween) {
    DemonstrationForm form;
    Play(form, "S" + Repeat('N', 46));
    EXPECT_EQ(form.mOut->Lines.All(), (std::vector<std::string>{kFirstRow, ""}));
    Play(form, Repeat('N', 18));
    EXPECT_EQ(form.mOut->Lines.All(), (std::vector<std::string>{kFirstRow, " 11"}));
}

}  // namespace
