// Translations: every one reads back through our own front end, its lit lines follow the source's steps, and the
// differences are found where the languages compute otherwise, with the sentence and the step.
#include "differences.h"
#include "kumir.h"
#include "languages.h"
#include "pascal.h"
#include "python.h"
#include "sources.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using tree::Language;

struct Played {
    std::shared_ptr<const Trace> trace;
    bool ok = false;
    std::string error;
};

Played Play(const std::string& text, Language language, const std::string& input) {
    Played p;
    tree::RunOptions options{.stepLimit = 200000, .input = input};
    if (language == Language::Pascal) {
        auto c = pascal::Compile(text);
        if (!c.Ok()) return p.error = c.errors.front().Text(), p;
        p.trace = pascal::Run(c, options).trace;
    } else if (language == Language::Python) {
        auto c = python::Compile(text);
        if (!c.Ok()) return p.error = c.errors.front().Text(), p;
        p.trace = python::Run(c, options).trace;
    } else {
        auto c = kumir::Compile(text);
        if (!c.Ok()) return p.error = c.errors.front().Text(), p;
        p.trace = kumir::Run(c, options).trace;
    }
    p.ok = true;
    return p;
}

// The lines of the simple statements (assignments, output, input, inc/dec, jumps), in the order a run takes them.
std::vector<int> SimpleSteps(const Trace& trace, const std::set<int>& simple, const std::vector<int>* sourceOf) {
    std::vector<int> lines;
    for (int k = 1; k <= trace.StepCount(); ++k) {
        if (trace.KindAt(k) != FrameKind::Step) continue;
        int line = trace.LineAt(k);
        if (sourceOf) line = line < static_cast<int>(sourceOf->size()) ? (*sourceOf)[static_cast<std::size_t>(line)] : 0;
        if (simple.count(line)) lines.push_back(line);
    }
    return lines;
}

class EveryTranslation : public testing::TestWithParam<Language> {};

// Each translation compiles in our front end; the statements its run executes, mapped back through the line map,
// are the source's, in the same order; every line the source's run lights has a line in the translation.
TEST_P(EveryTranslation, ReadsBackAndLightsTheStatementEachStepRuns) {
    const Language target = GetParam();
    int checked = 0;
    for (const auto& source : PascalSources()) {
        const auto compiled = pascal::Compile(source.text);
        if (!compiled.Ok()) continue;
        const auto run = pascal::Run(compiled, {.stepLimit = 200000, .input = source.input});
        const translate::Translation t = translate::Translate(*compiled.program, target);
        if (!t.Ok()) continue;
        const Played played = Play(t.Text(), target, source.input);
        ASSERT_TRUE(played.ok) << source.name << ": " << played.error << "\n" << t.Text();
        std::set<int> simple;
        for (const tree::Stmt* s : translate::Loops(*compiled.program, [](const tree::Stmt& s) {
                 return s.kind == tree::StmtKind::Assign || s.kind == tree::StmtKind::Write || s.kind == tree::StmtKind::Read ||
                        s.kind == tree::StmtKind::Call || s.kind == tree::StmtKind::Break;
             }))
            simple.insert(s->stepLine);
        // a line that also holds a loop's or an if's header has steps of both kinds: left out
        for (const tree::Stmt* s : translate::Loops(*compiled.program, [](const tree::Stmt& s) {
                 return s.kind == tree::StmtKind::For || s.kind == tree::StmtKind::While || s.kind == tree::StmtKind::If ||
                        s.kind == tree::StmtKind::Repeat || s.kind == tree::StmtKind::Case;
             }))
            simple.erase(s->stepLine);
        const auto mine = SimpleSteps(*run.trace, simple, nullptr);
        const auto theirs = SimpleSteps(*played.trace, simple, &t.sourceOf);
        // the same statements in the same order, as far as both runs go (a run that stops sooner is a difference
        // of its own, found by the comparison)
        const std::size_t common = std::min(mine.size(), theirs.size());
        EXPECT_TRUE(std::equal(mine.begin(), mine.begin() + static_cast<std::ptrdiff_t>(common), theirs.begin()))
            << source.name << "\n" << t.Text() << testing::PrintToString(mine) << "\n" << testing::PrintToString(theirs);
        for (int k = 1; k <= run.trace->StepCount(); ++k) {
            if (run.trace->KindAt(k) == FrameKind::Step) {
                EXPECT_NE(t.LineFor(run.trace->LineAt(k)), 0) << source.name << " line " << run.trace->LineAt(k);
            }
        }
        ++checked;
    }
    EXPECT_GT(checked, 40);
}

INSTANTIATE_TEST_SUITE_P(OwnFrontEnds, EveryTranslation, testing::Values(Language::Pascal, Language::Python, Language::Kumir),
                         [](const auto& info) { return translate::LanguageWord(info.param); });

struct Case {
    const char* name;
    Language target;
    std::string body;  // between begin and end., with "var a, b, i: integer; A: array[0..5] of integer;"
    translate::Difference::Kind kind;
    std::string sentence;  // a part of the sentence
    int sourceLine;
};

class FindsTheDifference : public testing::TestWithParam<Case> {};

