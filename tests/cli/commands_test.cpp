// The command line as a process: exact output, traces, errors on standard error, exit codes, refused mistakes,
// outputs that cannot be written, and no Qt loaded where nothing is drawn.
#include "process_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether a 64-bit ELF program names a dynamic loader (a PT_INTERP program header): a static one does not.
bool NamesProgramInterpreter(const fs::path& program) {
    const std::string elf = ReadAll(program);
    const auto field = [&elf](std::size_t at, std::size_t size) {
        std::uint64_t value = 0;
        std::memcpy(&value, elf.data() + at, size);  // little-endian, as on every machine we build on
        return value;
    };
    EXPECT_GT(elf.size(), 64u);
    EXPECT_EQ(elf.compare(0, 4, "\x7f" "ELF"), 0) << program;
    const std::uint64_t table = field(32, 8), entry = field(54, 2), count = field(56, 2);
    for (std::uint64_t i = 0; i < count && table + (i + 1) * entry <= elf.size(); ++i)
        if (field(table + i * entry, 4) == 3) return true;  // PT_INTERP
    return false;
}

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

class CommandLine : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("arraydemo-cli-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Write(const std::string& name, const std::string& text) {
        const auto path = dir_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    ProcessResult Call(std::vector<std::string> args, const ProcessOptions& options = {}) {
        args.insert(args.begin(), ARRAYDEMO_CLI);
        return RunProcess(args, options);
    }

    fs::path dir_;
};

const std::string kCounting = "var i: integer;\nbegin\n  for i := 1 to 3 do write(i:2);\n  writeln;\n  write('Готово')\nend.\n";
// Runs alike in every language the program is translated into.
const std::string kSumming = "var i, s: integer;\nbegin\n  s := 0;\n  for i := 1 to 3 do s := s + i;\n  writeln(s)\nend.\n";

TEST_F(CommandLine, RunPrintsExactlyTheProgramsOutput) {
    const auto r = Call({"--run", Write("p.pas", kCounting)});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, " 1 2 3\nГотово");
    EXPECT_EQ(r.err, "");
}

TEST_F(CommandLine, CompileErrorsGoToStandardErrorWithFileLineColumn) {
    const auto file = Write("bad.pas", "var i: integer;\nbegin\n  i := k;\n  j := 1\nend.\n");
    const auto r = Call({"--run", file});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, file + ":3:8: неизвестное имя «k»\n" + file + ":4:3: неизвестное имя «j»\n");
}

TEST_F(CommandLine, RuntimeErrorKeepsTheOutputAndExitsWithTwo) {
    const auto file = Write("rt.pas", "var i: integer;\n  A: array[1..2] of integer;\nbegin\n  write('ok');\n  i := 3;\n  A[i] := 1\nend.\n");
    const auto r = Call({"--run", file});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "ok");
    EXPECT_EQ(r.err, file + ":6:5: индекс 3 вне границ массива A[1..2]\n");
}

// A Python program's errors as Python names them, with the same exit codes as Pascal's.
TEST_F(CommandLine, PythonErrorsAreNamedAsPythonNamesThem) {
    auto file = Write("syntax.py", "x = 1\nif x\n    print(x)\n");
    auto r = Call({"--run", file});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, file + ":2:5: SyntaxError: ожидалось «:»\n");
    file = Write("zero.py", "x = 0\nprint(5)\nprint(1 // x)\n");
    r = Call({"--run", file});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "5\n");
    EXPECT_EQ(r.err, file + ":3:7: ZeroDivisionError: деление на ноль\n");
}

