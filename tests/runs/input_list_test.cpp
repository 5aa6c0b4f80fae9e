// Lists of runs pasted as exam papers print them: parsed into the same runs whatever the typography, refused with
// the position of what is wrong.
#include "input_list.h"

#include <gtest/gtest.h>

namespace {

using Runs = std::vector<std::vector<std::string>>;

std::vector<RunInput> Of(const Runs& runs) {
    std::vector<RunInput> inputs;
    for (const auto& numbers : runs) inputs.push_back({numbers});
    return inputs;
}

struct ListCase {
    const char* name;
    const char* text;
    Runs runs;
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class PastedList : public testing::TestWithParam<ListCase> {};

TEST_P(PastedList, ReadsTheRuns) {
    const InputList list = ParseInputList(GetParam().text);
    ASSERT_TRUE(list.Ok()) << list.error->Text();
    EXPECT_EQ(list.runs, Of(GetParam().runs));
}

INSTANTIATE_TEST_SUITE_P(
    Exam, PastedList,
    testing::Values(
        ListCase{"exam_print_with_typographic_minus", "(1, 2); (8, 4); (6, −12)", {{"1", "2"}, {"8", "4"}, {"6", "-12"}}},
        ListCase{"ascii_minus_and_comma_between_runs", "(1,2),(8,4),(6,-12)", {{"1", "2"}, {"8", "4"}, {"6", "-12"}}},
        ListCase{"en_dash_as_minus", "(–3, 5); (0, –0)", {{"-3", "5"}, {"0", "-0"}}},
        ListCase{"semicolons_inside", "(1; 2) (3; 4)", {{"1", "2"}, {"3", "4"}}},
        ListCase{"full_width_parentheses_and_commas", "（1，2）；（−5，7）", {{"1", "2"}, {"-5", "7"}}},
        ListCase{"non_breaking_and_thin_spaces", "(1,\u00a02);\u2009(3,\u202f4)", {{"1", "2"}, {"3", "4"}}},
        ListCase{"sentence_full_stop_and_line_breaks", "(1, 2);\n(11, 2);\r\n(1, 12).\n", {{"1", "2"}, {"11", "2"}, {"1", "12"}}},
        ListCase{"three_numbers_and_a_plus", "(1, +2, 3)", {{"1", "2", "3"}}},
        ListCase{"one_run_a_line", "1 2\n8, 4\n\n6 −12\n", {{"1", "2"}, {"8", "4"}, {"6", "-12"}}},
        ListCase{"single_numbers_by_semicolon", "5; 7; −1", {{"5"}, {"7"}, {"-1"}}},
        ListCase{"byte_order_mark", "\xEF\xBB\xBF(1, 2)", {{"1", "2"}}},
        ListCase{"range", "−2..2", {{"-2"}, {"-1"}, {"0"}, {"1"}, {"2"}}},
        ListCase{"range_with_ellipsis", "3…5", {{"3"}, {"4"}, {"5"}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* text;
    int line;
    int column;
    const char* message;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.text; }

class MalformedList : public testing::TestWithParam<RefusedCase> {};

// The position is where the pupil or teacher must look: line and character, counted as an editor counts them.
TEST_P(MalformedList, IsRefusedWhereItGoesWrong) {
    const InputList list = ParseInputList(GetParam().text);
    ASSERT_FALSE(list.Ok());
    EXPECT_TRUE(list.runs.empty());
    EXPECT_EQ(list.error->line, GetParam().line);
    EXPECT_EQ(list.error->column, GetParam().column);
    EXPECT_EQ(list.error->message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Exam, MalformedList,
    testing::Values(RefusedCase{"(1, 2); (8, x)", 1, 13, "ожидалось число, а встретилось «x»"},
                    RefusedCase{"(1, 2); (8, 4", 1, 9, "скобка не закрыта"},
                    RefusedCase{"(1, 2);\n(−6, 1.5)", 2, 6, "«1.5» — не целое число"},
                    RefusedCase{"(1, 2)) ", 1, 7, "лишняя закрывающая скобка"},
                    RefusedCase{"(1, (2))", 1, 5, "скобка внутри скобок"},
                    RefusedCase{"(1, 2); ()", 1, 9, "пустые скобки: в запуске нет ни одного числа"},
                    RefusedCase{"(1, , 2)", 1, 5, "пропущено число"},
                    RefusedCase{"(1, 2,)", 1, 7, "пропущено число"},
                    RefusedCase{"(1, 2); 3", 1, 9, "число вне скобок: в этом списке каждый запуск записан в скобках"},
                    RefusedCase{"(1, 2). (3, 4)", 1, 7, "точка может стоять только в конце списка"},
                    RefusedCase{"1 2\n3,, 4", 2, 3, "пропущено число"},
                    RefusedCase{"12a", 1, 1, "«12a» — не целое число"},
                    RefusedCase{"", 1, 1, "нет ни одного запуска"},
                    RefusedCase{" ;\n", 1, 1, "нет ни одного запуска"},
                    RefusedCase{"5..1", 1, 1, "начало диапазона больше конца"},
                    RefusedCase{"1..5; 7", 1, 5, "после диапазона ничего не должно быть"},
                    RefusedCase{"1..100001", 1, 1, "в диапазоне больше 100000 чисел"}));

TEST(InputList, PrintsAsTheExamDoes) {
    const std::vector<RunInput> runs = Of({{"1", "2"}, {"6", "-12"}, {"-7"}});
    EXPECT_EQ(ExamText(runs), "(1, 2); (6, −12); (−7)");
    EXPECT_EQ(ExamText(Of({{"5"}, {"-1"}})), "5; −1");
    EXPECT_EQ(ParseInputList(ExamText(runs)).runs, Of({{"1", "2"}, {"6", "-12"}, {"-7"}}));
}

TEST(InputList, RunInputIsWhatTheProgramReads) {
    const RunInput run{{"6", "-12"}};
    EXPECT_EQ(StandardInput(run), "6\n-12\n");
    EXPECT_EQ(StandardInput(run, InputLayout::OneLine), "6 -12\n");
}

TEST(InputList, RangesAreReadOnTheirOwn) {
    EXPECT_EQ(ParseRange("-5 .. 5"), (NumberRange{-5, 5}));
    EXPECT_EQ(ParseRange("−5...−1"), (NumberRange{-5, -1}));
    EXPECT_EQ(ParseRange("1..99999999999999999999"), std::nullopt);
    EXPECT_EQ(ParseRange("1..2..3"), std::nullopt);
    EXPECT_EQ(ParseRange("7"), std::nullopt);
}

}  // namespace
