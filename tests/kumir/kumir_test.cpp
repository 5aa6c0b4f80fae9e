// The КуМир front end: what programs print and leave, the errors that stop them (КуМир's own), steps, and refusals.
#include "kumir.h"

#include <gtest/gtest.h>

namespace {

struct Ran {
    kumir::Compilation compiled;
    tree::RunResult run;
};

Ran RunText(const std::string& source, const std::string& input = "") {
    Ran r;
    r.compiled = kumir::Compile(source);
    if (r.compiled.Ok()) r.run = kumir::Run(r.compiled, {.stepLimit = 100000, .input = input});
    return r;
}

struct Output {
    const char* name;
    std::string source;
    std::string input;
    std::string printed;
};

class Prints : public testing::TestWithParam<Output> {};

TEST_P(Prints, WhatKumirPrints) {
    const Ran r = RunText(GetParam().source, GetParam().input);
    ASSERT_TRUE(r.compiled.Ok()) << r.compiled.errors.front().Text();
    EXPECT_EQ(r.run.end, tree::RunEnd::Finished) << r.run.error.Text();
    EXPECT_EQ(r.run.output, GetParam().printed);
}

INSTANTIATE_TEST_SUITE_P(
    Kumir, Prints,
    testing::Values(
        Output{"ForAndTable", "алг\nнач\n  цел i\n  цел таб A[0:4]\n  нц для i от 0 до 4\n    A[i] := i * i\n  кц\n"
                              "  нц для i от 4 до 0 шаг -2\n    вывод A[i], \" \"\n  кц\nкон\n", "", "16 4 0 "},
        Output{"DivModRoundDown", "алг\nнач\n  вывод div(-7, 2), \" \", mod(-7, 2), нс, div(7, 2), mod(7, 2)\nкон\n", "", "-4 1\n31"},
        Output{"WhileTimesAndRepeat", "алг\nнач\n  цел k, n\n  k := 0; n := 1\n  нц пока n < 100\n    n := n * 3\n  кц\n"
                                      "  нц 3 раз\n    k := k + 1\n  кц\n  нц\n    k := k - 2\n  кц при k < 0\n  вывод n, \" \", k\nкон\n",
               "", "243 -1"},
        Output{"IfElseAndChoice", "алг\nнач\n  цел x\n  x := 5\n  если x > 3 то вывод \"big\" иначе вывод \"small\" все\n"
                                  "  выбор\n    при x = 1: вывод 1\n    при x > 4: вывод \" >4\"\n    иначе вывод 0\n  все\nкон\n",
               "", "big >4"},
        Output{"BooleansAndGrid", "цел таб G[1:2, 1:3]\nалг сетка\nнач\n  цел i, j\n  лог f\n  нц для i от 1 до 2\n"
                                  "    нц для j от 1 до 3\n      G[i, j] := i * 10 + j\n    кц\n  кц\n  f := G[2, 3] = 23 и не нет\n"
                                  "  вывод f, \" \", G[1, 2], нс\nкон\n", "", "да 12\n"},
        Output{"InputAndExit", "алг\nнач\n  цел n, s, x\n  ввод n\n  s := 0\n  нц n раз\n    ввод x\n    если x < 0 то выход все\n"
                               "    s := s + x\n  кц\n  вывод s\n  выход\n  вывод \"никогда\"\nкон\n", "5\n1 2 -1 4 5", "3"},
        Output{"CommentsAndCaseOfLetters", "| программа\nалг\nнач\n  цел сумма, N\n  сумма := 0 | начало\n  N := 2\n  вывод сумма + N\nкон\n", "", "2"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Failure {
    const char* name;
    std::string body;
    std::string message;
    int line;
};

class Stops : public testing::TestWithParam<Failure> {};

TEST_P(Stops, WithKumirsErrorOnItsLine) {
    const Ran r = RunText("алг\nнач\n  цел a, b\n  цел таб T[1:3]\n" + GetParam().body + "кон\n");
    ASSERT_TRUE(r.compiled.Ok()) << r.compiled.errors.front().Text();
    ASSERT_EQ(r.run.end, tree::RunEnd::RuntimeError);
    EXPECT_NE(r.run.error.message.find(GetParam().message), std::string::npos) << r.run.error.message;
    EXPECT_EQ(r.run.error.pos.line, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Kumir, Stops,
    testing::Values(Failure{"ReadBeforeAssigned", "  a := 1\n  b := a + b\n", "Нет значения у величины b", 6},
                    Failure{"ElementWithoutValue", "  T[1] := 2\n  a := T[2]\n", "Значение элемента таблицы не определено", 6},
                    Failure{"OutsideTheTable", "  a := 4\n  T[a] := 1\n", "Выход за границу таблицы", 6},
                    Failure{"IntegerOverflow", "  a := 2147483647\n  b := a + 1\n", "Целочисленное переполнение", 6},
                    Failure{"DivisorNotNatural", "  a := 5\n  b := div(a, -1)\n", "Деление на не натуральное число", 6}),
    [](const auto& info) { return std::string(info.param.name); });

struct Refusal {
    const char* name;
    std::string source;
    std::string message;
};

class Refuses : public testing::TestWithParam<Refusal> {};

TEST_P(Refuses, NamingTheMistake) {
    const kumir::Compilation c = kumir::Compile(GetParam().source);
    ASSERT_FALSE(c.Ok());
    EXPECT_NE(c.errors.front().message.find(GetParam().message), std::string::npos) << c.errors.front().Text();
}

INSTANTIATE_TEST_SUITE_P(
    Kumir, Refuses,
    testing::Values(Refusal{"Undeclared", "алг\nнач\n  x := 1\nкон\n", "величина x не описана"},
                    Refusal{"RealDivision", "алг\nнач\n  цел x\n  x := 7 / 2\nкон\n", "div(a, b)"},
                    Refusal{"TypeMismatch", "алг\nнач\n  цел x\n  x := да\nкон\n", "нельзя присвоить"},
                    Refusal{"ChangingTheLoopVariable", "алг\nнач\n  цел i\n  нц для i от 1 до 3\n    i := 2\n  кц\nкон\n", "параметр цикла"},
                    Refusal{"UnclosedLoop", "алг\nнач\n  цел i\n  нц для i от 1 до 3\n    вывод i\nкон\n", "«кц»"},
                    Refusal{"NoAlg", "нач\nкон\n", "«алг»"}),
    [](const auto& info) { return std::string(info.param.name); });

// Steps as for Pascal: the header when the variable is set and after each pass, a step per checked при.
TEST(KumirSteps, ShowTheLinesPascalsRulesShow) {
    const Ran r = RunText("алг\nнач\n  цел i\n  нц для i от 1 до 2\n    вывод i\n  кц\n  выбор\n    при i = 1: вывод 1\n"
                          "    при i = 2: вывод 2\n  все\nкон\n");
    ASSERT_TRUE(r.compiled.Ok());
    std::vector<int> lines;
    for (int k = 1; k <= r.run.trace->StepCount(); ++k) lines.push_back(r.run.trace->LineAt(k));
    EXPECT_EQ(lines, (std::vector<int>{4, 5, 4, 5, 4, 8, 9, 9, 0}));
    EXPECT_EQ(r.run.trace->Layout().Text(CellValue::Bool(true)), "да");
}

}  // namespace