TEST_F(CommandLine, UnreadableProgramIsOneLineAndExitOne) {
    for (const std::string& path : {(dir_ / "none.pas").string(), dir_.string()}) {
        const auto r = Call({"--run", path});
        EXPECT_EQ(r.code, 1) << path;
        EXPECT_EQ(Lines(r.err), 1) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(CommandLine, TraceWritesOneCsvRowPerStepToAFileOrStandardOutput) {
    const auto file = Write("t.pas", "var k: integer;\n  B: array[-1..0] of integer;\nbegin\n  k := 5;\n  B[0] := k; write(k)\nend.\n");
    const auto csv = (dir_ / "t.csv").string();
    EXPECT_EQ(Call({"--trace", csv, file}).code, 0);
    const std::string expected =
        "\xEF\xBB\xBF"
        "Шаг;Строка;Оператор;k;B[-1];B[0];Вывод\r\n"
        "1;4;\"k := 5;\";5;?!;?!;\r\n"
        "2;5;\"B[0] := k; write(k)\";5;?!;5;\r\n"
        "3;5;\"B[0] := k; write(k)\";5;?!;5;5\r\n"
        "4;;;?!;?!;?!;Программа закончена...\r\n";
    EXPECT_EQ(ReadAll(csv), expected);
    const auto r = Call({"--trace", file});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, expected);
}

TEST_F(CommandLine, HelpPrintsTheRussianUsage) {
    const auto r = Call({"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.starts_with("Использование:")) << r.out;
    EXPECT_EQ(r.err, "");
}

struct Wrong {
    std::vector<std::string> args;
    std::string says;
};

TEST_F(CommandLine, AWrongCommandLineIsAnErrorWithTheUsage) {
    for (const Wrong& w : {Wrong{{"--no-such-option"}, "неизвестный параметр «--no-such-option»"},
                           Wrong{{"-dash.pas"}, "поставьте перед ним «--»"},
                           Wrong{{"--run"}, "после --run нужно имя файла программы"},
                           Wrong{{"--trace", "t.txt"}, "неизвестный формат"}}) {
        const auto r = Call(w.args);
        EXPECT_EQ(r.code, 2) << w.says;
        EXPECT_TRUE(r.err.starts_with("array-demo: ")) << r.err;
        EXPECT_NE(r.err.find(w.says), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Использование:"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(CommandLine, DoubleDashOpensAFileNamedLikeAnOption) {
    Write("-1.pas", kCounting);
    ProcessOptions options;
    const auto r = RunProcess({"/bin/sh", "-c", "cd \"$0\" && \"$1\" --run -- -1.pas", dir_.string(), ARRAYDEMO_CLI});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, " 1 2 3\nГотово");
}

TEST_F(CommandLine, AWindows1251SourceRunsAndSaysWhichEncodingWasAssumed) {
    const auto file = Write("cp.pas", "begin\r\n  write('\xcf\xf0\xe8\xe2\xe5\xf2')\r\nend.\r\n");  // "Привет"
    const auto r = Call({"--run", file});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Привет");
    EXPECT_EQ(r.err, "array-demo: файл «" + file + "» прочитан в кодировке Windows-1251\n");
}

// Standard input is what the program reads, in any language: here Python's input(), run and traced alike.
TEST_F(CommandLine, StandardInputIsTheProgramsInput) {
    const auto program = Write("twice.py", "n = int(input())\nprint(n * 2)\n");
    ProcessOptions options;
    options.input = "21\n";
    const auto run = Call({"--run", program}, options);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "42\n");
    const auto trace = Call({"--trace", program}, options);
    EXPECT_EQ(trace.code, 0) << trace.err;
    EXPECT_NE(trace.out.find("1;1;n = int(input());21;\"21\n\";\r\n2;2;print(n * 2);21;;\"42\n\"\r\n"), std::string::npos) << trace.out;
}

const std::string kFragment = "for i := 1 to 5 do\n  A[i] := i * i;\ns := A[2] + A[5];\nwriteln(s);\n";

// A fragment runs with the bounds from the task's text or from --declare, and its trace shows its own lines.
TEST_F(CommandLine, AFragmentRunsWithItsDeclarations) {
    const auto file = Write("f.pas", kFragment);
    for (const std::vector<std::string>& given :
         {std::vector<std::string>{"--task", "Массив A[1..5] заполняется так:"}, std::vector<std::string>{"--declare", "A[1..5]"},
          std::vector<std::string>{"--declare=A[0..9]", "--task", "Дан массив A[1..5]."}}) {
        std::vector<std::string> args{"--run", "--fragment", file};
        args.insert(args.end(), given.begin(), given.end());
        const auto r = Call(args);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, "29\n");
        EXPECT_EQ(r.err, "");
    }
    const auto trace = Call({"--trace", "--fragment", file, "--declare", "A[1..5]"});
    EXPECT_EQ(trace.code, 0) << trace.err;
    EXPECT_NE(trace.out.find("\r\n2;2;\"A[i] := i * i;\";1;"), std::string::npos) << trace.out;
    EXPECT_NE(trace.out.find("\r\n13;4;\"writeln(s);\";"), std::string::npos) << trace.out;
}

// What cannot be a program: a declaration not understood, an array without bounds, an error in the fragment, a
// fragment in Python. Each says why on standard error and exits with 1; --declare without --fragment is a usage error.
TEST_F(CommandLine, AFragmentThatCannotBeWrappedSaysWhy) {
    const auto file = Write("f.pas", kFragment);
    const auto bad = Call({"--run", "--fragment", file, "--declare", "A[1..]"});
    EXPECT_EQ(bad.code, 1);
    EXPECT_EQ(bad.err, "array-demo: не понимаю объявление «A[1..]»: например A[1..10], A[0..10, 0..10], s: int64, N = 10\n");
    EXPECT_EQ(bad.out, "");
    const auto unbounded = Call({"--run", "--fragment", file});
    EXPECT_EQ(unbounded.code, 1);
    EXPECT_EQ(unbounded.err, file + ":2:3: не известны границы массива «A»: укажите их, например A[1..10]\n");
    const auto broken = Call({"--run", "--fragment", Write("g.pas", "x := 1;\nx := x +;\n")});
    EXPECT_EQ(broken.code, 1);
    EXPECT_TRUE(broken.err.find("g.pas:2:") != std::string::npos) << broken.err;
    const auto python = Call({"--run", "--fragment", Write("p.py", "print(1)\n")});
    EXPECT_EQ(python.code, 1);
    EXPECT_NE(python.err.find("только на Паскале"), std::string::npos) << python.err;
    const auto usage = Call({"--run", file, "--declare", "A[1..5]"});
    EXPECT_EQ(usage.code, 2);
    EXPECT_NE(usage.err.find("только вместе с --fragment"), std::string::npos) << usage.err;
}

TEST_F(CommandLine, StandardInputOverTheLimitIsRefused) {
    ProcessOptions options;
    options.input = std::string((16 << 20) + 1, '1');
    const auto r = Call({"--run", Write("p.pas", kCounting)}, options);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("длиннее 16 МБ"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

// Everything that draws nothing runs without Qt. A program with a dynamic loader has it list every library it
// loads; a static one (the usual build) names no loader in its headers and so can load no library at all.
TEST_F(CommandLine, ModesThatDrawNothingLoadNoQt) {
    const auto program = Write("p.pas", kCounting);
    const auto fragment = Write("f.pas", "for i := 1 to 3 do\n  A[i] := i * i;\n");
    const bool dynamic = NamesProgramInterpreter(ARRAYDEMO_CLI);
    ProcessOptions options;
    options.environment = {"LD_DEBUG=files"};
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--run", program}, {"--trace", (dir_ / "t.csv").string(), program},
          {"--trace", (dir_ / "t.html").string()}, {"--trace", program}, {"--runs", "1..3", program}, {"--translate", "kumir", program},
          {"--run", "--fragment", fragment, "--declare", "A[1..3]"}, {"--help"}, {"--bad"}}) {
        const auto r = Call(args, options);
        if (dynamic) EXPECT_NE(r.err.find("file=libc.so"), std::string::npos) << "the loader's list is missing";
        else EXPECT_EQ(r.err.find("file="), std::string::npos) << "a static program loaded a library";
        EXPECT_EQ(r.err.find("libQt6"), std::string::npos) << args.front() << " loads Qt";
    }
#ifdef ARRAYDEMO_WINDOW_BUILT
    // The same check sees Qt where it is loaded: a PDF.
    const auto pdf = Call({"--trace", (dir_ / "t.pdf").string(), program}, options);
    EXPECT_EQ(pdf.code, 0);
    EXPECT_NE(pdf.err.find("libQt6Gui"), std::string::npos);
#endif
}

// Output that cannot be written is an error: exit 1 and one line naming the cause; an old file stays as it was.
TEST_F(CommandLine, StandardOutputThatCannotBeWrittenIsAnError) {
    const auto program = Write("p.pas", kCounting);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--run", program}, {"--trace", program}, {"--runs", "1; 2", program},
          {"--translate", "python", Write("s.pas", kSumming)}, {"--help"}}) {
        ProcessOptions full;
        full.outputFile = "/dev/full";
        auto r = Call(args, full);
        EXPECT_EQ(r.code, 1) << args.front();
        EXPECT_EQ(r.err, "array-demo: не удалось записать стандартный вывод: Недостаточно места на диске\n");
        ProcessOptions closed;
        closed.closedOutput = true;
        r = Call(args, closed);
        EXPECT_EQ(r.code, 1) << args.front();
        EXPECT_EQ(r.err, "array-demo: стандартный вывод закрыт, вывод потерян\n");
    }
}

