// Errors: compile errors all listed with positions in Russian, runtime errors end the run at their step.
#include "run_helpers.h"

namespace {

struct CompileCase {
    const char* name;
    const char* source;
    const char* firstError;
};

void PrintTo(const CompileCase& c, std::ostream* os) { *os << c.name; }

class CompileError : public testing::TestWithParam<CompileCase> {};

TEST_P(CompileError, RefusedWithLineColumnAndReason) {
    const pascal::Compilation c = pascal::Compile(GetParam().source);
    EXPECT_FALSE(c.Ok());
    EXPECT_EQ(FirstError(c), GetParam().firstError);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, CompileError,
    testing::Values(
        CompileCase{"MissingSemicolon", "var i, j: integer;\nbegin\n  i := 1\n  j := 2\nend.",
                    "строка 4, позиция 3: ожидалось «;», а встретилось имя"},
        CompileCase{"UnknownName", "var i: integer;\nbegin\n  i := k + 1;\nend.", "строка 3, позиция 8: неизвестное имя «k»"},
        CompileCase{"OrdByName", "var i: integer;\nbegin\n  i := ord(i);\nend.", "строка 3, позиция 8: «ord» не поддерживается"},
        CompileCase{"RealByName", "var x: real;\nbegin\nend.",
                    "строка 1, позиция 8: тип «real» не поддерживается: есть integer, longint, int64, boolean и массивы из них"},
        CompileCase{"ProcedureByName", "procedure p;\nbegin\nend;\nbegin\nend.",
                    "строка 1, позиция 1: «procedure» не поддерживается: только разделы const и var"},
        CompileCase{"ThreeIndexes", "var A: array[1..3, 1..3, 1..2] of integer;\nbegin\nend.",
                    "строка 1, позиция 24: массивы больше чем с двумя индексами не поддерживаются"},
        CompileCase{"ArrayOfArraysOfArrays", "var A: array[1..3] of array[1..2] of array[1..2] of integer;\nbegin\nend.",
                    "строка 1, позиция 38: массивы больше чем с двумя индексами не поддерживаются"},
        CompileCase{"RealDivision", "var i: integer;\nbegin\n  i := 7 / 2;\nend.",
                    "строка 3, позиция 10: деление «/» не поддерживается: используйте div"},
        CompileCase{"RealNumber", "var i: integer;\nbegin\n  i := 2.5;\nend.", "строка 3, позиция 8: вещественные числа не поддерживаются"},
        CompileCase{"AssignToLoopVariable", "var i: integer;\nbegin\n  for i := 1 to 3 do\n    i := 2;\nend.",
                    "строка 4, позиция 5: нельзя менять переменную цикла «i» внутри цикла"},
        CompileCase{"AssignToConstant", "const N = 3;\nbegin\n  N := 4;\nend.",
                    "строка 3, позиция 3: нельзя присвоить значение константе «N»"},
        CompileCase{"ConstantIndexOutOfBounds", "var A: array[1..3] of integer;\nbegin\n  A[4] := 0;\nend.",
                    "строка 3, позиция 5: индекс 4 вне границ массива A[1..3]"},
        CompileCase{"ConstantDivisionByZero", "var i: integer;\nbegin\n  i := i div 0;\nend.", "строка 3, позиция 10: деление на ноль"},
        CompileCase{"ConstantOutOfIntegerRange", "var i: integer;\nbegin\n  i := 2147483647 + 1;\nend.",
                    "строка 3, позиция 19: значение 2147483648 вне диапазона integer"},
        CompileCase{"ConditionMustCompare", "var i: integer;\nbegin\n  if i then i := 1;\nend.",
                    "строка 3, позиция 6: ожидалось условие (сравнение), а не целое"},
        CompileCase{"ArrayWithoutIndex", "var A: array[0..2] of integer;\nbegin\n  write(A);\nend.",
                    "строка 3, позиция 9: массив «A» без индекса: нужен элемент, например A[0]"},
        CompileCase{"UnclosedComment", "begin\n  { never closed\nend.", "строка 2, позиция 3: комментарий «{» не закрыт"},
        CompileCase{"UnclosedString", "begin\n  write('abc);\nend.", "строка 2, позиция 9: строка не закрыта: нет «'»"},
        CompileCase{"BoundsOutOfOrder", "var A: array[5..1] of integer;\nbegin\nend.",
                    "строка 1, позиция 14: нижняя граница массива больше верхней"},
        CompileCase{"DuplicateName", "var i, I: integer;\nbegin\nend.", "строка 1, позиция 8: имя «I» уже объявлено"},
        CompileCase{"MissingFinalDot", "begin\nend", "строка 2, позиция 4: ожидалось «.», а встретилось конец текста"},
        CompileCase{"BreakOutsideALoop", "var i: integer;\nbegin\n  if i = 0 then break;\nend.",
                    "строка 3, позиция 17: «break» можно писать только внутри цикла"},
        CompileCase{"ContinueInACaseOutsideALoop", "var i: integer;\nbegin\n  case i of 1: continue end;\nend.",
                    "строка 3, позиция 16: «continue» можно писать только внутри цикла"},
        CompileCase{"ExitWithAValue", "begin\n  exit(1);\nend.", "строка 2, позиция 7: «exit» пишется без скобок"},
        CompileCase{"CaseLabelTwice", "var i: integer;\nbegin\n  case i of\n    1..5: i := 0;\n    3: i := 1\n  end;\nend.",
                    "строка 5, позиция 5: значение варианта уже встречалось выше"},
        CompileCase{"CaseLabelNotConstant", "var i, j: integer;\nbegin\n  case i of\n    j: i := 0\n  end;\nend.",
                    "строка 4, позиция 5: значение варианта должно быть константой"},
        CompileCase{"CaseRangeBackwards", "var i: integer;\nbegin\n  case i of 5..1: i := 0 end;\nend.",
                    "строка 3, позиция 13: в диапазоне варианта начало больше конца"},
        CompileCase{"CaseLabelOfTheWrongType", "var b: boolean;\nbegin\n  case b of\n    true: ;\n    1: b := false\n  end;\nend.",
                    "строка 5, позиция 5: тип значения варианта не совпадает с типом выражения в «case»"},
        CompileCase{"CaseLabelBeyondInteger", "var i: integer;\nbegin\n  case i of 3000000000: i := 0 end;\nend.",
                    "строка 3, позиция 13: значение 3000000000 вне диапазона integer"},
        CompileCase{"CaseWithoutArms", "var i: integer;\nbegin\n  case i of\n  else i := 0\n  end;\nend.",
                    "строка 4, позиция 3: ожидалось значение варианта, а встретилось «else»"},
        CompileCase{"IncOfABoolean", "var b: boolean;\nbegin\n  inc(b);\nend.", "строка 3, позиция 7: «inc» меняет только целую переменную"},
        CompileCase{"IncOfAConstant", "const N = 3;\nbegin\n  dec(N, 2);\nend.", "строка 3, позиция 7: нельзя присвоить значение константе «N»"},
        CompileCase{"IncOfTheLoopVariable", "var i: integer;\nbegin\n  for i := 1 to 3 do\n    inc(i);\nend.",
                    "строка 4, позиция 9: нельзя менять переменную цикла «i» внутри цикла"},
        CompileCase{"IncWithoutParentheses", "var i: integer;\nbegin\n  inc i;\nend.",
                    "строка 3, позиция 7: у «inc» нужна переменная в скобках: inc(x)"},
        CompileCase{"IncWithThreeArguments", "var i: integer;\nbegin\n  inc(i, 1, 2);\nend.",
                    "строка 3, позиция 11: у «inc» не больше двух аргументов"},
        CompileCase{"ReadOfABoolean", "var b: boolean;\nbegin\n  read(b);\nend.",
                    "строка 3, позиция 8: ввести можно только целое число, а не значение типа boolean"},
        CompileCase{"ReadOfTheLoopVariable", "var i: integer;\nbegin\n  for i := 1 to 3 do\n    readln(i);\nend.",
                    "строка 4, позиция 12: нельзя менять переменную цикла «i» внутри цикла"},
        CompileCase{"AbsOfACondition", "var i: integer;\nbegin\n  i := abs(i > 0);\nend.", "строка 3, позиция 14: «abs» применим только к целому"},
        CompileCase{"OddWithoutAnArgument", "var b: boolean;\nbegin\n  b := odd;\nend.",
                    "строка 3, позиция 11: у «odd» нужен аргумент в скобках: odd(x)"},
        CompileCase{"SqrOfAConstantOverflows", "var x: int64;\nbegin\n  x := sqr(3037000500);\nend.",
                    "строка 3, позиция 8: переполнение при вычислении константы"},
        CompileCase{"GridWithOneIndex", "var A: array[1..3, 0..2] of integer;\nbegin\n  A[1] := 0;\nend.",
                    "строка 3, позиция 3: у двумерного массива «A» два индекса, например A[1, 0]"},
        CompileCase{"ArrayWithTwoIndexes", "var A: array[1..3] of integer;\nbegin\n  A[1][2] := 0;\nend.",
                    "строка 3, позиция 8: у массива «A» один индекс"},
        CompileCase{"GridIndexOutsideItsColumns", "var A: array[1..3] of array[0..2] of integer;\nbegin\n  A[1, 3] := 0;\nend.",
                    "строка 3, позиция 8: индекс столбца 3 вне границ массива A[1..3, 0..2]"},
        CompileCase{"GridWithoutIndex", "var A: array[1..3, 0..2] of integer;\nbegin\n  writeln(A);\nend.",
                    "строка 3, позиция 11: массив «A» без индекса: нужен элемент, например A[1, 0]"},
        CompileCase{"IntegerIntoABoolean", "var b: boolean;\nbegin\n  b := 1;\nend.",
                    "строка 3, позиция 8: ожидалось условие (true или false), а не целое"},
        CompileCase{"BooleanIntoAnInteger", "var i: integer;\nbegin\n  i := i > 0;\nend.", "строка 3, позиция 10: ожидалось целое выражение"},
        CompileCase{"BooleanIndex", "var A: array[0..1] of integer;\nbegin\n  A[true] := 0;\nend.", "строка 3, позиция 5: индекс должен быть целым"},
        CompileCase{"BooleanLoopVariable", "var b: boolean;\nbegin\n  for b := false to true do ;\nend.",
                    "строка 3, позиция 7: переменная цикла должна быть целой"},
        CompileCase{"BuiltinNameDeclared", "var inc: integer;\nbegin\nend.", "строка 1, позиция 5: имя «inc» занято"},
        CompileCase{"UnknownType", "var x: cardinal;\nbegin\nend.",
                    "строка 1, позиция 8: тип «cardinal» не поддерживается: есть integer, longint, int64, boolean и массивы из них"},
        CompileCase{"DeepNesting", "var i: integer;\nbegin\n  i := ((((((((((((((((((((((((((((((((((((((((((((((((((((1))))))))))))))))))))))))))))))))))))))))))))))))))));\nend.",
                    "строка 3, позиция 57: слишком глубокая вложенность"}),
    [](const testing::TestParamInfo<CompileCase>& info) { return std::string(info.param.name); });

TEST(CompileErrors, EveryErrorIsListedInTextOrder) {
    const pascal::Compilation c = pascal::Compile(
        "var i: integer;\n  A: array[1..3] of integer;\nbegin\n  x := 1;\n  A[0] := 2;\n  i := A + 1;\n  if i = 1 then y := 2\nend.");
    ASSERT_EQ(c.errors.size(), 4u);
    EXPECT_EQ(c.errors[0].Text(), "строка 4, позиция 3: неизвестное имя «x»");
    EXPECT_EQ(c.errors[1].pos.line, 5);
    EXPECT_EQ(c.errors[2].pos.line, 6);
    EXPECT_EQ(c.errors[3].Text(), "строка 7, позиция 17: неизвестное имя «y»");
}

// An array over the cell limit keeps its declared bounds: an index inside them is no further error, one outside
// them is reported with them.
TEST(CompileErrors, AnArrayOverTheCellLimitKeepsItsBoundsInLaterMessages) {
    const pascal::Compilation c = pascal::Compile(
        "var A: array[1..1500] of integer;\nbegin\n  A[5] := 1;\n  A[1501] := 2\nend.");
    ASSERT_EQ(c.errors.size(), 2u);
    EXPECT_EQ(c.errors[0].Text(), "строка 1, позиция 5: слишком много ячеек памяти: всех переменных вместе не больше 1000");
    EXPECT_EQ(c.errors[1].Text(), "строка 4, позиция 5: индекс 1501 вне границ массива A[1..1500]");
}

TEST(CompileErrors, SyntaxErrorsInSeveralStatementsAreAllFound) {
    const pascal::Compilation c = pascal::Compile("var i: integer;\nbegin\n  i := ;\n  i := 2;\n  i := (3;\n  writeln(i)\nend.");
    ASSERT_EQ(c.errors.size(), 2u);
    EXPECT_EQ(c.errors[0].pos.line, 3);
    EXPECT_EQ(c.errors[1].pos.line, 5);
}

struct RuntimeCase {
    const char* name;
    const char* body;  // with j: integer and A: array[1..3] declared
    int line;
    const char* output;
    const char* message;
};

void PrintTo(const RuntimeCase& c, std::ostream* os) { *os << c.name; }

class RuntimeError : public testing::TestWithParam<RuntimeCase> {};

TEST_P(RuntimeError, EndsTheRunAtItsStepKeepingTheOutputAndTheMessageApart) {
    const RuntimeCase& c = GetParam();
    const Ran r = CompileAndRun(std::string("var j: integer;\n  A: array[1..3] of integer;\nbegin\n") + c.body + "\nend.\n");
    ASSERT_TRUE(r.compiled.Ok()) << FirstError(r.compiled);
    EXPECT_EQ(r.run.end, pascal::RunEnd::RuntimeError);
    EXPECT_EQ(r.run.error.message, c.message);
    EXPECT_EQ(r.run.error.pos.line, c.line);
    EXPECT_EQ(r.run.output, c.output);
    const Trace& t = *r.run.trace;
    const Frame last = t.FrameAt(t.StepCount());
    EXPECT_EQ(last.kind, FrameKind::Fault);
    EXPECT_EQ(last.line, c.line);
    EXPECT_EQ(last.screen, ScreenLines(r.run.output));
    EXPECT_EQ(last.faultMessage, c.message);
    EXPECT_EQ(t.FaultMessage(), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, RuntimeError,
    testing::Values(
        RuntimeCase{"IndexAboveTheBounds", "  write('a');\n  j := 4;\n  A[j] := 1;", 6, "a", "индекс 4 вне границ массива A[1..3]"},
        RuntimeCase{"IndexBelowTheBoundsWhileReading", "  writeln('a');\n  j := 0;\n  write(A[j - 1]);", 6, "a\n",
                    "индекс -1 вне границ массива A[1..3]"},
        RuntimeCase{"DivisionByZero", "  j := 0;\n  write(1);\n  j := 5 mod j;", 6, "1", "деление на ноль"},
        RuntimeCase{"OverflowOnAssignment", "  j := 2147483647;\n  j := j + 1;", 5, "", "значение 2147483648 вне диапазона integer"},
        RuntimeCase{"OverflowInsideALoop", "  j := 1;\n  while j > 0 do\n    j := j * 3;", 6, "", "значение 3486784401 вне диапазона integer"},
        RuntimeCase{"IncBeyondInteger", "  j := 2147483647;\n  write(j);\n  inc(j);", 6, "2147483647", "значение 2147483648 вне диапазона integer"},
        RuntimeCase{"QuotientBeyondInt64", "  j := -2147483647 - 1;\n  writeln(j * j * 2 div (j div j - 2));", 5, "",
                    "переполнение при делении"},
        RuntimeCase{"ForBoundBeyondInteger", "  for j := 1 to 3000000000 * (A[1] + 1) do\n    write(j);", 4, "",
                    "значение 3000000000 вне диапазона integer"}),
    [](const testing::TestParamInfo<RuntimeCase>& info) { return std::string(info.param.name); });

// A grid's row index is computed and checked before its column index.
TEST(RuntimeErrors, GridIndexesAreCheckedRowFirstEachNamed) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"  G[i + 4, i] := G[1, 0];", "индекс строки 4 вне границ массива G[1..3, 0..1]"},
        {"  G[3][i - 1] := 0;", "индекс столбца -1 вне границ массива G[1..3, 0..1]"},
        {"  G[i + 4, i + 2] := 0;", "индекс строки 4 вне границ массива G[1..3, 0..1]"},
    };
    for (const auto& [body, message] : cases) {
        const Ran r = CompileAndRun(std::string("var G: array[1..3, 0..1] of integer;\n  i: integer;\nbegin\n") + body + "\nend.\n");
        ASSERT_TRUE(r.compiled.Ok()) << body << ": " << FirstError(r.compiled);
        EXPECT_EQ(r.run.end, pascal::RunEnd::RuntimeError) << body;
        EXPECT_EQ(r.run.error.message, message) << body;
    }
}