TEST_P(FindsTheDifference, AtTheLineWithTheSentence) {
    const Case& c = GetParam();
    const std::string source = "program p;\nvar\n  a, b, i: integer;\n  f: boolean;\n  T: array[0..5] of integer;\nbegin\n" + c.body + "end.\n";
    const translate::Comparison result = translate::Compare(source, Language::Pascal, c.target);
    ASSERT_TRUE(result.Ok());
    ASSERT_FALSE(result.differences.empty()) << result.translation.Text();
    const auto& d = result.differences.front();
    EXPECT_EQ(d.kind, c.kind) << d.text;
    EXPECT_NE(d.text.find(c.sentence), std::string::npos) << d.text;
    EXPECT_EQ(d.sourceLine, c.sourceLine) << d.text;
    if (d.kind != translate::Difference::Kind::Untranslated) {
        EXPECT_GT(d.step, 0);
        EXPECT_GT(d.line, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, FindsTheDifference,
    testing::Values(
        Case{"PythonFloorDivision", Language::Python, "  a := -7;\n  b := a div 2;\n  writeln(b);\n", translate::Difference::Kind::Values,
             "В Python −7 // 2 = −4, а в Паскале −7 div 2 = −3", 8},
        Case{"KumirModulo", Language::Kumir, "  a := -7;\n  b := a mod 2;\n", translate::Difference::Kind::Values,
             "В КуМире mod(−7, 2) = 1, а в Паскале −7 mod 2 = −1", 8},
        Case{"CppOverflow", Language::Cpp, "  a := 2147483647;\n  writeln(a + 1);\n", translate::Difference::Kind::Values,
             "не помещается в int", 8},
        Case{"PythonHasNoRangeError", Language::Python, "  a := 2147483647;\n  a := a + 1;\n", translate::Difference::Kind::Values,
             "числа не ограничены", 8},
        Case{"KumirNeedsAValue", Language::Kumir, "  a := b + 1;\n", translate::Difference::Kind::Values, "Нет значения у величины b", 7},
        Case{"CppLoopVariable", Language::Cpp, "  for i := 1 to 3 do\n    a := i;\n", translate::Difference::Kind::LoopVariable,
             "После цикла в C++ i = 4, а в Паскале i = 3", 7},
        Case{"BasicReadsTheLoopVariable", Language::Basic, "  for i := 1 to 3 do\n    a := i;\n  T[0] := i;\n",
             translate::Difference::Kind::Values, "После цикла в Бейсике i = 4, а в Паскале i = 3", 9},
        Case{"CppPrintsBooleansAsDigits", Language::Cpp, "  f := true;\n  writeln(f);\n", translate::Difference::Kind::Values,
             "напечатано «1¶»", 8},
        Case{"CppIndexOutside", Language::Cpp, "  a := 6;\n  T[a] := 1;\n", translate::Difference::Kind::Values,
             "за пределами массива", 8},
        Case{"KumirHasNoContinueHere", Language::Kumir, "  for i := 1 to 3 do\n  begin\n    a := i;\n    if a > 1 then\n    begin\n      continue;\n      a := 0;\n    end;\n  end;\n",
             translate::Difference::Kind::Untranslated, "нет команды continue", 12},
        Case{"PythonWidthIsSpacing", Language::Python, "  a := 5;\n  write(a:3);\n", translate::Difference::Kind::Spacing,
             "только пробелами", 8}),
    [](const auto& info) { return std::string(info.param.name); });

// What is the same is not reported: a program without negative division, overflow or a loop variable read after.
TEST(Equivalent, NothingIsReportedWhereTheLanguagesAgree) {
    const std::string source = "program p;\nvar\n  i, s: integer;\n  A: array[1..5] of integer;\nbegin\n  s := 0;\n  i := 1;\n"
                               "  while i <= 5 do\n  begin\n    A[i] := i * i mod 7;\n    s := s + A[i] div 2;\n    i := i + 1;\n  end;\n"
                               "  writeln(s);\nend.\n";
    for (Language target : translate::ExamLanguages()) {
        const auto result = translate::Compare(source, Language::Pascal, target);
        ASSERT_TRUE(result.Ok());
        if (target == Language::Basic) {
            ASSERT_EQ(result.differences.size(), 1u);  // PRINT's blanks around a number
            EXPECT_EQ(result.differences.front().kind, translate::Difference::Kind::Spacing);
            continue;
        }
        EXPECT_TRUE(result.Equivalent()) << translate::LanguageWord(target) << ": " << translate::DifferenceLines(result)
                                         << result.translation.Text();
    }
}

// КуМир's program translated into the others and back: the same output.
TEST(KumirSource, TranslatesIntoEveryLanguage) {
    const std::string source = "алг\nнач\n  цел i, сумма\n  цел таб A[1:5]\n  сумма := 0\n  нц для i от 1 до 5\n    A[i] := i * 3\n"
                               "    сумма := сумма + mod(A[i], 4)\n  кц\n  вывод сумма, нс\nкон\n";
    for (Language target : translate::ExamLanguages()) {
        const auto result = translate::Compare(source, Language::Kumir, target);
        ASSERT_TRUE(result.Ok());
        for (const auto& d : result.differences)
            EXPECT_NE(d.kind, translate::Difference::Kind::Values) << translate::LanguageWord(target) << ": " << d.text << "\n"
                                                                   << result.translation.Text();
    }
    const auto pascal = translate::Translate(*kumir::Compile(source).program, Language::Pascal);
    EXPECT_NE(pascal.Text().find("summa := summa + A[i] mod 4;"), std::string::npos) << pascal.Text();
}

}  // namespace