// A translation that runs as the program is printed (exit 0); one that runs otherwise is printed and the
// differences told on standard error, one that cannot be made prints nothing and says why (both exit 3); a program
// that cannot be compiled is exit 1.
TEST_F(CommandLine, TranslateSaysWhetherTheTranslationIsTheProgram) {
    const std::string exitInLoop =
        "var i: integer;\nbegin\n  i := 0;\n  while i < 10 do\n  begin\n    i := i + 1;\n    if i = 5 then exit\n  end;\n"
        "  writeln(i)\nend.\n";
    struct Case {
        std::string language, file, source;
        int code;
        std::string outHas, errHas;
    };
    for (const Case& c : std::vector<Case>{
             {"python", "p.pas", kSumming, 0, "print(s)", ""},
             {"basic", "p.pas", kSumming, 3, "FOR I = 1 TO 3", "После цикла в Бейсике i = 4, а в Паскале i = 3"},
             {"pascal", "p.py", "for i in range(3):\n    print(i)\n", 0, "writeln(i)", ""},
             {"kumir", "e.pas", exitInLoop, 3, "", "строка 7: «выход» внутри цикла"},
             {"python", "e.pas", exitInLoop, 3, "", "Перевод не получился:\nстрока 7:"},
             {"cpp", "bad.pas", "begin\n  k := 1\nend.\n", 1, "", "неизвестное имя «k»"},
         }) {
        const auto r = Call({"--translate", c.language, Write(c.file, c.source)});
        EXPECT_EQ(r.code, c.code) << c.language << " " << c.file << "\n" << r.err;
        if (c.outHas.empty()) EXPECT_EQ(r.out, "") << c.language;
        else EXPECT_NE(r.out.find(c.outHas), std::string::npos) << c.language << ":\n" << r.out;
        if (c.errHas.empty()) EXPECT_EQ(r.err, "") << c.language;
        else EXPECT_NE(r.err.find(c.errHas), std::string::npos) << c.language << ":\n" << r.err;
    }
}

