// Exam-style fragments with their tasks' texts: each is wrapped with the bounds the text names, played, and equal to
// Free Pascal's run of the wrapped program (output, arrays, a runtime error on the same fragment line).
#include "fpc_compare.h"
#include "fragment.h"

namespace {

struct ExamFragment {
    const char* name;
    const char* task;      // the task's text, which names the arrays and their bounds
    const char* fragment;  // the statements as printed in the paper
    const char* input;
};

const std::vector<ExamFragment> kFragments = {
    {"GridBelowTheDiagonal",
     "Значения элементов двумерного массива A[1..10, 1..10] задаются с помощью следующего фрагмента программы. "
     "Сколько элементов массива будут равны 1?",
     "for i := 1 to 10 do\n  for k := 1 to 10 do\n    if i > k then\n      A[i, k] := 1\n    else\n      A[i, k] := 0;\n", ""},
    {"GridSumsWithNestedIndexes",
     "Дан фрагмент программы, обрабатывающей двумерный массив A[0..5, 0..5]. Чему будет равно значение s?",
     "for i := 0 to 5 do\n  for j := 0 to 5 do\n    A[i][j] := i * 6 + j;\ns := 0;\nfor i := 0 to 5 do\n  s := s + A[i, 5 - i];\nwriteln(s);", ""},
    {"ShiftLeftInOneDimension",
     "Ниже представлен фрагмент программы, обрабатывающий массив Dat[0..9], в котором все элементы равны индексу.",
     "for k := 0 to 9 do\n  Dat[k] := k;\nfor k := 0 to 8 do\n  Dat[k] := Dat[k + 1];\nfor k := 0 to 9 do\n  write(Dat[k], ' ');", ""},
    {"MaximumWithCyrillicNameInTheTask",
     "В программе описан одномерный целочисленный массив А[1..10] (буква А набрана по-русски).",
     "for i := 1 to 10 do\n  A[i] := (i * 7) mod 11;\nm := A[1];\nfor i := 2 to 10 do\n  if A[i] > m then\n    m := A[i];\nwriteln(m);", ""},
    {"CaseOverTheElements",
     "Дан массив B[1..8]; определите, что выведет фрагмент.",
     "for i := 1 to 8 do\n  case i mod 4 of\n    0: B[i] := 0;\n    1, 3: B[i] := i\n  else\n    B[i] := -i\n  end;\n"
     "for i := 1 to 8 do write(B[i]:3);", ""},
    {"BreakOnTheFirstNegative",
     "Массив A[1..6] заполняется с клавиатуры. Что выведет фрагмент при вводе 4 7 -2 5 -1 3?",
     "for i := 1 to 6 do\n  read(A[i]);\nk := 0;\nfor i := 1 to 6 do\nbegin\n  if A[i] < 0 then\n    break;\n  inc(k);\nend;\n"
     "writeln(k, ' ', i);", "4 7 -2 5 -1 3\n"},
    {"IncDecOverAGrid",
     "Двумерный массив C[1..3, 1..4] обрабатывается фрагментом программы.",
     "for i := 1 to 3 do\n  for j := 1 to 4 do\n  begin\n    C[i, j] := i - j;\n    if odd(C[i, j]) then inc(C[i, j], 10) else dec(C[i, j]);\n  end;", ""},
    {"IndexOutsideTheArray",
     "Фрагмент обрабатывает массив A[1..5]; найдите ошибку.",
     "for i := 1 to 5 do\n  A[i] := i;\nfor i := 1 to 5 do\n  A[i] := A[i + 1];", ""},
};

TEST(ExamFragments, RunAsFreePascalRunsTheWrappedPrograms) {
    std::vector<pascal::WrappedFragment> wrapped;
    std::vector<std::string> programs;
    std::vector<std::string> inputs;
    for (const auto& f : kFragments) {
        wrapped.push_back(pascal::WrapFragment(f.fragment, pascal::ArraysInTaskText(f.task)));
        ASSERT_TRUE(wrapped.back().Ok()) << f.name << ": " << wrapped.back().errors.front().Text();
        programs.push_back(wrapped.back().program);
        inputs.emplace_back(f.input);
    }
    const Compared both = RunBoth(programs, inputs);
    for (std::size_t i = 0; i < kFragments.size(); ++i) {
        SCOPED_TRACE(kFragments[i].name);
        // The program the window copies runs as fpc runs it...
        ExpectSameOutcome(programs[i], both.mine[i], both.fpc[i]);
        // ...and the fragment as played, with its own lines, runs the same way.
        const pascal::Compilation fragment = pascal::CompileFragment(wrapped[i]);
        ASSERT_TRUE(fragment.Ok()) << FirstError(fragment);
        const pascal::RunResult played = pascal::Run(fragment, {pascal::kDefaultStepLimit, kFragments[i].input});
        EXPECT_EQ(played.output, both.mine[i].run.output);
        EXPECT_EQ(played.end, both.mine[i].run.end);
        EXPECT_EQ(DumpedArrays(*played.trace), DumpedArrays(*both.mine[i].run.trace));
        if (both.fpc[i].exitCode != 0) {
            EXPECT_EQ(played.error.pos.line, wrapped[i].FragmentLine(both.fpc[i].runtimeErrorLine));
        }
        EXPECT_EQ(played.trace->Listing().size(), static_cast<std::size_t>(wrapped[i].fragmentLines));
    }
}

}  // namespace
