// What programs print: integer semantics, loops, conditions and write formats as Free Pascal has them.
#include "run_helpers.h"

namespace {

struct Printing {
    const char* name;
    const char* body;  // statements between begin and end., with i, j, n, A[-2..2] and B[1..3] declared
    const char* output;
};

void PrintTo(const Printing& c, std::ostream* os) { *os << c.name; }

class Prints : public testing::TestWithParam<Printing> {};

TEST_P(Prints, ExactlyWhatTheCompiledProgramPrints) {
    const std::string source = std::string("var i, j, n: integer;\n  A: array[-2..2] of integer;\n  B: array[1..3] of integer;\nbegin\n") +
                               GetParam().body + "\nend.\n";
    const Ran r = CompileAndRun(source);
    ASSERT_TRUE(r.compiled.Ok()) << FirstError(r.compiled);
    EXPECT_EQ(r.run.end, pascal::RunEnd::Finished) << r.run.error.message;
    EXPECT_EQ(r.run.output, GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(
    Semantics, Prints,
    testing::Values(
        Printing{"DivTruncatesModTakesDividendSign", "i := -7; j := 2; writeln(i div j, ' ', i mod j, ' ', 7 mod -2, ' ', i div -j);",
                 "-3 -1 1 3\n"},
        Printing{"IntermediatesAre64Bit", "i := 2147483647; writeln(i + 1, ' ', i * 2 div 4); j := i * 2 div 4;",
                 "2147483648 1073741823\n"},
        Printing{"Int64IntermediatesWrap", "i := -2147483647 - 1; writeln(i * i * i * i * i);", "0\n"},
        Printing{"Precedence", "i := 3; writeln(2 + i * 4 - 10 div i, ' ', -i * 3 + 1, ' ', (1 + i) * 3, ' ', -i mod 2);",
                 "11 -8 12 -1\n"},
        Printing{"NotAndOrOnIntegersAreBitwise", "i := 6; j := 3; writeln(not j, ' ', i and j, ' ', i or 1);", "-4 2 7\n"},
        Printing{"NotBindsTighterThanComparison", "i := 3; if not (i > 2) then write('a') else write('b'); if (i > 2) and (i < 5) or (i = 0) then write('c');",
                 "bc"},
        Printing{"AndShortCircuits", "j := 0; if (j <> 0) and (10 div j > 1) then write('a') else write('b');", "b"},
        Printing{"ElseBindsToNearestIf", "if 1 > 2 then if 1 > 0 then write('x') else write('y'); write('.');", "."},
        Printing{"DowntoAndEmptyRanges", "for i := 3 downto 1 do write(i); for i := 1 to 0 do write('x'); for i := 0 downto 1 do write('y'); writeln;",
                 "321\n"},
        Printing{"ForBoundsEvaluatedOnce", "n := 3; for i := 1 to n do begin n := n + 1; write(i) end; write(' ', n);", "123 6"},
        Printing{"GlobalsStartAtZero", "write(i, A[-2], B[3]);", "000"},
        Printing{"NegativeLowerBounds", "for i := -2 to 2 do A[i] := i * i; for i := 2 downto -2 do write(A[i]:2);", " 4 1 0 1 4"},
        Printing{"WhileAndRepeat", "while i < 3 do i := i + 1; repeat j := j + 2 until j >= 5; write(i, ' ', j);", "3 6"},
        Printing{"WidthsPadOnTheLeftAndNeverCut", "i := -12; write(5:3, i:5, 12345:2, 'ab':4, '|', i:0);", "  5  -1212345  ab|-12"},
        Printing{"WidthsCountBytesOfCyrillicText", "write('Да':6, '|', 'Привет, мир!');", "  Да|Привет, мир!"},
        Printing{"WidthFromAnExpression", "n := 2; write(7:n * 2);", "   7"},
        Printing{"WritelnForms", "writeln; write; writeln(); writeln('a', 1, 'b');", "\n\na1b\n"},
        Printing{"QuotesAndCharacterCodes", "write('it''s', #33);", "it's!"},
        Printing{"ComparisonsPrintAsBooleans", "writeln(1 < 2, ' ', 3 = 4);", "TRUE FALSE\n"},
        Printing{"CaseInsensitiveWordsAndComments", "{ one } (* two *) // three\n  I := 2; WriteLn(i + A[-2]) ; WRITE(b[1])", "2\n0"}),
    [](const testing::TestParamInfo<Printing>& info) { return std::string(info.param.name); });

TEST(Constants, FoldIntoDeclarationsAndBounds) {
    const Ran r = CompileAndRun("program p; const N = 4; M = N * 2 - 1; var A: array[N..M] of integer; i: integer;\n"
                                "begin for i := N to M do A[i] := i; write(A[N], A[M], M) end.");
    ASSERT_TRUE(r.compiled.Ok()) << FirstError(r.compiled);
    EXPECT_EQ(r.run.output, "477");
    EXPECT_EQ(r.run.trace->Layout().CellName(1), "A[4]");
}

}  // namespace

namespace {

// The one place where output deliberately differs from Free Pascal's: after a UTF-8 byte order mark fpc converts
// string literals to the console's code page, which prints "?" for Cyrillic on a UTF-8 terminal; here the text
// prints as written, exactly as without the mark. The mark is no column, and the listing does not show it.
TEST(ByteOrderMark, LeavesCyrillicTextAsWrittenAndIsNotPartOfTheListing) {
    const std::string program = "begin\n  writeln('Привет');\n  x\nend.\n";
    const Ran plain = CompileAndRun("var x: integer;\n" + program);
    const Ran marked = CompileAndRun("\xEF\xBB\xBFvar x: integer;\n" + program);
    ASSERT_FALSE(marked.compiled.Ok());
    EXPECT_EQ(FirstError(marked.compiled), FirstError(plain.compiled));
    const Ran ran = CompileAndRun("\xEF\xBB\xBF" "begin\n  writeln('Привет');\nend.\n");
    ASSERT_TRUE(ran.compiled.Ok()) << FirstError(ran.compiled);
    EXPECT_EQ(ran.run.output, "Привет\n");
    EXPECT_EQ(ran.compiled.listing.front(), "begin");
}

}  // namespace