// A FIFO or a device named like a table is refused and left as it is; so is a folder given as standard input.
TEST_F(CommandLine, ATableIsWrittenOnlyToARegularFileOrANewPath) {
    const auto program = Write("p.pas", kCounting);
    const auto fifo = dir_ / "o.csv";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto r = Call({"--trace", fifo.string(), program});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "array-demo: не удалось записать «" + fifo.string() + "»: это именованный канал (FIFO), а не файл\n");
    EXPECT_TRUE(fs::is_fifo(fifo));
    fs::create_symlink("/dev/null", dir_ / "device.html");
    r = Call({"--trace", (dir_ / "device.html").string(), program});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("это устройство, а не файл"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    r = RunProcess({"/bin/sh", "-c", "\"$0\" --run \"$1\" < /", ARRAYDEMO_CLI, program});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "array-demo: не удалось прочитать стандартный ввод: Это папка, а не файл\n");
}

// A small tmpfs filled up: the run's output and the trace file both fail with the cause, nothing is left behind.
TEST_F(CommandLine, AFullDiskIsAnErrorAndKeepsTheOldFile) {
    const fs::path mount = dir_ / "small";
    fs::create_directories(mount);
    if (std::system(("mount -t tmpfs -o size=64k tmpfs '" + mount.string() + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    struct Unmount {
        std::string path;
        ~Unmount() { std::system(("umount '" + path + "'").c_str()); }
    } unmount{mount.string()};
    const std::string old = "old table\n";
    std::ofstream(mount / "t.csv") << old;
    std::system(("dd if=/dev/zero of='" + (mount / "filler").string() + "' bs=4k 2>/dev/null").c_str());
    const auto program = Write("p.pas", "var i: integer;\nbegin\n  for i := 1 to 2000 do writeln(i)\nend.\n");

    const auto table = Call({"--trace", (mount / "t.csv").string(), program});
    EXPECT_EQ(table.code, 1);
    EXPECT_EQ(table.err, "array-demo: не удалось записать «" + (mount / "t.csv").string() + "»: Недостаточно места на диске\n");
    EXPECT_EQ(ReadAll(mount / "t.csv"), old);

    ProcessOptions onto;
    onto.outputFile = (mount / "out.txt").string();
    const auto run = Call({"--run", program}, onto);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "array-demo: не удалось записать стандартный вывод: Недостаточно места на диске\n");
    fs::remove(mount / "out.txt");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(mount)) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"filler", "t.csv"}));
}

