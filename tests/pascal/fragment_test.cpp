// Fragments from exam papers: declarations read from a task's text, names found, the program wrapped around them,
// and the fragment's own lines kept for the listing, the steps and the messages.
#include "fragment.h"
#include "run_helpers.h"

namespace {

using pascal::Declaration;

std::vector<std::string> Described(const std::vector<Declaration>& declarations) {
    std::vector<std::string> texts;
    for (const auto& d : declarations) texts.push_back(d.Pascal());
    return texts;
}

struct TaskTextCase {
    const char* name;
    const char* text;
    std::vector<std::string> declared;
};

void PrintTo(const TaskTextCase& c, std::ostream* os) { *os << c.name; }

class TaskText : public testing::TestWithParam<TaskTextCase> {};

TEST_P(TaskText, NamesTheArraysWithTheirBounds) {
    EXPECT_EQ(Described(pascal::ArraysInTaskText(GetParam().text)), GetParam().declared);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TaskText,
    testing::Values(
        TaskTextCase{"OneArray", "Дан фрагмент программы, обрабатывающий массив A[1..10].", {"A: array[1..10] of integer"}},
        TaskTextCase{"Grid",
                     "Значения элементов двумерного массива A[1..10, 1..10] задаются с помощью следующего фрагмента программы",
                     {"A: array[1..10, 1..10] of integer"}},
        TaskTextCase{"SeveralAndNegative", "Массивы Dat[0..9] и B[-5 .. 5]; индексы от 0 до 9, снова Dat[0..9].",
                     {"Dat: array[0..9] of integer", "B: array[-5..5] of integer"}},
        // Cyrillic А and the typographic ellipsis and minus, as a word processor leaves them.
        TaskTextCase{"CyrillicLookAlikesAndTypography", "массив А[1…10] и C[−2..2]",
                     {"A: array[1..10] of integer", "C: array[-2..2] of integer"}},
        TaskTextCase{"NotDeclarations", "значения A[i] при i = 1, элемент A[2], отрезок [1..5] и B[5..1]", {}}),
    [](const testing::TestParamInfo<TaskTextCase>& info) { return std::string(info.param.name); });

TEST(Declarations, ParseEveryForm) {
    const std::vector<std::pair<const char*, const char*>> forms = {
        {"A[1..10]", "A: array[1..10] of integer"},
        {" A [0..10, 0..10] of int64 ", "A: array[0..10, 0..10] of int64"},
        {"flag: boolean", "flag: boolean"},
        {"s: longint", "s: integer"},
        {"N = 10", "N = 10"},
        {"N = -3", "N = -3"},
    };
    for (const auto& [text, pascal] : forms) {
        const auto d = pascal::ParseDeclaration(text);
        ASSERT_TRUE(d) << text;
        EXPECT_EQ(d->Pascal(), pascal);
    }
    for (const char* bad : {"", "A", "A[1..]", "A[5..1]", "A[1..3] of real", "s: real", "A[1..3, ]", "A[1..3] x"})
        EXPECT_FALSE(pascal::ParseDeclaration(bad)) << bad;
}

TEST(Fragment, IsTextWithoutTheProgramsFrame) {
    EXPECT_TRUE(pascal::IsFragment("for i := 1 to 10 do\n  A[i] := i;"));
    EXPECT_TRUE(pascal::IsFragment("begin\n  s := 0\nend;"));
    EXPECT_FALSE(pascal::IsFragment("var i: integer;\nbegin\n  i := 1\nend."));
    EXPECT_FALSE(pascal::IsFragment("program p;\nbegin\nend"));
}

TEST(Fragment, IsWrappedWithItsNamesDeclaredAndItsLinesKept) {
    const std::string fragment = "s := 0;\nfor i := 1 to 10 do\n  s := s + A[i] * K;\nwriteln(s, done)";
    const auto w = pascal::WrapFragment(fragment, {*pascal::ParseDeclaration("A[1..10]"), *pascal::ParseDeclaration("K = 3"),
                                                   *pascal::ParseDeclaration("done: boolean"), *pascal::ParseDeclaration("B[1..2]")});
    ASSERT_TRUE(w.Ok());
    EXPECT_EQ(w.program,
              "program fragment;\nconst\n  K = 3;\nvar\n  s, i: integer;\n  done: boolean;\n  A: array[1..10] of integer;\nbegin\n"
              "s := 0;\nfor i := 1 to 10 do\n  s := s + A[i] * K;\nwriteln(s, done)\nend.\n");
    EXPECT_EQ(w.firstLine, 9);
    EXPECT_EQ(w.FragmentLine(9), 1);
    EXPECT_EQ(w.FragmentLine(12), 4);
    EXPECT_EQ(w.FragmentLine(13), 0);

    const pascal::Compilation c = pascal::CompileFragment(w);
    ASSERT_TRUE(c.Ok()) << FirstError(c);
    EXPECT_EQ(c.listing, (std::vector<std::string>{"s := 0;", "for i := 1 to 10 do", "  s := s + A[i] * K;", "writeln(s, done)"}));
    EXPECT_EQ(c.initialBlock, (std::vector<int>{}));  // the array's declaration is not part of the listing
    const pascal::RunResult run = pascal::Run(c);
    ASSERT_EQ(run.end, pascal::RunEnd::Finished);
    EXPECT_EQ(run.output, "0FALSE\n");
    std::vector<int> lines;
    for (int k = 1; k <= 5; ++k) lines.push_back(run.trace->LineAt(k));
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 3, 2, 3}));
    EXPECT_EQ(run.trace->FrameAt(3).block, (std::vector<int>{2, 3}));
}

TEST(Fragment, ErrorsArePlacedOnTheFragmentsLines) {
    const auto w = pascal::WrapFragment("x := 1;\nif x > 0 then\n  y := x div 0;", {});
    ASSERT_TRUE(w.Ok());
    const pascal::Compilation c = pascal::CompileFragment(w);
    ASSERT_FALSE(c.Ok());
    EXPECT_EQ(FirstError(c), "строка 3, позиция 10: деление на ноль");

    const auto run = pascal::WrapFragment("A[1] := 5;\nx := 0;\nA[x] := 1;", {*pascal::ParseDeclaration("A[1..3]")});
    const pascal::RunResult r = pascal::Run(pascal::CompileFragment(run));
    EXPECT_EQ(r.end, pascal::RunEnd::RuntimeError);
    EXPECT_EQ(r.error.Text(), "строка 3, позиция 3: индекс 0 вне границ массива A[1..3]");
}

TEST(Fragment, AnArrayWithoutBoundsOrWithTheWrongShapeIsNamed) {
    const auto missing = pascal::WrapFragment("s := 0;\nfor i := 1 to 5 do\n  s := s + B[i, i];", {});
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_EQ(missing.errors[0].Text(), "строка 3, позиция 12: не известны границы массива «B»: укажите их, например B[1..10, 1..10]");
    const auto shape = pascal::WrapFragment("A[1][2] := 0", {*pascal::ParseDeclaration("A[1..3]")});
    ASSERT_EQ(shape.errors.size(), 1u);
    EXPECT_EQ(shape.errors[0].Text(), "строка 1, позиция 1: массив «A» объявлен одномерным, а во фрагменте у него два индекса");
}

}  // namespace
