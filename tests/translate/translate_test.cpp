// Translations: every one reads back through our own front end, its lit lines follow the source's steps, and the
// differences are found where the languages compute otherwise, with the sentence and the step.
#include "basic.h"
#include "differences.h"
#include "kumir.h"
#include "machine.h"
#include "languages.h"
#include "pascal.h"
#include "python.h"
#include "python_lowering.h"
#include "real_runs.h"
#include "sources.h"

#include "../pascal/program_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>
#include <set>
#include <sstream>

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
        if (!c.Ok()) {
            p.error = c.errors.front().Text();
            return p;
        }
        p.trace = pascal::Run(c, options).trace;
    } else if (language == Language::Python) {
        auto c = python::Compile(text);
        if (!c.Ok()) return p.error = c.errors.front().Text(), p;
        p.trace = python::Run(c, options).trace;
    } else if (language == Language::Basic) {
        auto c = basic::Compile(text);
        if (!c.Ok()) return p.error = c.errors.front().Text(), p;
        p.trace = basic::Run(c, options).trace;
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

INSTANTIATE_TEST_SUITE_P(OwnFrontEnds, EveryTranslation, testing::Values(Language::Pascal, Language::Python, Language::Kumir, Language::Basic),
                         [](const auto& info) { return translate::LanguageWord(info.param); });

// --- read back with the same trace ------------------------------------------------------------------------------

// What a run did that a pupil sees, one thing at a time with the source line lit: a cell written (named in the
// source's terms, truths as the language keeps them), text printed or read, the stop. Steps that only test are
// left out, since a translation may test otherwise (выбор as a chain of при, continue folded into the condition
// before it), and so is how things group into steps (a Python append is one step, two statements elsewhere).
struct Visible {
    int line;
    std::string what;
    friend bool operator==(const Visible&, const Visible&) = default;
};

// names: the source's variables (a translation's own counters and lengths are left out); t maps a translation's
// names and lines back to the source's.
std::vector<Visible> VisibleSteps(const tree::RunResult& run, const std::set<std::string>& names, const translate::Translation* t,
                                  const ValueWords& words) {
    std::vector<Visible> steps;
    const Trace& trace = *run.trace;
    const MemoryLayout& layout = trace.Layout();
    for (int k = 1; k <= trace.StepCount(); ++k) {
        int line = trace.LineAt(k);
        if (t) line = static_cast<std::size_t>(line) < t->sourceOf.size() ? t->sourceOf[static_cast<std::size_t>(line)] : 0;
        if (line <= 0) continue;  // a translation's own start (КуМир's constants) has no source step
        for (const auto& w : trace.WritesAt(k)) {
            const Variable& v = layout.VariableOf(w.cell);
            std::string name = v.name;
            if (t)
                for (const auto& [source, target] : t->names)
                    if (target == v.name) name = source;
            if (!names.count(name) || w.value.absent) continue;
            std::string cell = name;
            if (v.shape == Shape::Array || v.shape == Shape::List) cell += "[" + std::to_string(layout.IndexOf(w.cell)) + "]";
            if (v.shape == Shape::Grid) cell += "[" + std::to_string(layout.IndexOf(w.cell)) + "," + std::to_string(layout.ColumnOf(w.cell)) + "]";
            steps.push_back({line, cell + "=" + w.value.Text(words)});
        }
        if (!trace.PrintedAt(k).empty() && trace.KindAt(k) == FrameKind::Step) steps.push_back({line, "printed «" + std::string(trace.PrintedAt(k)) + "»"});
        if (!trace.InputAt(k).empty()) steps.push_back({line, "read «" + std::string(trace.InputAt(k)) + "»"});
        if (trace.KindAt(k) == FrameKind::Fault) steps.push_back({line, "stopped"});
    }
    return steps;
}

int RandomCount() {
    if (const char* s = std::getenv("ARRAYDEMO_TRANSLATE_PROGRAMS")) return std::max(0, std::atoi(s));
    return 150;
}

unsigned long long Seed() {
    if (const char* s = std::getenv("ARRAYDEMO_TRANSLATE_SEED")) return std::stoull(s);
    return std::random_device{}();
}

class ReadBack : public testing::TestWithParam<Language> {};

// Input of whole numbers only.
bool WellFormed(const std::string& input) {
    std::istringstream words(input);
    for (std::string w; words >> w;) {
        const std::size_t from = w[0] == '-' || w[0] == '+' ? 1 : 0;
        if (from == w.size() || w.find_first_not_of("0123456789", from) != std::string::npos) return false;
    }
    return true;
}

// A source as the model runs it: Pascal's own tree, or a Python program lowered with the facts of its run.
struct Shaped {
    std::unique_ptr<tree::Program> owned;
    const tree::Program* program = nullptr;
    std::vector<std::string> listing;
    MemoryLayout layout;
    std::vector<int> initialBlock;
    translate::Lowered lowered;
    std::shared_ptr<const Trace> run;
    std::set<std::string> names;
};

std::optional<Shaped> ShapeSource(const SourceProgram& source, const tree::RunOptions& options) {
    Shaped s;
    if (source.language == Language::Pascal) {
        auto c = pascal::Compile(source.text);
        if (!c.Ok()) return std::nullopt;
        s.listing = c.listing;
        s.layout = c.layout;
        s.initialBlock = c.initialBlock;
        s.owned = std::move(c.program);
        s.program = s.owned.get();
    } else {
        auto c = python::Compile(source.text);
        if (!c.Ok()) return std::nullopt;
        s.run = python::Run(c, options).trace;
        s.listing = c.listing;
        s.owned = std::move(c.program);
        s.lowered = translate::LowerPython(*s.owned, *s.run);
        if (!s.lowered.program) return std::nullopt;
        s.program = s.lowered.program.get();
        s.layout = s.lowered.layout;
        s.initialBlock = s.lowered.initialBlock;
    }
    for (const auto& symbol : s.owned->symbols) s.names.insert(symbol.name);
    return s;
}

// The practice set (both languages), the corpora, random Pascal programs and their Python translations.
std::vector<SourceProgram> ReadBackSources() {
    std::vector<SourceProgram> sources;
    for (auto& p : PascalSources()) sources.push_back({p.name, p.text, Language::Pascal, p.input});
    for (auto& p : PythonSources()) sources.push_back({p.name, p.text, Language::Python, p.input});
    const unsigned long long seed = Seed();
    const int count = RandomCount();
    std::printf("random programs: %d, seed %llu (ARRAYDEMO_TRANSLATE_SEED repeats them)\n", count, seed);
    for (int i = 0; i < count; ++i) {
        std::mt19937_64 rng(seed + static_cast<unsigned long long>(i));
        GeneratedProgram p = GenerateProgram(rng);
        const auto c = pascal::Compile(p.source);
        if (c.Ok()) {
            const translate::Translation python = translate::Translate(*c.program, Language::Python);
            if (python.Ok()) sources.push_back({"random " + std::to_string(i) + " in Python", python.Text(), Language::Python, p.input});
        }
        sources.push_back({"random " + std::to_string(i), std::move(p.source), Language::Pascal, std::move(p.input)});
    }
    return sources;
}

// The languages run by our own front ends and not by a real implementation (КуМир, Basic): the translation, read
// back and played, does what the source does under that language's rules (the runner's model of them), one write,
// print and read at a time, each lighting the line of the source statement that does it; over Pascal and Python
// sources.
TEST_P(ReadBack, PlaysTheSourcesStepsUnderTheLanguagesRules) {
    const Language target = GetParam();
    const kumir::Semantics rules = kumir::SemanticsOf(target);
    const ValueWords words = target == Language::Basic ? ValueWords{"-1", "0"} : kPascalWords;
    int checked = 0, failed = 0, python = 0;
    for (const auto& source : ReadBackSources()) {
        if (failed >= 3) break;
        const tree::RunOptions options{.stepLimit = 20000, .input = source.input};
        // the model reads malformed numbers its own way, not Free Pascal's
        if (target == Language::Pascal && source.language == Language::Python && !WellFormed(source.input)) continue;
        std::optional<Shaped> shaped = ShapeSource(source, options);
        if (!shaped) continue;
        const translate::Translation t = translate::Translate(*shaped->program, target);
        if (!t.Ok()) continue;
        // Pascal into Pascal: the source's own run (Free Pascal's reading of malformed input is the interpreter's, not the model's)
        const auto model = target == Language::Pascal && source.language == Language::Pascal
                               ? pascal::Run(pascal::Compile(source.text), options)
                               : kumir::RunModel(*shaped->program, shaped->listing, shaped->layout, shaped->initialBlock, rules, nullptr, options).run;
        tree::RunResult played;
        if (target == Language::Basic) {
            const auto c = basic::Compile(t.Text());
            ASSERT_TRUE(c.Ok()) << source.name << ": " << c.errors.front().Text() << "\n" << t.Text();
            played = basic::Run(c, options);
        } else if (target == Language::Pascal) {
            const auto c = pascal::Compile(t.Text());
            ASSERT_TRUE(c.Ok()) << source.name << ": " << c.errors.front().Text() << "\n" << t.Text();
            played = pascal::Run(c, options);
        } else {
            const auto c = kumir::Compile(t.Text());
            ASSERT_TRUE(c.Ok()) << source.name << ": " << c.errors.front().Text() << "\n" << t.Text();
            played = kumir::Run(c, options);
        }
        ++checked;
        if (source.language == Language::Python) ++python;
        const int before = testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
        const std::string shown = source.name + "\n" + source.text + "--- translation:\n" + t.Text();
        EXPECT_EQ(played.output, model.output) << shown;
        EXPECT_EQ(played.end, model.end) << played.error.Text() << " / " << model.error.Text() << "\n" << shown;
        if (played.end == tree::RunEnd::RuntimeError && model.end == tree::RunEnd::RuntimeError) {
            const auto at = static_cast<std::size_t>(played.error.pos.line);
            EXPECT_EQ(at < t.sourceOf.size() ? t.sourceOf[at] : 0, model.error.pos.line) << played.error.Text() << "\n" << shown;
        }
        if (model.end != tree::RunEnd::StepLimit) {
            auto mine = VisibleSteps(model, shaped->names, nullptr, words);
            auto theirs = VisibleSteps(played, shaped->names, &t, words);
            // a Python for takes no step when its values run out: where Basic then sets its variable past the bound,
            // the runner's model of Python's steps puts that write on the step before (the body's line)
            std::set<std::string> loose;
            if (source.language == Language::Python && rules.loopEnd == kumir::LoopEnd::PastBound)
                for (const tree::Stmt* loop : translate::Loops(*shaped->program, [](const tree::Stmt& s) { return s.kind == tree::StmtKind::For && s.variable; }))
                    loose.insert(loop->variable->text + "=");
            // those writes are compared apart, in their order, without their lines
            const auto isLoose = [&](const Visible& v) {
                return std::any_of(loose.begin(), loose.end(), [&](const std::string& l) { return v.what.starts_with(l); });
            };
            const auto apart = [&](std::vector<Visible>& events) {
                std::vector<std::string> values;
                for (const Visible& v : events)
                    if (isLoose(v)) values.push_back(v.what);
                std::erase_if(events, isLoose);
                return values;
            };
            EXPECT_EQ(apart(mine), apart(theirs)) << shown;
            for (std::size_t i = 0; i < std::max(mine.size(), theirs.size()); ++i) {
                if (i < mine.size() && i < theirs.size() && mine[i] == theirs[i]) continue;
                ADD_FAILURE() << "event " << i << ": source line " << (i < mine.size() ? mine[i].line : 0) << " "
                              << (i < mine.size() ? mine[i].what : "-") << " / translation shows line "
                              << (i < theirs.size() ? theirs[i].line : 0) << " " << (i < theirs.size() ? theirs[i].what : "-")
                              << "\n" << shown;
                break;
            }
        }
        if (testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() > before) ++failed;
    }
    std::printf("%d translations read back, %d of them from Python\n", checked, python);
    EXPECT_GT(checked, 40);
    EXPECT_GT(python, 20);
}

INSTANTIATE_TEST_SUITE_P(OwnReaders, ReadBack, testing::Values(Language::Kumir, Language::Basic, Language::Pascal),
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

// The source stops with an error where the translation goes on: told at the source's stop, in its own words. Python
// cannot make a number of "12 13", where C++'s cin reads 12 and goes on.
TEST(SourceStopsFirst, TheStopIsToldWithTheSourcesMessage) {
    const std::string source = "n = int(input())\nm = n + 1\nprint(m)\n";
    const tree::RunOptions options{.stepLimit = 1000, .input = "12 13\n"};
    const translate::Comparison result = translate::Compare(source, Language::Python, Language::Cpp, options);
    ASSERT_TRUE(result.Ok());
    ASSERT_EQ(result.differences.size(), 1u) << translate::DifferenceLines(result);
    const auto& d = result.differences.front();
    EXPECT_EQ(d.kind, translate::Difference::Kind::Values);
    EXPECT_EQ(d.step, 1);
    EXPECT_EQ(d.sourceLine, 1);
    EXPECT_EQ(d.text.rfind("В Python программа останавливается с ошибкой: ValueError", 0), 0u) << d.text;
    EXPECT_NE(d.text.find("а в C++ — нет"), std::string::npos) << d.text;
}

// A print that differs only in its blanks, before the runs part for good (Python stops where Pascal reads the
// unassigned i as 0 and stops later): both are told, the blanks at their own step.
TEST(Differences, BlanksBeforeTheRunsPartAreToldToo) {
    const std::string source = "program p;\nvar\n  a, b, i: integer;\nbegin\n  a := 5;\n  write(a:3);\n  a := i;\n  b := 1 div a;\nend.\n";
    const translate::Comparison result = translate::Compare(source, Language::Pascal, Language::Python);
    ASSERT_TRUE(result.Ok());
    ASSERT_EQ(result.differences.size(), 2u) << translate::DifferenceLines(result);
    const auto spacing = std::find_if(result.differences.begin(), result.differences.end(),
                                      [](const auto& d) { return d.kind == translate::Difference::Kind::Spacing; });
    ASSERT_NE(spacing, result.differences.end()) << translate::DifferenceLines(result);
    EXPECT_EQ(spacing->step, 2);
    EXPECT_EQ(spacing->sourceLine, 6);
    const auto values = std::find_if(result.differences.begin(), result.differences.end(),
                                     [](const auto& d) { return d.kind == translate::Difference::Kind::Values; });
    ASSERT_NE(values, result.differences.end());
    EXPECT_EQ(values->step, 3) << translate::DifferenceLines(result);
    EXPECT_NE(values->text.find("NameError"), std::string::npos) << values->text;
}

// A Python for takes no step when its values run out; the C++ model of it neither: C++'s last check, which leaves
// i past the bound, is part of the body's last step (the source's step 7), told at the loop's line.
TEST(PythonSource, LoopVariableAfterTheLoopAtTheSourcesStep) {
    const std::string source = "s = 0\nfor i in range(3):\n    s = s + i\nx = s * 5\nprint(x)\n";
    const translate::Comparison result = translate::Compare(source, Language::Python, Language::Cpp);
    ASSERT_TRUE(result.Ok());
    ASSERT_EQ(result.differences.size(), 1u) << translate::DifferenceLines(result);
    const auto& d = result.differences.front();
    EXPECT_EQ(d.kind, translate::Difference::Kind::LoopVariable);
    EXPECT_EQ(d.step, 7) << translate::DifferenceLines(result);
    EXPECT_EQ(d.sourceLine, 2) << translate::DifferenceLines(result);
    EXPECT_EQ(d.line, 7) << translate::DifferenceLines(result) << result.translation.Text();
    EXPECT_EQ(d.text, "После цикла в C++ i = 3, а в Python i = 2");
}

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

// A block lights the translations of its statements and keeps its gaps: a statement with no lit line stays dark,
// also inside a loop whose other lines are lit. Source lines 3-6 are a loop (translated to 10-14, its closing
// word 14) holding lines 4 and 5; line 7 is a statement of its own; line 8 another.
TEST(Blocks, KeepTheSourcesGaps) {
    translate::Translation t;
    t.ranges = {{3, 6, 10, 14}, {4, 4, 11, 11}, {5, 5, 12, 13}, {7, 7, 15, 15}, {8, 8, 16, 16}};
    struct Case {
        std::vector<int> lit, expected;
    };
    for (const Case& c : std::vector<Case>{
             {{3, 4, 5, 6}, {10, 11, 12, 13, 14}},
             {{3, 4, 6}, {10, 11, 14}},
             {{3, 4, 5, 6, 8}, {10, 11, 12, 13, 14, 16}},
             {{7}, {15}},
             {{1, 2}, {}},
         })
        EXPECT_EQ(t.BlockFor(c.lit), c.expected) << ::testing::PrintToString(c.lit);
}