TEST(StepLimit, EndlessLoopStopsWithTheLimitMessage) {
    const Ran r = CompileAndRun("var i: integer;\nbegin\n  write('x');\n  while i = 0 do\n    i := 0;\nend.", 1000);
    ASSERT_TRUE(r.compiled.Ok());
    EXPECT_EQ(r.run.end, pascal::RunEnd::StepLimit);
    EXPECT_EQ(r.run.error.message, "программа не закончилась за 1 000 шагов");
    EXPECT_EQ(r.run.output, "x");
    EXPECT_EQ(r.run.trace->StepCount(), 1001);
    EXPECT_EQ(r.run.trace->FrameAt(1001).screen, (std::vector<std::string>{"x"}));
    EXPECT_EQ(r.run.trace->FrameAt(1001).faultMessage, "программа не закончилась за 1 000 шагов");
}

TEST(StepLimit, DefaultIsOneMillionSteps) {
    EXPECT_EQ(pascal::StepLimitMessage(pascal::kDefaultStepLimit), "программа не закончилась за 1 000 000 шагов");
    EXPECT_EQ(pascal::StepLimitMessage(21), "программа не закончилась за 21 шаг");
    EXPECT_EQ(pascal::StepLimitMessage(1002), "программа не закончилась за 1 002 шага");
}

}  // namespace
