// The one parser: every mode, Qt's options for the window, "--", and the mistakes it refuses.
#include "command_line.h"

#include <gtest/gtest.h>

namespace {

using cli::Mode;

struct Case {
    std::vector<std::string> args;
    Mode mode;
    std::string program, output;
    std::vector<std::string> qt;
};

class ParsesTo : public testing::TestWithParam<Case> {};

TEST_P(ParsesTo, ModeFilesAndQtOptions) {
    const Case& c = GetParam();
    const cli::Parsed parsed = cli::ParseCommandLine(c.args);
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    EXPECT_EQ(parsed.command.mode, c.mode);
    EXPECT_EQ(parsed.command.program, c.program);
    EXPECT_EQ(parsed.command.output, c.output);
    EXPECT_EQ(parsed.command.qtOptions, c.qt);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ParsesTo,
    testing::Values(Case{{}, Mode::Window, "", "", {}}, Case{{"p.pas"}, Mode::Window, "p.pas", "", {}},
                    Case{{"-platform", "offscreen", "-reverse", "p.pas"}, Mode::Window, "p.pas", "",
                         {"-platform", "offscreen", "-reverse"}},
                    Case{{"--style=fusion"}, Mode::Window, "", "", {"--style=fusion"}},
                    Case{{"--", "-dash.pas"}, Mode::Window, "-dash.pas", "", {}},
                    Case{{"--run", "p.pas"}, Mode::Run, "p.pas", "", {}},
                    Case{{"--run", "--", "--run"}, Mode::Run, "--run", "", {}},
                    Case{{"p.pas", "--run"}, Mode::Run, "p.pas", "", {}},
                    Case{{"--trace"}, Mode::Trace, "", "", {}},
                    Case{{"--trace", "t.csv"}, Mode::Trace, "", "t.csv", {}},
                    Case{{"--trace", "T.HTM"}, Mode::Trace, "", "T.HTM", {}},
                    Case{{"--trace", "p.pas"}, Mode::Trace, "p.pas", "", {}},
                    Case{{"--trace", "P.PP"}, Mode::Trace, "P.PP", "", {}},
                    Case{{"--trace", "t.pdf", "p.pas"}, Mode::Trace, "p.pas", "t.pdf", {}},
                    Case{{"--trace", "-", "p.pas"}, Mode::Trace, "p.pas", "", {}},
                    Case{{"--trace", "t.csv", "any-name"}, Mode::Trace, "any-name", "t.csv", {}},
                    Case{{"--trace", "--", "-o.csv", "-p.pas"}, Mode::Trace, "-p.pas", "-o.csv", {}},
                    Case{{"--help"}, Mode::Help, "", "", {}}, Case{{"-h"}, Mode::Help, "", "", {}},
                    Case{{"--translate", "cpp", "p.pas"}, Mode::Translate, "p.pas", "", {}},
                    Case{{"--translate", "kumir", "--", "-p.kum"}, Mode::Translate, "-p.kum", "", {}}));

struct Mistake {
    std::vector<std::string> args;
    std::string says;
};

class Refuses : public testing::TestWithParam<Mistake> {};

TEST_P(Refuses, WithAMessageNamingTheMistake) {
    const cli::Parsed parsed = cli::ParseCommandLine(GetParam().args);
    ASSERT_FALSE(parsed.Ok());
    EXPECT_NE(parsed.error.find(GetParam().says), std::string::npos) << parsed.error;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, Refuses,
    testing::Values(Mistake{{"--no-such-option"}, "неизвестный параметр «--no-such-option»"},
                    Mistake{{"-x"}, "неизвестный параметр «-x»"},
                    Mistake{{"-dash.pas"}, "поставьте перед ним «--»: array-demo -- -dash.pas"},
                    Mistake{{"--run", "-dash.pas"}, "array-demo -- -dash.pas"},
                    Mistake{{"--run"}, "после --run нужно имя файла программы"},
                    Mistake{{"--translate", "java", "p.pas"}, "неизвестный язык «java»"},
                    Mistake{{"--translate", "basic"}, "после --translate basic нужно имя файла программы"},
                    Mistake{{"--translate", "cpp", "p.pas", "--run"}, "нельзя сочетать"},
                    Mistake{{"--run", "a.pas", "b.pas"}, "лишний аргумент «b.pas»"},
                    Mistake{{"--run", "-platform", "offscreen", "a.pas"}, "неизвестный параметр «-platform»"},
                    Mistake{{"--run", "a.pas", "--trace"}, "нельзя сочетать"},
                    Mistake{{"--trace", "t.txt"}, "«t.txt»: неизвестный формат"},
                    Mistake{{"--trace", "t.doc", "p.pas"}, "неизвестный формат"},
                    Mistake{{"--trace", "t.csv", "p.pas", "q.pas"}, "лишний аргумент «q.pas»"},
                    Mistake{{"a.pas", "b.pas"}, "окно открывает одну программу"},
                    Mistake{{"-platform"}, "после «-platform» нужно значение"},
                    Mistake{{"-reverse=1"}, "неизвестный параметр"},
                    Mistake{{"--runs"}, "после «--runs» нужен список запусков"},
                    Mistake{{"--runs", "(1, 2)"}, "после --runs СПИСОК нужно имя файла программы"},
                    Mistake{{"--runs", "1", "t.txt", "p.pas"}, "таблица запусков пишется в CSV"},
                    Mistake{{"--runs", "1", "o.csv", "p.pas", "q.pas"}, "лишний аргумент «q.pas»"},
                    Mistake{{"--param", "A=1", "p.pas"}, "только вместе с --runs"},
                    Mistake{{"--runs", "1", "--param"}, "после «--param» нужно ИМЯ=ЗНАЧЕНИЯ"},
                    Mistake{{"--runs", "1", "--trace", "p.pas"}, "нельзя сочетать"}));

struct RunsCase {
    std::vector<std::string> args;
    std::string runs, parameter, output, program;
};

class RunsParse : public testing::TestWithParam<RunsCase> {};

// The list and the parameter's values are taken whole, even when they start with a minus.
TEST_P(RunsParse, TakesTheListTheParameterAndTheFiles) {
    const cli::Parsed parsed = cli::ParseCommandLine(GetParam().args);
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    EXPECT_EQ(parsed.command.mode, Mode::Runs);
    EXPECT_EQ(parsed.command.runs, GetParam().runs);
    EXPECT_EQ(parsed.command.parameter, GetParam().parameter);
    EXPECT_EQ(parsed.command.output, GetParam().output);
    EXPECT_EQ(parsed.command.program, GetParam().program);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, RunsParse,
    testing::Values(RunsCase{{"--runs", "(1, 2); (8, 4)", "p.pas"}, "(1, 2); (8, 4)", "", "", "p.pas"},
                    RunsCase{{"--runs", "-5..5", "p.py"}, "-5..5", "", "", "p.py"},
                    RunsCase{{"--runs=@list.txt", "t.CSV", "p.pas"}, "@list.txt", "", "t.CSV", "p.pas"},
                    RunsCase{{"p.pas", "--param", "A=-3..3", "--runs", ""}, "", "A=-3..3", "", "p.pas"},
                    RunsCase{{"--runs", "1", "--param=K=1; 2", "--", "-p.pas"}, "1", "K=1; 2", "", "-p.pas"}));

struct FragmentCase {
    std::vector<std::string> args;
    Mode mode;
    std::string program;
    std::vector<std::string> declarations;
    std::string task;
};

class ParsesFragment : public testing::TestWithParam<FragmentCase> {};

// --fragment marks the file; --declare gathers in order, --task keeps the last; both also as "=VALUE".
TEST_P(ParsesFragment, FileDeclarationsAndTask) {
    const FragmentCase& c = GetParam();
    const cli::Parsed parsed = cli::ParseCommandLine(c.args);
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    EXPECT_EQ(parsed.command.mode, c.mode);
    EXPECT_TRUE(parsed.command.fragment);
    EXPECT_EQ(parsed.command.program, c.program);
    EXPECT_EQ(parsed.command.declarations, c.declarations);
    EXPECT_EQ(parsed.command.task, c.task);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ParsesFragment,
    testing::Values(FragmentCase{{"--run", "--fragment", "f.pas"}, Mode::Run, "f.pas", {}, ""},
                    FragmentCase{{"--run", "--fragment", "f.pas", "--declare", "A[1..10]", "--declare=s: int64"},
                                 Mode::Run, "f.pas", {"A[1..10]", "s: int64"}, ""},
                    FragmentCase{{"--trace", "t.csv", "--fragment", "f.pas", "--task", "Дан массив A[0..5]."}, Mode::Trace,
                                 "f.pas", {}, "Дан массив A[0..5]."},
                    FragmentCase{{"--fragment", "--task=B[1..3]", "f.pas", "--declare", "-x"}, Mode::Window, "f.pas", {"-x"},
                                 "B[1..3]"}));

INSTANTIATE_TEST_SUITE_P(
    Fragments, Refuses,
    testing::Values(Mistake{{"--run", "p.pas", "--declare", "A[1..10]"}, "«--declare» — только вместе с --fragment"},
                    Mistake{{"--run", "p.pas", "--task", "A[1..10]"}, "«--task» — только вместе с --fragment"},
                    Mistake{{"--run", "--fragment", "f.pas", "--declare"}, "после «--declare» нужно объявление"},
                    Mistake{{"--trace", "--fragment"}, "после --fragment нужно имя файла"},
                    Mistake{{"--help", "--fragment"}, "нельзя сочетать с --help"}));

TEST(Usage, IsRussianAndNamesEveryMode) {
    const std::string usage = cli::Usage();
    for (const char* part : {"Использование:", "--run ФАЙЛ", "--trace [ВЫХОД] [ФАЙЛ]", "--runs СПИСОК", "--param", "--help", "«--»",
                             "Коды выхода"})
        EXPECT_NE(usage.find(part), std::string::npos) << part;
}

TEST(NeedsQt, OnlyTheWindowAndPdf) {
    auto needs = [](std::vector<std::string> args) { return cli::NeedsQt(cli::ParseCommandLine(args).command); };
    EXPECT_TRUE(needs({}));
    EXPECT_TRUE(needs({"p.pas"}));
    EXPECT_TRUE(needs({"--trace", "t.PDF"}));
    EXPECT_FALSE(needs({"--trace", "t.csv", "p.pas"}));
    EXPECT_FALSE(needs({"--trace"}));
    EXPECT_FALSE(needs({"--run", "p.pas"}));
    EXPECT_FALSE(needs({"--help"}));
    EXPECT_FALSE(needs({"--runs", "1", "p.pas"}));
}

}  // namespace
