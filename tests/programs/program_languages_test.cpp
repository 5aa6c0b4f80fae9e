// The window's languages without a window: every practice task, in Pascal and in its Python twin, in each of the
// five languages lights at every step the translation's line of the statement that step runs; the chosen
// language is told to listeners and goes back to the program's own with a new program; cells named per language.
#include "build.h"
#include "practice_set.h"
#include "program_languages.h"

#include <gtest/gtest.h>

namespace {

using tree::Language;

struct Counting : LanguageListener {
    int told = 0;
    void LanguageChanged(ProgramLanguages&) override { ++told; }
};

void Load(DemonstrationForm& form, const ProgramDescription& program) {
    const BuiltProgram built = BuildProgram(program.source, {.language = program.language, .run = {.input = program.input}});
    ASSERT_TRUE(built.Ok()) << built.FirstError();
    form.LoadProgram(built.trace, program);
}

// Each step's line, in every language the program can be said in, is a line of that translation that shows the
// very source line the step runs; a translation's active block lies inside it.
TEST(ProgramLanguages, EveryStepOfThePracticeSetLightsItsStatementInEveryLanguage) {
    int checked = 0;
    for (const PracticeTask& task : PracticeTasks()) {
        for (Language own : {Language::Pascal, Language::Python}) {
            if (own == Language::Python && task.pythonSource.empty()) continue;
            DemonstrationForm form;
            ProgramLanguages languages(form);
            Load(form, task.Description(own));
            const Trace& trace = form.GetPlayer().GetTrace();
            ASSERT_EQ(languages.Order().front(), own);
            for (Language l : languages.Order()) {
                const translate::Comparison& c = languages.In(l);
                if (!c.translation.Ok()) continue;
                ASSERT_FALSE(languages.Lines(l).empty()) << task.file;
                for (int k = 1; k <= trace.StepCount(); ++k) {
                    if (trace.KindAt(k) == FrameKind::Ended) continue;
                    const int source = trace.LineAt(k);
                    const int shown = languages.LineIn(l, source);
                    ASSERT_GT(shown, 0) << task.file << " " << translate::LanguageWord(l) << " step " << k;
                    // the line shows that statement; a continue folded into the condition before it lights that
                    const std::string& text = trace.Listing()[static_cast<std::size_t>(source - 1)];
                    const bool folded = text.find("continue") != std::string::npos;
                    if (l != own && !folded) {
                        EXPECT_EQ(c.translation.sourceOf[static_cast<std::size_t>(shown)], source)
                            << task.file << " " << translate::LanguageWord(l) << " step " << k;
                    }
                    // the block lights no statement the source's block leaves dark
                    const std::vector<int> sourceBlock = trace.FrameAt(k, WithScreen::No).block;
                    const std::vector<int> block = languages.BlockIn(l, sourceBlock);
                    for (int b : block) {
                        ASSERT_LE(b, static_cast<int>(languages.Lines(l).size()));
                        const int of = l == own ? b : c.translation.sourceOf[static_cast<std::size_t>(b)];
                        EXPECT_TRUE(of == 0 || std::count(sourceBlock.begin(), sourceBlock.end(), of) > 0)
                            << task.file << " " << translate::LanguageWord(l) << " step " << k << " lights line " << b;
                    }
                }
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 250);  // 32 tasks, two sources, five languages, a few refused
}

TEST(ProgramLanguages, ChoiceIsToldAndANewProgramBringsItsOwnLanguageBack) {
    DemonstrationForm form;
    ProgramLanguages languages(form);
    Counting listener;
    languages.AddListener(&listener);
    EXPECT_EQ(languages.Chosen(), Language::Pascal);
    EXPECT_EQ(languages.Order(), (std::vector<Language>{Language::Pascal, Language::Kumir, Language::Basic, Language::Python, Language::Cpp}));
    languages.Choose(Language::Basic);
    languages.Choose(Language::Basic);
    EXPECT_EQ(listener.told, 1);
    EXPECT_EQ(languages.CellName(1), "A(0)");  // the built-in program: i, then A[0..10]
    languages.Choose(Language::Cpp);
    EXPECT_EQ(languages.CellName(1), "A[0]");
    EXPECT_EQ(listener.told, 2);
    Load(form, PracticeTasks()[23].Description(Language::Python));
    EXPECT_EQ(languages.Chosen(), Language::Python);
    EXPECT_EQ(languages.Order().front(), Language::Python);
    EXPECT_EQ(listener.told, 3);
    languages.RemoveListener(&listener);
}

// A grid: each language writes its element its own way, the flat Python list by its flat index.
TEST(ProgramLanguages, CellsAreNamedAsEachLanguageWritesThem) {
    DemonstrationForm form;
    ProgramLanguages languages(form);
    Load(form, FileProgram("program g;\nvar\n  G: array[1..2, -1..1] of integer;\nbegin\n  G[2, 0] := 5;\nend.\n", Language::Pascal, "g", "g.pas"));
    const int cell = 4;  // G[2, 0]
    ASSERT_EQ(form.Layout().CellName(cell), "G[2,0]");
    const std::pair<Language, std::string> expected[] = {
        {Language::Pascal, "G[2,0]"}, {Language::Kumir, "G[2,0]"}, {Language::Basic, "G(2,0)"},
        {Language::Python, "G[4]"}, {Language::Cpp, "G[2][1]"}};
    for (const auto& [l, name] : expected) {
        languages.Choose(l);
        EXPECT_EQ(languages.CellName(cell), name) << translate::LanguageWord(l);
    }
}

}  // namespace
