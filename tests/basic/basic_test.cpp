// The Basic reader: what the dialect's programs print and leave (Basic's blanks around numbers, -1 for true, \ and
// MOD towards zero, FOR's variable past the bound, INPUT reading whole lines), the errors that stop them, what it
// refuses to read, and the lines its steps light.
#include "basic.h"

#include <gtest/gtest.h>

namespace {

struct Ran {
    basic::Compilation compiled;
    tree::RunResult run;
};

Ran RunText(const std::string& source, const std::string& input = "") {
    Ran r;
    r.compiled = basic::Compile(source);
    if (r.compiled.Ok()) r.run = basic::Run(r.compiled, {.stepLimit = 100000, .input = input});
    return r;
}

struct Output {
    const char* name;
    std::string source;
    std::string input;
    std::string printed;
};

class Prints : public testing::TestWithParam<Output> {};

TEST_P(Prints, WhatBasicPrints) {
    const Ran r = RunText(GetParam().source, GetParam().input);
    ASSERT_TRUE(r.compiled.Ok()) << r.compiled.errors.front().Text();
    EXPECT_EQ(r.run.end, tree::RunEnd::Finished) << r.run.error.Text();
    EXPECT_EQ(r.run.output, GetParam().printed);
}

INSTANTIATE_TEST_SUITE_P(
    Basic, Prints,
    testing::Values(
        Output{"BlanksAroundNumbers", "DIM A AS INTEGER\nA = -3\nPRINT 5; A; \"x\"\nPRINT \"s=\"; 0;\nPRINT\nEND\n", "", " 5 -3 x\ns= 0 \n"},
        Output{"ForLeavesItsVariablePastTheBound", "DIM A(1 TO 3) AS INTEGER\nDIM I AS INTEGER\nFOR I = 1 TO 3\n  A(I) = I * I\nNEXT I\n"
                                                  "PRINT I; A(3)\nFOR I = 5 TO 1 STEP -2\n  PRINT I;\nNEXT\nEND\n", "", " 4  9 \n 5  3  1 "},
        Output{"DivisionTowardsZero", "PRINT -7 \\ 2; -7 MOD 2; 7 \\ -2; 2 + 3 * 4 \\ 5 MOD 2\nEND\n", "", "-3 -1 -3  2 \n"},
        Output{"TruthIsMinusOneAndNotWorksOnBits", "DIM A, B AS INTEGER\nA = 3 > 2\nB = NOT A\nPRINT A; B; NOT 5; (1 < 2) AND 6; 1 OR 2\nEND\n",
               "", "-1  0 -6  6  3 \n"},
        Output{"SelectCaseWithRanges", "DIM I AS INTEGER\nFOR I = 1 TO 6\n  SELECT CASE I\n    CASE 1, 3\n      PRINT \"a\";\n"
                                     "    CASE 4 TO 5\n      PRINT \"b\";\n    CASE ELSE\n      PRINT \"c\";\n  END SELECT\nNEXT I\nEND\n", "", "acabbc"},
        Output{"LoopsAndExits", "DIM K, N AS INTEGER\nN = 1\nWHILE N < 100\n  N = N * 3\nWEND\nDO\n  K = K + 1\n  IF K = 4 THEN\n    EXIT DO\n"
                              "  ELSEIF K = 2 THEN\n    N = N + 1\n  ELSE\n    N = N - 1\n  END IF\nLOOP\nDO WHILE K > 0\n  K = K - 3\nLOOP\n"
                              "DO\n  K = K + 5\nLOOP UNTIL K > 7\nPRINT N; K\nEND\n", "", " 242  8 \n"},
        Output{"InputReadsWholeLines", "DIM A, B, C AS INTEGER\nINPUT A\nINPUT B, C\nPRINT A; B; C\nEND\n", "1 2\n3 4 5\n", " 1  3  4 \n"},
        Output{"GridsConstantsAndAbs", "CONST N = 3\nDIM G(1 TO N, -1 TO 1) AS INTEGER\nDIM I, J AS INTEGER\nFOR I = 1 TO N\n"
                                     "  FOR J = -1 TO 1\n    G(I, J) = ABS(I * J - 2)\n  NEXT J\nNEXT I\nPRINT G(3, -1); G(2, 1)\nEND\n",
               "", " 5  0 \n"},
        Output{"EndInTheMiddleStops", "DIM I AS INTEGER\nFOR I = 1 TO 5\n  IF I = 3 THEN\n    END\n  END IF\n  PRINT I;\nNEXT I\nEND\n", "", " 1  2 "}),
    [](const auto& info) { return std::string(info.param.name); });

struct Failure {
    const char* name;
    std::string source;
    std::string message;  // a part of it
    int line;
};

class Stops : public testing::TestWithParam<Failure> {};

TEST_P(Stops, AtTheLineWithBasicsError) {
    const Ran r = RunText(GetParam().source);
    ASSERT_TRUE(r.compiled.Ok()) << r.compiled.errors.front().Text();
    ASSERT_EQ(r.run.end, tree::RunEnd::RuntimeError);
    EXPECT_NE(r.run.error.message.find(GetParam().message), std::string::npos) << r.run.error.message;
    EXPECT_EQ(r.run.error.pos.line, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Basic, Stops,
    testing::Values(Failure{"Overflow", "DIM A AS INTEGER\nA = 2147483647\nA = A + 1\nEND\n", "Переполнение", 3},
                    Failure{"LongIsThirtyTwoBits", "DIM A AS LONG\nA = 65536\nA = A * A\nEND\n", "Переполнение", 3},
                    Failure{"IndexOutside", "DIM A(2 TO 4) AS INTEGER\nDIM I AS INTEGER\nI = 1\nA(I) = 5\nEND\n", "вне границ", 4},
                    Failure{"DivisionByZero", "DIM A AS INTEGER\nPRINT 5 MOD A\nEND\n", "деление на ноль", 2},
                    Failure{"NoMoreInput", "DIM A AS INTEGER\nINPUT A\nEND\n", "ввод закончился", 2}),
    [](const auto& info) { return std::string(info.param.name); });

class Refuses : public testing::TestWithParam<Failure> {};

TEST_P(Refuses, WithAMessageAtTheLine) {
    const Ran r = RunText(GetParam().source);
    ASSERT_FALSE(r.compiled.Ok());
    EXPECT_NE(r.compiled.errors.front().message.find(GetParam().message), std::string::npos) << r.compiled.errors.front().Text();
    EXPECT_EQ(r.compiled.errors.front().pos.line, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Basic, Refuses,
    testing::Values(Failure{"UndeclaredVariable", "DIM A AS INTEGER\nA = 1\nB = A\nEND\n", "не описана", 3},
                    Failure{"RealDivision", "DIM A AS INTEGER\nA = 7 / 2\nEND\n", "\\ и MOD", 2},
                    Failure{"ForWithoutNext", "DIM I AS INTEGER\nFOR I = 1 TO 3\n  PRINT I\nEND\n", "не закрыт словом NEXT", 2},
                    Failure{"NextOfAnotherLoop", "DIM I, J AS INTEGER\nFOR I = 1 TO 3\nNEXT J\nEND\n", "закрывает цикл по I", 3},
                    Failure{"ExitForOutsideFor", "DIM I AS INTEGER\nDO\n  EXIT FOR\nLOOP\nEND\n", "не внутри такого цикла", 3},
                    Failure{"LoopVariableChanged", "DIM I AS INTEGER\nFOR I = 1 TO 3\n  I = 5\nNEXT I\nEND\n", "нельзя менять", 3},
                    Failure{"StringOutsidePrint", "DIM A AS INTEGER\nA = \"x\"\nEND\n", "только в PRINT", 2},
                    Failure{"TypeSuffix", "DIM A AS INTEGER\nA% = 1\nEND\n", "суффиксом", 2},
                    Failure{"SingleLineIf", "DIM A AS INTEGER\nIF A = 0 THEN A = 1\nEND\n", "новую строку", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The lines a run lights: FOR's header on entry and after each pass, LOOP UNTIL on its own line, ELSEIF on its line.
TEST(Steps, LightTheStatementRun) {
    const Ran r = RunText("DIM I, K AS INTEGER\nFOR I = 1 TO 2\n  K = K + I\nNEXT I\nDO\n  K = K - 1\nLOOP UNTIL K < 3\n"
                          "IF K > 5 THEN\n  K = 0\nELSEIF K = 2 THEN\n  K = 1\nEND IF\nEND\n");
    ASSERT_TRUE(r.compiled.Ok()) << r.compiled.errors.front().Text();
    std::vector<int> lines;
    for (int k = 1; k <= r.run.trace->StepCount(); ++k)
        if (r.run.trace->KindAt(k) == FrameKind::Step) lines.push_back(r.run.trace->LineAt(k));
    EXPECT_EQ(lines, (std::vector<int>{2, 3, 2, 3, 2, 6, 7, 8, 10, 11}));
}

}  // namespace