const std::string kYesNo =
    "var s, t, A: integer;\nbegin\n  A := 10;\n  readln(s);\n  readln(t);\n  if (s > A) or (t > A) then\n    writeln('YES')\n"
    "  else\n    writeln(10 div (s - t));\nend.\n";

// --runs: one line per run with its input as the exam prints it and what the program printed; a run that fails shows
// where, and the table is still done.
TEST_F(CommandLine, RunsPrintOneLinePerRun) {
    const auto program = Write("p.pas", kYesNo);
    auto r = Call({"--runs", "(1, 2); (11, −2); (3, 3)", program});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "(1, 2): -10\n(11, −2): YES\n(3, 3): [строка 9, позиция 16: деление на ноль]\n");
    EXPECT_EQ(r.err, "");

    r = Call({"--runs", "(1, 2); (11, 2)", "--param", "A=10..11", program});
    EXPECT_EQ(r.out, "A = 10; (1, 2): -10\nA = 10; (11, 2): YES\nA = 11; (1, 2): -10\nA = 11; (11, 2): 1\n");

    const auto digits = Write("d.py", "x = int(input())\nprint(x % 10)\nprint(x // 10)\n");
    r = Call({"--runs", "-12..-11", digits});  // a list starting with a minus is still the list
    EXPECT_EQ(r.out, "−12: 8 / -2\n−11: 9 / -2\n");
    // КуМир too, with its own rule that div takes only a positive divisor
    const auto kumir = Write("p.kum", "алг\nнач\n  цел s, t, A\n  A := 10\n  ввод s\n  ввод t\n  если s > A или t > A то\n"
                                      "    вывод \"YES\", нс\n  иначе\n    вывод div(10, s - t), нс\n  все\nкон\n");
    r = Call({"--runs", "(11, −2); (5, 3); (1, 2)", "--param", "A=10..11", kumir});
    const std::string refused = "[строка 10, позиция 11: Деление на не натуральное число: div(10, −1)]\n";
    EXPECT_EQ(r.out, "A = 10; (11, −2): YES\nA = 10; (5, 3): 5\nA = 10; (1, 2): " + refused +
                         "A = 11; (11, −2): 0\nA = 11; (5, 3): 5\nA = 11; (1, 2): " + refused);
    r = Call({"--runs", "1", Write("quiet.pas", "begin end.\n")});
    EXPECT_EQ(r.out, "1: [ничего не напечатано]\n");
}

TEST_F(CommandLine, RunsReadTheirListFromAFileOrStandardInputAndWriteCsv) {
    const auto program = Write("p.pas", kYesNo);
    const auto list = Write("list.txt", "(1, 2);\n(11, 2).\n");
    auto r = Call({"--runs", "@" + list, program});
    EXPECT_EQ(r.out, "(1, 2): -10\n(11, 2): YES\n");
    ProcessOptions input;
    input.input = "(11, 2)";
    r = Call({"--runs", "@-", program}, input);
    EXPECT_EQ(r.out, "(11, 2): YES\n");

    const auto csv = (dir_ / "runs.csv").string();
    r = Call({"--runs", "(1, 2); (3, 3)", csv, program});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ReadAll(csv), "\xEF\xBB\xBF№;Ввод;Вывод;Шагов;Итог\r\n1;(1, 2);-10;6;закончилась\r\n"
                            "2;(3, 3);;5;строка 9, позиция 16: деление на ноль\r\n");
}

// A list that cannot be read, a parameter the program lacks: one line saying where, exit 2; a program that does not
// compile: its errors, exit 1.
TEST_F(CommandLine, RunsRefuseWhatTheyCannotRun) {
    const auto program = Write("p.pas", kYesNo);
    auto r = Call({"--runs", "(1, 2); (8, x)", program});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "array-demo: список запусков: строка 1, позиция 13: ожидалось число, а встретилось «x»\n");
    EXPECT_EQ(r.out, "");
    r = Call({"--runs", "1", "--param", "B=1..2", program});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("нет константы или переменной B"), std::string::npos) << r.err;
    r = Call({"--runs", "1", "--param", "A=1.5", program});
    EXPECT_EQ(r.code, 2);
    r = Call({"--runs", "@" + (dir_ / "missing.txt").string(), program});
    EXPECT_EQ(r.code, 1);
    r = Call({"--runs", "1", Write("bad.pas", "begin x := 1 end.\n")});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("bad.pas:1:7:"), std::string::npos) << r.err;
}

}  // namespace
