// The places where the interpreter once differed from Free Pascal, and the rules found while closing them: each
// program runs here and under fpc -Mobjfpc -Cr, with the same output, arrays, and runtime error on the same line.
#include "fpc_compare.h"

namespace {

struct Difference {
    const char* name;
    const char* source;
    const char* input;
};

const std::vector<Difference> kDifferences = {
    {"UnaryMinusBindsTighterThanAnd",
     "var x: integer;\nbegin\n  x := 12;\n  writeln(-x and 255, ' ', -45 and 6, ' ', -x or 3, ' ', - x * 2, ' ', not -x);\n"
     "  writeln(2 * -x, ' ', -x div 5, ' ', -x mod 5, ' ', -(x and 255));\nend.\n",
     ""},
    {"BraceCommentsNest", "var x: integer;\nbegin\n  x := 1;\n  { a { b } x := 5; // }\n  writeln(x);\nend.\n", ""},
    {"ParenCommentsNestWithTheirOwnKind",
     "var x: integer;\nbegin\n  x := 1;\n  (* a (* b *) x := 5; { *)\n  (* { *) x := x + 10;\n  writeln(x);\nend.\n", ""},
    {"ParenStarParenClosesOneLevel", "var x: integer;\nbegin\n  x := 1;\n  (*(*) x := 7;\n  (**) x := x + 1;\n  writeln(x);\nend.\n", ""},
    {"RightSideBeforeTheTargetIndex",
     "var x, y: integer;\n  A: array[0..3] of integer;\nbegin\n  writeln('a');\n  A[x + 5] := 1 div y;\nend.\n", ""},
    {"ComplexTargetIndexBeforeASimpleRightSide",
     "var x, y: integer;\n  A: array[0..3] of integer;\nbegin\n  A[1 div y] := A[x + 5];\nend.\n", ""},
    {"MoreComplexOperandFirst",
     "var x, y: integer;\n  A: array[0..3] of integer;\nbegin\n  x := A[x + 5] + 1 div y;\nend.\n", ""},
    {"ShiftIsNotAMultiplication",
     "var x, y: integer;\n  A: array[0..3] of integer;\nbegin\n  x := A[x + 5] * 2 + 1 div y;\nend.\n", ""},
    {"MultiplicationWeighsMore",
     "var x, y: integer;\n  A: array[0..3] of integer;\nbegin\n  x := A[x + 5] * 3 + 1 div y;\nend.\n", ""},
    {"WriteArgumentsLeftToRight",
     "var x, y: integer;\n  A: array[0..3] of integer;\nbegin\n  writeln(A[x + 5], 1 div y);\nend.\n", ""},
    {"QuotientOverflowStops",
     "var x, y: integer;\nbegin\n  x := -2147483648;\n  y := -1;\n  writeln(x * x * 2);\n  writeln(x * x * 2 div y);\nend.\n", ""},
    {"RemainderOverflowStops",
     "var b, c: int64;\nbegin\n  b := -9223372036854775807;\n  b := b - 1;\n  c := -1;\n  writeln(b mod -1);\nend.\n", ""},
    {"DivisionByConstantMinusOneWraps",
     "var b: int64;\nbegin\n  b := -9223372036854775807;\n  b := b - 1;\n  writeln(b div -1, ' ', b div (-1));\nend.\n", ""},
    {"DroppedOperandsAreNeverComputed",
     "var x, y: integer;\n  A: array[0..3] of integer;\nbegin\n  y := 0;\n  x := A[y + 10] * 0 + A[y + 10] mod 1 + 0 * (1 div y);\n"
     "  if (A[y + 10] > 0) and false then writeln('a') else writeln(x);\n  if (A[y + 10] > 0) or true then writeln('b');\nend.\n",
     ""},
    {"RoutineCallsAreNeverDropped",
     "var x, y: integer;\n  A: array[0..3] of integer;\nbegin\n  y := 0;\n  x := sqr(A[y + 10]) * 0;\nend.\n", ""},
    {"Utf8ByteOrderMarkIsAccepted", "\xEF\xBB\xBFprogram bom;\nvar x: integer;\nbegin\n  x := 2;\n  writeln('x=', x);\nend.\n", ""},
    {"SqrAndAbsKeepTheArgumentsWidth",
     "var x: integer;\n  b: int64;\nbegin\n  x := 50000;\n  writeln(sqr(x), ' ', sqr(x + 0), ' ', sqr(x div 1), ' ', sqr(x * 1), ' ', sqr(x or 0));\n"
     "  x := -2147483647 - 1;\n  writeln(abs(x), ' ', abs(x + 0), ' ', abs(-2147483648), ' ', sqr(100000), ' ', sqr(-x));\n"
     "  b := 3037000500;\n  writeln(sqr(b), ' ', b * b, ' ', abs(b - 9223372036854775807 - 1));\nend.\n",
     ""},
    {"IntegerArithmeticIs64Bit",
     "var x, y: integer;\n  b: int64;\nbegin\n  x := 2147483647;\n  y := x;\n  writeln(x + y, ' ', x * y, ' ', -x - y);\n"
     "  b := 9223372036854775807;\n  b := b + 1;\n  writeln(b);\n  x := b div 4294967296 div 4294967296;\n  writeln(x);\nend.\n",
     ""},
    {"StoringOutOfRangeStops", "var x: integer;\n  b: int64;\nbegin\n  b := 2147483648;\n  x := b - 1;\n  writeln(x);\n  x := b;\nend.\n", ""},
    {"ForVariableKeepsItsLastValue",
     "var i, k: integer;\nbegin\n  for i := 1 to 5 do k := k + i;\n  writeln(i, ' ', k);\n  for i := 3 downto 1 do ;\n  writeln(i);\n"
     "  for i := 7 to 1 do k := 0;\n  writeln(i);\n  for i := 1 to 9 do if i * i > 20 then break;\n  writeln(i);\nend.\n",
     ""},
    {"ForBoundOutOfRangeStopsEvenForNoPass",
     "var i: integer;\n  b: int64;\nbegin\n  b := 3000000000;\n  writeln('a');\n  for i := b to 1 do writeln(i);\nend.\n", ""},
    {"ForOverTheLastIntegers", "var i: integer;\nbegin\n  for i := 2147483646 to 2147483647 do writeln(i);\n  writeln(i);\nend.\n", ""},
    {"IncAndDecAreRangeChecked",
     "var x: integer;\n  b: int64;\nbegin\n  x := 2147483640;\n  inc(x, 5);\n  b := 9223372036854775807;\n  inc(b);\n  writeln(x, ' ', b);\n"
     "  x := -2000000000;\n  b := 4000000000;\n  inc(x, b);\n  writeln(x);\n  dec(x, -147483647);\n  writeln(x);\n  inc(x);\nend.\n",
     ""},
    {"ReadPastTheEndGivesZero",
     "var x, y, z: integer;\nbegin\n  x := 7;\n  y := 8;\n  read(x, y);\n  readln(z);\n  writeln(x, ' ', y, ' ', z);\nend.\n", "5\n"},
    {"ReadlnSkipsTheRestOfTheLine",
     "var x, y, z: integer;\nbegin\n  readln(x);\n  read(y);\n  readln;\n  read(z);\n  writeln(x, ' ', y, ' ', z);\nend.\n",
     "1 2 3\n4 5\r\n  \n\t6 7\n"},
    {"NumbersAsValReadsThem",
     "var x: integer;\n  b: int64;\nbegin\n  read(x, b);\n  writeln(x, ' ', b);\n  read(x, b);\n  writeln(x, ' ', b);\n  read(x, b);\n  writeln(x, ' ', b);\nend.\n",
     "+5 -$10\n%101 &17\n0x1F $FFFFFFFFFFFFFFFF\n"},
    {"MalformedNumberStops", "var x, y: integer;\nbegin\n  read(x);\n  writeln(x);\n  read(y);\n  writeln(y);\nend.\n", "12 5abc\n"},
    {"NumberBeyondIntegerStops", "var x: integer;\n  b: int64;\nbegin\n  read(b, x);\n  writeln(b);\n  writeln(x);\nend.\n",
     "3000000000 3000000000"},
    {"NumberBeyondInt64IsMalformed", "var b: int64;\nbegin\n  read(b);\n  writeln(b);\n  read(b);\nend.\n",
     "-9223372036854775808 9223372036854775808"},
    {"CaseWithListsRangesAndElse",
     "var i: integer;\nbegin\n  for i := -1 to 9 do\n    case i of\n      0: write('z');\n      1, 3, 5: write('o');\n"
     "      6..8, 2: write('r')\n    else\n      write('?');\n      write('!')\n    end;\n  writeln;\nend.\n",
     ""},
    {"CaseOfBothTruthValuesInOneArmIsNotComputed",
     "var x, y: integer;\nbegin\n  case (1 div y) > 0 of\n    false, true: x := 2\n  end;\n  writeln(x);\n"
     "  case (1 div y) > 0 of\n    true: x := 3;\n    false: x := 4\n  end;\nend.\n",
     ""},
    {"BooleansPrintAsFreePascalWritesThem",
     "var b, c: boolean;\n  x: integer;\nbegin\n  b := x = 0;\n  c := not b or odd(7);\n  writeln(b, ' ', c, ' ', b and c, ' ', b < c, ' ', odd(-3):7, '|', b = c);\nend.\n",
     ""},
    {"ExitLeavesTheProgram", "var i: integer;\nbegin\n  for i := 1 to 10 do\n  begin\n    write(i);\n    if i = 3 then exit;\n  end;\n  writeln('never');\nend.\n",
     ""},
};

TEST(FreePascalDifferences, EachRunsAsTheCompiledProgram) {
    std::vector<std::string> sources;
    std::vector<std::string> inputs;
    for (const auto& d : kDifferences) {
        sources.emplace_back(d.source);
        inputs.emplace_back(d.input);
    }
    const Compared both = RunBoth(sources, inputs);
    for (std::size_t i = 0; i < kDifferences.size(); ++i) {
        SCOPED_TRACE(kDifferences[i].name);
        ExpectSameOutcome(sources[i], both.mine[i], both.fpc[i]);
    }
}

}  // namespace
